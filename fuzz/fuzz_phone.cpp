// The phone search: for any small number and word list, the indexed search gives exactly the
// lines, in exactly the order, of walking every combination through the whole list three levels
// deep; the combinations come in odometer order and as many as counted.
//
// Input: one byte of options (keypad, 1 and 0), one byte of length, the number's characters,
// then words separated by zero bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/engine/phone_literal_walk.h"
#include "puzzles/phone_words.h"
#include "wordlist/filters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace letterloom;
    if (size < 2)
        return 0;
    const int layout = data[0] & 1;
    const bool include10 = (data[0] & 2) != 0;
    const PhoneKeypad keypad = MakePhoneKeypad(layout, include10);
    std::size_t at = 2;
    std::string typed;
    static const char kTyped[] = "0123456789-() #a";
    for (std::size_t k = 0; k < data[1] % 10u && at < size; ++k)
        typed.push_back(kTyped[data[at++] % 16u]);
    const std::string digits = PhoneDigitString(typed, keypad);
    for (const char c : digits) {
        if (keypad.groups[static_cast<std::size_t>(c - '0')].empty())
            std::abort();
    }
    if (digits.size() > 5)
        return 0;

    // Words over the keypad's characters and a few that never match.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01a2";
    std::vector<std::string> entries(1);
    for (; at < size && entries.size() <= 16; ++at) {
        if (data[at] == 0) {
            entries.emplace_back();
        } else if (entries.back().size() < 6) {
            // A to Z stand for themselves.
            entries.back().push_back(kLetters[(data[at] + 25u) % 30u]);
        }
    }
    std::vector<std::string> nonEmpty;
    for (const std::string& e : entries) {
        if (!e.empty())
            nonEmpty.push_back(e);
    }

    const std::vector<std::string> combos = testing::AllPhoneCombinations(digits, keypad);
    if (combos.size() != PhoneCombinationCount(digits, keypad))
        std::abort();
    PhoneCombinations odometer(digits, keypad);
    std::string c;
    for (const std::string& expected : combos) {
        if (!odometer.Next(c) || c != expected)
            std::abort();
    }
    if (odometer.Next(c))
        std::abort();

    auto fast = [&](const WordList& words) {
        std::vector<std::string> lines;
        PhoneMatcher matcher(words, digits, keypad);
        PhoneMatch match;
        std::string line;
        std::uint64_t last = 0;
        while (matcher.Next(match)) {
            if (match.combination < last || match.combination >= combos.size())
                std::abort();
            last = match.combination;
            PhoneMatchText(match, words, line);
            lines.push_back(line);
        }
        return lines;
    };
    WordList narrowed = LineList::FromVector(entries);
    SilentContext quiet;
    NarrowPhoneWords(narrowed, nullptr, digits, keypad, include10, quiet);
    if (fast(narrowed) != testing::LiteralPhoneWalk(narrowed, digits, keypad))
        std::abort();
    const WordList raw = LineList::FromVector(nonEmpty);
    if (fast(raw) != testing::LiteralPhoneWalk(raw, digits, keypad))
        std::abort();
    return 0;
}
