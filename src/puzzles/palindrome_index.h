#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wordlist/word_list.h"

namespace letterloom {

inline constexpr std::uint32_t kNoWord = UINT32_MAX;

// True when `entry` takes part in the palindromes of two to four words: it is not empty and its
// first and last characters are capitals A to Z.
bool TakesPartInPairs(std::string_view entry);

// Rows of results that share their outer words: row k (0 <= k < count) is `first`, the
// `stride` middle words from middles[offset + k * stride] on, and `last`; kNoWord leaves the
// outer word out. Words are positions in the word list.
struct PalindromeRun {
    std::uint32_t first = kNoWord;
    std::uint32_t last = kNoWord;
    std::size_t offset = 0;
    std::uint32_t count = 0;
};

// The results of one search, in their order, kept as word positions: lists of middle words are
// shared by every outer pair that leaves the same letters over, so a few million rows cost a few
// megabytes.
class PalindromeResults {
  public:
    // Middle words per row (for two words the second word, for one word the word itself).
    int stride() const { return stride_; }
    const std::vector<std::uint32_t>& middles() const { return middles_; }
    // Three and four words: the middle words of row k of a run, joined by blanks, put together
    // once for every list that many outer pairs share.
    bool HasMiddleTexts() const { return !middleEnd_.empty(); }
    std::string_view MiddleText(const PalindromeRun& run, std::uint32_t k) const;
    const std::vector<PalindromeRun>& runs() const { return runs_; }
    std::uint64_t rows() const { return rows_; }

  private:
    friend class PalindromeFinder;
    // Joins the middle words of the rows of middles_ from `from` on.
    void AddMiddleTexts(const WordList& words, std::size_t from);

    int stride_ = 1;
    std::vector<PalindromeRun> runs_;
    std::vector<std::uint32_t> middles_;
    std::string middleText_;
    std::vector<std::size_t> middleEnd_;  // per row of middles_: where its text ends
    std::uint64_t rows_ = 0;
};

// What the search asks of its caller while it works.
class PalindromeSearchHooks {
  public:
    virtual ~PalindromeSearchHooks() = default;
    // Called every little while (a few microseconds of work at most between calls); false
    // stops the search.
    virtual bool Poll() = 0;
    // Four words: the outer pair whose middle words are being looked for now.
    virtual void TryingPair(std::uint32_t first, std::uint32_t last) {
        (void)first;
        (void)last;
    }
    // A run of rows was added at the end of the results. The caller may lower its count (the
    // rows past it are dropped); false ends the search there.
    virtual bool RunAdded(PalindromeRun& run) = 0;
};

// The palindromes of one to four words of a word list, in the order of the exhaustive walk:
// by the shared first and last letter A to Z, then the first word's place in the list, then the
// last word's, then the middle words' (the outer middle word before the inner one). Words may
// repeat and nothing is removed as a duplicate.
//
// One word: every non-empty entry that reads the same backwards, character by character. Two to
// four words use the entries that TakesPartInPairs accepts, in every place. Instead of trying
// every middle word for an outer pair, the search looks up the words that can complete what the
// longer outer word leaves over: the words are kept sorted by their letters and by their
// reversed letters, with flags of which of their prefixes and suffixes read the same backwards.
class PalindromeFinder {
  public:
    enum class End {
        Completed,  // every palindrome was found
        Bounded,    // RunAdded ended the search
        Stopped,    // Poll asked to stop
    };

    // Most middle-word pairs one outer pair's list keeps (16 MB): a list this long meets the
    // bound of the result text anyway, except on dictionaries made to break it (every text of
    // one letter). A longer list is cut to its first pairs and ends the search (Bounded).
    static constexpr std::size_t kMostPairs = 2'000'000;

    explicit PalindromeFinder(const WordList& words, std::size_t mostPairs = kMostPairs);

    End Find(int wordCount, PalindromeSearchHooks& hooks);
    const PalindromeResults& results() const { return results_; }

  private:
    // A text that the search must complete: the characters of word `id` (kind 0) or of its
    // reversal (kind 1) from `from` on.
    struct Text {
        std::uint32_t id;
        std::uint8_t kind;
        std::uint32_t from;
    };
    struct Span {
        std::size_t offset;
        std::uint32_t count;
    };
    // Positions [lo, hi) of a sorted word order.
    struct Range {
        std::size_t lo;
        std::size_t hi;
    };
    // The ids sorted by their characters (kind 0) or reversed characters (kind 1), with the
    // packed ranks of every word's first characters and the part of each first letter.
    struct Order {
        int kind = 0;
        std::vector<std::uint32_t> ids;
        std::vector<std::uint64_t> keys;
        std::array<Range, 26> letters{};
    };
    // The texts of one length whose longer words are `range` of a side are the same text, so
    // the side, the length and the range's start name it.
    static std::uint64_t RangeKey(int side, std::uint32_t length, Range range) {
        return (std::uint64_t{length} << 33) | (std::uint64_t(range.lo) << 1) |
               static_cast<std::uint64_t>(side);
    }

