/*
 * Tests the jumble solver from its pieces up to a full run. BuildJumblePools joins the circled
 * letters of each word's unjumbled solutions into letter pools, and ParseAnswerLengths and
 * JumbleAnswerLine check the answer's word lengths. SolveJumble ties these together over a
 * dictionary file in a temporary folder. It reports through a JumbleSink, here a fake that stores
 * every call in plain fields. It hands each pool to a JumbleAnagramCall, here either a stub that
 * returns fixed phrases per pool or the real RunAnagram.
 */
#include "puzzles/jumble_solver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "anagram/anagram_run.h"
#include "recording_sink.h"
#include "temp_folder.h"

namespace letterloom {
namespace {

using testing::TempFolder;
using Strings = std::vector<std::string>;
using Marks = std::array<std::array<bool, kJumbleBoxCount>, kJumbleWordCount>;

// The solver's view of the window, over plain lists.
class FakeJumbleSink : public JumbleSink {
  public:
    // Every line logged, in order; ClearLog empties it and counts the call in clears.
    Strings log;
    // Each ShowMessage as (text, error flag); refused input arrives with the flag true, an abort
    // on a word with it false.
    std::vector<std::pair<std::string, bool>> messages;
    std::string dictionary;
    std::array<std::string, kJumbleWordCount> words;
    std::vector<JumblePage> pages;
    std::string source;
    // Starts at -1 in every position so a test can tell whether SelectAnagramSizes was ever
    // called.
    JumbleSizes sizes{-1, -1, -1};
    int clears = 0;

    void Log(std::string_view line) override { log.emplace_back(line); }
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    // Never asks to stop, so here a run ends early only through the stub's stopped flag.
    bool StopRequested() const override { return false; }
    void ShowMessage(std::string_view message, bool error) override {
        messages.emplace_back(std::string(message), error);
    }
    void SelectDictionary(std::string_view name) override { dictionary = name; }
    void ShowWords(const std::array<std::string, kJumbleWordCount>& shown) override {
        words = shown;
    }
    void ClearLog() override {
        ++clears;
        log.clear();
    }
    void ShowPage(JumblePage page) override { pages.push_back(page); }
    void SetAnagramSource(std::string_view pool) override { source = pool; }
    void SelectAnagramSizes(const JumbleSizes& chosen) override { sizes = chosen; }
};

// Turns 1-based (word, box) pairs into the 0-based mark grid, so {3, 2} sets marks[2][1]; every
// box not listed stays false from the value-initialised array.
Marks MarksOf(std::initializer_list<std::pair<int, int>> circled) {
    Marks marks{};
    for (const auto& [k, p] : circled)
        marks[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(p - 1)] = true;
    return marks;
}

// Writes one word per CR LF line, under the dictionary name the solver opens unless a test names
// another.
void WriteDictionary(const TempFolder& data, const Strings& words,
                     std::string_view name = "ENGLISH_SCRABBLE.DIC") {
    std::string text;
    for (const std::string& w : words)
        text += w + "\r\n";
    data.Write(name, text);
}

// A stub anagram run: the phrases given per pool, recording what it was asked.
struct StubAnagram {
    // Phrases to return per pool; operator[] makes a pool that is not listed give an empty list.
    std::map<std::string, Strings> phrasesOf;
    // Every pool asked for, with its sizes in the next field, in call order, so tests can check
    // which runs happened.
    std::vector<std::string> pools;
    std::vector<JumbleSizes> sizes;
    // The pool whose run reports itself stopped, while still returning its phrases.
    std::string stopAt;

