#pragma once

#include <QImage>

// The glyph bitmaps of the program's buttons keep the classic convention for
// transparency: the colour of a bitmap's bottom-left pixel is its transparent
// colour, which shows the button face wherever the glyph is drawn.
class Glyph {
public:
    // `bitmap` as ARGB32 with every pixel of its bottom-left pixel's colour
    // fully transparent; a null image stays null.
    [[nodiscard]] static QImage Transparent(const QImage& bitmap);
};
