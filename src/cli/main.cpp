// letterloom-cli: the anagram run of the window, on the command line.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "anagram/anagram_run.h"
#include "cli_options.h"
#include "common/strings.h"
#include "data_location.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnInterrupt(int) {
    gStop = 1;
}

// Reports to the terminal: messages and, when asked, the log go to standard error; results are
// printed by main once the run is over.
class TerminalSink : public letterloom::AnagramSink {
  public:
    explicit TerminalSink(bool stats) : stats_(stats) {}

    bool failed = false;

    void Log(std::string_view line) override {
        if (stats_)
            std::cerr << line << '\n';
    }
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return gStop != 0; }
    void ShowError(std::string_view message) override {
        failed = true;
        std::cerr << "letterloom-cli: " << message << '\n';
    }
    void ClearStopRequest() override {}
    void ShowPage(letterloom::AnagramPage) override {}
    void ClearViews() override {}
    void SetLexigramResults(const letterloom::LineList&) override {}
    void SetLexigramLabel(std::string_view) override {}
    void AppendAnagramResult(std::string_view) override {}
    void SetAnagramResults(const letterloom::LineList&) override {}
    void SetAnagramLabel(std::string_view) override {}
    void SetSourceText(std::string_view) override {}
    void SelectSizes(int, int) override {}
    void SetInputsEnabled(bool) override {}

  private:
    bool stats_;
};

bool PrintLines(const letterloom::LineList& lines) {
    std::string chunk;
    chunk.reserve(1 << 20);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        chunk.append(lines[i]);
        chunk.push_back('\n');
        if (chunk.size() >= (1 << 20) - 4096) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), stdout) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    if (!chunk.empty() && std::fwrite(chunk.data(), 1, chunk.size(), stdout) != chunk.size()) {
        return false;
    }
    return std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace letterloom;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = cli::ParseOptions(args, error);
    if (!options) {
        std::cerr << "letterloom-cli: " << error << "\nTry 'letterloom-cli --help'.\n";
        return 2;
    }
    if (options->command == cli::Command::Help) {
        std::cout << cli::UsageText();
        return 0;
    }
    try {
        AnagramRequest request;
        request.dataFolder = options->dataFolder ? std::filesystem::path(*options->dataFolder)
                                                 : cli::FindDataFolder();
        request.dictionary = options->dictionary ? UpperAscii(*options->dictionary)
                                                 : cli::SavedDictionary(request.dataFolder);
        request.sourceText = options->phrase;
        // As in the settings dialog: size item p reads p + 1, and the lists run to the number
        // of characters typed.
        const auto typed = static_cast<int>(CharLength(options->phrase));
        request.minSizePosition = options->minSize ? *options->minSize - 1 : 0;
        request.maxSizePosition = options->maxSize ? *options->maxSize - 1 : typed - 1;
        request.maxWordsPosition = options->maxWords - 1;
        request.saveResults = options->save;
        request.lexigramsOnly = options->command == cli::Command::Lexigrams;

        std::signal(SIGINT, OnInterrupt);
        TerminalSink sink(options->stats);
        const AnagramOutcome out = RunAnagram(request, sink);
        switch (out.end) {
            case AnagramOutcome::End::Invalid:
            case AnagramOutcome::End::Failed:
                return 2;
            case AnagramOutcome::End::Stopped:
                std::cerr << "letterloom-cli: stopped\n";
                return 130;
            case AnagramOutcome::End::Completed:
                break;
        }
        if (out.limitReached) {
            std::cerr << "letterloom-cli: the phrase limit was reached; the list is not complete\n";
        }
        if (!PrintLines(request.lexigramsOnly ? out.lexigrams : out.phrases)) {
            std::cerr << "letterloom-cli: cannot write the results\n";
            return 2;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "letterloom-cli: " << e.what() << '\n';
        return 2;
    }
}
