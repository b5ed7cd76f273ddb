#include "widgets/application/Application.h"

#include "system/DetailedError.h"
#include "system/VisibleText.h"
#include "widgets/ApplicationState.h"
#include "widgets/Dispatch.h"
#include "widgets/TForm.h"
#include "widgets/TMessageForm.h"
#include "widgets/accessible/AccessibleControls.h"
#include "widgets/hints/HintManager.h"
#include "widgets/look/ClassicStyle.h"
#include "widgets/look/WindowsLook.h"
#include "x11/DesktopCloseFilter.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>
#include <string>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ClassicStyle);
    setPalette(WindowsLook::Palette());
    setFont(WindowsLook::System());
    setQuitOnLastWindowClosed(false);
    AccessibleControls::Install();
    // Hints are the program's own (HintManager); Qt's tooltips stay out of
    // the controls that have one.
    new HintManager(this);
    desktopClose_ = std::make_unique<DesktopCloseFilter>(
        [this](std::uintptr_t window) { return CloseMainFormOf(window); });
    installNativeEventFilter(desktopClose_.get());
    SetHandlerErrorReport([this](const std::exception& error) { HandleException(error); });
}

Application::~Application()
{
    // Forms still owned (an error ended start-up early) go before Qt does.
    forms_.clear();
    ApplicationState::SetMainForm(nullptr);
    SetHandlerErrorReport({});
}

Application* Application::Instance() { return static_cast<Application*>(QCoreApplication::instance()); }

// Only the program's own: Qt would add a display name to every window's name,
// and the desktop shows the windows by their captions exactly.
void Application::SetTitle(const QString& title) { title_ = title; }

void Application::Adopt(std::unique_ptr<TForm> form)
{
    TForm* created = form.get();
    forms_.push_back(std::move(form));
    if (!ApplicationState::MainForm()) {
        ApplicationState::SetMainForm(created);
        created->winId();  // the main window's system window exists from now on, hidden
    }
    created->Create();
}

int Application::Run()
{
    if (TForm* main = ApplicationState::MainForm()) {
        main->Show();
        main->activateWindow();
    }
    return exec();
}

void Application::Free(TForm* form)
{
    if (!form)
        return;
    if (form == ApplicationState::MainForm())
        ApplicationState::SetMainForm(nullptr);
    std::erase_if(forms_, [form](const std::unique_ptr<TForm>& owned) { return owned.get() == form; });
}

void Application::HandleException(const std::exception& error)
{
    LogError(error);
    const QString text = QString::fromUtf8(error.what()) + QLatin1Char('.');
    if (errorReport_) {
        errorReport_(title_, text);
        return;
    }
    TMessageForm::ShowError(title_, text);
}

// One line on standard error (the session's log keeps it): what the box says,
// or, where the error has it, the line with the full name and the reason
// that the box leaves out.
void Application::LogError(const std::exception& error)
{
    const auto* detailed = dynamic_cast<const DetailedError*>(&error);
    const std::string line = detailed ? detailed->LogLine() : std::string(error.what());
    std::fprintf(stderr, "quorvel: %s\n", VisibleText(line).c_str());
}

bool Application::event(QEvent* event)
{
    if (event->type() != QEvent::Quit)
        return QApplication::event(event);
    ApplicationState::Terminate();
    return true;
}

// The desktop's close request for the main window, while a modal window blocks
// it: the main form closes as if its own close had been chosen.
bool Application::CloseMainFormOf(std::uintptr_t window)
{
    TForm* main = ApplicationState::MainForm();
    if (!main || window != main->Handle())
        return false;
    // Out of the native event handling first: closing ends event loops.
    QTimer::singleShot(0, main, [main] { main->Close(); });
    return true;
}

// A right-button press anywhere on a form with a popup menu opens the menu at
// the pointer, left-aligned there, and goes no further: it presses nothing. A
// press soon after another at the same place comes as a double click alone;
// it is a press all the same.
bool Application::OpenPopupMenu(QObject* receiver, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (!press || !receiver->isWidgetType())
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton)
        return false;
    auto* form = qobject_cast<TForm*>(static_cast<QWidget*>(receiver)->window());
    if (!form || !form->PopupMenu() || !form->isEnabled())
        return false;
    HintManager::Instance()->CancelHint();
    form->PopupMenu()->popup(mouse->globalPosition().toPoint());
    return true;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (OpenPopupMenu(receiver, event))
        return true;
    // The backstop: no C++ exception may cross Qt's event loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
    }
    return false;
}
