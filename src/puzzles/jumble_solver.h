#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "common/run_context.h"

namespace letterloom {

// The jumble solver: four scrambled words, the circled letter positions under each and the
// lengths of the answer's words. Every word is unscrambled against ENGLISH_SCRABBLE.DIC, the
// circled letters of the solutions are gathered into pools, each pool goes through one anagram
// run, and the phrases whose words have the answer's lengths are listed.

inline constexpr int kJumbleWordCount = 4;
inline constexpr int kJumbleBoxCount = 6;
inline constexpr std::size_t kMostAnswerWords = 5;
// Most distinct phrases collected from the anagram runs of one solve.
inline constexpr std::size_t kJumblePhraseLimit = 1'000'000;

struct JumbleInput {
    std::array<std::string, kJumbleWordCount> words;  // the scrambled words as typed (UTF-8)
    // marks[k][p]: letter position p + 1 of word k + 1 is circled. A mark past the end of its
    // word counts for nothing.
    std::array<std::array<bool, kJumbleBoxCount>, kJumbleWordCount> marks{};
    std::string answerLengths;  // the answer field: whole numbers separated by blanks
};

// The anagram settings of the solver's runs, as positions of the settings lists: maxwords
// (position + 1 words at most), minsize and maxsize (position p means p + 1 letters).
struct JumbleSizes {
    int maxWordsPosition = 0;
    int minSizePosition = 0;
    int maxSizePosition = 0;
};

// What one anagram run of a pool gives back to the solver.
struct JumbleAnagramResult {
    LineList phrases;      // one phrase per entry, its words separated by blanks
    bool stopped = false;  // the user stopped this run
};

// One anagram run: source phrase `pool`, made with `sizes` and ENGLISH_SCRABBLE.DIC.
using JumbleAnagramCall =
    std::function<JumbleAnagramResult(std::string_view pool, const JumbleSizes& sizes)>;

enum class JumblePage { Anagrams, Jumble };

// Where the solver shows its work. Log (of RunContext) appends a line to the solver's own log.
class JumbleSink : public RunContext {
  public:
    // A message for the user: a plain box with "OK", or one with an error icon.
    virtual void ShowMessage(std::string_view message, bool error) = 0;
    // Makes `name` the chosen dictionary; the choice stays after the run.
    virtual void SelectDictionary(std::string_view name) = 0;
    // Puts the upper-cased words back into their fields, keeping the circled positions.
    virtual void ShowWords(const std::array<std::string, kJumbleWordCount>& words) = 0;
    virtual void ClearLog() = 0;
    virtual void ShowPage(JumblePage page) = 0;
    // Sets the anagram source field, then the anagram settings, before the first run.
    virtual void SetAnagramSource(std::string_view pool) = 0;
    virtual void SelectAnagramSizes(const JumbleSizes& sizes) = 0;
};

struct JumbleOutcome {
    enum class End {
        Invalid,    // the inputs were refused with a message; nothing changed
        Aborted,    // a word had no anagram (or the dictionary could not be read)
        Completed,  // every pool was run (runs the user stopped included)
    };
    End end = End::Invalid;
    std::array<std::vector<std::string>, kJumbleWordCount> candidates;
    std::vector<std::string> pools;
    std::vector<std::size_t> answerLengths;
    std::vector<std::string> phrases;  // collected, sorted, without duplicates
    std::vector<std::string> answers;
    std::size_t stoppedRuns = 0;
    bool limitReached = false;  // more phrases than kJumblePhraseLimit came back
};

// Reads the answer field: one to five whole numbers, each from 1 to `markedLetters`. Returns
// false with a message for the user otherwise.
bool ParseAnswerLengths(std::string_view text, std::size_t markedLetters,
                        std::vector<std::size_t>& lengths, std::string& message);

// The circled positions that fall on a letter of their word: the length of every pool.
std::size_t MarkedLetterCount(const JumbleInput& input);

// Takes each word's candidate lists in step: pool j is made of the circled letters of entry j
// of every list, or of its last entry when the list is shorter. As many pools as the longest
// list has entries; none when a list is empty.
std::vector<std::string> BuildJumblePools(
    const std::array<std::vector<std::string>, kJumbleWordCount>& candidates,
    const std::array<std::array<bool, kJumbleBoxCount>, kJumbleWordCount>& marks);

// The answer line a phrase gives, or "" when it gives none. The phrase's words are taken length
// by length in the order the lengths were typed, each distinct word (case aside) once; the
// phrase counts only when its word lengths are the typed ones and no word repeats.
std::string JumbleAnswerLine(std::string_view phrase, const std::vector<std::size_t>& lengths);

// The whole solver run. `anagram` makes one anagram run per pool.
JumbleOutcome SolveJumble(const JumbleInput& input, const std::filesystem::path& dataFolder,
                          JumbleSink& sink, const JumbleAnagramCall& anagram);

}  // namespace letterloom
