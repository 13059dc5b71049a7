#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace letterloom {

// Cuts `text` at every `separator`, dropping empty pieces; clears `pieces` first when asked.
void SplitOnChar(std::string_view text, char separator, std::vector<std::string>& pieces,
                 bool clearFirst = true);
std::vector<std::string> SplitOnChar(std::string_view text, char separator);

// 1234567 -> "1,234,567".
std::string FormatThousands(std::uint64_t n);
// 7 -> "07", 12 -> "12", 123 -> "123".
std::string TwoDigits(std::uint64_t n);
// 3723004 ms -> "01:02:03.004".
std::string FormatElapsedMs(std::uint64_t ms);
// 3723004 ms -> "01:02:03".
std::string FormatElapsed(std::uint64_t ms);

// Only "a" to "z" change.
std::string UpperAscii(std::string_view text);
bool IsUpperAsciiLetter(char c);
// Removes characters of code 32 or less from both ends.
std::string_view Trim(std::string_view text);

// Number of characters (Unicode code points) of a UTF-8 text.
std::size_t CharLength(std::string_view utf8);

// Compares two texts without regard to case: the order of sorted and unique lists. Letters
// compare alphabetically with case folded, a blank sorts before every letter and digit, and
// texts that differ only in case are equal.
int CompareText(std::string_view a, std::string_view b);
inline bool TextLess(std::string_view a, std::string_view b) {
    return CompareText(a, b) < 0;
}

}  // namespace letterloom
