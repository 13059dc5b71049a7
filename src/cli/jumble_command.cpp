// letterloom-cli jumble: the solver of the Jumble page, on the command line.
#include <memory>
#include <string>
#include <vector>

#include "anagram/anagram_run.h"
#include "cli_common.h"
#include "common/strings.h"
#include "puzzles/jumble_solver.h"
#include "wordlist/word_list.h"

namespace letterloom::cli {

namespace {

// The solver's log goes to standard output line by line; messages go to standard error.
class TerminalJumbleSink : public JumbleSink {
  public:
    // The solver's log lines are the command's output, buffered and stopped with the rest of the
    // results.
    void Log(std::string_view line) override { Results().Line(line); }
    void SetStatus(std::string_view) override {}
    // Yields write due output; a stop is Ctrl+C or a closed result output.
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    // The second argument is ignored; every message goes to standard error alike.
    void ShowMessage(std::string_view message, bool) override { PrintError(message); }
    void SelectDictionary(std::string_view) override {}
    void ShowWords(const std::array<std::string, kJumbleWordCount>&) override {}
    void ClearLog() override {}
    void ShowPage(JumblePage) override {}
    void SetAnagramSource(std::string_view) override {}
    void SelectAnagramSizes(const JumbleSizes&) override {}

  private:
    TerminalContext context_;
};

// An anagram run of one pool: its messages and, when asked, its log go to standard error.
class PoolAnagramSink : public AnagramSink {
  public:
    // With --stats the run's log lines reach standard error; otherwise they are dropped.
    explicit PoolAnagramSink(bool stats) : context_(stats) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view) override {}
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    void ShowError(std::string_view message) override { PrintError(message); }
    void ClearStopRequest() override {}
    void ShowPage(AnagramPage) override {}
    void ClearViews() override {}
    void SetLexigramResults(const LineList&) override {}
    void SetLexigramLabel(std::string_view) override {}
    // The phrases are not shown as they are found; they come back through the run's outcome.
    void AppendAnagramResult(std::string_view) override {}
    void SetAnagramResults(const LineList&) override {}
    void SetAnagramLabel(std::string_view) override {}
    void SetSourceText(std::string_view) override {}
    void SelectSizes(int, int) override {}
    void SetInputsEnabled(bool) override {}

