#include "common/profile_file.h"

#include <cstdint>
#include <vector>

#include "common/strings.h"
#include "common/text_file.h"
#include "common/utf8.h"

namespace letterloom {

namespace fs = std::filesystem;

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return CompareText(a, b) == 0;
}

// The section name of a "[Name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    if (const auto close = line.find(']'); close != std::string_view::npos) {
        line = line.substr(0, close);
    }
    return Trim(line);
}

// The key of a "key=value" line, or nullopt for a line without "=".
std::optional<std::string_view> KeyName(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(0, eq));
}

std::string_view ValueOf(std::string_view line) {
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// Where a key lives in the lines of a file: the first matching section and, inside it, the first
// matching key. `end` is the line after the section's last line.
struct Location {
    std::optional<std::size_t> section;
    std::optional<std::size_t> key;
    std::size_t end = 0;
};

Location Find(const LineList& lines, std::string_view section, std::string_view key) {
    Location at;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (name && SameName(*name, section))
            break;
    }
    if (i == lines.size())
        return at;
    at.section = i;
    for (++i; i < lines.size(); ++i) {
        if (SectionName(lines[i]))
            break;
        if (!at.key) {
            const auto name = KeyName(lines[i]);
            if (name && SameName(*name, key))
                at.key = i;
        }
    }
    at.end = i;
    return at;
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

}  // namespace

std::optional<std::string> ReadProfileString(const fs::path& file, std::string_view section,
                                             std::string_view key) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    LineList lines;
    if (!ReadTextFile(file, lines, nullptr))
        return std::nullopt;
    const Location at = Find(lines, Trim(section), Trim(key));
    if (!at.key)
        return std::nullopt;
    return std::string(ValueOf(lines[*at.key]));
}

std::optional<int> ParseProfileInt(std::string_view text) {
    text = Trim(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string_view digits = text.substr(2);
        if (digits.size() > 8)
            return std::nullopt;
        std::uint32_t value = 0;
        for (char c : digits) {
            unsigned d = 0;
            if (c >= '0' && c <= '9') {
                d = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                d = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                d = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
            value = (value << 4) | d;
        }
        // Eight hex digits wrap into the signed range: 0xFFFFFFFF is -1.
        return static_cast<int>(static_cast<std::int32_t>(value));
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

int ReadProfileInt(const fs::path& file, std::string_view section, std::string_view key,
                   int defaultValue) {
    const auto text = ReadProfileString(file, section, key);
    if (!text)
        return defaultValue;
    return ParseProfileInt(*text).value_or(defaultValue);
}

bool WriteProfileString(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value);
    // A line break in any part would split the entry and plant lines of its own in the file. A
    // part that is not UTF-8 would make the whole file read back as Windows-1252, changing every
    // other non-ASCII setting in it. A key that begins with "[" would read back as a section.
    if (section.empty() || key.empty() || key.front() == '[' || HasLineBreakOrNul(section) ||
        HasLineBreakOrNul(key) || HasLineBreakOrNul(value) ||
        section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
        !IsValidUtf8(section) || !IsValidUtf8(key) || !IsValidUtf8(value)) {
        SetError(error, "Cannot write the setting [" + std::string(section) + "] " +
                            std::string(key) + ": the name or value is not valid");
        return false;
    }

    LineList lines;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) {
        std::string bytes;
        if (!ReadFileBytes(file, bytes, error))
            return false;
        std::string text = DecodeText(std::move(bytes));
        if (text.find('\0') != std::string::npos) {
            SetError(error, "Cannot write the settings file \"" + file.string() +
                                "\": it is not a text file");
            return false;
        }
        lines = LineList::FromText(std::move(text));
    }

    const std::string entry = std::string(key) + "=" + std::string(value);
    const Location at = Find(lines, section, key);
    std::vector<std::string_view> out;
    out.reserve(lines.size() + 2);
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.push_back(lines[i]);
    std::string header = "[";  // built by appending: GCC 12 misreports "[" + std::string
    header.append(section).append("]");
    if (!at.section) {
        out.push_back(header);
        out.push_back(entry);
    } else if (at.key) {
        out[*at.key] = entry;
    } else {
        // After the last non-blank line of the section, so blank lines stay between sections.
        std::size_t insert = at.end;
        while (insert > *at.section + 1 && Trim(out[insert - 1]).empty())
            --insert;
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(insert), entry);
    }

    std::string bytes;
    for (std::string_view line : out) {
        bytes.append(line);
        bytes.append("\r\n");
    }
    return WriteFileAtomically(file, bytes, error);
}

}  // namespace letterloom
