/*
 * Reads and removes "&" accelerator marks in captions, where "&&" stands for one literal
 * ampersand.
 */
#include "widgets/text/Accelerator.h"

QChar Accelerator::KeyOf(const QString& caption)
{
    // "Save &As" gives "A", and "R&&D" has no key. A final "&" has nothing after it and is
    // ignored.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

QString Accelerator::Strip(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" keeps one "&", "&File" becomes "File", and a final "&" is dropped.
        if (caption.at(i) == QLatin1Char('&'))
            ++i;
        if (i < caption.size())
            text.append(caption.at(i));
    }
    return text;
}
