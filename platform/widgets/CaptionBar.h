#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

// The caption bar of a framed form: the system-menu box at the left and the
// form's title centred, in the active or inactive caption colours. Dragging it
// moves the window (a click without a drag leaves it where it is); a press on the box, or Alt+Space in the form, opens the
// system menu (Move, Close) below the box, and Close or a double click on the
// box closes the form. Its accessible name is the form's title.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 18;

    // A bar of `form`, the top-level window it lies in; `close` takes the
    // form's own close path.
    CaptionBar(QWidget* form, std::function<void()> close);

    QMenu* SystemMenu() const { return systemMenu_; }
    QRect SystemBox() const { return {0, 0, Height, Height}; }

    // Opens the system menu below the box.
    void OpenSystemMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BuildSystemMenu();
    void PaintSystemBox(QPainter& painter) const;

    bool PressOnBoxWhileMenuOpen(const QMouseEvent& press);

    QWidget* form_;
    std::function<void()> close_;
    QMenu* systemMenu_ = nullptr;
    // Where a left press on the title began, until it moves or is released.
    std::optional<QPoint> dragFrom_;
};
