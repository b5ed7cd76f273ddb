#include "Splash.h"

#include "IdentityBlock.h"
#include "TPanel.h"
#include "WindowsLook.h"
#include "ui_Splash.h"

#include <QLabel>

TSplashBox* SplashBox = nullptr;

TSplashBox::TSplashBox() : TForm(nullptr), ui_(std::make_unique<Ui::Splash>())
{
    BuildWindow();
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
    ui_->setupUi(ClientArea());
    IdentityBlock::ApplyPixelFonts(ClientArea());
}

void TSplashBox::FillIdentity()
{
    Panel1 = ui_->Panel1;
    Panel2 = ui_->Panel2;
    ProgramIcon = ui_->ProgramIcon;
    ProductName = ui_->ProductName;
    Version = ui_->Version;
    AuthorCredit = ui_->AuthorCredit;
    Label1 = ui_->Label1;
    Comments = ui_->Comments;
    Label2 = ui_->Label2;
    Label3 = ui_->Label3;

    IdentityBlock::Fill({ProgramIcon, ProductName, Label2, Version, AuthorCredit, Label3, Label1, Comments});
    IdentityBlock::PrepareLabels(ClientArea());
}
