// The About box in-process: its layout, how it closes, its drawing; the
// identity texts it shares with the splash window; and the frames of the
// dialogs' push buttons.

#include "FormDriver.h"
#include "ui/About.h"
#include "ui/Configur.h"
#include "ui/Splash.h"
#include "widgets/TBitBtn.h"
#include "widgets/TPanel.h"
#include "widgets/look/WindowsLook.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class AboutTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own created box, and the global AboutBox points at it for the test's
        // length, so anything that reaches the box through that global finds this one.
        box = std::make_unique<TAboutBox>();
        AboutBox = box.get();
        box->Create();
    }
    void TearDown() override
    {
        box.reset();
        // The global is cleared once the box is gone, so no later test can reach a destroyed box
        // through it.
        AboutBox = nullptr;
    }

    std::unique_ptr<TAboutBox> box;
};

TEST_F(AboutTest, TheWindowAsLaidOut)
{
    EXPECT_EQ(box->Caption(), QStringLiteral("About"));
    EXPECT_EQ(box->Border(), BorderStyle::bsDialog);
    // Measured on the client area, so the caption bar and border stay out of the size.
    EXPECT_EQ(box->ClientArea()->size(), QSize(219, 335));
    EXPECT_EQ(box->focusWidget(), box->OKButton);
    EXPECT_EQ(box->OKButton->text(), QStringLiteral("OK"));
    // The left edge centres the button: (219 - 77) / 2 = 71.
    EXPECT_EQ(box->OKButton->geometry(), QRect(71, 303, 77, 27));
}

// Both windows say who the program is, in the same words.
TEST(IdentityTest, TheAboutBoxAndTheSplashWindowShowTheSameIdentity)
{
    // Neither window is created or shown; the labels are expected to carry their texts from
    // construction.
    const TAboutBox about;
    const TSplashBox splash;
    struct Row {
        QLabel* inAbout;
        QLabel* inSplash;
        const char* text;  // UTF-8
    };
    const Row rows[] = {
        {about.ProductName, splash.ProductName, "Quorvel"},
        {about.Label4, splash.Label2, "Internet program launcher"},
        {about.Version, splash.Version, "version 1.1"},
        {about.AuthorCredit, splash.AuthorCredit, "The Quorvel team"},
        {about.Label2, splash.Label3, "quorvel@example.org"},
        {about.Label1, splash.Label1, "\u00A9 2026 The Quorvel team"},
        {about.Comments, splash.Comments, "Made with C++ and Qt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.inAbout->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(row.inSplash->text(), QString::fromUtf8(row.text));
    }
}

// Each text fits its box: one line for the one-line labels, at most five
// lines for the notice paragraph, so wrapping and clipping cut nothing.
TEST_F(AboutTest, EveryTextFitsItsBox)
{
    // Only the labels on Panel1 are checked, and the icon is left out because it shows a picture,
    // not text.
    for (QLabel* label : box->Panel1->findChildren<QLabel*>()) {
        if (label == box->ProgramIcon)
            continue;
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(label->text().isEmpty());
        const QFontMetrics metrics(label->font());
        // Word wrap is added so boundingRect lays the text out as a wrapping label would.
        const int flags = int(label->alignment()) | Qt::TextWordWrap;
        // needed is the height the text takes when wrapped at the label's own width.
        const QRect needed = metrics.boundingRect(QRect(QPoint(), label->size()), flags, label->text());
        // A 10000-pixel width lets nothing wrap, so this is the height of a single line in the
        // label's font.
        const int oneLine = metrics.boundingRect(QRect(0, 0, 10000, 100), flags, label->text()).height();
        EXPECT_LE(needed.height(), label->height());
        // Label3 is the notice paragraph, the one label allowed to wrap.
        if (label == box->Label3)
            EXPECT_LE(needed.height(), 5 * oneLine);
        else
            EXPECT_EQ(needed.height(), oneLine);
    }
}

TEST_F(AboutTest, TheIconIsDrawnUnscaledWithFaceColourRightAndBelow)
{
    box->Show();
    const QImage image = box->ProgramIcon->grab().toImage();
    // 33 by 33 is a 32-pixel icon plus one column and one row of face colour: the icon is drawn at
    // its size, not stretched to the label.
    ASSERT_EQ(image.size(), QSize(33, 33));
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(image.pixelColor(32, i), WindowsLook::Face()) << "right column, row " << i;
        EXPECT_EQ(image.pixelColor(i, 32), WindowsLook::Face()) << "bottom row, column " << i;
    }
    int iconPixels = 0;
    // Counts the pixels of the 32 by 32 area that differ from the face; more than 100 shows an
    // icon was drawn there at all.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            iconPixels += image.pixelColor(x, y) != WindowsLook::Face();
    EXPECT_GT(iconPixels, 100);
    box->Hide();
}

