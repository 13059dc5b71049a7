/*
 * Tests the letterloom.ini settings file through the real window: the layout a fresh start writes,
 * values kept across a close and restart, how values are read as integers, positions outside the
 * lists, keys and comments the window does not own, and a garbled file. The startup tests check
 * the sorted dictionary list and a data folder that cannot be made. Each fixture starts with three
 * dictionaries, which sort as DEUTSCH.DIC, ENGLISH.DIC and ENGLISH_SCRABBLE.DIC, so positions 0, 1
 * and 2 name them in that order.
 */
#include <gtest/gtest.h>

#include "app_test_support.h"

using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;

namespace {

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.addDictionary("DEUTSCH.DIC", {"ABER"});
        folder.addDictionary("ENGLISH.DIC", {"CAT"});
        folder.addDictionary("ENGLISH_SCRABBLE.DIC", {"CAT"});
    }
    void WriteSettings(const std::string& text) { folder.write("letterloom.ini", text); }

    TempDataFolder folder;
};

TEST_F(SettingsFileTest, FreshInstallationWritesTheKnownLayout) {
    auto w = MakeWindow(folder.path());
    // Without a settings file ENGLISH.DIC is chosen, and it is stored as its position 1 in the
    // sorted list.
    EXPECT_EQ((*w)->DictionarySettings->Dictionaries->currentText(), "ENGLISH.DIC");
    ASSERT_TRUE((*w)->SaveINI());
    // Lines end in CR LF, and check boxes and positions are written as integers.
    EXPECT_EQ(folder.read("letterloom.ini"),
              "[Settings]\r\n"
              "Show Progress=0\r\n"
              "Show Phone Combos=0\r\n"
              "Phone Anagram Style=0\r\n"
              "Add Lexigrams To Anagram Results=0\r\n"
              "[Dictionary]\r\n"
              "Dictionary=1\r\n");
}

TEST_F(SettingsFileTest, StateSurvivesARestart) {
    {
        auto w = MakeWindow(folder.path());
        TForm1& f = **w;
        // Position 2 is ENGLISH_SCRABBLE.DIC.
        f.DictionarySettings->Dictionaries->setCurrentIndex(2);
        f.KeyPadCombo->setCurrentIndex(1);
        f.ShowPhoneCombos->setChecked(true);
        f.AnagramSettings->ShowAnagramProgress->setChecked(true);
        f.AnagramSettings->addlexigrams->setChecked(true);
        // Closing saves the settings and ends the application exactly once.
        f.close();
        EXPECT_EQ(w->endCalls, 1);
    }
    auto w = MakeWindow(folder.path());
    TForm1& f = **w;
    EXPECT_EQ(f.ChosenDictionary(), "ENGLISH_SCRABBLE.DIC");
    EXPECT_EQ(f.KeyPadCombo->currentIndex(), 1);
    EXPECT_TRUE(f.ShowPhoneCombos->isChecked());
    EXPECT_TRUE(f.AnagramSettings->ShowAnagramProgress->isChecked());
    EXPECT_TRUE(f.AnagramSettings->addlexigrams->isChecked());

    // Unchecking is stored as well.
    f.ShowPhoneCombos->setChecked(false);
    ASSERT_TRUE(f.SaveINI());
    auto again = MakeWindow(folder.path());
    EXPECT_FALSE((*again)->ShowPhoneCombos->isChecked());
}

TEST_F(SettingsFileTest, ValuesAreReadByTheIntegerRules) {
    // 0x1 is read as 1 with its hex prefix, 7 checks the box since any nonzero value counts, and
    // yes is not a number.
    WriteSettings(
        "[Settings]\r\nPhone Anagram Style=0x1\r\nShow Phone Combos=7\r\n"
        "Show Progress=yes\r\n[Dictionary]\r\nDictionary=2\r\n");
    auto w = MakeWindow(folder.path());
    TForm1& f = **w;
    EXPECT_EQ(f.KeyPadCombo->currentIndex(), 1);
    EXPECT_TRUE(f.ShowPhoneCombos->isChecked());
    EXPECT_EQ(f.ChosenDictionary(), "ENGLISH_SCRABBLE.DIC");

    // A value that is not a number keeps the control as it is, checked or not.
    f.AnagramSettings->ShowAnagramProgress->setChecked(true);
    // Reloading with Show Progress=yes leaves the box as it was set just before.
    f.LoadINI();
    EXPECT_TRUE(f.AnagramSettings->ShowAnagramProgress->isChecked());
}

