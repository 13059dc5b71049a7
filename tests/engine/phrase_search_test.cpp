/*
 * Tests SearchPhrases, the multi-word anagram search, mainly by comparing its rows of word
 * positions with a nested-loop Reference on random lists run with one, two and four workers. A
 * phrase is a run of list positions that never decreases, so each multiset of positions appears
 * once and duplicated entries give one phrase per copy. Other tests fix the phrase limit and the
 * order of onRecord calls, the progress statuses and yields, stop requests, letter counts beyond a
 * narrow lane, and an exception thrown on the calling thread.
 */
#include "anagram/phrase_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "anagram/lexigram_stage.h"
#include "anagram/phrase_text.h"
#include "anagram/rarity_order.h"
#include "common/strings.h"
#include "recording_sink.h"

namespace letterloom {
namespace {

using testing::RecordingSink;

std::vector<std::string> Texts(const PhraseSearchResult& r, const WordList& words,
                               const TagList* tags = nullptr) {
    return BuildPhraseTexts(r.phrases, words, tags).to_vector();
}

// Apart from maxWords the options stay at their defaults; the sink is discarded.
std::vector<std::string> Search(const std::vector<std::string>& list, std::string_view phrase,
                                int maxWords) {
    const WordList words = WordList::FromVector(list);
    RecordingSink sink;
    PhraseSearchOptions options;
    options.maxWords = maxWords;
    return Texts(SearchPhrases(words, CountPhraseLetters(phrase), options, sink), words);
}

using Strings = std::vector<std::string>;

TEST(PhraseSearch, FindsTheSpecimenPhrasesInListOrder) {
    EXPECT_EQ(Search({"ENLIST", "INLETS", "LISTEN", "SILENT", "TINSEL"}, "LISTEN", 1),
              (Strings{"ENLIST", "INLETS", "LISTEN", "SILENT", "TINSEL"}));
    // A word may be used again, and a phrase comes out once, in list order.
    EXPECT_EQ(Search({"DO", "ODD"}, "DODO", 2), (Strings{"DO DO"}));
    EXPECT_EQ(Search({"DO", "ODD"}, "DODO", 1), Strings{});
    EXPECT_EQ(Search({"ACT", "TOP"}, "ACTTOP", 3), (Strings{"ACT TOP"}));
    // Positions never decrease, so with TOP listed first the only phrase is TOP ACT.
    EXPECT_EQ(Search({"TOP", "ACT"}, "ACTTOP", 3), (Strings{"TOP ACT"}));
    // A complete candidate is never extended; fitting but short candidates are dropped.
    EXPECT_EQ(Search({"A", "AA"}, "AA", 3), (Strings{"A A", "AA"}));
    EXPECT_EQ(Search({"A"}, "AAAAA", 5), (Strings{"A A A A A"}));
    // Six A's would need six words, one more than maxWords allows.
    EXPECT_EQ(Search({"A"}, "AAAAAA", 5), Strings{});
}

TEST(PhraseSearch, AWordListedTwiceGivesItsPhrasesOncePerCopy) {
    // CAT DOG comes once for each CAT, as positions (0,2) and (1,2).
    EXPECT_EQ(Search({"CAT", "CAT", "DOG"}, "CATDOG", 2), (Strings{"CAT DOG", "CAT DOG"}));
    // Three phrases, not four: (0,0), (0,1) and (1,1), since positions never decrease.
    EXPECT_EQ(Search({"AB", "AB"}, "ABAB", 2), (Strings{"AB AB", "AB AB", "AB AB"}));
}

TEST(PhraseSearch, ProgressTextsAndYieldsFollowTheFirstWord) {
    const WordList words = WordList::FromVector({"AB", "CD", "EF", "GH"});
    RecordingSink sink;
    PhraseSearchOptions options;
    options.maxWords = 2;
    options.workers = 1;
    SearchPhrases(words, CountPhraseLetters("ABCD"), options, sink);
    const std::string prefix = "Searching for 1 to 2 word anagram phrases. ";
    ASSERT_FALSE(sink.statuses.empty());
    EXPECT_EQ(sink.statuses.front(), prefix + "0% completed.");
    // One yield per first word: four words give four yields.
    EXPECT_EQ(sink.statusAtYield,
              (Strings{prefix + "50% completed.", prefix + "83% completed.",
                       prefix + "100% completed.", prefix + "100% completed."}));

    RecordingSink one;
    SearchPhrases(WordList::FromVector({"AB"}), CountPhraseLetters("AB"), options, one);
    EXPECT_EQ(one.statusAtYield, (Strings{prefix + "100% completed."}));
    RecordingSink none;
    SearchPhrases(WordList(), CountPhraseLetters("AB"), options, none);
    // An empty list yields nothing and reports only the opening 0%.
    EXPECT_EQ(none.statuses, (Strings{prefix + "0% completed."}));
    EXPECT_EQ(none.yields, 0);
}

TEST(PhraseSearch, StopIsSeenBeforeTheSecondWordsAndLoggedOnce) {
    const WordList words = WordList::FromVector({"A", "B", "AB"});
    RecordingSink sink;
    sink.onYield = [](RecordingSink& s) { s.stop = true; };
    PhraseSearchOptions options;
    options.maxWords = 3;
    options.workers = 1;
    const PhraseSearchResult r = SearchPhrases(words, CountPhraseLetters("AB"), options, sink);
    EXPECT_EQ(r.end, SearchEnd::Stopped);
    // With the stop set at the first yield, not even the matching one-word or two-word phrases get
    // recorded.
    EXPECT_EQ(sink.log, (Strings{"", "Search aborted"}));
    EXPECT_EQ(sink.status, "Search aborted");
    EXPECT_TRUE(r.phrases.empty());

    // With one word per phrase the flag is never looked at.
    RecordingSink single;
    single.onYield = [](RecordingSink& s) { s.stop = true; };
    options.maxWords = 1;
    const PhraseSearchResult all = SearchPhrases(words, CountPhraseLetters("AB"), options, single);
    EXPECT_EQ(all.end, SearchEnd::Completed);
    EXPECT_EQ(Texts(all, words), (Strings{"AB"}));
    EXPECT_TRUE(single.log.empty());
}

TEST(PhraseSearch, ALongFirstSubtreeStillYieldsAndStops) {
    // 400 copies of one letter and no way to finish AAAAB: below the first word alone lie
    // millions of combinations. The search must give the user interface its turn within them.
    const WordList words = WordList::FromVector(std::vector<std::string>(400, "A"));
    RecordingSink sink;
    // The stop set at the second yield ends the search with exactly two yields, both inside the
    // first word's subtree.
    sink.tick = 1;
    sink.onYield = [](RecordingSink& s) {
        if (s.yields == 2)
            s.stop = true;
    };
    PhraseSearchOptions options;
    options.maxWords = 5;
    options.workers = 1;
    const PhraseSearchResult r = SearchPhrases(words, CountPhraseLetters("AAAAB"), options, sink);
    EXPECT_EQ(r.end, SearchEnd::Stopped);
    EXPECT_EQ(sink.yields, 2);
    EXPECT_EQ(sink.log, (Strings{"", "Search aborted"}));
}

TEST(PhraseSearch, EndsAtThePhraseLimit) {
    const WordList words = WordList::FromVector(std::vector<std::string>(50, "AB"));
    RecordingSink sink;
    PhraseSearchOptions options;
    options.maxWords = 2;
    options.maxPhrases = 7;
    const PhraseSearchResult r = SearchPhrases(words, CountPhraseLetters("ABAB"), options, sink);
    EXPECT_EQ(r.end, SearchEnd::LimitReached);
    EXPECT_EQ(r.phrases.size(), 7u);
}

TEST(PhraseSearch, LettersRepeatedMoreThanALaneHolds) {
    // Counts of 128 and more take wider lanes; the results must not change.
    EXPECT_EQ(Search({std::string(100, 'A') + "B", std::string(100, 'A')},
                     std::string(200, 'A') + "B", 2),
              (Strings{std::string(100, 'A') + "B " + std::string(100, 'A')}));
    const std::string big(40000, 'Z');
    EXPECT_EQ(Search({std::string(20000, 'Z')}, big, 2).size(), 1u);
    // Twice 20001 exceeds 40000 and once falls short, so no phrase fits.
    EXPECT_EQ(Search({std::string(20001, 'Z')}, big, 2).size(), 0u);
}

TEST(PhraseSearch, TagsFollowEachWordsOwnPosition) {
    const WordList words = WordList::FromVector({"RUN", "RUN"});
    const TagList tags = TagList::FromVector({"NOUN", "VERB"});
    RecordingSink sink;
    PhraseSearchOptions options;
    options.maxWords = 2;
    const PhraseSearchResult r = SearchPhrases(words, CountPhraseLetters("RUN"), options, sink);
    EXPECT_EQ(Texts(r, words, &tags), (Strings{"RUN (NOUN)", "RUN (VERB)"}));
    const PhraseSearchResult two =
        SearchPhrases(words, CountPhraseLetters("RUNRUN"), options, sink);
    // Positions (0,0), (0,1) and (1,1), each word tagged by its own list position.
    EXPECT_EQ(Texts(two, words, &tags),
              (Strings{"RUN RUN (NOUN,NOUN)", "RUN RUN (NOUN,VERB)", "RUN RUN (VERB,VERB)"}));
}

// The search as its definition reads: nested loops over positions, each from the previous
// word's position, with the candidate text built and counted at every node.
class Reference {
  public:
    Reference(const std::vector<std::string>& words, std::string_view phrase, int maxWords)
        : words_(words), phrase_(CountPhraseLetters(phrase)), maxWords_(maxWords) {}

