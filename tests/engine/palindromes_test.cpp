#include "puzzles/palindromes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/palindromes_reference.h"
#include "engine/temp_folder.h"
#include "puzzles/palindrome_index.h"

namespace letterloom {
namespace {

using testing::LiteralPalindromes;
using testing::TempFolder;

TEST(IsPalindrome, ComparesWholeTextsCharacterByCharacter) {
    EXPECT_TRUE(IsPalindrome("A"));
    EXPECT_TRUE(IsPalindrome("LEVEL"));
    EXPECT_TRUE(IsPalindrome("NOXXON"));
    EXPECT_TRUE(IsPalindrome("ABBA"));
    EXPECT_FALSE(IsPalindrome("AB"));
    EXPECT_FALSE(IsPalindrome("LEVELS"));
    // Case counts, and nothing is skipped.
    EXPECT_FALSE(IsPalindrome("Aa"));
    EXPECT_FALSE(IsPalindrome("TOP SPOT"));
    // A character of several bytes is one character: reversing bytes would break it.
    EXPECT_TRUE(
        IsPalindrome("A\xC3\x89"
                     "A"));
    EXPECT_TRUE(IsPalindrome("\xC3\x89T\xC3\x89"));
    EXPECT_FALSE(IsPalindrome("\xC3\x89T\xC3\x88"));
}

TEST(OuterPairFits, TheShorterWordMirrorsTheFacingEndOfTheLonger) {
    EXPECT_TRUE(OuterPairFits("NOX", "ON"));  // NO read backwards is ON
    EXPECT_TRUE(OuterPairFits("NO", "XON"));  // ON, the end of XON, read backwards is NO
    EXPECT_FALSE(OuterPairFits("NOX", "XIN"));
    EXPECT_TRUE(OuterPairFits("STOP", "POTS"));
    EXPECT_FALSE(OuterPairFits("STOP", "STOP"));
    EXPECT_TRUE(OuterPairFits("A", "BA"));
    EXPECT_FALSE(OuterPairFits("A", "AB"));
    EXPECT_TRUE(OuterPairFits("\xC3\x89TA", "T\xC3\x89"));
}

std::vector<std::string> Fast(const std::vector<std::string>& words, int count) {
    return FindPalindromeLines(LineList::FromVector(words), count);
}

TEST(PalindromeSearches, KnownCasesInTheirOrder) {
    const std::vector<std::string> words = {"NOX", "X", "ON", "XON", "NO", "A", "I", "XIN", "EVE"};
    EXPECT_EQ(Fast(words, 1), (std::vector<std::string>{"X", "A", "I", "EVE"}));
    // Every palindromic word pairs with itself.
    // By the shared letter, then the first word's place, then the last word's.
    EXPECT_EQ(Fast(words, 2),
              (std::vector<std::string>{"A A", "EVE EVE", "I I", "NOX ON", "NOX XON", "NO ON",
                                        "NO XON", "ON NO", "X X", "XON NOX"}));
    const std::vector<std::string> three = Fast(words, 3);
    EXPECT_NE(std::find(three.begin(), three.end(), "NOX X ON"), three.end());
    EXPECT_NE(std::find(three.begin(), three.end(), "NO X ON"), three.end());
    EXPECT_EQ(three, LiteralPalindromes(words, 3));
    EXPECT_EQ(Fast(words, 4), LiteralPalindromes(words, 4));
}

// Random word lists over two or three letters, so that palindromes are everywhere, with repeated
// and one-letter words and entries that take no part.
std::vector<std::string> RandomWords(std::mt19937& rng) {
    const std::vector<std::string> alphabets = {"AB", "ABC", "AN"};
    const std::string& letters =
        alphabets[std::uniform_int_distribution<std::size_t>(0, alphabets.size() - 1)(rng)];
    const int count = std::uniform_int_distribution<int>(0, 14)(rng);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
        if (kind == 0 && !words.empty()) {
            words.push_back(
                words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)]);
            continue;
        }
        if (kind == 1) {
            const std::vector<std::string> odd = {"",
                                                  " ",
                                                  "a",
                                                  "Ab",
                                                  "bA",
                                                  "A'A",
                                                  "A\xC3\x89"
                                                  "A",
                                                  "\xC3\x89"
                                                  "A",
                                                  "B B"};
            words.push_back(
                odd[std::uniform_int_distribution<std::size_t>(0, odd.size() - 1)(rng)]);
            continue;
        }
        const int length = std::uniform_int_distribution<int>(1, 5)(rng);
        std::string w;
        for (int k = 0; k < length; ++k)
            w.push_back(
                letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(rng)]);
        words.push_back(w);
    }
    return words;
}

TEST(PalindromeSearches, EqualTheExhaustiveWalkOnRandomLists) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        const std::vector<std::string> words = RandomWords(rng);
        for (int count = 1; count <= 4; ++count) {
            ASSERT_EQ(Fast(words, count), LiteralPalindromes(words, count))
                << "round " << round << ", " << count << " words";
        }
    }
}

// Longer lists over two letters: many words share their ends, so the lists of completions that
// are kept once found (for texts with many candidates) are used again and again.
TEST(PalindromeSearches, EqualTheExhaustiveWalkOnLongerLists) {
    std::mt19937 rng(77);
    for (int round = 0; round < 4; ++round) {
        std::vector<std::string> words;
        for (int i = 0; i < (round == 0 ? 36 : 60); ++i) {
            const int length = std::uniform_int_distribution<int>(1, 6)(rng);
            std::string w;
            for (int k = 0; k < length; ++k)
                w.push_back(std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? 'B' : 'A');
            words.push_back(w);
        }
        // The walk over every pair of middle words is slow: four words on the shorter list only.
        for (int count = 2; count <= (round == 0 ? 4 : 3); ++count) {
            ASSERT_EQ(Fast(words, count), LiteralPalindromes(words, count))
                << "round " << round << ", " << count << " words";
        }
    }
}

class KeepAll : public PalindromeSearchHooks {
  public:
    bool Poll() override { return true; }
    bool RunAdded(PalindromeRun&) override { return true; }
};

// A list of middle-word pairs longer than the finder keeps: its first pairs in their order are
// listed, and the search ends there.
TEST(PalindromeSearches, AListOfMiddlePairsTooLongToKeepEndsTheSearch) {
    const std::vector<std::string> words = {"A", "AA", "AAA", "AAAA", "AAAAA", "AAAAAA"};
    const LineList list = LineList::FromVector(words);
    PalindromeFinder finder(list, 10);
    KeepAll hooks;
    EXPECT_EQ(finder.Find(4, hooks), PalindromeFinder::End::Bounded);
    const PalindromeResults& results = finder.results();
    std::vector<std::string> lines;
    for (const PalindromeRun& run : results.runs()) {
        for (std::uint32_t k = 0; k < run.count; ++k) {
            lines.push_back(std::string(list[run.first]) + " " +
                            std::string(results.MiddleText(run, k)) + " " +
                            std::string(list[run.last]));
        }
    }
    std::vector<std::string> first = LiteralPalindromes(words, 4);
    first.resize(10);
    EXPECT_EQ(lines, first);
}

}  // namespace
}  // namespace letterloom
