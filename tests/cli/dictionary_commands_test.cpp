// letterloom-cli check and reverse: the files they write and leave alone, where their log goes,
// the confirmation (--yes, or the question on a terminal) and their exit statuses.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_test_support.h"
#include "common/strings.h"
#include "engine/temp_folder.h"

namespace letterloom::clitest {
namespace {

using Strings = std::vector<std::string>;

// Splits text into lines and drops a trailing carriage return from each, so CRLF text and plain
// newline text compare alike. An empty text gives an empty list, and a last line without a newline
// is still kept.
Strings Lines(const std::string& text) {
    Strings lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Runs letterloom-cli on a pseudo-terminal, typing `typed` once it has asked; returns what the
// terminal showed, and the exit status in `status`.
std::string RunOnTerminal(const Strings& args, const std::string& typed, int& status) {
    // The strings in argv own the characters that the pointers in raw point into, so argv must
    // stay alive until execv has been called.
    std::vector<std::string> argv{LETTERLOOM_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    // execv needs the pointer array to end with a null pointer.
    raw.push_back(nullptr);
    int master = -1;
    // In the child, the pseudo-terminal becomes the standard input, output and error, so the
    // program sees a terminal and asks its question. The parent talks to the child through master.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execv(raw[0], raw.data());
        // _exit ends the child if execv fails, without running the test process's exit handlers a
        // second time.
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    bool answered = false;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        // Waits at most 10000 ms for output each time.
        if (poll(&ready, 1, 10000) <= 0) {
            kill(pid, SIGKILL);  // it hangs: the test fails on its status
            break;
        }
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;  // the child has ended and closed the terminal
        shown.append(buffer, static_cast<std::size_t>(n));
        // The answer is sent only once, after "[y/N]" has appeared. Searching everything shown so
        // far also finds a prompt that arrived split across two reads.
        if (!answered && shown.find("[y/N]") != std::string::npos) {
            answered = true;
            (void)!write(master, typed.data(), typed.size());
        }
    }
    close(master);
    int rawStatus = 0;
    waitpid(pid, &rawStatus, 0);
    // A child ended by a signal, such as the SIGKILL above, gives -1, so any comparison with an
    // exit status fails.
    status = WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : -1;
    return shown;
}

class DictionaryCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // ENGLISH.DIC mixes case and contains trailing blanks, a duplicate CAT, an empty line and
        // an apostrophe. The first test shows check turning it into an empty line, CAT, DOG and
        // DOGS.
        data_.Write("ENGLISH.DIC", "dog\r\nCat  \r\nCAT\r\n\r\ndog's\r\n");
        data_.Write("ENGLISH_SCRABBLE.DIC", "CAT\r\nDOG\r\nBAT\r\nACT\r\n");
        data_.Write("ENGLISH_POS.DIC", "run=verb\r\nRUN=NOUN\r\nRUN=VERB\r\n");
    }
    // Every run reads and writes only inside this test's temporary folder.
    Strings Args(std::initializer_list<std::string> rest) const {
        Strings args{"--data", data_.path().string()};
        args.insert(args.end(), rest);
        return args;
    }
    std::string Read(const std::string& name) const {
        return testing::TempFolder::Read(data_ / name);
    }