    std::vector<std::vector<std::uint32_t>> Run() {
        Level(1, 0, "");
        return found_;
    }

  private:
    // Only A to Z are tallied letter by letter; any other character counts only toward the
    // CharLength bound.
    bool Fits(const std::string& text) const {
        if (CharLength(text) > phrase_.length)
            return false;
        std::uint64_t counts[26] = {};
        for (char c : text) {
            if (c >= 'A' && c <= 'Z')
                ++counts[c - 'A'];
        }
        for (int k = 0; k < 26; ++k) {
            if (counts[k] > phrase_.counts[static_cast<std::size_t>(k)])
                return false;
        }
        return true;
    }

    // Starting at from, the previous word's position, keeps positions non-decreasing, so each
    // multiset appears once. A fitting candidate of full length is recorded and never extended; a
    // shorter one recurses only while depth is below maxWords_.
    void Level(int depth, std::size_t from, const std::string& prefix) {
        for (std::size_t k = from; k < words_.size(); ++k) {
            const std::string candidate = prefix + words_[k];
            if (!Fits(candidate))
                continue;
            positions_.push_back(static_cast<std::uint32_t>(k));
            if (CharLength(candidate) == phrase_.length) {
                found_.push_back(positions_);
            } else if (depth < maxWords_) {
                Level(depth + 1, k, candidate);
            }
            // Undoes the push so the next k starts from the same prefix positions.
            positions_.pop_back();
        }
    }

