/*
 * Builds the hint pop-up as a QLabel in a tooltip-type top-level window that ignores input and
 * focus, styled from WindowsLook's colours, and places it just below the pointer.
 */
#include "widgets/hints/HintWindow.h"

#include "widgets/look/WindowsLook.h"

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
    setStyleSheet(QStringLiteral("QLabel#HintWindow { background: %1; color: %2; border: 1px solid %3;"
                                 " padding: 0px 1px; }")
                      .arg(WindowsLook::HintBackground().name(), WindowsLook::WindowText().name(),
                           WindowsLook::WindowFrame().name()));
}

// Shown just below the pointer, kept on the pointer's screen.
void HintWindow::ShowAt(const QString& text, const QPoint& globalPos)
{
    setText(text);
    adjustSize();
    QPoint at = globalPos + QPoint(0, 20);
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->geometry();
        // Clamped so the right edge stays on screen. The max keeps the range valid when the label
        // is wider than the screen, pinning it to the left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        // If the label would run past the screen's bottom, it goes above the pointer instead, 2
        // pixels clear.
        if (at.y() + height() > area.bottom() + 1)
            at.setY(globalPos.y() - height() - 2);
    }
    move(at);
    show();
    raise();
}
