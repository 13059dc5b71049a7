// The palindrome finder through the real window: ComboBox2, palindromesplay, RichEdit2, the
// status bar, the result file and the Previous Results list.
#include "palindromes_tool.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "results_browser.h"
#include "results_view.h"

namespace {

using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;
using Strings = std::vector<std::string>;

// The five-word dictionary gives a known set of palindromes; the message box is captured and the
// page that holds RichEdit2 is made current.
class PalindromesToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.addDictionary("ENGLISH.DIC", {"NOX", "X", "ON", "XIN", "EVE"});
        w = MakeWindow(folder.path());
        letterloom::InstallPalindromesTool(**w);
        letterloom::SetPalindromeMessageBox(
            [this](TForm1&, const QString& message) { messages.push_back(message); });
        TForm1& f = **w;
        f.tabbednotebook1->setCurrentIndex(f.tabbednotebook1->indexOf(f.RichEdit2->parentWidget()));
    }
    void TearDown() override { letterloom::SetPalindromeMessageBox({}); }

    static Strings Lines(const letterloom::ResultsView* view) { return view->lines().to_vector(); }
    void ExpectIdle() const {
        TForm1& f = **w;
        EXPECT_EQ(f.ToolRunning, 0);
        EXPECT_EQ(f.TagList, nullptr);
        EXPECT_EQ(f.palindromesplay->icon().cacheKey(), f.PlayGlyph().cacheKey());
    }
    // Replaces the dictionary list with two names and selects the second; the file need not exist,
    // which the failure test relies on.
    void ChooseDictionary(const QString& name) {
        QComboBox* list = (**w).DictionarySettings->Dictionaries;
        list->clear();
        list->addItems({"ENGLISH.DIC", name});
        list->setCurrentIndex(1);
    }

    TempDataFolder folder;
    std::unique_ptr<letterloom::testing::TestWindow> w;
    std::vector<QString> messages;
};

TEST_F(PalindromesToolTest, PlayListsSavesAndRefreshesThePreviousResults) {
    TForm1& f = **w;
    EXPECT_EQ(f.ComboBox2->currentText(), "2");
    // ComboBox3 is set to Palindromes so that the Previous Results list shows palindrome files; it
    // starts empty.
    f.ComboBox3->setCurrentIndex(f.ComboBox3->findText("Palindromes"));
    ASSERT_EQ(f.FileList->count(), 0);
    f.ComboBox2->setCurrentIndex(f.ComboBox2->findText("3"));
    f.palindromesplay->click();

    const Strings panel = Lines(f.RichEdit2);
    // The 13 lines are four header lines, six palindromes, the count, the time and the save path;
    // the time varies, so only its prefix is checked.
    ASSERT_EQ(panel.size(), 13u);
    EXPECT_EQ(Strings(panel.begin(), panel.begin() + 10),
              (Strings{"Loading dictionary...", "Loaded 5 word dictionary", "",
                       "Searching for 3 word palindromes ...", "EVE X EVE", "EVE EVE EVE",
                       "NOX X ON", "X ON NOX", "X X X", "X EVE X"}));
    EXPECT_EQ(panel[10], "Search completed - found 6 palindromes");
    EXPECT_EQ(panel[11].rfind("Time taken ", 0), 0u);
    EXPECT_EQ(panel[12],
              "Results saved to " +
                  folder.file("Output/Palindromes/3 word palindromes ENGLISH.txt").string());
    // The file has two header lines and a blank line, and every line ends in CRLF.
    EXPECT_EQ(folder.read("Output/Palindromes/3 word palindromes ENGLISH.txt"),
              "3 word Palindromes\r\nLanguage = ENGLISH\r\n\r\nEVE X EVE\r\nEVE EVE EVE\r\n"
              "NOX X ON\r\nX ON NOX\r\nX X X\r\nX EVE X\r\n");
    EXPECT_EQ(f.StatusText(), "Search completed");
    // The list shows the new file at once.
    ASSERT_EQ(f.FileList->count(), 1);
    EXPECT_EQ(f.FileList->item(0)->text(), "3 word palindromes ENGLISH.txt");
    EXPECT_TRUE(messages.empty());
    ExpectIdle();

    // Four words: the file is named after the dictionary alone.
    f.ComboBox2->setCurrentIndex(f.ComboBox2->findText("4"));
    f.palindromesplay->click();
    EXPECT_TRUE(folder.exists("Output/Palindromes/ENGLISH.txt"));
    // The list is refreshed after each saved run, so it now holds both files.
    EXPECT_EQ(f.FileList->count(), 2);
    ExpectIdle();
}

