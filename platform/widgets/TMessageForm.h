#pragma once

#include "widgets/TForm.h"

class QLabel;
class TBitBtn;

// The program's message box, sized to its text as a classic one is: a form
// with the dialog frame and caption bar, the stop icon at the left, the text
// beside it (wrapped at word boundaries beyond MaxTextWidth) and an OK button
// centred below. Enter, Esc, Space and OK close it. It is centred on the
// screen.
class TMessageForm : public TForm {
    Q_OBJECT
public:
    static constexpr int MaxTextWidth = 400;

    TMessageForm(const QString& caption, const QString& text);
    ~TMessageForm() override;

    QLabel* Icon() const { return icon_; }
    QLabel* Message() const { return message_; }
    TBitBtn* OKButton() const { return ok_; }

    // Shows a stop box with the caption and text modally, once, and returns
    // when it has closed.
    static void ShowError(const QString& caption, const QString& text);

private:
    void LayOut(const QString& caption);

    QLabel* icon_ = nullptr;
    QLabel* message_ = nullptr;
    TBitBtn* ok_ = nullptr;
};
