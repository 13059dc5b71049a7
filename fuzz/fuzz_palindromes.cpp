// The palindrome finder: on any small word list (any bytes, cut into lines) the fast searches
// give exactly the lines of the exhaustive walk, in its order, for one to four words.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/engine/palindromes_reference.h"
#include "common/line_list.h"
#include "puzzles/palindromes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace letterloom;
    // The exhaustive walk tries every pair of middle words: keep the lists small.
    const LineList lines =
        LineList::FromText(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> words;
    for (std::size_t i = 0; i < lines.size() && words.size() < 16; ++i)
        words.emplace_back(lines[i].substr(0, 8));
    const LineList list = LineList::FromVector(words);
    for (int count = 1; count <= 4; ++count) {
        if (FindPalindromeLines(list, count) != testing::LiteralPalindromes(words, count))
            std::abort();
    }
    return 0;
}
