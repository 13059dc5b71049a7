/*
 * Tests how the program finds its data: the portable flag in letterloom.ini beside the executable,
 * the choice between a portable folder and a Letterloom folder under the user's documents, the
 * documents folder read from the XDG user-dirs file, the dictionary listing and the result folder
 * tree. The DocumentsFolder fixture saves HOME and XDG_CONFIG_HOME before its test and restores or
 * unsets them afterwards, because that test rewrites both in the process environment.
 */
#include "common/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/temp_folder.h"

namespace letterloom {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Section and key match in any case, blanks around the equals sign are allowed, and hexadecimal
// and negative numbers count; zero, words, other keys and other sections leave the flag off.
TEST(ReadPortableFlag, OnlyANonZeroWholeNumberTurnsItOn) {
    TempFolder exe;
    // With no ini file in the folder the flag is off.
    EXPECT_FALSE(ReadPortableFlag(exe.path()));
    const auto check = [&](std::string_view contents) {
        exe.Write("letterloom.ini", contents);
        return ReadPortableFlag(exe.path());
    };
    EXPECT_TRUE(check("[Settings]\r\nPortable=1\r\n"));
    EXPECT_TRUE(check("[settings]\r\nportable = 0x1\r\n"));
    EXPECT_TRUE(check("[Settings]\r\nPortable=-1\r\n"));
    EXPECT_FALSE(check("[Settings]\r\nPortable=0\r\n"));
    EXPECT_FALSE(check("[Settings]\r\nPortable=yes\r\n"));
    EXPECT_FALSE(check("[Settings]\r\nShow Progress=1\r\n"));
    EXPECT_FALSE(check("[Dictionary]\r\nPortable=1\r\n"));
}

TEST(DecideDataFolder, PortableFormEndsWithOneSeparator) {
    // Only paths under C:\Code match, in any case, and only when a separator follows Code; the
    // bare folder, a longer name, POSIX paths and the empty path do not.
    EXPECT_TRUE(FolderTestMatches("C:\\Code\\Tools"));
    EXPECT_TRUE(FolderTestMatches("c:\\code\\"));
    EXPECT_FALSE(FolderTestMatches("C:\\CODE"));
    EXPECT_FALSE(FolderTestMatches("C:\\CODEX\\A"));
    EXPECT_FALSE(FolderTestMatches("/home/user/code/"));
    EXPECT_FALSE(FolderTestMatches(""));

    const fs::path exe = fs::path("/opt") / "letterloom";
    const fs::path docs = fs::path("/home") / "me" / "Documents";
    // The portable result is the executable folder plus one preferred separator; passing that form
    // back in shows the separator is not doubled.
    const std::string portable = exe.string() + static_cast<char>(fs::path::preferred_separator);
    EXPECT_EQ(DecideDataFolder(exe, true, docs).string(), portable);
    EXPECT_EQ(DecideDataFolder(portable, true, docs).string(), portable);
    EXPECT_EQ(DecideDataFolder(exe, false, docs), docs / "Letterloom");
    // A path that FolderTestMatches accepts gets the portable form even with the flag off.
    EXPECT_EQ(DecideDataFolder("C:\\Code\\Tools", false, docs).string(), "C:\\Code\\Tools/");
}

class DocumentsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        Save("HOME", home_);
        Save("XDG_CONFIG_HOME", config_);
    }
    void TearDown() override {
        Restore("HOME", home_);
        Restore("XDG_CONFIG_HOME", config_);
    }
    // The slot stays empty when the variable is unset, so Restore unsets it again instead of
    // setting it to an empty string.
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name))
            slot = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            ::setenv(name, slot->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> home_;
    std::optional<std::string> config_;
};

TEST_F(DocumentsFolder, ComesFromTheUserDirsFileElseHome) {
    TempFolder home;
    ::setenv("HOME", home.path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserDocumentsFolder(), home / "Documents");

    fs::create_directories(home / ".config");
    home.Write(".config/user-dirs.dirs",
               "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
    // $HOME in the file's value is replaced by the HOME variable.
    EXPECT_EQ(UserDocumentsFolder(), home / "Papiere");

    TempFolder config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    // Once set, XDG_CONFIG_HOME replaces HOME/.config as the file's folder, and a trailing slash
    // in the value is dropped.
    config.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n");
    EXPECT_EQ(UserDocumentsFolder(), fs::path("/srv/docs"));
    config.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative/docs\"\n");
    // A relative value is ignored and the fallback under HOME returns.
    EXPECT_EQ(UserDocumentsFolder(), home / "Documents");
}

TEST(ExecutableFolder, IsTheFolderOfThisTestProgram) {
    const fs::path folder = ExecutableFolder();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(folder.is_absolute());
}

TEST(ListDictionaries, ListsEveryDicEntryInCapitalsSorted) {
    TempFolder data;
    data.Write("english.dic", "A\r\n");
    data.Write("Deutsch.DIC", "B\r\n");
    data.Write("notes.txt", "");
    data.Write("DICTIONARY", "");
    data.Write("reverse.dic.bak", "");
    fs::create_directory(data / "Folder.Dic");
    // Names ending in .DIC in any case are listed, folders too, in capitals and sorted; a missing
    // folder gives an empty list.
    EXPECT_EQ(ListDictionaries(data.path()),
              (std::vector<std::string>{"DEUTSCH.DIC", "ENGLISH.DIC", "FOLDER.DIC"}));
    EXPECT_TRUE(ListDictionaries(data / "missing").empty());
}

TEST(EnsureResultFolders, CreatesTheTreeOrSaysWhyNot) {
    TempFolder root;
    std::string error;
    // Missing parent folders are created too, with one folder per result kind under Output.
    ASSERT_TRUE(EnsureResultFolders(root / "new" / "Letterloom", &error)) << error;
    for (std::string_view kind : kResultKinds) {
        EXPECT_TRUE(fs::is_directory(root / "new" / "Letterloom" / "Output" / kind)) << kind;
    }
    EXPECT_TRUE(EnsureResultFolders(root / "new" / "Letterloom", &error));

    root.Write("blocked", "a file");
    // A file where the folder must go makes the call fail, and the message names the path.
    EXPECT_FALSE(EnsureResultFolders(root / "blocked", &error));
    EXPECT_NE(error.find("blocked"), std::string::npos);
}

}  // namespace
}  // namespace letterloom
