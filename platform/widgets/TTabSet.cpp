#include "widgets/TTabSet.h"

#include "widgets/look/WindowsLook.h"
#include "widgets/text/Accelerator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

constexpr int StartMargin = 5;  // before the first tab
constexpr int Slant = 6;        // horizontal run of a tab's sloping side
constexpr int TextPadding = 5;  // between a sloping side and the text

QPolygon Outline(const QRect& r)
{
    return QPolygon({r.topLeft(), QPoint(r.left() + Slant, r.bottom()),
                     QPoint(r.right() - Slant, r.bottom()), r.topRight()});
}

}  // namespace

TTabSet::TTabSet(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTabSet::SetTabs(const QStringList& tabs)
{
    tabs_ = tabs;
    tabIndex_ = -1;
    update();
    if (!tabs_.isEmpty())
        SetTabIndex(0);
}

void TTabSet::SetTabIndex(int index)
{
    if (index == tabIndex_ || index < -1 || index >= tabs_.size())
        return;
    tabIndex_ = index;
    update();
    emit Click();
}

int TTabSet::TabWidth(int index) const
{
    return 2 * (Slant + TextPadding) + fontMetrics().horizontalAdvance(Accelerator::Strip(tabs_.at(index)));
}

QRect TTabSet::TabRect(int index) const
{
    int left = StartMargin;
    for (int i = 0; i < index; ++i)
        left += TabWidth(i) - Slant;  // neighbours share a sloping side
    return {left, 0, TabWidth(index), height() - 1};
}

int TTabSet::TabAt(const QPoint& point) const
{
    // The selected tab lies on top, then each tab over the ones after it.
    if (tabIndex_ >= 0 && Outline(TabRect(tabIndex_)).containsPoint(point, Qt::OddEvenFill))
        return tabIndex_;
    for (int i = 0; i < tabs_.size(); ++i) {
        if (Outline(TabRect(i)).containsPoint(point, Qt::OddEvenFill))
            return i;
    }
    return -1;
}

void TTabSet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The strip's background: face colour dithered with white.
    painter.fillRect(rect(), WindowsLook::Face());
    painter.fillRect(rect(), QBrush(WindowsLook::Highlight(), Qt::Dense4Pattern));
    painter.setPen(WindowsLook::WindowFrame());
    painter.drawLine(0, 0, width() - 1, 0);
    for (int i = tabs_.size() - 1; i >= 0; --i) {
        if (i != tabIndex_)
            PaintTab(painter, i);
    }
    if (tabIndex_ >= 0)
        PaintTab(painter, tabIndex_);
}

// A tab: a trapezoid from the top line down, black on its sloping sides and
// bottom. The selected one is in the face colour and open at the top, the
// others are white under the top line.
void TTabSet::PaintTab(QPainter& painter, int index) const
{
    const QRect r = TabRect(index);
    const bool selected = index == tabIndex_;
    const QPolygon outline = Outline(r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? WindowsLook::Face() : WindowsLook::Highlight());
    painter.drawPolygon(outline);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(WindowsLook::WindowFrame());
    painter.drawPolyline(outline);
    if (selected) {
        // The shadow inside the right slope, and the open top.
        painter.setPen(WindowsLook::Shadow());
        painter.drawLine(r.right() - 1, r.top() + 1, r.right() - Slant, r.bottom() - 1);
        painter.drawLine(r.left() + Slant + 1, r.bottom() - 1, r.right() - Slant, r.bottom() - 1);
        painter.setPen(WindowsLook::Face());
        painter.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
    } else {
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
    }
    painter.setPen(WindowsLook::WindowText());
    painter.setFont(font());
    painter.drawText(r.adjusted(Slant, 0, -Slant, -1), Qt::AlignCenter | Qt::TextShowMnemonic,
                     tabs_.at(index));
}

void TTabSet::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = TabAt(event->position().toPoint());
    if (index >= 0)
        SetTabIndex(index);
}
