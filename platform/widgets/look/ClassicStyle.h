#pragma once

#include <QProxyStyle>

class QStyleOptionButton;

// The program's widget style: Qt's Windows style, with push buttons drawn the
// classic way on their whole rectangle. The default button (the one that Enter
// presses) has a black frame around its full rectangle and its bevel inside
// it; every other push button's bevel fills its rectangle.
//
// Qt's own Windows style leaves a one-pixel margin around every auto-default
// button for a default frame, and draws that frame one pixel short at the
// right and bottom, so a button never reached its last column and row.
class ClassicStyle : public QProxyStyle {
    Q_OBJECT
public:
    ClassicStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    void DrawPushButtonBevel(const QStyleOptionButton& button, QPainter* painter,
                             const QWidget* widget) const;
};
