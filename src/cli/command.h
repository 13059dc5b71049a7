#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace letterloom::cli {

// The options that come before the command's name.
struct GlobalOptions {
    std::optional<std::string> dataFolder;  // --data DIR
    std::optional<std::string> dictionary;  // --dict NAME
};

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 2;  // a usage error or a failed run
inline constexpr int kExitStopped = 130;

// Adds one command to the program: its options, its help text and a callback that runs it and
// sets `status`. The globals are filled in before the callback runs.
using CommandSetup = void (*)(CLI::App& app, const GlobalOptions& globals, int& status);

// Each command's file registers itself from a namespace-scope initializer:
//     [[maybe_unused]] const bool registered = RegisterCommand(20, Setup);
// `order` places the command in --help (anagram 10, lexigrams 11, search 20, rhymes 21,
// phone 30, palindromes 40, jumble 50, check 60, reverse 61).
bool RegisterCommand(int order, CommandSetup setup);

// Builds the whole command line: the global options, --version and every registered command.
void SetUpCommands(CLI::App& app, GlobalOptions& globals, int& status);

}  // namespace letterloom::cli
