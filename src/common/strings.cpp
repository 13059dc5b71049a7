#include "common/strings.h"

namespace letterloom {

void SplitOnChar(std::string_view text, char separator, std::vector<std::string>& pieces,
                 bool clearFirst) {
    if (clearFirst) pieces.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            if (i > start) pieces.emplace_back(text.substr(start, i - start));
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
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i % 3) == lead % 3) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string TwoDigits(std::uint64_t n) {
    std::string s = std::to_string(n);
    if (s.size() == 1) s.insert(s.begin(), '0');
    return s;
}

std::string FormatElapsed(std::uint64_t ms) {
    return TwoDigits(ms / 3600000) + ":" + TwoDigits((ms % 3600000) / 60000) + ":" +
           TwoDigits((ms % 60000) / 1000);
}

std::string FormatElapsedMs(std::uint64_t ms) {
    std::string millis = std::to_string(ms % 1000);
    millis.insert(0, 3 - millis.size(), '0');
    return FormatElapsed(ms) + "." + millis;
}

bool IsUpperAsciiLetter(char c) { return c >= 'A' && c <= 'Z'; }

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
    return text.substr(b, e - b);
}

std::size_t CharLength(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) {
        // Count every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto fold = [](char c) {
            auto u = static_cast<unsigned char>(c);
            return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
        };
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace letterloom
