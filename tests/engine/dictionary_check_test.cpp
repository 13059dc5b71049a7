// Dictionary check and clean: the checks on entries, the sorted unique order against a plain
// sorted insertion, and the whole check of a file with its log, its refusals and the file left
// byte for byte when it is refused.
#include "wordlist/dictionary_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/strings.h"
#include "engine/fake_dictionary_sink.h"
#include "engine/temp_folder.h"

namespace letterloom {
namespace {

using testing::FakeDictionarySink;
using testing::TempFolder;
using Strings = std::vector<std::string>;

Strings Cleaned(const Strings& entries, bool tags) {
    LineList list = LineList::FromVector(entries);
    CleanDictionaryEntries(list, tags);
    return list.to_vector();
}

// The sorted list of the plain description: every entry inserted in list order into a sorted
// list that ignores an entry equal to one it holds.
Strings SortedInsertion(const Strings& entries) {
    Strings sorted;
    for (const std::string& e : entries) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), e,
                                         [](auto& a, auto& b) { return CompareText(a, b) < 0; });
        if (at == sorted.end() || CompareText(*at, e) != 0)
            sorted.insert(at, e);
    }
    return sorted;
}

TEST(DictionaryCheckEntries, TrimCapitalsLettersDuplicatesAndOrder) {
    EXPECT_EQ(Cleaned({"Cat  ", "CAT", "dog's"}, false), (Strings{"CAT", "DOGS"}));
    // Leading blanks stay until the letter check; tabs and control characters trail too.
    EXPECT_EQ(Cleaned({" at\t\r\x01", "zoo", "a"}, true), (Strings{" AT", "A", "ZOO"}));
    // Blank and letterless lines collapse into one empty entry, which sorts first.
    EXPECT_EQ(Cleaned({"dog", "", "   ", "123", "-", "cat"}, false), (Strings{"", "CAT", "DOG"}));
    // A shorter word comes before the longer words it begins.
    EXPECT_EQ(Cleaned({"CATS", "CAT", "CATALOG", "CA"}, false),
              (Strings{"CA", "CAT", "CATALOG", "CATS"}));
}

TEST(DictionaryCheckEntries, TheTagDictionaryWorksOnWholeLines) {
    EXPECT_EQ(Cleaned({"run=verb", "RUN=NOUN", "RUN=VERB ", "rune=noun"}, true),
              (Strings{"RUN=NOUN", "RUN=VERB", "RUNE=NOUN"}));
    // Accented letters survive the capitals; only the plain variant drops them.
    EXPECT_EQ(Cleaned({"caf\xC3\xA9"}, true), (Strings{"CAF\xC3\xA9"}));
    EXPECT_EQ(Cleaned({"caf\xC3\xA9"}, false), (Strings{"CAF"}));
}

TEST(DictionaryCheckEntries, EqualsTheSortedInsertionOnRandomLists) {
    std::mt19937 random(20261210);
    const std::string alphabet = "abAB =\t-\xC3\xA9";
    for (int round = 0; round < 400; ++round) {
        Strings entries(static_cast<std::size_t>(random() % 40));
        for (std::string& e : entries) {
            for (int n = static_cast<int>(random() % 12); n > 0; --n)
                e.push_back(alphabet[random() % alphabet.size()]);
        }
        for (const bool tags : {false, true}) {
            LineList expected = LineList::FromVector(entries);
            RemoveTrailingBlanks(expected);
            ConvertToCapitals(expected);
            if (!tags)
                KeepOnlyCapitalLetters(expected);
            EXPECT_EQ(Cleaned(entries, tags), SortedInsertion(expected.to_vector()));
        }
    }
}

