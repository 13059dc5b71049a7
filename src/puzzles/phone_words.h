#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "common/run_context.h"
#include "wordlist/word_list.h"

namespace letterloom {

// Phone-number words: every letter string a telephone number stands for on a keypad (a
// combination, one letter per digit, counted like an odometer), and every way of writing each
// combination as one to three dictionary words ("phone anagrams").

inline constexpr std::size_t kMostPhoneDigits = 15;
// Most result lines of one run: about 25 MB of text in the view and as much in the file.
inline constexpr std::uint64_t kPhoneResultLimit = 1'000'000;
// Most combinations listed with "Show combos": a 15-digit number has up to 4^15 (over a
// billion) of them, which no view or file could hold; a million lines are about 17 MB.
inline constexpr std::uint64_t kPhoneComboListLimit = 1'000'000;

inline constexpr std::string_view kPhoneTooLongMessage =
    "Cannot process numbers longer than 15 digits";
inline constexpr std::string_view kPhoneAbortedMessage = "Search aborted";
inline constexpr std::string_view kPhoneResultKind = "PhoneAnagrams";

// The letter groups of the ten digits, in the order that fixes the order of the combinations.
// A digit with an empty group is dropped from the number.
struct PhoneKeypad {
    std::array<std::string, 10> groups;
};

// Layout 0 has 7=PRS and 9=WXY; any other index selects 7=PQRS and 9=WXYZ. With `include10`
// the digits 0 and 1 stand for themselves; otherwise they are dropped.
PhoneKeypad MakePhoneKeypad(int layout, bool include10);

// The characters of `typed` whose digit has a letter group, in order.
std::string PhoneDigitString(std::string_view typed, const PhoneKeypad& keypad);

// Every digit's whole letter group, in the order of `digits`: the letters a word may use.
std::string KeypadLettersText(std::string_view digits, const PhoneKeypad& keypad);

// The number of combinations: the product of the group sizes; 0 for no digits.
std::uint64_t PhoneCombinationCount(std::string_view digits, const PhoneKeypad& keypad);

// "42%" after combination `index` of `count`. One combination alone reads 100%.
std::string PhoneProgressText(std::uint64_t index, std::uint64_t count);

// The combinations of a digit string one at a time, in odometer order: the first position
// changes slowest, each position runs through its group in order. Nothing but the current
// combination is held.
class PhoneCombinations {
  public:
    PhoneCombinations(std::string_view digits, const PhoneKeypad& keypad);
    // The next combination into `out`; false when all were given.
    bool Next(std::string& out);

  private:
    std::vector<const std::string*> groups_;
    std::vector<std::uint8_t> rank_;
    std::string current_;
    bool started_ = false;
    bool done_ = false;
};

// One result: one to three entries of the word list, indices in writing order.
struct PhoneMatch {
    std::uint64_t combination = 0;  // the combination's place in odometer order, from 0
    std::uint32_t wordCount = 0;
    std::array<std::uint32_t, 3> words{};
};

// The words separated by single blanks, into `out`.
void PhoneMatchText(const PhoneMatch& match, const WordList& words, std::string& out);

// Finds every way of writing each combination of `digits` as one to three entries of `words`,
// and gives them in this order: combination by combination in odometer order; within one
// combination by the first word's place in `words`, then the second's, then the third's. That is
// the order of walking every combination through the list three levels deep, but the work here
// grows with the results rather than with the combinations: the entries are indexed by the
// digits they spell, each stretch of the number gets its entries, and the splits of the number
// into one to three stretches are merged in combination order. `digits` is a digit string as
// PhoneDigitString gives it, of at most 15 digits (a longer one has no results). `words` must
// outlive the search.
class PhoneMatcher {
  public:
    PhoneMatcher(const WordList& words, std::string_view digits, const PhoneKeypad& keypad);
    ~PhoneMatcher();
    PhoneMatcher(const PhoneMatcher&) = delete;
    PhoneMatcher& operator=(const PhoneMatcher&) = delete;

    // The next result; false when there are no more.
    bool Next(PhoneMatch& match);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// What one run of the Phone page reads.
struct PhoneRequest {
    std::string number;  // the text of Edit2 as typed
    int layout = 0;      // the selected item of KeyPadCombo
    bool include10 = false;
    bool showCombos = false;
    std::filesystem::path dataFolder;
    std::string dictionary;  // ChosenDictionary
    bool saveResults = true;
    std::uint64_t resultLimit = kPhoneResultLimit;
    std::uint64_t comboListLimit = kPhoneComboListLimit;
};

struct PhoneOutcome {
    enum class End {
        Invalid,  // no usable dictionary; a message was shown and nothing changed
        TooLong,  // more than 15 digits
        Stopped,  // the user stopped the run ("Search aborted")
        Failed,   // the dictionary or the result file could not be read or written (shown)
        Completed,
    };
    End end = End::Invalid;
    std::string digits;
    std::uint64_t combinations = 0;
    std::uint64_t combosListed = 0;
    bool combosCut = false;  // more combinations than the listing limit
    std::uint64_t results = 0;
    bool limitReached = false;  // the search stopped at the result limit
    std::filesystem::path file;
};

// Where a phone run shows its work. Log (of RunContext) appends a line to the page's panel.
class PhoneSink : public RunContext {
  public:
    virtual void ClearView() = 0;
    virtual void ClearStopRequest() = 0;
    // A message for the user; the window shows it in a modal box with an error icon.
    virtual void ShowError(std::string_view message) = 0;
    // One combination, as soon as it is made (only with "Show combos").
    virtual void AppendCombination(std::string_view combination) = 0;
    // Replaces the panel by the combination list: its heading line, the combinations and, when
    // the list was cut, a line saying so.
    virtual void ShowCombinationList(const LineList& lines) = 0;
    // One result line.
    virtual void AppendResult(std::string_view line) = 0;
    // The result file was written: the list of previous results may read its folder again.
    virtual void ResultFileSaved(const std::filesystem::path& file) = 0;
};

// Narrows `words` for the digit string: entries of at most its length; with `include10` the
// entries "0" and "1" put in front (with empty tags, so that `tags` stays paired); then the
// entries within the keypad letters of the digits.
void NarrowPhoneWords(WordList& words, TagList* tags, std::string_view digits,
                      const PhoneKeypad& keypad, bool include10, RunContext& ctx);

// The whole run of the Phone page, from the number to the shown and saved results.
PhoneOutcome RunPhoneWords(const PhoneRequest& request, PhoneSink& sink);

}  // namespace letterloom
