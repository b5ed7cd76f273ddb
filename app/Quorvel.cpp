// The main routine: from process start to exit.
//
// "--help" and "--version" are answered first, and the program ends with 0.
// Otherwise a second instance ends at once with exit code 0. Otherwise the splash window
// is shown and painted, a fixed busy delay runs, the application gets its
// title, the toolbar, the About box and the configuration dialog are created
// in that order, the splash goes, and the event loop runs until the toolbar
// closes; then the windows are destroyed in a fixed order and the program ends
// with exit code 0. An error that escapes start-up or shut-down ends it with 1.

#include "app/CommandLine.h"
#include "system/InstanceLock.h"
#include "system/LaunchEnvironment.h"
#include "system/UserDirectories.h"
#include "ui/About.h"
#include "ui/Configur.h"
#include "ui/Splash.h"
#include "ui/Toolbar.h"
#include "widgets/application/Application.h"
#include "x11/RunningToolbar.h"

#include <QIcon>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// The start-up delay's counter: a stored program-wide variable, so every one of
// its 1,499,999 increments is a store the compiler may not remove.
volatile std::int32_t StartupDelayCounter = 0;

namespace {

void StartupDelay()
{
    StartupDelayCounter = 1;
    while (StartupDelayCounter != 1500000)
        StartupDelayCounter = StartupDelayCounter + 1;
}

// Under Wayland the toolbar runs on XWayland, where it can place itself and
// stay on top. Launched programs do not inherit the choice.
void ChooseDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        SetOwnEnvironmentVariable("QT_QPA_PLATFORM", "xcb");
}

// Without a session bus, Qt's accessibility bridge would have libdbus start
// one through dbus-launch, and that bus would outlive the program. A bus that
// is there is used: the one DBUS_SESSION_BUS_ADDRESS names, or the user's bus
// socket in the runtime folder, which libdbus finds by itself. Otherwise the
// address is set, for this process only, to one that connects nowhere.
void NeverStartASessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    struct stat bus {};
    const std::optional<std::string> runtime = RuntimeDirectory();
    if (runtime && ::stat((*runtime + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return;
    SetOwnEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Qt ends the process when it cannot reach the display; say so in one line and
// end with exit code 1 instead. Qt's own lines about it (the display, then the
// platform plugin that could not start without it) are left out; any other
// failure to start the platform is passed on as Qt words it.
bool displayUnreachable = false;

void ReportMissingDisplay(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.contains(QLatin1String("could not connect to display")))
        displayUnreachable = true;
    if (type != QtFatalMsg) {
        if (!displayUnreachable)
            std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    if (displayUnreachable)
        std::fputs("quorvel: cannot open the display\n", stderr);
    else
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(message));
    _exit(1);
}

// A second start shows no window of its own: the toolbar that runs already
// comes forward, on the current desktop. Nothing is said either way.
void BringFirstInstanceForward()
{
    const std::optional<std::string> published = InstanceLock::ReadPublished("quorvel");
    if (!published)
        return;
    char* end = nullptr;
    const long pid = std::strtol(published->c_str(), &end, 10);
    if (end == published->c_str() || *end != '\0' || pid <= 0)
        return;
    const char* startupId = std::getenv("DESKTOP_STARTUP_ID");
    static_cast<void>(BringRunningToolbarForward(static_cast<pid_t>(pid), startupId ? startupId : ""));
}

int RunProgram(Application& app)
{
    auto splash = std::make_unique<TSplashBox>();
    SplashBox = splash.get();
    SplashBox->Show();
    SplashBox->Update();

    StartupDelay();

    app.SetTitle(QStringLiteral("Quorvel"));
    Application::setWindowIcon(QIcon(QStringLiteral(":/icon/quorvel-32.png")));
    app.CreateForm(Form1);
    app.CreateForm(AboutBox);
    app.CreateForm(MultPageDlg);

    SplashBox->Hide();
    splash.reset();

    app.Run();

    app.Free(AboutBox);
    app.Free(MultPageDlg);
    app.Free(Form1);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv, stdout))
        return *answered;

    InstanceLock instance("quorvel");
    if (instance.PreviousInstance()) {
        BringFirstInstanceForward();
        return 0;
    }
    // A second start learns from the lock file which process to bring forward.
    static_cast<void>(instance.Publish(std::to_string(getpid())));

    ChooseDisplay();
    NeverStartASessionBus();
    // Beyond --help and --version the program reads no command line: Qt sees
    // only the program name.
    int qtArgc = argc > 0 ? 1 : 0;
    qInstallMessageHandler(ReportMissingDisplay);
    Application app(qtArgc, argv);
    qInstallMessageHandler(nullptr);
    Application::setApplicationName(QStringLiteral("Quorvel"));
    Application::setDesktopFileName(QStringLiteral("quorvel"));

    try {
        return RunProgram(app);
    } catch (const std::exception& error) {
        app.HandleException(error);
    }
    return 1;
}
