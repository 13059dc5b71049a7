/*
 * Tests RunAnagram, which validates a request, loads a dictionary from the data folder and finds
 * the lexigram sub-words of the cleaned source text. It then searches anagram phrases of up to a
 * set number of words and may save both lists under Output/Lexigrams and Output/Anagrams.
 * Everything the engine shows goes through a sink. RecordingSink keeps each call (log lines,
 * results, labels, statuses, pages, enable toggles and errors), so the tests compare it after the
 * run. Its onYield hook lets a test change files or set stop while the run is under way. The
 * returned AnagramOutcome carries the end state, the file paths, the phrases and whether the limit
 * was reached.
 */
#include "anagram/anagram_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "common/strings.h"
#include "recording_sink.h"
#include "temp_folder.h"

namespace letterloom {
namespace {

using testing::RecordingSink;
using testing::TempFolder;
using Strings = std::vector<std::string>;

// Builds a request whose size limits cover the whole text. The positions are zero-based: minimum
// position 0 means one letter, and -1 is used for an empty text. The maximum is the character
// count minus 1, and maxWordsPosition is the word count minus 1. For example, "Dear Sir!" gives
// maximum position 8, which the engine fits to 6 once the text is cleaned to the seven letters of
// DEARSIR. text is copied, not moved, because CharLength reads it afterwards.
AnagramRequest Request(const TempFolder& data, std::string text, std::string dictionary,
                       int maxWords = 3) {
    AnagramRequest r;
    r.sourceText = text;
    r.minSizePosition = text.empty() ? -1 : 0;
    r.maxSizePosition = static_cast<int>(CharLength(text)) - 1;
    r.maxWordsPosition = maxWords - 1;
    r.dataFolder = data.path();
    r.dictionary = std::move(dictionary);
    return r;
}

// Splits on CRLF only. Text after the last CRLF is kept with "<no line end>" appended, so a file
// whose final line lacks its line end fails any comparison.
Strings FileLines(const std::filesystem::path& file) {
    const std::string bytes = TempFolder::Read(file);
    Strings lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// SEES needs two Es and DEARSIR has only one, which is why SEES is the one word missing from the
// sub-words.
constexpr std::string_view kDearSir = "DEAR\r\nREADS\r\nSIR\r\nRAIDS\r\nSEES\r\nAIRS\r\nRED\r\n";

TEST(AnagramRun, CompletedRunLogsShowsAndSavesEverything) {
    TempFolder data;
    data.Write("WORDS.DIC", kDearSir);
    RecordingSink sink;
    sink.tick = 1;
    const AnagramOutcome out = RunAnagram(Request(data, "Dear Sir!", "WORDS.DIC"), sink);
    ASSERT_EQ(out.end, AnagramOutcome::End::Completed)
        << (sink.errors.empty() ? "" : sink.errors[0]);

    // The cleaning stays visible, and the remembered "no maximum" still means that.
    EXPECT_EQ(sink.sourceText, "DEARSIR");
    // The cleaned source text keeps all 7 letters, so the positions are 0 and 6, meaning 1 to 7
    // letters.
    EXPECT_EQ(sink.minSize, 0);
    EXPECT_EQ(sink.maxSize, 6);
    EXPECT_EQ(sink.lexigrams, (Strings{"DEAR", "READS", "SIR", "RAIDS", "AIRS", "RED"}));
    EXPECT_EQ(sink.lexigramLabel, "6 Lexigram Sub-Words");
    // Not a rarity dictionary: the phrases in the order found, over the alphabetical list.
    EXPECT_EQ(sink.anagrams, (Strings{"AIRS RED", "DEAR SIR"}));
    EXPECT_EQ(sink.anagramLabel, "2 Anagram Phrases");
    // The inputs are disabled when the run starts and enabled again when it ends.
    EXPECT_EQ(sink.enabledChanges, (std::vector<bool>{false, true}));
    EXPECT_EQ(sink.status, "Anagram search completed.");
    EXPECT_TRUE(sink.errors.empty());

    ASSERT_EQ(sink.log.size(), 16u);
    const Strings fixed = {"",
                           "",
                           "Loading dictionary...",
                           "Loaded 7 words from dictionary.",
                           "",
                           "Searching for lexigram sub-words...",
                           "Found 6 sub-words.",
                           "Lexigram results saved",
                           "",
                           "Searching for anagram phrases...",
                           "Found 2 anagrams.",
                           "",
                           "Anagram results saved.",
                           "",
                           "",
                           ""};
    EXPECT_EQ(sink.log[0], "Process started at 12:34:56");
    for (std::size_t i = 1; i < 10; ++i)
        EXPECT_EQ(sink.log[i], fixed[i]) << "line " << i + 1;
    EXPECT_EQ(sink.log[10], "Found 2 anagrams.");
    EXPECT_EQ(sink.log[11].rfind("Process time = 00:00:00.", 0), 0u) << sink.log[11];
    EXPECT_EQ(sink.log[12], "Anagram results saved.");
    EXPECT_EQ(sink.log[13], "");
    EXPECT_EQ(sink.log[14], "Search finished at 12:34:56");
    EXPECT_EQ(sink.log[15].rfind("Total process time = 00:00:00.", 0), 0u) << sink.log[15];

    // Each file is named "<cleaned text>_<dictionary name without extension>.txt" in its own
    // subfolder.
    const auto lexFile = data.path() / "Output" / "Lexigrams" / "DEARSIR_WORDS.txt";
    const auto anaFile = data.path() / "Output" / "Anagrams" / "DEARSIR_WORDS.txt";
    EXPECT_EQ(out.lexigramFile, lexFile);
    EXPECT_EQ(out.anagramFile, anaFile);
    EXPECT_EQ(FileLines(lexFile),
              (Strings{"Lexigram subwords from \"DEARSIR\"", "6 total sub-words found",
                       "Language = WORDS", "", "DEAR", "READS", "SIR", "RAIDS", "AIRS", "RED"}));
    EXPECT_EQ(FileLines(anaFile),
              (Strings{"Anagrams of \"DEARSIR\"", "2 total anagram phrases found",
                       "Language = WORDS", "", "AIRS RED", "DEAR SIR"}));
}

TEST(AnagramRun, RunWithoutSavingWritesNoFileAndClaimsNone) {
    TempFolder data;
    data.Write("WORDS.DIC", kDearSir);
    RecordingSink sink;
    AnagramRequest request = Request(data, "DEARSIR", "WORDS.DIC");
    // Without saving, no log line mentions "saved" and no file exists. The outcome still names
    // both paths.
    request.saveResults = false;
    const AnagramOutcome out = RunAnagram(request, sink);
    ASSERT_EQ(out.end, AnagramOutcome::End::Completed);
    EXPECT_EQ(out.phrases.size(), 2u);
    for (const std::string& line : sink.log)
        EXPECT_EQ(line.find("saved"), std::string::npos) << line;
    EXPECT_FALSE(std::filesystem::exists(out.lexigramFile));
    EXPECT_FALSE(std::filesystem::exists(out.anagramFile));
}

TEST(AnagramRun, ValidationShowsOneMessageAndChangesNothing) {
    TempFolder data;
    data.Write("ENGLISH.DIC", kDearSir);
    // An invalid request must leave the sink as it was, apart from exactly one error. The earlier
    // log stays, and nothing is cleared, toggled or shown.
    auto expectOnly = [&](AnagramRequest r, const std::string& message) {
        RecordingSink sink;
        sink.log = {"earlier run"};
        const AnagramOutcome out = RunAnagram(r, sink);
        EXPECT_EQ(out.end, AnagramOutcome::End::Invalid);
        EXPECT_EQ(sink.errors, Strings{message});
        EXPECT_EQ(sink.log, Strings{"earlier run"});
        EXPECT_EQ(sink.clears, 0);
        EXPECT_TRUE(sink.enabledChanges.empty());
        EXPECT_TRUE(sink.sourceText.empty());
    };
    // The empty text is reported even when the dictionary is missing too, so the source text is
    // checked before the dictionary.
    expectOnly(Request(data, "", "ENGLISH.DIC"), "No source word specified!");
    expectOnly(Request(data, "", "NONE.DIC"), "No source word specified!");
    expectOnly(Request(data, "CAT", "NONE.DIC"),
               "Dictionary file " + (data.path() / "NONE.DIC").string() + " does not exist!");
    // An empty dictionary name yields the folder path itself, ending in a separator.
    expectOnly(Request(data, "CAT", ""),
               "Dictionary file " + (data.path() / "").string() + " does not exist!");
    // Named like a dictionary but no file: a folder and a link that leads nowhere.
    std::filesystem::create_directory(data / "FOO.DIC");
    std::filesystem::create_symlink(data / "gone.dic", data / "BAR.DIC");
    expectOnly(Request(data, "CAT", "FOO.DIC"),
               "Dictionary file " + (data.path() / "FOO.DIC").string() + " does not exist!");
    expectOnly(Request(data, "CAT", "BAR.DIC"),
               "Dictionary file " + (data.path() / "BAR.DIC").string() + " does not exist!");
    // With both the sizes and the dictionary wrong, the dictionary is reported first. Only with a
    // valid dictionary does the reversed size range (5 to 4 letters) produce its own message.
    AnagramRequest sizes = Request(data, "ABCDEFG", "NONE.DIC");
    sizes.minSizePosition = 4;
    sizes.maxSizePosition = 3;
    expectOnly(sizes,
               "Dictionary file " + (data.path() / "NONE.DIC").string() + " does not exist!");
    sizes.dictionary = "ENGLISH.DIC";
    expectOnly(sizes, "Maximum sub-word length cannot be less than the minimum sub-word length!");
}

// The digits are cleaned away, leaving an empty text. The run still completes, with sizes -1, no
// results and files named "_ENGLISH.txt" that hold only their headers.
TEST(AnagramRun, DigitsOnlyCleanToAnEmptyPhraseWithUnderscoreFiles) {
    TempFolder data;
    data.Write("ENGLISH.DIC", kDearSir);
    RecordingSink sink;
    const AnagramOutcome out = RunAnagram(Request(data, "12345", "ENGLISH.DIC"), sink);
    EXPECT_EQ(out.end, AnagramOutcome::End::Completed);
    EXPECT_EQ(sink.sourceText, "");
    EXPECT_EQ(sink.minSize, -1);
    EXPECT_EQ(sink.maxSize, -1);
    EXPECT_TRUE(sink.anagrams.empty());
    EXPECT_EQ(sink.lexigramLabel, "0 Lexigram Sub-Words");
    EXPECT_EQ(FileLines(data.path() / "Output" / "Lexigrams" / "_ENGLISH.txt"),
              (Strings{"Lexigram subwords from \"\"", "0 total sub-words found",
                       "Language = ENGLISH", ""}));
    EXPECT_EQ(
        FileLines(data.path() / "Output" / "Anagrams" / "_ENGLISH.txt"),
        (Strings{"Anagrams of \"\"", "0 total anagram phrases found", "Language = ENGLISH", ""}));
}

TEST(AnagramRun, SizeFiltersUseTheChosenPositions) {
    TempFolder data;
    // Positions 1 and 2 mean 2 to 3 letters. The load message counts only the 4 entries inside
    // that range, and among those only AB CD spells ABCD.
    data.Write("WORDS.DIC", "A\r\nAB\r\nABC\r\nABCD\r\nBCD\r\nCD\r\nD\r\n");
    AnagramRequest r = Request(data, "ABCD", "WORDS.DIC", 4);
    r.minSizePosition = 1;  // at least 2 letters
    r.maxSizePosition = 2;  // at most 3 letters
    RecordingSink sink;
    RunAnagram(r, sink);
    EXPECT_EQ(sink.lexigrams, (Strings{"AB", "ABC", "BCD", "CD"}));
    EXPECT_EQ(sink.log[3], "Loaded 4 words from dictionary.");
    EXPECT_EQ(sink.anagrams, (Strings{"AB CD"}));
    // A minimum of 1 and a maximum of the phrase length filter nothing.
    RecordingSink all;
    // Unfiltered, all 7 entries load, and four phrases cover ABCD, one of them the single word
    // ABCD.
    RunAnagram(Request(data, "ABCD", "WORDS.DIC", 4), all);
    EXPECT_EQ(all.log[3], "Loaded 7 words from dictionary.");
    EXPECT_EQ(all.anagrams, (Strings{"A BCD", "AB CD", "ABC D", "ABCD"}));
}

TEST(AnagramRun, RarityDictionariesSearchRareWordsFirstAndSortTheResults) {
    TempFolder data;
    // The name ENGLISH.DIC makes this a rarity dictionary, while OTHER.DIC below has the same
    // contents and is not. DO DO shows that one entry can fill two places in a phrase.
    data.Write("ENGLISH.DIC", "DO\r\nODD\r\nACT\r\nTOP\r\nCAT\r\nPOT\r\nOPT\r\n");
    RecordingSink dodo;
    RunAnagram(Request(data, "dodo", "ENGLISH.DIC", 2), dodo);
    EXPECT_EQ(dodo.anagrams, (Strings{"DO DO"}));

    RecordingSink sink;
    AnagramRequest r = Request(data, "ACTTOP", "ENGLISH.DIC", 2);
    r.showProgress = true;
    RunAnagram(r, sink);
    // POT and TOP (rarer letters) come before ACT and CAT in the search, and the progress
    // display shows them in that order; the sort puts each phrase's words and the list in order.
    ASSERT_EQ(sink.anagrams,
              (Strings{"ACT OPT", "ACT POT", "ACT TOP", "CAT OPT", "CAT POT", "CAT TOP"}));
    EXPECT_EQ(sink.anagramLabel, "6 Anagram Phrases");
    EXPECT_NE(std::find(sink.statuses.begin(), sink.statuses.end(), "Sorting results..."),
              sink.statuses.end());
    EXPECT_NE(std::find(sink.statuses.begin(), sink.statuses.end(), "Displaying results..."),
              sink.statuses.end());
    // With progress shown, the Stats page comes first, followed by two switches to the Anagrams
    // page.
    EXPECT_EQ(sink.pages, (std::vector<AnagramPage>{AnagramPage::Stats, AnagramPage::Anagrams,
                                                    AnagramPage::Anagrams}));

    // Another dictionary keeps the alphabetical search order and sorts nothing.
    data.Write("OTHER.DIC", "DO\r\nODD\r\nACT\r\nTOP\r\nCAT\r\nPOT\r\nOPT\r\n");
    RecordingSink other;
    RunAnagram(Request(data, "ACTTOP", "OTHER.DIC", 2), other);
    EXPECT_EQ(other.anagrams,
              (Strings{"ACT OPT", "ACT POT", "ACT TOP", "CAT OPT", "CAT POT", "CAT TOP"}));
    EXPECT_EQ(std::find(other.statuses.begin(), other.statuses.end(), "Sorting results..."),
              other.statuses.end());
}

TEST(AnagramRun, ProgressDisplayShowsPhrasesInSearchOrder) {
    TempFolder data;
    data.Write("ENGLISH.DIC", "ACT\r\nTOP\r\nZOO\r\n");
    RecordingSink sink;
    std::vector<std::string> shown;
    AnagramRequest r = Request(data, "ACTTOP", "ENGLISH.DIC", 2);
    r.showProgress = true;
    // Records the first non-empty phrase list seen during the run, which is the progress display
    // in search order, before the final sort.
    sink.onYield = [&](RecordingSink& s) {
        if (!s.anagrams.empty() && shown.empty())
            shown = s.anagrams;
    };
    RunAnagram(r, sink);
    // TOP scores 2+4+19 = 25 and ACT 3+12+2 = 17: TOP is tried first.
    EXPECT_EQ(shown, (Strings{"TOP ACT"}));
    EXPECT_EQ(sink.anagrams, (Strings{"ACT TOP"}));
}

TEST(AnagramRun, StoppedRunEndsAfterTheSearchLinesAndSavesNoPhrases) {
    TempFolder data;
    data.Write("WORDS.DIC", kDearSir);
    RecordingSink sink;
    // Set before the run so the test can check that the run clears it.
    sink.anagrams = {"earlier"};
    bool searching = false;
    // Stops as soon as the phrase search has been logged. The lexigram file is already saved by
    // then, but the anagram file is never written and the phrase list ends empty.
    sink.onYield = [&](RecordingSink& s) {
        if (!s.log.empty() && s.log.back() == "Searching for anagram phrases...")
            searching = true;
        if (searching)
            s.stop = true;
    };
    const AnagramOutcome out = RunAnagram(Request(data, "DEARSIR", "WORDS.DIC"), sink);
    EXPECT_EQ(out.end, AnagramOutcome::End::Stopped);
    ASSERT_EQ(sink.log.size(), 12u);
    EXPECT_EQ(sink.log[9], "Searching for anagram phrases...");
    EXPECT_EQ(sink.log[10], "");
    EXPECT_EQ(sink.log[11], "Search aborted");
    EXPECT_EQ(sink.status, "Search aborted");
    EXPECT_TRUE(sink.anagrams.empty());
    EXPECT_EQ(sink.enabledChanges, (std::vector<bool>{false, true}));
    EXPECT_TRUE(
        std::filesystem::exists(data.path() / "Output" / "Lexigrams" / "DEARSIR_WORDS.txt"));
    EXPECT_FALSE(
        std::filesystem::exists(data.path() / "Output" / "Anagrams" / "DEARSIR_WORDS.txt"));

    // A stop that the search never looks at (one word per phrase) still ends the run unsaved,
    // without an aborted line.
    RecordingSink single;
    // With one word per phrase, the stop is set after the lexigrams are saved. The log ends at the
    // search line without "Search aborted", and the inputs are enabled again.
    single.onYield = [](RecordingSink& s) {
        if (!s.log.empty() && s.log.back() == "Lexigram results saved")
            s.stop = true;
    };
    RunAnagram(Request(data, "DEARSIR", "WORDS.DIC", 1), single);
    EXPECT_EQ(single.log.back(), "Searching for anagram phrases...");
    EXPECT_EQ(single.enabledChanges, (std::vector<bool>{false, true}));

    // A click while the settings dialog was open does not count.
    RecordingSink early;
    // A stop that is already set when the run begins does not end it.
    early.stop = true;
    EXPECT_EQ(RunAnagram(Request(data, "DEARSIR", "WORDS.DIC"), early).end,
              AnagramOutcome::End::Completed);
}

TEST(AnagramRun, AddLexigramsPutsTheLexigramFileInFront) {
    TempFolder data;
    data.Write("ENGLISH.DIC", kDearSir);
    AnagramRequest r = Request(data, "DEARSIR", "ENGLISH.DIC");
    // The anagram file begins with the whole lexigram section, followed by a line holding one
    // blank and then the anagram section.
    r.addLexigrams = true;
    RecordingSink sink;
    RunAnagram(r, sink);
    EXPECT_EQ(FileLines(data.path() / "Output" / "Anagrams" / "DEARSIR_ENGLISH.txt"),
              (Strings{"Lexigram subwords from \"DEARSIR\"", "6 total sub-words found",
                       "Language = ENGLISH", "", "DEAR", "READS", "SIR", "RAIDS", "AIRS", "RED",
                       " ", "Anagrams of \"DEARSIR\"", "2 total anagram phrases found",
                       "Language = ENGLISH", "", "AIRS RED", "DEAR SIR"}));
}

TEST(AnagramRun, TagDictionaryKeepsEachWordsOwnTagThroughTheSort) {
    TempFolder data;
    // Not in sorted order, and RUN twice with two tags.
    data.Write("ENGLISH_POS.DIC",
               "RUN=VERB\r\nURN=NOUN\r\nACT=NOUN\r\nRUN=NOUN\r\nNU=NOUN\r\nR=LETTER\r\n");
    RecordingSink sink;
    RunAnagram(Request(data, "RUN", "ENGLISH_POS.DIC", 2), sink);
    EXPECT_EQ(sink.log[3], "Parsing parts of speech...");
    EXPECT_EQ(sink.lexigrams, (Strings{"RUN", "URN", "RUN", "NU", "R"}));
    EXPECT_EQ(sink.anagrams,
              (Strings{"NU R (NOUN,LETTER)", "RUN (VERB)", "RUN (NOUN)", "URN (NOUN)"}));
}

TEST(AnagramRun, EntriesWithOtherCharactersAreNoSubWords) {
    TempFolder data;
    // Entries are not cleaned before matching. Lower-case "dog", "C-T" and "CAT " with its blank
    // are skipped, which makes 3, and only CAT and ACT remain.
    data.Write("WORDS.DIC", "dog\r\nCAT\r\nC-T\r\nACT\r\nCAT \r\n");
    RecordingSink sink;
    RunAnagram(Request(data, "CAT", "WORDS.DIC"), sink);
    EXPECT_EQ(sink.lexigrams, (Strings{"CAT", "ACT"}));
    EXPECT_EQ(sink.anagrams, (Strings{"ACT", "CAT"}));
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(),
                        "Skipped 3 dictionary entries with characters other than A to Z."),
              sink.log.end());
}

TEST(AnagramRun, ResultFileProblemsAreReportedAndTheInputsComeBack) {
    TempFolder data;
    data.Write("WORDS.DIC", kDearSir);
    // The result folders vanish while the run is under way: they are made again.
    RecordingSink sink;
    // The whole Output folder is deleted once loading has begun. The run makes it again and saves
    // the anagram file.
    sink.onYield = [&](RecordingSink& s) {
        if (!s.log.empty() && s.log.back() == "Loading dictionary...") {
            std::filesystem::remove_all(data.path() / "Output");
        }
    };
    EXPECT_EQ(RunAnagram(Request(data, "DEARSIR", "WORDS.DIC"), sink).end,
              AnagramOutcome::End::Completed);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "Output" / "Anagrams" / "DEARSIR_WORDS.txt"));

    // A result file that cannot be written: a folder stands in its place.
    std::filesystem::create_directories(data.path() / "Output" / "Anagrams" / "SIRRED_WORDS.txt" /
                                        "x");
    RecordingSink blocked;
    const AnagramOutcome out = RunAnagram(Request(data, "SIRRED", "WORDS.DIC"), blocked);
    EXPECT_EQ(out.end, AnagramOutcome::End::Failed);
    ASSERT_EQ(blocked.errors.size(), 1u);
    EXPECT_NE(blocked.errors[0].find("SIRRED_WORDS.txt"), std::string::npos) << blocked.errors[0];
    EXPECT_EQ(blocked.enabledChanges, (std::vector<bool>{false, true}));
    EXPECT_EQ(blocked.anagrams, (Strings{"RED SIR"}));

    // The same for the lexigram file.
    std::filesystem::create_directories(data.path() / "Output" / "Lexigrams" / "DEAR_WORDS.txt" /
                                        "x");
    RecordingSink lexBlocked;
    EXPECT_EQ(RunAnagram(Request(data, "DEAR", "WORDS.DIC"), lexBlocked).end,
              AnagramOutcome::End::Failed);
    EXPECT_EQ(lexBlocked.errors.size(), 1u);
    EXPECT_EQ(lexBlocked.enabledChanges, (std::vector<bool>{false, true}));
}

