#pragma once

#include <QString>

class QLabel;
class QWidget;

// Who the program is: the texts that the splash window and the About box both
// show, and the fonts their layouts ask for.
class IdentityBlock {
public:
    [[nodiscard]] static QString ProductName();   // "Quorvel"
    [[nodiscard]] static QString Version();       // "version " and the program's version
    [[nodiscard]] static QString Tagline();
    [[nodiscard]] static QString AuthorCredit();
    [[nodiscard]] static QString EMail();
    [[nodiscard]] static QString Rights();
    [[nodiscard]] static QString ToolCredit();

    // The labels of one window's identity block.
    struct Labels {
        QLabel* icon;
        QLabel* productName;
        QLabel* tagline;
        QLabel* version;
        QLabel* authorCredit;
        QLabel* eMail;
        QLabel* rights;
        QLabel* toolCredit;
    };
    // Puts the icon and the texts into the labels.
    static void Fill(const Labels& labels);

    // Makes every label below `root` a classic label: its box filled with the
    // face colour and plain text drawn inside it, aligned and word-wrapped as
    // the layout says, cut off at the box.
    static void PrepareLabels(QWidget* root);

    // Gives every widget below `root` that carries a "PixelFont" property
    // ("11 bold italic": a character height in pixels, then any of bold and
    // italic) the "MS Sans Serif" stand-in at that height. Layout files name
    // fonts this way because their own font sizes are in points.
    static void ApplyPixelFonts(QWidget* root);
};
