// letterloom-cli search and rhymes, run as child processes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "engine/temp_folder.h"

namespace letterloom::clitest {
namespace {

using Strings = std::vector<std::string>;

// getline drops each newline, and a final line without one is still kept.
Strings Lines(const std::string& text) {
    Strings lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class SearchCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // AMALGAM is the only entry that fits the first pattern below. CAT and COT both fit C?T.
        data_.Write("ENGLISH.DIC", "AMALGAM\r\nACADEMIC\r\nCAT\r\nCOT\r\nDOG\r\n");
        data_.Write("ENGLISH_POS.DIC", "CAT=NOUN\r\nCUT=VERB\r\n");
        // Each line holds a word, two blanks and its phonemes. CAT and HAT share the ending AE1 T,
        // while DOG and A do not.
        data_.Write("rhyme.txt", "CAT  K AE1 T\r\nDOG  D AO1 G\r\nHAT  HH AE1 T\r\nA  AH0\r\n");
    }
    Strings Args(std::initializer_list<std::string> rest) const {
        Strings args{"--data", data_.path().string()};
        args.insert(args.end(), rest);
        return args;
    }

    testing::TempFolder data_;
};

TEST_F(SearchCommands, SearchPrintsTheLinesOfMemo1) {
    // The pattern is given in lower case and matches the capitalised dictionary word.
    CliResult r = RunCli(Args({"search", "a&!&?!m"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "AMALGAM\n");
    EXPECT_EQ(r.err, "Search completed.  Found 1 matches.\n");

    // The arguments are joined with single blanks: two pattern words.
    r = RunCli(Args({"search", "c?t", "*"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 10u);
    EXPECT_EQ(Lines(r.out).front(), "CAT AMALGAM");
    EXPECT_EQ(Lines(r.out).back(), "COT DOG");

    // The tag dictionary's line is no result: it goes to standard error before the results.
    r = RunCli(Args({"--dict", "english_pos.dic", "search", "C?T"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "CAT\nCUT\n");
    EXPECT_EQ(r.err, "Parsing parts of speech...\nSearch completed.  Found 2 matches.\n");
}

TEST_F(SearchCommands, SearchErrors) {
    // The two arguments join into six pattern words, one more than allowed.
    CliResult r = RunCli(Args({"search", "* * *", "* * *"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("Cannot have more than 5 words in the search string!"), std::string::npos);
    // A pattern made only of blanks counts as no pattern.
    r = RunCli(Args({"search", " "}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("No search pattern specified!"), std::string::npos);
    r = RunCli(Args({"--dict", "NONE.DIC", "search", "*"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("NONE.DIC does not exist!"), std::string::npos);
    r = RunCli(Args({"search"}));
    EXPECT_EQ(r.status, 2);
}

TEST_F(SearchCommands, AClosedOutputEndsAHugeSearchAtOnce) {
    // The dictionary has 20000 entries, so "* * *" describes 20000³ three-word lines.
    std::string words;
    for (int i = 0; i < 20000; ++i)
        words += "W" + std::to_string(i) + "\r\n";
    data_.Write("ENGLISH.DIC", words);
    // Eight billion lines; the reader stops after the first few.
    const CliResult r = RunCliClosingOutput(Args({"search", "* * *"}), 1000);
    // Once the reader has stopped, the run must end with status 0 and print nothing on standard
    // error.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).front(), "W0 W0 W0");
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(SearchCommands, RhymesPrintsTheWordsOfMemo2) {
    // The surrounding blanks are trimmed and the word is capitalised. CAT lists itself among its
    // rhymes.
    CliResult r = RunCli(Args({"rhymes", " cat "}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "CAT\nHAT\n");
    EXPECT_EQ(r.err, "2 words found that rhyme with CAT\n");

    // Comparing only the last phoneme T still excludes DOG, whose last phoneme is G.
    r = RunCli(Args({"rhymes", "--phonemes", "1", "HAT"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "CAT\nHAT\n");

    // OWL has no entry in rhyme.txt, so this is an error with status 2 and empty output.
    r = RunCli(Args({"rhymes", "owl"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "OWL not found in dictionary\n");
    // A has a single phoneme (AH0), so asking for 3 is refused.
    r = RunCli(Args({"rhymes", "--phonemes", "3", "A"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("A has only 1 phoneme"), std::string::npos);
    // 0, 6 and a non-number are all rejected, and each message names the option.
    for (const char* bad : {"0", "6", "two"}) {
        r = RunCli(Args({"rhymes", "--phonemes", bad, "CAT"}));
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--phonemes"), std::string::npos) << bad;
    }
    // Without rhyme.txt the command reports the missing file by name.
    std::filesystem::remove(data_ / "rhyme.txt");
    r = RunCli(Args({"rhymes", "CAT"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("rhyme.txt does not exist!"), std::string::npos);
}

TEST_F(SearchCommands, HelpDescribesBothCommands) {
    const CliResult r = RunCli({"--help"});
    EXPECT_EQ(r.status, 0);
    // Each subcommand must appear in the main help as a line indented by two blanks, with search
    // listed before rhymes.
    const std::size_t search = r.out.find("\n  search ");
    const std::size_t rhymes = r.out.find("\n  rhymes ");
    ASSERT_NE(search, std::string::npos);
    ASSERT_NE(rhymes, std::string::npos);
    EXPECT_LT(search, rhymes);
    EXPECT_NE(RunCli({"rhymes", "--help"}).out.find("--phonemes N=2"), std::string::npos);
}

}  // namespace
}  // namespace letterloom::clitest
