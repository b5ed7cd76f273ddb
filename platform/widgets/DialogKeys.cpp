/*
 * Turns Enter, Esc and accelerator letters typed anywhere in one window into button clicks, focus
 * moves and tab changes. One application-wide event filter sees every key press and shortcut
 * override. eventFilter drops events from other windows, Resolve decides whether the key is
 * claimed, and only the key press runs the claimed action. The Resolve helpers search the window's
 * children when the key arrives, so later changes to them count. window_ is a QPointer, so once
 * the window is gone every event passes through.
 */
#include "widgets/DialogKeys.h"

#include "widgets/TBitBtn.h"
#include "widgets/TTabSet.h"
#include "widgets/text/Accelerator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The printable character a key stands for, upper case; null for others.
// Space is no accelerator (it presses the focused button).
QChar KeyCharacter(const QKeyEvent& key)
{
    // Qt's key codes from '!' to '~' are their ASCII characters, so such a key maps straight to
    // its character; for any other key the event's text is used.
    const int code = key.key();
    if (code > Qt::Key_Space && code <= Qt::Key_AsciiTilde)
        return QChar(code).toUpper();
    const QString text = key.text();
    if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace())
        return text.at(0).toUpper();
    return {};
}

bool Usable(const QWidget* control, const QWidget* window)
{
    // isVisibleTo checks every ancestor up to the window, so a control on a hidden page is
    // unusable even though it was never hidden itself.
    return control->isEnabled() && control->isVisibleTo(window);
}

}  // namespace

DialogKeys::DialogKeys(QWidget* window) : QObject(window), window_(window)
{
    // Key events go to the focused child, not to the window, so the filter sits on the application
    // and sorts events by window.
    qApp->installEventFilter(this);
}

DialogKeys::~DialogKeys() { qApp->removeEventFilter(this); }

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    // The cast to QWidget is made only after isWidgetType has confirmed it.
    if (!window_ || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_)
        return false;
    const Claim claim = Resolve(*static_cast<QKeyEvent*>(event));
    if (!claim.ours)
        return false;
    event->accept();
    // A claimed shortcut override keeps Qt's shortcuts out; the key press
    // that follows does the work.
    if (type == QEvent::KeyPress && claim.action)
        claim.action();
    // Returning true consumes the event, so the focused control never sees a claimed key.
    return true;
}

DialogKeys::Claim DialogKeys::Resolve(const QKeyEvent& key) const
{
    // The keypad flag is dropped so that the keypad's Enter counts as a plain Enter.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return plain ? ResolveEnter() : Claim{true, {}};
    if (key.key() == Qt::Key_Escape)
        return plain ? ResolveEscape() : Claim{true, {}};

    const QChar character = KeyCharacter(key);
    // Ctrl and Meta combinations are left to Qt's own shortcuts.
    if (character.isNull() || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return {};
    if (modifiers & Qt::AltModifier)
        return {true, ResolveAccelerator(character)};
    // The letter alone, where it types nothing.
    const QWidget* focus = window_->focusWidget();
    // A focused line edit, for example, gets the letter typed; with no focus widget at all the
    // letter is tried as an accelerator.
    if (focus && !qobject_cast<const QAbstractButton*>(focus))
        return {};
    std::function<void()> action = ResolveAccelerator(character);
    // The letter alone is claimed only when it matches, while Alt with a letter is claimed even
    // without a match, so Qt's mnemonics never fire.
    return {static_cast<bool>(action), std::move(action)};
}

DialogKeys::Claim DialogKeys::ResolveEnter() const
{
    auto* focused = qobject_cast<QPushButton*>(window_->focusWidget());
    if (focused && Usable(focused, window_))
        return {true, [focused] { focused->click(); }};
    // The first usable default push button among all descendants wins.
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        if (button->isDefault() && Usable(button, window_))
            return {true, [button] { button->click(); }};
    }
    return {true, {}};
}

DialogKeys::Claim DialogKeys::ResolveEscape() const
{
    for (TBitBtn* button : window_->findChildren<TBitBtn*>()) {
        if (button->Cancel() && Usable(button, window_))
            return {true, [button] { button->click(); }};
    }
    return {true, {}};
}

std::function<void()> DialogKeys::ResolveAccelerator(QChar character) const
{
    // The first usable match in findChildren order wins, so when two captions share a letter only
    // the first acts. QPushButton is tested before QAbstractButton because a push button is also
    // an abstract button, and it must be clicked without taking the focus.
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        if (!Usable(control, window_))
            continue;
        if (auto* tabs = qobject_cast<TTabSet*>(control)) {
            const QStringList captions = tabs->Tabs();
            for (int i = 0; i < captions.size(); ++i) {
                if (Accelerator::KeyOf(captions.at(i)) == character)
                    return [tabs, i] { tabs->SetTabIndex(i); };
            }
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            QWidget* buddy = label->buddy();
            // A label with no usable buddy never claims its letter.
            if (buddy && Usable(buddy, window_) && Accelerator::KeyOf(label->text()) == character)
                return [buddy] { buddy->setFocus(Qt::ShortcutFocusReason); };
        } else if (auto* push = qobject_cast<QPushButton*>(control)) {
            if (Accelerator::KeyOf(push->text()) == character)
                return [push] { push->click(); };
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (Accelerator::KeyOf(button->text()) == character)
                return [button] {
                    button->setFocus(Qt::ShortcutFocusReason);
                    button->click();
                };
        }
    }
    // An empty function means no match; Resolve then leaves the letter alone unless Alt is held.
    return {};
}