    // False when Poll asked to stop part-way.
    bool BuildIndex(PalindromeSearchHooks& hooks);
    void MarkPalindromes(std::uint32_t id, std::vector<std::uint32_t>& radius);
    // Ranks the characters in use (1 on, in their order) and fits as many ranks into a key as
    // 64 bits hold.
    void RankCharacters();
    std::uint64_t Rank(char32_t c) const;  // 0 for a character no word has
    // Orders the ids by their characters of kind `kind` (0 fwd_, 1 bwd_), then by place.
    void Sort(Order& order, int kind) const;
    std::size_t Size() const { return pos_.size(); }
    std::uint32_t Length(std::uint32_t id) const { return len_[id]; }
    const char32_t* Chars(int kind, std::uint32_t id) const {
        return (kind == 0 ? fwd_ : bwd_).data() + start_[id];
    }
    // True when the characters of kind `kind` of word `id` from `from` on read the same
    // backwards.
    bool PalindromeFrom(int kind, std::uint32_t id, std::uint32_t from) const;
    // The key of a short text of a side among the kept middle-word lists; false for a text
    // whose lists are not kept.
    bool MemoKey(int side, std::u32string_view text, std::uint64_t& key) const;
    std::u32string_view View(const Text& t) const {
        return {Chars(t.kind, t.id) + t.from, Length(t.id) - t.from};
    }

    // The part of `range` of an order whose character k is c; every word of the range has more
    // than k characters and shares the first k.
    Range Narrow(const Order& order, std::uint32_t k, char32_t c, Range range) const;
    // Walks an order along `chars`: calls shorter(k, range) with the words whose characters are
    // exactly the first k of `chars` (k >= 1), and returns the words that continue past the
    // whole of `chars`.
    template <class Shorter>
    Range Walk(const Order& order, std::u32string_view chars, Shorter&& shorter) const;

    // The words m (ids, ascending) for which S + m reads the same backwards, where on side 0 a
    // word is its own letters and on side 1 its reversed letters. Valid until the next call.
    std::span<const std::uint32_t> Completions(int side, const Text& s);
    enum class Collected { All, Truncated, Stopped };
    // The middle-word pairs (a, b), packed as (a << 32) | b and ascending, that complete S:
    // on side 0 S + a + b reads the same backwards (S is the rest of the first word), on side 1
    // S + b + a does with every word reversed (S is the start of the last word, reversed), so
    // that a is always the outer middle word. At most mostPairs_, the first ones (Truncated
    // when there were more); Stopped when Poll asked to stop.
    Collected PairCompletions(int side, const Text& s, std::vector<std::uint64_t>& out,
                              PalindromeSearchHooks& hooks);
    // The outer words w2 that fit `w1` (ids, ascending).
    void FittingLast(std::uint32_t w1, std::vector<std::uint32_t>& out) const;

    End FindSingles(PalindromeSearchHooks& hooks);
    End FindPairs(PalindromeSearchHooks& hooks);
    End FindWithMiddles(int wordCount, PalindromeSearchHooks& hooks);
    bool AddRun(std::uint32_t first, std::uint32_t last, std::size_t offset, std::uint32_t count,
                PalindromeSearchHooks& hooks);

    const WordList& words_;
    const std::size_t mostPairs_;
    PalindromeResults results_;
    bool indexed_ = false;

    std::vector<std::uint32_t> pos_;        // id -> place in the word list
    std::vector<std::uint32_t> start_;      // id -> first character in fwd_ and bwd_
    std::vector<std::uint32_t> len_;        // id -> characters
    std::vector<char32_t> fwd_;             // every word's characters
    std::vector<char32_t> bwd_;             // every word's characters reversed
    std::vector<std::uint64_t> palFwd_;     // bit start_ + id + j: fwd from j on is a palindrome
    std::vector<std::uint64_t> palBwd_;     // the same for bwd
    std::vector<std::uint32_t> rankSmall_;  // the rank of every small character, 0 unused
    std::vector<char32_t> rankLarge_;       // the larger characters in use, ascending
    std::uint32_t smallRanks_ = 0;
    int bitsPerChar_ = 1;
    std::uint32_t packed_ = 0;            // characters per key
    Order byFwd_;                         // ids sorted by their characters (3, 4 words)
    Order byBwd_;                         // ids sorted by their reversed characters
    std::vector<std::uint32_t> byFirst_;  // ids by first letter, then place

    // Completions of texts with many candidates, kept once found, by RangeKey.
    std::unordered_map<std::uint64_t, Span> completionCache_;
    std::vector<std::uint32_t> completionArena_;
    std::vector<std::uint32_t> completionScratch_;
    // Middle-word lists already stored in results_.middles_, by MemoKey of what they complete.
    std::unordered_map<std::uint64_t, Span> middleCache_;
};

}  // namespace letterloom