    // The returned callable captures this, so the stub must outlive every call made through it, as
    // the fixture member does.
    JumbleAnagramCall Call() {
        return [this](std::string_view pool, const JumbleSizes& s) {
            pools.emplace_back(pool);
            sizes.push_back(s);
            JumbleAnagramResult result;
            result.phrases = LineList::FromVector(phrasesOf[std::string(pool)]);
            result.stopped = pool == stopAt;
            return result;
        };
    }
};

// Index 0 takes AB, EF, GH and MN and keeps box 1 of AB, box 2 of EF, boxes 1 and 2 of GH and box
// 2 of MN, giving AFGHN. Index 1 moves to CD and IJ while EF and MN stay, giving CFIJN. The
// longest list sets three pools.
TEST(JumblePools, ListsAreWalkedInStepAndTheShorterOnesKeepTheirLastEntry) {
    const std::array<Strings, kJumbleWordCount> lists = {Strings{"AB", "CD"}, Strings{"EF"},
                                                         Strings{"GH", "IJ", "KL"}, Strings{"MN"}};
    const Marks marks = MarksOf({{1, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 2}});
    EXPECT_EQ(BuildJumblePools(lists, marks), (Strings{"AFGHN", "CFIJN", "CFKLN"}));

    // One solution per word: one pool. A mark past the end of a word gives nothing.
    const std::array<Strings, kJumbleWordCount> single = {Strings{"CAT"}, Strings{"DOG"},
                                                          Strings{"OWL"}, Strings{"EMU"}};
    // T from box 3 of CAT, D from box 1 of DOG, U from box 3 of EMU; box 6 of the three-letter EMU
    // adds nothing.
    EXPECT_EQ(BuildJumblePools(single, MarksOf({{1, 3}, {2, 1}, {4, 3}, {4, 6}})),
              (Strings{"TDU"}));
    // Letters beyond ASCII are taken whole.
    const std::array<Strings, kJumbleWordCount> accented = {Strings{"CAFÉ"}, Strings{"ÉTÉ"},
                                                            Strings{"A"}, Strings{"B"}};
    // Box 4 of CAFÉ is the two-byte É, and boxes 2 and 3 of ÉTÉ are T and É, so positions count
    // characters, not bytes.
    EXPECT_EQ(BuildJumblePools(accented, MarksOf({{1, 4}, {2, 2}, {2, 3}})), (Strings{"ÉTÉ"}));
}

// Each length in turn takes the first unused word of that length, left to right; with {3, 6, 2}
// over BE DOG HOUSES that is DOG, then HOUSES, then BE.
TEST(JumbleAnswers, WordsAreTakenLengthByLengthInTheOrderTyped) {
    EXPECT_EQ(JumbleAnswerLine("CAT HOUSE", {5, 3}), "HOUSE CAT");
    EXPECT_EQ(JumbleAnswerLine("CAT HOUSE", {3, 5}), "CAT HOUSE");
    EXPECT_EQ(JumbleAnswerLine("DOG CAT EMU", {3, 3, 3}), "DOG CAT EMU");
    EXPECT_EQ(JumbleAnswerLine("BE DOG HOUSES", {3, 6, 2}), "DOG HOUSES BE");
    // Skipped: wrong lengths, wrong word count, one word used twice (case aside).
    EXPECT_EQ(JumbleAnswerLine("OUCH SEAT", {5, 3}), "");
    EXPECT_EQ(JumbleAnswerLine("CATHOUSE", {5, 3}), "");
    EXPECT_EQ(JumbleAnswerLine("CAT CAT", {3, 3}), "");
    // Words that differ only in case count as the same word.
    EXPECT_EQ(JumbleAnswerLine("CAT cat", {3, 3}), "");
    // Every word has one of the lengths, but not the lengths the answer asks for.
    EXPECT_EQ(JumbleAnswerLine("ABCD EFGH IJKL", {2, 4, 6}), "");
    EXPECT_EQ(JumbleAnswerLine("CAT DOG", {5, 3}), "");
}

TEST(JumbleAnswerLengths, OneToFiveWholeNumbersThatFitTheCircledLetters) {
    std::vector<std::size_t> lengths;
    std::string message;
    // Blanks may surround and repeat between numbers; the 8 is the count of circled letters, the
    // bound on any one length.
    EXPECT_TRUE(ParseAnswerLengths(" 3  5 ", 8, lengths, message));
    EXPECT_EQ(lengths, (std::vector<std::size_t>{3, 5}));
    // Five ones are the most words allowed and fill all five circled letters.
    EXPECT_TRUE(ParseAnswerLengths("1 1 1 1 1", 5, lengths, message));

    const std::vector<std::pair<std::string, std::string>> refused = {
        {"", "Type the number of letters"},
        {"   ", "Type the number of letters"},
        {"3 x", "\"x\" is not a number of letters"},
        {"3.5", "\"3.5\" is not a number of letters"},
        {"3\t5", "\"3\t5\" is not a number of letters"},
        {"1 1 1 1 1 1", "at most 5 words"},
        {"0", "at least 1 letter"},
        {"-3", "at least 1 letter"},
        {"9", "A word of 9 letters cannot be made from the 8 circled letters."},
        {"99999999999999999999", "cannot be made from the 8 circled letters"},
        // A refusal after good numbers leaves none of them behind.
        {"3 5 9", "A word of 9 letters cannot be made"},
        {"3 5 0", "at least 1 letter"},
    };
    for (const auto& [text, expected] : refused) {
        // Seeded with a stale length so each refusal is seen to clear the output.
        lengths = {7};
        EXPECT_FALSE(ParseAnswerLengths(text, 8, lengths, message)) << text;
        EXPECT_NE(message.find(expected), std::string::npos) << text << ": " << message;
        EXPECT_TRUE(lengths.empty()) << text;
    }
    // With no circled letter every length is refused, whatever the text.
    EXPECT_FALSE(ParseAnswerLengths("3", 0, lengths, message));
    EXPECT_NE(message.find("No letter is circled"), std::string::npos);
}

// The typed words anagram to CAT, DOG, HOUSE and TAB. The dictionary also holds ACT, GOD and BAT,
// so words 1, 2 and 4 each have two solutions and word 3 has one.
class JumbleSolve : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteDictionary(data, {"CAT", "HOUSE", "ACT", "DOG", "GOD", "TAB", "BAT", "SEAT", "OUCH",
                               "EMU", "OWL", "LOW", "AWL"});
        input.words = {"tac", "OGD", "sueho", "TBA"};
        // C A T of word 1 and the whole of word 3: CAT + HOUSE.
        input.marks = MarksOf({{1, 1}, {1, 2}, {1, 3}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}});
        // Two answer words, five letters then three, using all eight circled letters.
        input.answerLengths = "5 3";
    }

    TempFolder data;
    FakeJumbleSink sink;
    JumbleInput input;
    StubAnagram stub;
};

