// letterloom-cli anagram / lexigrams: the anagram run of the window, on the command line.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "anagram/anagram_run.h"
#include "anagram/phrase_search.h"
#include "cli_common.h"
#include "common/strings.h"

namespace letterloom::cli {

namespace {

// Reports to the terminal: messages and, when asked, the log go to standard error; results are
// printed once the run is over.
class TerminalAnagramSink : public AnagramSink {
  public:
    // The stats flag is passed to the context, which Log and StopRequested go through.
    explicit TerminalAnagramSink(bool stats) : context_(stats) {}

    void Log(std::string_view line) override { context_.Log(line); }
    // Every view call is a no-op; results are printed from the outcome after RunAnagram returns,
    // not as they arrive.
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return context_.StopRequested(); }
    void ShowError(std::string_view message) override { PrintError(message); }
    void ClearStopRequest() override {}
    void ShowPage(AnagramPage) override {}
    void ClearViews() override {}
    void SetLexigramResults(const LineList&) override {}
    void SetLexigramLabel(std::string_view) override {}
    void AppendAnagramResult(std::string_view) override {}
    void SetAnagramResults(const LineList&) override {}
    void SetAnagramLabel(std::string_view) override {}
    void SetSourceText(std::string_view) override {}
    void SelectSizes(int, int) override {}
    void SetInputsEnabled(bool) override {}

  private:
    TerminalContext context_;
};

struct AnagramOptions {
    std::vector<std::string> words;
    // Run turns this into the position maxWords - 1, so the default of 3 becomes position 2.
    int maxWords = 3;
    // Unset sizes mean the whole range: minimum position 0 and maximum position one less than the
    // phrase's character count.
    std::optional<int> minSize;
    std::optional<int> maxSize;
    bool save = false;
    bool stats = false;
    int threads = 0;  // 0: the machine's cores
};

int Run(const GlobalOptions& globals, const AnagramOptions& options, bool lexigramsOnly) {
    AnagramRequest request;
    request.dataFolder = ChooseDataFolder(globals);
    request.dictionary = ChooseDictionary(globals, request.dataFolder);
    request.sourceText = JoinWords(options.words);
    // As in the settings dialog: size item p reads p + 1, and the lists run to the number of
    // characters typed.
    const auto typed = static_cast<int>(CharLength(request.sourceText));
    request.minSizePosition = options.minSize ? *options.minSize - 1 : 0;
    request.maxSizePosition = options.maxSize ? *options.maxSize - 1 : typed - 1;
    request.maxWordsPosition = options.maxWords - 1;
    request.saveResults = options.save;
    request.lexigramsOnly = lexigramsOnly;
    request.threads = options.threads;

    TerminalAnagramSink sink(options.stats);
    const AnagramOutcome out = RunAnagram(request, sink);
    // Only Completed goes on to print results. A stopped run returns its own exit code after
    // saying so on standard error.
    switch (out.end) {
        case AnagramOutcome::End::Invalid:
        case AnagramOutcome::End::Failed:
            return kExitError;
        case AnagramOutcome::End::Stopped:
            PrintError("stopped");
            return kExitStopped;
        case AnagramOutcome::End::Completed:
            break;
    }
    // A completed run that hit the phrase limit still prints its partial list, with a warning on
    // standard error first.
    if (out.limitReached)
        PrintError("the phrase limit was reached; the list is not complete");
    // Lexigrams mode prints the sub-word list; otherwise the phrases are printed.
    Results().Lines(lexigramsOnly ? out.lexigrams : out.phrases);
    return kExitOk;
}

void AddSizeOptions(CLI::App& command, AnagramOptions& options) {
    // The range from 1 to 1 << 30 keeps sizes positive, and the empty description keeps the range
    // text out of the help.
    command.add_option("--min-size", options.minSize, "Sub-words of at least N letters only")
        ->type_name("N")
        ->check(CLI::Range(1, 1 << 30).description(""));
    command
        .add_option("--max-size", options.maxSize,
                    "Sub-words of at most N letters only (default: no limit)")
        ->type_name("N")
        ->check(CLI::Range(1, 1 << 30).description(""));
    command.add_flag("--save", options.save,
                     "Also write the result files to Output/Lexigrams and Output/Anagrams of the "
                     "data folder, as the program does");
    command.add_flag("--stats", options.stats,
                     "Write the run's log (counts and timings) to standard error");
    // As a required positional vector, PHRASE takes all remaining words, and CLI11 rejects a call
    // without any.
    command
        .add_option("PHRASE", options.words,
                    "The source phrase; its words are joined with single blanks and, as in the "
                    "window, only its letters A-Z count (in capitals)")
        ->required();
}

void SetUpAnagram(CLI::App& app, const GlobalOptions& globals, int& status) {
    // The options live in a shared_ptr captured by the callback, since they must survive this
    // function until the subcommand runs. globals and status are captured by reference and must
    // also outlive the parse.
    auto options = std::make_shared<AnagramOptions>();
    CLI::App* command = app.add_subcommand(
        "anagram",
        "Prints the anagram phrases of PHRASE, one per line, as the Anagrams page shows them: "
        "combinations of 1 to N dictionary words that use exactly the phrase's letters. With "
        "ENGLISH.DIC and ENGLISH_SCRABBLE.DIC the words of each phrase and the phrases are "
        "sorted; with other dictionaries they come in the order found.");
    command->add_option("--max-words", options->maxWords, "At most N words per phrase (1 to 5)")
        ->type_name("N")
        ->check(CLI::Range(1, 5).description(""))
        ->capture_default_str();
    command
        ->add_option("--threads", options->threads,
                     "Search with N worker threads (default: one per core, here " +
                         std::to_string(MachineWorkers()) + ")")
        ->type_name("N")
        ->check(CLI::Range(1, 1024).description(""));
    AddSizeOptions(*command, *options);
    // The callback runs only when this subcommand was chosen, and it writes Run's exit code into
    // status.
    command->callback([&globals, &status, options] { status = Run(globals, *options, false); });
}

// lexigrams adds no --max-words or --threads option, so those keep their defaults of 3 and 0.
void SetUpLexigrams(CLI::App& app, const GlobalOptions& globals, int& status) {
    auto options = std::make_shared<AnagramOptions>();
    CLI::App* command = app.add_subcommand(
        "lexigrams",
        "Prints the lexigram sub-words of PHRASE (every dictionary word that can be spelled "
        "from its letters), one per line, in dictionary order.");
    AddSizeOptions(*command, *options);
    command->callback([&globals, &status, options] { status = Run(globals, *options, true); });
}

// The commands are registered during static initialization, so defining these constants is enough
// to add them.
[[maybe_unused]] const bool anagramRegistered = RegisterCommand(10, SetUpAnagram);
[[maybe_unused]] const bool lexigramsRegistered = RegisterCommand(11, SetUpLexigrams);

}  // namespace

}  // namespace letterloom::cli
