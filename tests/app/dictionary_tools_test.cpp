// The three maintenance buttons of the Dictionary Settings dialog through the real window: the
// question of Check and its answers, the StatsLog and the status bar, the files written and
// left alone, and the editor started on the chosen dictionary.
#include "dictionary_tools.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "platform.h"
#include "results_view.h"
#include "tools.h"

namespace {

using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;
using Strings = std::vector<std::string>;

class DictionaryToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lower case, trailing blanks, a duplicate, an empty line and an apostrophe: one of each
        // thing Check cleans.
        folder.write("ENGLISH.DIC", "dog\r\nCat  \r\nCAT\r\n\r\ndog's\r\n");
        // Tagged word=tag lines, the same word with two tags and in two cases.
        folder.write("ENGLISH_POS.DIC", "run=verb\r\nRUN=NOUN\r\n");
        folder.addDictionary("ENGLISH_SCRABBLE.DIC", {"CAT", "DOG", "BAT", "ACT"});
        Open(folder.path());
        // Each question is recorded and answered with `answer`, which a test can flip between
        // clicks.
        letterloom::SetDictionaryConfirm([this](TForm1&, const QString& question) {
            questions.push_back(question);
            return answer;
        });
        letterloom::SetDictionaryMessageBox(
            [this](TForm1&, const QString& message) { messages.push_back(message); });
        // No editor is started; the file it would be given is recorded instead.
        letterloom::Platform().runCommandLine = [this](const QString& file) {
            started.push_back(file);
        };
    }
    void TearDown() override {
        letterloom::SetDictionaryConfirm({});
        letterloom::SetDictionaryMessageBox({});
        letterloom::ResetPlatform();
    }

    void Open(const std::filesystem::path& data) {
        w = MakeWindow(data);
        letterloom::InstallTools(**w);
    }
    void Choose(const QString& name) {
        TDictionarySettings& d = *(*w)->DictionarySettings;
        d.Dictionaries->setCurrentIndex(d.Dictionaries->findText(name));
    }
    Strings Stats() const { return (*w)->stats->lines().to_vector(); }

    TempDataFolder folder;
    std::unique_ptr<letterloom::testing::TestWindow> w;
    bool answer = true;
    std::vector<QString> questions;
    std::vector<QString> messages;
    std::vector<QString> started;
};

TEST_F(DictionaryToolsTest, CheckAsksThenCleansTheChosenFileAndLogsToTheStatsPage) {
    TForm1& f = **w;
    // The pages are set away from Anagrams and from the first inner page, so the jump back after a
    // run can be seen.
    f.tabbednotebook1->setCurrentIndex(5);  // Jumble
    f.TabbedNotebook2->setCurrentIndex(2);
    f.stats->appendLine(std::string_view("old log"));
    Choose("ENGLISH.DIC");

    // A refused question must leave the file, the log, the status and the pages as they were.
    answer = false;
    f.DictionarySettings->Button7->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "This procedure will load the current dictionary file and;\n\n"
              "1. Remove any trailing spaces from words.\n2. Convert all words to uppercase.\n"
              "3. Remove all non A-Z characters from words.\n4. Remove duplicate words.\n"
              "5. Sort the words alphabetically.\n\nAre you sure you want to do this?");
    // No changes nothing at all.
    EXPECT_EQ(folder.read("ENGLISH.DIC"), "dog\r\nCat  \r\nCAT\r\n\r\ndog's\r\n");
    EXPECT_EQ(Stats(), Strings{"old log"});
    EXPECT_EQ(f.StatusText(), "Ready ...");
    EXPECT_EQ(f.tabbednotebook1->currentIndex(), 5);

    answer = true;
    f.DictionarySettings->Button7->click();
    // Worked through: dog, "Cat  ", CAT, the empty line and dog's become DOG, CAT, CAT, an empty
    // word and DOGS; the second CAT goes, and sorting puts the empty word first, leaving four
    // words.
    EXPECT_EQ(folder.read("ENGLISH.DIC"), "\r\nCAT\r\nDOG\r\nDOGS\r\n");
    const Strings log = Stats();
    ASSERT_EQ(log.size(), 13u);
    // The empty line counts as a word when loading, hence 5.
    EXPECT_EQ(log[1], "Loaded 5 words.");
    EXPECT_EQ(log[10], "Dicitonary now contains 4 words.");
    EXPECT_EQ(log.back(), "Dictionary check complete.  Dictionary file updated.");
    EXPECT_EQ(f.StatusText(), "Dictionary checked and updated");
    // After the check the Anagrams page with its stats view comes to the front, and the old log
    // line has been replaced by the check's own.
    EXPECT_EQ(f.tabbednotebook1->tabText(f.tabbednotebook1->currentIndex()), "Anagrams");
    EXPECT_EQ(f.TabbedNotebook2->currentIndex(), 0);
    EXPECT_TRUE(messages.empty());

    // The tag dictionary has its own question and keeps its tags.
    Choose("ENGLISH_POS.DIC");
    f.DictionarySettings->Button7->click();
    // The third question, after the two for ENGLISH.DIC; its list numbers duplicates 3 and sorting
    // 4, one step fewer than the five of the plain question.
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_TRUE(
        questions[2].contains("3. Remove duplicate words.\n4. Sort the words "
                              "alphabetically.\n\nAre you sure"));
    // Tags are upper-cased along with the words and kept, then the whole lines are sorted.
    EXPECT_EQ(folder.read("ENGLISH_POS.DIC"), "RUN=NOUN\r\nRUN=VERB\r\n");
}

