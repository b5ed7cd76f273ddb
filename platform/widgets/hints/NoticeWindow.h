#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <chrono>

class HintWindow;
class QWidget;

// A short notice shown at a control, in the look of the program's hints (pale
// yellow, a black line, 11-pixel sans): one line, just below the control's
// window under the control's left edge, kept on the control's screen.
//
// It is not modal and changes nothing: it takes neither the focus nor the
// pointer (clicks go through to what lies below) and needs no answer. It goes
// after Duration, or at the next key or mouse-button press in any window of
// the program, whichever comes first. A new notice replaces a shown one and
// starts its time afresh. It does not depend on the hint switch.
class NoticeWindow : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds Duration{5000};

    explicit NoticeWindow(QObject* parent = nullptr);
    ~NoticeWindow() override;

    void ShowAt(const QWidget* control, const QString& text);
    void Hide();

    [[nodiscard]] bool Showing() const;
    [[nodiscard]] QString Text() const;      // the notice in full, also when shortened on screen
    [[nodiscard]] QRect Geometry() const;    // on the screen

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint PlaceFor(const QWidget* control) const;

    HintWindow* window_ = nullptr;  // a top-level window, owned
    QTimer timer_;
    QString text_;
};
