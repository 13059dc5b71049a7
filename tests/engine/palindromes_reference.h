#pragma once

// The four palindrome searches as the plain exhaustive walk over the word list: buckets by first
// and last letter, the outer-pair pre-check, and every middle word (or ordered pair of middle
// words) tried in list order. The fast searches must give exactly these lines in this order.

#include <array>
#include <string>
#include <vector>

#include "common/strings.h"
#include "puzzles/palindrome_index.h"
#include "puzzles/palindromes.h"

namespace letterloom::testing {

inline std::vector<std::string> LiteralPalindromes(const std::vector<std::string>& words,
                                                   int wordCount) {
    std::vector<std::string> lines;
    if (wordCount == 1) {
        for (const std::string& w : words) {
            if (!Trim(w).empty() && IsPalindrome(w))
                lines.push_back(w);
        }
        return lines;
    }
    std::array<std::vector<std::string>, 26> first;
    std::array<std::vector<std::string>, 26> last;
    std::vector<std::string> middle;
    for (const std::string& w : words) {
        if (!TakesPartInPairs(w))
            continue;
        first[static_cast<std::size_t>(w.front() - 'A')].push_back(w);
        last[static_cast<std::size_t>(w.back() - 'A')].push_back(w);
        middle.push_back(w);
    }
    for (std::size_t n = 0; n < 26; ++n) {
        for (const std::string& w1 : first[n]) {
            for (const std::string& w2 : last[n]) {
                if (wordCount == 2) {
                    if (IsPalindrome(w1 + w2))
                        lines.push_back(w1 + " " + w2);
                    continue;
                }
                if (!OuterPairFits(w1, w2))
                    continue;
                for (const std::string& a : middle) {
                    if (wordCount == 3) {
                        if (IsPalindrome(w1 + a + w2))
                            lines.push_back(w1 + " " + a + " " + w2);
                        continue;
                    }
                    for (const std::string& b : middle) {
                        if (IsPalindrome(w1 + a + b + w2))
                            lines.push_back(w1 + " " + a + " " + b + " " + w2);
                    }
                }
            }
        }
    }
    return lines;
}

}  // namespace letterloom::testing
