/*
 * Paints the panel by filling it with the face colour, drawing the outer bevel rings, stepping in
 * by BorderWidth and drawing the inner rings. Each setter stores its value and schedules a
 * repaint.
 */
#include "widgets/TPanel.h"

#include "widgets/look/WindowsLook.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : QWidget(parent)
{
    // Opaque because each paint fills the whole rectangle with the face colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetBevelOuter(Bevel bevel) { outer_ = bevel; update(); }
void TPanel::SetBevelInner(Bevel bevel) { inner_ = bevel; update(); }
void TPanel::SetBevelWidth(int width) { bevelWidth_ = width; update(); }
void TPanel::SetBorderWidth(int width) { borderWidth_ = width; update(); }

namespace {

// Draws `width` nested 1-pixel bevels and returns the rectangle inside them.
QRect DrawBevels(QPainter& painter, QRect r, TPanel::Bevel bevel, int width)
{
    if (bevel == TPanel::bvNone)
        return r;
    for (int i = 0; i < width; ++i) {
        if (bevel == TPanel::bvRaised)
            WindowsLook::DrawRaised(painter, r);
        else
            WindowsLook::DrawLowered(painter, r);
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

}  // namespace

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), WindowsLook::Face());
    QRect r = rect();
    r = DrawBevels(painter, r, outer_, bevelWidth_);
    // For example, 100x50 with BevelWidth 2 and BorderWidth 3: the outer rings leave 96x46, and
    // the border leaves 90x40 for the inner bevel.
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    DrawBevels(painter, r, inner_, bevelWidth_);
}
