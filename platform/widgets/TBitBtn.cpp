#include "widgets/TBitBtn.h"

#include "widgets/ModalResult.h"
#include "widgets/TForm.h"
#include "widgets/look/Glyph.h"
#include "widgets/look/WindowsLook.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &TBitBtn::Clicked);
    // The default look moves to whichever push button has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (isDefault())
            update();
    });
}

QImage TBitBtn::KindGlyph(BitBtnKind kind)
{
    // Drawn by tools/draw-glyphs.py.
    switch (kind) {
    case bkOK:
        return QImage(QStringLiteral(":/glyphs/BitBtnOK.bmp")).convertToFormat(QImage::Format_RGB32);
    case bkCancel:
        return QImage(QStringLiteral(":/glyphs/BitBtnCancel.bmp")).convertToFormat(QImage::Format_RGB32);
    case bkCustom:
        break;
    }
    return {};
}

void TBitBtn::SetKind(BitBtnKind kind)
{
    kind_ = kind;
    if (kind == bkCustom)
        return;
    const bool ok = kind == bkOK;
    setText(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    setDefault(ok);
    SetCancel(!ok);
    SetModalResult(ok ? mrOk : mrCancel);
    SetGlyph(KindGlyph(kind));
}

void TBitBtn::SetMargin(int margin)
{
    margin_ = margin;
    update();
}

void TBitBtn::SetSpacing(int spacing)
{
    spacing_ = spacing;
    update();
}

void TBitBtn::SetGlyph(const QImage& glyph)
{
    glyph_ = glyph;
    SplitGlyph();
    update();
}

// A glyph twice as wide as high holds the normal and the greyed image; any
// other holds only the normal one, which then also stands for disabled. Each
// image's own bottom-left pixel gives its transparent colour.
void TBitBtn::SplitGlyph()
{
    normal_ = QPixmap();
    greyed_ = QPixmap();
    if (glyph_.isNull())
        return;
    const int h = glyph_.height();
    const bool two = glyph_.width() == 2 * h;
    const int w = two ? h : glyph_.width();
    normal_ = QPixmap::fromImage(Glyph::Transparent(glyph_.copy(0, 0, w, h)));
    greyed_ = two ? QPixmap::fromImage(Glyph::Transparent(glyph_.copy(w, 0, w, h))) : normal_;
}

TBitBtn::Placement TBitBtn::Layout(const QRect& face, const QSize& glyph, int captionWidth) const
{
    if (glyph.isEmpty())
        return {QRect(), face};
    int margin = margin_;
    int spacing = spacing_;
    if (margin < 0) {
        if (spacing < 0) {
            margin = (face.width() - glyph.width() - captionWidth) / 3;
            spacing = margin;
        } else {
            margin = (face.width() - glyph.width() - spacing - captionWidth) / 2;
        }
    }
    const QRect glyphRect(face.left() + margin, face.top() + (face.height() - glyph.height()) / 2,
                          glyph.width(), glyph.height());
    if (spacing < 0)  // centred in what the glyph leaves
        return {glyphRect, QRect(QPoint(glyphRect.right() + 1, face.top()), face.bottomRight())};
    return {glyphRect, QRect(glyphRect.right() + 1 + spacing, face.top(), captionWidth, face.height())};
}

// Win 3.1 puts the default frame on the push button that has the focus, and on
// the default button while no other push button has it.
bool TBitBtn::LooksDefault() const
{
    if (hasFocus())
        return true;
    if (!isDefault())
        return false;
    const QWidget* focus = window()->focusWidget();
    return !(focus && focus != this && qobject_cast<const QPushButton*>(focus));
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.features.setFlag(QStyleOptionButton::DefaultButton, LooksDefault());
    option.features.setFlag(QStyleOptionButton::AutoDefaultButton, true);  // room for the frame
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    // The face inside the default frame and the bevel; a pressed button shows
    // its contents one pixel lower and further right.
    QRect face = rect().adjusted(3, 3, -3, -3);
    if (isDown() || isChecked())
        face.translate(1, 1);
    const int captionWidth = fontMetrics().horizontalAdvance(text());
    const QPixmap glyph = CurrentGlyph();
    const Placement place = Layout(face, glyph.isNull() ? QSize() : glyph.size(), captionWidth);
    if (!glyph.isNull())
        painter.drawPixmap(place.glyph.topLeft(), glyph);

    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    painter.setFont(font());
    if (isEnabled()) {
        painter.setPen(WindowsLook::WindowText());
        painter.drawText(place.caption, flags, text());
    } else {
        painter.setPen(WindowsLook::Highlight());
        painter.drawText(place.caption.translated(1, 1), flags, text());
        painter.setPen(WindowsLook::Shadow());
        painter.drawText(place.caption, flags, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = painter.boundingRect(place.caption, flags, text()).adjusted(-2, -1, 2, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TBitBtn::Clicked()
{
    if (modalResult_ == mrNone)
        return;
    if (auto* form = qobject_cast<TForm*>(window()))
        form->SetModalResult(modalResult_);
}
