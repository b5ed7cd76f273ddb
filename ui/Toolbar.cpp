#include "Toolbar.h"

#include "About.h"
#include "Application.h"
#include "Configur.h"
#include "DirectoryOfPath.h"
#include "Dispatch.h"
#include "HintManager.h"
#include "LaunchTarget.h"
#include "NoticeWindow.h"
#include "SettingsOccasions.h"
#include "StartupNotifier.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "VisibleText.h"
#include "ui_Toolbar.h"

#include <QCheckBox>
#include <QMenu>

#include <cstdio>

TForm1* Form1 = nullptr;

namespace {

ShellResult RealShell(const LaunchRequest& request)
{
    std::vector<std::string> environment;
    if (!request.startupId.empty())
        environment.push_back("DESKTOP_STARTUP_ID=" + request.startupId);
    return ShellExecute(request.owner, nullptr, request.program, request.parameters,
                        request.directory, request.showMode, environment);
}

TForm1::Shell& CurrentShell()
{
    static TForm1::Shell shell = RealShell;
    return shell;
}

}  // namespace

TForm1::TForm1()
    : TForm(nullptr), ui_(std::make_unique<Ui::Toolbar>()), notice_(std::make_unique<NoticeWindow>()),
      startup_(std::make_unique<StartupNotifier>())
{
    BuildWindow();
    BuildButtons();
    BuildPopupMenu();
    OnCreate = [this] { FormCreate(); };
    OnClose = [this] { FormClose(); };
}

TForm1::~TForm1() = default;

TForm1::Shell TForm1::SetShell(Shell shell)
{
    Shell previous = std::move(CurrentShell());
    CurrentShell() = shell ? std::move(shell) : Shell(RealShell);
    return previous;
}

void TForm1::BuildWindow()
{
    setObjectName(QStringLiteral("Form1"));
    SetCaption(QStringLiteral("Quorvel"));
    SetBorderStyle(BorderStyle::bsSingle);
    SetHint(QStringLiteral("Right button for menu|"));
    // The layout's own size and place; FormCreate replaces both.
    SetClientWidth(314);
    SetClientHeight(87);
    move(530, 16);
}

void TForm1::BuildButtons()
{
    ui_->setupUi(ClientArea());
    Panel1 = ui_->Panel1;
    NetscapeB = ui_->NetscapeB;
    MailB = ui_->MailB;
    NewsXPressB = ui_->NewsXPressB;
    FTPB = ui_->FTPB;
    GopherB = ui_->GopherB;
    TelnetB = ui_->TelnetB;
    TCPManB = ui_->TCPManB;
    for (const LaunchTarget& target : LaunchTargets()) {
        TSpeedButton* button = ButtonOf(target);
        Bind(button, &TSpeedButton::clicked, [this, button] { ButtonClick(button); });
    }
}

void TForm1::BuildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        Bind(action, &QAction::triggered, [this, handler] { (this->*handler)(); });
        return action;
    };
    ConfigureM = item("ConfigureM", QStringLiteral("&Configure..."), &TForm1::ConfigureMClick);
    AboutM = item("AboutM", QStringLiteral("&About..."), &TForm1::AboutMClick);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    ExitQuorvel1 = item("ExitQuorvel1", QStringLiteral("E&xit Quorvel"), &TForm1::ExitQuorvel1Click);
    SetPopupMenu(PopupMenu1);
}

TSpeedButton* TForm1::ButtonOf(const LaunchTarget& target) const
{
    return ClientArea()->findChild<TSpeedButton*>(QString::fromLatin1(target.button));
}

void TForm1::FormCreate()
{
    SetClientWidth(Panel1->width());
    SetClientHeight(Panel1->height());
    LoadToolbarSettings(Settings, [](std::int16_t top, std::int16_t left) {
        Form1->SetTop(top);
        Form1->SetLeft(left);
    });
    SetFormStyle(Settings.AlwaysOnTop ? FormStyle::fsStayOnTop : FormStyle::fsNormal);
    HintManager::Instance()->SetShowHint(Settings.ShowHints);
}

void TForm1::AboutMClick() { AboutBox->ShowModal(); }

void TForm1::ConfigureMClick()
{
    const int result = MultPageDlg->ShowModal();
    if (result == mrOk)
        Settings.AlwaysOnTop = MultPageDlg->AlwaysTop->isChecked();
    SetFormStyle(Settings.AlwaysOnTop ? FormStyle::fsStayOnTop : FormStyle::fsNormal);
    if (result != mrOk)
        return;
    Settings.SaveToolbarPosition = MultPageDlg->SaveBarPos->isChecked();
    HintManager::Instance()->SetShowHint(MultPageDlg->ShowToolHints->isChecked());
    for (const LaunchTarget& target : LaunchTargets())
        Settings.*target.path = MultPageDlg->PathOf(target);
}

void TForm1::ExitQuorvel1Click() { Close(); }

// The launch is announced to the desktop before the shell starts it and
// withdrawn when nothing started.
ShellResult TForm1::ExecuteFile(const std::string& program, const std::string& parameters,
                                const std::string& directory, std::int16_t showMode)
{
    const TForm* main = Application::Instance()->MainForm();
    LaunchRequest request{main ? main->Handle() : 0, program, parameters, directory, showMode, {}};
    request.startupId = startup_->Begin(program);
    ShellResult result = CurrentShell()(request);
    if (!result)
        startup_->Cancel(request.startupId);
    return result;
}

void TForm1::ButtonClick(QObject* sender)
{
    for (const LaunchTarget* target : LaunchTargetsInTestOrder()) {
        if (ButtonOf(*target) != sender)
            continue;
        const std::string path = Settings.*target->path;
        const ShellResult result =
            ExecuteFile(path, std::string(), DirectoryOfPath(path), LaunchRequest::ShowNormal);
        if (!result)
            ReportLaunchFailure(*target, path, result);
        return;
    }
}

// "Cannot start <path>: <reason>.", once on standard error (the session's log
// keeps it) and as a notice at the button. An empty path is named by its
// button. The path is the user's text: whatever it holds is shown, never
// obeyed, and the line stays one line.
void TForm1::ReportLaunchFailure(const LaunchTarget& target, const std::string& path,
                                 const ShellResult& result)
{
    const std::string what = path.empty() ? std::string(target.name) : path;
    const std::string reason = result.reason.empty() ? std::string("it failed") : result.reason;
    const std::string line = VisibleText("Cannot start " + what + ": " + reason + ".");
    std::fprintf(stderr, "quorvel: %s\n", line.c_str());
    notice_->ShowAt(ButtonOf(target), QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void TForm1::FormClose()
{
    StoreWindowPosition(Settings, static_cast<std::int16_t>(Form1->Top()),
                        static_cast<std::int16_t>(Form1->Left()));
}
