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

#include "desktop/DesktopFileId.h"
#include "desktop/TerminalEntryWriter.h"
#include "system/ProgramSearch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>
#include <vector>

#include <sys/stat.h>

TMultPageDlg* MultPageDlg = nullptr;

namespace {

// Whether a row holding `path` is better served by the installed
// applications than by the files: it names a menu entry, or no file of this
// system (a bare name: none on PATH).
bool OpensOnApplications(const std::string& path)
{
    if (NamesMenuEntry(path))
        return true;
    if (path.find('/') == std::string::npos)
        return !FindOnPath(path, LaunchSearchPath());
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0;
}

TOpenDialog::ApplicationsEntry ApplicationsEntryOf(const LaunchTarget& target)
{
    QStringList categories;
    for (const char* category : target.categories) {
        if (category)
            categories.append(QString::fromLatin1(category));
    }
    return {QStringLiteral("Applications (menu entries)"), QString::fromLatin1(target.scheme), categories};
}

// The ID of a menu entry of our own that runs `program` in a terminal, for
// the target's button; an error that says why there is none.
QString TerminalEntryFor(const LaunchTarget& target, const QString& program)
{
    const std::string file = ByteText::ToBytes(program);
    const std::vector<std::string> command{file};
    const Outcome<std::string> id = WriteTerminalEntry(target.name, file.substr(file.rfind('/') + 1), command);
    if (!id)
        throw std::runtime_error("Unable to set " + file + " to run in a terminal: " + id.Reason());
    return QString::fromStdString(*id);
}

}  // namespace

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
    OpenDialog1->SetOptions(TOpenDialog::ofHideReadOnly | TOpenDialog::ofFileMustExist |
                            TOpenDialog::ofOfferTerminal);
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
        if (BrowseOf(target) == sender) {
            Browse(target);
            return;
        }
    }
}

// Only the rows' edits are watched for drops.
void TMultPageDlg::EditDrop(QObject* sender, const std::string& path)
{
    if (auto* edit = qobject_cast<QLineEdit*>(sender))
        edit->setText(ByteText::ToQString(path));
}

// The files are shown where the row's program is, else among the system's
// programs.
void TMultPageDlg::Browse(const LaunchTarget& target)
{
    QLineEdit* edit = EditOf(target);
    OpenDialog1->SetInitialDir(TOpenDialog::FolderOf(edit->text(), QStringLiteral("/usr/bin")));
    OpenDialog1->SetApplications(ApplicationsEntryOf(target));
    OpenDialog1->SetFilterIndex(OpensOnApplications(PathOf(target)) ? OpenDialog1->ApplicationsFilterIndex() : 1);
    if (!OpenDialog1->Execute())
        return;
    const QString chosen = OpenDialog1->FileName();
    edit->setText(OpenDialog1->RunInTerminal() ? TerminalEntryFor(target, chosen) : chosen);
}
