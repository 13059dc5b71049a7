#pragma once

#include <string>
#include <string_view>

namespace letterloom {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF). Plain ASCII is checked eight bytes at a time.
bool IsValidUtf8(std::string_view bytes);

// True when every byte is below 0x80.
bool IsAscii(std::string_view bytes);

// Copies `bytes`, putting U+FFFD in place of every byte that does not belong to a well-formed
// sequence.
std::string RepairUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace letterloom