    // Held by reference: the list must outlive the Reference object.
    const std::vector<std::string>& words_;
    PhraseLetters phrase_;
    int maxWords_;
    std::vector<std::uint32_t> positions_;
    std::vector<std::vector<std::uint32_t>> found_;
};

using Positions = std::vector<std::vector<std::uint32_t>>;

Positions Rows(const PhraseSearchResult& r) {
    Positions rows;
    for (std::size_t i = 0; i < r.phrases.size(); ++i)
        rows.emplace_back(r.phrases.row(i), r.phrases.row(i) + r.phrases.words(i));
    return rows;
}

// Random small lists: mostly capitals, sometimes a character the letter test passes over,
// sometimes in the rarity order of the default dictionaries, sometimes with a phrase of so many
// letter combinations that the last words are found through hash tables.
struct RandomCase {
    std::vector<std::string> list;
    std::string phrase;
    int maxWords = 1;
};

RandomCase MakeCase(std::mt19937& rng, int round) {
    // Every seventh round uses the full alphabet; otherwise a small alphabet with A and E doubled
    // makes repeated letters common.
    const bool wide = round % 7 == 6;
    const std::string alphabet = wide ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "AABCDEEGS";
    const std::string odd = "x-é";
    const bool withOdd = round % 5 == 4;
    RandomCase c;
    const int n = static_cast<int>(rng() % (wide ? 16 : 30));
    for (int i = 0; i < n; ++i) {
        // One entry in eight is a copy of an earlier one, so duplicates are covered.
        if (!c.list.empty() && rng() % 8 == 0) {
            c.list.push_back(c.list[rng() % c.list.size()]);  // a copy
            continue;
        }
        std::string w;
        const int len = 1 + static_cast<int>(rng() % 5);
        for (int k = 0; k < len; ++k) {
            if (withOdd && rng() % 10 == 0) {
                // Every fifth round, one character in ten comes from odd, picked from its first
                // two bytes.
                w += odd.substr(rng() % 2, 1);
            } else {
                w += alphabet[rng() % alphabet.size()];
            }
        }
        c.list.push_back(w);
    }
    if (wide) {
        // Every letter twice and some three times: 3^26 combinations and more.
        c.phrase = alphabet + alphabet + alphabet.substr(0, rng() % 26);
    } else {
        const int plen = 2 + static_cast<int>(rng() % 9);
        for (int k = 0; k < plen; ++k)
            c.phrase += alphabet[rng() % alphabet.size()];
    }
    c.maxWords = 1 + static_cast<int>(rng() % (wide ? 4 : 5));
    // Every third round keeps only the words the phrase can use, in rarity order, as the run
    // itself would give them.
    if (round % 3 == 1) {
        // The words the phrase can use, in the rarity order (as the run gives them).
        WordList words = WordList::FromVector(c.list);
        KeepLexigrams(words, nullptr, c.phrase);
        words.reorder(RarityOrder(words));
        c.list = words.to_vector();
    }
    return c;
}

TEST(PhraseSearch, AgreesWithTheLiteralEnumerationOnRandomLists) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        const RandomCase c = MakeCase(rng, round);
        const Positions expected = Reference(c.list, c.phrase, c.maxWords).Run();
        const WordList words = WordList::FromVector(c.list);
        for (int workers : {1, 2, 4}) {
            RecordingSink sink;
            PhraseSearchOptions options;
            options.maxWords = c.maxWords;
            options.workers = workers;
            const PhraseSearchResult r =
                SearchPhrases(words, CountPhraseLetters(c.phrase), options, sink);
            ASSERT_EQ(r.end, SearchEnd::Completed);
            ASSERT_EQ(Rows(r), expected)
                << "round " << round << " phrase " << c.phrase << " workers " << workers << " list "
                << ::testing::PrintToString(c.list) << " max " << c.maxWords;
            ASSERT_FALSE(sink.statuses.empty());
            // The closing status reads 100%, or 0% when the list is empty and no word was visited.
            EXPECT_EQ(sink.status, "Searching for 1 to " + std::to_string(c.maxWords) +
                                       " word anagram phrases. " + (words.empty() ? "0" : "100") +
                                       "% completed.");
        }
    }
}

