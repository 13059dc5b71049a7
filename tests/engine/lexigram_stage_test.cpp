/*
 * Tests the lexigram stage. It keeps the words whose letters can all be taken from a source text,
 * shows and logs them, and saves them to Output/Lexigrams in a file named by source and language.
 * It then sorts the word list and carries a tag list along when one is given. RecordingSink and a
 * temporary folder stand in for the window and the data folder.
 */
#include "anagram/lexigram_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_sink.h"
#include "temp_folder.h"

namespace letterloom {
namespace {

using testing::RecordingSink;
using testing::TempFolder;
using Strings = std::vector<std::string>;

TEST(LexigramStage, KeepsTheSubWordsShowsThemAndSortsTheList) {
    TempFolder data;
    WordList words =
        WordList::FromVector({"READS", "DEAR", "SIR", "RAIDS", "SEES", "DEARSIRS", ""});
    RecordingSink sink;
    const LexigramStageResult r =
        RunLexigramStage(words, nullptr, "DEARSIR", data.path(), "ENGLISH", true, sink);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 4u);
    // The panel and the file list the kept words in their original order, while the list itself
    // ends up sorted.
    EXPECT_EQ(sink.lexigrams, (Strings{"READS", "DEAR", "SIR", "RAIDS"}));
    EXPECT_EQ(sink.lexigramLabel, "4 Lexigram Sub-Words");
    EXPECT_EQ(sink.log, (Strings{"", "Searching for lexigram sub-words...", "Found 4 sub-words.",
                                 "Lexigram results saved"}));
    EXPECT_EQ(words.to_vector(), (Strings{"DEAR", "RAIDS", "READS", "SIR"}));
    EXPECT_EQ(r.file, data.path() / "Output" / "Lexigrams" / "DEARSIR_ENGLISH.txt");
    EXPECT_EQ(TempFolder::Read(r.file),
              "Lexigram subwords from \"DEARSIR\"\r\n4 total sub-words found\r\nLanguage = "
              "ENGLISH\r\n\r\n"
              "READS\r\nDEAR\r\nSIR\r\nRAIDS\r\n");
    EXPECT_EQ(sink.yields, 2);
    EXPECT_TRUE(sink.statuses.empty());
}

TEST(LexigramStage, CountsUseTheThousandsFormat) {
    TempFolder data;
    // 12,345 copies of A, all kept against source A, so the comma grouping shows in the label, the
    // log and the file.
    WordList words = WordList::FromVector(Strings(12345, "A"));
    RecordingSink sink;
    const LexigramStageResult r =
        RunLexigramStage(words, nullptr, "A", data.path(), "X", true, sink);
    EXPECT_EQ(sink.lexigramLabel, "12,345 Lexigram Sub-Words");
    EXPECT_EQ(sink.log[2], "Found 12,345 sub-words.");
    EXPECT_EQ(TempFolder::Read(r.file).substr(0, 58),
              "Lexigram subwords from \"A\"\r\n12,345 total sub-words found\r\n");
}

TEST(LexigramStage, TagsMoveWithTheirWordsInTheSort) {
    WordList words = WordList::FromVector({"TAR", "RAT", "ART", "RAT", "rat"});
    TagList tags = TagList::FromVector({"NOUN", "NOUN", "NOUN", "VERB", "X"});
    // The lower-case rat is not kept, and its tag X goes with it.
    EXPECT_EQ(KeepLexigrams(words, &tags, "RAT"), 1u);
    SortWordsWithTags(words, &tags);
    EXPECT_EQ(words.to_vector(), (Strings{"ART", "RAT", "RAT", "TAR"}));
    // The two RATs come out with NOUN before VERB, as they were entered, so each tag stays beside
    // its own word.
    EXPECT_EQ(tags.to_vector(), (Strings{"NOUN", "NOUN", "VERB", "NOUN"}));
}

}  // namespace
}  // namespace letterloom
