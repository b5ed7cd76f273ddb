/*
 * Builds the About box: the window and its layout, the shared identity texts, and OK, which closes
 * it.
 */
#include "ui/About.h"

#include "ui/IdentityBlock.h"
#include "widgets/DialogKeys.h"
#include "widgets/Dispatch.h"
#include "widgets/TBitBtn.h"
#include "widgets/TPanel.h"
#include "widgets/look/WindowsLook.h"

#include <QLabel>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : TForm(nullptr)
{
    // BuildWindow must come first, because setupUi creates the labels and the button that
    // FillIdentity and Bind use.
    BuildWindow();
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
    setupUi(ClientArea());
    IdentityBlock::ApplyPixelFonts(ClientArea());
    new DialogKeys(this);
}

void TAboutBox::FillIdentity()
{
    // The labels are taken in the order of Labels' fields: Label4 gets the tagline, Label2 the
    // e-mail, Label1 the rights and Comments the tool credit.
    IdentityBlock::Fill({ProgramIcon, ProductName, Label4, Version, AuthorCredit, Label2, Label1, Comments});
    IdentityBlock::PrepareLabels(ClientArea());
}

void TAboutBox::OKButtonClick() { Close(); }