TEST(DictionaryCheckQuestion, BothVariantsReadAsAsked) {
    EXPECT_EQ(
        DictionaryCheckQuestion(false),
        (Strings{"This procedure will load the current dictionary file and;", "",
                 "1. Remove any trailing spaces from words.", "2. Convert all words to uppercase.",
                 "3. Remove all non A-Z characters from words.", "4. Remove duplicate words.",
                 "5. Sort the words alphabetically.", "", "Are you sure you want to do this?"}));
    EXPECT_EQ(
        DictionaryCheckQuestion(true),
        (Strings{"This procedure will load the current dictionary file and;", "",
                 "1. Remove any trailing spaces from words.", "2. Convert all words to uppercase.",
                 "3. Remove duplicate words.", "4. Sort the words alphabetically.", "",
                 "Are you sure you want to do this?"}));
}

class DictionaryCheckRun : public ::testing::Test {
  protected:
    DictionaryCheckOutcome Check(const std::string& name) {
        return CheckDictionary(data.path(), name, sink);
    }
    TempFolder data;
    FakeDictionarySink sink;
};

TEST_F(DictionaryCheckRun, RewritesTheFileOnceAndLogsEveryCheck) {
    data.Write("ENGLISH.DIC",
               "\xEF\xBB\xBF"
               "dog\r\nCat  \r\nCAT\n\ndog's\r12\r\nant");
    const DictionaryCheckOutcome out = Check("ENGLISH.DIC");
    ASSERT_EQ(out.end, DictionaryCheckOutcome::End::Checked);
    EXPECT_EQ(out.loaded, 7u);
    EXPECT_EQ(out.remaining, 5u);
    // The mark is dropped, every line ends in CR LF, the empty entry leads.
    EXPECT_EQ(TempFolder::Read(data / "ENGLISH.DIC"), "\r\nANT\r\nCAT\r\nDOG\r\nDOGS\r\n");
    const std::string path = UpperAscii((data.path() / "ENGLISH.DIC").string());
    EXPECT_EQ(sink.log, (Strings{"Loading dictionary file " + path + " ...", "Loaded 7 words.", "",
                                 "Check 1 - Removing trailing spaces from words...",
                                 "Check 2 - Converting words to uppercase...",
                                 "Check 3 - Removing non A-Z characters from words...",
                                 "Check 4 - Removing duplicate words...",
                                 "Check 5 - Sorting words...", "", "Checks completed.",
                                 "Dicitonary now contains 5 words.", "Saving dictionary file...",
                                 "Dictionary check complete.  Dictionary file updated."}));
    EXPECT_EQ(sink.statuses,
              (Strings{"Checking dictionary ...", "Dictionary checked and updated"}));
    EXPECT_EQ(sink.statsPageShown, 1);
    EXPECT_TRUE(sink.errors.empty());

    // A clean file is written again with the same lines.
    const std::string clean = TempFolder::Read(data / "ENGLISH.DIC");
    ASSERT_EQ(Check("ENGLISH.DIC").end, DictionaryCheckOutcome::End::Checked);
    EXPECT_EQ(TempFolder::Read(data / "ENGLISH.DIC"), clean);
}

TEST_F(DictionaryCheckRun, TheTagDictionaryHasFourChecksAndCountsInThousands) {
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "w" + std::to_string(i) + "=noun\r\n";
    text += "run=verb\r\nRUN=NOUN\r\nRUN=VERB\r\n";
    data.Write("english_pos.dic", text);  // listed in capitals
    const DictionaryCheckOutcome out = Check("ENGLISH_POS.DIC");
    ASSERT_EQ(out.end, DictionaryCheckOutcome::End::Checked);
    EXPECT_EQ(sink.log[1], "Loaded 1,503 words.");
    EXPECT_EQ(sink.log[5], "Check 3 - Removing duplicate words...");
    EXPECT_EQ(sink.log[6], "Check 4 - Sorting words...");
    EXPECT_EQ(sink.log[9], "Dicitonary now contains 1,502 words.");
    const std::string written = TempFolder::Read(data / "english_pos.dic");
    // Both tags of RUN stay: the lines differ as whole lines.
    EXPECT_EQ(written.substr(0, 29), "RUN=NOUN\r\nRUN=VERB\r\nW0=NOUN\r\n");
}

