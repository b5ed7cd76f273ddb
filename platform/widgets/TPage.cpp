/*
 * Constructs an empty page; its caption stays empty until SetCaption.
 */
#include "widgets/TPage.h"

TPage::TPage(QWidget* parent) : QWidget(parent) {}
