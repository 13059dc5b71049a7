#pragma once

// Runs the built letterloom-cli as a child process and collects what it writes.

#include <string>
#include <vector>

namespace letterloom::clitest {

struct CliResult {
    int status = -1;  // the exit status; 128 + N when ended by signal N
    std::string out;
    std::string err;
};

// Runs letterloom-cli with the arguments, `input` on its standard input.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = {});

// Runs letterloom-cli and closes its standard output after reading `keepBytes` bytes of it, as
// `letterloom-cli ... | head -c N` would; `out` holds what was read.
CliResult RunCliClosingOutput(const std::vector<std::string>& args, std::size_t keepBytes);

}  // namespace letterloom::clitest
