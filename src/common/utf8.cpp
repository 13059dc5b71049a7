/*
 * Checks, repairs and writes UTF-8 byte strings. SequenceLength holds the single rule of
 * well-formedness that both IsValidUtf8 and RepairUtf8 use: it rejects stray continuation bytes,
 * the lead bytes C0, C1 and F5 to FF, overlong forms, surrogates and code points past U+10FFFF.
 * IsValidUtf8 and IsAscii test 64-bit words against the mask of every high bit to pass over ASCII
 * quickly. AppendUtf8 is the encoder, which RepairUtf8 uses to write U+FFFD.
 */
#include "common/utf8.h"

#include <cstdint>
#include <cstring>

namespace letterloom {

namespace {

// Length of the well-formed sequence starting at p (at most `left` bytes), or 0 when the bytes
// there do not form one.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    // The bound test comes first, so a sequence cut short by the end of the input gives 0 instead
    // of reading past `left` bytes.
    auto cont = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    // C0 and C1 could only encode code points below 0x80 in two bytes, which is an overlong form,
    // so two-byte leads start at C2.
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        if (b == 0xE0 && p[1] < 0xA0)
            return 0;  // overlong
        if (b == 0xED && p[1] >= 0xA0)
            return 0;  // surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if (b == 0xF0 && p[1] < 0x90)
            return 0;  // overlong
        // F4 8F BF BF is U+10FFFF, the last code point allowed; F4 90 80 80 would already be
        // U+110000.
        if (b == 0xF4 && p[1] >= 0x90)
            return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII are skipped 32 bytes, then 8 bytes at a time.
        if (i + 32 <= n) {
            // memcpy avoids unaligned reads. If any of the 32 bytes has its high bit set, the code
            // falls through to the 8-byte test and then to the single-byte steps, so the fast path
            // resumes only after the non-ASCII part.
            std::uint64_t w[4];
            std::memcpy(w, p + i, 32);
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) == 0) {
                i += 32;
                continue;
            }
        }
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        // Passing n - i makes a sequence truncated at the end of the input fail here rather than
        // be read past the end.
        const std::size_t len = SequenceLength(p + i, n - i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

bool IsAscii(std::string_view bytes) {
    std::uint64_t high = 0;
    std::size_t i = 0;
    // The bytes are ORed together and tested once at the end, so there is no early exit; an empty
    // input gives true.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < bytes.size(); ++i)
        high |= static_cast<unsigned char>(bytes[i]);
    return (high & 0x8080808080808080ull) == 0;
}

std::string RepairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t len = SequenceLength(p + i, n - i);
        // Only one byte is dropped for each failure. For example, E2 82 41 gives U+FFFD, U+FFFD,
        // 'A', because 82 on its own is not a lead byte either.
        if (len == 0) {
            AppendUtf8(out, kReplacementChar);
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

// The branch follows the size of the code point. U+00E9 gives C3 A9 (0xC0|3, 0x80|0x29), and
// U+FFFD gives EF BF BD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace letterloom
