/*
 * Checks the INI-style profile helpers. ParseProfileInt is tested on which integer texts it
 * accepts. Lookups are tested for case-blind names, trimming and quote removal. Writes are tested
 * for appending sections and keys in call order while keeping untouched lines and rewriting line
 * ends as CRLF. Writes that would corrupt the file must fail and leave its bytes unchanged. Each
 * test works in a fresh TempFolder.
 */
#include "common/profile_file.h"

#include <gtest/gtest.h>

#include "engine/temp_folder.h"

namespace letterloom {
namespace {

using testing::TempFolder;

TEST(ParseProfileInt, AcceptsDecimalAndLongHexOnly) {
    EXPECT_EQ(ParseProfileInt("7"), 7);
    EXPECT_EQ(ParseProfileInt("  -12 "), -12);
    EXPECT_EQ(ParseProfileInt("+3"), 3);
    // Leading zeros are read as decimal, not octal.
    EXPECT_EQ(ParseProfileInt("007"), 7);
    EXPECT_EQ(ParseProfileInt("2147483647"), 2147483647);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int before
    // negation.
    EXPECT_EQ(ParseProfileInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(ParseProfileInt("0x1"), 1);
    EXPECT_EQ(ParseProfileInt("0XfF"), 255);
    // Hex of up to 8 digits is taken as a 32-bit pattern, so 0xFFFFFFFF gives -1 and 0x80000000
    // gives the int minimum.
    EXPECT_EQ(ParseProfileInt("0xFFFFFFFF"), -1);
    EXPECT_EQ(ParseProfileInt("0x80000000"), -2147483647 - 1);
    // Rejected are blank text, trailing junk, inner spaces, lone signs, empty or bad hex, a sign
    // on hex, values outside 32 bits and decimals.
    for (const char* bad : {"", " ", "yes", "12abc", "1 2", "-", "+", "0x", "0x1G", "0x100000000",
                            "-0x1", "2147483648", "-2147483649", "99999999999999999999", "1.0"}) {
        EXPECT_EQ(ParseProfileInt(bad), std::nullopt) << bad;
    }
}

TEST(ReadProfile, MatchesNamesWithoutCaseAndTrimsValues) {
    TempFolder folder;
    const auto file = folder.Write("s.ini",
                                   "Portable=9\r\n"
                                   "[ Settings ]\r\n"
                                   "  show progress =  7  \r\n"
                                   "Quoted=\"  spaced \"\r\n"
                                   "Single='x'\r\n"
                                   "Mixed=\"x'\r\n"
                                   "Show Progress=2\r\n"
                                   "[settings]\r\n"
                                   "Other=1\r\n");
    // Section and key match regardless of case and surrounding spaces. The later "Show Progress=2"
    // in the same section loses to the first match.
    EXPECT_EQ(ReadProfileString(file, "SETTINGS", "Show Progress"), "7");
    // A matching pair of double quotes is removed, and the spaces inside it are kept.
    EXPECT_EQ(ReadProfileString(file, "Settings", "Quoted"), "  spaced ");
    EXPECT_EQ(ReadProfileString(file, "Settings", "Single"), "x");
    // Quotes of different kinds are not a pair, so the value stays as written.
    EXPECT_EQ(ReadProfileString(file, "Settings", "Mixed"), "\"x'");
    // Only the first section of a name counts; keys before any section belong to none.
    EXPECT_EQ(ReadProfileString(file, "Settings", "Other"), std::nullopt);
    EXPECT_EQ(ReadProfileString(file, "Settings", "Portable"), std::nullopt);
    // A missing file reads as absent rather than failing.
    EXPECT_EQ(ReadProfileString(folder / "none.ini", "Settings", "Portable"), std::nullopt);
    EXPECT_EQ(ReadProfileInt(file, "settings", "show progress", 0), 7);
    // A value that does not parse as an integer falls back to the default.
    EXPECT_EQ(ReadProfileInt(file, "Settings", "Single", 5), 5);
    EXPECT_EQ(ReadProfileInt(file, "Settings", "Absent", -1), -1);
    // A folder given as the file also yields the default.
    EXPECT_EQ(ReadProfileInt(folder.path(), "Settings", "Absent", 3), 3);
}

TEST(WriteProfile, CreatesSectionsAndKeysInTheOrderWritten) {
    TempFolder folder;
    const auto file = folder / "letterloom.ini";
    for (const char* key : {"Show Progress", "Show Phone Combos", "Phone Anagram Style"}) {
        // The file does not exist yet; the first write creates it along with the [Settings]
        // section.
        ASSERT_TRUE(WriteProfileString(file, "Settings", key, "0"));
    }
    ASSERT_TRUE(WriteProfileString(file, "Dictionary", "Dictionary", "2"));
    // The new key lands after the last Settings key, ahead of [Dictionary], not at the end of the
    // file.
    ASSERT_TRUE(WriteProfileString(file, "Settings", "Add Lexigrams To Anagram Results", "1"));
    EXPECT_EQ(TempFolder::Read(file),
              "[Settings]\r\nShow Progress=0\r\nShow Phone Combos=0\r\nPhone Anagram Style=0\r\n"
              "Add Lexigrams To Anagram Results=1\r\n[Dictionary]\r\nDictionary=2\r\n");
    // Different case still finds and replaces the existing key, as the read-back of 1 shows.
    ASSERT_TRUE(WriteProfileString(file, "SETTINGS", "show progress", "1"));
    EXPECT_EQ(ReadProfileInt(file, "Settings", "Show Progress", 0), 1);
}

TEST(WriteProfile, KeepsEverythingItDoesNotReplace) {
    TempFolder folder;
    // LF endings, spaces around a value, a line without '=', blank lines and no final newline all
    // have to survive a write.
    const auto file = folder.Write("letterloom.ini",
                                   "; comment\n"
                                   "[Settings]\n"
                                   "Portable=1\n"
                                   "Show Progress = 0 \n"
                                   "odd line\n"
                                   "\n"
                                   "\n"
                                   "[Other]\n"
                                   "Key=Value");
    ASSERT_TRUE(WriteProfileString(file, "Settings", "Show Progress", "1"));
    ASSERT_TRUE(WriteProfileString(file, "Settings", "New Key", "5"));
    ASSERT_TRUE(WriteProfileString(file, "Other", "Second", "x"));
    // The replaced line loses its spaces, and the new key follows "odd line", ahead of the blank
    // lines. Every line, including the last, now ends in CRLF.
    EXPECT_EQ(TempFolder::Read(file),
              "; comment\r\n[Settings]\r\nPortable=1\r\nShow Progress=1\r\nodd line\r\n"
              "New Key=5\r\n\r\n\r\n[Other]\r\nKey=Value\r\nSecond=x\r\n");
}

TEST(WriteProfile, RefusesWhatWouldDamageTheFile) {
    TempFolder folder;
    // The explicit length of 27 keeps the NUL and the bytes after it, which a plain C string would
    // cut off.
    const std::string binary("[Settings]\r\nPortable=1\r\n\0\x01\x02", 27);
    const auto file = folder.Write("bin.ini", binary);
    std::string error;
    EXPECT_FALSE(WriteProfileString(file, "Settings", "Portable", "0", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TempFolder::Read(file), binary);

    const auto good = folder.Write("good.ini", "[Settings]\r\nA=1\r\n");
    // Each of these writes would inject a line break, a '=' in a key, a ']' in a section, or a key
    // read as a section header.
    EXPECT_FALSE(WriteProfileString(good, "Settings", "A", "1\r\n[Evil]\r\nB=2"));
    EXPECT_FALSE(WriteProfileString(good, "Settings", "K=V", "1"));
    EXPECT_FALSE(WriteProfileString(good, "Set]tings", "A", "1"));
    EXPECT_FALSE(WriteProfileString(good, "Settings", " [Key", "1"));  // would read as a section
    EXPECT_EQ(TempFolder::Read(good), "[Settings]\r\nA=1\r\n");
    // A folder as target fails instead of being replaced.
    EXPECT_FALSE(WriteProfileString(folder.path(), "Settings", "A", "1", &error));

    // One byte that is not UTF-8 would make the whole file read as Windows-1252 and turn every
    // other non-ASCII value into something else.
    const auto accents = folder.Write("accents.ini", "[Settings]\r\nName=Caf\xC3\xA9\r\n");
    EXPECT_FALSE(WriteProfileString(accents, "Settings", "Key", "\x80"));
    EXPECT_FALSE(WriteProfileString(accents, "Settings", "\xE9", "1"));
    // After the refusals the UTF-8 value still reads back unchanged.
    EXPECT_EQ(ReadProfileString(accents, "Settings", "Name"), "Caf\xC3\xA9");
}

TEST(WriteProfile, ReadsAndRewritesUtf16FilesAsText) {
    TempFolder folder;
    // UTF-16LE with the FF FE byte order mark: 2 BOM bytes plus 10 two-byte characters make 22
    // bytes.
    const auto file =
        folder.Write("w.ini", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x31\0\r\0\n\0", 22));
    EXPECT_EQ(ReadProfileInt(file, "S", "K", 0), 1);
    ASSERT_TRUE(WriteProfileString(file, "S", "L", "2"));
    // The rewrite drops the mark and stores plain one-byte text with CRLF endings.
    EXPECT_EQ(TempFolder::Read(file), "[S]\r\nK=1\r\nL=2\r\n");
}

}  // namespace
}  // namespace letterloom
