/*
 * Tests the rhyme search: the line helpers that pick out a pronunciation line's word and build a
 * key from its last N space-separated pieces, the search over an in-memory LineList, and the entry
 * point that loads rhyme.txt from a folder. RecordingRhymeSink stores every callback the search
 * makes (log lines, status text, yields, clears and results) in plain vectors, so each test can
 * compare the exact sequence. Find wraps a vector of lines in a LineList and calls
 * FindRhymesInLines. A stop request is simulated by raising the stop flag on a chosen yield.
 */
#include "puzzles/rhyme_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace letterloom {
namespace {

using Strings = std::vector<std::string>;
using testing::TempFolder;

// Memo2 and the status bar as plain lists.
class RecordingRhymeSink : public RhymeSink {
  public:
    // view mirrors the result memo: log lines and results in the order they arrive, emptied by
    // ClearResults. results holds only matched words and is not touched by ClearResults.
    Strings view;
    Strings results;
    Strings statuses;
    int clears = 0;
    int yields = 0;
    // Counts from 1. The default -1 never equals a pre-incremented count, so stopping stays off
    // unless a test sets it.
    int stopAtYield = -1;
    bool stop = false;

    void Log(std::string_view line) override { view.emplace_back(line); }
    void SetStatus(std::string_view text) override { statuses.emplace_back(text); }
    void Yield() override {
        // The count is incremented before the comparison, so stopAtYield = 3 raises stop on the
        // third call. StopRequested reports it from then on.
        if (++yields == stopAtYield)
            stop = true;
    }
    bool StopRequested() const override { return stop; }
    void ClearResults() override {
        view.clear();
        ++clears;
    }
    void AppendResult(std::string_view word) override {
        view.emplace_back(word);
        results.emplace_back(word);
    }
};

// Lets tests state a dictionary inline as a vector instead of a file.
RhymeOutcome Find(const Strings& lines, std::string_view word, int phonemes,
                  RecordingRhymeSink& sink) {
    return FindRhymesInLines(LineList::FromVector(lines), word, phonemes, sink);
}

TEST(RhymeLines, KeysWordLinesAndLineWords) {
    EXPECT_TRUE(IsWordLine("CAT  K AE1 T", "CAT"));
    EXPECT_FALSE(IsWordLine("CATS  K AE1 T S", "CAT"));
    EXPECT_FALSE(IsWordLine("CAT", "CAT"));
    EXPECT_FALSE(IsWordLine("cat  K AE1 T", "CAT"));

    // RhymeKey splits on spaces, drops empty pieces and joins the last N pieces with single
    // spaces. CAT, K, AE1 and T are four pieces, so 2 gives AE1 T and 5 gives no key.
    EXPECT_EQ(RhymeKey("CAT  K AE1 T", 1), "T");
    EXPECT_EQ(RhymeKey("CAT  K AE1 T", 2), "AE1 T");
    // As many phonemes as there are pieces: the word itself is part of the key.
    EXPECT_EQ(RhymeKey("CAT  K AE1 T", 4), "CAT K AE1 T");
    EXPECT_EQ(RhymeKey("CAT  K AE1 T", 5), std::nullopt);
    // Blanks after the last phoneme are no piece; tabs are part of a piece and trimmed off.
    EXPECT_EQ(RhymeKey("CAT  K AE1 T  ", 2), "AE1 T");
    EXPECT_EQ(RhymeKey("CAT  K AE1\tT", 1), "AE1\tT");
    EXPECT_EQ(RhymeKey("CAT  K \tAE1 T\t", 2), "AE1 T");
    EXPECT_EQ(RhymeKey("CAT  \t", 1), std::nullopt);
    EXPECT_EQ(RhymeKey("", 1), std::nullopt);

    EXPECT_EQ(LineWord("CAT  K AE1 T"), "CAT");
    EXPECT_EQ(LineWord("  CAT  K"), "CAT");
    EXPECT_EQ(LineWord("   "), "");
    // IsRhymingLine needs the line to end with exactly the key text. One trailing blank defeats
    // the match, even though RhymeKey ignores that blank.
    EXPECT_TRUE(IsRhymingLine("HAT  HH AE1 T", "AE1 T"));
    EXPECT_FALSE(IsRhymingLine("HAT  HH AE1 T ", "AE1 T"));
}

TEST(FindRhymes, CatAndHatInFileOrder) {
    RecordingRhymeSink sink;
    // DOG differs and HATS ends in S, so only CAT and HAT share the two-piece tail AE1 T. CAT is
    // listed as well, because its own line rhymes.
    const Strings lines = {"CAT  K AE1 T", "DOG  D AO1 G", "HAT  HH AE1 T", "HATS  HH AE1 T S"};
    const RhymeOutcome out = Find(lines, "CAT", 2, sink);
    EXPECT_EQ(out.end, RhymeOutcome::End::Completed);
    EXPECT_EQ(out.key, "AE1 T");
    EXPECT_EQ(sink.view, (Strings{"CAT", "HAT"}));
    EXPECT_EQ(sink.statuses, (Strings{"Looking for CAT", "Search pattern = AE1 T",
                                      "2 words found that rhyme with CAT"}));
}

TEST(FindRhymes, TextualKeysRepeatedLinesAndTrailingBlanks) {
    // The key is compared as text: the tail of a longer phoneme symbol matches it too.
    RecordingRhymeSink tail;
    // The key here is the single piece G. SING and LONG end in NG and still match as text, while
    // BIN does not.
    Find({"SING  S IH1 NG", "BIG  B IH1 G", "BIN  B IH1 N", "LONG  L AO1 NG"}, "BIG", 1, tail);
    EXPECT_EQ(tail.results, (Strings{"SING", "BIG", "LONG"}));

    // The word's last line decides the key; a line with blanks after its end never rhymes, and
    // a word on several rhyming lines is listed each time.
    RecordingRhymeSink repeated;
    // READ has two lines, so the status first shows EH1 D and then IY1 D, and the later key wins.
    // BED drops out, and READ is listed only for its IY1 D line.
    const RhymeOutcome out = Find({"READ  R EH1 D", "BED  B EH1 D", "READ  R IY1 D",
                                   "SEED  S IY1 D ", "NEED  N IY1 D", "NEED  N IY1 D"},
                                  "READ", 2, repeated);
    EXPECT_EQ(out.key, "IY1 D");
    EXPECT_EQ(repeated.results, (Strings{"READ", "NEED", "NEED"}));
    EXPECT_EQ(repeated.statuses[1], "Search pattern = EH1 D");
    EXPECT_EQ(repeated.statuses[2], "Search pattern = IY1 D");
}

TEST(FindRhymes, NotFoundTooShortAndStopped) {
    const Strings lines = {"A  AH0", "CAT  K AE1 T", "", "   ", "\t", "X"};
    RecordingRhymeSink missing;
    EXPECT_EQ(Find(lines, "DOG", 2, missing).end, RhymeOutcome::End::NotFound);
    EXPECT_EQ(missing.view, Strings{"DOG not found in dictionary"});
    EXPECT_EQ(missing.statuses, Strings{"Looking for DOG"});
    RecordingRhymeSink empty;
    EXPECT_EQ(Find({"A  AH0", "CAT  K AE1 T"}, "", 2, empty).end, RhymeOutcome::End::NotFound);
    EXPECT_EQ(empty.view, Strings{" not found in dictionary"});

    RecordingRhymeSink shortLine;
    // Asking for 3 pieces when A's line has only two yields TooShort with an explanatory line and
    // no results.
    EXPECT_EQ(Find(lines, "A", 3, shortLine).end, RhymeOutcome::End::TooShort);
    EXPECT_EQ(shortLine.view, Strings{"A has only 1 phoneme in rhyme.txt: choose fewer phonemes."});
    EXPECT_TRUE(shortLine.results.empty());

    // With 3000 identical rhyming lines, stopping at the third yield leaves exactly 512 results.
    // The view then gets a blank line and the interruption notice.
    Strings many(3000, "HAT  HH AE1 T");
    RecordingRhymeSink stopped;
    stopped.stopAtYield =
        3;  // the yield of "Looking for", the one before the second pass, one more
    const RhymeOutcome out = Find(many, "HAT", 2, stopped);
    EXPECT_EQ(out.end, RhymeOutcome::End::Stopped);
    ASSERT_EQ(stopped.view.size(), 512u + 2);
    EXPECT_EQ(stopped.view[511], "HAT");
    EXPECT_EQ(stopped.view[512], "");
    EXPECT_EQ(stopped.view[513], "Search interrupted");
    EXPECT_EQ(stopped.statuses.back(), "Search pattern = AE1 T");
}

TEST(FindRhymes, ReadsTheFileAndSaysWhenItCannot) {
    TempFolder data;
    RecordingRhymeSink missing;
    missing.view = {"old"};
    // An empty folder has no rhyme.txt. The run fails, and the pre-filled view ends up holding
    // only the error line.
    EXPECT_EQ(FindRhymes(data.path(), "CAT", 2, missing).end, RhymeOutcome::End::Failed);
    ASSERT_EQ(missing.view.size(), 1u);
    EXPECT_NE(missing.view[0].find("rhyme.txt does not exist!"), std::string::npos);
    EXPECT_EQ(missing.statuses.front(), "Loading dictionary");

    // A byte-order mark, CR LF and a very long line.
    data.Write("rhyme.txt",
               "\xEF\xBB\xBF"
               "CAT  K AE1 T\r\n" +
                   std::string(1 << 20, 'Z') + " AE1 T\r\nHAT  HH AE1 T\r\n");
    RecordingRhymeSink found;
    const RhymeOutcome out = FindRhymes(data.path(), "CAT", 2, found);
    EXPECT_EQ(out.end, RhymeOutcome::End::Completed);
    EXPECT_EQ(found.clears, 1);
    ASSERT_EQ(found.results.size(), 3u);
    EXPECT_EQ(found.results[0], "CAT");
    EXPECT_EQ(found.results[2], "HAT");
    EXPECT_EQ(found.statuses[0], "Loading dictionary");
    EXPECT_EQ(found.statuses[1], "Dicitonary loaded");
    EXPECT_EQ(found.statuses.back(), "3 words found that rhyme with CAT");
}

}  // namespace
}  // namespace letterloom
