// The Word Search and Rhyming pages through the real window: the play buttons, Enter, Memo1,
// Memo2, the status bar, the message box and the stop click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "platform.h"
#include "results_view.h"
#include "rhyming_tool.h"
#include "word_search_tool.h"

namespace {

using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;
using Strings = std::vector<std::string>;

// Copies the view's lines into std::string so gtest can compare and print whole lists.
Strings Lines(const letterloom::ResultsView* view) {
    return view->lines().to_vector();
}

// Only the press is sent; the fields start their search on it.
void PressEnter(QWidget* field) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
}

class SearchPagesTest : public ::testing::Test {
  protected:
    // The POS file holds WORD=TAG lines and rhyme.txt a word, two blanks and its phonemes, both
    // with CR LF line ends.
    void SetUp() override {
        folder.addDictionary("ENGLISH.DIC", {"ACADEMIC", "AMALGAM", "CAT", "COT", "DOG", "HEN"});
        folder.write("ENGLISH_POS.DIC", "CAT=NOUN\r\nCUT=VERB\r\n");
        folder.write("rhyme.txt",
                     "CAT  K AE1 T\r\nDOG  D AO1 G\r\nHAT  HH AE1 T\r\n"
                     "BIG  B IH1 G\r\n");
        w = MakeWindow(folder.path());
        letterloom::InstallWordSearchTool(**w);
        letterloom::InstallRhymingTool(**w);
        // Messages are collected in place of a box, so a refused search does not block the test.
        letterloom::SetWordSearchMessageBox(
            [this](TForm1&, const QString& message) { messages.push_back(message); });
    }
    void TearDown() override {
        // Hooks are put back so later tests get the normal message box and platform, including the
        // shellOpen replaced in one test.
        letterloom::SetWordSearchMessageBox({});
        letterloom::ResetPlatform();
    }

    // A finished run leaves no tool running, no tag list, and the button back on the play glyph;
    // cacheKey compares the pixmap shown, not the button.
    void ExpectIdle(QAbstractButton* button) const {
        TForm1& f = **w;
        EXPECT_EQ(f.ToolRunning, 0);
        EXPECT_EQ(f.TagList, nullptr);
        EXPECT_EQ(button->icon().cacheKey(), f.PlayGlyph().cacheKey());
    }
    // findText gives -1 for a missing name, which leaves nothing selected.
    void Choose(const QString& dictionary) const {
        QComboBox* list = (*w)->DictionarySettings->Dictionaries;
        list->setCurrentIndex(list->findText(dictionary));
    }

    TempDataFolder folder;
    std::unique_ptr<letterloom::testing::TestWindow> w;
    std::vector<QString> messages;
};

TEST_F(SearchPagesTest, TheDefaultPatternAndEnterWithLowerCase) {
    TForm1& f = **w;
    f.tabbednotebook1->setCurrentIndex(1);
    // The field's default pattern is searched; of the dictionary words only AMALGAM fits it.
    f.wordsearchplay->click();
    EXPECT_EQ(Lines(f.Memo1), Strings{"AMALGAM"});
    EXPECT_EQ(f.StatusText(), "Search completed.  Found 1 matches.");
    ExpectIdle(f.wordsearchplay);

    // Lower case and two blanks: the field is put in capitals, and the pair is one pattern.
    f.CrosswordEdit->setText("c?t  dog");
    PressEnter(f.CrosswordEdit);
    EXPECT_EQ(f.CrosswordEdit->text(), "C?T  DOG");
    // The ? matches one letter, giving CAT and COT, each paired with DOG.
    EXPECT_EQ(Lines(f.Memo1), (Strings{"CAT DOG", "COT DOG"}));
    EXPECT_EQ(f.StatusText(), "Search completed.  Found 2 matches.");
    EXPECT_TRUE(messages.empty());

    // A right-click on a result still opens its definition.
    std::vector<QString> opened;
    // shellOpen is caught so the definition link is recorded instead of opened.
    letterloom::Platform().shellOpen = [&](const QString& url) { opened.push_back(url); };
    const QFontMetrics fm(f.Memo1->font());
    // The point lies a quarter of the way into the O of "DOG" on the first row, so the word under
    // it is DOG.
    const QPoint at(3 + fm.horizontalAdvance("CAT D") + fm.horizontalAdvance("O") / 4,
                    fm.lineSpacing() / 2);
    QWidget* vp = f.Memo1->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), vp->mapToGlobal(QPointF(at)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].endsWith("DOG"));
}

TEST_F(SearchPagesTest, SixPatternWordsAreRefusedAndLeaveMemo1) {
    TForm1& f = **w;
    f.CrosswordEdit->setText("C?T");
    f.wordsearchplay->click();
    // Six words is one more than the limit; the refusal leaves the earlier CAT and COT results in
    // place.
    f.CrosswordEdit->setText("* * * * * *");
    f.wordsearchplay->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot have more than 5 words in the search string!");
    EXPECT_EQ(Lines(f.Memo1), (Strings{"CAT", "COT"}));
    ExpectIdle(f.wordsearchplay);

    // A pattern of blanks alone counts as no pattern.
    f.CrosswordEdit->setText("   ");
    f.wordsearchplay->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "No search pattern specified!");
    EXPECT_EQ(Lines(f.Memo1), (Strings{"CAT", "COT"}));
}

