/*
 * Tests LoadDictionary, which finds a dictionary name in a folder without regard to case and fills
 * a WordList. For ENGLISH_POS.DIC it also fills a TagList by splitting each line at '='.
 * RecordingContext records the loader's log lines and counts its yields. Load starts from a word
 * list holding OLD and returns plain vectors, so every test also checks that words are replaced
 * rather than appended. Failure cases check the exact missing-file message and that nothing is
 * logged.
 */
#include "wordlist/word_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/temp_folder.h"

namespace letterloom {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

// Overrides only Log and Yield, recording each line and counting each call.
struct RecordingContext : SilentContext {
    std::vector<std::string> logged;
    int yields = 0;
    void Log(std::string_view line) override { logged.emplace_back(line); }
    void Yield() override { ++yields; }
};

struct Loaded {
    bool ok = false;
    Lines words;
    Lines tags;
    std::string error;
};

Loaded Load(const TempFolder& folder, std::string_view chosen, RecordingContext& ctx) {
    // Pre-filled with OLD, so a result without it shows that loading replaced the list.
    WordList words = WordList::FromVector({"OLD"});
    TagList tags;
    Loaded r;
    r.ok = LoadDictionary(folder.path(), chosen, words, tags, ctx, &r.error);
    r.words = words.to_vector();
    r.tags = tags.to_vector();
    return r;
}

TEST(LoadDictionary, TakesEveryLineWholeInFileOrder) {
    TempFolder folder;
    folder.Write("PLAIN.DIC", "\xEF\xBB\xBFZEBRA\r\n\r\n apple \nZEBRA\rLAST");
    RecordingContext ctx;
    const Loaded r = Load(folder, "PLAIN.DIC", ctx);
    ASSERT_TRUE(r.ok) << r.error;
    // The mark is dropped, blank lines stay as empty entries, nothing is trimmed or deduplicated,
    // and a last line without a line end still counts.
    EXPECT_EQ(r.words, (Lines{"ZEBRA", "", " apple ", "ZEBRA", "LAST"}));
    EXPECT_TRUE(r.tags.empty());
    EXPECT_TRUE(ctx.logged.empty());
    EXPECT_EQ(ctx.yields, 0);

    folder.Write("PLAIN.DIC", "A\r\nB\r\n");
    EXPECT_EQ(Load(folder, "PLAIN.DIC", ctx).words, (Lines{"A", "B"}));
    folder.Write("PLAIN.DIC", "");
    const Loaded empty = Load(folder, "PLAIN.DIC", ctx);
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.words.empty());
}

TEST(LoadDictionary, SplitsTheTagDictionary) {
    TempFolder folder;
    // In WORD==TAG the empty piece between the two '=' is skipped. RUN=VERB=MORE keeps only the
    // first tag after the word.
    folder.Write("ENGLISH_POS.DIC", "A=DET\r\nABACK=ADV\r\nWORD==TAG\r\nRUN=VERB=MORE\r\n");
    RecordingContext ctx;
    const Loaded r = Load(folder, "ENGLISH_POS.DIC", ctx);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.words, (Lines{"A", "ABACK", "WORD", "RUN"}));
    EXPECT_EQ(r.tags, (Lines{"DET", "ADV", "TAG", "VERB"}));
    EXPECT_EQ(ctx.logged, (Lines{"Parsing parts of speech..."}));
    // The tag file logs one parsing line and yields once, while the plain file in the test above
    // does neither.
    EXPECT_EQ(ctx.yields, 1);

    // An empty tag dictionary still reports the parsing step.
    folder.Write("ENGLISH_POS.DIC", "");
    const Loaded empty = Load(folder, "ENGLISH_POS.DIC", ctx);
    EXPECT_TRUE(empty.ok && empty.words.empty() && empty.tags.empty());
    EXPECT_EQ(ctx.logged.size(), 2u);
}

TEST(LoadDictionary, MalformedTagLinesKeepWordsAndTagsPaired) {
    TempFolder folder;
    // Every line yields one word and one tag, with an empty string for a missing side. =ONLY has
    // no piece before ONLY, so ONLY becomes the word, and === gives two empties.
    folder.Write("ENGLISH_POS.DIC", "NOTAG\r\n\r\n=ONLY\r\nBARE=\r\n===\r\nGOOD=NOUN\r\n");
    RecordingContext ctx;
    const Loaded r = Load(folder, "ENGLISH_POS.DIC", ctx);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.words, (Lines{"NOTAG", "", "ONLY", "BARE", "", "GOOD"}));
    EXPECT_EQ(r.tags, (Lines{"", "", "", "", "", "NOUN"}));
}

