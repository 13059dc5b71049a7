/*
 * Runs the built command-line program against small dictionaries written into a temporary folder
 * and checks its standard output, standard error and exit status. Each test writes CRLF-terminated
 * word lists, points --data at the folder and --dict at a file, and calls RunCli. Output is split
 * into lines with Lines and, where order is not under test, compared after Sorted. The cases cover
 * phrase and lexigram output, usage errors ending with status 2, identical output for any thread
 * count, help and version text, and ending quietly when the reader closes the pipe.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

class AnagramCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        data_.Write("TEST.DIC", "ACT\r\nCAT\r\nDOG\r\nGOD\r\nA\r\n");
        dataArg_ = data_.path().string();
    }
    std::vector<std::string> Args(std::initializer_list<std::string> rest) const {
        // The dictionary is named in lower case while the file is TEST.DIC, so these runs also
        // need the name to match regardless of case.
        std::vector<std::string> args{"--data", dataArg_, "--dict", "test.dic"};
        args.insert(args.end(), rest);
        return args;
    }

    testing::TempFolder data_;
    std::string dataArg_;
};

TEST_F(AnagramCommand, PrintsPhrasesAndLexigramsOnePerLine) {
    const CliResult phrases = RunCli(Args({"anagram", "--max-words", "2", "cat", "dog"}));
    ASSERT_EQ(phrases.status, 0) << phrases.err;
    // Each phrase uses every letter of CATDOG once; the lines are sorted before comparing, so only
    // the set of phrases is checked.
    EXPECT_EQ(Sorted(Lines(phrases.out)),
              (std::vector<std::string>{"ACT DOG", "ACT GOD", "CAT DOG", "CAT GOD"}));

    const CliResult one = RunCli(Args({"anagram", "--max-words", "1", "cat", "dog"}));
    ASSERT_EQ(one.status, 0) << one.err;
    // With one word allowed, no single word uses all six letters, so nothing is printed and the
    // status is still 0.
    EXPECT_EQ(one.out, "");

    const CliResult words = RunCli(Args({"lexigrams", "Cat!"}));
    ASSERT_EQ(words.status, 0) << words.err;
    // Case and the ! are ignored. Unlike the phrases, the lexigrams are compared in printed order,
    // with the three-letter words before A.
    EXPECT_EQ(Lines(words.out), (std::vector<std::string>{"ACT", "CAT", "A"}));
    EXPECT_EQ(words.err, "");
}

TEST_F(AnagramCommand, UsageErrorsEndWithStatusTwo) {
    // Each entry breaks one rule: no command, no letters, a --max-words of 6, --max-words or
    // --threads given to lexigrams, a zero --min-size or --threads, a non-numeric thread count, or
    // an unknown command.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {},
             Args({"anagram"}),
             Args({"anagram", "--max-words", "6", "cat"}),
             Args({"lexigrams", "--max-words", "2", "cat"}),
             Args({"anagram", "--min-size", "0", "cat"}),
             Args({"anagram", "--threads", "0", "cat"}),
             Args({"anagram", "--threads", "two", "cat"}),
             Args({"lexigrams", "--threads", "2", "cat"}),
             Args({"unknown", "cat"}),
         }) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("letterloom-cli: "), std::string::npos) << r.err;
    }
    const CliResult missing = RunCli({"--data", dataArg_, "--dict", "NONE.DIC", "anagram", "cat"});
    EXPECT_EQ(missing.status, 2);
    // A dictionary that cannot be found is also a usage error, and the message names it.
    EXPECT_NE(missing.err.find("NONE.DIC"), std::string::npos) << missing.err;

    // A folder and a link to nothing, both named like dictionaries, are no dictionaries.
    std::filesystem::create_directory(data_ / "FOO.DIC");
    // BAR.DIC points at gone, which is never created.
    std::filesystem::create_symlink(data_ / "gone", data_ / "BAR.DIC");
    for (const char* name : {"FOO.DIC", "BAR.DIC"}) {
        const CliResult r = RunCli({"--data", dataArg_, "--dict", name, "lexigrams", "cat"});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(std::string(name) + " does not exist!"), std::string::npos) << r.err;
    }
}

TEST_F(AnagramCommand, AnyNumberOfThreadsPrintsTheSamePhrasesInTheSameOrder) {
    // Every word of one to four letters over A-F, some 4,700, of which FACADE makes thousands of
    // phrases: in the rarity order of the default dictionary (and its result sort), and
    // alphabetical under another name.
    std::string list;
    for (int len = 1; len <= 4; ++len) {
        for (int code = 0; code < 1 << (3 * len); ++code) {
            std::string w;
            for (int k = 0; k < len; ++k)
                w += static_cast<char>('A' + ((code >> (3 * k)) & 7) % 6);
            list += w + "\r\n";
        }
    }
    data_.Write("ENGLISH.DIC", list);
    data_.Write("OTHER.DIC", list);
    // The same list is written under both names, so the two runs differ only in the dictionary's
    // name.
    for (const char* dict : {"ENGLISH.DIC", "OTHER.DIC"}) {
        const auto run = [&](const char* threads) {
            return RunCli({"--data", dataArg_, "--dict", dict, "anagram", "--max-words", "4",
                           "--threads", threads, "facade"});
        };
        const CliResult one = run("1");
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_GT(Lines(one.out).size(), 1000u);
        for (const char* threads : {"2", "5"}) {
            const CliResult more = run(threads);
            ASSERT_EQ(more.status, 0) << more.err;
            // The output for 2 and 5 threads must match the single-thread run byte for byte, order
            // included.
            EXPECT_EQ(more.out, one.out) << dict << " with " << threads << " threads";
        }
    }
}

TEST_F(AnagramCommand, HelpAndVersion) {
    const CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("anagram"), std::string::npos);
    EXPECT_NE(help.out.find("lexigrams"), std::string::npos);

    const CliResult commandHelp = RunCli({"anagram", "--help"});
    EXPECT_EQ(commandHelp.status, 0);
    EXPECT_NE(commandHelp.out.find("--max-words"), std::string::npos);
    EXPECT_NE(commandHelp.out.find("--threads"), std::string::npos);

    const CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind at position 0 checks that the text starts with the program name.
    EXPECT_EQ(version.out.rfind("letterloom-cli ", 0), 0u) << version.out;
}

TEST_F(AnagramCommand, EndsQuietlyWhenItsOutputIsClosed) {
    // Every arrangement of five of ten letters: far more output than a pipe holds.
    std::string dictionary;
    std::string letters = "ABCDEFGHIJ";
    std::sort(letters.begin(), letters.end());
    do {
        dictionary += letters.substr(0, 5) + "\r\n";
        // Reversing the last five letters makes them the highest arrangement of that tail, so
        // next_permutation moves on to the next five-letter prefix. Each of the 10!/5! = 30240
        // arrangements is written once.
        std::reverse(letters.begin() + 5, letters.end());
    } while (std::next_permutation(letters.begin(), letters.end()));
    data_.Write("BIG.DIC", dictionary);

    const CliResult r = RunCliClosingOutput(
        {"--data", dataArg_, "--dict", "BIG.DIC", "lexigrams", "abcdefghij"}, 100);
    // Status 0 rather than 128 plus SIGPIPE's number, with an empty standard error, means the
    // program must end normally when its writes to the closed pipe fail.
    EXPECT_EQ(r.status, 0);
    // Only the first 100 bytes are kept; the rest of the output is never read.
    EXPECT_EQ(r.out.size(), 100u);
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace letterloom::clitest
