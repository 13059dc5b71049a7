/*
 * Tests the window behaviour that all tools share, on a window built by MakeWindow over a
 * temporary data folder: captions, defaults, the Previous Results list, the anagram size lists,
 * the jumble boxes and the dialogs. Tools are replaced by lambdas assigned to the window's tool
 * members. A click therefore exercises only the window's bookkeeping: ToolRunning, StopRequested,
 * TagList and the play or stop glyph. Zero-delay timers and BusyUntilStopped deliver clicks, key
 * presses and closes while a run is in progress. The TestWindow records tool errors and calls to
 * end the program so the tests can check them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "app_test_support.h"
#include "results_view.h"

using letterloom::testing::BusyUntilStopped;
using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;

namespace {

// Each test gets a fresh window over a folder that holds a single dictionary.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.addDictionary("ENGLISH.DIC", {"A", "CAT"});
        w = MakeWindow(folder.path());
    }

    QStringList Items(const QComboBox* list) const {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }

    // Presses Enter in a field; true when the key was consumed before the field saw it.
    bool PressEnter(QLineEdit* field) {
        int returns = 0;
        // The lambda holds a reference to the local counter, so the connection is removed before
        // the function returns.
        auto connection = QObject::connect(field, &QLineEdit::returnPressed, [&] { ++returns; });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        // sendEvent delivers the key at once. If the window takes Enter first, returnPressed never
        // fires and the counter stays at zero.
        QCoreApplication::sendEvent(field, &press);
        QObject::disconnect(connection);
        return returns == 0;
    }

    TempDataFolder folder;
    std::unique_ptr<letterloom::testing::TestWindow> w;
};

TEST_F(MainWindowTest, CreationSetsCaptionsDefaultsAndHints) {
    TForm1& f = **w;
    EXPECT_EQ(f.windowTitle(), "Letterloom");
    EXPECT_EQ(f.StatusText(), "Ready ...");
    // Tests elsewhere rely on this order: index 5 is Jumble and index 6 is Previous Results.
    ASSERT_EQ(f.tabbednotebook1->count(), 7);
    const QStringList pages = {"Anagrams",    "Word Search", "Rhyming",         "Phone",
                               "Palindromes", "Jumble",      "Previous Results"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(f.tabbednotebook1->tabText(i), pages[i]);
    EXPECT_EQ(f.tabbednotebook1->currentIndex(), 0);
    EXPECT_EQ(f.TabbedNotebook2->tabText(0), "Stats");
    EXPECT_EQ(f.TabbedNotebook2->tabText(1), "Lexigrams");
    EXPECT_EQ(f.TabbedNotebook2->tabText(2), "Anagrams");
    EXPECT_EQ(f.lexigramresultlabel->text(), "0 Lexigram Sub-Words");
    EXPECT_EQ(f.AnagramResultLabel->text(), "0 Anagram Phrases");

    EXPECT_EQ(f.Edit1->text(), "TypeYourWordsHere");
    EXPECT_EQ(f.CrosswordEdit->text(), "A&!&?!M");
    EXPECT_EQ(f.RhymeSrc->text(), "WORD");
    EXPECT_EQ(f.Edit2->text(), "262-4726");
    EXPECT_EQ(f.ComboBox2->currentText(), "2");
    EXPECT_EQ(f.Phonemes->currentText(), "2");
    EXPECT_EQ(f.KeyPadCombo->currentIndex(), 0);
    EXPECT_EQ(f.KeyPadCombo->itemText(1), "2=ABC 3=DEF 4=GHI 5=JKL 6=MNO 7=PQRS 8=TUV 9=WXYZ");
    EXPECT_EQ(f.ComboBox3->currentText(), "Anagrams");
    EXPECT_EQ(Items(f.ComboBox3),
              QStringList({"Anagrams", "Lexigrams", "Palindromes", "Phone Anagrams"}));
    EXPECT_FALSE(f.ShowPhoneCombos->isChecked());
    EXPECT_FALSE(f.Include10->isChecked());
    EXPECT_FALSE(f.KeyPadCombo->isEditable());

    EXPECT_EQ(f.FileList->toolTip(), "Double-click to open previous results");
    const QStringList hint = f.CrosswordEdit->toolTip().split('\n');
    EXPECT_EQ(hint, QStringList({"?=Single character", "*=Any number of characters",
                                 "!=Single vowel character", "&=Single consonant character",
                                 "[=Single consonant excluding Y", "]=Single vowel including Y",
                                 "<space>=Space between words"}));

    // Creating the window makes these four output folders.
    for (const char* kind : {"Lexigrams", "Anagrams", "PhoneAnagrams", "Palindromes"}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Output" / kind)) << kind;
    }
    // Controls are found by name, as tools and tests look them up.
    EXPECT_EQ(f.findChild<QCheckBox*>("w4c6c"), f.JumbleBox(4, 6));
    EXPECT_EQ(f.findChild<QLineEdit*>("answerletters"), f.answerletters);
    EXPECT_NE(f.findChild<letterloom::ResultsView*>("JumbleStats"), nullptr);
}

// Only the Anagrams file is listed, because ComboBox3 starts on "Anagrams"; the Lexigrams file in
// the same folder is left out.
TEST_F(MainWindowTest, PreviousResultsListAnagramsAndFollowPageChanges) {
    TempDataFolder other;
    other.addDictionary("ENGLISH.DIC", {"CAT"});
    other.write("Output/Anagrams/CAT_ENGLISH.txt", "x\r\n");
    other.write("Output/Lexigrams/ACT_ENGLISH.txt", "x\r\n");
    auto made = MakeWindow(other.path());
    TForm1& f = **made;
    ASSERT_EQ(f.FileList->count(), 1);
    EXPECT_EQ(f.FileList->item(0)->text(), "CAT_ENGLISH.txt");

    // A file saved meanwhile shows up at the next page change or resize.
    other.write("Output/Anagrams/ACT_ENGLISH.txt", "x\r\n");
    // Writing a file alone does not refresh the list; switching to page 6 (Previous Results) does.
    EXPECT_EQ(f.FileList->count(), 1);
    f.tabbednotebook1->setCurrentIndex(6);
    EXPECT_EQ(f.FileList->count(), 2);
    other.write("Output/Anagrams/TAC_ENGLISH.txt", "x\r\n");
    // The resize is handled only after events are processed, and only then is the third file
    // listed.
    f.resize(f.width() + 20, f.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.FileList->count(), 3);
}

TEST_F(MainWindowTest, ShowSelectsThreeWordsAndFillsSizeListsFromTheSourcePhrase) {
    TForm1& f = **w;
    EXPECT_EQ(f.AnagramSettings->maxwords->currentText(), "3");
    EXPECT_EQ(f.AnagramSettings->minsize->count(), 17);  // "TypeYourWordsHere"
    EXPECT_TRUE(f.Edit1->hasFocus() || !f.isActiveWindow());

    // "Dear Si" is seven characters counting the space, so both lists hold 1 to 7, with the whole
    // range selected.
    f.Edit1->setText("Dear Si");
    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven << QString::number(i);
    EXPECT_EQ(Items(f.AnagramSettings->minsize), seven);
    EXPECT_EQ(Items(f.AnagramSettings->maxsize), seven);
    EXPECT_EQ(f.AnagramSettings->minsize->currentText(), "1");
    EXPECT_EQ(f.AnagramSettings->maxsize->currentText(), "7");

    // An empty source leaves both size lists empty, with no current item.
    f.Edit1->clear();
    EXPECT_EQ(f.AnagramSettings->minsize->count(), 0);
    EXPECT_EQ(f.AnagramSettings->maxsize->currentIndex(), -1);
}

TEST_F(MainWindowTest, JumbleBoxesFollowTheirWordAndOnlyThatWordLosesItsMarks) {
    TForm1& f = **w;
    // All 24 boxes (four words, six positions each) start hidden because every word is empty.
    for (int k = 1; k <= 4; ++k) {
        for (int p = 1; p <= 6; ++p)
            EXPECT_TRUE(f.JumbleBox(k, p)->isHidden());
    }
    // An eight-letter word shows all six boxes, the most a word has; "ab " shows three.
    f.word1->setText("abcdefgh");
    f.word2->setText("ab ");
    for (int p = 1; p <= 6; ++p)
        EXPECT_FALSE(f.JumbleBox(1, p)->isHidden());
    EXPECT_FALSE(f.JumbleBox(2, 3)->isHidden());  // the blank counts
    EXPECT_TRUE(f.JumbleBox(2, 4)->isHidden());

    f.JumbleBox(1, 2)->setChecked(true);
    f.JumbleBox(2, 1)->setChecked(true);
    // Changing word 2 clears only word 2's marks and hides the boxes beyond its new length.
    f.word2->setText("xy");
    EXPECT_TRUE(f.JumbleBox(1, 2)->isChecked());
    EXPECT_FALSE(f.JumbleBox(2, 1)->isChecked());
    EXPECT_TRUE(f.JumbleBox(2, 3)->isHidden());

    // While the solver upper-cases the words, the marks stay.
    f.JumbleBox(2, 1)->setChecked(true);
    // With JumbleRelayout at 0 a text change does not touch the boxes; it is set back to 1 so
    // later edits relayout again.
    f.JumbleRelayout = 0;
    f.word2->setText("XY");
    f.JumbleRelayout = 1;
    EXPECT_TRUE(f.JumbleBox(2, 1)->isChecked());
}

TEST_F(MainWindowTest, DialogsAreNonModalAndKeepTheirStateWhenHidden) {
    TForm1& f = **w;
    f.DictionaryItem->trigger();
    ASSERT_TRUE(f.DictionarySettings->isVisible());
    EXPECT_FALSE(f.DictionarySettings->isModal());
    EXPECT_EQ(f.DictionarySettings->windowTitle(), "Dictionary Settings");
    EXPECT_EQ(f.DictionarySettings->Button1->text(), "Generate Reverse Dictionary");
    // Button2 hides the dialog; the choice stays on ENGLISH.DIC, the only dictionary in the
    // folder.
    f.DictionarySettings->Button2->click();
    EXPECT_FALSE(f.DictionarySettings->isVisible());
    EXPECT_EQ(f.ChosenDictionary(), "ENGLISH.DIC");

    f.AnagramSettings->show();
    EXPECT_FALSE(f.AnagramSettings->isModal());
    // The checked option survives hiding the dialog with Button1.
    f.AnagramSettings->addlexigrams->setChecked(true);
    f.AnagramSettings->Button1->click();
    EXPECT_FALSE(f.AnagramSettings->isVisible());
    EXPECT_TRUE(f.AnagramSettings->addlexigrams->isChecked());
    EXPECT_EQ(Items(f.AnagramSettings->maxwords), QStringList({"1", "2", "3", "4", "5"}));

    f.HelpItem->trigger();
    const QWidget* help = nullptr;
    // The help window is found by its visible title among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == "Letterloom help")
            help = top;
    }
    EXPECT_NE(help, nullptr);
    EXPECT_EQ(f.HelpItem->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowTest, ClickDuringARunOnlyRequestsAStop) {
    TForm1& f = **w;
    int phoneRuns = 0;
    bool tagsDuringRun = false;
    bool stopGlyphDuringRun = false;
    f.phoneTool = [&] { ++phoneRuns; };
    f.wordSearchTool = [&] {
        // During a run the window holds an empty tag list and the run's button shows the stop
        // glyph.
        tagsDuringRun = f.TagList != nullptr && f.TagList->empty();
        stopGlyphDuringRun = f.wordsearchplay->icon().cacheKey() == f.StopGlyph().cacheKey();
        // The phone click is queued with a zero timer so it arrives while the word search is still
        // in progress; it only sets StopRequested and never starts the phone tool.
        BusyUntilStopped(f, [&] { QTimer::singleShot(0, f.phoneplay, &QToolButton::click); });
    };
    f.wordsearchplay->click();

    EXPECT_EQ(phoneRuns, 0);
    EXPECT_TRUE(tagsDuringRun);
    EXPECT_TRUE(stopGlyphDuringRun);
    // The request stays set after the run ends, and the next start clears it, as the second phone
    // run checks.
    EXPECT_EQ(f.StopRequested, 1);
    EXPECT_EQ(f.ToolRunning, 0);
    EXPECT_EQ(f.TagList, nullptr);
    EXPECT_EQ(f.wordsearchplay->icon().cacheKey(), f.PlayGlyph().cacheKey());

    // Once the first tool has ended, a click starts the other one, with the stop request cleared.
    f.phoneTool = [&] {
        ++phoneRuns;
        EXPECT_EQ(f.StopRequested, 0);
        EXPECT_EQ(f.ToolRunning, 1);
    };
    f.phoneplay->click();
    EXPECT_EQ(phoneRuns, 1);
}

TEST_F(MainWindowTest, EnterInEachToolFieldStartsItsToolAndIsConsumed) {
    TForm1& f = **w;
    std::vector<std::string> ran;
    f.anagramTool = [&] { ran.push_back("anagram"); };
    f.wordSearchTool = [&] { ran.push_back("wordsearch"); };
    f.rhymingTool = [&] { ran.push_back("rhyming"); };
    f.phoneTool = [&] { ran.push_back("phone"); };

    // Enter in Edit1 opens the anagram settings, which count as a run; this queued click on their
    // OK button lets the anagram tool start.
    QTimer::singleShot(0, f.AnagramSettings->Button1, &QPushButton::click);
    EXPECT_TRUE(PressEnter(f.Edit1));
    EXPECT_TRUE(PressEnter(f.CrosswordEdit));
    EXPECT_TRUE(PressEnter(f.RhymeSrc));
    EXPECT_TRUE(PressEnter(f.Edit2));
    EXPECT_EQ(ran, std::vector<std::string>({"anagram", "wordsearch", "rhyming", "phone"}));

    // Enter in the source field while a tool runs is a stop request.
    ran.clear();
    // While a run is in progress, Enter in Edit1 only requests a stop, so the settings dialog
    // never opens.
    f.palindromesTool = [&] {
        BusyUntilStopped(f, [&] { PressEnter(f.Edit1); });
        ran.push_back("palindromes");
    };
    f.palindromesplay->click();
    EXPECT_EQ(ran, std::vector<std::string>({"palindromes"}));
    EXPECT_FALSE(f.AnagramSettings->isVisible());
}

TEST_F(MainWindowTest, PreparationsTidyTheInputFields) {
    TForm1& f = **w;
    f.SetStatusText("old");
    // Preparation clears the status and upper-cases the pattern; "é" comes through unchanged.
    f.CrosswordEdit->setText("c?t é");
    QString seen;
    f.wordSearchTool = [&] { seen = f.StatusText() + "|" + f.CrosswordEdit->text(); };
    f.wordsearchplay->click();
    EXPECT_EQ(seen, "|C?T é");

    // The rhyme source is trimmed of spaces and tabs and then upper-cased.
    f.RhymeSrc->setText(" \tcat\t ");
    f.rhymingTool = [&] { seen = f.RhymeSrc->text(); };
    f.rhymingplay->click();
    EXPECT_EQ(seen, "CAT");

    // The jumble solver makes its own tag lists.
    bool tags = true;
    f.jumbleTool = [&] { tags = f.TagList != nullptr; };
    f.JumblePlay->click();
    EXPECT_FALSE(tags);
}

TEST_F(MainWindowTest, AnagramSettingsDialogCountsAsRunning) {
    TForm1& f = **w;
    int wordSearchRuns = 0;
    int anagramRuns = 0;
    // The 9 is a sentinel, so the check shows the value was really read from StopRequested.
    std::uint8_t stopSeenAtStart = 9;
    std::uint8_t runningWhileDialogShown = 0;
    f.wordSearchTool = [&] { ++wordSearchRuns; };
    f.anagramTool = [&] {
        ++anagramRuns;
        stopSeenAtStart = f.StopRequested;
        f.StopRequested = 0;  // the anagram run clears it as it starts
    };
    // The timer fires while AnagramPlay's click is still waiting on the settings dialog, which is
    // why the results can be read after the click returns.
    QTimer::singleShot(0, &f, [&] {
        runningWhileDialogShown = f.ToolRunning;
        ASSERT_TRUE(f.AnagramSettings->isVisible());
        // With the dialog counted as a run, this click is only a stop request, which the anagram
        // run then sees as 1.
        f.wordsearchplay->click();
        f.AnagramSettings->close();  // the close box starts the run as "OK" does
    });
    f.AnagramPlay->click();

    EXPECT_EQ(runningWhileDialogShown, 1);
    EXPECT_EQ(wordSearchRuns, 0);
    EXPECT_EQ(anagramRuns, 1);
    EXPECT_EQ(stopSeenAtStart, 1);
    EXPECT_FALSE(f.AnagramSettings->isVisible());
    EXPECT_EQ(f.ToolRunning, 0);
}

TEST_F(MainWindowTest, FailingToolReturnsTheWindowToIdle) {
    TForm1& f = **w;
    // The exception is caught and recorded in toolErrors, and the window still returns to idle.
    f.phoneTool = [] { throw std::runtime_error("Cannot write the result file"); };
    f.phoneplay->click();
    ASSERT_EQ(w->toolErrors.size(), 1u);
    EXPECT_EQ(w->toolErrors[0], "Cannot write the result file");
    EXPECT_EQ(f.ToolRunning, 0);
    EXPECT_EQ(f.TagList, nullptr);
    EXPECT_EQ(f.phoneplay->icon().cacheKey(), f.PlayGlyph().cacheKey());
}

TEST_F(MainWindowTest, ClosingDuringARunSavesAndEnds) {
    TForm1& f = **w;
    f.ShowPhoneCombos->setChecked(true);
    // Closing during a run ends the program once and saves the settings, including the checked
    // option.
    f.palindromesTool = [&] { BusyUntilStopped(f, [&] { f.close(); }); };
    f.palindromesplay->click();
    EXPECT_EQ(w->endCalls, 1);
    EXPECT_NE(folder.read("letterloom.ini").find("Show Phone Combos=1"), std::string::npos);
}

TEST_F(MainWindowTest, ClosingWhileTheAnagramSettingsAreOpenEndsWithoutRunning) {
    TForm1& f = **w;
    int anagramRuns = 0;
    f.anagramTool = [&] { ++anagramRuns; };
    // Quitting while the settings dialog is open ends the program without running the anagram tool
    // and still writes the settings file.
    QTimer::singleShot(0, &f, [&] { f.QuitItem->trigger(); });
    f.AnagramPlay->click();
    EXPECT_EQ(anagramRuns, 0);
    EXPECT_EQ(w->endCalls, 1);
    EXPECT_TRUE(folder.exists("letterloom.ini"));
    EXPECT_EQ(f.ToolRunning, 0);
}

TEST_F(MainWindowTest, PhoneAndPalindromeViewsYieldOnEveryLine) {
    TForm1& f = **w;
    bool timerFired = false;
    // Appending lines must process events, so this zero timer fires inside the loop; the
    // two-second cap stops the test from hanging.
    QTimer::singleShot(0, &f, [&] { timerFired = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    while (!timerFired && elapsed.elapsed() < 2000)
        f.RichEdit2->appendLine(QString("x"));
    EXPECT_TRUE(timerFired);
}

}  // namespace