TEST_F(DictionaryToolsTest, RefusedFilesAreLeftAloneAndTheWindowStaysUsable) {
    TForm1& f = **w;
    // Not text: the check would have kept only what comes before the NUL.
    const std::string binary("CAT\r\nD\0G\r\nEMU\r\n", 15);
    folder.write("ENGLISH.DIC", binary);
    Choose("ENGLISH.DIC");
    f.DictionarySettings->Button7->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("is not a text file"));
    EXPECT_EQ(folder.read("ENGLISH.DIC"), binary);
    EXPECT_EQ(f.StatusText(), "Dictionary not checked");

    // A dictionary that went away after it was listed: a message before anything is shown.
    std::filesystem::remove(folder.file("ENGLISH_POS.DIC"));
    Choose("ENGLISH_POS.DIC");
    f.stats->clear();
    // Both Check and Reverse are tried on the missing file; each gives one message and neither
    // writes to the log.
    f.DictionarySettings->Button7->click();
    f.DictionarySettings->Button1->click();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[1].contains("does not exist!"));
    EXPECT_TRUE(messages[2].contains("No reverse dictionary was written."));
    EXPECT_TRUE(Stats().empty());
    EXPECT_FALSE(folder.exists("reverseoutput.txt"));

    // The other commands still work.
    Choose("ENGLISH_SCRABBLE.DIC");
    f.DictionarySettings->Button1->click();
    // The earlier failures leave nothing behind: this reverse succeeds without a new message.
    EXPECT_EQ(folder.read("reverseoutput.txt"), "DOG\r\nBAT\r\nCAT\r\nACT\r\n");
    EXPECT_EQ(messages.size(), 3u);
}

TEST_F(DictionaryToolsTest, ReverseWritesTheFileInTheDataFolderAndLogsEachStep) {
    TForm1& f = **w;
    Choose("ENGLISH_SCRABBLE.DIC");
    f.DictionarySettings->Button1->click();
    // Worked through: CAT DOG BAT ACT reversed are TAC GOD TAB TCA, sorted GOD TAB TAC TCA,
    // reversed back DOG BAT CAT ACT, so the words come out ordered by their endings.
    EXPECT_EQ(folder.read("reverseoutput.txt"), "DOG\r\nBAT\r\nCAT\r\nACT\r\n");
    // The source dictionary is only read, never rewritten.
    EXPECT_EQ(folder.read("ENGLISH_SCRABBLE.DIC"), "CAT\r\nDOG\r\nBAT\r\nACT\r\n");
    EXPECT_EQ(
        Stats(),
        (Strings{"Loading dictionary...", "Loaded 4 words.", "Reversing words in dictionary ...",
                 "Sorting dictionary of reverse words ...",
                 "Reversing words in reversed dictionary ...", "Saving reverse dictionary...",
                 "Reverse dictionary saved to " + folder.file("reverseoutput.txt").string()}));
    EXPECT_EQ(f.StatusText(), "Ready ...");
    EXPECT_EQ(f.tabbednotebook1->tabText(f.tabbednotebook1->currentIndex()), "Anagrams");
    EXPECT_TRUE(questions.empty());  // no question before a reverse
}

TEST_F(DictionaryToolsTest, ViewEditStartsTheEditorOnTheChosenFile) {
    Choose("ENGLISH_POS.DIC");
    (*w)->DictionarySettings->Button6->click();
    ASSERT_EQ(started.size(), 1u);
    // The editor receives the full path of the chosen dictionary.
    EXPECT_EQ(started[0].toStdString(), folder.file("ENGLISH_POS.DIC").string());

    // A data folder with blanks in its path: the path is handed over whole, as one argument.
    const std::filesystem::path spaced = folder.file("my data folder");
    std::filesystem::create_directories(spaced);
    folder.addDictionary("my data folder/english.dic", {"CAT"});
    // A second window over the spaced folder; with one dictionary listed, no choice is made before
    // the button.
    Open(spaced);
    (*w)->DictionarySettings->Button6->click();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].toStdString(), (spaced / "english.dic").string());
    EXPECT_TRUE(messages.empty());
}

}  // namespace
