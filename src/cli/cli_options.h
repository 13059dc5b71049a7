#pragma once

#include <optional>
#include <string>
#include <vector>

namespace letterloom::cli {

enum class Command { Help, Anagram, Lexigrams };

struct Options {
    Command command = Command::Help;
    std::optional<std::string> dataFolder;
    std::optional<std::string> dictionary;
    int maxWords = 3;
    std::optional<int> minSize;
    std::optional<int> maxSize;
    bool save = false;
    bool stats = false;
    std::string phrase;
};

// Parses the arguments after the program name. Returns nullopt with a message in `error` when
// they do not make a valid command line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help.
const char* UsageText();

}  // namespace letterloom::cli
