// The anagram run through the real window: Enter in Edit1, the settings dialog, the views, the
// labels, the StatsLog, the status bar, the result files and the stop click.
#include "anagram_tool.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "results_view.h"

namespace {

using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;

class AnagramToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Six words made only of letters of DEARSIR, so all six come back as sub-words.
        folder.addDictionary("ENGLISH.DIC", {"DEAR", "READS", "SIR", "RAIDS", "AIRS", "RED"});
        w = MakeWindow(folder.path());
        letterloom::InstallAnagramTool(**w);
        // Validation and error messages land in `messages` instead of a modal box that would halt
        // the test.
        letterloom::SetAnagramMessageBox(
            [this](TForm1&, const QString& message) { messages.push_back(message); });
    }
    void TearDown() override { letterloom::SetAnagramMessageBox({}); }

    // Presses Enter in Edit1 and closes the settings dialog as soon as it shows; returns once
    // the run is over.
    void PressEnterAndCloseSettings() {
        TForm1& f = **w;
        // The Enter press does not return until the run is over, so the click on Button1 is queued
        // first and fires once the dialog is up and events are processed.
        QTimer::singleShot(0, f.AnagramSettings->Button1, &QPushButton::click);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        // sendEvent delivers the key synchronously, so the whole run happens inside this call.
        QCoreApplication::sendEvent(f.Edit1, &press);
    }

    static std::vector<std::string> Lines(const letterloom::ResultsView* view) {
        return view->lines().to_vector();
    }

    TempDataFolder folder;
    std::unique_ptr<letterloom::testing::TestWindow> w;
    std::vector<QString> messages;
};

TEST_F(AnagramToolTest, EnterRunsTheAnagramSearchAndShowsAndSavesItsResults) {
    TForm1& f = **w;
    f.Edit1->setText("Dear Sir!");
    PressEnterAndCloseSettings();

    EXPECT_TRUE(messages.empty());
    // The source is upper-cased and stripped of the blank and the '!' before the run.
    EXPECT_EQ(f.Edit1->text(), "DEARSIR");
    // Seven letters give seven size choices, with the last one, index 6, selected.
    EXPECT_EQ(f.AnagramSettings->maxsize->count(), 7);
    EXPECT_EQ(f.AnagramSettings->maxsize->currentIndex(), 6);
    EXPECT_EQ(Lines(f.LexigramResults),
              (std::vector<std::string>{"DEAR", "READS", "SIR", "RAIDS", "AIRS", "RED"}));
    EXPECT_EQ(f.lexigramresultlabel->text(), "6 Lexigram Sub-Words");
    // AIRS RED and DEAR SIR each use all seven letters; the phrases are listed sorted.
    EXPECT_EQ(Lines(f.AnagramResults), (std::vector<std::string>{"AIRS RED", "DEAR SIR"}));
    EXPECT_EQ(f.AnagramResultLabel->text(), "2 Anagram Phrases");
    EXPECT_EQ(f.TabbedNotebook2->currentIndex(), 2);
    EXPECT_EQ(f.StatusText(), "Anagram search completed.");
    const std::vector<std::string> log = Lines(f.stats);
    // Sixteen log lines from the start time to the total time; only the first, the eleventh and
    // the last are pinned.
    ASSERT_EQ(log.size(), 16u);
    EXPECT_EQ(log[0].rfind("Process started at ", 0), 0u);
    EXPECT_EQ(log[10], "Found 2 anagrams.");
    EXPECT_EQ(log[15].rfind("Total process time = ", 0), 0u);
    EXPECT_TRUE(folder.exists("Output/Lexigrams/DEARSIR_ENGLISH.txt"));
    // Four header lines, the last blank, then one phrase per line, every line ending in CRLF.
    EXPECT_EQ(
        folder.read("Output/Anagrams/DEARSIR_ENGLISH.txt"),
        "Anagrams of \"DEARSIR\"\r\n2 total anagram phrases found\r\nLanguage = ENGLISH\r\n\r\n"
        "AIRS RED\r\nDEAR SIR\r\n");
    // Back to idle with every input usable.
    EXPECT_EQ(f.ToolRunning, 0);
    EXPECT_TRUE(f.Edit1->isEnabled());
    EXPECT_TRUE(f.AnagramSettings->minsize->isEnabled());
    EXPECT_TRUE(f.AnagramSettings->maxsize->isEnabled());
    EXPECT_TRUE(f.AnagramSettings->maxwords->isEnabled());
    EXPECT_TRUE(f.AnagramSettings->ShowAnagramProgress->isEnabled());
    // Comparing cache keys checks that the button shows the play glyph again rather than the stop
    // one.
    EXPECT_EQ(f.AnagramPlay->icon().cacheKey(), f.PlayGlyph().cacheKey());
}

TEST_F(AnagramToolTest, ValidationMessageLeavesThePreviousRunOnShow) {
    TForm1& f = **w;
    f.Edit1->setText("dearsir");
    PressEnterAndCloseSettings();
    const std::vector<std::string> before = Lines(f.stats);
    f.Edit1->setText("");
    PressEnterAndCloseSettings();
    // The empty source is refused with one message before anything is cleared, so the earlier log
    // and phrases remain.
    EXPECT_EQ(messages, (std::vector<QString>{"No source word specified!"}));
    EXPECT_EQ(Lines(f.stats), before);
    EXPECT_EQ(Lines(f.AnagramResults), (std::vector<std::string>{"AIRS RED", "DEAR SIR"}));
    EXPECT_EQ(f.ToolRunning, 0);
}

