#pragma once

#include <QString>

class QWidget;

// Who the program is: the texts that the splash window and the About box both
// show, and the fonts their layouts ask for.
class IdentityBlock {
public:
    static QString ProductName();   // "Quorvel"
    static QString Version();       // "version 1.1"
    static QString Tagline();
    static QString AuthorCredit();
    static QString EMail();
    static QString Rights();
    static QString ToolCredit();

    // Gives every widget below `root` that carries a "PixelFont" property
    // ("11 bold italic": a character height in pixels, then any of bold and
    // italic) the "MS Sans Serif" stand-in at that height. Layout files name
    // fonts this way because their own font sizes are in points.
    static void ApplyPixelFonts(QWidget* root);
};