TEST(PhraseSearch, ThePhraseLimitKeepsTheFirstPhrasesWithAnyNumberOfWorkers) {
    std::mt19937 rng(977);
    int hit = 0;
    for (int round = 0; round < 1000; ++round) {
        const RandomCase c = MakeCase(rng, round);
        const Positions all = Reference(c.list, c.phrase, c.maxWords).Run();
        if (all.size() < 2)
            continue;
        ++hit;
        // The limit lies between 1 and one less than the full count, so it is always reached.
        const std::uint64_t limit = 1 + rng() % (all.size() - 1);
        const Positions expected(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(limit));
        const WordList words = WordList::FromVector(c.list);
        for (int workers : {1, 2, 4}) {
            RecordingSink sink;
            PhraseSearchOptions options;
            options.maxWords = c.maxWords;
            options.workers = workers;
            options.maxPhrases = limit;
            std::vector<std::size_t> recorded;
            options.onRecord = [&](const PhraseTable& table, std::size_t row) {
                // onRecord sees rows in order, one call per row, with the table grown by exactly
                // that row, whatever the number of workers.
                EXPECT_EQ(row, recorded.size());
                EXPECT_EQ(table.size(), row + 1);
                recorded.push_back(row);
            };
            const PhraseSearchResult r =
                SearchPhrases(words, CountPhraseLetters(c.phrase), options, sink);
            ASSERT_EQ(r.end, SearchEnd::LimitReached) << "round " << round;
            ASSERT_EQ(Rows(r), expected) << "round " << round << " workers " << workers;
            EXPECT_EQ(recorded.size(), limit);
        }
    }
    EXPECT_GT(hit, 50);
}

