#include "Configur.h"

#include "ByteText.h"
#include "DialogKeys.h"
#include "Dispatch.h"
#include "IdentityBlock.h"
#include "LaunchTarget.h"
#include "NumberText.h"
#include "SettingsFile.h"
#include "SettingsOccasions.h"
#include "TBitBtn.h"
#include "TNotebook.h"
#include "TOpenDialog.h"
#include "TPage.h"
#include "TPanel.h"
#include "TTabSet.h"
#include "WindowsLook.h"
#include "ui_Configur.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TMultPageDlg* MultPageDlg = nullptr;

TMultPageDlg::TMultPageDlg() : TForm(nullptr), ui_(std::make_unique<Ui::Configur>())
{
    BuildWindow();
    TakeComponents();
    BuildOpenDialog();
    BindHandlers();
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
    ui_->setupUi(ClientArea());
    IdentityBlock::ApplyPixelFonts(ClientArea());
    new DialogKeys(this);
}

void TMultPageDlg::TakeComponents()
{
    ButtonPanel = ui_->ButtonPanel;
    OKBtn = ui_->OKBtn;
    CancelBtn = ui_->CancelBtn;
    TabSet = ui_->TabSet;
    Notebook = ui_->Notebook;
    GroupBox2 = ui_->GroupBox2;
    Label6 = ui_->Label6;
    Label7 = ui_->Label7;
    Label8 = ui_->Label8;
    Label9 = ui_->Label9;
    Label10 = ui_->Label10;
    Label2 = ui_->Label2;
    Label1 = ui_->Label1;
    Edit1 = ui_->Edit1;
    Edit5 = ui_->Edit5;
    Edit4 = ui_->Edit4;
    Edit3 = ui_->Edit3;
    Edit2 = ui_->Edit2;
    Edit7 = ui_->Edit7;
    Edit6 = ui_->Edit6;
    WinsockBrowse = ui_->WinsockBrowse;
    WWWBrowse = ui_->WWWBrowse;
    MailBrowse = ui_->MailBrowse;
    NewsBrowse = ui_->NewsBrowse;
    FTPBrowse = ui_->FTPBrowse;
    TelnetBrowse = ui_->TelnetBrowse;
    GopherBrowse = ui_->GopherBrowse;
    GroupBox1 = ui_->GroupBox1;
    AlwaysTop = ui_->AlwaysTop;
    StartWin = ui_->StartWin;
    ShowToolHints = ui_->ShowToolHints;
    SaveBarPos = ui_->SaveBarPos;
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
