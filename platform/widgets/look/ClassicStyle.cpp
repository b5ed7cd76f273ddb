/*
 * Wraps Qt's "Windows" style in a proxy and redraws only the bevel of plain push buttons. Flat,
 * command-link and menu buttons, and every other element, go to the wrapped style unchanged.
 */
#include "widgets/look/ClassicStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    constexpr auto Other = QStyleOptionButton::Flat | QStyleOptionButton::CommandLinkButton |
                           QStyleOptionButton::HasMenu;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonBevel && button && !(button->features & Other)) {
        DrawPushButtonBevel(*button, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ClassicStyle::DrawPushButtonBevel(const QStyleOptionButton& button, QPainter* painter,
                                       const QWidget* widget) const
{
    QStyleOptionButton bevel = button;
    if (button.features & QStyleOptionButton::DefaultButton) {
        // Filled edges rather than a stroked rectangle: they cover whole
        // device pixels at any scale.
        const QRect r = button.rect;
        // The frame width comes from the default-indicator metric. The four fills draw the frame
        // inside r, and the bevel shrinks by the same width on each side: a 75×23 button with a
        // 1-pixel frame gets a 73×21 bevel.
        const int frame = proxy()->pixelMetric(PM_ButtonDefaultIndicator, &button, widget);
        // The palette's Shadow role, which WindowsLook::Palette sets to black.
        const QBrush black = button.palette.shadow();
        painter->fillRect(QRect(r.left(), r.top(), r.width(), frame), black);
        painter->fillRect(QRect(r.left(), r.bottom() - frame + 1, r.width(), frame), black);
        painter->fillRect(QRect(r.left(), r.top(), frame, r.height()), black);
        painter->fillRect(QRect(r.right() - frame + 1, r.top(), frame, r.height()), black);
        bevel.rect = r.adjusted(frame, frame, -frame, -frame);
    }
    proxy()->drawPrimitive(PE_PanelButtonCommand, &bevel, painter, widget);
}
