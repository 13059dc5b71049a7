// The jumble solver through the real window: the Jumble page's inputs, JumbleStats, the
// dictionary choice, the anagram runs on the Anagrams page and the messages.
#include "jumble_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anagram_tool.h"
#include "app_test_support.h"
#include "results_view.h"

namespace {

using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;

// Records one call to the jumble message box: the text and whether it was flagged as an error.
struct Message {
    QString text;
    bool error;
};

// The window starts on ENGLISH.DIC, which lacks most of the needed words; a run is expected to
// leave ENGLISH_SCRABBLE.DIC chosen, and a refused run to leave ENGLISH.DIC chosen.
class JumbleToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.addDictionary("ENGLISH.DIC", {"CAT", "HOUSE"});
        folder.addDictionary("ENGLISH_SCRABBLE.DIC", {"CAT", "HOUSE", "ACT", "DOG", "GOD", "TAB",
                                                      "BAT", "SEAT", "OUCH", "TOUCH", "SEA"});
        w = MakeWindow(folder.path());
        // Both tools are installed because the jumble solver drives anagram runs; both message
        // boxes are replaced by recorders so no dialog blocks the test.
        letterloom::InstallAnagramTool(**w);
        letterloom::InstallJumbleTool(**w);
        letterloom::SetAnagramMessageBox(
            [this](TForm1&, const QString& message) { anagramMessages.push_back(message); });
        // The recorders capture this, so TearDown resets both hooks before the fixture is
        // destroyed.
        letterloom::SetJumbleMessageBox([this](TForm1&, const QString& message, bool error) {
            messages.push_back({message, error});
        });
        TForm1& f = **w;
        // The whole of CAT (or ACT) and of HOUSE are circled.
        f.word1->setText("tac");
        f.word2->setText("ogd");
        f.word3->setText("sueho");
        f.word4->setText("tba");
        for (int p = 1; p <= 3; ++p)
            f.JumbleBox(1, p)->setChecked(true);
        for (int p = 1; p <= 5; ++p)
            f.JumbleBox(3, p)->setChecked(true);
        // Two answer words are asked for, of five and three letters, which together use the eight
        // circled letters.
        f.answerletters->setText("5 3");
    }
    void TearDown() override {
        letterloom::SetAnagramMessageBox({});
        letterloom::SetJumbleMessageBox({});
    }

    static std::vector<std::string> Lines(const letterloom::ResultsView* view) {
        return view->lines().to_vector();
    }
    // Checks that nothing is left over from a run: no tool counted as running, no tag list, the
    // play glyph back on both buttons (icons compared by cacheKey) and the source field enabled
    // again.
    void ExpectIdle() const {
        TForm1& f = **w;
        EXPECT_EQ(f.ToolRunning, 0);
        EXPECT_EQ(f.TagList, nullptr);
        EXPECT_EQ(f.JumblePlay->icon().cacheKey(), f.PlayGlyph().cacheKey());
        EXPECT_EQ(f.AnagramPlay->icon().cacheKey(), f.PlayGlyph().cacheKey());
        EXPECT_TRUE(f.Edit1->isEnabled());
    }

    TempDataFolder folder;
    std::unique_ptr<letterloom::testing::TestWindow> w;
    std::vector<Message> messages;
    std::vector<QString> anagramMessages;
};