TEST_F(SearchPagesTest, TagDictionaryAndMissingDictionary) {
    TForm1& f = **w;
    f.tabbednotebook1->setCurrentIndex(1);
    Choose("ENGLISH_POS.DIC");
    f.CrosswordEdit->setText("C?T");
    f.wordsearchplay->click();
    // The first line is the parsing note; tags after = are dropped, and CUT, found only in the tag
    // file, shows that file was searched.
    EXPECT_EQ(Lines(f.Memo1), (Strings{"Parsing parts of speech...", "CAT", "CUT"}));

    // With the chosen file gone the run ends at once with one line, which also becomes the status
    // text.
    std::filesystem::remove(folder.file("ENGLISH_POS.DIC"));
    f.wordsearchplay->click();
    ASSERT_EQ(f.Memo1->lineCount(), 1);
    EXPECT_TRUE(f.Memo1->line(0).endsWith("ENGLISH_POS.DIC does not exist!"));
    EXPECT_EQ(f.StatusText(), f.Memo1->line(0));
    ExpectIdle(f.wordsearchplay);
}

TEST_F(SearchPagesTest, AStopClickEndsATwoWordSearch) {
    std::vector<std::string> words;
    // 3000 words make "* *" yield 3000 × 3000 = 9 million pairs, far more than are produced before
    // the stop click lands.
    for (int i = 0; i < 3000; ++i)
        words.push_back("W" + std::to_string(i));
    folder.addDictionary("ENGLISH.DIC", words);
    TForm1& f = **w;
    f.CrosswordEdit->setText("* *");
    bool clicked = false;
    // A click from inside the run, once the combinations are coming.
    QObject::connect(f.Memo1, &letterloom::ResultsView::linesChanged, &f, [&] {
        if (!clicked && f.Memo1->lineCount() > 0) {
            clicked = true;
            // singleShot queues the click so it arrives in one of the run's own event yields, not
            // inside the signal handler; a click during a run is the stop click.
            QTimer::singleShot(0, &f, [&f] { f.wordsearchplay->click(); });
        }
    });
    f.wordsearchplay->click();
    EXPECT_EQ(f.StatusText(), "Search interrupted");
    const qsizetype shown = f.Memo1->lineCount();
    EXPECT_GT(shown, 0);
    // Fewer lines than all pairs shows the run stopped early.
    EXPECT_LT(shown, 3000 * 3000);
    EXPECT_EQ(f.Memo1->line(0), "W0 W0");
    EXPECT_EQ(f.Memo1->line(shown - 1).toStdString(),
              "W" + std::to_string((shown - 1) / 3000) + " W" + std::to_string((shown - 1) % 3000));
    ExpectIdle(f.wordsearchplay);
}

TEST_F(SearchPagesTest, RhymesOfATrimmedLowerCaseWord) {
    TForm1& f = **w;
    f.tabbednotebook1->setCurrentIndex(2);
    // Blanks are trimmed and the word put in capitals before the lookup.
    f.RhymeSrc->setText("  cat ");
    PressEnter(f.RhymeSrc);
    EXPECT_EQ(f.RhymeSrc->text(), "CAT");
    // CAT and HAT both end in AE1 T in rhyme.txt, and they come in the file's order.
    EXPECT_EQ(Lines(f.Memo2), (Strings{"CAT", "HAT"}));
    EXPECT_EQ(f.StatusText(), "2 words found that rhyme with CAT");
    ExpectIdle(f.rhymingplay);

    // One phoneme: G ends BIG and DOG alike.
    f.Phonemes->setCurrentIndex(f.Phonemes->findText("1"));
    f.RhymeSrc->setText("big");
    f.rhymingplay->click();
    EXPECT_EQ(Lines(f.Memo2), (Strings{"DOG", "BIG"}));

    f.RhymeSrc->setText("owl");
    f.rhymingplay->click();
    // A word missing from rhyme.txt gives one line naming it in capitals.
    EXPECT_EQ(Lines(f.Memo2), Strings{"OWL not found in dictionary"});
    ExpectIdle(f.rhymingplay);

    std::filesystem::remove(folder.file("rhyme.txt"));
    f.rhymingplay->click();
    ASSERT_EQ(f.Memo2->lineCount(), 1);
    EXPECT_TRUE(f.Memo2->line(0).endsWith("rhyme.txt does not exist!"));
    ExpectIdle(f.rhymingplay);
}

TEST_F(SearchPagesTest, AStopClickEndsARhymeSearch) {
    std::string lines;
    // All 200000 entries rhyme with W7, so there are far more rhymes than can be shown before the
    // stop arrives.
    for (int i = 0; i < 200000; ++i)
        lines += "W" + std::to_string(i) + "  HH AE1 T\r\n";
    folder.write("rhyme.txt", lines);
    TForm1& f = **w;
    f.RhymeSrc->setText("W7");
    bool clicked = false;
    // A click from inside the second pass: the first time Memo2 shows a rhyme.
    QObject::connect(f.Memo2, &letterloom::ResultsView::linesChanged, &f, [&] {
        if (!clicked && f.Memo2->lineCount() > 0) {
            clicked = true;
            QTimer::singleShot(0, &f, [&f] { f.rhymingplay->click(); });
        }
    });
    f.rhymingplay->click();
    const Strings shown = Lines(f.Memo2);
    // At least one rhyme, then a blank line and the interruption note.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_LT(shown.size(), 200000u);
    EXPECT_EQ(shown[shown.size() - 2], "");
    EXPECT_EQ(shown.back(), "Search interrupted");
    // The status keeps the rhyme pattern, the last two phonemes of W7's entry, rather than the
    // interruption note.
    EXPECT_EQ(f.StatusText(), "Search pattern = AE1 T");
    ExpectIdle(f.rhymingplay);
}

}  // namespace