TEST_F(DictionaryCheckRun, RefusedFilesAreLeftByteForByte) {
    // A stray NUL: the reader would stop there and the rewrite would cut the file short.
    constexpr char kWithNul[] = "CAT\r\nDOG\r\nE\0GG\r\nZEBRA\r\n";
    const std::string withNul(kWithNul, sizeof kWithNul - 1);
    data.Write("NUL.DIC", withNul);
    EXPECT_EQ(Check("NUL.DIC").end, DictionaryCheckOutcome::End::Refused);
    EXPECT_EQ(TempFolder::Read(data / "NUL.DIC"), withNul);
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_NE(sink.errors[0].find("is not a text file: line 3 holds a NUL character"),
              std::string::npos);
    EXPECT_NE(sink.errors[0].find("The dictionary file was not changed."), std::string::npos);
    EXPECT_EQ(sink.log.back(), "Dictionary check failed.  Dictionary file not changed.");
    EXPECT_EQ(sink.statuses.back(), "Dictionary not checked");

    // Binary data is refused the same way; UTF-16 holds NUL bytes but no NUL character.
    constexpr char kBinary[] =
        "\x7f"
        "ELF\x02\x01\x01\0\0\0";
    const std::string binary(kBinary, sizeof kBinary - 1);
    data.Write("BIN.DIC", binary);
    EXPECT_EQ(Check("BIN.DIC").end, DictionaryCheckOutcome::End::Refused);
    EXPECT_EQ(TempFolder::Read(data / "BIN.DIC"), binary);
    constexpr char kWide[] =
        "\xFF\xFE"
        "c\0a\0t\0\r\0\n\0";
    data.Write("WIDE.DIC", std::string(kWide, sizeof kWide - 1));
    EXPECT_EQ(Check("WIDE.DIC").end, DictionaryCheckOutcome::End::Checked);
    EXPECT_EQ(TempFolder::Read(data / "WIDE.DIC"), "CAT\r\n");

    // Missing, no choice, a folder: refused before anything is shown.
    sink = FakeDictionarySink();
    std::filesystem::create_directory(data / "FOLDER.DIC");
    for (const std::string name : {"MISSING.DIC", "", "FOLDER.DIC"})
        EXPECT_EQ(Check(name).end, DictionaryCheckOutcome::End::Refused) << name;
    ASSERT_EQ(sink.errors.size(), 3u);
    EXPECT_EQ(sink.errors[0], "Dictionary file " + (data.path() / "MISSING.DIC").string() +
                                  " does not exist! The dictionary file was not changed.");
    EXPECT_EQ(sink.errors[1], "No dictionary selected. The dictionary file was not changed.");
    EXPECT_TRUE(sink.log.empty());
    EXPECT_TRUE(sink.statuses.empty());
}

TEST_F(DictionaryCheckRun, AReadOnlyFileOrFolderIsNotReplaced) {
    namespace fs = std::filesystem;
    data.Write("LOCKED.DIC", "dog\r\ncat\r\n");
    fs::permissions(data / "LOCKED.DIC", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Check("LOCKED.DIC").end, DictionaryCheckOutcome::End::Refused);
    EXPECT_EQ(TempFolder::Read(data / "LOCKED.DIC"), "dog\r\ncat\r\n");
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_NE(sink.errors[0].find("is read-only"), std::string::npos);
    EXPECT_TRUE(sink.log.empty());

    // A folder that cannot be written (the superuser may write any folder).
    data.Write("OPEN.DIC", "dog\r\n");
    fs::permissions(data.path(), fs::perms::owner_write, fs::perm_options::remove);
    const bool enforced = ::access(data.path().c_str(), W_OK) != 0;
    if (enforced) {
        EXPECT_EQ(Check("OPEN.DIC").end, DictionaryCheckOutcome::End::Refused);
        EXPECT_NE(sink.errors.back().find("cannot be written"), std::string::npos);
        EXPECT_EQ(TempFolder::Read(data / "OPEN.DIC"), "dog\r\n");
    }
    fs::permissions(data.path(), fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace letterloom
