// The reverse dictionary: the order by reversed text against a plain reverse, stable sort and
// reverse back, and the whole command with its log, its file and its refusals.
#include "wordlist/reverse_dictionary.h"

#include <gtest/gtest.h>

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

Strings Reversed(const Strings& entries) {
    return ReverseDictionaryOrder(LineList::FromVector(entries)).to_vector();
}

// The plain description: reverse every entry, sort stably, reverse every entry back.
Strings ReverseSortReverse(Strings entries) {
    for (std::string& e : entries)
        e = ReverseCharacters(e);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return TextLess(a, b); });
    for (std::string& e : entries)
        e = ReverseCharacters(e);
    return entries;
}

TEST(ReverseDictionaryOrder, WordsEndingAlikeStandTogether) {
    // TAC, GOD, TAB, TCA sort as GOD, TAB, TAC, TCA.
    EXPECT_EQ(Reversed({"CAT", "DOG", "BAT", "ACT"}), (Strings{"DOG", "BAT", "CAT", "ACT"}));
    // Duplicates stay side by side, empty entries first, and case is no difference: equal
    // reverses keep their order.
    EXPECT_EQ(Reversed({"CAT", "DOG", "", "CAT", "cat", ""}),
              (Strings{"", "", "DOG", "CAT", "CAT", "cat"}));
    EXPECT_TRUE(Reversed({}).empty());
    // Characters, not bytes, are reversed.
    EXPECT_EQ(ReverseCharacters("CAF\xC3\xA9"),
              "\xC3\xA9"
              "FAC");
    EXPECT_EQ(ReverseCharacters(ReverseCharacters("\xE2\x82\xAC"
                                                  "A\xF0\x9F\x98\x80")),
              "\xE2\x82\xAC"
              "A\xF0\x9F\x98\x80");
}

TEST(ReverseDictionaryOrder, EqualsReverseStableSortReverseOnRandomLists) {
    std::mt19937 random(4242);
    const Strings pieces = {"a", "B", "b", " ", "=", "\xC3\xA9", "\xC3\x89", "z"};
    for (int round = 0; round < 400; ++round) {
        Strings entries(static_cast<std::size_t>(random() % 40));
        for (std::string& e : entries) {
            for (int n = static_cast<int>(random() % 10); n > 0; --n)
                e += pieces[random() % pieces.size()];
        }
        EXPECT_EQ(Reversed(entries), ReverseSortReverse(entries));
    }
}

class ReverseDictionaryRun : public ::testing::Test {
  protected:
    ReverseDictionaryOutcome Reverse(const std::string& name) {
        return WriteReverseDictionary(data.path(), name, sink);
    }
    std::filesystem::path ReverseFile() const { return data / "reverseoutput.txt"; }
    TempFolder data;
    FakeDictionarySink sink;
};

TEST_F(ReverseDictionaryRun, WritesTheReverseFileAndLogsEveryStep) {
    data.Write("ENGLISH.DIC", "CAT\r\nDOG\nBAT\rACT");
    const ReverseDictionaryOutcome out = Reverse("ENGLISH.DIC");
    ASSERT_EQ(out.end, ReverseDictionaryOutcome::End::Written);
    EXPECT_EQ(out.entries, 4u);
    EXPECT_EQ(TempFolder::Read(ReverseFile()), "DOG\r\nBAT\r\nCAT\r\nACT\r\n");
    EXPECT_EQ(TempFolder::Read(data / "ENGLISH.DIC"), "CAT\r\nDOG\nBAT\rACT");
    EXPECT_EQ(
        sink.log,
        (Strings{"Loading dictionary...", "Loaded 4 words.", "Reversing words in dictionary ...",
                 "Sorting dictionary of reverse words ...",
                 "Reversing words in reversed dictionary ...", "Saving reverse dictionary...",
                 "Reverse dictionary saved to " + ReverseFile().string()}));
    EXPECT_EQ(sink.statuses, (Strings{"Saving reverse dictionary ...", "Ready ..."}));
    EXPECT_EQ(sink.statsPageShown, 1);

    // An empty source gives an empty file, replacing the earlier one; counts are plain.
    data.Write("EMPTY.DIC", "");
    ASSERT_EQ(Reverse("EMPTY.DIC").end, ReverseDictionaryOutcome::End::Written);
    EXPECT_EQ(TempFolder::Read(ReverseFile()), "");
    EXPECT_EQ(sink.log[1], "Loaded 0 words.");
    std::string many;
    for (int i = 0; i < 1234; ++i)
        many += "W" + std::to_string(i) + "\r\n";
    data.Write("MANY.DIC", many);
    ASSERT_EQ(Reverse("MANY.DIC").end, ReverseDictionaryOutcome::End::Written);
    EXPECT_EQ(sink.log[1], "Loaded 1234 words.");
}

TEST_F(ReverseDictionaryRun, RefusalsWriteNothing) {
    namespace fs = std::filesystem;
    data.Write("ENGLISH.DIC", "CAT\r\n");
    constexpr char kWithNul[] = "CAT\r\nD\0G\r\n";
    data.Write("NUL.DIC", std::string(kWithNul, sizeof kWithNul - 1));
    EXPECT_EQ(Reverse("NUL.DIC").end, ReverseDictionaryOutcome::End::Refused);
    EXPECT_FALSE(fs::exists(ReverseFile()));
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_NE(sink.errors[0].find("line 2 holds a NUL character"), std::string::npos);
    EXPECT_EQ(sink.log.back(), "Reverse dictionary not saved.");

    EXPECT_EQ(Reverse("GONE.DIC").end, ReverseDictionaryOutcome::End::Refused);
    EXPECT_NE(sink.errors.back().find("does not exist!"), std::string::npos);

    // A read-only reverse file, or a folder in its place, stays as it is.
    data.Write("reverseoutput.txt", "old\r\n");
    fs::permissions(ReverseFile(), fs::perms::owner_read);
    EXPECT_EQ(Reverse("ENGLISH.DIC").end, ReverseDictionaryOutcome::End::Refused);
    EXPECT_NE(sink.errors.back().find("is read-only"), std::string::npos);
    EXPECT_EQ(TempFolder::Read(ReverseFile()), "old\r\n");
    fs::remove(ReverseFile());
    fs::create_directory(ReverseFile());
    EXPECT_EQ(Reverse("ENGLISH.DIC").end, ReverseDictionaryOutcome::End::Refused);
    EXPECT_NE(sink.errors.back().find("is a folder"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(ReverseFile()));
    EXPECT_EQ(sink.errors.size(), 4u);
}

}  // namespace
}  // namespace letterloom
