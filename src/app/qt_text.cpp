/*
 * Applies the program's text rules to window strings: ASCII-only capitals, trimming of code points
 * 32 and below at both ends, and counting characters with a surrogate pair counted once.
 */
#include "qt_text.h"

namespace letterloom {

QString UpperAsciiText(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(static_cast<char16_t>(u - (u'a' - u'A')));
    }
    return result;
}

QString TrimText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

qsizetype CharCount(const QString& text) {
    qsizetype n = 0;
    for (QChar c : text) {
        // Only the low half of a pair is skipped, so a pair adds 1 and every other unit also adds
        // 1.
        if (!c.isLowSurrogate())
            ++n;
    }
    return n;
}

}  // namespace letterloom