TEST(AnagramRun, AnExceptionPartWayStillGivesTheInputsBack) {
    TempFolder data;
    data.Write("WORDS.DIC", kDearSir);
    // An exception thrown by the sink passes through RunAnagram, but the inputs are enabled again
    // before it leaves.
    struct ThrowingSink : RecordingSink {
        void SetLexigramResults(const LineList&) override { throw std::bad_alloc(); }
    } sink;
    EXPECT_THROW(RunAnagram(Request(data, "DEARSIR", "WORDS.DIC"), sink), std::bad_alloc);
    EXPECT_EQ(sink.enabledChanges, (std::vector<bool>{false, true}));
}

TEST(AnagramRun, PhraseLimitEndsTheSearchWithALine) {
    TempFolder data;
    // AABB has more than 3 phrases from A, B, AB and BA, so the limit of 3 stops the search, logs
    // its line and sets limitReached.
    data.Write("WORDS.DIC", "A\r\nB\r\nAB\r\nBA\r\n");
    AnagramRequest r = Request(data, "AABB", "WORDS.DIC", 4);
    r.phraseLimit = 3;
    RecordingSink sink;
    const AnagramOutcome out = RunAnagram(r, sink);
    EXPECT_TRUE(out.limitReached);
    EXPECT_EQ(sink.anagrams.size(), 3u);
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(),
                        "Stopped at the limit of 3 anagram phrases; the list is not complete."),
              sink.log.end());
    // For arguments 16 and 5 the default is at least two million. For 60 and 5, the default times
    // the factor written here stays within 400 << 20 = 419,430,400.
    EXPECT_GE(DefaultPhraseLimit(16, 5), 2'000'000u);
    EXPECT_LE(DefaultPhraseLimit(60, 5) * (4 * 5 + 3 * (60 + 5 + 8)), 400ull << 20);
}

TEST(AnagramRun, SizePositionsAreFittedToTheCleanedPhrase) {
    // The arguments are a position, the length of the cleaned text and a fallback. Position 8 with
    // 7 letters drops to the last position, 6, and position 3 stays. -1 takes the fallback 6. With
    // length 0 the result is -1 whatever the position.
    EXPECT_EQ(ClampSizePosition(8, 7, 0), 6);
    EXPECT_EQ(ClampSizePosition(3, 7, 0), 3);
    EXPECT_EQ(ClampSizePosition(-1, 7, 6), 6);
    EXPECT_EQ(ClampSizePosition(2, 0, 0), -1);
    // Blanks, punctuation, the non-ASCII é and the digits are dropped, and the rest is
    // capitalised.
    EXPECT_EQ(CleanPhrase("Dear Sir! é 42"), "DEARSIR");
}

}  // namespace
}  // namespace letterloom
