/*
 * Tests the word-list filters: keeping words whose capital letters fit a budget of letters, and
 * keeping words by length in characters. Each filter takes a TagList trimmed in step with the
 * words, or null for none; the length filters also take a context whose yields CountingContext
 * counts.
 */
#include "wordlist/filters.h"

#include <gtest/gtest.h>

#include <vector>

namespace letterloom {
namespace {

using Lines = std::vector<std::string>;

// Counts calls to Yield so a test can check that each length filter yields once per call.
struct CountingContext : SilentContext {
    int yields = 0;
    void Yield() override { ++yields; }
};

Lines WithinLetters(const Lines& entries, std::string_view text) {
    WordList words = WordList::FromVector(entries);
    KeepWordsWithinLetters(words, nullptr, text);
    return words.to_vector();
}

TEST(KeepWordsWithinLetters, UsesEachLetterOfTheBudgetAtMostOnce) {
    // TEAT needs a second T and SEA an S, so both drop; EAT and ATE use the same three letters.
    EXPECT_EQ(WithinLetters({"TEA", "EAT", "TEAT", "SEA", "ATE", "AT", "A"}, "TEA"),
              (Lines{"TEA", "EAT", "ATE", "AT", "A"}));
    EXPECT_EQ(WithinLetters({"LEVEL", "LEVER", "EVE"}, "LEVELS"), (Lines{"LEVEL", "EVE"}));
    // Duplicates survive or go together, in their order.
    EXPECT_EQ(WithinLetters({"AT", "SEA", "AT", "TA"}, "TAX"), (Lines{"AT", "AT", "TA"}));
    // Very long entries and budgets are counted exactly too.
    const std::string many(40000, 'A');
    // The budget holds 40000 A's, so the entry needing 40001 drops while the one needing a single
    // A stays.
    EXPECT_EQ(WithinLetters({many, many + "A", std::string(40000, '1') + "A"}, many + "B"),
              (Lines{many, std::string(40000, '1') + "A"}));
}

// The empty entry is dropped though it needs no letter, while entries without capitals, such as 0
// or a lowercase a, stay.
TEST(KeepWordsWithinLetters, CountsOnlyCapitalLetters) {
    // Other characters neither need nor use up a letter, in the budget and in the words.
    EXPECT_EQ(WithinLetters({"0", "1", "", "A", "a", "A-1"}, ""), (Lines{"0", "1", "a"}));
    EXPECT_EQ(WithinLetters({"AD", "AD0", "DAD"}, "A1D0"), (Lines{"AD", "AD0"}));
    EXPECT_EQ(WithinLetters({"caf\xC3\xA9", "CAFE"}, "FACE"), (Lines{"caf\xC3\xA9", "CAFE"}));
    EXPECT_TRUE(WithinLetters({}, "ABC").empty());
}

TEST(KeepWordsWithinLetters, KeepsTagsInStep) {
    WordList words = WordList::FromVector({"", "TEA", "TEAT", "AT", "AT"});
    TagList tags = TagList::FromVector({"X", "NOUN", "VERB", "PREP", "DUP"});
    KeepWordsWithinLetters(words, &tags, "TEA");
    EXPECT_EQ(words.to_vector(), (Lines{"TEA", "AT", "AT"}));
    EXPECT_EQ(tags.to_vector(), (Lines{"NOUN", "PREP", "DUP"}));
}

TEST(LengthFilters, CountCharactersAndYieldOnce) {
    // The UTF-8 entry of five bytes is three characters, so it passes both the limit of three and
    // the bound of two.
    const Lines entries{"", "A", "AB", "ABC", "\xC3\xA9t\xC3\xA9", "ABCD"};
    CountingContext ctx;
    WordList words = WordList::FromVector(entries);
    KeepWordsUpToLength(words, nullptr, 3, ctx);
    EXPECT_EQ(words.to_vector(), (Lines{"", "A", "AB", "ABC", "\xC3\xA9t\xC3\xA9"}));
    EXPECT_EQ(ctx.yields, 1);

    words = WordList::FromVector(entries);
    KeepWordsLongerThan(words, nullptr, 2, ctx);
    EXPECT_EQ(words.to_vector(), (Lines{"ABC", "\xC3\xA9t\xC3\xA9", "ABCD"}));
    EXPECT_EQ(ctx.yields, 2);

    words = WordList::FromVector(entries);
    // A limit of zero keeps only the empty entry, and a bound of zero drops only it.
    KeepWordsUpToLength(words, nullptr, 0, ctx);
    EXPECT_EQ(words.to_vector(), (Lines{""}));
    words = WordList::FromVector(entries);
    KeepWordsLongerThan(words, nullptr, 0, ctx);
    EXPECT_EQ(words.size(), entries.size() - 1);
}

TEST(LengthFilters, KeepTagsInStep) {
    CountingContext ctx;
    WordList words = WordList::FromVector({"A", "ABC", "AB", "ABCD"});
    TagList tags = TagList::FromVector({"T1", "T3", "T2", "T4"});
    KeepWordsLongerThan(words, &tags, 2, ctx);
    EXPECT_EQ(tags.to_vector(), (Lines{"T3", "T4"}));
    KeepWordsUpToLength(words, &tags, 3, ctx);
    EXPECT_EQ(words.to_vector(), (Lines{"ABC"}));
    EXPECT_EQ(tags.to_vector(), (Lines{"T3"}));
}

}  // namespace
}  // namespace letterloom
