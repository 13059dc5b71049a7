#pragma once

#include <QString>

namespace letterloom {

// The text rules of the program applied to window texts.

// Only "a" to "z" turn to capitals.
QString UpperAsciiText(const QString& text);
// Removes characters of code 32 or less from both ends.
QString TrimText(const QString& text);
// Number of characters, counting a surrogate pair once.
qsizetype CharCount(const QString& text);

}  // namespace letterloom
