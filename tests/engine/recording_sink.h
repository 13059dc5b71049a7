#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "anagram/anagram_sink.h"

namespace letterloom::testing {

// An anagram sink over plain lists: records every line, text and state an anagram run shows.
class RecordingSink : public AnagramSink {
  public:
    std::vector<std::string> log;            // the StatsLog
    std::vector<std::string> errors;         // message boxes
    std::vector<std::string> statusAtYield;  // the status text at every yield
    std::vector<std::string> statuses;       // every status text set
    std::string status;
    std::vector<std::string> lexigrams;
    std::vector<std::string> anagrams;
    std::string lexigramLabel, anagramLabel;
    std::string sourceText;
    int minSize = -2, maxSize = -2;
    std::vector<bool> enabledChanges;
    std::vector<AnagramPage> pages;
    int yields = 0;
    int clears = 0;
    bool stop = false;
    mutable std::uint64_t clock = 0;
    std::uint64_t tick = 0;  // added to the clock at every reading
    // Runs at every yield, after it has been counted: the place where a test clicks "stop".
    std::function<void(RecordingSink&)> onYield;

    void Log(std::string_view line) override { log.emplace_back(line); }
    void SetStatus(std::string_view text) override {
        status = text;
        statuses.emplace_back(text);
    }
    void Yield() override {
        ++yields;
        statusAtYield.push_back(status);
        if (onYield)
            onYield(*this);
    }
    bool StopRequested() const override { return stop; }
    std::uint64_t NowMs() const override { return clock += tick; }
    std::string TimeOfDay() const override { return "12:34:56"; }

    void ShowError(std::string_view message) override { errors.emplace_back(message); }
    void ClearStopRequest() override { stop = false; }
    void ShowPage(AnagramPage page) override { pages.push_back(page); }
    void ClearViews() override {
        ++clears;
        log.clear();
        lexigrams.clear();
        anagrams.clear();
    }
    void SetLexigramResults(const LineList& words) override { lexigrams = words.to_vector(); }
    void SetLexigramLabel(std::string_view text) override { lexigramLabel = text; }
    void AppendAnagramResult(std::string_view phrase) override { anagrams.emplace_back(phrase); }
    void SetAnagramResults(const LineList& phrases) override { anagrams = phrases.to_vector(); }
    void SetAnagramLabel(std::string_view text) override { anagramLabel = text; }
    void SetSourceText(std::string_view text) override { sourceText = text; }
    void SelectSizes(int minPosition, int maxPosition) override {
        minSize = minPosition;
        maxSize = maxPosition;
    }
    void SetInputsEnabled(bool enabled) override { enabledChanges.push_back(enabled); }
};

}  // namespace letterloom::testing
