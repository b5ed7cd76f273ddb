/*
 * Fixed RGB colours of the classic desktop, and the palette, fonts and one-pixel bevels built from
 * them; nothing here reads the desktop's own settings.
 */
#include "widgets/look/WindowsLook.h"

#include <QPainter>

QColor WindowsLook::Face() { return {192, 192, 192}; }
QColor WindowsLook::Highlight() { return {255, 255, 255}; }
QColor WindowsLook::Shadow() { return {128, 128, 128}; }
QColor WindowsLook::WindowFrame() { return {0, 0, 0}; }
QColor WindowsLook::WindowText() { return {0, 0, 0}; }
QColor WindowsLook::ActiveCaption() { return {0, 0, 128}; }
QColor WindowsLook::ActiveCaptionText() { return {255, 255, 255}; }
QColor WindowsLook::InactiveCaption() { return {255, 255, 255}; }
QColor WindowsLook::InactiveCaptionText() { return {0, 0, 0}; }
QColor WindowsLook::HintBackground() { return {255, 255, 128}; }

QPalette WindowsLook::Palette()
{
    // The seven-colour QPalette constructor sets window text, window, light, dark, mid, text and
    // base for every colour group. The calls below then override single roles.
    QPalette p(WindowText(), Face(), Highlight(), Shadow(), QColor(160, 160, 160), WindowText(),
               Highlight());
    p.setColor(QPalette::Base, Highlight());
    p.setColor(QPalette::Button, Face());
    p.setColor(QPalette::ButtonText, WindowText());
    p.setColor(QPalette::Highlight, ActiveCaption());
    p.setColor(QPalette::HighlightedText, ActiveCaptionText());
    p.setColor(QPalette::ToolTipBase, HintBackground());
    p.setColor(QPalette::ToolTipText, WindowText());
    p.setColor(QPalette::Shadow, WindowFrame());
    // The disabled-group colours are set after the all-group calls, which would otherwise
    // overwrite them.
    p.setColor(QPalette::Disabled, QPalette::WindowText, Shadow());
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Shadow());
    p.setColor(QPalette::Disabled, QPalette::Text, Shadow());
    p.setColor(QPalette::Disabled, QPalette::Base, Face());
    return p;
}

QFont WindowsLook::SansSerif(int pixelHeight, bool bold, bool italic)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // The style hint lets font matching fall back to another sans-serif family when Liberation
    // Sans is missing.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont WindowsLook::System()
{
    QFont font = SansSerif(13, true);
    return font;
}

void WindowsLook::DrawBevel(QPainter& painter, const QRect& r, const QColor& top,
                            const QColor& bottom)
{
    painter.setPen(top);
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(bottom);
    // The bottom and right lines are drawn last, so they take the bottom-left and top-right corner
    // pixels. Only the top-left corner keeps `top`.
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void WindowsLook::DrawRaised(QPainter& painter, const QRect& r)
{
    DrawBevel(painter, r, Highlight(), Shadow());
}

void WindowsLook::DrawLowered(QPainter& painter, const QRect& r)
{
    DrawBevel(painter, r, Shadow(), Highlight());
}
