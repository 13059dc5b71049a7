#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "wordlist/word_list.h"

namespace letterloom {

// The rank of each letter in English letter frequency: E 1, T 2, A 3, ... Z 26; any other
// character 0.
unsigned LetterRarity(char c);
// The sum of the rarities of the word's characters.
std::uint64_t RarityScore(std::string_view word);

// The positions of `words` in rarity order: the highest score first, words of equal score in
// their present order. Entry i of the result is the position of the word that goes to place i.
std::vector<std::uint32_t> RarityOrder(const WordList& words);

}  // namespace letterloom