TEST_F(JumbleSolve, ACompletedRunLogsEverySectionInOrder) {
    stub.phrasesOf["CATHOUSE"] = {"CAT HOUSE", "OUCH SEAT"};
    // ACTHOUSE also returns a lower-case copy of CAT HOUSE; any pool not listed returns no
    // phrases.
    stub.phrasesOf["ACTHOUSE"] = {"ACT HOUSE", "cat house"};
    const JumbleOutcome out = SolveJumble(input, data.path(), sink, stub.Call());

    ASSERT_EQ(out.end, JumbleOutcome::End::Completed);
    EXPECT_TRUE(sink.messages.empty());
    // Phrases from both runs are merged into one sorted list, where the lower-case cat house is
    // not listed again. Possible answers keeps only the phrases JumbleAnswerLine accepts for 5 3,
    // so OUCH SEAT stops there.
    EXPECT_EQ(sink.log, (Strings{"Word 1 unjumbled...",
                                 "CAT",
                                 "ACT",
                                 "Word 2 unjumbled...",
                                 "DOG",
                                 "GOD",
                                 "Word 3 unjumbled...",
                                 "HOUSE",
                                 "Word 4 unjumbled...",
                                 "TAB",
                                 "BAT",
                                 "",
                                 "Anagram phrases found to unjumble...",
                                 "CATHOUSE",
                                 "ACTHOUSE",
                                 "",
                                 "Anagrams found...",
                                 "ACT HOUSE",
                                 "CAT HOUSE",
                                 "OUCH SEAT",
                                 "",
                                 "Possible answers...",
                                 "HOUSE ACT",
                                 "HOUSE CAT",
                                 "",
                                 "Done"}));
    // The words were upper-cased, the dictionary chosen, and every run got the answer's sizes.
    EXPECT_EQ(sink.words, (std::array<std::string, 4>{"TAC", "OGD", "SUEHO", "TBA"}));
    EXPECT_EQ(sink.dictionary, "ENGLISH_SCRABBLE.DIC");
    // The anagram source shown is the last pool handed to a run.
    EXPECT_EQ(sink.source, "ACTHOUSE");
    // The Anagrams page is shown first and the Jumble page last.
    EXPECT_EQ(sink.pages, (std::vector<JumblePage>{JumblePage::Anagrams, JumblePage::Jumble}));
    EXPECT_EQ(stub.pools, (Strings{"CATHOUSE", "ACTHOUSE"}));
    // Both runs get the same sizes, which the solver derives from the answer lengths 5 3.
    for (const JumbleSizes& s : stub.sizes) {
        EXPECT_EQ(s.maxWordsPosition, 1);
        EXPECT_EQ(s.minSizePosition, 2);
        EXPECT_EQ(s.maxSizePosition, 4);
    }
}

