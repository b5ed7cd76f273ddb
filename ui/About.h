#pragma once

// Contract used by the toolbar (TForm1::AboutMClick); the box's owner fills in
// the rest.

#include "TForm.h"

class TAboutBox : public TForm {
    Q_OBJECT
public:
    TAboutBox();
};

extern TAboutBox* AboutBox;
