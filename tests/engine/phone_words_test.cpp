/*
 * Tests the phone-number word search at three levels: the keypad helpers that turn a typed number
 * into a digit string, a combination count and letter combinations in odometer order; the matcher,
 * held line for line to the slow literal walk on fixed and random inputs; and the whole run
 * through RunPhoneWords. The run tests give each case a fresh temporary folder holding a CRLF
 * dictionary. They fill a PhoneRequest, run it against a fake sink that records every panel line,
 * status, error and saved file, and read the result file back from Output/PhoneAnagrams.
 */
#include "puzzles/phone_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "phone_literal_walk.h"
#include "temp_folder.h"
#include "wordlist/filters.h"

namespace letterloom {
namespace {

using testing::TempFolder;
using Strings = std::vector<std::string>;
using testing::LiteralPhoneWalk;

// Drains a PhoneMatcher with Next and turns each match into its display text, so the lines come
// out in the matcher's own order. That order is what the comparisons with LiteralPhoneWalk check.
// When places is given, each match's combination index is appended alongside, so a test can check
// where in the odometer each result was found.
Strings FastSearch(const WordList& words, std::string_view digits, const PhoneKeypad& keypad,
                   std::vector<std::uint64_t>* places = nullptr) {
    Strings lines;
    PhoneMatcher matcher(words, digits, keypad);
    PhoneMatch match;
    std::string line;
    while (matcher.Next(match)) {
        PhoneMatchText(match, words, line);
        lines.push_back(line);
        if (places)
            places->push_back(match.combination);
    }
    return lines;
}

// Used for word lists and also for tag lists, as the narrowing test shows.
WordList ListOf(const Strings& words) {
    return LineList::FromVector(words);
}

// Layout 0 puts three letters on each of 2624726's keys, so 3^7 = 2187 combinations. Layout 1
// gives 2916 = 729 * 4, so exactly one position has four letters. The fifteen sevens below (4^15)
// show that this key is 7.
TEST(PhoneKeypadTest, DigitStringsCountsAndOdometerOrder) {
    const PhoneKeypad old = MakePhoneKeypad(0, false);
    const PhoneKeypad wide = MakePhoneKeypad(1, false);
    EXPECT_EQ(PhoneDigitString("262-4726", old), "2624726");
    EXPECT_EQ(PhoneCombinationCount("2624726", old), 2187u);
    EXPECT_EQ(PhoneCombinationCount("2624726", wide), 2916u);
    EXPECT_EQ(PhoneCombinationCount("2624726", MakePhoneKeypad(5, false)), 2916u);
    EXPECT_EQ(KeypadLettersText("2624726", old), "ABCMNOABCGHIPRSABCMNO");

    // Both layouts share the first and the last combination, so the extra letter on 7 in layout 1
    // sits inside the group, neither first nor last.
    for (const PhoneKeypad* keypad : {&old, &wide}) {
        PhoneCombinations combinations("2624726", *keypad);
        std::string c;
        std::string first;
        std::string last;
        std::uint64_t n = 0;
        while (combinations.Next(c)) {
            // The post-increment makes this true only on the first pass, so first keeps the first
            // combination while last is overwritten each time.
            if (n++ == 0)
                first = c;
            last = c;
        }
        EXPECT_EQ(n, PhoneCombinationCount("2624726", *keypad));
        EXPECT_EQ(first, "AMAGPAM");
        EXPECT_EQ(last, "COCISCO");
        // An exhausted generator keeps returning false rather than starting over.
        EXPECT_FALSE(combinations.Next(c));
    }
    PhoneCombinations two("23", old);
    Strings listed;
    for (std::string c; two.Next(c);)
        listed.push_back(c);
    // The last position turns fastest: AD, AE, AF, then the first position moves on to B.
    EXPECT_EQ(listed, (Strings{"AD", "AE", "AF", "BD", "BE", "BF", "CD", "CE", "CF"}));

    // 0 and 1 count only when asked for, and then stand for themselves.
    EXPECT_EQ(PhoneDigitString("1-800-555", old), "8555");
    const PhoneKeypad with10 = MakePhoneKeypad(0, true);
    EXPECT_EQ(PhoneDigitString("1-800-555", with10), "1800555");
    EXPECT_EQ(PhoneCombinationCount("8555", old), 81u);
    EXPECT_EQ(PhoneCombinationCount("1800555", with10), 81u);
    PhoneCombinations tollFree("1800555", with10);
    std::string c;
    ASSERT_TRUE(tollFree.Next(c));
    // 1 and 0 stand for themselves, and 8 and 5 start at their first letters, T and J.
    EXPECT_EQ(c, "1T00JJJ");

    // Nothing usable: no combinations at all.
    EXPECT_EQ(PhoneDigitString("(0) 1-0 #*abc", old), "");
    EXPECT_EQ(PhoneCombinationCount("", old), 0u);
    PhoneCombinations none("", old);
    EXPECT_FALSE(none.Next(c));
    // A digit without letters (0 when it is not used) leaves nothing to combine.
    EXPECT_EQ(PhoneCombinationCount("20", old), 0u);
    PhoneCombinations withZero("20", old);
    EXPECT_FALSE(withZero.Next(c));
    EXPECT_EQ(PhoneCombinationCount("777777777777777", wide), 1'073'741'824u);
}

// The first argument is the index of the combination just visited out of the total. The last
// index, 2186, reads 100%, the one before it reads 99% (not rounded up), and 1093 of 2186 reads
// 50%.
TEST(PhoneKeypadTest, ProgressReadsFromZeroToHundred) {
    EXPECT_EQ(PhoneProgressText(0, 2187), "0%");
    EXPECT_EQ(PhoneProgressText(1093, 2187), "50%");
    EXPECT_EQ(PhoneProgressText(2185, 2187), "99%");
    EXPECT_EQ(PhoneProgressText(2186, 2187), "100%");
    // One combination is the whole of the work.
    EXPECT_EQ(PhoneProgressText(0, 1), "100%");
}

TEST(PhoneMatcherTest, OrderWithinOneCombination) {
    const PhoneKeypad keypad = MakePhoneKeypad(0, false);
    // CAT splits as C AT and is a word of its own: C comes first in the list.
    const WordList words = ListOf({"AT", "C", "CAT"});
    EXPECT_EQ(FastSearch(words, "228", keypad), (Strings{"C AT", "CAT"}));
    // A word may repeat, and duplicated entries give duplicated lines.
    const WordList twice = ListOf({"A", "B", "A"});
    // With A listed twice, combination AA gives four lines: each copy of A as the first word pairs
    // with each copy as the second. AB and BA give two lines each, and BB gives one, for nine in
    // all.
    const Strings expected = LiteralPhoneWalk(twice, "22", keypad);
    EXPECT_EQ(FastSearch(twice, "22", keypad), expected);
    EXPECT_EQ(expected, (Strings{"A A", "A A", "A A", "A A", "A B", "A B", "B A", "B A", "B B"}));

    const WordList with10 = ListOf({"0", "1", "CAT", "AT", "C"});
    // Within one combination the list order decides the split, not the word count: CAT is listed
    // before C, so 1 CAT comes before 1 C AT.
    EXPECT_EQ(FastSearch(with10, "1228", MakePhoneKeypad(0, true)), (Strings{"1 CAT", "1 C AT"}));
}

TEST(PhoneMatcherTest, EqualsTheLiteralWalkOnRandomInputs) {
    std::mt19937 random(20240611);
    std::size_t linesCompared = 0;
    std::size_t threeWords = 0;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01";
    for (int round = 0; round < 400; ++round) {
        // Rounds cycle through both layouts with 1 and 0 off and on, so each of the four settings
        // gets 100 rounds.
        const int layout = round % 2;
        const bool include10 = (round / 2) % 2 == 1;
        const PhoneKeypad keypad = MakePhoneKeypad(layout, include10);
        std::string typed;
        // Between zero and six typed digits, so empty numbers are covered too.
        const std::size_t digits = random() % 7;
        for (std::size_t k = 0; k < digits; ++k)
            typed.push_back(static_cast<char>('0' + random() % 10));
        const std::string digitString = PhoneDigitString(typed, keypad);

        // Most words spell a stretch of the number, so that many of them fit; misfits besides.
        Strings entries;
        const std::size_t count = 1 + random() % 40;
        for (std::size_t i = 0; i < count; ++i) {
            std::string word;
            const std::size_t length = 1 + random() % 4;
            // Each word starts at a random position of the digit string. It mostly takes a letter
            // from the key of each digit it covers. Past the end, or one time in eight, it takes
            // any letter or 0 or 1 instead.
            const std::size_t from = digitString.empty() ? 0 : random() % digitString.size();
            for (std::size_t k = 0; k < length; ++k) {
                if (from + k < digitString.size() && random() % 8 != 0) {
                    const std::string& group =
                        keypad.groups[static_cast<std::size_t>(digitString[from + k] - '0')];
                    word.push_back(group[random() % group.size()]);
                } else {
                    word.push_back(alphabet[random() % alphabet.size()]);
                }
            }
            if (random() % 10 == 0)
                word[0] = static_cast<char>(word[0] | 0x20);  // lower case never matches
            entries.push_back(word);
            if (random() % 8 == 0)
                entries.push_back(word);  // a duplicate
        }
        WordList words = ListOf(entries);
        SilentContext quiet;
        // The literal walk below runs on the same narrowed list, so both searches see identical
        // input.
        NarrowPhoneWords(words, nullptr, digitString, keypad, include10, quiet);
        std::vector<std::uint64_t> places;
        const Strings fast = FastSearch(words, digitString, keypad, &places);
        ASSERT_EQ(fast, LiteralPhoneWalk(words, digitString, keypad))
            << "round " << round << " number " << typed;
        // Sorted places show that results come out combination by combination, in odometer order.
        EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
        linesCompared += fast.size();
        for (const std::string& line : fast)
            threeWords += std::count(line.begin(), line.end(), ' ') == 2 ? 1 : 0;

        // Without the narrowing too: entries too long or outside the keypad are passed over.
        const WordList raw = ListOf(entries);
        ASSERT_EQ(FastSearch(raw, digitString, keypad), LiteralPhoneWalk(raw, digitString, keypad))
            << "round " << round << " number " << typed;
    }
    // The inputs are meant to give many results, splits of every kind among them.
    EXPECT_GT(linesCompared, 4000u);
    EXPECT_GT(threeWords, 1000u);
}

TEST(PhoneMatcherTest, OdometerPlacesOfTheResults) {
    const PhoneKeypad keypad = MakePhoneKeypad(0, false);
    const WordList words = ListOf({"CAT", "BAT", "ACT"});
    std::vector<std::uint64_t> places;
    // Results follow the combination order (ACT, BAT, CAT), not the list order CAT, BAT, ACT.
    EXPECT_EQ(FastSearch(words, "228", keypad, &places), (Strings{"ACT", "BAT", "CAT"}));
    // ACT: A=0 C=2 T=0 -> 0*9 + 2*3 + 0; BAT: 1*9; CAT: 2*9.
    EXPECT_EQ(places, (std::vector<std::uint64_t>{6, 9, 18}));
}

TEST(PhoneNarrowTest, ZeroAndOneInFrontKeepTheTagsPaired) {
    const PhoneKeypad keypad = MakePhoneKeypad(0, true);
    WordList words = ListOf({"CAT", "", "at", "10", "DOGGIES", "BAT", "QAT"});
    TagList tags = ListOf({"NOUN", "EMPTY", "LOWER", "NUM", "LONG", "VERB", "Q"});
    SilentContext quiet;
    // Each removed word takes its tag with it, and the added 0 and 1 get empty tags, so words and
    // tags stay aligned by position. The empty entry goes, DOGGIES goes for having seven letters
    // against four digits, and QAT goes for the reason given below.
    NarrowPhoneWords(words, &tags, "1228", keypad, true, quiet);
    // Lower case and digits need no keypad letter; Q is on no key of layout 0 but only A-Z
    // counts against the keypad letters, and QAT has a Q that "1228" does not hold.
    EXPECT_EQ(words.to_vector(), (Strings{"0", "1", "CAT", "at", "10", "BAT"}));
    EXPECT_EQ(tags.to_vector(), (Strings{"", "", "NOUN", "LOWER", "NUM", "VERB"}));

    WordList none = ListOf({"A", "B"});
    // With no digits and no 1 and 0 every entry goes; with include10 only the added 0 and 1
    // remain.
    NarrowPhoneWords(none, nullptr, "", keypad, false, quiet);
    EXPECT_TRUE(none.empty());
    WordList onlyDigits = ListOf({"A", "B"});
    NarrowPhoneWords(onlyDigits, nullptr, "", keypad, true, quiet);
    EXPECT_EQ(onlyDigits.to_vector(), (Strings{"0", "1"}));
}

// ---- The whole run ------------------------------------------------------------------------

class FakePhoneSink : public PhoneSink {
  public:
    // Log, AppendCombination and AppendResult all append here, ShowCombinationList replaces the
    // whole list and ClearView empties it, so panel mirrors what the view would show.
    Strings panel;
    // Every status in order, while status holds only the latest.
    Strings statuses;
    Strings errors;
    Strings saved;
    std::string status;
    int yields = 0;
    int clears = 0;
    int stopClears = 0;
    bool stop = false;
    // Lets a test act at a chosen yield, typically by setting stop, which StopRequested reports.
    std::function<void(FakePhoneSink&)> onYield;

    void Log(std::string_view line) override { panel.emplace_back(line); }
    void SetStatus(std::string_view text) override {
        status = text;
        statuses.emplace_back(text);
    }
    void Yield() override {
        ++yields;
        if (onYield)
            onYield(*this);
    }
    bool StopRequested() const override { return stop; }
    void ClearView() override {
        ++clears;
        panel.clear();
    }
    void ClearStopRequest() override {
        // Counted so a test can check that the run clears an earlier stop request exactly once.
        ++stopClears;
        stop = false;
    }
    void ShowError(std::string_view message) override { errors.emplace_back(message); }
    void AppendCombination(std::string_view c) override { panel.emplace_back(c); }
    void ShowCombinationList(const LineList& lines) override { panel = lines.to_vector(); }
    void AppendResult(std::string_view line) override { panel.emplace_back(line); }
    void ResultFileSaved(const std::filesystem::path& file) override {
        saved.push_back(file.string());
    }
};

// Each test gets its own TempFolder, and SetUp writes ten words to ENGLISH.DIC there. The request
// and the sink persist across the Run calls of one test, so limits, dictionary names and sink
// fields set by a test carry over to later runs.
class PhoneRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Dictionary({"AT", "C", "CAT", "BAT", "ACT", "AMAGPAM", "COCISCO", "BOA", "GRAB", "COB"});
    }
    // Lines end in CRLF.
    void Dictionary(const Strings& words, std::string name = "ENGLISH.DIC") {
        std::string text;
        for (const std::string& w : words)
            text += w + "\r\n";
        data.Write(name, text);
    }
    PhoneOutcome Run(std::string number, bool include10 = false, bool combos = false,
                     int layout = 0) {
        request.number = std::move(number);
        request.include10 = include10;
        request.showCombos = combos;
        request.layout = layout;
        request.dataFolder = data.path();
        // Defaulted only when empty, so a dictionary chosen by the test stays chosen.
        if (request.dictionary.empty())
            request.dictionary = "ENGLISH.DIC";
        return RunPhoneWords(request, sink);
    }
    std::size_t SavedFiles() const {
        std::error_code ec;
        std::size_t n = 0;
        // The error_code overloads make a missing folder count as zero files instead of throwing.
        for (std::filesystem::directory_iterator it(data / "Output/PhoneAnagrams", ec), end;
             !ec && it != end; it.increment(ec))
            ++n;
        return n;
    }
    std::string File(const std::string& name) const {
        return TempFolder::Read(data / ("Output/PhoneAnagrams/" + name));
    }

