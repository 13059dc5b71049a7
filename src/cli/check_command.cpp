// letterloom-cli check: the dictionary check and clean of the Dictionary Settings dialog.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "cli_common.h"
#include "common/strings.h"
#include "wordlist/dictionary_check.h"
#include "wordlist/word_list.h"

namespace letterloom::cli {

namespace {

// The check's log goes to standard error, its messages too.
class TerminalDictionarySink : public DictionaryToolSink {
  public:
    // Passing true makes the context write each log line to standard error.
    TerminalDictionarySink() : context_(true) {}

    void Log(std::string_view line) override { context_.Log(line); }
    // Status, yields, the statistics page and log clearing have no terminal form here and are
    // dropped.
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    // Never reports a stop, so a Ctrl+C caught by the interrupt flag does not cut the check short
    // through this sink.
    bool StopRequested() const override { return false; }
    void ShowStatsPage() override {}
    void ClearLog() override {}
    void ShowError(std::string_view message) override { PrintError(message); }

  private:
    TerminalContext context_;
};

// Asks the check's question on the terminal; true for y or yes.
bool AskOnTerminal(const std::string& dictionary) {
    // Every line but the last goes out whole; the last becomes the prompt, flushed so it shows
    // before the read blocks.
    const std::vector<std::string> lines = DictionaryCheckQuestion(IsTagDictionary(dictionary));
    std::cerr << "Checking " << dictionary << ".\n";
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        std::cerr << lines[i] << '\n';
    std::cerr << lines.back() << " [y/N] " << std::flush;
    std::string answer;
    // End of input or a read error counts as no.
    if (!std::getline(std::cin, answer))
        return false;
    // Trimmed and in capitals, so " yes " and "y" are accepted, while "yep" is a no.
    answer = UpperAscii(Trim(answer));
    return answer == "Y" || answer == "YES";
}

int Run(const GlobalOptions& globals, bool yes) {
    const std::filesystem::path dataFolder = ChooseDataFolder(globals);
    const std::string dictionary = ChooseDictionary(globals, dataFolder);
    // A dictionary that is not there needs no question.
    std::string error;
    // An empty path means the dictionary was not found, and error then says why; this runs before
    // the question, so nobody is asked about a missing file.
    if (FindDictionaryToMaintain(dataFolder, dictionary, error).empty()) {
        PrintError(error);
        return kExitError;
    }
    if (!yes) {
        // With standard input redirected there is nobody to ask, so a rewrite needs --yes.
        if (::isatty(STDIN_FILENO) == 0) {
            PrintError("check rewrites " + dictionary +
                       " in place; confirm it with --yes when standard input is not a terminal");
            return kExitError;
        }
        if (!AskOnTerminal(dictionary)) {
            PrintError("nothing was changed");
            // Declining is not a failure and exits with status 0.
            return kExitOk;
        }
    }
    TerminalDictionarySink sink;
    const DictionaryCheckOutcome out = CheckDictionary(dataFolder, dictionary, sink);
    // Any outcome other than Checked exits with status 2.
    return out.end == DictionaryCheckOutcome::End::Checked ? kExitOk : kExitError;
}

void SetUpCheck(CLI::App& app, const GlobalOptions& globals, int& status) {
    // Shared so the flag's storage outlives this function; the callback holds the pointer.
    auto yes = std::make_shared<bool>(false);
    CLI::App* command = app.add_subcommand(
        "check",
        "Checks and cleans the dictionary in place, as Check in the Dictionary Settings does: "
        "removes trailing blanks, turns the words to capitals, drops every character but A to Z "
        "(not in ENGLISH_POS.DIC, whose WORD=TAG lines stay whole), removes duplicates and "
        "sorts. The file is replaced once at the end; a file that is not text, is read-only or "
        "cannot be replaced is left as it was. The log goes to standard error.");
    command->add_flag("--yes,-y", *yes,
                      "Check without asking; needed when standard input is not a terminal, "
                      "which is otherwise asked the confirmation question");
    // globals and status are captured by reference and must outlive the parse that runs this
    // callback.
    command->callback([&globals, &status, yes] { status = Run(globals, *yes); });
}

[[maybe_unused]] const bool registered = RegisterCommand(60, SetUpCheck);

}  // namespace

}  // namespace letterloom::cli
