#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>

class QPainter;

// The look the program's windows are drawn in: the system colours of the
// classic desktop (face, highlight, shadow, window text, caption), its bevels,
// and the fonts that stand in for "MS Sans Serif" and "System" at the same
// pixel heights.
class WindowsLook {
public:
    [[nodiscard]] static QColor Face();          // button face, 192,192,192
    [[nodiscard]] static QColor Highlight();     // bevel highlight, white
    [[nodiscard]] static QColor Shadow();        // bevel shadow, 128,128,128
    [[nodiscard]] static QColor WindowFrame();   // black
    [[nodiscard]] static QColor WindowText();    // black
    [[nodiscard]] static QColor ActiveCaption();
    [[nodiscard]] static QColor ActiveCaptionText();
    [[nodiscard]] static QColor InactiveCaption();
    [[nodiscard]] static QColor InactiveCaptionText();
    [[nodiscard]] static QColor HintBackground();  // pale yellow, 255,255,128

    // The application palette built from the colours above.
    [[nodiscard]] static QPalette Palette();

    // "MS Sans Serif" at a character height (without internal leading) in
    // pixels, e.g. 11 for the dialogs' 8-point text.
    [[nodiscard]] static QFont SansSerif(int pixelHeight, bool bold = false, bool italic = false);
    // "System" at 13-pixel characters.
    [[nodiscard]] static QFont System();

    // A bevel of width 1 along the four edges of `r`: top and left in `top`,
    // bottom and right in `bottom`.
    static void DrawBevel(QPainter& painter, const QRect& r, const QColor& top,
                          const QColor& bottom);
    static void DrawRaised(QPainter& painter, const QRect& r);   // highlight over shadow
    static void DrawLowered(QPainter& painter, const QRect& r);  // shadow over highlight
};
