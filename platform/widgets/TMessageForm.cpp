/*
 * Builds the error box. The constructor sets up a centred form with a dialog frame, then creates
 * the icon, the message label and the OK button in the client area. LayOut then measures the text
 * in the form's font and sizes the client area around it. ShowError makes one box on the stack and
 * runs its modal loop, so the box is destroyed as soon as the loop returns.
 */
#include "widgets/TMessageForm.h"

#include "widgets/CaptionBar.h"
#include "widgets/DialogKeys.h"
#include "widgets/ModalResult.h"
#include "widgets/TBitBtn.h"
#include "widgets/look/WindowsLook.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

namespace {

// The layout of the box, in pixels of its client area.
constexpr int Margin = 16;      // around the icon and text, and beside the button
constexpr int IconSize = 32;
constexpr int IconGap = 16;     // between the icon and the text
constexpr int ButtonGap = 14;   // between the text (or icon) and the button
constexpr int BottomMargin = 12;
constexpr QSize ButtonSize(75, 23);

}  // namespace

TMessageForm::TMessageForm(const QString& caption, const QString& text)
{
    setObjectName(QStringLiteral("MessageForm"));
    // Clears only the window-type bits and sets Dialog, keeping the other flags TForm set.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    SetCaption(caption);
    SetBorderStyle(BorderStyle::bsDialog);
    SetCentredPlacement(true);
    setFont(WindowsLook::System());

    icon_ = new QLabel(ClientArea());
    icon_->setObjectName(QStringLiteral("Icon"));
    icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(IconSize, IconSize));
    message_ = new QLabel(text, ClientArea());
    message_->setObjectName(QStringLiteral("Message"));
    // Plain text, so angle brackets or ampersands in the message are shown as written.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    ok_ = new TBitBtn(ClientArea());
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setText(QStringLiteral("OK"));
    ok_->setDefault(true);
    // The button is both the default and the cancel button, so both Enter and Esc act on it.
    ok_->SetCancel(true);
    ok_->SetModalResult(mrOk);
    ok_->setFocus();
    new DialogKeys(this);
    LayOut(caption);
}

TMessageForm::~TMessageForm() = default;

void TMessageForm::LayOut(const QString& caption)
{
    const QFontMetrics metrics(font());
    // The 100000-pixel height only keeps the bound from clipping. Wrapping happens at
    // MaxTextWidth, and short text can come back narrower.
    const QRect text = metrics.boundingRect(QRect(0, 0, MaxTextWidth, 100000),
                                            Qt::AlignLeft | Qt::TextWordWrap, message_->text());
    const int contentHeight = std::max(IconSize, text.height());
    const int textLeft = Margin + IconSize + IconGap;
    const int captionWidth = metrics.horizontalAdvance(caption) + 2 * (CaptionBar::Height + Margin);
    // For example, text measuring 200x13 gives textLeft 64 and width max(280, 107, captionWidth).
    // The content height is 32, the button top is 62 and the client height is 97 when the caption
    // is narrower.
    const int width = std::max({textLeft + text.width() + Margin, ButtonSize.width() + 2 * Margin, captionWidth});
    const int buttonTop = Margin + contentHeight + ButtonGap;

    icon_->setGeometry(Margin, Margin + (contentHeight - IconSize) / 2, IconSize, IconSize);
    message_->setGeometry(textLeft, Margin + (contentHeight - text.height()) / 2, text.width(), text.height());
    ok_->setGeometry((width - ButtonSize.width()) / 2, buttonTop, ButtonSize.width(), ButtonSize.height());
    SetClientWidth(width);
    SetClientHeight(buttonTop + ButtonSize.height() + BottomMargin);
}

void TMessageForm::ShowError(const QString& caption, const QString& text)
{
    TMessageForm box(caption, text);
    box.ShowModal();
}
