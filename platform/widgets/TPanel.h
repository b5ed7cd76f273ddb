#pragma once

#include <QWidget>

// A panel: from the outside in, its outer bevel, a border of BorderWidth in the
// face colour, its inner bevel, then the face colour. Bevels are BevelWidth
// wide; a raised one has highlight on top and shadow below, a lowered one the
// reverse.
class TPanel : public QWidget {
    Q_OBJECT
public:
    enum Bevel { bvNone, bvLowered, bvRaised };
    Q_ENUM(Bevel)
    Q_PROPERTY(Bevel BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(Bevel BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)

    explicit TPanel(QWidget* parent);

    Bevel BevelOuter() const { return outer_; }
    Bevel BevelInner() const { return inner_; }
    int BevelWidth() const { return bevelWidth_; }
    int BorderWidth() const { return borderWidth_; }
    void SetBevelOuter(Bevel bevel);
    void SetBevelInner(Bevel bevel);
    void SetBevelWidth(int width);
    void SetBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel outer_ = bvRaised;
    Bevel inner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};
