/*
 * Keeps a list of command setups, registered with an order, and adds them to a CLI11 app after the
 * global --data and --dict options, sorted by that order. Registrations come from initializers in
 * other files, which run before SetUpCommands is called.
 */
#include "command.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace letterloom::cli {

namespace {

std::vector<std::pair<int, CommandSetup>>& Registry() {
    // A function-local static, so it exists before the first registration, whatever order the
    // files' initializers run in.
    static std::vector<std::pair<int, CommandSetup>> commands;
    return commands;
}

}  // namespace

bool RegisterCommand(int order, CommandSetup setup) {
    Registry().emplace_back(order, setup);
    // Returns a value only so that the call can initialize a namespace-scope constant.
    return true;
}

void SetUpCommands(CLI::App& app, GlobalOptions& globals, int& status) {
    app.add_option("--data", globals.dataFolder,
                   "The data folder; by default the one the Letterloom program uses (a portable "
                   "folder beside the program when its letterloom.ini says Portable=1, else "
                   "Letterloom in your Documents folder)")
        ->type_name("DIR");
    app.add_option("--dict", globals.dictionary,
                   "The dictionary file in the data folder, e.g. ENGLISH_SCRABBLE.DIC; by default "
                   "the one chosen in the program's settings, else ENGLISH.DIC")
        ->type_name("NAME");
    auto commands = Registry();
    // Sorts a copy; stable_sort keeps commands with equal orders in their registration order.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, setup] : commands)
        setup(app, globals, status);
}

}  // namespace letterloom::cli
