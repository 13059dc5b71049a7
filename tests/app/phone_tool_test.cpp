// The phone-number words through the real window: Enter in Edit2, the panel, the status bar, the
// result file listed in Previous Results, and the stop click.
#include "phone_tool.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTimer>

#include <string>
#include <vector>

#include "app_test_support.h"
#include "results_view.h"

namespace {

using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;
using Strings = std::vector<std::string>;

class PhoneToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dictionary spells 262-4726 three ways: BOA GRAM, CO AGRAM and COB GRAM. ZOO, on 9
        // and 6, fits none of them.
        folder.addDictionary("ENGLISH.DIC", {"COB", "BOA", "GRAM", "CO", "AGRAM", "ZOO"});
        w = MakeWindow(folder.path());
        letterloom::InstallPhoneTool(**w);
        // Collects every message the tool would show, so a test can check that there are none or
        // read their text.
        letterloom::SetPhoneMessageBox(
            [this](TForm1&, const QString& message) { messages.push_back(message); });
    }
    // Clears the hook before the fixture goes, because its lambda holds this fixture's pointer.
    void TearDown() override { letterloom::SetPhoneMessageBox({}); }

    void PressEnter() {
        // The Return carries the text "\r" and is delivered by sendEvent, so the search has
        // finished when the call returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent((*w)->Edit2, &press);
    }
    Strings Panel() const { return (*w)->RichEdit1->lines().to_vector(); }

    TempDataFolder folder;
    std::unique_ptr<letterloom::testing::TestWindow> w;
    std::vector<QString> messages;
};

TEST_F(PhoneToolTest, EnterSpellsTheNumberShowsSavesAndListsTheFile) {
    TForm1& f = **w;
    f.ComboBox3->setCurrentIndex(3);  // Previous Results lists the phone files
    // 262-4726 is the number the window starts with.
    EXPECT_EQ(f.Edit2->text(), "262-4726");
    PressEnter();

    EXPECT_TRUE(messages.empty());
    // The phrases come sorted, followed by one blank line.
    EXPECT_EQ(Panel(), (Strings{"BOA GRAM", "CO AGRAM", "COB GRAM", ""}));
    EXPECT_EQ(f.StatusText(), "Search completed.  Found 3 phone anagrams");
    // The file is named after the number as typed plus the dictionary name. It holds a two-line
    // heading, a blank line and then the phrases, all ended by CRLF.
    EXPECT_EQ(folder.read("Output/PhoneAnagrams/262-4726_ENGLISH.txt"),
              "Phone anagrams for 262-4726\r\nLanguage = ENGLISH\r\n\r\nBOA GRAM\r\nCO AGRAM\r\n"
              "COB GRAM\r\n");
    ASSERT_EQ(f.FileList->count(), 1);
    EXPECT_EQ(f.FileList->item(0)->text(), "262-4726_ENGLISH.txt");
    // After the run ToolRunning is back at 0, and the button shows the play glyph again, compared
    // by icon cache key.
    EXPECT_EQ(f.ToolRunning, 0);
    EXPECT_EQ(f.phoneplay->icon().cacheKey(), f.PlayGlyph().cacheKey());

    // The combinations first, under their heading; the keypad with Q and Z has 2,916 of them.
    f.ShowPhoneCombos->setChecked(true);
    f.KeyPadCombo->setCurrentIndex(1);
    f.phoneplay->click();
    const Strings panel = Panel();
    // For digits 2,6,2,4,7,2,6, six digits carry three letters and the 7 carries four: 3^6 × 4 =
    // 729 × 4 = 2916. Add one heading, three phrases and the closing blank line.
    ASSERT_EQ(panel.size(), 1u + 2916u + 4u);
    EXPECT_EQ(panel[0], "Combinations for 2624726");
    // Combinations run in keypad order: first the first letter of every digit, last the last
    // letter of every digit.
    EXPECT_EQ(panel[1], "AMAGPAM");
    EXPECT_EQ(panel[2916], "COCISCO");
    EXPECT_EQ(panel[2917], "BOA GRAM");
}

TEST_F(PhoneToolTest, NumbersTooLongOrWithoutDigitsAndAMissingDictionary) {
    TForm1& f = **w;
    // Sixteen digits, one more than allowed; the dashes do not count.
    f.Edit2->setText("2345-6789-2345-6789");
    PressEnter();
    EXPECT_EQ(Panel(), Strings{"Cannot process numbers longer than 15 digits"});
    EXPECT_FALSE(folder.exists("Output/PhoneAnagrams/2345-6789-2345-6789_ENGLISH.txt"));

    // Only the digits count, yet the file is named after the whole text, colon and blanks
    // included.
    f.Edit2->setText("call us: 1-0-1");
    f.Include10->setChecked(true);
    PressEnter();
    // The entries "0" and "1" spell it.
    EXPECT_EQ(Panel(), (Strings{"1 0 1", ""}));
    EXPECT_TRUE(folder.exists("Output/PhoneAnagrams/call us: 1-0-1_ENGLISH.txt"));

    // A second dictionary entry whose file is absent from the data folder.
    f.DictionarySettings->Dictionaries->addItem("GONE.DIC");
    f.DictionarySettings->Dictionaries->setCurrentIndex(1);
    PressEnter();
    ASSERT_EQ(messages.size(), 1u);
    // The failure arrives through the message hook rather than on the panel.
    EXPECT_TRUE(messages[0].endsWith("GONE.DIC does not exist!"));
    EXPECT_EQ(Panel(), (Strings{"1 0 1", ""}));  // the earlier run stays on show
    EXPECT_EQ(f.ToolRunning, 0);
}

TEST_F(PhoneToolTest, AStopClickEndsAListingOfAMillionCombinations) {
    TForm1& f = **w;
    // Fifteen sevens, each with four letters on this keypad, give 4^15 = 1,073,741,824
    // combinations.
    f.Edit2->setText("7777-7777-7777-777");
    f.KeyPadCombo->setCurrentIndex(1);
    f.ShowPhoneCombos->setChecked(true);
    // The timed click lands while the first click is still listing, so the listing has to keep
    // events flowing. That second click is the stop.
    QTimer::singleShot(200, f.phoneplay, &QToolButton::click);
    f.phoneplay->click();

    const Strings panel = Panel();
    ASSERT_GE(panel.size(), 2u);
    EXPECT_EQ(panel.front(), "PPPPPPPPPPPPPPP");
    EXPECT_EQ(panel.back(), "Search aborted");
    // Fewer than a million lines shows the stop took effect long before the end.
    EXPECT_LT(panel.size(), 1'000'000u);
    EXPECT_EQ(f.StatusText(), "Search aborted");
    // An aborted run writes no result file.
    EXPECT_FALSE(folder.exists("Output/PhoneAnagrams/7777-7777-7777-777_ENGLISH.txt"));
    EXPECT_EQ(f.ToolRunning, 0);

    // The window is usable again: the next run completes.
    f.ShowPhoneCombos->setChecked(false);
    f.Edit2->setText("262-4726");
    // With combinations off, the next click runs an ordinary search to completion.
    f.phoneplay->click();
    EXPECT_EQ(f.StatusText(), "Search completed.  Found 3 phone anagrams");
}

}  // namespace
