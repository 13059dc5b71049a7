// The run of the Palindromes page over plain lists: the panel's lines, the status texts, the
// result file, the stop and the bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "puzzles/palindromes.h"
#include "temp_folder.h"

namespace letterloom {
namespace {

using testing::TempFolder;
using Strings = std::vector<std::string>;

// The page over plain lists. The clock moves 10 ms at every reading, so the run yields (and
// shows its status) at every point where it may.
class FakePalindromeSink : public PalindromeSink {
  public:
    Strings panel;
    Strings statuses;       // every status text set
    Strings statusAtYield;  // the status text at every yield
    Strings errors;
    std::vector<std::filesystem::path> saved;
    std::string status;
    int yields = 0;
    bool stop = false;
    mutable std::uint64_t clock = 0;
    std::function<void(FakePalindromeSink&)> onYield;

    void Log(std::string_view line) override { panel.emplace_back(line); }
    void SetStatus(std::string_view text) override {
        status = text;
        statuses.emplace_back(text);
    }
    void Yield() override {
        ++yields;
        statusAtYield.push_back(status);
        if (onYield)
            onYield(*this);
    }
    bool StopRequested() const override { return stop; }
    std::uint64_t NowMs() const override { return clock += 10; }
    void ClearLog() override { panel.clear(); }
    void AppendResults(const LineList& lines) override {
        for (std::size_t i = 0; i < lines.size(); ++i)
            panel.emplace_back(lines[i]);
    }
    void ShowError(std::string_view message) override { errors.emplace_back(message); }
    void ResultFileSaved(const std::filesystem::path& file) override { saved.push_back(file); }
};

class PalindromeRun : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(data / "Output" / "Palindromes"); }

    void Dictionary(const std::string& name, const Strings& words) {
        std::string text;
        for (const std::string& w : words)
            text += w + "\r\n";
        data.Write(name, text);
    }
    PalindromeOutcome Run(int words, const std::string& dictionary = "ENGLISH.DIC") {
        PalindromeRequest request;
        request.wordCount = words;
        request.dataFolder = data.path();
        request.dictionary = dictionary;
        request.textLimit = textLimit;
        return PalindromeSearch(request, sink);
    }
    std::string File(const std::string& name) const {
        return TempFolder::Read(data / "Output" / "Palindromes" / name);
    }
    // The panel without its last line ("Results saved to ...") and the time taken.
    Strings PanelBeforeTime() const {
        Strings lines = sink.panel;
        lines.resize(lines.size() - 2);
        return lines;
    }
    bool StatusShown(const std::string& text) const {
        return std::find(sink.statusAtYield.begin(), sink.statusAtYield.end(), text) !=
               sink.statusAtYield.end();
    }

    TempFolder data;
    FakePalindromeSink sink;
    std::uint64_t textLimit = kPalindromeTextLimit;
};

