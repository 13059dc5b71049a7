#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace letterloom {

// Profile (INI) files with the classic semantics: every call opens, reads (and for a write,
// replaces) the whole file, so nothing is held open between calls. Section and key names match
// without regard to case; names and values are trimmed. A write replaces the value of an
// existing key in place, appends a missing key at the end of its section and a missing section
// at the end of the file, and keeps every other line of the file as it was.

// The value of `key` in `section`, or nullopt when the file, the section or the key is missing.
std::optional<std::string> ReadProfileString(const std::filesystem::path& file,
                                             std::string_view section, std::string_view key);

// Reads an integer: decimal with an optional sign, or hexadecimal when the text starts with "0x"
// and is longer than two characters. A missing key or a text that is not a whole number gives
// `defaultValue`.
int ReadProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int defaultValue);

// Parses an integer value by the rule of ReadProfileInt; nullopt when it is not a whole number.
std::optional<int> ParseProfileInt(std::string_view text);

// Writes one key. Returns false (with a message in `error`) when the file cannot be written; a
// file that cannot be read as text (it holds a NUL) is never overwritten, and a name or value
// holding a line break (or a key holding "=" or starting with "[", a section holding "]") is
// refused.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value, std::string* error = nullptr);

}  // namespace letterloom
