#include "widgets/hints/NoticeWindow.h"

#include "widgets/hints/HintWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

NoticeWindow::NoticeWindow(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setInterval(Duration);
    connect(&timer_, &QTimer::timeout, this, &NoticeWindow::Hide);
}

NoticeWindow::~NoticeWindow()
{
    Hide();
    delete window_;
}

void NoticeWindow::ShowAt(const QWidget* control, const QString& text)
{
    if (!window_) {
        window_ = new HintWindow(nullptr);
        window_->setTextFormat(Qt::PlainText);  // a path is no markup
    }
    text_ = text;
    // The whole text is the window's title, for the desktop's tools and screen
    // readers; the label is shortened in the middle to fit the screen.
    window_->setWindowTitle(text);
    const QScreen* screen = control->screen();
    const int room = screen ? screen->geometry().width() - 8 : 1000;
    window_->setText(window_->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    window_->adjustSize();
    window_->move(PlaceFor(control));
    window_->show();
    window_->raise();
    qApp->installEventFilter(this);
    timer_.start();
}

// Below the control's window, under the control's left edge; above the window
// when there is no room below.
QPoint NoticeWindow::PlaceFor(const QWidget* control) const
{
    const QRect frame = control->window()->frameGeometry();
    QPoint at(control->mapToGlobal(QPoint(0, 0)).x(), frame.bottom() + 1);
    if (const QScreen* screen = control->screen()) {
        const QRect area = screen->geometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - window_->width() + 1)));
        if (at.y() + window_->height() > area.bottom() + 1)
            at.setY(frame.top() - window_->height());
    }
    return at;
}

void NoticeWindow::Hide()
{
    timer_.stop();
    qApp->removeEventFilter(this);
    if (window_)
        window_->hide();
}

bool NoticeWindow::Showing() const { return window_ && window_->isVisible(); }

QString NoticeWindow::Text() const { return Showing() ? text_ : QString(); }

QRect NoticeWindow::Geometry() const { return Showing() ? window_->geometry() : QRect(); }

bool NoticeWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
