#pragma once

#include <QImage>
#include <QPixmap>
#include <QPushButton>

// A push button with a glyph left of its caption.
//
// Kind bkOK gives the caption "OK", a green tick, the default button and modal
// result 1; bkCancel gives "Cancel", a red cross, the cancel button and modal
// result 2; bkCustom leaves all of that alone. A glyph holds two 18 x 18
// images side by side, normal and greyed (for a disabled button); its
// bottom-left pixel's colour is transparent.
//
// Layout: with Margin m >= 0 the glyph sits m pixels from the left edge of the
// face, vertically centred; with Spacing -1 the caption is centred in the space
// between the glyph and the right edge, otherwise it follows the glyph at
// Spacing pixels. Margin -1 centres glyph and caption together.
//
// A click sets the modal result of the button's window (when the button's own
// result is not mrNone) before any handler bound to its clicked signal runs
// (Bind): the button's own connection is made first, and Qt calls connections
// in the order they were made.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    enum BitBtnKind { bkCustom, bkOK, bkCancel };
    Q_ENUM(BitBtnKind)
    Q_PROPERTY(BitBtnKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

    static constexpr int GlyphSize = 18;

    explicit TBitBtn(QWidget* parent);

    BitBtnKind Kind() const { return kind_; }
    void SetKind(BitBtnKind kind);
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    // Esc presses the cancel button of a window (see DialogKeys).
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }

    // The two-image glyph bitmap (36 x 18, olive background); a null image for
    // none.
    QImage Glyph() const { return glyph_; }
    void SetGlyph(const QImage& glyph);
    // The image drawn for the current state, transparent pixels resolved.
    QPixmap CurrentGlyph() const { return isEnabled() ? normal_ : greyed_; }

    // The built-in glyph bitmaps of the kinds bkOK and bkCancel, from the
    // program's pictures (":/glyphs/BitBtnOK.bmp", ":/glyphs/BitBtnCancel.bmp").
    [[nodiscard]] static QImage KindGlyph(BitBtnKind kind);

    // Where the glyph and the caption go inside a face of the given size.
    struct Placement {
        QRect glyph;
        QRect caption;
    };
    [[nodiscard]] Placement Layout(const QRect& face, const QSize& glyph, int captionWidth) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Clicked();
    void SplitGlyph();
    bool LooksDefault() const;

    BitBtnKind kind_ = bkCustom;
    int margin_ = -1;
    int spacing_ = 4;
    int modalResult_ = 0;
    bool cancel_ = false;
    QImage glyph_;
    QPixmap normal_;
    QPixmap greyed_;
};