TEST_F(AboutTest, OkEnterAndTheSystemMenuCloseItEscDoesNot)
{
    struct Row {
        const char* how;
        std::function<void()> close;
    };
    const std::vector<Row> rows = {
        {"OK", [this] { box->OKButton->click(); }},
        {"Enter", [this] { Press(*box, Qt::Key_Return); }},
        {"Space on OK", [this] { Press(*box, Qt::Key_Space); }},
        {"system menu Close", [this] { box->close(); }},
        {"Esc, then Enter",
         [this] {
             // Esc alone must leave the box open with no result; the Enter after it is what closes
             // it.
             Press(*box, Qt::Key_Escape);
             EXPECT_EQ(box->Result(), mrNone);
             EXPECT_TRUE(box->isVisible());
             Press(*box, Qt::Key_Return);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // Every way of closing, OK included, is expected to give mrCancel. Each close runs only
        // after the OK button is confirmed to hold the focus, which is what lets Space and Enter
        // press it.
        EXPECT_EQ(ShowWith(*box, [&] {
                      EXPECT_EQ(box->focusWidget(), box->OKButton);
                      row.close();
                  }),
                  mrCancel);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(AboutTest, CentredTheFirstTimeOnlyWhereItWasLeftAfterwards)
{
    ShowWith(*box, [&] {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // Centred with integer division on the primary screen's size.
        EXPECT_EQ(box->pos(), QPoint((screen.width() - box->width()) / 2, (screen.height() - box->height()) / 2));
        // Moved before closing, so the second showing proves the box stays where it was left
        // instead of being centred again.
        box->move(12, 34);
        box->OKButton->click();
    });
    ShowWith(*box, [&] {
        EXPECT_EQ(box->pos(), QPoint(12, 34));
        box->OKButton->click();
    });
}

// A push button is framed on its whole rectangle: its last column and row are
// the frame's black, not the dialog's face showing through. The default button
// (Enter's) has a black frame all round; the others' bevel fills the button,
// white at its left.
TEST(DialogButtonsTest, EveryPushButtonIsFramedToItsLastColumnAndRow)
{
    // The About box is not created while the configuration dialog is; grab renders each button
    // either way.
    TAboutBox about;
    TMultPageDlg configuration;
    configuration.Create();
    struct Row {
        const char* what;
        QPushButton* button;
        QSize size;
        QColor left;
    };
    const Row rows[] = {
        {"About OK", about.OKButton, {77, 27}, WindowsLook::WindowFrame()},
        {"configuration OK", configuration.OKBtn, {77, 27}, WindowsLook::WindowFrame()},
        {"Cancel", configuration.CancelBtn, {77, 27}, WindowsLook::Highlight()},
        {"Browse", configuration.WWWBrowse, {71, 22}, WindowsLook::Highlight()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QImage image = row.button->grab().toImage();
        ASSERT_EQ(image.size(), row.size);
        // The last column and row, where the frame must reach.
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (int y = 0; y < image.height(); ++y)
            EXPECT_EQ(image.pixelColor(right, y), WindowsLook::WindowFrame()) << "right column, row " << y;
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixelColor(x, bottom), WindowsLook::WindowFrame()) << "bottom row, column " << x;
        // Sampled halfway down the first column: the default button's black frame shows there, the
        // others' white bevel.
        EXPECT_EQ(image.pixelColor(0, image.height() / 2), row.left);
    }
}

}  // namespace
