#pragma once

#include "LaunchRequest.h"
#include "ShellLaunch.h"
#include "TForm.h"
#include "ToolbarSettings.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class NoticeWindow;
class QAction;
class QMenu;
class StartupNotifier;
class TPanel;
class TSpeedButton;
struct LaunchTarget;

namespace Ui {
class Toolbar;
}

// The toolbar window, the program's main window: one row of seven picture
// buttons that start the configured programs, a popup menu on the right
// button (configure, About, exit), stay-on-top and hint switches, and the
// position kept in the settings file.
class TForm1 : public TForm {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Components, in declaration order.
    TPanel* Panel1 = nullptr;
    TSpeedButton* NetscapeB = nullptr;
    TSpeedButton* MailB = nullptr;
    TSpeedButton* NewsXPressB = nullptr;
    TSpeedButton* FTPB = nullptr;
    TSpeedButton* GopherB = nullptr;
    TSpeedButton* TelnetB = nullptr;
    TSpeedButton* TCPManB = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ConfigureM = nullptr;
    QAction* AboutM = nullptr;
    QAction* N1 = nullptr;
    QAction* ExitQuorvel1 = nullptr;

    // Handlers, in declaration order.
    void FormCreate();
    void AboutMClick();
    void ConfigureMClick();
    void ExitQuorvel1Click();
    [[nodiscard]] ShellResult ExecuteFile(const std::string& program, const std::string& parameters,
                                          const std::string& directory, std::int16_t showMode);
    void ButtonClick(QObject* sender);
    void FormClose();

    // The toolbar's own copy of the settings.
    ToolbarSettings Settings;

    // The shell that ExecuteFile hands its request to; tests put a recorder
    // here, and an empty one brings back the real shell. Returns the shell
    // replaced.
    using Shell = std::function<ShellResult(const LaunchRequest&)>;
    static Shell SetShell(Shell shell);

    [[nodiscard]] TSpeedButton* ButtonOf(const LaunchTarget& target) const;

    // The notice of a click that started nothing.
    const NoticeWindow& LaunchNotice() const { return *notice_; }

private:
    void BuildWindow();
    void BuildButtons();
    void BuildPopupMenu();
    void ReportLaunchFailure(const LaunchTarget& target, const std::string& path,
                             const ShellResult& result);

    std::unique_ptr<Ui::Toolbar> ui_;
    std::unique_ptr<NoticeWindow> notice_;
    std::unique_ptr<StartupNotifier> startup_;
};

// The main window, filled before its creation handler runs.
extern TForm1* Form1;
