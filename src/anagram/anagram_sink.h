#pragma once

#include <string_view>

#include "common/line_list.h"
#include "common/run_context.h"

namespace letterloom {

// The inner pages of the Anagrams page.
enum class AnagramPage { Stats, Lexigrams, Anagrams };

// Where an anagram run shows its work. Log writes to the StatsLog; the window implements the
// rest over its widgets, the command-line tool and the tests over plain lists.
class AnagramSink : public RunContext {
  public:
    // A message for the user; the window shows it in a modal box with an error icon and "OK".
    virtual void ShowError(std::string_view message) = 0;
    // Clears the stop request (a click while the settings dialog was open does not count).
    virtual void ClearStopRequest() = 0;
    virtual void ShowPage(AnagramPage page) = 0;
    // Clears LexigramResults, AnagramResults and the StatsLog.
    virtual void ClearViews() = 0;
    virtual void SetLexigramResults(const LineList& words) = 0;
    virtual void SetLexigramLabel(std::string_view text) = 0;
    // One phrase at the end of AnagramResults (the search's progress display).
    virtual void AppendAnagramResult(std::string_view phrase) = 0;
    // Replaces the lines of AnagramResults.
    virtual void SetAnagramResults(const LineList& phrases) = 0;
    virtual void SetAnagramLabel(std::string_view text) = 0;
    // Replaces the text of the source field; its change handler rebuilds the size lists.
    virtual void SetSourceText(std::string_view text) = 0;
    // Selects the given positions of minsize and maxsize (-1: no selection).
    virtual void SelectSizes(int minPosition, int maxPosition) = 0;
    // false disables Edit1, minsize, maxsize, ShowAnagramProgress and maxwords; true enables
    // them and Dictionaries.
    virtual void SetInputsEnabled(bool enabled) = 0;
};

}  // namespace letterloom