TEST_F(AnagramToolTest, AStopClickEndsALongSearchAndTheWindowIsUsableAgain) {
    TForm1& f = **w;
    // Words of two to four letters with exactly one A: five of them never hold the six A of
    // the phrase, yet every branch fits, so the search would run for minutes.
    std::vector<std::string> words;
    // Each round extends every tail by one of the seven other letters, then puts the A at each
    // position; lengths 1 to 3 give 7×2 + 49×3 + 343×4 = 1533 words.
    const std::string others = "BCDEFGH";
    std::vector<std::string> tails = {""};
    for (int length = 1; length <= 3; ++length) {
        std::vector<std::string> longer;
        for (const std::string& t : tails) {
            for (char c : others)
                longer.push_back(t + c);
        }
        for (const std::string& t : longer) {
            for (std::size_t at = 0; at <= t.size(); ++at)
                words.push_back(t.substr(0, at) + "A" + t.substr(at));
        }
        tails = longer;
    }
    folder.addDictionary("LETTERS.DIC", words);
    f.DictionarySettings->Dictionaries->clear();
    f.DictionarySettings->Dictionaries->addItems({"ENGLISH.DIC", "LETTERS.DIC"});
    f.DictionarySettings->Dictionaries->setCurrentIndex(1);
    // Index 4 allows phrases of up to five words, one short of the six A the phrase needs.
    f.AnagramSettings->maxwords->setCurrentIndex(4);
    f.Edit1->setText("AAAAAABBCCDDEEFFGGHH");
    bool disabledDuringRun = false;
    // Fires 300 ms into the run, from the event processing the search does, to record that input
    // is locked and to click the play button, which stops the search.
    QTimer::singleShot(300, [&] {
        disabledDuringRun = !f.Edit1->isEnabled();
        f.AnagramPlay->click();
    });
    PressEnterAndCloseSettings();

    EXPECT_TRUE(disabledDuringRun);
    const std::vector<std::string> log = Lines(f.stats);
    ASSERT_GE(log.size(), 2u);
    // An abort leaves a blank line and then "Search aborted" at the end of the log.
    EXPECT_EQ(log[log.size() - 2], "");
    EXPECT_EQ(log.back(), "Search aborted");
    EXPECT_EQ(f.StatusText(), "Search aborted");
    EXPECT_TRUE(Lines(f.AnagramResults).empty());
    EXPECT_FALSE(folder.exists("Output/Anagrams/AAAAAABBCCDDEEFFGGHH_LETTERS.txt"));
    EXPECT_EQ(f.ToolRunning, 0);
    EXPECT_TRUE(f.Edit1->isEnabled());
    EXPECT_TRUE(f.AnagramSettings->maxwords->isEnabled());
}

TEST_F(AnagramToolTest, AnUnwritableResultFileIsReportedAndTheRunEnds) {
    TForm1& f = **w;
    // A directory stands where the result file should go, so opening that path for writing fails.
    std::filesystem::create_directories(folder.file("Output/Anagrams/DEARSIR_ENGLISH.txt/x"));
    f.Edit1->setText("DEARSIR");
    PressEnterAndCloseSettings();
    ASSERT_EQ(messages.size(), 1u);
    // The message names the file that could not be written.
    EXPECT_TRUE(messages[0].contains("DEARSIR_ENGLISH.txt")) << messages[0].toStdString();
    EXPECT_EQ(f.ToolRunning, 0);
    EXPECT_TRUE(f.Edit1->isEnabled());
}

// A measurement, not a check: with LETTERLOOM_ANAGRAM_TIMING=DIR (a data folder holding
// ENGLISH.DIC) runs a five-word search of DICTIONARYSEARCH through the window and prints the
// time from the click to the results shown, sorted and saved, and the peak memory.
TEST(AnagramToolTiming, FiveWordRunThroughTheWindow) {
    const char* dir = std::getenv("LETTERLOOM_ANAGRAM_TIMING");
    if (dir == nullptr)
        GTEST_SKIP() << "set LETTERLOOM_ANAGRAM_TIMING to a data folder with ENGLISH.DIC";
    auto w = MakeWindow(dir);
    TForm1& f = **w;
    letterloom::InstallAnagramTool(f);
    f.AnagramSettings->maxwords->setCurrentIndex(4);
    f.Edit1->setText("dictionarysearch");
    QElapsedTimer timer;
    // The clock starts when the dialog is closed, so the time measured leaves out the dialog
    // itself.
    QTimer::singleShot(0, f.AnagramSettings->Button1, [&] {
        timer.start();
        f.AnagramSettings->Button1->click();
    });
    f.AnagramPlay->click();
    // Letting pending events run and repainting the list puts the drawing of the results inside
    // the measured time.
    QCoreApplication::processEvents();
    f.AnagramResults->repaint();
    const qint64 ms = timer.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("five-word run through the window: %s in %lld ms, peak memory %ld MB\n",
                f.AnagramResultLabel->text().toStdString().c_str(), static_cast<long long>(ms),
                usage.ru_maxrss / 1024);
    EXPECT_EQ(f.ToolRunning, 0);
}

}  // namespace
