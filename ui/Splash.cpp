/*
 * Builds the start-up splash: a frameless, centred form that neither takes focus nor activates
 * when shown, whose layout labels are filled with the program's identity.
 */
#include "ui/Splash.h"

#include "ui/IdentityBlock.h"
#include "widgets/TPanel.h"
#include "widgets/look/WindowsLook.h"

#include <QLabel>

TSplashBox* SplashBox = nullptr;

TSplashBox::TSplashBox() : TForm(nullptr)
{
    BuildWindow();
    // Must follow BuildWindow: the labels it fills are created by setupUi there.
    FillIdentity();
}

TSplashBox::~TSplashBox() = default;

void TSplashBox::BuildWindow()
{
    setObjectName(QStringLiteral("SplashBox"));
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetCaption(QStringLiteral("Splash Screen"));
    SetBorderStyle(BorderStyle::bsNone);
    SetClientWidth(229);
    SetClientHeight(175);
    SetCentredPlacement(true);
    setFont(WindowsLook::System());
    setupUi(ClientArea());
    IdentityBlock::ApplyPixelFonts(ClientArea());
}

void TSplashBox::FillIdentity()
{
    IdentityBlock::Fill({ProgramIcon, ProductName, Label2, Version, AuthorCredit, Label3, Label1, Comments});
    IdentityBlock::PrepareLabels(ClientArea());
}
