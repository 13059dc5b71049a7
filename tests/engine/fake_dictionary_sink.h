/*
 * Records what the dictionary maintenance commands send through DictionaryToolSink in plain
 * vectors for tests to compare, and counts stats-page requests and yields. StopRequested always
 * answers false, so a command runs to its end.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wordlist/dictionary_maintenance.h"

namespace letterloom::testing {

// A sink of the dictionary maintenance commands over plain lists.
class FakeDictionarySink : public DictionaryToolSink {
  public:
    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<std::string> statuses;
    int statsPageShown = 0;
    int yields = 0;

    void Log(std::string_view line) override { log.emplace_back(line); }
    void SetStatus(std::string_view text) override { statuses.emplace_back(text); }
    void Yield() override { ++yields; }
    bool StopRequested() const override { return false; }
    void ShowStatsPage() override { ++statsPageShown; }
    void ClearLog() override { log.clear(); }
    void ShowError(std::string_view message) override { errors.emplace_back(message); }
};

}  // namespace letterloom::testing
