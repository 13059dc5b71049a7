/*
 * Tests text file handling. DecodeText turns raw bytes into UTF-8: it follows a byte-order mark,
 * or, without one, keeps valid UTF-8 as it is and treats anything else as Windows-1252.
 * ReadTextFile decodes a file and cuts it into lines, and WriteTextFile and WriteFileAtomically
 * write whole files. Each test writes its input into a TempFolder, so real files are read and
 * written.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/temp_folder.h"

namespace letterloom {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

TEST(DecodeText, FollowsTheByteOrderMark) {
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF"
                         "caf\xC3\xA9"),
              "caf\xC3\xA9");
    // FF FE selects little-endian UTF-16 and FE FF selects big-endian. Both are re-encoded as
    // UTF-8.
    EXPECT_EQ(DecodeText(std::string("\xFF\xFE"
                                     "A\0\xE9\0\x3D\xD8\x00\xDE",
                                     10)),
              "A\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(DecodeText(std::string("\xFE\xFF\0A\0\xE9", 6)), "A\xC3\xA9");
    // A UTF-8 mark in front of bytes that are not UTF-8 still gives valid text.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF"
                         "A\xFF"
                         "B"),
              "A\xEF\xBF\xBD"
              "B");
}

TEST(DecodeText, BrokenUtf16BecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Odd byte count, a lone high surrogate before a letter, a lone low surrogate at the end.
    EXPECT_EQ(DecodeText(std::string("\xFF\xFE"
                                     "A\0B",
                                     5)),
              "A" + fffd);
    EXPECT_EQ(DecodeText(std::string("\xFF\xFE\x3D\xD8"
                                     "A\0\x00\xDE",
                                     8)),
              fffd + "A" + fffd);
    // A big-endian high surrogate with nothing after it also becomes one replacement character.
    EXPECT_EQ(DecodeText(std::string("\xFE\xFF\xD8\x3D", 4)), fffd);
}

TEST(DecodeText, WithoutMarkIsUtf8WhenValidElseWindows1252) {
    EXPECT_EQ(DecodeText("plain ASCII text, long enough for the fast path"),
              "plain ASCII text, long enough for the fast path");
    EXPECT_EQ(DecodeText("na\xC3\xAFve \xE2\x82\xAC"), "na\xC3\xAFve \xE2\x82\xAC");
    // A single bad byte makes the whole file Windows-1252.
    EXPECT_EQ(DecodeText("na\xC3\xAFve \x80"), "na\xC3\x83\xC2\xAFve \xE2\x82\xAC");
    EXPECT_EQ(DecodeText("\x93quoted\x94 \x9F \x81"),
              "\xE2\x80\x9Cquoted\xE2\x80\x9D \xC5\xB8 \xC2\x81");
    // Overlong forms and encoded surrogates are not valid UTF-8.
    EXPECT_EQ(DecodeText("\xC0\xAF"), "\xC3\x80\xC2\xAF");
    EXPECT_EQ(DecodeText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");
    // A sequence cut off at the end of the text counts as invalid, so the whole text falls back to
    // Windows-1252.
    EXPECT_EQ(DecodeText("ABCDEFG\xC3"), "ABCDEFG\xC3\x83");
}

TEST(ReadTextFile, CutsLinesAtEveryKindOfLineEnd) {
    TempFolder folder;
    LineList lines;
    std::string error;
    const auto read = [&](std::string_view bytes) {
        EXPECT_TRUE(ReadTextFile(folder.Write("f.txt", bytes), lines, &error)) << error;
        return lines.to_vector();
    };
    // CR LF, a lone LF and a lone CR each end a line, and the last line needs no line end.
    EXPECT_EQ(read("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(read("a\r\n"), (Lines{"a"}));
    // A final line end adds no empty line, but an empty line between two ends is kept:
    // "a\n\r\nb\r\r" gives a, empty, b, empty.
    EXPECT_EQ(read("a\n\r\nb\r\r"), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(read("\r\n"), (Lines{""}));
    EXPECT_EQ(read(""), Lines{});
    // A NUL byte ends the text. The b before it is kept as a line, and c and d after it are lost.
    EXPECT_EQ(read(std::string("a\nb\0c\nd", 7)), (Lines{"a", "b"}));
    // A NUL in UTF-16 text ends it as well.
    EXPECT_EQ(read(std::string("\xFF\xFE"
                               "a\0\n\0\0\0b\0",
                               10)),
              (Lines{"a"}));
}

TEST(ReadTextFile, ReportsWhatCannotBeRead) {
    TempFolder folder;
    LineList lines = LineList::FromVector({"stale"});
    std::string error;
    // On failure the list is emptied rather than left with its old contents, and the message names
    // the file.
    EXPECT_FALSE(ReadTextFile(folder / "missing.txt", lines, &error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    EXPECT_TRUE(lines.empty());
    error.clear();
    std::string text = "stale";
    // Opening a folder as a file fails as well. This overload fills a single string instead of a
    // line list.
    EXPECT_FALSE(ReadTextFile(folder.path(), text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(text.empty());
}

TEST(WriteTextFile, EndsEveryLineWithCrLf) {
    TempFolder folder;
    const auto file = folder / "out.txt";
    std::string error;
    ASSERT_TRUE(WriteTextFile(file, LineList::FromVector({"one", "", "caf\xC3\xA9"}), &error))
        << error;
    // Every line gets CR LF, including empty ones and the last one. An empty list therefore writes
    // an empty file.
    EXPECT_EQ(TempFolder::Read(file), "one\r\n\r\ncaf\xC3\xA9\r\n");
    ASSERT_TRUE(WriteTextFile(file, LineList(), &error)) << error;
    EXPECT_EQ(TempFolder::Read(file), "");
    // Only out.txt remains, so writing leaves no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(WriteFileAtomically, FailureLeavesTheOldFileWholeAndNoTemporary) {
    TempFolder folder;
    const auto file = folder.Write("keep.txt", "old contents\r\n");
    std::string error;
    // A folder where the file should be, and a missing parent folder.
    std::filesystem::create_directory(folder / "dir.txt");
    EXPECT_FALSE(WriteFileAtomically(folder / "dir.txt", "new", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(folder / "no" / "such.txt", "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TempFolder::Read(file), "old contents\r\n");
    // The two entries are keep.txt and the dir.txt folder, so neither failed write left a
    // temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);

    ASSERT_TRUE(WriteFileAtomically(file, "new", &error)) << error;
    EXPECT_EQ(TempFolder::Read(file), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(WriteFileAtomically, WritesThroughALink) {
    TempFolder folder;
    const auto real = folder.Write("real.txt", "old");
    std::filesystem::create_symlink(real, folder / "link.txt");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder / "link.txt", "new", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
    // The link survives and its target gets the new contents, so the write goes through the link
    // instead of replacing it with a regular file.
    EXPECT_EQ(TempFolder::Read(real), "new");
}

}  // namespace
}  // namespace letterloom
