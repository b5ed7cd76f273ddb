#pragma once

#include "TForm.h"

#include <memory>

class QLabel;
class TPanel;

namespace Ui {
class Splash;
}

// The splash window shown while the program starts: the identity block on two
// panels, no frame, centred, taking no input.
class TSplashBox : public TForm {
    Q_OBJECT
public:
    TSplashBox();
    ~TSplashBox() override;

    TPanel* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* AuthorCredit = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TPanel* Panel2 = nullptr;

private:
    void BuildWindow();
    void FillIdentity();

    std::unique_ptr<Ui::Splash> ui_;
};

// The splash window, during start-up only.
extern TSplashBox* SplashBox;