TEST_F(SettingsFileTest, PositionsOutsideTheListsLeaveNothingSelected) {
    // 5 lies past the end of the keypad list and -1 before its start; Dictionary=3 is one past the
    // last of three dictionaries.
    for (const char* style : {"5", "-1"}) {
        WriteSettings(std::string("[Settings]\r\nPhone Anagram Style=") + style +
                      "\r\n[Dictionary]\r\nDictionary=3\r\n");
        auto w = MakeWindow(folder.path());
        EXPECT_EQ((*w)->KeyPadCombo->currentIndex(), -1) << style;
        EXPECT_EQ((*w)->DictionarySettings->Dictionaries->currentIndex(), -1);
        EXPECT_EQ((*w)->ChosenDictionary(), "");
        ASSERT_TRUE((*w)->SaveINI());
        // Nothing selected is stored as -1.
        EXPECT_NE(folder.read("letterloom.ini").find("Phone Anagram Style=-1"), std::string::npos);
    }
}

TEST_F(SettingsFileTest, WithoutEnglishAndWithoutAFileNoDictionaryIsChosen) {
    TempDataFolder other;
    // Names are listed in capitals whatever their case on disk; with no ENGLISH.DIC and no
    // settings file nothing is chosen.
    other.addDictionary("deutsch.dic", {"ABER"});
    other.addDictionary("Zulu.DIC", {"NJE"});
    auto w = MakeWindow(other.path());
    EXPECT_EQ((*w)->DictionarySettings->Dictionaries->itemText(0), "DEUTSCH.DIC");
    EXPECT_EQ((*w)->DictionarySettings->Dictionaries->currentIndex(), -1);
}

TEST_F(SettingsFileTest, PortableAndUnknownKeysSurviveASave) {
    WriteSettings(
        "; kept by hand\r\n[Settings]\r\nPortable=1\r\nWindow=big\r\n\r\n[Other]\r\nx=y\r\n");
    auto w = MakeWindow(folder.path());
    ASSERT_TRUE((*w)->SaveINI());
    const std::string text = folder.read("letterloom.ini");
    for (const char* kept : {"; kept by hand", "Portable=1", "Window=big", "[Other]", "x=y",
                             "Show Progress=0", "Dictionary=1"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    }
    // The window's own keys go inside [Settings], ahead of the later section, not after the end of
    // the file.
    EXPECT_LT(text.find("Add Lexigrams To Anagram Results"), text.find("[Other]"));
}

TEST_F(SettingsFileTest, GarbageFileNeitherCrashesNorGetsLost) {
    // An unclosed header, an empty key, a key without =, bytes that are not UTF-8 and an embedded
    // NUL; push_back is needed because a NUL inside a literal would end the string there.
    std::string garbage = "[Settings\r\n=\r\nShow Progress\r\n\xff\xfe\x01";
    garbage.push_back('\0');
    garbage += "Dictionary=999999999999\r\n]]]";
    WriteSettings(garbage);
    auto w = MakeWindow(folder.path());
    TForm1& f = **w;
    EXPECT_EQ(f.ToolRunning, 0);
    // A save may fail on such a file; if it does, the file must stay byte for byte as written and
    // the status must say so.
    if (!f.SaveINI()) {
        EXPECT_EQ(folder.read("letterloom.ini"), garbage);
        EXPECT_TRUE(f.StatusText().startsWith("Settings not saved"));
    }
    f.close();
    EXPECT_EQ(w->endCalls, 1);
}

TEST(StartupTest, DictionaryListIsSortedWithTheFirstSelected) {
    TempDataFolder folder;
    folder.addDictionary("english.dic", {"CAT"});
    folder.addDictionary("Deutsch.DIC", {"ABER"});
    // A folder named like a dictionary is listed alongside the files.
    std::filesystem::create_directories(folder.file("FOLDER.DIC"));
    // With false as the second argument the window stays hidden, and the first sorted entry is
    // selected.
    auto w = MakeWindow(folder.path(), false);
    QComboBox* list = (*w)->DictionarySettings->Dictionaries;
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "DEUTSCH.DIC");
    EXPECT_EQ(list->itemText(1), "ENGLISH.DIC");
    EXPECT_EQ(list->itemText(2), "FOLDER.DIC");
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_FALSE((*w)->isVisible());
}

TEST(StartupTest, DataFolderThatCannotBeCreatedIsReported) {
    TempDataFolder folder;
    // A plain file stands where a folder must be created, so the data folder below it cannot be
    // made.
    folder.write("blocker", "a file where a folder should be");
    TForm1 window(folder.file("blocker") / "Letterloom");
    EXPECT_FALSE(window.ResultFoldersReady());
    EXPECT_FALSE(window.CreationError().isEmpty());
}

}  // namespace
