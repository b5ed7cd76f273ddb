#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

// A flat picture button that never takes the focus. Its glyph holds NumGlyphs
// images side by side (normal, disabled); the colour of the glyph's
// bottom-left pixel is transparent and shows the button face. Without a
// caption every Layout centres the glyph. A pressed button is drawn sunken
// with its glyph one pixel lower and one further right. Clicks come from the
// left button only.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    enum ButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(ButtonLayout)
    Q_PROPERTY(QString Glyph READ GlyphSource WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(ButtonLayout Layout READ Layout WRITE SetLayout)

    explicit TSpeedButton(QWidget* parent);

    QString GlyphSource() const { return source_; }
    void SetGlyph(const QString& source);  // an image file or resource path
    void SetGlyph(const QImage& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);
    ButtonLayout Layout() const { return layout_; }
    void SetLayout(ButtonLayout layout) { layout_ = layout; }

    // The image drawn for the current state, transparent pixels resolved.
    QPixmap CurrentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PrepareImages();

    QString source_;
    QImage glyph_;
    int numGlyphs_ = 1;
    ButtonLayout layout_ = blGlyphLeft;
    QPixmap normal_;
    QPixmap disabled_;
};
