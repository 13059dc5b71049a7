// letterloom-cli search: the pattern word search of the Word Search page, on the command line.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli_common.h"
#include "common/strings.h"
#include "puzzles/pattern_search.h"

namespace letterloom::cli {

namespace {

// Result lines go to standard output as they are found; the other lines of Memo1 and the
// message boxes go to standard error.
class TerminalPatternSink : public PatternSearchSink {
  public:
    void Log(std::string_view line) override {
        // Once the reader has gone (`| head`), the end of the run is no news.
        if (!Results().Closed())
            std::cerr << line << '\n' << std::flush;
    }
    void SetStatus(std::string_view) override {}
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    void ShowError(std::string_view message) override { PrintError(message); }
    void ClearResults() override {}
    void AppendResult(std::string_view line) override { Results().Line(line); }

  private:
    TerminalContext context_;
};

int Run(const GlobalOptions& globals, const std::vector<std::string>& pattern) {
    PatternSearchRequest request;
    request.dataFolder = ChooseDataFolder(globals);
    request.dictionary = ChooseDictionary(globals, request.dataFolder);
    // As the play button does: the field's text in capitals.
    request.fieldText = UpperAscii(JoinWords(pattern));
    // Every line is passed on at once and none is kept: no bound on their number.
    request.resultBudget = 0;
    TerminalPatternSink sink;
    const PatternSearchOutcome out = PatternWordSearch(request, sink);
    switch (out.end) {
        case PatternSearchOutcome::End::Invalid:
        case PatternSearchOutcome::End::Failed:
            return kExitError;
        case PatternSearchOutcome::End::Stopped:
            if (Results().Flush())
                std::cerr << "Search interrupted\n";
            return kExitStopped;
        case PatternSearchOutcome::End::Completed:
            break;
    }
    if (Results().Flush())
        std::cerr << "Search completed.  Found " << FormatThousands(out.count) << " matches.\n";
    return kExitOk;
}

void SetUpSearch(CLI::App& app, const GlobalOptions& globals, int& status) {
    auto pattern = std::make_shared<std::vector<std::string>>();
    CLI::App* command = app.add_subcommand(
        "search",
        "Prints the dictionary words that fit PATTERN, one per line, as the Word Search page "
        "lists them, as they are found. Wildcards: ? any one character, * any run of "
        "characters (none included), ! a vowel (AEIOU), ] a vowel or Y, & a consonant (Y "
        "included), [ a consonant other than Y; other characters stand for themselves. A "
        "pattern of two to five words separated by blanks prints every combination of "
        "words, one for each pattern word, ordered by the dictionary position of the first "
        "word, then the second, and so on. The completion line (\"Search completed.  Found N "
        "matches.\") goes to standard error. Quote the pattern for the shell: "
        "letterloom-cli search 'A&!&?!M'.");
    command
        ->add_option("PATTERN", *pattern,
                     "The pattern; the arguments are joined with single blanks and put in "
                     "capitals, as the Pattern field of the window would hold them. One "
                     "pattern word is matched with any blanks around it; six or more are "
                     "refused")
        ->required();
    command->callback([&globals, &status, pattern] { status = Run(globals, *pattern); });
}

[[maybe_unused]] const bool registered = RegisterCommand(20, SetUpSearch);

}  // namespace

}  // namespace letterloom::cli
