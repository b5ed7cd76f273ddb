#include "About.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : TForm(nullptr) {}
