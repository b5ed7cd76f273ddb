/*
 * Shows a hint as a yellow, black-framed tooltip label that takes neither focus nor input.
 */
#include "HintWindow.h"

#include "WindowsLook.h"

#include <QGuiApplication>
#include <QScreen>

HintWindow::HintWindow(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("HintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(WindowsLook::SansSerif(11));
    setMargin(1);
    setStyleSheet(QStringLiteral("QLabel#HintWindow { background: rgb(255,255,128); color: black;"
                                 " border: 1px solid black; padding: 0px 1px; }"));
}

// Shown just below the pointer, kept on the pointer's screen.
void HintWindow::ShowAt(const QString& text, const QPoint& globalPos)
{
    setText(text);
    // The label is resized first, so the width and height used for placement fit the new text.
    adjustSize();
    QPoint at = globalPos + QPoint(0, 20);
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->geometry();
        // On a screen 1920 wide at x 0, a 200-wide hint at x 1850 moves to 1720. When the hint is
        // wider than the screen, the max makes it start at the left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        if (at.y() + height() > area.bottom() + 1)
            at.setY(globalPos.y() - height() - 2);
    }
    move(at);
    show();
    raise();
}
