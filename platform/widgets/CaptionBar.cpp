#include "widgets/CaptionBar.h"

#include "widgets/look/WindowsLook.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

#include <utility>

CaptionBar::CaptionBar(QWidget* form, std::function<void()> close)
    : QWidget(form), form_(form), close_(std::move(close))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(WindowsLook::System());
    BuildSystemMenu();
    // Assistive tools read the bar as the window's title.
    setAccessibleName(form->windowTitle());
    connect(form, &QWidget::windowTitleChanged, this, &QWidget::setAccessibleName);
    // A shortcut of the bar, so a form without a caption bar has none.
    auto* keyboard = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    keyboard->setContext(Qt::WindowShortcut);
    connect(keyboard, &QShortcut::activated, this, &CaptionBar::OpenSystemMenu);
}

void CaptionBar::BuildSystemMenu()
{
    systemMenu_ = new QMenu(this);
    systemMenu_->setObjectName(QStringLiteral("SystemMenu"));
    systemMenu_->installEventFilter(this);
    systemMenu_->addAction(tr("&Move"), this, [this] {
        if (QWindow* window = form_->windowHandle())
            window->startSystemMove();
    });
    systemMenu_->addSeparator();
    systemMenu_->addAction(tr("&Close\tAlt+F4"), this, [this] { close_(); });
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = form_->isActiveWindow();
    painter.fillRect(rect(), active ? WindowsLook::ActiveCaption() : WindowsLook::InactiveCaption());
    PaintSystemBox(painter);

    painter.setPen(active ? WindowsLook::ActiveCaptionText() : WindowsLook::InactiveCaptionText());
    const QRect title = rect().adjusted(Height + 1, 0, 0, 0);
    const QString text = painter.fontMetrics().elidedText(form_->windowTitle(), Qt::ElideRight, title.width());
    painter.drawText(title, Qt::AlignCenter, text);
}

// The box is a face-coloured square with a short raised bar, as the classic
// system-menu button looks, separated from the title by a black line.
void CaptionBar::PaintSystemBox(QPainter& painter) const
{
    const QRect box = SystemBox();
    painter.fillRect(box, WindowsLook::Face());
    painter.setPen(WindowsLook::WindowFrame());
    painter.drawLine(box.right() + 1, 0, box.right() + 1, Height - 1);
    const QRect bar(box.left() + 4, box.center().y() - 1, box.width() - 8, 3);
    painter.fillRect(bar, WindowsLook::Highlight());
    painter.setPen(WindowsLook::WindowFrame());
    painter.drawRect(bar.adjusted(0, 0, 0, 0));
    painter.setPen(WindowsLook::Shadow());
    painter.drawLine(bar.left() + 1, bar.bottom() + 1, bar.right() + 1, bar.bottom() + 1);
    painter.drawLine(bar.right() + 1, bar.top() + 1, bar.right() + 1, bar.bottom() + 1);
}

void CaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (SystemBox().contains(event->position().toPoint())) {
        OpenSystemMenu();
        return;
    }
    dragFrom_ = event->position().toPoint();
}

// The window manager's move starts once the pointer has really moved with the
// button held. Started at the press, a click quicker than the window manager
// (a press and release within a few milliseconds) left the window following
// the pointer until the next click.
void CaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom_ || !event->buttons().testFlag(Qt::LeftButton))
        return;
    if ((event->position().toPoint() - *dragFrom_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragFrom_.reset();
    if (QWindow* window = form_->windowHandle())
        window->startSystemMove();
}

void CaptionBar::mouseReleaseEvent(QMouseEvent*) { dragFrom_.reset(); }

void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && SystemBox().contains(event->position().toPoint())) {
        systemMenu_->hide();
        close_();
    }
}

void CaptionBar::OpenSystemMenu() { systemMenu_->popup(mapToGlobal(QPoint(0, Height))); }

// While the menu is open it takes the mouse, so the second press of a double
// click on the box reaches the menu, as a double click: it closes the form. A
// single press on the box only closes the menu, as it would anywhere outside,
// and goes no further: passed on to the bar it would open the menu again.
bool CaptionBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == systemMenu_ && (event->type() == QEvent::MouseButtonPress ||
                                   event->type() == QEvent::MouseButtonDblClick))
        return PressOnBoxWhileMenuOpen(*static_cast<QMouseEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool CaptionBar::PressOnBoxWhileMenuOpen(const QMouseEvent& press)
{
    if (press.button() != Qt::LeftButton || !SystemBox().contains(mapFromGlobal(press.globalPosition().toPoint())))
        return false;
    systemMenu_->hide();
    if (press.type() == QEvent::MouseButtonDblClick)
        close_();
    return true;
}
