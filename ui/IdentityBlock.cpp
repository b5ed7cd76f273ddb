/*
 * Supplies the fixed identity texts and three passes over one window's widgets. ApplyPixelFonts
 * sets fonts from the layout's "PixelFont" property. Fill puts the icon and texts into the labels.
 * PrepareLabels makes every label plain and opaque. The About box calls them in that order, after
 * setupUi has created the widgets.
 */
#include "ui/IdentityBlock.h"

#include "ProgramVersion.h"
#include "widgets/look/WindowsLook.h"

#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QVariant>
#include <QWidget>

QString IdentityBlock::ProductName() { return QStringLiteral("Quorvel"); }
// The version macro is appended after the fixed "version " prefix.
QString IdentityBlock::Version() { return QStringLiteral("version ") + QLatin1String(ProgramVersion); }
QString IdentityBlock::Tagline() { return QStringLiteral("Internet program launcher"); }
QString IdentityBlock::AuthorCredit() { return QStringLiteral("The Quorvel team"); }
QString IdentityBlock::EMail() { return QStringLiteral("quorvel@example.org"); }
QString IdentityBlock::Rights() { return QStringLiteral("\u00A9 2026 The Quorvel team"); }
QString IdentityBlock::ToolCredit() { return QStringLiteral("Made with C++ and Qt"); }

void IdentityBlock::ApplyPixelFonts(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const QString font = widget->property("PixelFont").toString();
        // A widget without the property yields an empty string and keeps its inherited font.
        if (font.isEmpty())
            continue;
        // "11 bold italic" splits into three words, giving height 11, bold and italic; the height
        // must be the first word, and the words must match exactly, lowercase.
        const QStringList words = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        widget->setFont(WindowsLook::SansSerif(words.value(0).toInt(), words.contains(QStringLiteral("bold")),
                                               words.contains(QStringLiteral("italic"))));
    }
}

void IdentityBlock::Fill(const Labels& labels)
{
    // The bitmap form of the icon: its transparent parts are already in the face
    // colour the box shows, and bitmaps load without an image plug-in.
    labels.icon->setPixmap(QPixmap(QStringLiteral(":/icon/MAINICON.bmp")));
    labels.productName->setText(ProductName());
    labels.tagline->setText(Tagline());
    labels.version->setText(Version());
    labels.authorCredit->setText(AuthorCredit());
    labels.eMail->setText(EMail());
    labels.rights->setText(Rights());
    labels.toolCredit->setText(ToolCredit());
}

void IdentityBlock::PrepareLabels(QWidget* root)
{
    // findChildren searches recursively, so labels nested at any depth are prepared.
    for (QLabel* label : root->findChildren<QLabel*>()) {
        label->setAutoFillBackground(true);
        // Plain text shows the strings literally, so no text is read as rich-text markup.
        label->setTextFormat(Qt::PlainText);
    }
}
