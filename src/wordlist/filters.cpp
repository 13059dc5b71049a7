#include "wordlist/filters.h"

#include <array>
#include <cstdint>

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

// Keeps the words (and, when given, the tags at the same positions) for which keep(word) holds.
template <class Keep>
void KeepWords(WordList& words, TagList* tags, Keep keep) {
    if (!tags) {
        words.keep_if([&](std::size_t i) { return keep(words[i]); });
        return;
    }
    auto& tagSpans = tags->spans();
    const std::size_t tagCount = tagSpans.size();
    std::size_t tagOut = 0;
    words.keep_if([&](std::size_t i) {
        const bool kept = keep(words[i]);
        if (kept && i < tagCount)
            tagSpans[tagOut++] = tagSpans[i];
        return kept;
    });
    tagSpans.resize(tagOut);
}

}  // namespace

void KeepWordsWithinLetters(WordList& words, TagList* tags, std::string_view text) {
    const LetterCounts budget = CountLetters(text);
    LetterCounts used{};
    KeepWords(words, tags, [&](std::string_view word) {
        if (word.empty())
            return false;
        std::size_t i = 0;
        bool fits = true;
        for (; i < word.size(); ++i) {
            const char c = word[i];
            if (c < 'A' || c > 'Z')
                continue;
            const auto k = static_cast<std::size_t>(c - 'A');
            // Counts only grow, so the first letter over budget decides.
            if (++used[k] > budget[k]) {
                fits = false;
                ++i;
                break;
            }
        }
        // Clear only the counters this word touched: cheaper than clearing all 26.
        for (std::size_t j = 0; j < i; ++j) {
            const char c = word[j];
            if (c >= 'A' && c <= 'Z')
                used[static_cast<std::size_t>(c - 'A')] = 0;
        }
        return fits;
    });
}

void KeepWordsUpToLength(WordList& words, TagList* tags, std::size_t n, RunContext& ctx) {
    // In ASCII text a byte is a character; the check over the whole buffer is cheaper than
    // counting characters word by word.
    if (IsAscii(words.buffer())) {
        KeepWords(words, tags, [n](std::string_view word) { return word.size() <= n; });
    } else {
        KeepWords(words, tags, [n](std::string_view word) { return CharLength(word) <= n; });
    }
    ctx.Yield();
}

void KeepWordsLongerThan(WordList& words, TagList* tags, std::size_t n, RunContext& ctx) {
    if (IsAscii(words.buffer())) {
        KeepWords(words, tags, [n](std::string_view word) { return word.size() > n; });
    } else {
        KeepWords(words, tags, [n](std::string_view word) { return CharLength(word) > n; });
    }
    ctx.Yield();
}

}  // namespace letterloom
