#include "wordlist/filters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/strings.h"
#include "common/utf8.h"

namespace letterloom {

namespace {
using LetterCounts = std::array<std::uint32_t, 26>;

LetterCounts CountLetters(std::string_view text) {
    LetterCounts counts{};
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            ++counts[static_cast<std::size_t>(c - 'A')];
    }
    return counts;
}

}  // namespace

void KeepWordsWithinLetters(WordList& words, TagList* tags, std::string_view text) {
    const LetterCounts budget = CountLetters(text);
    // Each word spends a fresh copy of the budget; 16-bit counts make the copy four vector
    // stores. No letter of a word shorter than the cap can exceed it, so capping is exact for
    // such words; longer ones take the 32-bit path.
    constexpr std::size_t kCap = INT16_MAX;
    alignas(16) std::int16_t budget16[32] = {};
    for (std::size_t k = 0; k < 26; ++k)
        budget16[k] = static_cast<std::int16_t>(std::min<std::size_t>(budget[k], kCap));
    KeepWordsWhere(words, tags, [&](std::string_view word) {
        if (word.empty())
            return false;
        if (word.size() >= kCap) {
            LetterCounts used{};
            for (char c : word) {
                if (c >= 'A' && c <= 'Z' &&
                    ++used[static_cast<std::size_t>(c - 'A')] >
                        budget[static_cast<std::size_t>(c - 'A')])
                    return false;
            }
            return true;
        }
        alignas(16) std::int16_t left[32];
        std::memcpy(left, budget16, sizeof left);
        for (char c : word) {
            if (c < 'A' || c > 'Z')
                continue;
            // The first letter that runs out decides.
            if (--left[c - 'A'] < 0)
                return false;
        }
        return true;
    });
}

void KeepWordsUpToLength(WordList& words, TagList* tags, std::size_t n, RunContext& ctx) {
    // In ASCII text a byte is a character; the check over the whole buffer is cheaper than
    // counting characters word by word.
    if (IsAscii(words.buffer())) {
        KeepWordsWhere(words, tags, [n](std::string_view word) { return word.size() <= n; });
    } else {
        KeepWordsWhere(words, tags, [n](std::string_view word) { return CharLength(word) <= n; });
    }
    ctx.Yield();
}

void KeepWordsLongerThan(WordList& words, TagList* tags, std::size_t n, RunContext& ctx) {
    if (IsAscii(words.buffer())) {
        KeepWordsWhere(words, tags, [n](std::string_view word) { return word.size() > n; });
    } else {
        KeepWordsWhere(words, tags, [n](std::string_view word) { return CharLength(word) > n; });
    }
    ctx.Yield();
}

}  // namespace letterloom
