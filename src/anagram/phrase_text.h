#pragma once

#include <cstddef>
#include <string>

#include "anagram/phrase_table.h"
#include "common/line_list.h"
#include "wordlist/word_list.h"

namespace letterloom {

// Appends the text of phrase `row` to `out`: its words joined by single blanks and, when `tags`
// is given, " (" + the tags of the words joined by "," + ")". A word's tag is the tag at the
// word's own position, so two copies of a word with different tags each show their own.
void AppendPhraseText(const PhraseTable& phrases, std::size_t row, const WordList& words,
                      const TagList* tags, std::string& out);
std::string PhraseText(const PhraseTable& phrases, std::size_t row, const WordList& words,
                       const TagList* tags);

// The texts of all phrases, in table order, in one buffer.
LineList BuildPhraseTexts(const PhraseTable& phrases, const WordList& words, const TagList* tags);

}  // namespace letterloom
