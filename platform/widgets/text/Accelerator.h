#pragma once

#include <QChar>
#include <QString>

// The "&" of captions: the character after a single "&" is the caption's
// accelerator, drawn underlined; "&&" stands for an ampersand. The rule Qt
// draws by (Qt::TextShowMnemonic), for the controls that read captions
// themselves: the tab strip, what assistive tools read of it, and the dialog
// keyboard.
class Accelerator {
public:
    // The accelerator of `caption`, upper case: the character after its first
    // single "&"; null when there is none.
    [[nodiscard]] static QChar KeyOf(const QString& caption);
    // The caption as it reads: each "&" dropped and the character after it
    // kept ("&Paths" reads "Paths", "&&" reads "&"); a last lone "&" dropped.
    [[nodiscard]] static QString Strip(const QString& caption);
};
