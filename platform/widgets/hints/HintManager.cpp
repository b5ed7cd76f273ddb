/*
 * Drives pointer hints from one application-wide event filter. Window-level mouse moves are mapped
 * to a widget. PointerAt finds the nearest widget with a non-empty "Hint" property and starts the
 * single-shot delay, and ShowHintNow shows the short hint in a HintWindow made on first use.
 * Clicks, key presses, application state changes and a change of focus window cancel a hint and
 * mark its control suppressed until the pointer reaches another control. Instance returns the
 * manager constructed last.
 */
#include "widgets/hints/HintManager.h"

#include "widgets/hints/HintWindow.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Set by each constructor and cleared only by the destructor of that same manager.
HintManager* instance = nullptr;
const char* const HintProperty = "Hint";

// The widget of one of the program's windows under a window-level pointer event.
QWidget* WidgetUnder(QObject* watched, const QPointF& localPos)
{
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window)
        return nullptr;
    QWidget* top = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->windowHandle() == window)
            top = candidate;
    }
    // Menus count as no control, so moving onto one cancels a pending hint. Over a top-level
    // widget's empty area, the top-level widget itself is used.
    if (!top || qobject_cast<QMenu*>(top))
        return nullptr;
    QWidget* child = top->childAt(localPos.toPoint());
    return child ? child : top;
}

}  // namespace

HintManager::HintManager(QObject* parent) : QObject(parent)
{
    instance = this;
    delay_.setSingleShot(true);
    delay_.setInterval(Delay);
    connect(&delay_, &QTimer::timeout, this, &HintManager::ShowHintNow);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { CancelHint(); });
}

HintManager::~HintManager()
{
    delete window_;
    if (instance == this)
        instance = nullptr;
}

HintManager* HintManager::Instance() { return instance; }

void HintManager::SetHint(QWidget* control, const QString& hint)
{
    control->setProperty(HintProperty, hint);
}

QString HintManager::HintOf(const QWidget* control) { return control->property(HintProperty).toString(); }

QString HintManager::ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }

QWidget* HintManager::HintControl(QWidget* under)
{
    for (QWidget* w = under; w; w = w->parentWidget()) {
        if (!HintOf(w).isEmpty())
            return w;
    }
    return nullptr;
}

bool HintManager::Showing() const { return window_ && window_->isVisible(); }

QString HintManager::ShownText() const { return Showing() ? window_->text() : QString(); }

void HintManager::CancelHint()
{
    delay_.stop();
    if (window_)
        window_->hide();
    // Suppression is set only while a control is under the pointer; PointerAt clears it when the
    // pointer reaches another control.
    if (control_)
        suppressed_ = true;
}

void HintManager::SetShowHint(bool on)
{
    showHint_ = on;
    if (!on)
        CancelHint();
}

bool HintManager::HintAllowed() const { return showHint_ && QApplication::activeWindow() != nullptr; }

void HintManager::PointerAt(QWidget* under, const QPoint& globalPos)
{
    // Stored on every move, so a hint shown after the delay appears at the pointer's latest
    // position.
    pointer_ = globalPos;
    QWidget* control = HintControl(under);
    // Moving within the same control neither restarts the delay nor clears a suppression.
    if (control == control_)
        return;
    control_ = control;
    suppressed_ = false;
    if (!control) {
        CancelHint();
        suppressed_ = false;
        return;
    }
    // While a hint shows, the next control's hint replaces it at once instead of waiting Delay
    // again.
    if (Showing())
        ShowHintNow();
    else
        delay_.start();
}

void HintManager::ShowHintNow()
{
    delay_.stop();
    // Conditions are checked again when the timer fires, since the control may have been hidden or
    // the program deactivated during the 800 ms.
    if (!control_ || suppressed_ || !HintAllowed() || !control_->isVisible()) {
        if (window_)
            window_->hide();
        return;
    }
    const QString text = ShortHint(HintOf(control_));
    // A hint such as "|more" has an empty short part, so nothing is shown.
    if (text.isEmpty()) {
        if (window_)
            window_->hide();
        return;
    }
    if (!window_)
        window_ = new HintWindow(nullptr);
    window_->ShowAt(text, pointer_);
}

bool HintManager::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        // Only the copy of the event sent to the QWindow is used; its position is in that window's
        // coordinates, as WidgetUnder expects.
        if (watched->isWindowType()) {
            const auto* move = static_cast<QMouseEvent*>(event);
            PointerAt(WidgetUnder(watched, move->position()), move->globalPosition().toPoint());
        }
        break;
    case QEvent::Leave:
        if (watched->isWindowType())
            PointerAt(nullptr, pointer_);
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ApplicationStateChange:
        if (watched->isWindowType() || event->type() == QEvent::ApplicationStateChange)
            CancelHint();
        break;
    case QEvent::ToolTip:
        // Where the program's own hint applies, Qt's tooltip would only
        // compete with it; elsewhere (a file chooser, say) it is all there is.
        if (watched->isWidgetType() && HintControl(static_cast<QWidget*>(watched)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
