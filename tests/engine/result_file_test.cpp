/*
 * Checks the naming and writing of result files. LanguageName takes the language from a dictionary
 * file name, and ResultFilePath builds Output/<kind>/<subject>_<language>.txt under a data folder.
 * WriteResultFile writes the header lines, a "Language = " line, a blank line, then the results,
 * all with CRLF endings. It also has to handle names up to the 255-byte limit and fail cleanly
 * past it.
 */
#include "common/result_file.h"

#include <gtest/gtest.h>

#include "engine/temp_folder.h"

namespace letterloom {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(ResultFile, NamesFollowSubjectAndLanguage) {
    EXPECT_EQ(LanguageName("ENGLISH.DIC"), "ENGLISH");
    EXPECT_EQ(LanguageName("ENGLISH_POS.DIC"), "ENGLISH_POS");
    EXPECT_EQ(LanguageName(".DIC"), "");
    // A name with no ".DIC" suffix to strip gives an empty language.
    EXPECT_EQ(LanguageName("DIC"), "");
    // The literal is split because a hex escape swallows any hex digits that follow, and "\x87A"
    // would run on into the A.
    EXPECT_EQ(LanguageName("FRAN\xC3\x87"
                           "AIS.DIC"),
              "FRAN\xC3\x87"
              "AIS");
    EXPECT_EQ(LanguageName("AB\xC3\x87.DI"), "AB");

    const fs::path data = "/data";
    EXPECT_EQ(ResultFilePath(data, "Anagrams", "DEARSIR", "ENGLISH"),
              data / "Output" / "Anagrams" / "DEARSIR_ENGLISH.txt");
    // An empty subject still gets the separator, leaving "_ENGLISH.txt".
    EXPECT_EQ(ResultFilePath(data, "Lexigrams", "", "ENGLISH").filename(), "_ENGLISH.txt");
    // A subject never reaches outside its folder.
    EXPECT_EQ(ResultFilePath(data, "Anagrams", "../X", "E").parent_path(),
              data / "Output" / "Anagrams");
}

TEST(ResultFile, WritesHeaderLanguageBlankThenResults) {
    TempFolder folder;
    const auto file = folder / "DEARSIR_ENGLISH.txt";
    // The file from an older run must be replaced, not appended to.
    folder.Write("DEARSIR_ENGLISH.txt", "older run");
    const LineList results = LineList::FromVector({"READ SIR", "RAID SER"});
    std::string error;
    ASSERT_TRUE(WriteResultFile(file, {"Anagrams of \"DEARSIR\"", "2 total anagrams found"},
                                "ENGLISH", results, &error))
        << error;
    EXPECT_EQ(TempFolder::Read(file),
              "Anagrams of \"DEARSIR\"\r\n2 total anagrams found\r\nLanguage = ENGLISH\r\n\r\n"
              "READ SIR\r\nRAID SER\r\n");
    // Writing leaves the result list itself untouched.
    EXPECT_EQ(results.size(), 2u);

    // WriteResultFile does not create missing folders; it fails and fills the error text.
    EXPECT_FALSE(WriteResultFile(folder / "missing" / "x.txt", {}, "E", results, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ResultFile, NamesUpToTheFileSystemLimitAreWritten) {
    TempFolder folder;
    const LineList results = LineList::FromVector({"A"});
    std::string error;
    // Phrases of 238 and 243 letters give final names of 250 and 255 bytes.
    for (std::size_t length : {238u, 243u}) {
        const fs::path file =
            ResultFilePath(folder.path(), "Anagrams", std::string(length, 'E'), "ENGLISH");
        // The test creates the folders itself, since the writer does not.
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(WriteResultFile(file, {"Anagrams of"}, "ENGLISH", results, &error)) << error;
        EXPECT_EQ(TempFolder::Read(file), "Anagrams of\r\nLanguage = ENGLISH\r\n\r\nA\r\n");
        // Written again over the old one: the replacement needs no longer name either.
        ASSERT_TRUE(WriteResultFile(file, {}, "ENGLISH", results, &error)) << error;
    }
    const fs::path folderOfResults = folder / "Output" / "Anagrams";
    // Exactly two entries remain, so no temporary file is left behind by either write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folderOfResults), {}), 2);

    // One byte past the limit: one message that names the file once, and nothing left behind.
    const fs::path tooLong = folderOfResults / (std::string(252, 'E') + ".txt");
    error.clear();
    EXPECT_FALSE(WriteResultFile(tooLong, {}, "ENGLISH", results, &error));
    EXPECT_NE(error.find("longer than the file system allows"), std::string::npos) << error;
    const std::string name = tooLong.filename().string();
    // When find and rfind agree, the file name occurs at most once in the message.
    EXPECT_EQ(error.find(name), error.rfind(name)) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(folderOfResults), {}), 2);
}

}  // namespace
}  // namespace letterloom
