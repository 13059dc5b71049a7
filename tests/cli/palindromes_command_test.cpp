/*
 * Runs the palindromes subcommand as a child process against a temporary data folder. Results go
 * to standard output; the count and the time taken go to standard error. With --save a file with a
 * header is written under Output/Palindromes. A word count outside the accepted set, or a missing
 * dictionary, ends with status 2. A reader that closes standard output early ends the run quietly,
 * and no file is saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_test_support.h"
#include "engine/temp_folder.h"

namespace letterloom::clitest {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class PalindromesCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // With two words, EVE EVE, NOX ON (NOXON) and X X read the same both ways. XIN has no
        // partner because NIX is absent.
        data_.Write("ENGLISH.DIC", "NOX\r\nX\r\nON\r\nXIN\r\nEVE\r\n");
        dataArg_ = data_.path().string();
    }
    std::vector<std::string> Args(std::initializer_list<std::string> rest) const {
        std::vector<std::string> args{"--data", dataArg_};
        args.insert(args.end(), rest);
        return args;
    }

    testing::TempFolder data_;
    std::string dataArg_;
};

TEST_F(PalindromesCommand, PrintsTheResultsAndTheCompletionApart) {
    const CliResult r = RunCli(Args({"palindromes"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"EVE EVE", "NOX ON", "X X"}));
    const std::vector<std::string> err = Lines(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_EQ(err[0], "Search completed - found 3 palindromes");
    // rfind with start 0 tests for a prefix, so the run must take less than a minute.
    EXPECT_EQ(err[1].rfind("Time taken 00:00:", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(data_ / "Output"));

    // For example, X ON NOX spells XONNOX, which reverses to itself, and the same word may be used
    // more than once.
    const CliResult three = RunCli(Args({"palindromes", "--words", "3", "--save"}));
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(Lines(three.out), (std::vector<std::string>{"EVE X EVE", "EVE EVE EVE", "NOX X ON",
                                                          "X ON NOX", "X X X", "X EVE X"}));
    // The file is named "<count> word palindromes <dictionary>.txt". Its lines end in CRLF: a
    // title, the language, a blank line and then the results.
    const std::filesystem::path file = data_ / "Output/Palindromes/3 word palindromes ENGLISH.txt";
    EXPECT_EQ(Lines(three.err).back(), "Results saved to " + file.string());
    EXPECT_EQ(testing::TempFolder::Read(file),
              "3 word Palindromes\r\nLanguage = ENGLISH\r\n\r\nEVE X EVE\r\nEVE EVE EVE\r\n"
              "NOX X ON\r\nX ON NOX\r\nX X X\r\nX EVE X\r\n");

    // This run uses another dictionary, named in lower case, four words and the "--words=4" form.
    // Its file is named only after the dictionary, and it has no word-count title line.
    data_.Write("OTHER.DIC", "ABBA\r\n");
    const CliResult four =
        RunCli(Args({"--dict", "other.dic", "palindromes", "--words=4", "--save"}));
    ASSERT_EQ(four.status, 0) << four.err;
    EXPECT_EQ(four.out, "ABBA ABBA ABBA ABBA\n");
    EXPECT_EQ(testing::TempFolder::Read(data_ / "Output/Palindromes/OTHER.txt"),
              "Language = OTHER\r\n\r\nABBA ABBA ABBA ABBA\r\n");
}

TEST_F(PalindromesCommand, BadInputEndsWithStatusTwoAndAMessage) {
    // 5, 0 and a non-number are rejected, as is a dictionary that is missing, and each of these
    // prints nothing on standard output.
    for (const auto& args :
         {Args({"palindromes", "--words", "5"}), Args({"palindromes", "--words", "0"}),
          Args({"palindromes", "--words", "two"}),
          Args({"--dict", "MISSING.DIC", "palindromes"})}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    // A results folder that cannot be written.
    data_.Write("Output", "a file where the folder should be");
    const CliResult r = RunCli(Args({"palindromes", "--save"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("2 word palindromes ENGLISH.txt"), std::string::npos) << r.err;
}

TEST_F(PalindromesCommand, EndsQuietlyWhenItsOutputIsClosed) {
    // Every text of one to eight letters A and B: four-word palindromes without end.
    std::string dictionary;
    // Each round doubles every string of the previous length, so lengths 1 to 8 give 2+4+…+256 =
    // 510 entries.
    std::vector<std::string> shorter = {""};
    for (int length = 1; length <= 8; ++length) {
        std::vector<std::string> longer;
        for (const std::string& s : shorter) {
            longer.push_back(s + "A");
            longer.push_back(s + "B");
        }
        for (const std::string& s : longer)
            dictionary += s + "\r\n";
        shorter = longer;
    }
    data_.Write("AB.DIC", dictionary);
    // The expected captured output is exactly 100 bytes. Although --save was given, the run ends
    // with status 0, nothing on standard error and no result file.
    const CliResult r = RunCliClosingOutput(
        {"--data", dataArg_, "--dict", "AB.DIC", "palindromes", "--words", "4", "--save"}, 100);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.size(), 100u);
    // The first results in order are A A A A and then A A AA A.
    EXPECT_EQ(r.out.rfind("A A A A\nA A AA A\n", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(std::filesystem::exists(data_ / "Output/Palindromes/AB.txt"));
}

}  // namespace
}  // namespace letterloom::clitest
