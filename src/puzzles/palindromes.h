#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "common/run_context.h"
#include "wordlist/word_list.h"

namespace letterloom {

// The palindrome finder: the palindromes of one to four dictionary words, listed in the page's
// panel as they are found and saved under Output/Palindromes.

// True when the text equals itself read backwards, character by character (a character is a
// code point); a one-letter text is a palindrome.
bool IsPalindrome(std::string_view text);

// Whether a first and a last word can begin and end a palindrome of three or four words: the
// shorter of the two, read backwards, equals the facing end of the longer (the first word's
// start, the last word's end). Every palindrome's outer pair fits, so a pair that does not is
// passed over.
bool OuterPairFits(std::string_view first, std::string_view last);

// Appends the characters of a UTF-8 text as code points. A byte that belongs to no well-formed
// sequence is a character of its own, 0x110000 + the byte, unlike any code point.
void AppendCharacters(std::string_view text, std::vector<char32_t>& out);

// Most bytes of result text one run keeps (the lines without their line ends). The panel holds
// them, and the saved file is written from the same rows: about twice this at the end of a run.
inline constexpr std::uint64_t kPalindromeTextLimit = 100ull << 20;

// The result lines of a search over a word list, in order, at most `textLimit` bytes of them:
// what the page lists for `wordCount` words (1 to 4).
std::vector<std::string> FindPalindromeLines(const WordList& words, int wordCount,
                                             std::uint64_t textLimit = kPalindromeTextLimit);

// Where a run shows its work. Log (of RunContext) appends a line to the page's panel.
class PalindromeSink : public RunContext {
  public:
    virtual void ClearLog() = 0;
    // Appends result lines to the panel, in order; a run hands them over in blocks.
    virtual void AppendResults(const LineList& lines) = 0;
    // A line of the run's outcome (the completion, the time taken, the saved file, the stop and
    // the bound): a panel line like any other unless the sink shows outcomes elsewhere.
    virtual void LogOutcome(std::string_view line) { Log(line); }
    // A message for the user; the window shows it in a box with an error icon and "OK".
    virtual void ShowError(std::string_view message) = 0;
    // The result file was written: a list of the results folder reads it again.
    virtual void ResultFileSaved(const std::filesystem::path& file) = 0;
};

struct PalindromeRequest {
    int wordCount = 2;  // 1 to 4: the item of ComboBox2
    std::filesystem::path dataFolder;
    std::string dictionary;  // ChosenDictionary, e.g. "ENGLISH.DIC"
    bool saveResults = true;
    std::uint64_t textLimit = kPalindromeTextLimit;
};

struct PalindromeOutcome {
    enum class End {
        Invalid,    // refused with a message before anything changed
        Failed,     // the dictionary or the result file could not be read or written (shown)
        Stopped,    // the user stopped the search
        Completed,  // searched and, when asked, saved
    };
    End end = End::Invalid;
    std::uint64_t found = 0;
    bool limitReached = false;
    std::filesystem::path file;  // the result file, also when none was written
};

// DataFolder/Output/Palindromes/<prefix><language>.txt, the prefix being "N word palindromes "
// for N = 1 to 3 and nothing for four words.
std::filesystem::path PalindromeFilePath(const std::filesystem::path& dataFolder,
                                         std::string_view dictionary, int wordCount);

// The whole run of the Palindromes page: load, search, report, save.
PalindromeOutcome PalindromeSearch(const PalindromeRequest& request, PalindromeSink& sink);

}  // namespace letterloom