TEST_F(PalindromesToolTest, AStopClickEndsAFourWordSearchAndTheWindowIsUsableAgain) {
    TForm1& f = **w;
    // Every text of one to nine letters A and B: palindromes without end.
    Strings words;
    Strings shorter = {""};
    for (int length = 1; length <= 9; ++length) {
        Strings longer;
        for (const std::string& s : shorter) {
            longer.push_back(s + "A");
            longer.push_back(s + "B");
        }
        words.insert(words.end(), longer.begin(), longer.end());
        shorter = longer;
    }
    folder.addDictionary("LETTERS.DIC", words);
    ChooseDictionary("LETTERS.DIC");
    f.ComboBox2->setCurrentIndex(f.ComboBox2->findText("4"));
    bool sawPair = false;
    // After 50 ms the status is sampled while the search is running, then a second click acts as a
    // stop.
    QTimer::singleShot(50, [&] {
        sawPair = f.StatusText().contains(" * * ") && f.StatusText().contains(" % completed");
        f.palindromesplay->click();
    });
    f.palindromesplay->click();

    const Strings panel = Lines(f.RichEdit2);
    ASSERT_GE(panel.size(), 7u);
    EXPECT_GT(panel.size(), 100u);  // results came in while the search ran
    // An aborted run ends with "Search aborted" between blank lines, and no result file is
    // written.
    EXPECT_EQ(Strings(panel.end() - 3, panel.end()), (Strings{"", "Search aborted", ""}));
    EXPECT_TRUE(sawPair);
    EXPECT_EQ(f.StatusText(), "Search aborted");
    EXPECT_FALSE(folder.exists("Output/Palindromes/LETTERS.txt"));
    ExpectIdle();

    // The next click runs again.
    ChooseDictionary("ENGLISH.DIC");
    // A one-word search on the small dictionary finishes, which shows the stop left no state
    // behind.
    f.ComboBox2->setCurrentIndex(f.ComboBox2->findText("1"));
    f.palindromesplay->click();
    EXPECT_EQ(f.StatusText(), "Search completed");
}

TEST_F(PalindromesToolTest, FailuresShowAMessageAndTheRunEnds) {
    TForm1& f = **w;
    // A missing dictionary gives one message and leaves the earlier panel text untouched.
    f.RichEdit2->setLines(QStringList{"earlier run"});
    ChooseDictionary("MISSING.DIC");
    f.palindromesplay->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].endsWith("MISSING.DIC does not exist!")) << messages[0].toStdString();
    EXPECT_EQ(Lines(f.RichEdit2), (Strings{"earlier run"}));
    ExpectIdle();

    messages.clear();
    ChooseDictionary("ENGLISH.DIC");
    std::filesystem::remove_all(folder.file("Output/Palindromes"));
    // A plain file where the output folder should be makes saving fail; the message names the
    // result file and is also the last line of the panel.
    folder.write("Output/Palindromes", "a file where the folder should be");
    f.palindromesplay->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("2 word palindromes ENGLISH.txt"))
        << messages[0].toStdString();
    EXPECT_EQ(Lines(f.RichEdit2).back(), messages[0].toStdString());
    ExpectIdle();
}

}  // namespace
