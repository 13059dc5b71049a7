/*
 * Checks that SortPhrases orders a phrase table exactly as the phrase texts would be ordered: the
 * words inside each phrase by TextLess, then the phrases by TextLess. Random tables over a
 * three-letter alphabet are sorted with every SortMethod and compared with SortByText. A large
 * table checks that 1, 2 and 3 workers leave identical slots. Small fixed cases pin down how
 * AlphabeticalRanks, RarityScore and RarityOrder behave.
 */
#include "anagram/phrase_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "anagram/phrase_text.h"
#include "anagram/rarity_order.h"
#include "common/strings.h"

namespace letterloom {
namespace {

using Strings = std::vector<std::string>;

// The result sort as the texts would be sorted: words of each phrase, then the phrases.
Strings SortByText(const PhraseTable& table, const WordList& words) {
    Strings out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Sorting the words of each row means the comparison below only passes if SortPhrases also
        // reorders the words inside each phrase by rank, not just the rows.
        Strings parts = SplitOnChar(PhraseText(table, i, words, nullptr), ' ');
        std::sort(parts.begin(), parts.end(), TextLess);
        std::string joined;
        for (const std::string& p : parts)
            joined += (joined.empty() ? "" : " ") + p;
        out.push_back(joined);
    }
    std::sort(out.begin(), out.end(), TextLess);
    return out;
}

TEST(PhraseSort, RankOrderEqualsTheOrderOfTheJoinedTexts) {
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        // Short words over few letters, so that prefixes (A, AB, ABA) and repeats abound.
        Strings list;
        // Gives 2 to 21 words, so a list of one word never occurs and positions always have a
        // choice.
        const int n = 2 + static_cast<int>(rng() % 20);
        for (int i = 0; i < n; ++i) {
            std::string w;
            const int len = 1 + static_cast<int>(rng() % 4);
            for (int c = 0; c < len; ++c)
                w += "ABC"[rng() % 3];
            list.push_back(w);
        }
        // Shuffling keeps list order from being alphabetical, so ranks cannot simply equal
        // positions.
        std::shuffle(list.begin(), list.end(), rng);
        const WordList words = WordList::FromVector(list);
        PhraseTable table(5);
        for (int p = 0; p < 300; ++p) {
            std::uint32_t pos[5];
            const int k = 1 + static_cast<int>(rng() % 5);
            for (int j = 0; j < k; ++j)
                pos[j] = static_cast<std::uint32_t>(rng() % list.size());
            table.push(pos, k);
        }
        const Strings expected = SortByText(table, words);
        for (SortMethod method : {SortMethod::Automatic, SortMethod::Radix, SortMethod::Buckets,
                                  SortMethod::Comparisons}) {
            // Each method gets its own copy of the unsorted table, so no method sees another's
            // output.
            PhraseTable sorted = table;
            SortPhrases(sorted, AlphabeticalRanks(words), method);
            EXPECT_EQ(BuildPhraseTexts(sorted, words, nullptr).to_vector(), expected)
                << "round " << round << " method " << static_cast<int>(method);
        }
    }
}

TEST(PhraseSort, SeveralWorkersSortLongTablesTheSameWay) {
    // Long enough to be cut into parts; few words, so equal phrases and ties abound.
    std::mt19937 rng(11);
    Strings list;
    for (int i = 0; i < 40; ++i)
        list.push_back(std::string(1 + rng() % 3, static_cast<char>('A' + rng() % 6)));
    const WordList words = WordList::FromVector(list);
    PhraseTable table(5);
    for (int p = 0; p < 300000; ++p) {
        std::uint32_t pos[5];
        const int k = 1 + static_cast<int>(rng() % 5);
        for (int j = 0; j < k; ++j)
            pos[j] = static_cast<std::uint32_t>(rng() % list.size());
        table.push(pos, k);
    }
    PhraseTable one = table;
    // The one-worker result is the reference for the multi-worker runs.
    SortPhrases(one, AlphabeticalRanks(words), SortMethod::Radix, 1);
    for (int workers : {2, 3}) {
        PhraseTable more = table;
        SortPhrases(more, AlphabeticalRanks(words), SortMethod::Radix, workers);
        // Comparing slots rather than texts also requires equal-text phrases made from different
        // positions to come out in the same order for every worker count.
        EXPECT_EQ(more.slots(), one.slots()) << workers << " workers";
    }
    const Strings texts = BuildPhraseTexts(one, words, nullptr).to_vector();
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end(), TextLess));
}

TEST(PhraseSort, EqualWordsShareARank) {
    const WordList words = WordList::FromVector({"DO", "ACT", "DO", "AC", "ACTS"});
    // A prefix ranks before its extensions (AC 0, ACT 1, ACTS 2), and both DO entries get rank 3.
    EXPECT_EQ(AlphabeticalRanks(words), (std::vector<std::uint32_t>{3, 1, 3, 0, 2}));
    PhraseTable table(2);
    const std::uint32_t a[] = {2, 0};
    const std::uint32_t b[] = {4, 3};
    const std::uint32_t c[] = {1, 3};
    table.push(a, 2);
    table.push(b, 2);
    table.push(c, 2);
    // Rows {DO, DO}, {ACTS, AC} and {ACT, AC} have their words put in rank order first. Then "AC
    // ACT" sorts before "AC ACTS", because ACT ranks 1 and ACTS ranks 2.
    SortPhrases(table, AlphabeticalRanks(words));
    EXPECT_EQ(BuildPhraseTexts(table, words, nullptr).to_vector(),
              (Strings{"AC ACT", "AC ACTS", "DO DO"}));
}

TEST(RarityOrder, HighestScoreFirstAndTiesKeepTheirOrder) {
    EXPECT_EQ(RarityScore("ETAOIN"), 1u + 2 + 3 + 4 + 5 + 6);
    EXPECT_EQ(RarityScore("Z"), 26u);
    EXPECT_EQ(RarityScore("Q-z"), 25u);
    // ATE, EAT and TEA tie at 6 and keep their alphabetical order behind ZOO (26+4+4).
    const WordList words = WordList::FromVector({"ATE", "EAT", "TEA", "ZOO", "E"});
    EXPECT_EQ(RarityOrder(words), (std::vector<std::uint32_t>{3, 0, 1, 2, 4}));
    // An empty word list yields an empty order.
    EXPECT_TRUE(RarityOrder(WordList()).empty());
}

}  // namespace
}  // namespace letterloom
