#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "common/run_context.h"
#include "wordlist/word_list.h"

namespace letterloom {

// The pattern word search of the Word Search page: the dictionary words that fit a pattern with
// wildcards, or for a pattern of several words every combination of words, one per pattern word.
//
// Pattern language, one character at a time:
//   ?  any one character            *  any run of characters, also an empty one
//   !  A E I O U                    ]  A E I O U Y
//   &  a consonant, Y included      [  a consonant, Y excluded
//   anything else stands for itself, compared exactly (case matters).
// The letter classes hold capitals only and there is no escape. A pattern matches a word only as
// a whole. Characters are UTF-8 code points: a byte that does not continue a sequence, with the
// continuation bytes that follow it.

inline constexpr std::size_t kMostPatternWords = 5;
// Most bytes of result lines a search keeps for its view: the text plus an 8-byte index entry per
// line. A search that would keep more stops there and says so in the view.
inline constexpr std::uint64_t kPatternResultBudget = 320ull << 20;
// Bytes of index per kept line, counted against the budget.
inline constexpr std::uint64_t kPatternLineIndexBytes = sizeof(LineList::Span);

inline constexpr std::string_view kTooManyPatternWordsMessage =
    "Cannot have more than 5 words in the search string!";
inline constexpr std::string_view kNoPatternMessage = "No search pattern specified!";

// True when `word` matches `pattern` as a whole.
bool MatchPattern(std::string_view pattern, std::string_view word);

// A pattern made ready for matching many words: runs of "*" count as one, and a word too short
// for the pattern's fixed characters is refused at once. Matching never backtracks further than
// the last "*" passed, so its cost is at most the product of the two lengths.
class CompiledPattern {
  public:
    explicit CompiledPattern(std::string_view pattern);

    bool Matches(std::string_view word) const {
        // Quick refusals first: most words fail on their length or their first or last byte.
        if (word.size() < fixedCount_ || (exactLength_ && word.size() != fixedCount_))
            return false;
        if (fixedCount_ > 0 && (!firstByte_[static_cast<unsigned char>(word.front())] ||
                                !lastByte_[static_cast<unsigned char>(word.back())]))
            return false;
        return matchTokens(word);
    }
    // The byte every matching word begins with, when the pattern begins with a character of one
    // byte that stands for itself; else -1.
    int FirstByte() const {
        return !tokens_.empty() && tokens_.front().kind == Kind::Byte ? tokens_.front().value : -1;
    }
    // The positions of the matching entries of `words`, first to last. With `poll`, yields every
    // few thousand entries and gives up (with what it has) once a stop is requested.
    std::vector<std::uint32_t> MatchingEntries(const WordList& words,
                                               RunContext* poll = nullptr) const;

  private:
    enum class Kind : std::uint8_t { Star, Any, Class, Byte, Literal };
    struct Token {
        Kind kind = Kind::Any;
        std::uint8_t value = 0;    // Class: the class bit; Byte: the byte
        std::uint32_t offset = 0;  // Literal: its bytes in text_
        std::uint32_t length = 0;
    };

    // The end of the word's character at `j` when token `t` accepts it, else npos.
    std::size_t step(const Token& t, std::string_view word, std::size_t j) const;
    bool matchTokens(std::string_view word) const;

    std::string text_;
    std::vector<Token> tokens_;
    std::size_t fixedCount_ = 0;  // tokens other than "*": each takes at least one byte
    bool exactLength_ = false;    // only one-byte tokens: a word has as many bytes as tokens
    // The bytes a matching word may begin and end with.
    std::array<bool, 256> firstByte_{};
    std::array<bool, 256> lastByte_{};
};

// Where a search shows its work. Log (of RunContext) writes a line that is not a result (the
// tag dictionary's "Parsing parts of speech...", a failure, the note that the list was cut);
// the window puts it in Memo1 with the results.
class PatternSearchSink : public RunContext {
  public:
    // A message box with an error icon and "OK".
    virtual void ShowError(std::string_view message) = 0;
    // Empties Memo1.
    virtual void ClearResults() = 0;
    // `lines` result lines of `bytes` bytes in all are about to follow: room can be made for them
    // at once. Only a hint; they may stop early.
    virtual void ReserveResults(std::size_t lines, std::size_t bytes) {
        static_cast<void>(lines);
        static_cast<void>(bytes);
    }
    // One result line at the end of Memo1.
    virtual void AppendResult(std::string_view line) = 0;
};

struct PatternSearchRequest {
    std::string fieldText;  // the text of CrosswordEdit, already in capitals
    std::filesystem::path dataFolder;
    std::string dictionary;  // the chosen dictionary's listed name
    // Most bytes kept for the view (see kPatternResultBudget); 0 keeps no count, for callers
    // that pass every line on and keep none.
    std::uint64_t resultBudget = kPatternResultBudget;
};

struct PatternSearchOutcome {
    enum class End {
        Invalid,    // no pattern word, or more than five: refused with a message box
        Failed,     // the dictionary could not be read: said in Memo1
        Stopped,    // the user stopped the search
        Completed,  // every match was listed, or as many as the budget keeps
    };
    End end = End::Invalid;
    std::uint64_t count = 0;  // result lines written
    std::uint64_t total = 0;  // all matches of the pattern, UINT64_MAX when past counting
    bool limitReached = false;
};

// The lines of a dictionary file that `pattern` matches, read piece by piece: the quick way of
// a one-word search. Only for a file whose lines read the same whichever way it is decoded: no
// byte-order mark, no NUL, and only ASCII in the lines that can match; returns false for any
// other file, and when the file cannot be read, so that the caller loads it the ordinary way.
// `chunkBytes` is the size of the pieces read.
bool MatchAsciiDictionaryFile(const std::filesystem::path& file, const CompiledPattern& pattern,
                              LineList& found, std::size_t chunkBytes = 1 << 16);

// The pattern words of a field text: its pieces between blanks.
std::vector<std::string> PatternWords(std::string_view fieldText);

// The matches of a field text over a loaded word list, written to the sink (steps after the
// load): with one pattern word the whole field text is the pattern, blanks included; with two to
// five the combinations come ordered by the position of the first word, then of the second, and
// so on, a word filling several places when it fits them. The field text must hold one to five
// pattern words. A search of several words yields and looks at the stop flag every few
// thousand lines. Returns Stopped or Completed.
PatternSearchOutcome SearchPatternWords(std::string_view fieldText, const WordList& words,
                                        PatternSearchSink& sink, std::uint64_t resultBudget);

// The whole run of the play button: checks the pattern, clears Memo1, loads the dictionary (the
// status texts "Loading dictionary...", "Dictionary loaded", "Searching for matching words...")
// and searches; ends with "Search completed.  Found N matches." or "Search interrupted".
PatternSearchOutcome PatternWordSearch(const PatternSearchRequest& request,
                                       PatternSearchSink& sink);

}  // namespace letterloom