TEST_F(JumbleToolTest, PlaySolvesThePuzzleThroughTheAnagramRuns) {
    TForm1& f = **w;
    // Index 5 is the Jumble page in the window's tab order.
    f.tabbednotebook1->setCurrentIndex(5);
    f.JumblePlay->click();

    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(anagramMessages.empty());
    // The pools CATHOUSE and ACTHOUSE come from the circled letters of words 1 and 3. Possible
    // answers keep only anagrams that fit the lengths 5 then 3, put into that order: ACT HOUSE
    // becomes HOUSE ACT, SEA TOUCH becomes TOUCH SEA, and OUCH SEAT (4 and 4) is dropped.
    EXPECT_EQ(Lines(f.JumbleStats),
              (std::vector<std::string>{"Word 1 unjumbled...",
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
                                        "SEA TOUCH",
                                        "",
                                        "Possible answers...",
                                        "HOUSE ACT",
                                        "HOUSE CAT",
                                        "TOUCH SEA",
                                        "",
                                        "Done"}));
    // Upper-cased words with their marks, the dictionary left chosen, the Jumble page shown.
    EXPECT_EQ(f.word1->text(), "TAC");
    EXPECT_EQ(f.word3->text(), "SUEHO");
    EXPECT_TRUE(f.JumbleBox(1, 3)->isChecked());
    EXPECT_TRUE(f.JumbleBox(3, 5)->isChecked());
    EXPECT_EQ(f.ChosenDictionary(), "ENGLISH_SCRABBLE.DIC");
    EXPECT_EQ(f.tabbednotebook1->tabText(f.tabbednotebook1->currentIndex()), "Jumble");
    // The last run's source and the answer's sizes stay on the Anagrams page.
    EXPECT_EQ(f.Edit1->text(), "ACTHOUSE");
    // Max words is the number of answer lengths, 2; min and max size are the shortest and longest
    // lengths, 3 and 5.
    EXPECT_EQ(f.AnagramSettings->maxwords->currentText(), "2");
    EXPECT_EQ(f.AnagramSettings->minsize->currentText(), "3");
    EXPECT_EQ(f.AnagramSettings->maxsize->currentText(), "5");
    // Each pool's anagram run saved its file as a run from the Anagrams page does.
    EXPECT_TRUE(folder.exists("Output/Anagrams/CATHOUSE_ENGLISH_SCRABBLE.txt"));
    EXPECT_TRUE(folder.exists("Output/Anagrams/ACTHOUSE_ENGLISH_SCRABBLE.txt"));
    ExpectIdle();
}

TEST_F(JumbleToolTest, AWordWithoutAnagramsStopsWithAPlainMessage) {
    TForm1& f = **w;
    // No dictionary word uses the letters of "ogdx", so the solver stops after listing word 1's
    // anagrams.
    f.word2->setText("ogdx");
    f.JumblePlay->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "No anagrams found for word 2.  Search stopped.");
    // The flag is false for this stop, unlike the refusals of bad lengths, which are flagged as
    // errors.
    EXPECT_FALSE(messages[0].error);
    EXPECT_EQ(Lines(f.JumbleStats), (std::vector<std::string>{"Word 1 unjumbled...", "CAT", "ACT",
                                                              "Word 2 unjumbled...", "Aborted"}));
    ExpectIdle();
}

TEST_F(JumbleToolTest, BadAnswerLengthsAreRefusedAndNothingChanges) {
    TForm1& f = **w;
    // The earlier line shows that a refused run leaves the panel as it was.
    f.JumbleStats->appendLine(std::string_view("previous log"));
    // Each of these answer fields is refused before anything runs: the words keep their lower case
    // and the dictionary is not switched.
    for (const QString& lengths : QStringList{"", "0", "-3", "3 x", "1 1 1 1 1 1", "9"}) {
        messages.clear();
        f.answerletters->setText(lengths);
        f.JumblePlay->click();
        ASSERT_EQ(messages.size(), 1u) << lengths.toStdString();
        EXPECT_TRUE(messages[0].error);
        EXPECT_EQ(Lines(f.JumbleStats), std::vector<std::string>{"previous log"});
        EXPECT_EQ(f.word1->text(), "tac");
        EXPECT_EQ(f.ChosenDictionary(), "ENGLISH.DIC");
        ExpectIdle();
    }
    // The window is usable: a good answer field runs the solver.
    f.answerletters->setText("5 3");
    f.JumblePlay->click();
    EXPECT_EQ(Lines(f.JumbleStats).back(), "Done");
}

}  // namespace
