// letterloom-cli: the tools of the Letterloom window, on the command line.
#include <exception>
#include <iostream>
#include <string>

#include "cli_common.h"
#include "command.h"

// Exactly one command must be named; its callback runs inside parse and sets the exit status.
int main(int argc, char** argv) {
    using namespace letterloom::cli;
    CLI::App app{
        "Word games with the dictionaries of a Letterloom data folder: the tools of the "
        "Letterloom window, on the command line. Results go to standard output one "
        "per line; messages go to standard error.",
        "letterloom-cli"};
    app.set_version_flag("--version", std::string("letterloom-cli ") + LETTERLOOM_VERSION);
    app.require_subcommand(1);
    // Options a command does not know are passed back to the main app, so the global options may
    // also follow the command name.
    app.fallthrough();
    app.footer(
        "Errors end a command with exit status 2; Ctrl+C stops a long search (exit status "
        "130). Run 'letterloom-cli COMMAND --help' for the options of one command.");

    GlobalOptions globals;
    int status = kExitOk;
    // The commands must be set up before parsing, because parse runs the chosen command's
    // callback, which stores its exit status in `status`.
    SetUpCommands(app, globals, status);
    InstallSignalHandlers();
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        PrintError(e.what());
        std::cerr << "Try 'letterloom-cli --help'.\n";
        return kExitError;
    } catch (const std::exception& e) {
        PrintError(e.what());
        return kExitError;
    }
    // A flush that does not succeed is an error only when the stream is marked failed; otherwise
    // the closed-output check below decides.
    if (!Results().Flush() && Results().Failed()) {
        PrintError("cannot write the results");
        return kExitError;
    }
    // A reader that has seen enough (`| head`) is not an error.
    if (Results().Closed())
        return kExitOk;
    // The status the command's callback stored; it stays kExitOk if the callback never set it.
    return status;
}
