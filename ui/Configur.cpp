#include "ui/Configur.h"

#include "core/LaunchTarget.h"
#include "core/NumberText.h"
#include "core/SettingsFile.h"
#include "core/SettingsOccasions.h"
#include "ui/IdentityBlock.h"
#include "ui/PathDrop.h"
#include "widgets/DialogKeys.h"
#include "widgets/Dispatch.h"
#include "widgets/TBitBtn.h"
#include "widgets/TNotebook.h"
#include "widgets/TPage.h"
#include "widgets/TPanel.h"
#include "widgets/TTabSet.h"
#include "widgets/filedialog/TOpenDialog.h"
#include "widgets/look/WindowsLook.h"
#include "widgets/text/ByteText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TMultPageDlg* MultPageDlg = nullptr;

TMultPageDlg::TMultPageDlg() : TForm(nullptr)
{
    BuildWindow();
    BuildOpenDialog();
    BindHandlers();
    WatchDrops();
}

TMultPageDlg::~TMultPageDlg() = default;

void TMultPageDlg::BuildWindow()
{
    setObjectName(QStringLiteral("MultPageDlg"));
    SetCaption(QStringLiteral("Quorvel Configuration"));
    SetBorderStyle(BorderStyle::bsDialog);
    SetClientWidth(464);
    SetClientHeight(355);
    SetCentredPlacement(true);
    ClientArea()->setFont(WindowsLook::SansSerif(11, true));
    setupUi(ClientArea());
    IdentityBlock::ApplyPixelFonts(ClientArea());
    new DialogKeys(this);
}

void TMultPageDlg::BuildOpenDialog()
{
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetFilter(QStringLiteral("Programs|*.exe;*.pif;*.com;*.bat|All Files|*.*"));
    OpenDialog1->SetFilterIndex(1);
    OpenDialog1->SetOptions(TOpenDialog::ofHideReadOnly | TOpenDialog::ofFileMustExist);
    // A longer path could not be kept whole in the settings file.
    OpenDialog1->SetMaxFileNameLength(SettingsFile::MaxTextLength);
}

void TMultPageDlg::BindHandlers()
{
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    Bind(TabSet, &TTabSet::Click, [this] { TabSetClick(); });
    // A save that failed changes nothing: the dialog stays open with what the
    // user typed, and the toolbar keeps its settings.
    Bind(OKBtn, &TBitBtn::clicked, [this] { OKBtnClick(); }, [this] { SetModalResult(mrNone); });
    for (const LaunchTarget& target : LaunchTargets()) {
        QPushButton* browse = BrowseOf(target);
        Bind(browse, &QPushButton::clicked, [this, browse] { BrowseClick(browse); });
    }
    OKBtn->setFocus();  // the control active when the dialog first shows
}

// The edits take drops as the toolbar's buttons do, instead of inserting the
// dropped URL's text.
void TMultPageDlg::WatchDrops()
{
    auto* drop = new PathDrop(this, [this](QWidget* edit, const std::string& path) { EditDrop(edit, path); });
    for (const LaunchTarget& target : LaunchTargets())
        drop->Watch(EditOf(target));
}

QLineEdit* TMultPageDlg::EditOf(const LaunchTarget& target) const
{
    return ClientArea()->findChild<QLineEdit*>(QString::fromLatin1(target.edit));
}

QPushButton* TMultPageDlg::BrowseOf(const LaunchTarget& target) const
{
    return ClientArea()->findChild<QPushButton*>(QString::fromLatin1(target.browse));
}

std::string TMultPageDlg::PathOf(const LaunchTarget& target) const
{
    return std::string(CutText(ByteText::ToBytes(EditOf(target)->text()), SettingsFile::MaxTextLength));
}

void TMultPageDlg::FormCreate() { TabSet->SetTabs(Notebook->Pages()); }

void TMultPageDlg::TabSetClick() { Notebook->SetPageIndex(TabSet->TabIndex()); }

void TMultPageDlg::FormShow()
{
    LoadDialogSettings(settings_);
    AlwaysTop->setChecked(settings_.AlwaysOnTop);
    StartWin->setChecked(settings_.StartWithWindows);
    ShowToolHints->setChecked(settings_.ShowHints);
    SaveBarPos->setChecked(settings_.SaveToolbarPosition);
    for (const LaunchTarget& target : LaunchTargets())
        EditOf(target)->setText(ByteText::ToQString(settings_.*target.path));
}

void TMultPageDlg::OKBtnClick()
{
    settings_.AlwaysOnTop = AlwaysTop->isChecked();
    settings_.StartWithWindows = StartWin->isChecked();
    settings_.ShowHints = ShowToolHints->isChecked();
    settings_.SaveToolbarPosition = SaveBarPos->isChecked();
    for (const LaunchTarget& target : LaunchTargets())
        settings_.*target.path = PathOf(target);
    SaveDialogSettings(settings_);
}

void TMultPageDlg::BrowseClick(QObject* sender)
{
    for (const LaunchTarget& target : LaunchTargets()) {
        if (BrowseOf(target) != sender)
            continue;
        // The chooser opens where the row's program is, else among the
        // system's programs.
        OpenDialog1->SetInitialDir(TOpenDialog::FolderOf(EditOf(target)->text(), QStringLiteral("/usr/bin")));
        if (OpenDialog1->Execute())
            EditOf(target)->setText(OpenDialog1->FileName());
        return;
    }
}

void TMultPageDlg::EditDrop(QObject* sender, const std::string& path)
{
    for (const LaunchTarget& target : LaunchTargets()) {
        if (EditOf(target) == sender)
            EditOf(target)->setText(ByteText::ToQString(path));
    }
}
