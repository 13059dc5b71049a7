#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace letterloom {

// What a running tool may do besides computing: write lines to its own view, set the status
// text, yield to the user interface, and look at the stop flag. The window implements it over
// its widgets; the command-line tool and the tests implement it over plain streams and lists.
class RunContext {
  public:
    virtual ~RunContext() = default;

    // Appends one line to the tool's own view (the StatsLog for the anagram tools).
    virtual void Log(std::string_view line) = 0;
    // Sets the status text without yielding.
    virtual void SetStatus(std::string_view text) = 0;
    // Processes pending window events; a stop click can arrive only here.
    virtual void Yield() = 0;
    // True once the user asked the running tool to stop.
    virtual bool StopRequested() const = 0;

    // Milliseconds of a monotonic clock.
    virtual std::uint64_t NowMs() const;
    // The current time of day in the user's long time format.
    virtual std::string TimeOfDay() const;

    // Sets the status text, then yields.
    void ShowStatus(std::string_view text) {
        SetStatus(text);
        Yield();
    }
};

// A context that records nothing and never stops: for callers that only want the result.
class SilentContext : public RunContext {
  public:
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
};

}  // namespace letterloom
