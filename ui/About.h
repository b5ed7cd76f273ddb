#pragma once

#include "TForm.h"

#include <memory>

class QLabel;
class TBitBtn;
class TPanel;

namespace Ui {
class About;
}

// The About box: the program's identity block (shared with the splash window),
// a notice to the user with a postal address, and OK. Shown modally; OK, Enter
// (on OK) and the system menu's Close all end it with mrCancel, Esc does
// nothing. Centred the first time, afterwards where it was left.
class TAboutBox : public TForm {
    Q_OBJECT
public:
    TAboutBox();
    ~TAboutBox() override;

    // Components, in declaration order.
    TPanel* Panel1 = nullptr;
    TBitBtn* OKButton = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* AuthorCredit = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;

    void OKButtonClick();

private:
    void BuildWindow();
    void TakeComponents();
    void FillIdentity();

    std::unique_ptr<Ui::About> ui_;
};

// The About box, filled before its creation handler runs.
extern TAboutBox* AboutBox;
