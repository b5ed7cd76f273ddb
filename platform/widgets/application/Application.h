#pragma once

#include <QApplication>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class DesktopCloseFilter;
class TForm;

// The application object. It sets up the program's look (style, palette,
// font), its hints (HintManager) and the accessible interfaces of its own
// controls; it owns the forms, runs the event loop, routes a right press to
// the popup menu of its form, and reports errors.
//
// Every event handler of the program runs through Dispatch (Dispatch.h), and
// the application installs its general handler there: an error that escapes a
// handler is reported here and never crosses Qt's event loop. The report is
// the program's message box (TMessageForm) with a stop icon, the title as
// caption and the error's message followed by "."; then the program goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* Instance();

    // The application's title, the caption of its error reports.
    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // Creates a form of type F, stores it in `reference` before the form's
    // creation handler runs, then runs that handler. The first form created
    // becomes the main window. The application owns the form.
    template <class F>
    void CreateForm(F*& reference)
    {
        auto form = std::make_unique<F>();
        reference = form.get();
        Adopt(std::move(form));
    }

    // Shows the main window in its normal state, activated, and runs the event
    // loop until the quit request. Returns the loop's exit code.
    int Run();

    // Destroys one owned form now (nothing for a null pointer).
    void Free(TForm* form);

    // The general error handler: one line on standard error, then the
    // report.
    void HandleException(const std::exception& error);

    // The report of the general handler, replaceable for tests: it receives
    // caption and text, and by default shows the stop-icon message box
    // modally.
    using ErrorReport = std::function<void(const QString& caption, const QString& text)>;
    void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // The end of the desktop session (the session manager's "die", which Qt
    // delivers as a quit event) ends the program at once: the main form's close
    // handler does not run, so the position is not stored, and an open modal
    // window ends with mrCancel. Qt would close every window instead.
    bool event(QEvent* event) override;

private:
    bool OpenPopupMenu(QObject* receiver, QEvent* event);
    bool CloseMainFormOf(std::uintptr_t window);
    static void LogError(const std::exception& error);
    void Adopt(std::unique_ptr<TForm> form);

    QString title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    ErrorReport errorReport_;
    std::unique_ptr<DesktopCloseFilter> desktopClose_;
};
