#pragma once

#include "core/ToolbarSettings.h"
#include "widgets/TForm.h"

#include "ui_Toolbar.h"

#include <memory>
#include <string>

class Launcher;
class NoticeWindow;
class QAction;
class QMenu;
struct LaunchTarget;

// The toolbar window, the program's main window: one row of seven picture
// buttons that start the configured programs, a popup menu on the right
// button (configure, About, exit), stay-on-top and hint switches, and the
// position kept in the settings file.
//
// Its components are the layout's (Panel1 and the seven buttons, from
// Ui::Toolbar) and the popup menu made here. A click asks the launcher to
// start the button's program and shows what went wrong at the button. A
// program, file or URL dropped onto a button becomes its program (PathDrop).
class TForm1 : public TForm, public Ui::Toolbar {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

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
    void ButtonClick(QObject* sender);
    void ButtonDrop(QObject* sender, const std::string& path);
    void FormClose();

    // The toolbar's own copy of the settings.
    ToolbarSettings Settings;

    [[nodiscard]] TSpeedButton* ButtonOf(const LaunchTarget& target) const;
    // The target whose button `button` is; null for any other object.
    [[nodiscard]] const LaunchTarget* TargetOf(const QObject* button) const;

    // The notice at a button: of a click that started nothing, or of the
    // program a drop gave it.
    const NoticeWindow& LaunchNotice() const { return *notice_; }

private:
    void BuildWindow();
    void BuildButtons();
    void BuildPopupMenu();
    void ApplyStayOnTop();

    std::unique_ptr<NoticeWindow> notice_;
    std::unique_ptr<Launcher> launcher_;
};

// The main window, filled before its creation handler runs.
extern TForm1* Form1;