TEST_F(PalindromeRun, TwoWordsListsSavesAndReports) {
    Dictionary("ENGLISH.DIC", {"TOP", "SPOT", "A", "MOM", "ZAZ", "NOX", "ON"});
    const PalindromeOutcome out = Run(2);
    ASSERT_EQ(out.end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(out.found, 5u);
    EXPECT_EQ(PanelBeforeTime(),
              (Strings{"Loading dictionary...", "Loaded 7 word dictionary", "",
                       "Searching for 2 word palindromes ...", "A A", "MOM MOM", "NOX ON",
                       "TOP SPOT", "ZAZ ZAZ", "Search completed - found 5 palindromes"}));
    const std::filesystem::path file =
        data / "Output" / "Palindromes" / "2 word palindromes ENGLISH.txt";
    EXPECT_EQ(sink.panel.back(), "Results saved to " + file.string());
    EXPECT_EQ(sink.panel[sink.panel.size() - 2].rfind("Time taken 00:00:", 0), 0u);
    EXPECT_EQ(out.file, file);
    EXPECT_EQ(File("2 word palindromes ENGLISH.txt"),
              "2 word Palindromes\r\nLanguage = ENGLISH\r\n\r\nA A\r\nMOM MOM\r\nNOX ON\r\n"
              "TOP SPOT\r\nZAZ ZAZ\r\n");
    EXPECT_EQ(sink.saved, std::vector<std::filesystem::path>{file});
    EXPECT_TRUE(sink.errors.empty());
    // The percentage depends only on the shared letter: A, M, N, T and Z.
    EXPECT_EQ(sink.statuses.front(), "Searching...");
    EXPECT_EQ(Strings(sink.statuses.begin() + 1, sink.statuses.end()),
              (Strings{"Searching... 3 % completed", "Searching... 50 % completed",
                       "Searching... 53 % completed", "Searching... 76 % completed",
                       "Searching... 100 % completed", "Search completed"}));
    EXPECT_EQ(sink.status, "Search completed");
}

TEST_F(PalindromeRun, EachCountHasItsHeadingTitleAndFile) {
    Dictionary("ENGLISH.DIC", {"NOX", "X", "ON", "XIN"});
    ASSERT_EQ(Run(1).end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(sink.panel[3], "Searching for single word palindromes...");
    EXPECT_EQ(File("1 word palindromes ENGLISH.txt"),
              "1 word Palindromes\r\nLanguage = ENGLISH\r\n\r\nX\r\n");

    ASSERT_EQ(Run(3).end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(sink.panel[3], "Searching for 3 word palindromes ...");
    EXPECT_EQ(File("3 word palindromes ENGLISH.txt"),
              "3 word Palindromes\r\nLanguage = ENGLISH\r\n\r\nNOX X ON\r\nX ON NOX\r\nX X X\r\n");

    // Four words: no prefix, no title; the file begins with the language.
    ASSERT_EQ(Run(4).end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(sink.panel[3], "Searching for 4 word palindromes ...");
    EXPECT_EQ(File("ENGLISH.txt"),
              "Language = ENGLISH\r\n\r\nNOX X X ON\r\nNOX ON NOX ON\r\n"
              "X ON X NOX\r\nX NOX ON X\r\nX X X X\r\n");
    EXPECT_FALSE(std::filesystem::exists(data / "Output" / "Palindromes" /
                                         "4 word palindromes ENGLISH.txt"));
}

TEST_F(PalindromeRun, FourWordsNameThePairUnderTest) {
    Dictionary("ENGLISH.DIC", {"NOX", "X", "ON", "A"});
    ASSERT_EQ(Run(4).end, PalindromeOutcome::End::Completed);
    EXPECT_TRUE(StatusShown("A * * A - Searching... 3 % completed"));
    EXPECT_TRUE(StatusShown("NOX * * ON - Searching... 53 % completed"));
    EXPECT_TRUE(StatusShown("X * * X - Searching... 92 % completed"));
    // Hits do not change the status of the four-word search.
    EXPECT_FALSE(StatusShown("Searching... 53 % completed"));
}

TEST_F(PalindromeRun, AStopEndsTheSearchWithoutAFile) {
    Dictionary("ENGLISH.DIC", {"A", "AA", "AAA", "AAAA", "B", "BB"});
    int yields = 0;
    sink.onYield = [&](FakePalindromeSink& s) {
        // The load and the heading yield first; stop once a few results are in.
        if (++yields == 12)
            s.stop = true;
    };
    const PalindromeOutcome out = Run(3);
    ASSERT_EQ(out.end, PalindromeOutcome::End::Stopped);
    ASSERT_GE(sink.panel.size(), 7u);
    EXPECT_EQ(Strings(sink.panel.end() - 3, sink.panel.end()), (Strings{"", "Search aborted", ""}));
    EXPECT_GT(out.found, 0u);
    // The results found so far stay; no summary.
    EXPECT_EQ(sink.panel[4], "A A A");
    EXPECT_EQ(
        std::count_if(sink.panel.begin(), sink.panel.end(),
                      [](const std::string& l) { return l.rfind("Search completed", 0) == 0; }),
        0);
    EXPECT_EQ(sink.status, "Search aborted");
    EXPECT_FALSE(std::filesystem::exists(out.file));
    EXPECT_TRUE(sink.saved.empty());
}

TEST_F(PalindromeRun, AStopIsSeenWhileOnePairsLongListIsListed) {
    // A to 70 A: the pair (A, A) alone has 70 * 70 pairs of middle words.
    Strings words;
    for (int n = 1; n <= 70; ++n)
        words.push_back(std::string(static_cast<std::size_t>(n), 'A'));
    Dictionary("ENGLISH.DIC", words);
    sink.onYield = [](FakePalindromeSink& s) {
        if (s.panel.size() > 4)
            s.stop = true;
    };
    const PalindromeOutcome out = Run(4);
    ASSERT_EQ(out.end, PalindromeOutcome::End::Stopped);
    EXPECT_GE(out.found, 4096u);
    EXPECT_LT(out.found, 4900u);
    EXPECT_EQ(sink.panel.size(), 4 + out.found + 3);
    EXPECT_EQ(sink.panel[sink.panel.size() - 2], "Search aborted");
}

TEST_F(PalindromeRun, TheOneWordSearchIgnoresAStop) {
    Dictionary("ENGLISH.DIC", {"A", "B", "AB", "BOB"});
    sink.onYield = [](FakePalindromeSink& s) { s.stop = true; };
    const PalindromeOutcome out = Run(1);
    ASSERT_EQ(out.end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(File("1 word palindromes ENGLISH.txt"),
              "1 word Palindromes\r\nLanguage = ENGLISH\r\n\r\nA\r\nB\r\nBOB\r\n");
}

TEST_F(PalindromeRun, TheLoadersLineStaysInThePanelButNotInTheFile) {
    data.Write("ENGLISH_POS.DIC", "EVE=NOUN\r\nRUN=VERB\r\nEVE=VERB\r\n");
    ASSERT_EQ(Run(1, "ENGLISH_POS.DIC").end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(PanelBeforeTime(),
              (Strings{"Loading dictionary...", "Parsing parts of speech...",
                       "Loaded 3 word dictionary", "", "Searching for single word palindromes...",
                       "EVE", "EVE", "Search completed - found 2 palindromes"}));
    EXPECT_EQ(File("1 word palindromes ENGLISH_POS.txt"),
              "1 word Palindromes\r\nLanguage = ENGLISH_POS\r\n\r\nEVE\r\nEVE\r\n");
}

TEST_F(PalindromeRun, AtTheBoundThePanelAndTheFileSaySo) {
    Dictionary("ENGLISH.DIC", {"A", "AA", "AAA"});
    textLimit = 15;  // "A A A A" and "A A AA A" are 7 and 8 bytes: two lines and no more
    const PalindromeOutcome out = Run(4);
    ASSERT_EQ(out.end, PalindromeOutcome::End::Completed);
    EXPECT_TRUE(out.limitReached);
    EXPECT_EQ(out.found, 2u);
    const std::string note = "Stopped at the bound of 0 MB of results; the list is not complete.";
    EXPECT_EQ(PanelBeforeTime(),
              (Strings{"Loading dictionary...", "Loaded 3 word dictionary", "",
                       "Searching for 4 word palindromes ...", "A A A A", "A A AA A", note,
                       "Search completed - found 2 palindromes"}));
    EXPECT_EQ(File("ENGLISH.txt"),
              "Language = ENGLISH\r\n\r\nA A A A\r\nA A AA A\r\n" + note + "\r\n");
}

TEST_F(PalindromeRun, OddDictionariesEndNormally) {
    // Empty: nothing found, the file holds the header alone.
    data.Write("EMPTY.DIC", "");
    ASSERT_EQ(Run(3, "EMPTY.DIC").end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(sink.panel[1], "Loaded 0 word dictionary");
    EXPECT_EQ(File("3 word palindromes EMPTY.txt"),
              "3 word Palindromes\r\nLanguage = EMPTY\r\n\r\n");

    // One word.
    Dictionary("ONE.DIC", {"ABBA"});
    ASSERT_EQ(Run(4, "ONE.DIC").end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(File("ONE.txt"), "Language = ONE\r\n\r\nABBA ABBA ABBA ABBA\r\n");

    // Lower case, digits, blanks and empty entries: only entries that begin and end with a
    // capital take part in pairs; one word lists any entry that reads the same backwards, but
    // not an empty or blank one.
    data.Write("ODD.DIC", "a\r\n\r\n121\r\n \r\nA\r\nA1\r\n1A\r\nAa\r\nA A\r\n");
    ASSERT_EQ(Run(1, "ODD.DIC").end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(File("1 word palindromes ODD.txt"),
              "1 word Palindromes\r\nLanguage = ODD\r\n\r\na\r\n121\r\nA\r\nA A\r\n");
    ASSERT_EQ(Run(2, "ODD.DIC").end, PalindromeOutcome::End::Completed);
    EXPECT_EQ(File("2 word palindromes ODD.txt"),
              "2 word Palindromes\r\nLanguage = ODD\r\n\r\nA A\r\nA A A A\r\n");
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(PalindromeRun, FailuresAreShownAndTheRunEnds) {
    // A dictionary that is not there: nothing changes.
    sink.panel = {"earlier run"};
    EXPECT_EQ(Run(2, "MISSING.DIC").end, PalindromeOutcome::End::Invalid);
    EXPECT_EQ(sink.errors,
              (Strings{"Dictionary file " + (data / "MISSING.DIC").string() + " does not exist!"}));
    EXPECT_EQ(sink.panel, (Strings{"earlier run"}));
    EXPECT_EQ(Run(2, "").end, PalindromeOutcome::End::Invalid);
    EXPECT_EQ(Run(5).end, PalindromeOutcome::End::Invalid);

    // A results folder that cannot be written: the message, no "Results saved to".
    sink.errors.clear();
    Dictionary("ENGLISH.DIC", {"EVE"});
    std::filesystem::remove_all(data / "Output" / "Palindromes");
    data.Write("Output/Palindromes", "a file where the folder should be");
    const PalindromeOutcome out = Run(2);
    EXPECT_EQ(out.end, PalindromeOutcome::End::Failed);
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_NE(sink.errors[0].find("2 word palindromes ENGLISH.txt"), std::string::npos);
    EXPECT_EQ(sink.panel.back(), sink.errors[0]);
    EXPECT_EQ(sink.panel[sink.panel.size() - 3], "Search completed - found 1 palindromes");
    EXPECT_TRUE(sink.saved.empty());
}

}  // namespace
}  // namespace letterloom
