#include "About.h"

#include "DialogKeys.h"
#include "Dispatch.h"
#include "IdentityBlock.h"
#include "TBitBtn.h"
#include "TPanel.h"
#include "WindowsLook.h"
#include "ui_About.h"

#include <QLabel>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : TForm(nullptr), ui_(std::make_unique<Ui::About>())
{
    BuildWindow();
    TakeComponents();
    FillIdentity();
    Bind(OKButton, &TBitBtn::clicked, [this] { OKButtonClick(); });
    OKButton->setFocus();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::BuildWindow()
{
    setObjectName(QStringLiteral("AboutBox"));
    SetCaption(QStringLiteral("About"));
    SetBorderStyle(BorderStyle::bsDialog);
    SetClientWidth(219);
    SetClientHeight(335);
    SetCentredPlacement(true);
    setFont(WindowsLook::System());
    ui_->setupUi(ClientArea());
    IdentityBlock::ApplyPixelFonts(ClientArea());
    new DialogKeys(this);
}

void TAboutBox::TakeComponents()
{
    Panel1 = ui_->Panel1;
    OKButton = ui_->OKButton;
    ProgramIcon = ui_->ProgramIcon;
    ProductName = ui_->ProductName;
    Version = ui_->Version;
    AuthorCredit = ui_->AuthorCredit;
    Comments = ui_->Comments;
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    Label3 = ui_->Label3;
    Label4 = ui_->Label4;
    Label5 = ui_->Label5;
    Label6 = ui_->Label6;
    Label7 = ui_->Label7;
    Label8 = ui_->Label8;
}

void TAboutBox::FillIdentity()
{
    IdentityBlock::Fill({ProgramIcon, ProductName, Label4, Version, AuthorCredit, Label2, Label1, Comments});
    IdentityBlock::PrepareLabels(ClientArea());
}

void TAboutBox::OKButtonClick() { Close(); }