  private:
    TerminalContext context_;
};

struct JumbleOptions {
    std::string answer;
    std::vector<std::string> words;
    bool save = false;
    bool stats = false;
};

// WORD or WORD:POSITIONS, the positions being digits 1 to 6 within the word.
bool ParseWord(const std::string& argument, std::string& word,
               std::array<bool, kJumbleBoxCount>& marks, std::string& error) {
    // Cleared first, so a word without positions has no marked box.
    marks = {};
    // The last colon splits: in "AB:C:12" the word is "AB:C" and the positions are "12"; without a
    // colon substr takes the whole argument.
    const std::size_t colon = argument.rfind(':');
    word = argument.substr(0, colon);
    if (colon == std::string::npos)
        return true;
    const std::string positions = argument.substr(colon + 1);
    const std::size_t length = CharLength(word);
    for (const char c : positions) {
        if (c < '1' || c > '6') {
            error = "\"" + argument + "\": the circled positions after the colon are digits 1 to 6";
            return false;
        }
        // Digit 1 is index 0, so "TNAER:24" marks indexes 1 and 3. A repeated digit marks the same
        // box again, and an empty list after the colon marks none.
        const auto p = static_cast<std::size_t>(c - '1');
        // A position beyond the word's length, as CharLength measures it, is rejected: "CAT:5"
        // fails.
        if (p >= length) {
            error = "\"" + argument + "\": position " + std::string(1, c) + " is past the end of " +
                    "the word";
            return false;
        }
        marks[p] = true;
    }
    return true;
}

int Run(const GlobalOptions& globals, const JumbleOptions& options) {
    // Naming the Scrabble dictionary itself is accepted; any other --dict value is refused before
    // anything is read.
    if (globals.dictionary && CompareText(*globals.dictionary, kScrabbleDictionary) != 0) {
        PrintError("jumble always uses " + std::string(kScrabbleDictionary) + "; leave out --dict");
        return kExitError;
    }
    JumbleInput input;
    for (std::size_t k = 0; k < input.words.size(); ++k) {
        std::string error;
        // A malformed word ends the command before any solving starts.
        if (!ParseWord(options.words[k], input.words[k], input.marks[k], error)) {
            PrintError(error);
            return kExitError;
        }
    }
    // The answer lengths go to the solver as the text given.
    input.answerLengths = options.answer;
    const std::filesystem::path dataFolder = ChooseDataFolder(globals);

    TerminalJumbleSink sink;
    std::size_t failedRuns = 0;
    const JumbleOutcome out =
        SolveJumble(input, dataFolder, sink, [&](std::string_view pool, const JumbleSizes& sizes) {
            AnagramRequest request;
            request.sourceText = std::string(pool);
            request.minSizePosition = sizes.minSizePosition;
            request.maxSizePosition = sizes.maxSizePosition;
            request.maxWordsPosition = sizes.maxWordsPosition;
            request.dataFolder = dataFolder;
            request.dictionary = std::string(kScrabbleDictionary);
            request.saveResults = options.save;
            PoolAnagramSink anagramSink(options.stats);
            AnagramOutcome outcome = RunAnagram(request, anagramSink);
            // A failed run is only counted and the solving goes on; a stopped run is reported back
            // through result.stopped.
            if (outcome.end == AnagramOutcome::End::Failed)
                ++failedRuns;
            JumbleAnagramResult result;
            result.stopped = outcome.end == AnagramOutcome::End::Stopped;
            result.phrases = std::move(outcome.phrases);
            return result;
        });
    switch (out.end) {
        case JumbleOutcome::End::Invalid:
        // Invalid and aborted solves exit with status 2 without a message here.
        case JumbleOutcome::End::Aborted:
            return kExitError;
        case JumbleOutcome::End::Completed:
            break;
    }
    // Reaching the limit only warns; it does not change the exit status.
    if (out.limitReached)
        PrintError("the phrase limit was reached; the list is not complete");
    // Failures outrank stops: with one failed run and two stopped among three pools, this prints
    // "1 of the 3 anagram runs failed" and exits with status 2.
    if (failedRuns > 0) {
        PrintError(std::to_string(failedRuns) + " of the " + std::to_string(out.pools.size()) +
                   " anagram runs failed; the lists are not complete");
        return kExitError;
    }
    if (out.stoppedRuns > 0) {
        PrintError("stopped");
        return kExitStopped;
    }
    return kExitOk;
}

void SetUpJumble(CLI::App& app, const GlobalOptions& globals, int& status) {
    // Shared so the options outlive this function; the callback keeps it alive and reads it once
    // parsing has filled it.
    auto options = std::make_shared<JumbleOptions>();
    CLI::App* command = app.add_subcommand(
        "jumble",
        "Solves a jumble puzzle as the Jumble page does, always with ENGLISH_SCRABBLE.DIC: "
        "unscrambles the four WORDs, runs the circled letters of their solutions through the "
        "anagram search and lists the phrases whose words have the lengths of --answer. "
        "Prints the lines of the page's log: each word's solutions, the pools of circled "
        "letters, the phrases found, the possible answers and Done.");
    command
        ->add_option("--answer", options->answer,
                     "The number of letters of each word of the answer, in order, separated by "
                     "blanks (one to five numbers), e.g. \"5 3\"")
        ->type_name("\"L1 L2 ...\"")
        ->required();
    command->add_flag("--save", options->save,
                      "Let the anagram runs write their result files to Output/Lexigrams and "
                      "Output/Anagrams of the data folder, as the window's runs do");
    command->add_flag("--stats", options->stats,
                      "Write the anagram runs' logs (counts and timings) to standard error");
    command
        ->add_option("WORD", options->words,
                     "The four scrambled words, each followed by a colon and the digits (1 to 6) "
                     "of its circled letter positions, e.g. TNAER:24; a word without a colon has "
                     "no circled letter")
        ->expected(kJumbleWordCount)
        ->required();
    command->callback([&globals, &status, options] { status = Run(globals, *options); });
}

// Order 50 places jumble after palindromes and before check in --help.
[[maybe_unused]] const bool registered = RegisterCommand(50, SetUpJumble);

}  // namespace

}  // namespace letterloom::cli
