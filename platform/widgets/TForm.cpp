#include "widgets/TForm.h"

#include "widgets/ApplicationState.h"
#include "widgets/CaptionBar.h"
#include "widgets/Dispatch.h"
#include "widgets/ScreenPlacement.h"
#include "widgets/hints/HintManager.h"
#include "widgets/look/WindowsLook.h"
#include "x11/WindowManagerHints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

namespace {

// Frame thickness of the framed styles: a thin frame is one black line; a
// dialog frame is a black line, two lines of face colour and a black line.
constexpr int ThinFrame = 1;
constexpr int DialogFrame = 4;

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setAutoFillBackground(true);
    caption_ = new CaptionBar(this, [this] { Close(); });
    LayOutFrame();
}

TForm::~TForm() = default;

void TForm::Create()
{
    if (OnCreate)
        Dispatch(OnCreate);
}

std::uintptr_t TForm::Handle() const
{
    return windowHandle() ? static_cast<std::uintptr_t>(windowHandle()->winId()) : 0;
}

QString TForm::Caption() const { return windowTitle(); }

void TForm::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    caption_->update();
}

void TForm::SetBorderStyle(BorderStyle style)
{
    const QSize client(ClientWidth(), ClientHeight());
    border_ = style;
    caption_->setVisible(style != BorderStyle::bsNone);
    LayOutFrame();
    SetClientWidth(client.width());
    SetClientHeight(client.height());
}

QMargins TForm::FrameMargins() const
{
    switch (border_) {
    case BorderStyle::bsNone:
        return {};
    case BorderStyle::bsSingle:
        return {ThinFrame, ThinFrame + CaptionBar::Height + 1, ThinFrame, ThinFrame};
    case BorderStyle::bsDialog:
        return {DialogFrame, DialogFrame + CaptionBar::Height + 1, DialogFrame, DialogFrame};
    }
    return {};
}

int TForm::ClientWidth() const { return client_->width(); }
int TForm::ClientHeight() const { return client_->height(); }

void TForm::SetClientWidth(int width)
{
    const QMargins m = FrameMargins();
    setFixedWidth(width + m.left() + m.right());
    LayOutFrame();
}

void TForm::SetClientHeight(int height)
{
    const QMargins m = FrameMargins();
    setFixedHeight(height + m.top() + m.bottom());
    LayOutFrame();
}

void TForm::LayOutFrame()
{
    const QMargins m = FrameMargins();
    const QRect inner = rect().marginsRemoved(m);
    client_->setGeometry(inner);
    if (border_ != BorderStyle::bsNone)
        caption_->setGeometry(inner.left(), m.top() - CaptionBar::Height - 1, inner.width(),
                              CaptionBar::Height);
}

void TForm::SetLeft(int left) { move(left, pos().y()); }
void TForm::SetTop(int top) { move(pos().x(), top); }

void TForm::SetHint(const QString& hint) { HintManager::SetHint(this, hint); }

void TForm::SetFormStyle(FormStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    ApplyStayOnTop(style == FormStyle::fsStayOnTop);
}

// Changing the flags of a created window makes Qt re-create it hidden; put it
// back where it was, as it was.
void TForm::ApplyStayOnTop(bool on)
{
    const QPoint where = pos();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    move(where);
    if (visible)
        show();
}

bool TForm::IsMainForm() const { return ApplicationState::MainForm() == this; }

void TForm::Show()
{
    if (!isVisible() && OnShow)
        Dispatch(OnShow);
    if (!shownBefore_)
        PlaceForFirstShow();
    shownBefore_ = true;
    BecomeDialogOfMainForm();
    show();
    raise();
}

