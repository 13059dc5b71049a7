// letterloom-cli rhymes: the rhyme finder of the Rhyming page, on the command line.
#include <iostream>
#include <memory>
#include <string>

#include "cli_common.h"
#include "common/strings.h"
#include "puzzles/rhyme_finder.h"

namespace letterloom::cli {

namespace {

// Rhyming words go to standard output as they are found; the other lines of Memo2 go to
// standard error.
class TerminalRhymeSink : public RhymeSink {
  public:
    void Log(std::string_view line) override {
        // Once the reader has gone (`| head`), the end of the run is no news.
        if (!Results().Closed())
            std::cerr << line << '\n' << std::flush;
    }
    void SetStatus(std::string_view) override {}
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    void ClearResults() override {}
    void AppendResult(std::string_view word) override { Results().Line(word); }

  private:
    TerminalContext context_;
};

struct RhymesOptions {
    std::string word;
    int phonemes = 2;
};

int Run(const GlobalOptions& globals, const RhymesOptions& options) {
    // As the play button does: trimmed and in capitals.
    const std::string word = UpperAscii(Trim(options.word));
    TerminalRhymeSink sink;
    const RhymeOutcome out = FindRhymes(ChooseDataFolder(globals), word, options.phonemes, sink);
    switch (out.end) {
        case RhymeOutcome::End::Failed:
        case RhymeOutcome::End::NotFound:
        case RhymeOutcome::End::TooShort:
            return kExitError;
        case RhymeOutcome::End::Stopped:
            return kExitStopped;
        case RhymeOutcome::End::Completed:
            break;
    }
    if (Results().Flush())
        std::cerr << out.count << " words found that rhyme with " << word << '\n';
    return kExitOk;
}

void SetUpRhymes(CLI::App& app, const GlobalOptions& globals, int& status) {
    auto options = std::make_shared<RhymesOptions>();
    CLI::App* command = app.add_subcommand(
        "rhymes",
        "Prints the words that rhyme with WORD, one per line in the order of rhyme.txt, as "
        "the Rhyming page lists them: the words whose lines in the data folder's rhyme.txt "
        "end with the last N pieces of WORD's line (its last N phonemes). The dictionary is "
        "not used. The count (\"N words found that rhyme with WORD\") goes to standard "
        "error; a word that is not in rhyme.txt is an error.");
    command
        ->add_option("--phonemes", options->phonemes, "How many final phonemes must agree, 1 to 5")
        ->type_name("N")
        ->check(CLI::Range(1, kMostRhymePhonemes).description(""))
        ->capture_default_str();
    command
        ->add_option("WORD", options->word,
                     "The word to rhyme; trimmed and put in capitals, as the window does")
        ->required();
    command->callback([&globals, &status, options] { status = Run(globals, *options); });
}

[[maybe_unused]] const bool registered = RegisterCommand(21, SetUpRhymes);

}  // namespace

}  // namespace letterloom::cli
