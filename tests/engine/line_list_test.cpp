/*
 * Tests LineList. FromText splits text into lines in 64-byte blocks and is checked against a plain
 * character loop, on edge cases and on random text. keep_if is checked to keep entries by index,
 * in order.
 */
#include "common/line_list.h"

#include <gtest/gtest.h>

#include <random>

namespace letterloom {
namespace {

using Lines = std::vector<std::string>;

// The line rule written the plain way, to check the block scanner against.
Lines SplitSlowly(const std::string& text) {
    Lines lines;
    std::string line;
    // open marks a line with characters not yet pushed, so text ending in a break adds no empty
    // last line: ab\r gives just ab.
    bool open = false;
    // A NUL byte ends the text, and nothing after it is split.
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            // CR LF counts as one break, while a lone CR or a lone LF is a break of its own.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

TEST(LineListFromText, MatchesTheLineRuleAcrossBlockBoundaries) {
    // CR LF split over the 64-byte boundary, a lone CR as the last byte of a block, long lines.
    const std::string a63(63, 'a');
    for (const std::string& text :
         {a63 + "\r\nb", a63 + "\rb", a63 + "\r", std::string(64, 'x') + "\n\r",
          std::string(200, 'y'), std::string(130, '\n'), std::string("\r\n\r\r\n\n\r")}) {
        EXPECT_EQ(LineList::FromText(text).to_vector(), SplitSlowly(text)) << text.size();
    }
    // A fixed seed makes a failing round repeatable; the alphabet mixes letters, blanks, both
    // break characters and non-ASCII bytes.
    std::mt19937 rng(12345);
    const char alphabet[] = {'A', 'B', '\r', '\n', '\xC3', '\xA9', ' '};
    for (int round = 0; round < 300; ++round) {
        std::string text(rng() % 300, ' ');
        for (char& c : text)
            c = alphabet[rng() % sizeof alphabet];
        ASSERT_EQ(LineList::FromText(text).to_vector(), SplitSlowly(text)) << round;
    }
    // The lines before the NUL are kept, including the one ended by CR LF; the text after the NUL
    // is never split.
    std::string withNul = a63 + "\nkept\r\n" + std::string(1, '\0') + "dropped\n";
    EXPECT_EQ(LineList::FromText(withNul).to_vector(), (Lines{a63, "kept"}));
}

TEST(LineListKeepIf, KeepsChosenEntriesInOrder) {
    LineList list = LineList::FromVector({"a", "b", "c", "d", "e"});
    // The predicate gets each entry's index, not its text.
    list.keep_if([](std::size_t i) { return i % 2 == 0; });
    EXPECT_EQ(list.to_vector(), (Lines{"a", "c", "e"}));
    list.keep_if([](std::size_t) { return false; });
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace letterloom
