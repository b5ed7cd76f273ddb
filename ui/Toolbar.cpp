#include "ui/Toolbar.h"

#include "core/LaunchTarget.h"
#include "core/SettingsOccasions.h"
#include "launch/Launcher.h"
#include "system/VisibleText.h"
#include "ui/About.h"
#include "ui/Configur.h"
#include "ui/PathDrop.h"
#include "widgets/Dispatch.h"
#include "widgets/TPanel.h"
#include "widgets/TSpeedButton.h"
#include "widgets/hints/HintManager.h"
#include "widgets/hints/NoticeWindow.h"

#include <QMenu>

#include <string_view>

TForm1* Form1 = nullptr;

namespace {

// What a drop gave the button, in words: "Mail now starts /usr/bin/mutt.".
std::string DropNotice(const LaunchTarget& target, std::string_view path)
{
    return std::string(target.name) + " now starts " + VisibleText(path) + ".";
}

}  // namespace

TForm1::TForm1()
    : TForm(nullptr), notice_(std::make_unique<NoticeWindow>()), launcher_(std::make_unique<Launcher>())
{
    BuildWindow();
    BuildButtons();
    BuildPopupMenu();
    OnCreate = [this] { FormCreate(); };
    OnClose = [this] { FormClose(); };
}

TForm1::~TForm1() = default;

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
    setupUi(ClientArea());
    // Drops land on the buttons alone: the caption bar and the frame refuse them.
    auto* drop = new PathDrop(this, [this](QWidget* button, const std::string& path) { ButtonDrop(button, path); });
    for (const LaunchTarget& target : LaunchTargets()) {
        TSpeedButton* button = ButtonOf(target);
        Bind(button, &TSpeedButton::clicked, [this, button] { ButtonClick(button); });
        drop->Watch(button);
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

// The seven buttons are reached one way: by the target table's names.
TSpeedButton* TForm1::ButtonOf(const LaunchTarget& target) const
{
    return ClientArea()->findChild<TSpeedButton*>(QString::fromLatin1(target.button));
}

void TForm1::ApplyStayOnTop()
{
    SetFormStyle(Settings.AlwaysOnTop ? FormStyle::fsStayOnTop : FormStyle::fsNormal);
}

void TForm1::FormCreate()
{
    SetClientWidth(Panel1->width());
    SetClientHeight(Panel1->height());
    LoadToolbarSettings(Settings, [this](std::int16_t top, std::int16_t left) {
        SetTop(top);
        SetLeft(left);
    });
    ApplyStayOnTop();
    HintManager::Instance()->SetShowHint(Settings.ShowHints);
}

void TForm1::AboutMClick() { AboutBox->ShowModal(); }

// The dialog hands over the settings it saved on OK; the toolbar takes the
// ones it applies: the style, the save switch, the hint switch (not its own
// ShowHints field) and the seven paths.
void TForm1::ConfigureMClick()
{
    const int result = MultPageDlg->ShowModal();
    if (result == mrOk)
        Settings.AlwaysOnTop = MultPageDlg->Saved().AlwaysOnTop;
    ApplyStayOnTop();
    if (result != mrOk)
        return;
    const ToolbarSettings& saved = MultPageDlg->Saved();
    Settings.SaveToolbarPosition = saved.SaveToolbarPosition;
    HintManager::Instance()->SetShowHint(saved.ShowHints);
    for (const LaunchTarget& target : LaunchTargets())
        Settings.*target.path = saved.*target.path;
}

void TForm1::ExitQuorvel1Click() { Close(); }

namespace {

// What the launcher needs to know of a button.
LaunchSubject SubjectOf(const LaunchTarget& target)
{
    static const ToolbarSettings defaults;
    return {target.name, defaults.*target.path, target.scheme, target.noun};
}

}  // namespace

const LaunchTarget* TForm1::TargetOf(const QObject* button) const
{
    for (const LaunchTarget& target : LaunchTargets()) {
        if (ButtonOf(target) == button)
            return &target;
    }
    return nullptr;
}

void TForm1::ButtonClick(QObject* sender)
{
    const LaunchTarget* target = TargetOf(sender);
    if (!target)
        return;
    TSpeedButton* const button = ButtonOf(*target);
    const auto show = [this, button](const Launcher::Result& result) {
        if (!result.notice.empty())
            notice_->ShowAt(button, QString::fromStdString(result.notice));
    };
    show(launcher_->Start(SubjectOf(*target), Settings.*target->path, show));
}

// The file first: the button changes only once its new path is stored.
void TForm1::ButtonDrop(QObject* sender, const std::string& path)
{
    const LaunchTarget* target = TargetOf(sender);
    if (!target)
        return;
    StoreTargetPath(*target, path);
    Settings.*target->path = path;
    notice_->ShowAt(ButtonOf(*target), QString::fromStdString(DropNotice(*target, path)));
}

void TForm1::FormClose()
{
    StoreWindowPosition(Settings, static_cast<std::int16_t>(Top()), static_cast<std::int16_t>(Left()));
}
