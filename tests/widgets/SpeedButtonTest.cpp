// Speed buttons: transparent colour, centring, the pressed look, clicks.

#include "widgets/TSpeedButton.h"
#include "widgets/look/WindowsLook.h"

#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A 4 x 4 glyph: bottom-left pixel (the transparent colour) is teal; a red
// pixel at its top-left corner; with two images the second is all blue.
QImage Glyph(int images)
{
    // Each image is 4 pixels wide, so Glyph(2) gives an 8 x 4 strip whose columns 4 to 7 form the
    // second image.
    QImage glyph(4 * images, 4, QImage::Format_RGB32);
    glyph.fill(QColor(0, 128, 128));
    // The loop starts at x = 4, so with one image it never runs and only this red pixel differs
    // from the fill.
    glyph.setPixel(0, 0, qRgb(255, 0, 0));
    for (int x = 4; x < glyph.width(); ++x)
        for (int y = 0; y < 4; ++y)
            glyph.setPixel(x, y, qRgb(0, 0, 255));
    return glyph;
}

QImage Render(TSpeedButton& button)
{
    // Converting to RGB32 makes pixel() comparisons independent of the format the grab returns.
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(SpeedButton, GlyphCentredWithTransparentPixelsInFaceColour)
{
    TSpeedButton button(nullptr);
    button.resize(36, 36);
    button.SetGlyph(Glyph(1));
    const QImage image = Render(button);
    // A 4 x 4 glyph centred on a 36 x 36 button starts at (36 - 4) / 2 = 16.
    EXPECT_EQ(QColor(image.pixel(16, 16)), QColor(255, 0, 0));     // the glyph's corner, centred
    // (17, 17) is the glyph's own pixel (1, 1), a teal one.
    EXPECT_EQ(QColor(image.pixel(17, 17)), WindowsLook::Face());   // transparent pixel
}

TEST(SpeedButton, PressedGlyphMovesOneDownAndOneRight)
{
    TSpeedButton button(nullptr);
    button.resize(36, 36);
    button.SetGlyph(Glyph(1));
    button.setDown(true);
    const QImage image = Render(button);
    // The pressed shift moves the red corner from (16, 16) to (17, 17), leaving face colour at
    // (16, 16).
    EXPECT_EQ(QColor(image.pixel(17, 17)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(16, 16)), WindowsLook::Face());
}

TEST(SpeedButton, TwoImagesShowTheFirstWhileEnabledAndTheSecondWhileDisabled)
{
    TSpeedButton button(nullptr);
    button.resize(36, 36);
    button.SetGlyph(Glyph(2));
    button.SetNumGlyphs(2);
    // A 4 x 4 current image shows that the 8 x 4 strip was split into two images.
    EXPECT_EQ(button.CurrentImage().size(), QSize(4, 4));
    EXPECT_EQ(QColor(Render(button).pixel(16, 16)), QColor(255, 0, 0));
    button.setEnabled(false);
    // The same centred spot now shows the all-blue second image.
    EXPECT_EQ(QColor(Render(button).pixel(16, 16)), QColor(0, 0, 255));
}

TEST(SpeedButton, OnlyTheLeftButtonClicksAndTheButtonNeverTakesFocus)
{
    TSpeedButton button(nullptr);
    button.resize(36, 36);
    button.show();
    QSignalSpy clicks(&button, &TSpeedButton::clicked);
    // Without a position, mouseClick presses and releases at the widget's centre.
    QTest::mouseClick(&button, Qt::RightButton);
    QTest::mouseClick(&button, Qt::MiddleButton);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(button.hasFocus());
}

}  // namespace
