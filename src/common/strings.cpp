/*
 * Small text helpers that work on UTF-8 bytes: splitting at a separator, digit grouping,
 * clock-style elapsed times, ASCII-only case changes, trimming of control and blank bytes,
 * counting code points, and a byte comparison that folds only A to Z.
 */
#include "common/strings.h"

#include <cstring>

namespace letterloom {

void SplitOnChar(std::string_view text, char separator, std::vector<std::string>& pieces,
                 bool clearFirst) {
    if (clearFirst)
        pieces.clear();
    std::size_t start = 0;
    // Running i up to size() makes the end of the text act as a last separator; "a,,b" gives "a"
    // and "b" because the empty piece is skipped.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            if (i > start)
                pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
}

std::vector<std::string> SplitOnChar(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    SplitOnChar(text, separator, pieces, true);
    return pieces;
}

std::string FormatThousands(std::uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // lead is the number of digits in the first group; a comma goes before each index that equals
    // lead mod 3, so 1234567 (seven digits, lead 1) gets commas before indexes 1 and 4.
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i % 3) == lead % 3)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string TwoDigits(std::uint64_t n) {
    std::string s = std::to_string(n);
    if (s.size() == 1)
        s.insert(s.begin(), '0');
    return s;
}

std::string FormatElapsed(std::uint64_t ms) {
    // Hours are not wrapped at 24 and grow past two digits after 99.
    return TwoDigits(ms / 3600000) + ":" + TwoDigits((ms % 3600000) / 60000) + ":" +
           TwoDigits((ms % 60000) / 1000);
}

std::string FormatElapsedMs(std::uint64_t ms) {
    std::string millis = std::to_string(ms % 1000);
    // Pads the millisecond part to three digits: 4 becomes "004".
    millis.insert(0, 3 - millis.size(), '0');
    return FormatElapsed(ms) + "." + millis;
}

bool IsUpperAsciiLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    // Unsigned bytes of 32 or less are blanks and controls; bytes of 128 and up, which belong to
    // UTF-8 characters, are never trimmed.
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return text.substr(b, e - b);
}

std::size_t CharLength(std::string_view utf8) {
    // Every byte that is not a continuation byte (10xxxxxx) starts a character. Eight bytes at a
    // time: bit 7 set and bit 6 clear marks a continuation byte.
    std::size_t continuation = 0;
    std::size_t i = 0;
    for (; i + 8 <= utf8.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, utf8.data() + i, 8);
        // Sum the flags with one multiply (no population-count instruction is assumed).
        const std::uint64_t flags = (x & ~(x << 1) & 0x8080808080808080ull) >> 7;
        // The multiply adds all eight bytes into the top byte; with eight flags of at most 1, the
        // sum cannot overflow into the next byte.
        continuation += static_cast<std::size_t>((flags * 0x0101010101010101ull) >> 56);
    }
    for (; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            ++continuation;
    }
    return utf8.size() - continuation;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Only A to Z fold; every other byte, including each byte of a non-ASCII character,
        // compares by its unsigned value, so a space (32) sorts first.
        auto fold = [](char c) {
            auto u = static_cast<unsigned char>(c);
            return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
        };
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // When one text is a prefix of the other, the shorter one comes first.
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace letterloom
