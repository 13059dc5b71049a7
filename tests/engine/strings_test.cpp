/*
 * Tests the shared text helpers: splitting on a character with empty pieces dropped, thousands
 * grouping, zero-padded elapsed-time formats, ASCII-only upper-casing, trimming, character
 * counting, and case-insensitive comparison used to sort file names.
 */
#include "common/strings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace letterloom {
namespace {

using Pieces = std::vector<std::string>;

TEST(SplitOnChar, DropsEmptyPiecesAndCanAppend) {
    EXPECT_EQ(SplitOnChar("  DEAR  SIR ", ' '), (Pieces{"DEAR", "SIR"}));
    EXPECT_EQ(SplitOnChar("WORD==TAG=MORE", '='), (Pieces{"WORD", "TAG", "MORE"}));
    EXPECT_TRUE(SplitOnChar("===", '=').empty());
    Pieces pieces{"KEEP"};
    // With false as the last argument, SplitOnChar appends to the existing vector. The default, as
    // the next call shows, replaces its contents.
    SplitOnChar("A B", ' ', pieces, false);
    EXPECT_EQ(pieces, (Pieces{"KEEP", "A", "B"}));
    SplitOnChar("C", ' ', pieces);
    EXPECT_EQ(pieces, (Pieces{"C"}));
}

TEST(NumberFormats, GroupPadAndTime) {
    EXPECT_EQ(FormatThousands(0), "0");
    EXPECT_EQ(FormatThousands(999), "999");
    EXPECT_EQ(FormatThousands(1000), "1,000");
    EXPECT_EQ(FormatThousands(1234567), "1,234,567");
    EXPECT_EQ(FormatThousands(12345678901ull), "12,345,678,901");
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(123), "123");
    EXPECT_EQ(FormatElapsedMs(3250), "00:00:03.250");
    // 3723004 ms is 1 h, 2 min, 3 s and 4 ms. Each field is padded to two digits and the
    // milliseconds to three.
    EXPECT_EQ(FormatElapsedMs(3723004), "01:02:03.004");
    EXPECT_EQ(FormatElapsed(3723004), "01:02:03");
    // 360000000 ms is 100 hours, and the hour field widens past two digits instead of wrapping.
    EXPECT_EQ(FormatElapsed(360000000), "100:00:00");
}

TEST(TextHelpers, CaseTrimAndLength) {
    EXPECT_EQ(UpperAscii("Dear sir \xC3\xA9!"), "DEAR SIR \xC3\xA9!");
    EXPECT_EQ(Trim("\t  word \r\n"), "word");
    // Trim removes control bytes such as 0x01 as well as blanks and line ends.
    EXPECT_EQ(Trim(" \x01 "), "");
    EXPECT_EQ(CharLength(""), 0u);
    EXPECT_EQ(CharLength("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 26u);
    // Multi-byte characters on both sides of eight-byte steps.
    EXPECT_EQ(CharLength("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), 5u);
    EXPECT_EQ(CharLength("abcdefg\xE2\x82\xAC"
                         "hij\xF0\x9F\x98\x80"),
              12u);
}

TEST(CompareText, SortsWithoutRegardToCase) {
    EXPECT_EQ(CompareText("deutsch.dic", "DEUTSCH.DIC"), 0);
    EXPECT_LT(CompareText("DEUTSCH.DIC", "english.dic"), 0);
    EXPECT_LT(CompareText("AB", "ABC"), 0);
    // A space sorts before letters, so "A B" comes before "AB".
    EXPECT_LT(CompareText("A B", "AB"), 0);
    std::vector<std::string> names{"ENGLISH_SCRABBLE.DIC", "english.dic", "ENGLISH_POS.DIC",
                                   "Deutsch.DIC"};
    // Ignoring case, '.' sorts before '_', so english.dic precedes ENGLISH_POS.DIC. P before S
    // then puts ENGLISH_POS.DIC ahead of ENGLISH_SCRABBLE.DIC.
    std::sort(names.begin(), names.end(), TextLess);
    EXPECT_EQ(names, (std::vector<std::string>{"Deutsch.DIC", "english.dic", "ENGLISH_POS.DIC",
                                               "ENGLISH_SCRABBLE.DIC"}));
}

}  // namespace
}  // namespace letterloom