TEST(PhraseSearch, WorkersAgreeOnALongListAndALimitPastManyGrants) {
    // Every string of one to four letters over A-E: 780 words and 92,322 phrases of up to five
    // words, enough for first words split over many chunks and for chunks that must wait for
    // their turn under the limit.
    std::vector<std::string> list;
    for (int len = 1; len <= 4; ++len) {
        int combos = 1;
        for (int k = 0; k < len; ++k)
            combos *= 5;
        for (int code = 0; code < combos; ++code) {
            std::string w;
            // code is written in base 5, lowest digit first, one letter per digit; the lengths
            // give 5 + 25 + 125 + 625 = 780 words.
            for (int k = 0, c = code; k < len; ++k, c /= 5)
                w += static_cast<char>('A' + c % 5);
            list.push_back(w);
        }
    }
    const WordList words = WordList::FromVector(list);
    const PhraseLetters letters = CountPhraseLetters("AABBCCDDE");
    PhraseSearchOptions options;
    options.maxWords = 5;
    options.workers = 1;
    RecordingSink sink;
    const Positions one = Rows(SearchPhrases(words, letters, options, sink));
    ASSERT_EQ(one.size(), 92322u);
    for (int workers : {2, 3}) {
        options.workers = workers;
        options.maxPhrases = UINT64_MAX;
        EXPECT_EQ(Rows(SearchPhrases(words, letters, options, sink)), one) << workers;
        options.maxPhrases = 50000;
        const PhraseSearchResult cut = SearchPhrases(words, letters, options, sink);
        EXPECT_EQ(cut.end, SearchEnd::LimitReached);
        EXPECT_EQ(Rows(cut), Positions(one.begin(), one.begin() + 50000)) << workers;
        // One CPU time entry per worker.
        EXPECT_EQ(cut.workerCpuMs.size(), static_cast<std::size_t>(workers));
    }
}

// 600 copies of a three-letter word and a phrase of ten letters: no phrase, and some 36 million
// triples to try on the way.
WordList LongSearchList() {
    // Three AAA make nine letters and four make twelve, so the ten-letter phrase is never reached.
    return WordList::FromVector(std::vector<std::string>(600, "AAA"));
}
const char* const kLongSearchPhrase = "AAAAAAAAAA";

TEST(PhraseSearch, WorkersStopAtTheNextYieldAfterAStopClick) {
    const WordList words = LongSearchList();
    RecordingSink sink;
    sink.onYield = [](RecordingSink& s) {
        if (s.yields == 2)
            s.stop = true;
    };
    PhraseSearchOptions options;
    options.maxWords = 5;
    options.workers = 2;
    const std::thread::id caller = std::this_thread::get_id();
    // Recording must happen on the calling thread, even with two workers.
    options.onRecord = [&](const PhraseTable&, std::size_t) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
    };
    const PhraseSearchResult r =
        SearchPhrases(words, CountPhraseLetters(kLongSearchPhrase), options, sink);
    EXPECT_EQ(r.end, SearchEnd::Stopped);
    EXPECT_EQ(sink.yields, 2);
    EXPECT_EQ(sink.log, (Strings{"", "Search aborted"}));
    EXPECT_EQ(sink.status, "Search aborted");
    // The percentages shown only grow, and the first is the one of a search on one thread.
    const std::string prefix = "Searching for 1 to 5 word anagram phrases. ";
    EXPECT_EQ(sink.statuses.front(), prefix + "0% completed.");
    for (std::size_t k = 1; k + 1 < sink.statuses.size(); ++k) {
        ASSERT_EQ(sink.statuses[k].rfind(prefix, 0), 0u) << sink.statuses[k];
        EXPECT_LE(std::stoi(sink.statuses[k - 1].substr(prefix.size())),
                  std::stoi(sink.statuses[k].substr(prefix.size())));
    }
}

TEST(PhraseSearch, AnErrorOnTheCallingThreadEndsTheWorkersFirst) {
    // onRecord throws while the workers are still busy: the search must wait for them before
    // the error leaves it (they read the word list, which goes away with the caller's frame).
    const WordList words = WordList::FromVector(std::vector<std::string>(300, "AB"));
    RecordingSink sink;
    PhraseSearchOptions options;
    options.maxWords = 3;
    options.workers = 2;
    options.maxPhrases = 100000;
    options.onRecord = [](const PhraseTable&, std::size_t) {
        throw std::runtime_error("view is full");
    };
    EXPECT_THROW(SearchPhrases(words, CountPhraseLetters("ABABAB"), options, sink),
                 std::runtime_error);
}

TEST(PhraseSearch, OneWordPerPhraseIsOnePassWhateverTheWorkers) {
    // The stop flag is never looked at with one word per phrase, so no worker could stop.
    const WordList words = WordList::FromVector({"AB", "BA", "A"});
    RecordingSink sink;
    sink.onYield = [](RecordingSink& s) { s.stop = true; };
    PhraseSearchOptions options;
    options.maxWords = 1;
    options.workers = 4;
    const PhraseSearchResult r = SearchPhrases(words, CountPhraseLetters("AB"), options, sink);
    EXPECT_EQ(r.end, SearchEnd::Completed);
    EXPECT_EQ(Texts(r, words), (Strings{"AB", "BA"}));
    // One yield per word, three in all, and the stop they set is never read.
    EXPECT_EQ(sink.yields, 3);
}

}  // namespace
}  // namespace letterloom
