// letterloom-cli palindromes: the palindrome finder of the Palindromes page, on the command line.
#include <iostream>
#include <memory>
#include <string>

#include "cli_common.h"
#include "puzzles/palindromes.h"

namespace letterloom::cli {

namespace {

// Result lines go to standard output as they are found; the run's outcome (the completion, the
// time taken, the saved file, a stop) and messages go to standard error. The panel's other
// lines are the window's alone.
class TerminalPalindromeSink : public PalindromeSink {
  public:
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    void ClearLog() override {}
    void AppendResults(const LineList& lines) override { Results().Lines(lines); }
    void LogOutcome(std::string_view line) override {
        // Nobody reads on once the output is closed, and the results come first.
        if (Results().Closed() || !Results().Flush())
            return;
        std::cerr << line << '\n' << std::flush;
    }
    void ShowError(std::string_view message) override { PrintError(message); }
    void ResultFileSaved(const std::filesystem::path&) override {}

  private:
    TerminalContext context_;
};

struct PalindromeOptions {
    int words = 2;
    bool save = false;
};

int Run(const GlobalOptions& globals, const PalindromeOptions& options) {
    PalindromeRequest request;
    request.wordCount = options.words;
    request.dataFolder = ChooseDataFolder(globals);
    request.dictionary = ChooseDictionary(globals, request.dataFolder);
    request.saveResults = options.save;
    TerminalPalindromeSink sink;
    const PalindromeOutcome out = PalindromeSearch(request, sink);
    Results().Flush();
    switch (out.end) {
        case PalindromeOutcome::End::Invalid:
        case PalindromeOutcome::End::Failed:
            return kExitError;
        case PalindromeOutcome::End::Stopped:
            // A reader that went away (`| head`) ends the run quietly.
            return Results().Closed() ? kExitOk : kExitStopped;
        case PalindromeOutcome::End::Completed:
            break;
    }
    if (Results().Failed()) {
        PrintError("the results could not be written to standard output");
        return kExitError;
    }
    return kExitOk;
}

void SetUpPalindromes(CLI::App& app, const GlobalOptions& globals, int& status) {
    auto options = std::make_shared<PalindromeOptions>();
    CLI::App* command = app.add_subcommand(
        "palindromes",
        "Prints the palindromes of N dictionary words, one per line as they are found, as the "
        "Palindromes page lists them: word sequences whose letters, joined, read the same "
        "backwards. They come by the shared first and last letter A to Z, then by the places "
        "of the first, the last and the middle words in the dictionary; words may repeat. The "
        "completion (count and time taken) goes to standard error.");
    command->add_option("--words", options->words, "N words per palindrome (1 to 4)")
        ->type_name("N")
        ->check(CLI::Range(1, 4).description(""))
        ->capture_default_str();
    command->add_flag("--save", options->save,
                      "Also write the result file to Output/Palindromes of the data folder, as "
                      "the program does");
    command->callback([&globals, &status, options] { status = Run(globals, *options); });
}

[[maybe_unused]] const bool registered = RegisterCommand(40, SetUpPalindromes);

}  // namespace

}  // namespace letterloom::cli
