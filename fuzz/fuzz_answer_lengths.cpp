// The answer field of the jumble solver: accepted exactly when it holds one to five whole
// numbers separated by blanks, each from 1 to the number of circled letters, and then read as
// those numbers in order; refused otherwise with a message and no lengths.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/jumble_solver.h"

namespace {

// A plain reading of the rule, independent of the solver's parser.
bool Expected(std::string_view text, std::size_t marked, std::vector<std::size_t>& lengths) {
    lengths.clear();
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : std::string(text) + " ") {
        if (c != ' ') {
            piece.push_back(c);
        } else if (!piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (pieces.empty() || pieces.size() > 5 || marked == 0)
        return false;
    for (const std::string& p : pieces) {
        if (p.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const std::size_t nonZero = p.find_first_not_of('0');
        if (nonZero == std::string::npos || p.size() - nonZero > 4)
            return false;  // zero, or far more letters than any puzzle circles
        const std::size_t value = std::stoul(p.substr(nonZero));
        if (value > marked)
            return false;
        lengths.push_back(value);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte is the number of circled letters (0 to 30), the rest the field's text.
    const std::size_t marked = data[0] % 31;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::size_t> lengths = {99};
    std::string message;
    const bool accepted = letterloom::ParseAnswerLengths(text, marked, lengths, message);
    std::vector<std::size_t> expected;
    if (accepted != Expected(text, marked, expected))
        std::abort();
    if (accepted ? lengths != expected : (!lengths.empty() || message.empty()))
        std::abort();
    return 0;
}
