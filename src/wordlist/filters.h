#pragma once

#include <cstddef>
#include <string_view>

#include "common/run_context.h"
#include "wordlist/word_list.h"

namespace letterloom {

// The word-list filters. Each keeps the surviving entries in order and, when `tags` is given
// (the tag dictionary is chosen), keeps the tag list in step with the words.

// Keeps the words (and, when given, the tags at the same positions) for which keep(word) holds,
// in their order. The filters below are built on it.
template <class Keep>
void KeepWordsWhere(WordList& words, TagList* tags, Keep keep) {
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

// Keeps the entries that can be spelled from the letters A-Z of `text`, each letter used at most
// as often as `text` holds it; other characters are passed over. Empty entries are dropped.
void KeepWordsWithinLetters(WordList& words, TagList* tags, std::string_view text);

// Keeps the entries of at most `n` characters, then yields once.
void KeepWordsUpToLength(WordList& words, TagList* tags, std::size_t n, RunContext& ctx);

// Keeps the entries of more than `n` characters, then yields once.
void KeepWordsLongerThan(WordList& words, TagList* tags, std::size_t n, RunContext& ctx);

}  // namespace letterloom
