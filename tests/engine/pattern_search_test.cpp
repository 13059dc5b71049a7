#include "puzzles/pattern_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pattern_reference.h"
#include "temp_folder.h"

namespace letterloom {
namespace {

using Strings = std::vector<std::string>;
using testing::TempFolder;

// Memo1, the status bar and the message boxes as plain lists.
class RecordingPatternSink : public PatternSearchSink {
  public:
    Strings view;      // Memo1: results and other lines in their order
    Strings results;   // the result lines alone
    Strings statuses;  // every status text set
    Strings errors;    // message boxes
    int clears = 0;
    int yields = 0;
    int stopAtYield = -1;  // the stop flag is set by this yield
    bool stop = false;
    std::size_t reservedLines = 0;
    std::size_t reservedBytes = 0;

    void Log(std::string_view line) override { view.emplace_back(line); }
    void SetStatus(std::string_view text) override { statuses.emplace_back(text); }
    void Yield() override {
        if (++yields == stopAtYield)
            stop = true;
    }
    bool StopRequested() const override { return stop; }
    void ShowError(std::string_view message) override { errors.emplace_back(message); }
    void ClearResults() override {
        view.clear();
        ++clears;
    }
    void ReserveResults(std::size_t lines, std::size_t bytes) override {
        reservedLines = lines;
        reservedBytes = bytes;
    }
    void AppendResult(std::string_view line) override {
        view.emplace_back(line);
        results.emplace_back(line);
    }
};

Strings Search(std::string_view field, const Strings& words, std::uint64_t budget = 0) {
    RecordingPatternSink sink;
    SearchPatternWords(field, LineList::FromVector(words), sink, budget);
    return sink.results;
}

TEST(MatchPattern, WildcardsAndLetterClasses) {
    // The default pattern: seven letters from A to M.
    EXPECT_TRUE(MatchPattern("A&!&?!M", "AMALGAM"));
    EXPECT_FALSE(MatchPattern("A&!&?!M", "ACADEMIC"));
    EXPECT_FALSE(MatchPattern("A&!&?!M", "AMALGA"));
    for (const char* w : {"", "A", "CAT", "ZYZZYVA"})
        EXPECT_TRUE(MatchPattern("*", w)) << w;
    for (const char* w : {"CT", "CAT", "COAT", "CCTT"})
        EXPECT_TRUE(MatchPattern("C*T", w)) << w;
    for (const char* w : {"C", "CA", "TACT", "CATS"})
        EXPECT_FALSE(MatchPattern("C*T", w)) << w;
    EXPECT_TRUE(MatchPattern("*ING", "ING"));
    EXPECT_TRUE(MatchPattern("*ING", "SINGING"));
    EXPECT_FALSE(MatchPattern("*ING", "INGS"));

    // "]" and "&" take Y; "!" and "[" do not. Every class is made of capitals only.
    EXPECT_TRUE(MatchPattern("]", "Y"));
    EXPECT_FALSE(MatchPattern("!", "Y"));
    EXPECT_TRUE(MatchPattern("&", "Y"));
    EXPECT_FALSE(MatchPattern("[", "Y"));
    for (const char* p : {"!", "]"}) {
        for (const char* w : {"A", "E", "I", "O", "U"})
            EXPECT_TRUE(MatchPattern(p, w)) << p << w;
        EXPECT_FALSE(MatchPattern(p, "B")) << p;
        EXPECT_FALSE(MatchPattern(p, "a")) << p;
    }
    for (const char* p : {"&", "["}) {
        EXPECT_TRUE(MatchPattern(p, "B")) << p;
        EXPECT_TRUE(MatchPattern(p, "Z")) << p;
        EXPECT_FALSE(MatchPattern(p, "A")) << p;
        EXPECT_FALSE(MatchPattern(p, "b")) << p;
        EXPECT_FALSE(MatchPattern(p, "1")) << p;
    }

    // Other characters stand for themselves, with case; the wildcards have no escape.
    EXPECT_TRUE(MatchPattern("cat", "cat"));
    EXPECT_FALSE(MatchPattern("cat", "CAT"));
    EXPECT_TRUE(MatchPattern("A B", "A B"));
    EXPECT_TRUE(MatchPattern("A?", "AB"));
    EXPECT_FALSE(MatchPattern("", "A"));
    EXPECT_TRUE(MatchPattern("", ""));
}

TEST(MatchPattern, CharactersAreWholeCodePoints) {
    EXPECT_TRUE(MatchPattern("CAF?", "CAF\xC3\x89"));
    EXPECT_FALSE(MatchPattern("CAF??", "CAF\xC3\x89"));
    EXPECT_TRUE(MatchPattern("CAF\xC3\x89", "CAF\xC3\x89"));
    EXPECT_TRUE(MatchPattern("*\xC3\x89", "CAF\xC3\x89"));
    // A letter with a combining mark after it is two characters; the letter alone is not "&".
    EXPECT_FALSE(MatchPattern("CAF&", "CAFE\xCC\x81"));
    EXPECT_TRUE(MatchPattern("CAF!?", "CAFE\xCC\x81"));
    // A literal never matches the first part of a longer character.
    EXPECT_FALSE(MatchPattern("\xC3", "\xC3\x89"));
}

// Random patterns and words over a small alphabet (letters of every class, a two-byte letter, a
// stray continuation byte and a blank) against the literal recursive definition.
TEST(MatchPattern, EqualsTheRecursiveDefinition) {
    const std::vector<std::string> wordChars = {"A", "E", "Y", "B", "T", "\xC3\x89", "\x80", " "};
    std::vector<std::string> patternChars = wordChars;
    for (const char* w : {"?", "*", "*", "!", "]", "&", "["})
        patternChars.emplace_back(w);
    std::mt19937 random(20240611);
    auto pick = [&](const std::vector<std::string>& from, int most) {
        std::string text;
        const int n = std::uniform_int_distribution<int>(0, most)(random);
        for (int i = 0; i < n; ++i)
            text += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        return text;
    };
    int matched = 0;
    for (int round = 0; round < 30000; ++round) {
        const std::string pattern = pick(patternChars, 8);
        const std::string word = pick(wordChars, 9);
        const bool expected = reference::Match(pattern, word);
        ASSERT_EQ(MatchPattern(pattern, word), expected)
            << '"' << pattern << "\" \"" << word << '"';
        matched += expected ? 1 : 0;
    }
    EXPECT_GT(matched, 1000);  // the cases are not all failures
}

TEST(MatchPattern, ManyStarsStillDecide) {
    const std::string pattern = "*A*A*A*A*A*A*A*A*A*A*B";
    EXPECT_FALSE(MatchPattern(pattern, std::string(60, 'A')));
    EXPECT_TRUE(MatchPattern(pattern, std::string(10, 'A') + "B"));
    EXPECT_FALSE(MatchPattern(pattern, std::string(9, 'A') + "B"));
    EXPECT_TRUE(MatchPattern(pattern, "XAYAZAAAAAAAAAAAQB"));
    EXPECT_TRUE(MatchPattern(std::string(200, '*'), "ANYTHING"));
    EXPECT_FALSE(MatchPattern(std::string(200, '?'), "SHORT"));
}

TEST(PatternSearch, CombinationsInListOrderWithRepeats) {
    const Strings words = {"CAT", "DOG", "COT", "HEN"};
    // Two blanks between the words are one separator.
    EXPECT_EQ(Search("CAT  DOG", words), (Strings{"CAT DOG"}));
    EXPECT_EQ(Search("C?T C?T", words), (Strings{"CAT CAT", "CAT COT", "COT CAT", "COT COT"}));
    EXPECT_EQ(Search("C?T D* ?", words), Strings{});
    EXPECT_EQ(Search("C?T * HEN", {"CAT", "HEN"}), (Strings{"CAT CAT HEN", "CAT HEN HEN"}));
    EXPECT_EQ(Search("* * * * *", {"A"}), (Strings{"A A A A A"}));
    // One pattern word is matched with the blanks around it.
    const Strings blanks = {"CAT", " CAT", "CAT "};
    EXPECT_EQ(Search("CAT", blanks), (Strings{"CAT"}));
    EXPECT_EQ(Search(" CAT", blanks), (Strings{" CAT"}));
    EXPECT_EQ(Search("CAT ", blanks), (Strings{"CAT "}));
}

// The fast search against the nested walks on random small lists: repeats, an empty entry,
// lower-case and blank-holding entries, and field texts of one to five pattern words.
TEST(PatternSearch, EqualsTheNestedWalks) {
    const std::vector<std::string> pool = {"A",  "AB",  "BA",  "CAT", "COT",  "ACT", "YAY", "",
                                           "TA", "cat", "E Y", "AE",  "BYTE", "EYE", "TAB"};
    const std::vector<std::string> pieces = {"*",  "?",  "A*", "*T", "!",  "&", "[]", "?*?",
                                             "C*", "!?", "*",  "]",  "T?", "",  "  "};
    std::mt19937 random(7);
    auto roll = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    for (int round = 0; round < 400; ++round) {
        Strings words;
        const std::size_t count = roll(7);
        for (std::size_t i = 0; i < count; ++i)
            words.push_back(pool[roll(pool.size() - 1)]);
        std::string field = roll(3) == 0 ? " " : "";
        const std::size_t patternWords = 1 + roll(4);
        for (std::size_t k = 0; k < patternWords; ++k) {
            std::string piece = pieces[roll(pieces.size() - 1)];
            if (piece.empty() || piece == "  ")
                piece = "?";
            field += piece + (roll(2) == 0 ? "  " : " ");
        }
        ASSERT_EQ(Search(field, words), reference::Search(field, words)) << '"' << field << '"';
    }
}

TEST(PatternSearch, ABudgetCutsTheListAndSaysSo) {
    Strings words;
    for (char a = 'A'; a <= 'Z'; ++a)
        words.push_back(std::string(2, a));
    const WordList list = LineList::FromVector(words);
    // Every line "AA BB" costs 5 bytes of text and 8 of index.
    {
        RecordingPatternSink sink;
        const PatternSearchOutcome out = SearchPatternWords("?? ??", list, sink, 26 * 26 * 13);
        EXPECT_FALSE(out.limitReached);
        EXPECT_EQ(out.count, 676u);
        EXPECT_EQ(sink.reservedLines, 676u);
        EXPECT_EQ(sink.reservedBytes, 676u * 5);
        EXPECT_EQ(sink.view.size(), 676u);
    }
    RecordingPatternSink sink;
    const PatternSearchOutcome out = SearchPatternWords("?? ??", list, sink, 100 * 13);
    EXPECT_TRUE(out.limitReached);
    EXPECT_EQ(out.count, 100u);
    EXPECT_EQ(out.total, 676u);
    const Strings all = reference::Search("?? ??", words);
    EXPECT_EQ(sink.results, Strings(all.begin(), all.begin() + 100));
    EXPECT_EQ(sink.reservedLines, 100u);
    ASSERT_EQ(sink.view.size(), 101u);
    EXPECT_EQ(sink.view.back(),
              "The list stops at 100 matches, the most it keeps (0 MB); the pattern has 676 "
              "matches in all.");

    // Far more combinations than can be counted: still cut, and said.
    RecordingPatternSink huge;
    const WordList many = LineList::FromVector(Strings(70000, "AB"));
    const PatternSearchOutcome past = SearchPatternWords("* * * * *", many, huge, 64 << 10);
    EXPECT_TRUE(past.limitReached);
    EXPECT_EQ(past.total, UINT64_MAX);
    EXPECT_EQ(past.count, (64u << 10) / 22);
    EXPECT_NE(huge.view.back().find("more than 18,446,744,073,709,551,615 matches"),
              std::string::npos);
}

TEST(PatternSearch, AStopEndsAMultiWordSearchButNeverAOneWordSearch) {
    Strings words(100, "AB");
    const WordList list = LineList::FromVector(words);
    RecordingPatternSink sink;
    sink.stopAtYield = 2;
    const PatternSearchOutcome out = SearchPatternWords("* *", list, sink, 0);
    EXPECT_EQ(out.end, PatternSearchOutcome::End::Stopped);
    EXPECT_EQ(out.count, 2048u);
    EXPECT_EQ(sink.results.size(), 2048u);

    // The matching of the pattern words is stoppable too.
    RecordingPatternSink early;
    early.stopAtYield = 1;
    const PatternSearchOutcome matching =
        SearchPatternWords("A* B*", LineList::FromVector(Strings(10000, "AB")), early, 0);
    EXPECT_EQ(matching.end, PatternSearchOutcome::End::Stopped);
    EXPECT_TRUE(early.results.empty());

    RecordingPatternSink one;
    one.stop = true;
    const PatternSearchOutcome single = SearchPatternWords("*", list, one, 0);
    EXPECT_EQ(single.end, PatternSearchOutcome::End::Completed);
    EXPECT_EQ(single.count, 100u);
    EXPECT_EQ(one.yields, 0);
}

// The quick read of a one-word search gives the lines the loader gives, whatever the line ends
// and wherever the pieces read end, and declines every file that is not plain ASCII.
TEST(PatternSearch, PlainFilesReadPieceByPieceGiveTheLoadersLines) {
    TempFolder data;
    std::mt19937 random(99);
    const std::vector<std::string> bits = {"CAT", "AB",   "",       "\r\n",
                                           "\n",  "\r",   "\r\r\n", "A",
                                           "TAB", "\n\r", " ",      "ZZZZZZZZZZZZZZZZZZZZZZZZZ"};
    const CompiledPattern pattern("*A*");
    const CompiledPattern everything("*");
    // Patterns that begin with a letter: only the lines that begin with it are looked at.
    const CompiledPattern firstA("A*");
    const CompiledPattern firstZ("Z*Z");
    for (int round = 0; round < 100; ++round) {
        std::string text;
        const int n = std::uniform_int_distribution<int>(0, round < 50 ? 40 : 400)(random);
        for (int i = 0; i < n; ++i)
            text += bits[std::uniform_int_distribution<std::size_t>(0, bits.size() - 1)(random)];
        const auto file = data.Write("PLAIN.DIC", text);
        const LineList lines = LineList::FromText(text);
        for (const CompiledPattern* p : {&pattern, &everything, &firstA, &firstZ}) {
            LineList expected;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (p->Matches(lines[i]))
                    expected.push_back(lines[i]);
            }
            for (const std::size_t chunk : {1u, 2u, 3u, 7u, 16u, 17u, 63u, 64u, 65u, 200u, 5000u}) {
                LineList found;
                ASSERT_TRUE(MatchAsciiDictionaryFile(file, *p, found, chunk));
                ASSERT_EQ(found.to_vector(), expected.to_vector())
                    << round << " " << chunk << " [" << text << "]";
            }
        }
    }
    LineList found;
    for (const std::string& refused : {std::string("CAT\r\nCAF\xC3\x89\r\n"),
                                       std::string("\xEF\xBB\xBF"
                                                   "CAT"),
                                       std::string("CAT\0DOG", 7), std::string("CAT\r\nDOG\xE9")}) {
        EXPECT_FALSE(
            MatchAsciiDictionaryFile(data.Write("OTHER.DIC", refused), everything, found, 4));
        EXPECT_TRUE(found.empty());
    }
    // Other bytes in a line that cannot match do not matter: it cannot match in any decoding.
    ASSERT_TRUE(MatchAsciiDictionaryFile(data.Write("MIXED.DIC", "CAF\xC9\r\nAB\r\nZ\xC3\x89\r\n"),
                                         firstA, found, 3));
    EXPECT_EQ(found.to_vector(), Strings{"AB"});
    EXPECT_FALSE(MatchAsciiDictionaryFile(data.Write("MIXED.DIC", "AB\xC9\r\n"), firstA, found));
    EXPECT_FALSE(MatchAsciiDictionaryFile(data / "NONE.DIC", everything, found));
    EXPECT_FALSE(MatchAsciiDictionaryFile(data.path(), everything, found));
}

TEST(PatternWordSearch, WholeRunStatusesAndRefusals) {
    TempFolder data;
    data.Write("WORDS.DIC", "AMALGAM\r\nACADEMIC\r\nANTHEM\r\nAXOLOTL\r\n");
    PatternSearchRequest request;
    request.dataFolder = data.path();
    request.dictionary = "WORDS.DIC";
    request.fieldText = "A&!&?!M";
    RecordingPatternSink sink;
    sink.view = {"old line"};
    PatternSearchOutcome out = PatternWordSearch(request, sink);
    EXPECT_EQ(out.end, PatternSearchOutcome::End::Completed);
    EXPECT_EQ(sink.clears, 1);
    EXPECT_EQ(sink.view, (Strings{"AMALGAM"}));
    EXPECT_EQ(sink.statuses,
              (Strings{"Loading dictionary...", "Dictionary loaded",
                       "Searching for matching words...", "Search completed.  Found 1 matches."}));

    // Five pattern words are searched; six, none or only blanks are refused before anything.
    request.fieldText = "* * * * *";
    EXPECT_EQ(PatternWordSearch(request, sink).count, 1024u);
    for (const char* refused : {"* * * * * *", "", "   "}) {
        RecordingPatternSink kept;
        kept.view = {"old line"};
        request.fieldText = refused;
        out = PatternWordSearch(request, kept);
        EXPECT_EQ(out.end, PatternSearchOutcome::End::Invalid);
        EXPECT_EQ(kept.view, (Strings{"old line"}));
        EXPECT_TRUE(kept.statuses.empty());
        ASSERT_EQ(kept.errors.size(), 1u);
        EXPECT_EQ(kept.errors[0], std::string(refused).empty() || refused[0] == ' '
                                      ? kNoPatternMessage
                                      : kTooManyPatternWordsMessage);
    }
}

TEST(PatternWordSearch, TagDictionaryLineFirstAndMissingDictionary) {
    TempFolder data;
    data.Write("ENGLISH_POS.DIC", "CAT=NOUN\r\nCOT=NOUN\r\nRUN=VERB\r\n");
    PatternSearchRequest request;
    request.dataFolder = data.path();
    request.dictionary = "ENGLISH_POS.DIC";
    request.fieldText = "C?T";
    RecordingPatternSink sink;
    EXPECT_EQ(PatternWordSearch(request, sink).end, PatternSearchOutcome::End::Completed);
    EXPECT_EQ(sink.view, (Strings{"Parsing parts of speech...", "CAT", "COT"}));

    request.dictionary = "NONE.DIC";
    RecordingPatternSink missing;
    EXPECT_EQ(PatternWordSearch(request, missing).end, PatternSearchOutcome::End::Failed);
    const std::string message = MissingDictionaryMessage(data.path(), "NONE.DIC");
    EXPECT_EQ(missing.view, Strings{message});
    EXPECT_EQ(missing.statuses.back(), message);

    // A dictionary that is not plain ASCII is loaded whole for a one-word search too.
    data.Write("UTF8.DIC", "CAFE\r\nCAF\xC3\x89\r\nCAFES\r\n");
    request.dictionary = "UTF8.DIC";
    request.fieldText = "CAF?";
    RecordingPatternSink utf8;
    EXPECT_EQ(PatternWordSearch(request, utf8).count, 2u);
    EXPECT_EQ(utf8.view, (Strings{"CAFE", "CAF\xC3\x89"}));

    // Bytes that are no text load as some text and simply do not match.
    data.Write("BINARY.DIC", std::string("\xFF\xFE\x00\xD8\x01", 5) + "\x80\x81\r\n\x01\x02");
    request.dictionary = "BINARY.DIC";
    request.fieldText = "* ?";
    RecordingPatternSink binary;
    EXPECT_EQ(PatternWordSearch(request, binary).end, PatternSearchOutcome::End::Completed);
}

}  // namespace
}  // namespace letterloom
