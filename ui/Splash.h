#pragma once

#include "widgets/TForm.h"

#include "ui_Splash.h"

// The splash window shown while the program starts: the identity block on two
// panels, no frame, centred, taking no input. Its components are the
// layout's (Ui::Splash).
class TSplashBox : public TForm, public Ui::Splash {
    Q_OBJECT
public:
    TSplashBox();
    ~TSplashBox() override;

private:
    void BuildWindow();
    void FillIdentity();
};

// The splash window, during start-up only.
extern TSplashBox* SplashBox;