// Centred placement: left = (screen width - window width) / 2, top likewise,
// with the outer size, never below 0. Otherwise the form's own position, kept
// within reach. Only for the first showing.
void TForm::PlaceForFirstShow()
{
    if (!centred_) {
        const QRect client(geometry().topLeft() + client_->pos(), client_->size());
        move(ScreenPlacement::Reachable(geometry(), client, ScreenPlacement::Screens()));
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize area = screen->geometry().size();
    move(std::max(0, (area.width() - width()) / 2), std::max(0, (area.height() - height()) / 2));
}

// The window manager honours a transient parent only for a dialog. Qt makes a
// window that exists already again, hidden, for another type: the position is
// put back.
void TForm::BecomeDialogOfMainForm()
{
    if (IsMainForm() || !ApplicationState::MainForm() || windowType() == Qt::Dialog)
        return;
    const QPoint where = pos();
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    move(where);
}

// Just before the window is mapped: the main window as its transient parent (it
// may have been made again since the last showing), and off the task list.
void TForm::AnnounceToWindowManager()
{
    if (IsMainForm())
        return;
    if (TForm* main = ApplicationState::MainForm())
        windowHandle()->setTransientParent(main->windowHandle());
    WindowManagerHints::KeepOffTaskList(*windowHandle());
}

void TForm::Update()
{
    if (!isVisible())
        return;
    // The window may not be on screen yet; wait for it without handling input,
    // with a periodic wake-up so a window that never appears cannot hang us.
    QTimer wake;
    wake.start(50);
    for (int tries = 0; windowHandle() && !windowHandle()->isExposed() && tries < 40; ++tries)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm::Close()
{
    if (modalLoop_) {
        SetModalResult(mrCancel);
        return;
    }
    // A handler that raised has been reported by the time Dispatch returns. A
    // dialog then stays open; the main form ends the program all the same, as
    // the user asked: a toolbar that cannot be left is worse than a position
    // not stored.
    if (OnClose && !Dispatch(OnClose) && !IsMainForm())
        return;
    if (IsMainForm())
        ApplicationState::Terminate();
    else
        hide();
}

int TForm::ShowModal()
{
    if (isVisible())
        throw std::runtime_error("Cannot make a visible window modal");
    QPointer<QWidget> previous = QApplication::activeWindow();
    modalResult_ = mrNone;
    BecomeDialogOfMainForm();
    setWindowModality(Qt::ApplicationModal);
    Show();
    activateWindow();

    QEventLoop loop;
    modalLoop_ = &loop;
    // A result withdrawn after it had ended the loop (a failed OK) goes on.
    while (modalResult_ == mrNone && !ApplicationState::Terminated())
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;  // the application is terminating

    hide();
    setWindowModality(Qt::NonModal);
    if (previous)
        previous->activateWindow();
    return modalResult_;
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone && modalLoop_)
        modalLoop_->quit();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window manager's close (Alt+F4, the desktop's close request) takes
    // the form's own close path, which decides whether the window goes.
    event->ignore();
    Close();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        Close();
        return;
    }
    const bool menuKey = (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier)
                      || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && popupMenu_) {
        OpenPopupMenuFromKeyboard();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The menu key and Shift+F10 open the popup menu at the top-left corner of the
// client area, where the keyboard user looks, with its first item active.
void TForm::OpenPopupMenuFromKeyboard()
{
    HintManager::Instance()->CancelHint();
    popupMenu_->popup(client_->mapToGlobal(QPoint(0, 0)));
    if (!popupMenu_->actions().isEmpty())
        popupMenu_->setActiveAction(popupMenu_->actions().first());
}

void TForm::paintEvent(QPaintEvent*)
{
    if (border_ == BorderStyle::bsNone)
        return;
    QPainter painter(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    painter.setPen(WindowsLook::WindowFrame());
    painter.drawRect(outer);
    const QMargins m = FrameMargins();
    if (border_ == BorderStyle::bsDialog) {
        painter.setPen(WindowsLook::Face());
        painter.drawRect(outer.adjusted(1, 1, -1, -1));
        painter.drawRect(outer.adjusted(2, 2, -2, -2));
        painter.setPen(WindowsLook::WindowFrame());
        painter.drawRect(outer.adjusted(3, 3, -3, -3));
    }
    painter.setPen(WindowsLook::WindowFrame());
    painter.drawLine(m.left(), m.top() - 1, width() - m.right() - 1, m.top() - 1);
}

void TForm::showEvent(QShowEvent* event)
{
    LayOutFrame();
    if (!event->spontaneous() && windowHandle())
        AnnounceToWindowManager();
    QWidget::showEvent(event);
}

void TForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange)
        caption_->update();
    QWidget::changeEvent(event);
}
