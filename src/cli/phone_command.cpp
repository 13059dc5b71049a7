// letterloom-cli phone: the words a telephone number spells, as the Phone page finds them.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli_common.h"
#include "common/strings.h"
#include "puzzles/phone_words.h"

namespace letterloom::cli {

namespace {

// The results (and the combinations, when asked for) go to standard output as they come;
// messages go to standard error.
class TerminalPhoneSink : public PhoneSink {
  public:
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    // Pauses and stop checks go to the terminal context, so Ctrl+C can end a long search.
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    void ClearView() override {}
    void ClearStopRequest() override {}
    void ShowError(std::string_view message) override { PrintError(message); }
    // Single combination lines are dropped; only the list given to ShowCombinationList reaches
    // standard output.
    void AppendCombination(std::string_view) override {}
    void ShowCombinationList(const LineList& lines) override { Results().Lines(lines); }
    void AppendResult(std::string_view line) override { Results().Line(line); }
    void ResultFileSaved(const std::filesystem::path&) override {}

  private:
    TerminalContext context_;
};

struct PhoneOptions {
    // Each shell argument is one element here; Run joins them with single blanks, so `phone 555
    // 1234` searches "555 1234".
    std::vector<std::string> number;
    // Only 0 or 1 get through parsing, because the option has a Range(0, 1) check.
    int keypad = 0;
    bool include10 = false;
    bool combos = false;
    bool save = false;
};

int Run(const GlobalOptions& globals, const PhoneOptions& options) {
    PhoneRequest request;
    request.dataFolder = ChooseDataFolder(globals);
    request.dictionary = ChooseDictionary(globals, request.dataFolder);
    request.number = JoinWords(options.number);
    request.layout = options.keypad;
    request.include10 = options.include10;
    request.showCombos = options.combos;
    request.saveResults = options.save;

    TerminalPhoneSink sink;
    const PhoneOutcome out = RunPhoneWords(request, sink);
    // Every ending but Completed returns here, before any flush or completion line.
    switch (out.end) {
        case PhoneOutcome::End::Invalid:
        case PhoneOutcome::End::Failed:
            return kExitError;
        case PhoneOutcome::End::TooLong:
            PrintError(kPhoneTooLongMessage);
            return kExitError;
        // A stop is reported as an abort with kExitStopped only when Ctrl+C caused it.
        case PhoneOutcome::End::Stopped:
            if (!Interrupted())
                return kExitOk;  // the reader closed the output
            PrintError(kPhoneAbortedMessage);
            return kExitStopped;
        case PhoneOutcome::End::Completed:
            break;
    }
    // Results are flushed only after a completed run, so a write failure is caught before the
    // completion lines go to standard error.
    if (!Results().Flush() && Results().Failed()) {
        PrintError("cannot write the results to standard output");
        return kExitError;
    }
    // request.resultLimit is never set in this file, so the limit named is the PhoneRequest
    // default.
    if (out.limitReached) {
        std::cerr << "Stopped at the limit of " << FormatThousands(request.resultLimit)
                  << " phone anagrams; the list is not complete.\n";
    }
    std::cerr << "Search completed.  Found " << FormatThousands(out.results) << " phone anagrams\n"
              << std::flush;
    return kExitOk;
}

void SetUpPhone(CLI::App& app, const GlobalOptions& globals, int& status) {
    // The options live in a shared_ptr that the callback lambda holds, so they outlive SetUpPhone
    // while CLI11 writes parsed values into their fields.
    auto options = std::make_shared<PhoneOptions>();
    CLI::App* command = app.add_subcommand(
        "phone",
        "Prints the words and word combinations (one to three words) that a telephone number "
        "spells on a keypad, one per line, as the Phone page lists them: combination by "
        "combination, each letter string the digits stand for taken in keypad order. The "
        "completion text goes to standard error.");
    command
        ->add_option("--keypad", options->keypad,
                     "The keypad style: 0 for 7=PRS and 9=WXY, 1 for 7=PQRS and 9=WXYZ")
        ->type_name("0|1")
        ->check(CLI::Range(0, 1).description(""))
        ->capture_default_str();
    command->add_flag("--include-10", options->include10,
                      "Keep the digits 1 and 0 in the number; they stand for themselves");
    command->add_flag("--combos", options->combos,
                      "First print the line \"Combinations for DIGITS\" and every letter "
                      "combination of the number (at most 1,000,000 of them)");
    command->add_flag("--save", options->save,
                      "Also write the result file to Output/PhoneAnagrams of the data folder, as "
                      "the window does");
    command
        ->add_option("NUMBER", options->number,
                     "The telephone number; its words are joined with single blanks, and only "
                     "the digits 2 to 9 (and 0 and 1 with --include-10) count, at most 15")
        ->required();
    // globals and status are captured by reference, so they must outlive parsing; main keeps both
    // on its stack.
    command->callback([&globals, &status, options] { status = Run(globals, *options); });
}

// The namespace-scope initializer runs before main, which registers the set-up function without
// any call from main.
[[maybe_unused]] const bool registered = RegisterCommand(30, SetUpPhone);

}  // namespace

}  // namespace letterloom::cli