TEST_F(JumbleSolve, AStoppedAnagramRunEndsOnlyThatRun) {
    stub.phrasesOf["ACTHOUSE"] = {"ACT HOUSE"};
    // The CATHOUSE run reports stopped and returns nothing; ACTHOUSE still runs, its phrase gives
    // the one answer, and the solve as a whole completes.
    stub.stopAt = "CATHOUSE";
    const JumbleOutcome out = SolveJumble(input, data.path(), sink, stub.Call());
    EXPECT_EQ(out.end, JumbleOutcome::End::Completed);
    EXPECT_EQ(out.stoppedRuns, 1u);
    EXPECT_EQ(stub.pools.size(), 2u);
    EXPECT_EQ(out.answers, (Strings{"HOUSE ACT"}));
    EXPECT_EQ(sink.log.back(), "Done");
}

TEST_F(JumbleSolve, AWordWithoutAnagramOfItsOwnLengthAbortsTheRun) {
    // SEAT and CAT and ACT fit in the letters of SCATE, but none has five letters.
    input.words[1] = "scate";
    // The abort comes after word 1's list is logged and before any anagram run.
    SolveJumble(input, data.path(), sink, stub.Call());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].first, "No anagrams found for word 2.  Search stopped.");
    // An abort on a word is shown as a plain message, not as an error.
    EXPECT_FALSE(sink.messages[0].second);
    EXPECT_EQ(sink.log,
              (Strings{"Word 1 unjumbled...", "CAT", "ACT", "Word 2 unjumbled...", "Aborted"}));
    EXPECT_TRUE(stub.pools.empty());

    // A trailing blank, a digit or nothing at all count in the length: no word fits.
    for (const std::string& word : Strings{"TAC ", "TAC1", "", std::string(30, 'A')}) {
        sink.messages.clear();
        // Word 4 is last, so words 1 to 3 are solved and logged before each abort.
        input.words = {"TAC", "OGD", "SUEHO", word};
        const JumbleOutcome out = SolveJumble(input, data.path(), sink, stub.Call());
        EXPECT_EQ(out.end, JumbleOutcome::End::Aborted);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].first, "No anagrams found for word 4.  Search stopped.");
        EXPECT_EQ(sink.log.back(), "Aborted");
    }
}

TEST_F(JumbleSolve, RefusedInputsChangeNothing) {
    sink.log = {"previous run"};
    // Every refusal happens before any output: the previous log stays, no dictionary is selected
    // and no word is shown.
    const auto refuse = [&](const std::string& expected) {
        sink.messages.clear();
        const JumbleOutcome out = SolveJumble(input, data.path(), sink, stub.Call());
        EXPECT_EQ(out.end, JumbleOutcome::End::Invalid);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_TRUE(sink.messages[0].second);
        EXPECT_NE(sink.messages[0].first.find(expected), std::string::npos)
            << sink.messages[0].first;
        EXPECT_EQ(sink.log, Strings{"previous run"});
        EXPECT_EQ(sink.dictionary, "");
        EXPECT_EQ(sink.words[0], "");
    };
    input.answerLengths = "3 x";
    refuse("not a number");
    // Nine letters exceed the eight circled in the fixture.
    input.answerLengths = "9";
    refuse("8 circled letters");
    input.answerLengths = "3";
    // With the marks cleared no letter is circled, and this is refused even with a valid length.
    input.marks = {};
    refuse("No letter is circled");

    input.marks = MarksOf({{1, 1}});
    std::filesystem::remove(data / "ENGLISH_SCRABBLE.DIC");
    // Another dictionary in the folder is not used instead; the message names the missing
    // ENGLISH_SCRABBLE.DIC.
    WriteDictionary(data, {"CAT"}, "ENGLISH.DIC");
    input.answerLengths = "1";
    refuse("ENGLISH_SCRABBLE.DIC");
}

