#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

// The dialog keyboard of one window:
//
// - Enter presses the focused push button, or, with the focus anywhere else,
//   the window's default button. Esc presses its cancel button (TBitBtn with
//   Cancel), and does nothing in a window without one. Both act only with no
//   Shift, Ctrl or Alt held.
// - An accelerator is the letter after "&" in a caption, compared without
//   regard to case. Alt with the letter always triggers it; the letter alone
//   does when the focus is on a control that takes no typed characters (a
//   button or a check box). A label's accelerator focuses its buddy; a push
//   button's clicks it without moving the focus; a check box's (or other
//   button's) focuses and toggles it; a tab's (TTabSet) selects the tab. Only
//   visible, enabled controls respond, so the controls of a hidden page do
//   not.
//
// Qt's own mnemonics would move the focus to a button instead of clicking it
// and ignore the letter alone; every Alt+key shortcut of the window is taken
// here instead, so none of them fires twice. Tab and Shift+Tab stay Qt's: they
// follow the focus chain, which skips controls that take no focus and disabled
// ones.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    // Handles the keys of `window` from now on; owned by the window.
    explicit DialogKeys(QWidget* window);
    ~DialogKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a key does in the window: nothing (not ours), or an action, which
    // may be empty for a key that is ours but does nothing.
    struct Claim {
        bool ours = false;
        std::function<void()> action;
    };
    Claim Resolve(const QKeyEvent& key) const;
    Claim ResolveEnter() const;
    Claim ResolveEscape() const;
    std::function<void()> ResolveAccelerator(QChar letter) const;

    QPointer<QWidget> window_;
};
