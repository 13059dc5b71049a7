/*
 * Runs the jumble subcommand as a child process against a temporary data folder whose
 * ENGLISH_SCRABBLE.DIC holds nine short words. The tests check the solver's log on standard
 * output, that result files appear only with --save, and that bad input ends with status 2, an
 * empty standard output and a message on standard error. Every argument list built by Args is
 * "--data <folder> jumble" followed by the options and the jumbled words. A word may carry
 * ":digits", and the digits mark its circled letters by 1-based position; --answer gives the
 * lengths of the answer's words.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_test_support.h"
#include "engine/temp_folder.h"

namespace letterloom::clitest {
namespace {

// Unlike the helper in the dictionary tests, this one keeps a trailing carriage return, because
// the jumble output compared here has none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class JumbleCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // ENGLISH.DIC holds only CAT. The last bad-input case selects it with --dict and still
        // expects a message that names ENGLISH_SCRABBLE.DIC, so jumble reads that file whatever
        // --dict says.
        data_.Write("ENGLISH.DIC", "CAT\r\n");
        data_.Write("ENGLISH_SCRABBLE.DIC",
                    "CAT\r\nHOUSE\r\nACT\r\nDOG\r\nGOD\r\nTAB\r\nBAT\r\nSEAT\r\nOUCH\r\n");
        // Kept as a string so that a case can place --dict before the subcommand, which Args
        // cannot do because it already appends "jumble".
        dataArg_ = data_.path().string();
    }
    std::vector<std::string> Args(std::initializer_list<std::string> rest) const {
        std::vector<std::string> args{"--data", dataArg_, "jumble"};
        args.insert(args.end(), rest);
        return args;
    }

    testing::TempFolder data_;
    std::string dataArg_;
};

TEST_F(JumbleCommand, PrintsTheSolversLogAndSavesOnlyWhenAsked) {
    // Trace: TAC:123 circles all three letters of CAT/ACT and SUEHO:12345 all five of HOUSE, which
    // gives the 8 letters that --answer "5 3" asks for. Lower-case "tac" is accepted. The phrases
    // found are CATHOUSE and ACTHOUSE. Of their two-word anagrams, only the split into 5 then 3
    // letters survives as a possible answer, so OUCH SEAT (4 and 4) is dropped.
    const CliResult r = RunCli(Args({"--answer", "5 3", "tac:123", "OGD", "SUEHO:12345", "TBA"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"Word 1 unjumbled...",
                                                      "CAT",
                                                      "ACT",
                                                      "Word 2 unjumbled...",
                                                      "DOG",
                                                      "GOD",
                                                      "Word 3 unjumbled...",
                                                      "HOUSE",
                                                      "Word 4 unjumbled...",
                                                      "TAB",
                                                      "BAT",
                                                      "",
                                                      "Anagram phrases found to unjumble...",
                                                      "CATHOUSE",
                                                      "ACTHOUSE",
                                                      "",
                                                      "Anagrams found...",
                                                      "ACT HOUSE",
                                                      "CAT HOUSE",
                                                      "OUCH SEAT",
                                                      "",
                                                      "Possible answers...",
                                                      "HOUSE ACT",
                                                      "HOUSE CAT",
                                                      "",
                                                      "Done"}));
    EXPECT_EQ(r.err, "");
    // Without --save, not even the Output folder is created.
    EXPECT_FALSE(std::filesystem::exists(data_ / "Output"));

    const CliResult saved =
        RunCli(Args({"--save", "--answer", "5 3", "TAC:123", "OGD", "SUEHO:12345", "TBA"}));
    ASSERT_EQ(saved.status, 0) << saved.err;
    // Saving writes one file per anagram phrase, named "<phrase>_<dictionary>.txt".
    EXPECT_TRUE(std::filesystem::exists(data_ / "Output/Anagrams/CATHOUSE_ENGLISH_SCRABBLE.txt"));
    EXPECT_TRUE(std::filesystem::exists(data_ / "Output/Anagrams/ACTHOUSE_ENGLISH_SCRABBLE.txt"));
}

TEST_F(JumbleCommand, BadInputEndsWithStatusTwoAndAMessage) {
    // Each pair is an argument list and a text that standard error must contain. In order: only
    // three words; no --answer; position 4 past the three letters of TAC; a stray x after the
    // digits; a length that is not a number; a length of 0; six lengths; no word with a circled
    // letter; and a --dict that jumble ignores.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {Args({"--answer", "3", "TAC:1", "OGD", "SUEHO"}), "WORD"},
        {Args({"TAC:1", "OGD", "SUEHO", "TBA"}), "--answer"},
        {Args({"--answer", "3", "TAC:4", "OGD", "SUEHO", "TBA"}), "past the end"},
        {Args({"--answer", "3", "TAC:1x", "OGD", "SUEHO", "TBA"}), "digits 1 to 6"},
        {Args({"--answer", "3 x", "TAC:1", "OGD", "SUEHO", "TBA"}), "not a number"},
        {Args({"--answer", "0", "TAC:1", "OGD", "SUEHO", "TBA"}), "at least 1"},
        {Args({"--answer", "1 1 1 1 1 1", "TAC:1", "OGD", "SUEHO", "TBA"}), "at most 5"},
        {Args({"--answer", "3", "TAC", "OGD", "SUEHO", "TBA"}), "No letter is circled"},
        {{"--data", dataArg_, "--dict", "ENGLISH.DIC", "jumble", "--answer", "1", "TAC:1", "OGD",
          "SUEHO", "TBA"},
         "ENGLISH_SCRABBLE.DIC"},
    };
    for (const auto& [args, expected] : cases) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 2) << expected;
        EXPECT_EQ(r.out, "") << expected;
        EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    }

    // A word without anagrams: the log so far, then the message.
    const CliResult none = RunCli(Args({"--answer", "1", "TAC:1", "XYZ", "SUEHO", "TBA"}));
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(Lines(none.out), (std::vector<std::string>{"Word 1 unjumbled...", "CAT", "ACT",
                                                         "Word 2 unjumbled...", "Aborted"}));
    EXPECT_NE(none.err.find("No anagrams found for word 2.  Search stopped."), std::string::npos);

    // Result files that cannot be written: the solver goes on, but the run is not a success.
    data_.Write("Output", "a file where the result folders belong");
    const CliResult unwritable =
        RunCli(Args({"--save", "--answer", "5 3", "TAC:123", "OGD", "SUEHO:12345", "TBA"}));
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("Cannot write"), std::string::npos) << unwritable.err;
    EXPECT_NE(unwritable.err.find("2 of the 2 anagram runs failed"), std::string::npos);
    EXPECT_EQ(Lines(unwritable.out).back(), "Done");
    EXPECT_EQ(testing::TempFolder::Read(data_ / "Output"),
              "a file where the result folders belong");

    // This comes last because every earlier case needs ENGLISH_SCRABBLE.DIC.
    std::filesystem::remove(data_ / "ENGLISH_SCRABBLE.DIC");
    const CliResult missing = RunCli(Args({"--answer", "1", "TAC:1", "OGD", "SUEHO", "TBA"}));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("ENGLISH_SCRABBLE.DIC"), std::string::npos) << missing.err;
}

TEST_F(JumbleCommand, HelpDescribesTheCommand) {
    const CliResult help = RunCli({"jumble", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--answer"), std::string::npos);
    // The help text must contain this example of the word syntax literally.
    EXPECT_NE(help.out.find("TNAER:24"), std::string::npos);
    EXPECT_NE(RunCli({"--help"}).out.find("jumble"), std::string::npos);
}

}  // namespace
}  // namespace letterloom::clitest
