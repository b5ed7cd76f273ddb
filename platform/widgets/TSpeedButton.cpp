/*
 * Splits the glyph into per-state pixmaps whenever the glyph or the count changes. Painting draws
 * a framed face and centres the image for the current enabled state on it. Setting the glyph by
 * path keeps the path for the Glyph property and loads it as an image.
 */
#include "widgets/TSpeedButton.h"

#include "widgets/look/Glyph.h"
#include "widgets/look/WindowsLook.h"

#include <QMouseEvent>
#include <QPainter>

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent)
{
    // With NoFocus, a click leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSpeedButton::SetGlyph(const QString& source)
{
    source_ = source;
    SetGlyph(QImage(source));
}

void TSpeedButton::SetGlyph(const QImage& glyph)
{
    glyph_ = glyph;
    PrepareImages();
}

void TSpeedButton::SetNumGlyphs(int count)
{
    // Counts below 1 become 1, so PrepareImages never divides by zero.
    numGlyphs_ = std::max(1, count);
    PrepareImages();
}

// The whole glyph's bottom-left pixel gives the transparent colour of every
// image in it.
void TSpeedButton::PrepareImages()
{
    normal_ = disabled_ = QPixmap();
    if (glyph_.isNull())
        return;
    const QImage image = Glyph::Transparent(glyph_);
    // For example, a 64-pixel glyph with NumGlyphs 4 gives 16-pixel images. Only the first two are
    // used, and any pixels left over by the division are dropped.
    const int each = image.width() / numGlyphs_;
    normal_ = QPixmap::fromImage(image.copy(0, 0, each, image.height()));
    if (numGlyphs_ > 1)
        disabled_ = QPixmap::fromImage(image.copy(each, 0, each, image.height()));
    update();
}

QPixmap TSpeedButton::CurrentImage() const
{
    // With no second image, a disabled button draws the normal one.
    return (!isEnabled() && !disabled_.isNull()) ? disabled_ : normal_;
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, WindowsLook::Face());
    const bool sunken = isDown();

    // A black outline with its corners left open, then a bevel inside it.
    painter.setPen(WindowsLook::WindowFrame());
    painter.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    painter.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
    painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
    const QRect inner = r.adjusted(1, 1, -1, -1);
    // Sunken draws shadow on the inner top and left edges only. Raised draws the standard bevel
    // plus a second shadow line one pixel inside its bottom and right.
    if (sunken) {
        painter.setPen(WindowsLook::Shadow());
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
    } else {
        WindowsLook::DrawRaised(painter, inner);
        painter.setPen(WindowsLook::Shadow());
        painter.drawLine(inner.left() + 1, inner.bottom() - 1, inner.right() - 1, inner.bottom() - 1);
        painter.drawLine(inner.right() - 1, inner.top() + 1, inner.right() - 1, inner.bottom() - 1);
    }

    const QPixmap image = CurrentImage();
    if (image.isNull())
        return;
    QPoint at((width() - image.width()) / 2, (height() - image.height()) / 2);
    if (sunken)
        at += QPoint(1, 1);
    painter.drawPixmap(at, image);
}

void TSpeedButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Presses from other buttons are ignored, so they pass to the parent widget and never arm
        // or click the button.
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}