    testing::TempFolder data_;
};

TEST_F(DictionaryCommands, CheckWithYesCleansTheFileAndLogsToStandardError) {
    const CliResult r = RunCli(Args({"check", "--yes"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Trace: the case is raised, blanks and the apostrophe are removed (dog's becomes DOGS), Cat
    // and CAT merge into one, and the list is sorted. The empty line stays as the first entry,
    // which leaves 4 lines.
    EXPECT_EQ(Read("ENGLISH.DIC"), "\r\nCAT\r\nDOG\r\nDOGS\r\n");
    const Strings log = Lines(r.err);
    // The log on standard error must have exactly 13 lines. The lines checked below are at fixed
    // positions.
    ASSERT_EQ(log.size(), 13u) << r.err;
    // The path is shown in capitals, as the window shows it.
    EXPECT_EQ(log[0], "Loading dictionary file " +
                          UpperAscii((data_.path() / "ENGLISH.DIC").string()) + " ...");
    EXPECT_EQ(log[7], "Check 5 - Sorting words...");
    EXPECT_EQ(log[10], "Dicitonary now contains 4 words.");
    EXPECT_EQ(log[12], "Dictionary check complete.  Dictionary file updated.");

    // The lower-case name finds ENGLISH_POS.DIC. run=verb and RUN=VERB merge, leaving two entries.
    // Sorting is check 4 here rather than 5, so a tag dictionary goes through one check fewer.
    const CliResult tags = RunCli(Args({"--dict", "english_pos.dic", "check", "-y"}));
    ASSERT_EQ(tags.status, 0) << tags.err;
    EXPECT_EQ(Read("ENGLISH_POS.DIC"), "RUN=NOUN\r\nRUN=VERB\r\n");
    EXPECT_NE(tags.err.find("Check 4 - Sorting words..."), std::string::npos);
}

TEST_F(DictionaryCommands, CheckNeedsAConfirmation) {
    // Standard input is no terminal here: without --yes nothing happens.
    const CliResult r = RunCli(Args({"check"}), "y\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    EXPECT_EQ(Read("ENGLISH.DIC"), "dog\r\nCat  \r\nCAT\r\n\r\ndog's\r\n");

    // On a terminal the question is asked; anything but yes changes nothing.
    int status = -1;
    // Answering "n" ends with status 0, reports that nothing was changed, and leaves the file as
    // it was.
    std::string shown = RunOnTerminal(Args({"check"}), "n\n", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(shown.find("This procedure will load the current dictionary file and;"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("3. Remove all non A-Z characters from words."), std::string::npos);
    EXPECT_NE(shown.find("Are you sure you want to do this? [y/N]"), std::string::npos);
    EXPECT_NE(shown.find("nothing was changed"), std::string::npos);
    EXPECT_EQ(Read("ENGLISH.DIC"), "dog\r\nCat  \r\nCAT\r\n\r\ndog's\r\n");

    // The whole word "yes" is accepted as agreement.
    shown = RunOnTerminal(Args({"check"}), "yes\n", status);
    EXPECT_EQ(status, 0) << shown;
    EXPECT_NE(shown.find("Dictionary check complete."), std::string::npos);
    EXPECT_EQ(Read("ENGLISH.DIC"), "\r\nCAT\r\nDOG\r\nDOGS\r\n");
}

TEST_F(DictionaryCommands, RefusedFilesEndWithStatusTwoAndStayAsTheyWere) {
    constexpr char kWithNul[] = "CAT\r\nD\0G\r\n";
    // Built with the array's length minus its terminator, so the bytes after the embedded NUL are
    // kept. Building from the pointer alone would stop at the NUL.
    const std::string withNul(kWithNul, sizeof kWithNul - 1);
    data_.Write("BINARY.DIC", withNul);
    const CliResult nul = RunCli(Args({"--dict", "BINARY.DIC", "check", "--yes"}));
    EXPECT_EQ(nul.status, 2);
    EXPECT_NE(nul.err.find("is not a text file"), std::string::npos) << nul.err;
    EXPECT_EQ(Read("BINARY.DIC"), withNul);

    // A missing dictionary is reported before any question.
    int status = -1;
    // The missing file is reported and the run ends with status 2 before the prompt appears, so
    // the typed answer is never sent.
    const std::string shown = RunOnTerminal(Args({"--dict", "NONE.DIC", "check"}), "y\n", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(shown.find("does not exist!"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("[y/N]"), std::string::npos);
    // reverse with a missing dictionary prints nothing on standard output and creates no result
    // file.
    const CliResult noReverse = RunCli(Args({"--dict", "NONE.DIC", "reverse"}));
    EXPECT_EQ(noReverse.status, 2);
    EXPECT_EQ(noReverse.out, "");
    EXPECT_FALSE(std::filesystem::exists(data_ / "reverseoutput.txt"));

    // Only the owner's read bit is left, so the file is no longer writable. check refuses to run
    // and leaves the file as it was.
    std::filesystem::permissions(data_ / "ENGLISH.DIC", std::filesystem::perms::owner_read);
    const CliResult locked = RunCli(Args({"check", "--yes"}));
    EXPECT_EQ(locked.status, 2);
    EXPECT_NE(locked.err.find("read-only"), std::string::npos) << locked.err;
    EXPECT_EQ(Read("ENGLISH.DIC"), "dog\r\nCat  \r\nCAT\r\n\r\ndog's\r\n");
}

TEST_F(DictionaryCommands, ReverseWritesTheFileAndPrintsWhere) {
    const CliResult r = RunCli(Args({"--dict", "ENGLISH_SCRABBLE.DIC", "reverse"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string file = (data_.path() / "reverseoutput.txt").string();
    // Standard output carries only the path of the written file; the progress lines go to standard
    // error.
    EXPECT_EQ(r.out, file + "\n");
    // The words are ordered by their reversed spelling: GOD < TAB < TAC < TCA gives DOG, BAT, CAT,
    // ACT.
    EXPECT_EQ(Read("reverseoutput.txt"), "DOG\r\nBAT\r\nCAT\r\nACT\r\n");
    EXPECT_EQ(
        Lines(r.err),
        (Strings{"Loading dictionary...", "Loaded 4 words.", "Reversing words in dictionary ...",
                 "Sorting dictionary of reverse words ...",
                 "Reversing words in reversed dictionary ...", "Saving reverse dictionary...",
                 "Reverse dictionary saved to " + file}));
}

TEST_F(DictionaryCommands, HelpDescribesBothCommands) {
    // Help is asked for without --data, so it does not need a data folder.
    const CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("check"), std::string::npos);
    EXPECT_NE(help.out.find("reverse"), std::string::npos);
    EXPECT_NE(RunCli({"check", "--help"}).out.find("--yes"), std::string::npos);
    EXPECT_NE(RunCli({"reverse", "--help"}).out.find("reverseoutput.txt"), std::string::npos);
}

}  // namespace
}  // namespace letterloom::clitest
