// letterloom-cli reverse: the reverse dictionary of the Dictionary Settings dialog.
#include <string>

#include "cli_common.h"
#include "wordlist/reverse_dictionary.h"

namespace letterloom::cli {

namespace {

// The log goes to standard error, its messages too.
class TerminalDictionarySink : public DictionaryToolSink {
  public:
    TerminalDictionarySink() : context_(true) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view) override {}
    // Writing the reverse dictionary never pauses, and this sink never asks it to stop, so Ctrl+C
    // is not checked during the write.
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ShowStatsPage() override {}
    void ClearLog() override {}
    void ShowError(std::string_view message) override { PrintError(message); }

  private:
    TerminalContext context_;
};

int Run(const GlobalOptions& globals) {
    const std::filesystem::path dataFolder = ChooseDataFolder(globals);
    TerminalDictionarySink sink;
    const ReverseDictionaryOutcome out =
        WriteReverseDictionary(dataFolder, ChooseDictionary(globals, dataFolder), sink);
    // Any ending other than Written is an error; its messages have already come through the sink's
    // Log and ShowError.
    if (out.end != ReverseDictionaryOutcome::End::Written)
        return kExitError;
    // Only the written file's path goes to standard output, one line, so scripts can pick it up.
    Results().Line(out.file.string());
    return kExitOk;
}

void SetUpReverse(CLI::App& app, const GlobalOptions& globals, int& status) {
    CLI::App* command = app.add_subcommand(
        "reverse",
        "Writes the reverse dictionary, as Generate Reverse Dictionary in the Dictionary "
        "Settings does: every entry of the dictionary, unchanged, ordered by its text read "
        "backwards, so that words ending alike stand together. The file is reverseoutput.txt "
        "in the data folder, replaced at every run; its path is printed on standard output, "
        "the log goes to standard error. The dictionary itself is not changed.");
    // The command takes no options of its own; it uses only the global options.
    command->callback([&globals, &status] { status = Run(globals); });
}

[[maybe_unused]] const bool registered = RegisterCommand(61, SetUpReverse);

}  // namespace

}  // namespace letterloom::cli