TEST(LoadDictionary, AppendsTagsWithoutClearing) {
    TempFolder folder;
    folder.Write("ENGLISH_POS.DIC", "A=DET\r\n");
    WordList words;
    // The TagList is appended to here, unlike the WordList, which Load shows being replaced.
    TagList tags = TagList::FromVector({"EARLIER"});
    RecordingContext ctx;
    ASSERT_TRUE(LoadDictionary(folder.path(), "ENGLISH_POS.DIC", words, tags, ctx, nullptr));
    EXPECT_EQ(tags.to_vector(), (Lines{"EARLIER", "DET"}));
}

TEST(LoadDictionary, FindsFilesWhoseNameDiffersInCase) {
    TempFolder folder;
    folder.Write("english_pos.dic", "RUN=VERB\r\n");
    folder.Write("Deutsch.Dic", "HAUS\r\n");
    RecordingContext ctx;
    const Loaded tagged = Load(folder, "ENGLISH_POS.DIC", ctx);
    ASSERT_TRUE(tagged.ok) << tagged.error;
    EXPECT_EQ(tagged.words, (Lines{"RUN"}));
    EXPECT_EQ(tagged.tags, (Lines{"VERB"}));
    EXPECT_EQ(Load(folder, "DEUTSCH.DIC", ctx).words, (Lines{"HAUS"}));
    // ResolveDictionaryFile returns the path with the file's own spelling. It returns an empty
    // path when no name is given or nothing matches.
    EXPECT_EQ(ResolveDictionaryFile(folder.path(), "DEUTSCH.DIC"), folder / "Deutsch.Dic");
    EXPECT_TRUE(ResolveDictionaryFile(folder.path(), "").empty());
    EXPECT_TRUE(ResolveDictionaryFile(folder.path(), "NONE.DIC").empty());
}

TEST(LoadDictionary, FailsCleanlyWithoutAReadableFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "FOLDER.DIC");
    // A folder, a link to that folder, and a link to a file that does not exist must each fail
    // like a missing file, with the message built from the requested name.
    std::filesystem::create_directory_symlink(folder / "FOLDER.DIC", folder / "TOFOLDER.DIC");
    std::filesystem::create_symlink(folder / "gone.txt", folder / "bar.dic");
    RecordingContext ctx;
    for (const char* chosen : {"", "MISSING.DIC", "FOLDER.DIC", "TOFOLDER.DIC", "BAR.DIC"}) {
        const Loaded r = Load(folder, chosen, ctx);
        EXPECT_FALSE(r.ok) << chosen;
        EXPECT_TRUE(r.words.empty()) << chosen;
        if (*chosen != '\0') {
            EXPECT_EQ(r.error, MissingDictionaryMessage(folder.path(), chosen));
            EXPECT_EQ(r.error,
                      "Dictionary file " + (folder / chosen).string() + " does not exist!");
            EXPECT_TRUE(ResolveDictionaryFile(folder.path(), chosen).empty()) << chosen;
        }
    }
    EXPECT_TRUE(ctx.logged.empty());

    // A link to a real file is that file; a folder that shadows a file differing in case does not
    // hide the file.
    folder.Write("words.txt", "CAT\r\n");
    std::filesystem::create_symlink(folder / "words.txt", folder / "LINKED.DIC");
    EXPECT_EQ(Load(folder, "LINKED.DIC", ctx).words, (Lines{"CAT"}));
    // With ENGLISH.DIC as a folder and english.dic as a file, the resolver skips the folder and
    // picks the file.
    std::filesystem::create_directory(folder / "ENGLISH.DIC");
    folder.Write("english.dic", "DOG\r\n");
    EXPECT_EQ(Load(folder, "ENGLISH.DIC", ctx).words, (Lines{"DOG"}));
}

TEST(LoadDictionary, BinaryFileLoadsAsText) {
    TempFolder folder;
    std::string bytes;
    // Bytes 1 to 255, then a NUL and TAIL. Loading still succeeds: the first line stops at the
    // line feed, byte 10, and nothing after the NUL is read.
    for (int i = 1; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    bytes += std::string("\0TAIL", 5);
    folder.Write("BIN.DIC", bytes);
    RecordingContext ctx;
    const Loaded r = Load(folder, "BIN.DIC", ctx);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_FALSE(r.words.empty());
    EXPECT_EQ(r.words.front(), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\t"));
    for (const std::string& w : r.words)
        EXPECT_EQ(w.find("TAIL"), std::string::npos);
}

}  // namespace
}  // namespace letterloom
