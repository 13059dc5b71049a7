/*
 * Runs the phone subcommand as a child process against a temporary data folder to check how a
 * phone number becomes words. Its arguments are joined with single blanks into one number, and
 * digits without letters add nothing. Results go to standard output and the count to standard
 * error. --save writes a file under Output/PhoneAnagrams, --combos prints letter combinations
 * before the results, and --keypad chooses the digit-to-letter layout. A number longer than 15
 * digits is refused, and a run whose output is closed ends with status 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_test_support.h"
#include "engine/temp_folder.h"

namespace letterloom::clitest {
namespace {

using Strings = std::vector<std::string>;

Strings Lines(const std::string& text) {
    Strings lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class PhoneCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // PQ can only be spelled with --keypad 1, which shows the keypads differ in where Q lies.
        // C, AT, CAT, BAT and ACT give the one- and two-word results for 228.
        data_.Write("ENGLISH.DIC", "AT\r\nC\r\nCAT\r\nBAT\r\nACT\r\nPQ\r\n");
        dataArg_ = data_.path().string();
    }
    CliResult Phone(std::initializer_list<std::string> rest) const {
        Strings args{"--data", dataArg_, "phone"};
        args.insert(args.end(), rest);
        return RunCli(args);
    }

    testing::TempFolder data_;
    std::string dataArg_;
};

TEST_F(PhoneCommand, PrintsTheResultsAndSavesOnlyWhenAsked) {
    // The 1 and the dash spell nothing, and 228 gives ACT, BAT, CAT and the two-word C AT.
    const CliResult r = Phone({"1-228"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), (Strings{"ACT", "BAT", "C AT", "CAT"}));
    EXPECT_EQ(r.err, "Search completed.  Found 4 phone anagrams\n");
    EXPECT_FALSE(std::filesystem::exists(data_ / "Output/PhoneAnagrams"));

    // The arguments are the number as typed, joined by single blanks.
    const CliResult saved = Phone({"--save", "--include-10", "1", "228"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(Lines(saved.out), (Strings{"1 ACT", "1 BAT", "1 C AT", "1 CAT"}));
    EXPECT_EQ(testing::TempFolder::Read(data_ / "Output/PhoneAnagrams/1 228_ENGLISH.txt"),
              "Phone anagrams for 1 228\r\nLanguage = ENGLISH\r\n\r\n1 ACT\r\n1 BAT\r\n1 C AT\r\n"
              "1 CAT\r\n");

    // Slashes and dots in the number stay inside the folder.
    ASSERT_EQ(Phone({"--save", "../../228"}).status, 0);
    // Each slash becomes an underscore, so the file name is ".._.._228" and it lands inside
    // PhoneAnagrams.
    EXPECT_TRUE(std::filesystem::exists(data_ / "Output/PhoneAnagrams/.._.._228_ENGLISH.txt"));
}

TEST_F(PhoneCommand, CombinationsComeFirstAndTheKeypadChoosesQAndZ) {
    // The output is the title, then all nine pairs from 2 (A, B, C) and 8 (T, U, V), then the
    // single anagram result AT.
    const CliResult r = Phone({"--combos", "2-8"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), (Strings{"Combinations for 28", "AT", "AU", "AV", "BT", "BU", "BV",
                                     "CT", "CU", "CV", "AT"}));

    EXPECT_EQ(Phone({"77"}).out, "");
    EXPECT_EQ(Phone({"--keypad", "1", "77"}).out, "PQ\n");
}

TEST_F(PhoneCommand, BadInputEndsWithStatusTwo) {
    // Four groups of four make 16 digits, which is one more than the limit.
    const CliResult tooLong = Phone({"2345", "6789", "2345", "6789"});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_EQ(tooLong.out, "");
    EXPECT_EQ(tooLong.err, "letterloom-cli: Cannot process numbers longer than 15 digits\n");

    // Keypad 2 is refused, and so is a run with no number at all.
    EXPECT_EQ(Phone({"--keypad", "2", "228"}).status, 2);
    EXPECT_EQ(Phone({}).status, 2);
    const CliResult missing = RunCli({"--data", dataArg_, "--dict", "gone.dic", "phone", "228"});
    EXPECT_EQ(missing.status, 2);
    // The dictionary name is reported in capitals.
    EXPECT_NE(missing.err.find("GONE.DIC does not exist!"), std::string::npos);

    // A number without usable digits is no error: it simply spells nothing.
    const CliResult none = Phone({"no", "digits", "here"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "Search completed.  Found 0 phone anagrams\n");
}

TEST_F(PhoneCommand, EndsQuietlyWhenTheOutputIsClosed) {
    // With keypad 1, fifteen 7s yield far more combinations than the 4096 bytes the reader takes,
    // and the first one is fifteen Ps.
    const CliResult r = RunCliClosingOutput(
        {"--data", dataArg_, "phone", "--keypad", "1", "--combos", "777777777777777"}, 4096);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Combinations for 777777777777777\nPPPPPPPPPPPPPPP\n", 0), 0u);
}

}  // namespace
}  // namespace letterloom::clitest
