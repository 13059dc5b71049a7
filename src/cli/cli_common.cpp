/*
 * Supplies what every command shares: the data folder and dictionary from the global options or
 * the settings, error lines on standard error, buffered results on standard output, and Ctrl+C
 * handling. Results() hands out one ResultOutput that writes lines in blocks; a broken pipe marks
 * it closed, and StopRequested() then reports a stop just as a caught Ctrl+C does.
 * InstallSignalHandlers must run first, since ignoring SIGPIPE is what turns a vanished reader
 * into an EPIPE error the output can see.
 */
#include "cli_common.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <vector>

#include "common/data_folder.h"
#include "common/profile_file.h"
#include "common/strings.h"
#include "wordlist/word_list.h"

namespace letterloom::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::uint64_t kFlushIntervalMs = 50;

// Written only by OnInterrupt; volatile sig_atomic_t is the type the C and C++ standards let a
// signal handler store to.
volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) {
    gInterrupted = 1;
}

std::uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

fs::path FindDataFolder() {
    const fs::path exeDir = ExecutableFolder();
    // Only when the executable's own folder is not portable is the sibling "app" folder tried; the
    // error_code keeps a missing or unreadable folder from throwing.
    if (!ReadPortableFlag(exeDir)) {
        std::error_code ec;
        const fs::path app = exeDir.parent_path() / "app";
        if (fs::exists(app / "letterloom", ec) && ReadPortableFlag(app)) {
            return DecideDataFolder(app, true, UserDocumentsFolder());
        }
    }
    return DecideDataFolder(exeDir, ReadPortableFlag(exeDir), UserDocumentsFolder());
}

std::string SavedDictionary(const fs::path& dataFolder) {
    const std::vector<std::string> names = ListDictionaries(dataFolder);
    const int saved =
        ReadProfileInt(dataFolder / std::string(kSettingsFileName), "Dictionary", "Dictionary", -1);
    // The setting is a position, not a name: with names A.DIC and B.DIC, 1 gives B.DIC, while -1
    // (no setting) or 2 gives the default.
    if (saved >= 0 && static_cast<std::size_t>(saved) < names.size()) {
        return names[static_cast<std::size_t>(saved)];
    }
    return std::string(kDefaultDictionary);
}

fs::path ChooseDataFolder(const GlobalOptions& globals) {
    return globals.dataFolder ? fs::path(*globals.dataFolder) : FindDataFolder();
}

std::string ChooseDictionary(const GlobalOptions& globals, const fs::path& dataFolder) {
    return globals.dictionary ? UpperAscii(*globals.dictionary) : SavedDictionary(dataFolder);
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty())
            text.push_back(' ');
        text += w;
    }
    return text;
}

void PrintError(std::string_view message) {
    std::cerr << "letterloom-cli: " << message << '\n' << std::flush;
}

ResultOutput::ResultOutput() {
    buffer_.reserve(kBlockBytes);
}

ResultOutput::~ResultOutput() {
    Flush();
}

void ResultOutput::Line(std::string_view line) {
    if (closed_ || failed_)
        return;
    buffer_.append(line);
    buffer_.push_back('\n');
    // Writes once the buffer is within 4096 bytes of the reserved 1 MiB, so ordinary lines rarely
    // make it grow past its reservation.
    if (buffer_.size() >= kBlockBytes - 4096)
        write();
}

void ResultOutput::Lines(const LineList& lines) {
    for (std::size_t i = 0; i < lines.size() && !closed_ && !failed_; ++i)
        Line(lines[i]);
}

void ResultOutput::FlushIfDue() {
    // With the last write at 1000 ms, a call at 1049 ms waits and one at 1050 ms writes.
    if (!buffer_.empty() && NowMs() - lastWriteMs_ >= kFlushIntervalMs)
        write();
}

bool ResultOutput::Flush() {
    return write();
}

bool ResultOutput::write() {
    // The clock restarts even when nothing can be written, so a failed output is not retried on
    // every FlushIfDue.
    lastWriteMs_ = NowMs();
    if (closed_ || failed_) {
        // After a broken pipe or a failure, collected lines are dropped rather than kept.
        buffer_.clear();
        return false;
    }
    if (!buffer_.empty()) {
        // errno is cleared so that EPIPE left by this fwrite can be told apart from a value left
        // by an earlier call.
        errno = 0;
        const std::size_t size = buffer_.size();
        const std::size_t n = std::fwrite(buffer_.data(), 1, size, stdout);
        buffer_.clear();
        if (n != size) {
            (errno == EPIPE ? closed_ : failed_) = true;
            return false;
        }
    }
    // Runs even with an empty buffer, so Flush() also pushes out anything stdio itself still
    // holds.
    if (std::fflush(stdout) != 0) {
        (errno == EPIPE ? closed_ : failed_) = true;
        return false;
    }
    return true;
}

ResultOutput& Results() {
    // A function-local static, destroyed at exit, whose destructor writes the last collected
    // lines.
    static ResultOutput output;
    return output;
}

void InstallSignalHandlers() {
    std::signal(SIGINT, OnInterrupt);
#if defined(SIGPIPE)
    // Ignored so that writing to a closed pipe fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool Interrupted() {
    return gInterrupted != 0;
}

bool StopRequested() {
    // A closed output counts as a stop, so a long search piped into a reader that quits early ends
    // instead of running on unseen.
    return Interrupted() || Results().Closed();
}

void TerminalContext::Log(std::string_view line) {
    if (log_)
        std::cerr << line << '\n';
}

}  // namespace letterloom::cli
