#pragma once

#include "widgets/TForm.h"

#include "ui_About.h"

// The About box: the program's identity block (shared with the splash window),
// a notice to the user with a postal address, and OK. Shown modally; OK, Enter
// (on OK) and the system menu's Close all end it with mrCancel, Esc does
// nothing. Centred the first time, afterwards where it was left. Its
// components are the layout's (Ui::About).
class TAboutBox : public TForm, public Ui::About {
    Q_OBJECT
public:
    TAboutBox();
    ~TAboutBox() override;

    void OKButtonClick();

private:
    void BuildWindow();
    void FillIdentity();
};

// The About box, filled before its creation handler runs.
extern TAboutBox* AboutBox;
