#include "anagram/rarity_order.h"

#include <algorithm>

namespace letterloom {

namespace {

// Letters from the most to the least frequent.
constexpr std::string_view kByFrequency = "ETAOINSHRDLCUMWFGYPBVKJXQZ";

}  // namespace

unsigned LetterRarity(char c) {
    const std::size_t at = kByFrequency.find(c);
    return at == std::string_view::npos || c == '\0' ? 0u : static_cast<unsigned>(at + 1);
}

std::uint64_t RarityScore(std::string_view word) {
    std::uint64_t score = 0;
    for (char c : word)
        score += LetterRarity(c);
    return score;
}

std::vector<std::uint32_t> RarityOrder(const WordList& words) {
    std::vector<std::uint32_t> order(words.size());
    std::vector<std::uint64_t> score(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
        score[i] = RarityScore(words[i]);
    }
    // Taking the words of each score from the highest down, in their present order, is a stable
    // sort by descending score.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return score[a] > score[b]; });
    return order;
}

}  // namespace letterloom