TEST_F(JumbleSolve, AFolderNamedLikeTheDictionaryIsRefusedBeforeAnythingChanges) {
    // Listed like a dictionary, but no file: refused with the missing-dictionary message, and
    // neither the log nor the words nor the dictionary choice are touched.
    sink.log = {"previous run"};
    std::filesystem::remove(data / "ENGLISH_SCRABBLE.DIC");
    std::filesystem::create_directory(data / "ENGLISH_SCRABBLE.DIC");
    const JumbleOutcome out = SolveJumble(input, data.path(), sink, stub.Call());
    EXPECT_EQ(out.end, JumbleOutcome::End::Invalid);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].second);
    EXPECT_NE(sink.messages[0].first.find("ENGLISH_SCRABBLE.DIC"), std::string::npos);
    EXPECT_EQ(sink.log, Strings{"previous run"});
    EXPECT_EQ(sink.dictionary, "");
    EXPECT_TRUE(stub.pools.empty());
}

TEST_F(JumbleSolve, AUtf16DictionaryIsReadLikeAnyOther) {
    // FF FE opens a UTF-16 little-endian text, so each ASCII byte below is followed by a zero
    // byte.
    std::string bytes = "\xFF\xFE";
    for (const char c : std::string("HOUSE\r\nCAT\r\nACT\r\nDOG\r\nBAT\r\n")) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    data.Write("ENGLISH_SCRABBLE.DIC", bytes);
    const JumbleOutcome out = SolveJumble(input, data.path(), sink, stub.Call());
    EXPECT_EQ(out.end, JumbleOutcome::End::Completed);
    // Word 1 still gets CAT and ACT in dictionary order, and word 4 gets only BAT because TAB is
    // absent from this dictionary.
    EXPECT_EQ(out.candidates[0], (Strings{"CAT", "ACT"}));
    EXPECT_EQ(out.candidates[3], (Strings{"BAT"}));
}

// The solver over the real anagram run.
TEST_F(JumbleSolve, TheRealAnagramRunFindsTheAnswer) {
    // Rewrites the fixture's dictionary with TOUCH, SEA and HOUSES added, so the real search finds
    // more phrases.
    WriteDictionary(data, {"CAT", "HOUSE", "ACT", "DOG", "GOD", "TAB", "BAT", "SEAT", "OUCH",
                           "TOUCH", "SEA", "EMU", "HOUSES"});
    std::vector<std::string> statsLogs;
    // Turns a pool and its sizes into an AnagramRequest over the same dictionary with saving off,
    // and passes back only the phrases.
    const JumbleAnagramCall call = [&](std::string_view pool, const JumbleSizes& sizes) {
        AnagramRequest request;
        request.sourceText = std::string(pool);
        request.minSizePosition = sizes.minSizePosition;
        request.maxSizePosition = sizes.maxSizePosition;
        request.maxWordsPosition = sizes.maxWordsPosition;
        request.dataFolder = data.path();
        request.dictionary = "ENGLISH_SCRABBLE.DIC";
        request.saveResults = false;
        // A fresh sink per run keeps the anagram run's own output out of the jumble sink.
        testing::RecordingSink anagramSink;
        AnagramOutcome outcome = RunAnagram(request, anagramSink);
        JumbleAnagramResult result;
        result.phrases = std::move(outcome.phrases);
        return result;
    };
    const JumbleOutcome out = SolveJumble(input, data.path(), sink, call);
    ASSERT_EQ(out.end, JumbleOutcome::End::Completed);
    EXPECT_EQ(out.pools, (Strings{"CATHOUSE", "ACTHOUSE"}));
    // OUCH SEAT has words within the sizes 3 to 5 but not the answer's lengths.
    EXPECT_EQ(out.phrases, (Strings{"ACT HOUSE", "CAT HOUSE", "OUCH SEAT", "SEA TOUCH"}));
    // SEA TOUCH becomes TOUCH SEA because the five-letter length is filled first.
    EXPECT_EQ(out.answers, (Strings{"HOUSE ACT", "HOUSE CAT", "TOUCH SEA"}));
    // With saveResults false, no run creates the Output folder.
    EXPECT_FALSE(std::filesystem::exists(data / "Output"));
}

}  // namespace
}  // namespace letterloom