    TempFolder data;
    PhoneRequest request;
    FakePhoneSink sink;
};

TEST_F(PhoneRunTest, ShowsSavesAndReportsInOrder) {
    // The 1 is dropped, leaving 228 and 27 combinations. Narrowing keeps AT, C, CAT, BAT and ACT,
    // while BOA, COB, GRAB and the seven-letter words fall away. The progress statuses sit at the
    // result places 6, 9 and 18 of the last index 26 (23%, 34%, 69%), plus 100% at the end.
    const PhoneOutcome out = Run("1-228");
    ASSERT_EQ(out.end, PhoneOutcome::End::Completed);
    EXPECT_EQ(out.digits, "228");
    EXPECT_EQ(out.combinations, 27u);
    EXPECT_EQ(sink.panel, (Strings{"ACT", "BAT", "C AT", "CAT", ""}));
    EXPECT_EQ(sink.statuses,
              (Strings{"Generating combinations for 228 ...", "Found 27 combinations in 00:00:00",
                       "Loading dictionary...", "Loaded 10 words.",
                       "Stripping unnecessary words from dictionary...",
                       "Dictionary now contains 5 words.", "Searching for phone anagrams...", "23%",
                       "34%", "69%", "100%", "Search completed.  Found 4 phone anagrams"}));
    EXPECT_EQ(
        File("1-228_ENGLISH.txt"),
        "Phone anagrams for 1-228\r\nLanguage = ENGLISH\r\n\r\nACT\r\nBAT\r\nC AT\r\nCAT\r\n");
    ASSERT_EQ(sink.saved.size(), 1u);
    EXPECT_EQ(sink.stopClears, 1);

    // With 1 and 0: the entries "0" and "1" spell those digits.
    const PhoneOutcome with10 = Run("1-228", true);
    EXPECT_EQ(with10.digits, "1228");
    // The view is cleared at the start of each run, so only the new results show.
    EXPECT_EQ(sink.panel, (Strings{"1 ACT", "1 BAT", "1 C AT", "1 CAT", ""}));
}

TEST_F(PhoneRunTest, CombinationsListedBeforeTheResults) {
    const PhoneOutcome out = Run("2-2", false, true);
    ASSERT_EQ(out.end, PhoneOutcome::End::Completed);
    // C C is the only dictionary split of 22; the listing heading is also the first status.
    EXPECT_EQ(sink.panel, (Strings{"Combinations for 22", "AA", "AB", "AC", "BA", "BB", "BC", "CA",
                                   "CB", "CC", "C C", ""}));
    EXPECT_EQ(sink.statuses.front(), "Combinations for 22");
    EXPECT_EQ(File("2-2_ENGLISH.txt"),
              "Phone anagrams for 2-2\r\nLanguage = ENGLISH\r\n\r\nCombinations for 22\r\nAA\r\n"
              "AB\r\nAC\r\nBA\r\nBB\r\nBC\r\nCA\r\nCB\r\nCC\r\nC C\r\n");

    // The listing stops at its limit and says so, in the panel and the file.
    request.comboListLimit = 4;
    // The listing stops after four combinations, but the search still visits all 27, so every
    // result appears.
    const PhoneOutcome cut = Run("228", false, true);
    EXPECT_TRUE(cut.combosCut);
    EXPECT_EQ(cut.combosListed, 4u);
    EXPECT_EQ(sink.panel, (Strings{"Combinations for 228", "AAT", "AAU", "AAV", "ABT",
                                   "Listed the first 4 of 27 combinations; the list is cut there.",
                                   "ACT", "BAT", "C AT", "CAT", ""}));
    EXPECT_EQ(File("228_ENGLISH.txt"),
              "Phone anagrams for 228\r\nLanguage = ENGLISH\r\n\r\nCombinations for 228\r\nAAT\r\n"
              "AAU\r\nAAV\r\nABT\r\nListed the first 4 of 27 combinations; the list is cut "
              "there.\r\nACT\r\nBAT\r\nC AT\r\nCAT\r\n");
}

TEST_F(PhoneRunTest, LongNumbersAndNumbersWithoutDigits) {
    // The 1s and 0 are dropped: 16 characters leave 13 digits.
    EXPECT_EQ(Run("1234567890123456").end, PhoneOutcome::End::Completed);    // 13 digits used
    EXPECT_EQ(Run("2345-6789-2345-678").end, PhoneOutcome::End::Completed);  // 15
    const std::size_t before = SavedFiles();
    // Sixteen digits: the run ends before any search, and the panel shows only the message, so the
    // view was cleared but no file was written.
    const PhoneOutcome tooLong = Run("2345-6789-2345-6789");
    EXPECT_EQ(tooLong.end, PhoneOutcome::End::TooLong);
    EXPECT_EQ(sink.panel, (Strings{"Cannot process numbers longer than 15 digits"}));
    EXPECT_EQ(SavedFiles(), before);
    EXPECT_EQ(Run(std::string(100, '9')).end, PhoneOutcome::End::TooLong);
    // 0 and 1 count towards the 15 digits only when they are used.
    EXPECT_EQ(Run("1010101010101010").end, PhoneOutcome::End::Completed);
    EXPECT_EQ(Run("1010101010101010", true).end, PhoneOutcome::End::TooLong);

    // Numbers with no usable digit still complete and save a file named after the typed text, even
    // when that text is empty. statuses[5] is the sixth status, the dictionary count, as in the
    // first run test.
    for (const std::string number : {"", "0101", "no digits at all (-)"}) {
        sink.statuses.clear();
        const PhoneOutcome none = Run(number);
        ASSERT_EQ(none.end, PhoneOutcome::End::Completed) << number;
        EXPECT_EQ(none.combinations, 0u);
        EXPECT_EQ(sink.panel, Strings{""});
        EXPECT_EQ(sink.statuses.back(), "Search completed.  Found 0 phone anagrams");
        EXPECT_EQ(sink.statuses[5], "Dictionary now contains 0 words.");
        EXPECT_EQ(File(number + "_ENGLISH.txt"),
                  "Phone anagrams for " + number + "\r\nLanguage = ENGLISH\r\n\r\n");
    }
    // Only 0 and 1 with them included: one combination, spelled by the two entries.
    sink.statuses.clear();
    // The digits 10 give one combination, which only the added entries 1 and 0 can spell. The
    // dictionary keeps just those two, and the first progress status, statuses[7], is already
    // 100%.
    const PhoneOutcome one = Run("10", true);
    EXPECT_EQ(one.combinations, 1u);
    EXPECT_EQ(sink.panel, (Strings{"1 0", ""}));
    EXPECT_EQ(sink.statuses[5], "Dictionary now contains 2 words.");
    EXPECT_EQ(sink.statuses[7], "100%");
}

TEST_F(PhoneRunTest, StopDuringGenerationAndDuringTheSearch) {
    // Generation: the stop arrives during the yield after the fifth combination.
    sink.onYield = [](FakePhoneSink& s) { s.stop = s.yields == 5; };
    const PhoneOutcome early = Run("228", false, true);
    EXPECT_EQ(early.end, PhoneOutcome::End::Stopped);
    EXPECT_EQ(sink.panel, (Strings{"AAT", "AAU", "AAV", "ABT", "ABU", "Search aborted"}));
    EXPECT_EQ(sink.status, "Search aborted");
    // No Loading status means the dictionary was never read once generation stopped.
    for (const std::string& status : sink.statuses)
        EXPECT_EQ(status.find("Loading"), std::string::npos);
    EXPECT_EQ(SavedFiles(), 0u);

    // Search: the first two results stay, the rest are not looked for.
    sink.onYield = [](FakePhoneSink& s) { s.stop = s.panel.size() == 2; };
    const PhoneOutcome late = Run("228");
    EXPECT_EQ(late.end, PhoneOutcome::End::Stopped);
    EXPECT_EQ(sink.panel, (Strings{"ACT", "BAT", "Search aborted"}));
    EXPECT_EQ(SavedFiles(), 0u);

    // A stop after the last result still counts while combinations are left to visit.
    sink.onYield = [](FakePhoneSink& s) { s.stop = !s.panel.empty() && s.panel.back() == "CAT"; };
    EXPECT_EQ(Run("228").end, PhoneOutcome::End::Stopped);
    EXPECT_EQ(sink.panel.back(), "Search aborted");
}

TEST_F(PhoneRunTest, ResultLimitIsSaidInThePanelAndTheFile) {
    request.resultLimit = 2;
    // The run still ends as Completed, flagging limitReached and adding a note line.
    const PhoneOutcome out = Run("228");
    ASSERT_EQ(out.end, PhoneOutcome::End::Completed);
    EXPECT_TRUE(out.limitReached);
    const Strings expected = {
        "ACT", "BAT", "Stopped at the limit of 2 phone anagrams; the list is not complete.", ""};
    EXPECT_EQ(sink.panel, expected);
    EXPECT_EQ(sink.statuses.back(), "Search completed.  Found 2 phone anagrams");
    EXPECT_NE(File("228_ENGLISH.txt").find("ACT\r\nBAT\r\nStopped at the limit"),
              std::string::npos);
}

TEST_F(PhoneRunTest, TagDictionaryLineIsShownAndSaved) {
    // Entries are WORD=TAG lines; BROKEN and =TAG are malformed lines that must not stop the load.
    Dictionary({"AT=PREP", "C=LETTER", "CAT=NOUN", "BROKEN", "=TAG"}, "ENGLISH_POS.DIC");
    request.dictionary = "ENGLISH_POS.DIC";
    const PhoneOutcome out = Run("228", true, true);
    ASSERT_EQ(out.end, PhoneOutcome::End::Completed);
    ASSERT_GE(sink.panel.size(), 3u);
    // The heading plus 27 combinations fill panel[0] to panel[27], so the parsing line comes after
    // the whole listing and before the results.
    EXPECT_EQ(sink.panel[28], "Parsing parts of speech...");
    EXPECT_EQ(Strings(sink.panel.begin() + 29, sink.panel.end()), (Strings{"C AT", "CAT", ""}));
    const std::string file = File("228_ENGLISH_POS.txt");
    EXPECT_EQ(file.rfind("Phone anagrams for 228\r\nLanguage = ENGLISH_POS\r\n\r\n"
                         "Combinations for 228\r\nAAT\r\n",
                         0),
              0u);
    // CCV is the last combination of 228, so the parsing line follows the complete listing in the
    // file too.
    EXPECT_NE(file.find("CCV\r\nParsing parts of speech...\r\nC AT\r\nCAT\r\n"), std::string::npos);
}

TEST_F(PhoneRunTest, FileNamesStayInTheirFolder) {
    EXPECT_EQ(Run("555 1234").file, data / "Output/PhoneAnagrams/555 1234_ENGLISH.txt");
    EXPECT_TRUE(std::filesystem::exists(data / "Output/PhoneAnagrams/555 1234_ENGLISH.txt"));
    // Slashes and backslashes are replaced, so each of these names ends up as a file directly
    // inside the output folder.
    for (const std::string number : {"../../228", "..", "2/2\\8", "/228"}) {
        const PhoneOutcome out = Run(number);
        ASSERT_EQ(out.end, PhoneOutcome::End::Completed) << number;
        EXPECT_EQ(out.file.parent_path(), data / "Output/PhoneAnagrams") << number;
        EXPECT_TRUE(std::filesystem::is_regular_file(out.file)) << number;
    }
    EXPECT_FALSE(std::filesystem::exists(data / "228_ENGLISH.txt"));
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "228_ENGLISH.txt"));
    EXPECT_TRUE(std::filesystem::exists(data / "Output/PhoneAnagrams/.._.._228_ENGLISH.txt"));
}

