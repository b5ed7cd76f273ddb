#pragma once

#include "widgets/BorderStyle.h"
#include "widgets/FormStyle.h"
#include "widgets/ModalResult.h"

#include <QMargins>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class CaptionBar;
class QEventLoop;

// A top-level window of the program. It draws its own frame and caption bar
// (so that they belong to the window: a right press there reaches the form's
// popup menu and the pointer there shows the form's hint), and its controls
// live in ClientArea().
//
// Position (Left, Top) is the outer top-left corner; size is set through the
// client area. A form is created hidden. The first time it is shown with
// centred placement it is centred on the screen; without it, it keeps its
// position unless part of its client area would be off the screens, when it
// is moved the least distance that puts it wholly on the nearest one. Later
// showings reopen it where it last was.
//
// Every form but the application's main window belongs to that window: it is
// a dialog transient for it, and stays out of the desktop's task list and
// pager. Assistive tools read the main window as a frame and the others as
// dialogs.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The events; each runs through Dispatch.
    std::function<void()> OnCreate;
    std::function<void()> OnShow;
    std::function<void()> OnClose;

    // Runs OnCreate. Called once by Application::CreateForm after the form's
    // reference has been stored.
    void Create();

    QWidget* ClientArea() const { return client_; }

    // The window's current system handle (0 before it exists). A style change
    // re-creates the window, and only its QWindow is sure to know the new one.
    std::uintptr_t Handle() const;

    QString Caption() const;
    void SetCaption(const QString& caption);

    BorderStyle Border() const { return border_; }
    void SetBorderStyle(BorderStyle style);
    // Frame thickness around the client area for the current border style.
    [[nodiscard]] QMargins FrameMargins() const;

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    int Left() const { return pos().x(); }
    int Top() const { return pos().y(); }
    void SetLeft(int left);
    void SetTop(int top);

    // Centred the first time it is shown (poScreenCenter).
    void SetCentredPlacement(bool on) { centred_ = on; }

    // True for the application's main window.
    [[nodiscard]] bool IsMainForm() const;

    FormStyle Style() const { return style_; }
    // Assigning the current style does nothing; another style keeps the
    // position and size (and visibility).
    void SetFormStyle(FormStyle style);

    // The form's own hint, shown over its caption bar and frame.
    void SetHint(const QString& hint);

    // The popup menu opened by a right-button press anywhere on the form, and
    // by the menu key or Shift+F10 while the form is active.
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* PopupMenu() const { return popupMenu_; }

    // Shows the form (running OnShow first) and brings it to the top.
    void Show();
    void Hide() { hide(); }
    // Paints the form and its controls now, without processing other events.
    void Update();

    // Closes the form. A modal form ends its modal loop with mrCancel. Any
    // other form runs OnClose; if that raises, the error is reported and the
    // close of a dialog is abandoned, while the main form still ends the
    // application. Other forms are hidden.
    void Close();

    // Shows the form modally: the program's other windows are disabled, the
    // result is reset to mrNone and events are handled until it is set; then
    // the form is hidden and the result returned. Closing the form, or the
    // application terminating, gives mrCancel. A visible form cannot be shown
    // modally ("Cannot make a visible window modal").
    int ShowModal();
    int Result() const { return modalResult_; }
    // Setting a non-zero result ends the modal loop once the running handler
    // returns; setting mrNone again before then keeps the form open.
    void SetModalResult(int result);
    bool IsModal() const { return modalLoop_ != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LayOutFrame();
    void PlaceForFirstShow();
    void BecomeDialogOfMainForm();
    void AnnounceToWindowManager();
    void ApplyStayOnTop(bool on);
    void OpenPopupMenuFromKeyboard();

    QWidget* client_ = nullptr;
    CaptionBar* caption_ = nullptr;
    BorderStyle border_ = BorderStyle::bsSingle;
    FormStyle style_ = FormStyle::fsNormal;
    bool centred_ = false;
    bool shownBefore_ = false;
    int modalResult_ = mrNone;
    QEventLoop* modalLoop_ = nullptr;
    QPointer<QMenu> popupMenu_;
};
