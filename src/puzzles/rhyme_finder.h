#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/line_list.h"
#include "common/run_context.h"

namespace letterloom {

// The rhyme finder of the Rhyming page. The pronunciation file "rhyme.txt" gives one word per
// line: the word in capitals, blanks, then its phonemes separated by single blanks. A line's
// pieces are its non-empty parts between blanks: the word, then the phonemes. Two words rhyme
// when their lines end in the same last few phonemes.

inline constexpr std::string_view kPronunciationFile = "rhyme.txt";
inline constexpr int kMostRhymePhonemes = 5;

// True when `line` is the line of `word`: it begins with the word followed by one blank.
bool IsWordLine(std::string_view line, std::string_view word);

// The rhyme key of a line: its last `pieces` pieces in their order, joined by single blanks,
// with characters of code 32 or less removed from both ends. Nothing when the line has fewer
// pieces, or when nothing is left of them after trimming.
std::optional<std::string> RhymeKey(std::string_view line, int pieces);

// True when `line` rhymes with the key: its text ends with exactly the key's characters.
inline bool IsRhymingLine(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && line.substr(line.size() - key.size()) == key;
}

// The first piece of a line (its word); empty for a line of blanks.
std::string_view LineWord(std::string_view line);

// Where the finder shows its work. Log (of RunContext) writes a line to Memo2 that is not a
// rhyme: that the word was not found, a failure, the empty line and "Search interrupted".
class RhymeSink : public RunContext {
  public:
    // Empties Memo2.
    virtual void ClearResults() = 0;
    // One rhyming word at the end of Memo2.
    virtual void AppendResult(std::string_view word) = 0;
};

struct RhymeOutcome {
    enum class End {
        Failed,     // the pronunciation file could not be read
        NotFound,   // the word has no line
        TooShort,   // the word's line has fewer pieces than the number of phonemes asked for
        Stopped,    // the user stopped the search
        Completed,  // every rhyming line was listed
    };
    End end = End::Failed;
    std::string key;        // the rhyme key used
    std::size_t count = 0;  // rhyming words written
};

// The rhymes of `word` (already trimmed and in capitals) over the lines of a pronunciation file:
// the word's line found, its key taken from the last `phonemes` pieces (the last line of the
// word decides), then every line that ends with the key, in file order. Sets the status texts
// from "Looking for " + word on; yields and looks at the stop flag every few hundred lines of
// the second pass.
RhymeOutcome FindRhymesInLines(const LineList& lines, std::string_view word, int phonemes,
                               RhymeSink& sink);

// The whole run of the play button: clears Memo2, reads dataFolder/rhyme.txt ("Loading
// dictionary", "Dicitonary loaded") and finds the rhymes; ends with the status
// "N words found that rhyme with WORD".
RhymeOutcome FindRhymes(const std::filesystem::path& dataFolder, std::string_view word,
                        int phonemes, RhymeSink& sink);

}  // namespace letterloom