TEST_F(PhoneRunTest, FailuresAreShownAndTheRunEnds) {
    // A name longer than the file system takes: the results stay, the message says why.
    sink.errors.clear();
    // The results are shown before the save fails, so they stay on the panel while no file is
    // reported saved.
    const PhoneOutcome longName = Run(std::string(300, 'x') + "228");
    EXPECT_EQ(longName.end, PhoneOutcome::End::Failed);
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_NE(sink.errors[0].find("longer than the file system allows"), std::string::npos);
    EXPECT_EQ(sink.panel, (Strings{"ACT", "BAT", "C AT", "CAT", ""}));
    EXPECT_TRUE(sink.saved.empty());

    // The kind's folder is a file: nothing can be written there.
    std::filesystem::remove_all(data / "Output/PhoneAnagrams");
    // A plain file where the folder should be makes the save fail with a single error.
    data.Write("Output/PhoneAnagrams", "in the way");
    sink.errors.clear();
    EXPECT_EQ(Run("228").end, PhoneOutcome::End::Failed);
    EXPECT_EQ(sink.errors.size(), 1u);
    std::filesystem::remove(data / "Output/PhoneAnagrams");

    // No dictionary: the message, and nothing cleared.
    sink.panel = {"earlier"};
    sink.errors.clear();
    request.dictionary = "MISSING.DIC";
    // The dictionary check comes before the view is cleared, so earlier panel lines survive.
    EXPECT_EQ(Run("228").end, PhoneOutcome::End::Invalid);
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_NE(sink.errors[0].find("does not exist!"), std::string::npos);
    EXPECT_EQ(sink.panel, Strings{"earlier"});

    // Lower case, digits and empty entries load and simply never match.
    request.dictionary = "ODD.DIC";
    Dictionary({"cat", "", "2", "C", "AT", "1", "c1"}, "ODD.DIC");
    EXPECT_EQ(Run("228").end, PhoneOutcome::End::Completed);
    // Only C and AT fit 228; the lower-case, digit and empty entries load without error and never
    // match.
    EXPECT_EQ(sink.panel, (Strings{"C AT", ""}));
}

}  // namespace
}  // namespace letterloom
