#pragma once

#include <cstdint>
#include <vector>

#include "anagram/phrase_table.h"
#include "wordlist/word_list.h"

namespace letterloom {

// Dense ranks of the entries in the order of CompareText: entries that compare equal share a
// rank, and rank a < rank b exactly when entry a sorts before entry b.
std::vector<std::uint32_t> AlphabeticalRanks(const WordList& words);

// Puts the words of every phrase in ascending order, then the phrases in ascending order, both
// in the order of CompareText: the order that sorting the words of each phrase text and then the
// joined phrase texts gives. `rank` holds AlphabeticalRanks of the word list the rows point into.
// The words must not contain characters of code 32 or less (see the comment in the source).
// The method is chosen by the number of distinct words; tests ask for each one. Long tables are
// sorted by up to `workers` threads, with the same result.
enum class SortMethod { Automatic, Radix, Buckets, Comparisons };
void SortPhrases(PhraseTable& phrases, const std::vector<std::uint32_t>& rank,
                 SortMethod method = SortMethod::Automatic, int workers = 1);

}  // namespace letterloom
