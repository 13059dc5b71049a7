#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "common/line_list.h"
#include "common/run_context.h"

namespace letterloom::cli {

// The data folder the window program uses: the portable folder beside the executable when its
// letterloom.ini says so, else Letterloom in the user's Documents. In a build tree the window
// program lives in the sibling folder "app"; its portable folder counts as well.
std::filesystem::path FindDataFolder();

// The dictionary chosen in the data folder's settings ("Dictionary" of section "Dictionary", a
// position among the listed dictionaries), else ENGLISH.DIC.
std::string SavedDictionary(const std::filesystem::path& dataFolder);

// --data, else the data folder the window program uses.
std::filesystem::path ChooseDataFolder(const GlobalOptions& globals);
// --dict in capitals, else the dictionary chosen in the settings of `dataFolder`.
std::string ChooseDictionary(const GlobalOptions& globals, const std::filesystem::path& dataFolder);

// The arguments joined with single blanks, as a field of the window would hold them.
std::string JoinWords(const std::vector<std::string>& words);

// Writes "letterloom-cli: MESSAGE" to standard error.
void PrintError(std::string_view message);

// Standard output for results, one per line. Lines are collected and written in large blocks; a
// block is also written once about 50 ms have passed since the last one, so that lines found
// slowly still reach a reader such as `head` promptly. When the reader closes the pipe, output
// stops quietly and Closed() becomes true.
class ResultOutput {
  public:
    ResultOutput();
    ResultOutput(const ResultOutput&) = delete;
    ResultOutput& operator=(const ResultOutput&) = delete;
    ~ResultOutput();

    void Line(std::string_view line);
    void Lines(const LineList& lines);
    // Writes what is collected when the last write is at least 50 ms ago.
    void FlushIfDue();
    // Writes what is collected; false when it could not be written (Closed() tells why).
    bool Flush();
    // True once the reader has gone away.
    bool Closed() const { return closed_; }
    // True once a write failed for another reason than a closed pipe.
    bool Failed() const { return failed_; }

  private:
    bool write();

    std::string buffer_;
    std::uint64_t lastWriteMs_ = 0;
    bool closed_ = false;
    bool failed_ = false;
};

// The program's one result output.
ResultOutput& Results();

// Makes Ctrl+C a stop request and a closed output pipe an error to notice instead of a signal.
void InstallSignalHandlers();
// True after Ctrl+C or once the result output is closed.
bool StopRequested();
// True after Ctrl+C.
bool Interrupted();

// A run context on the terminal: log lines go to standard error when asked for, status texts
// are dropped, yields write due output, and a stop is Ctrl+C or a closed output.
class TerminalContext : public RunContext {
  public:
    explicit TerminalContext(bool logToStderr = false) : log_(logToStderr) {}

    void Log(std::string_view line) override;
    void SetStatus(std::string_view) override {}
    void Yield() override { Results().FlushIfDue(); }
    bool StopRequested() const override { return cli::StopRequested(); }

  private:
    bool log_;
};

}  // namespace letterloom::cli
