// The command line: any arguments either parse or end in a usage error (or help), never in
// anything else. The data folder is one that does not exist (a second --data is a usage error),
// so a command that parses ends at once with its message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace letterloom::cli;
    std::vector<std::string> args{"letterloom-cli", "--data", "/nonexistent/letterloom-fuzz"};
    std::string piece;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(piece);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());

    CLI::App app{"fuzz", "letterloom-cli"};
    app.set_version_flag("--version", std::string("letterloom-cli 0"));
    app.require_subcommand(1);
    app.fallthrough();
    GlobalOptions globals;
    int status = 0;
    SetUpCommands(app, globals, status);
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::Success&) {
        (void)app.help();
    } catch (const CLI::ParseError& e) {
        if (std::string(e.what()).empty() && e.get_exit_code() == 0)
            std::abort();
    }
    return 0;
}
