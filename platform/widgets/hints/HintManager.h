#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class HintWindow;
class QWidget;

// The program's hints. A control's hint is its "Hint" property; the part before
// the first "|" is shown, the rest nowhere.
//
// While the hint switch is on and one of the program's windows is active,
// the hint of the control under the pointer appears 800 ms after the pointer
// came onto it; while a hint shows, moving onto another control shows that
// control's hint at once. A key press, a mouse press or release, a menu
// command or a change of the active window hides it. The text comes from the
// first control, from the one under the pointer up through its parents, whose
// hint is not empty. Qt's own tooltips show only where no such control is.
class HintManager : public QObject {
    Q_OBJECT
public:
    static constexpr int Delay = 800;

    explicit HintManager(QObject* parent);
    ~HintManager() override;

    static HintManager* Instance();

    static void SetHint(QWidget* control, const QString& hint);
    [[nodiscard]] static QString HintOf(const QWidget* control);
    [[nodiscard]] static QString ShortHint(const QString& hint);
    // The control whose hint shows for `under`: it or its nearest parent with
    // a non-empty hint.
    [[nodiscard]] static QWidget* HintControl(QWidget* under);

    // The hint switch: while off, no control shows a hint. On at the start;
    // switching it off hides a hint on show.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);

    void CancelHint();
    [[nodiscard]] bool Showing() const;
    [[nodiscard]] QString ShownText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PointerAt(QWidget* under, const QPoint& globalPos);
    void ShowHintNow();
    bool HintAllowed() const;

    QTimer delay_;
    HintWindow* window_ = nullptr;
    QPointer<QWidget> control_;  // the control whose hint is pending or shown
    QPoint pointer_;
    bool suppressed_ = false;    // hidden by a click or key until the pointer moves on
    bool showHint_ = true;
};
