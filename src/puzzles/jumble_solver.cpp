/*
 * Solves a jumble puzzle in stages, driven by SolveJumble. First, the answer field is parsed
 * against the count of circled letters. Next, each of the four scrambled words is matched against
 * a single loaded dictionary for its same-length anagrams. BuildJumblePools then gathers the
 * circled letters of those candidates into pools, each pool goes through the caller's anagram
 * call, and JumbleAnswerLine filters the collected phrases. Progress, messages and page switches
 * go to the JumbleSink in a fixed order, and JumbleOutcome carries each stage's result back, with
 * `end` set by where the run stopped.
 */
#include "puzzles/jumble_solver.h"

#include <algorithm>
#include <set>

#include "common/strings.h"
#include "common/utf8.h"
#include "wordlist/filters.h"
#include "wordlist/word_list.h"

namespace letterloom {

namespace {

// The UTF-8 bytes of character `index` (0-based) of `text`; empty past its end.
std::string_view NthCharacter(std::string_view text, std::size_t index) {
    // A character ends at each lead or ASCII byte after the first, and at the end of the text. For
    // "AÉB" (41 C3 89 42) with index 1, this returns C3 89. An index past the end returns empty,
    // so a mark beyond its word adds nothing to a pool.
    std::size_t start = 0;
    std::size_t seen = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool boundary =
            i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (!boundary || i == 0)
            continue;
        if (seen == index)
            return text.substr(start, i - start);
        ++seen;
        start = i;
    }
    return {};
}

// A whole number of at most nine digits, with an optional minus sign.
bool ParseWholeNumber(std::string_view piece, long long& value) {
    // "-" alone fails, and "-0" gives 0.
    bool negative = false;
    if (!piece.empty() && piece.front() == '-') {
        negative = true;
        piece.remove_prefix(1);
    }
    if (piece.empty())
        return false;
    value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9')
            return false;
        // Anything longer than nine digits is far too long for a word anyway.
        if (value < 1'000'000'000)
            value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    return true;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The dictionary entries of the same length as `word` (every character counting) that spell
// nothing but its letters: its anagrams, in dictionary order.
std::vector<std::string> Unjumble(const WordList& dictionary, std::string_view word) {
    // When the whole dictionary buffer is ASCII, byte size equals character count, so CharLength
    // is not run for each entry. The length filter runs before the letter filter and shrinks the
    // list it has to check.
    const std::size_t length = CharLength(word);
    const bool ascii = IsAscii(dictionary.buffer());
    WordList sameLength;
    for (std::size_t i = 0; i < dictionary.size(); ++i) {
        const std::string_view entry = dictionary[i];
        if ((ascii ? entry.size() : CharLength(entry)) == length)
            sameLength.push_back(entry);
    }
    KeepWordsWithinLetters(sameLength, nullptr, word);
    return sameLength.to_vector();
}

// Used as the set's ordering, so phrases that TextLess ranks equal count as one entry, and the
// first one inserted stays.
struct CaseFoldedLess {
    bool operator()(const std::string& a, const std::string& b) const { return TextLess(a, b); }
};

}  // namespace

// The checks run in a fixed order: empty field, non-numbers, too many numbers, no circled letter,
// then each value's range. A non-number is therefore reported before a count of six. For example,
// "3 5" with 7 circled letters gives {3, 5}, while with 4 circled letters it fails on 5 and leaves
// `lengths` empty.
bool ParseAnswerLengths(std::string_view text, std::size_t markedLetters,
                        std::vector<std::size_t>& lengths, std::string& message) {
    lengths.clear();
    const std::vector<std::string> pieces = SplitOnChar(text, ' ');
    if (pieces.empty()) {
        message =
            "Type the number of letters of each word of the answer into Letters Per Word "
            "In Answer, separated by spaces (for example 3 5).";
        return false;
    }
    for (const std::string& piece : pieces) {
        long long value = 0;
        if (!ParseWholeNumber(piece, value)) {
            message = Quoted(piece) +
                      " is not a number of letters. Type whole numbers separated by spaces into "
                      "Letters Per Word In Answer (for example 3 5).";
            return false;
        }
    }
    if (pieces.size() > kMostAnswerWords) {
        message = "The answer can have at most 5 words; Letters Per Word In Answer holds " +
                  std::to_string(pieces.size()) + " numbers.";
        return false;
    }
    if (markedLetters == 0) {
        message =
            "No letter is circled. Tick the boxes under the words at the positions of the "
            "circled letters.";
        return false;
    }
    for (const std::string& piece : pieces) {
        long long value = 0;
        // The result is ignored because the first loop has already accepted every piece.
        ParseWholeNumber(piece, value);
        if (value < 1) {
            lengths.clear();
            message =
                "Every word of the answer has at least 1 letter; Letters Per Word In Answer "
                "holds " +
                piece + ".";
            return false;
        }
        // Here value is at least 1, so the unsigned cast is exact.
        if (static_cast<unsigned long long>(value) > markedLetters) {
            lengths.clear();
            message = "A word of " + piece + " letters cannot be made from the " +
                      std::to_string(markedLetters) + " circled letters.";
            return false;
        }
        lengths.push_back(static_cast<std::size_t>(value));
    }
    return true;
}

std::size_t MarkedLetterCount(const JumbleInput& input) {
    std::size_t count = 0;
    for (int k = 0; k < kJumbleWordCount; ++k) {
        const std::size_t length = CharLength(input.words[static_cast<std::size_t>(k)]);
        // A position counts only if it is below both the box count and the word's character
        // length, the same positions for which NthCharacter yields a character.
        for (std::size_t p = 0; p < kJumbleBoxCount && p < length; ++p)
            count += input.marks[static_cast<std::size_t>(k)][p] ? 1 : 0;
    }
    return count;
}

std::vector<std::string> BuildJumblePools(
    const std::array<std::vector<std::string>, kJumbleWordCount>& candidates,
    const std::array<std::array<bool, kJumbleBoxCount>, kJumbleWordCount>& marks) {
    std::size_t longest = 0;
    for (const auto& list : candidates) {
        // SolveJumble aborts on an empty candidate list before calling this, so that case only
        // reaches here from other callers.
        if (list.empty())
            return {};
        longest = std::max(longest, list.size());
    }
    std::vector<std::string> pools;
    pools.reserve(longest);
    for (std::size_t j = 0; j < longest; ++j) {
        std::string pool;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            // A short list repeats its last entry. With list sizes 3, 1, 2 and 1, pool 2 uses
            // entry 2, entry 0, entry 1 and entry 0, taking letters word by word in box order.
            const std::string& entry = candidates[k][std::min(j, candidates[k].size() - 1)];
            for (std::size_t p = 0; p < kJumbleBoxCount; ++p) {
                if (marks[k][p])
                    pool.append(NthCharacter(entry, p));
            }
        }
        pools.push_back(std::move(pool));
    }
    return pools;
}

std::string JumbleAnswerLine(std::string_view phrase, const std::vector<std::size_t>& lengths) {
    const std::vector<std::string> words = SplitOnChar(phrase, ' ');
    // The first test compares the sorted length multisets. With lengths 2 3 3, "cat dog ox"
    // passes, but "cats do ox" does not.
    if (words.size() != lengths.size())
        return {};
    // A phrase of a 4-, a 4- and a 4-letter word is no answer of 2, 4 and 6 letters, even though
    // each of its words has one of the lengths.
    std::vector<std::size_t> have;
    have.reserve(words.size());
    for (const std::string& word : words)
        have.push_back(CharLength(word));
    std::vector<std::size_t> want = lengths;
    std::sort(have.begin(), have.end());
    std::sort(want.begin(), want.end());
    if (have != want)
        return {};

    std::vector<const std::string*> answer;
    // For each typed length in order, every untaken word of that length is added. Lengths 2 3 3 on
    // "cat dog ox" give "ox cat dog": the second 3 finds both of its words already taken.
    for (const std::size_t length : lengths) {
        for (const std::string& word : words) {
            if (CharLength(word) != length)
                continue;
            const bool taken = std::any_of(answer.begin(), answer.end(), [&](const std::string* a) {
                return CompareText(*a, word) == 0;
            });
            if (!taken)
                answer.push_back(&word);
        }
    }
    // A word repeated under CompareText is added only once, so the list comes up short and the
    // phrase is rejected. For example, "cat cat ox" gives "".
    if (answer.size() != lengths.size())
        return {};
    std::string line;
    for (const std::string* word : answer) {
        if (!line.empty())
            line.push_back(' ');
        line += *word;
    }
    return line;
}

JumbleOutcome SolveJumble(const JumbleInput& input, const std::filesystem::path& dataFolder,
                          JumbleSink& sink, const JumbleAnagramCall& anagram) {
    JumbleOutcome out;
    std::string message;
    // Both input checks run before the sink is touched, so a refusal leaves `end` Invalid and the
    // page as it was.
    if (!ParseAnswerLengths(input.answerLengths, MarkedLetterCount(input), out.answerLengths,
                            message)) {
        sink.ShowMessage(message, true);
        return out;
    }
    if (ResolveDictionaryFile(dataFolder, kScrabbleDictionary).empty()) {
        sink.ShowMessage("The Jumble page works with the dictionary " +
                             std::string(kScrabbleDictionary) + ", which is not in the folder " +
                             dataFolder.string() + ".",
                         true);
        return out;
    }

    sink.SelectDictionary(kScrabbleDictionary);
    std::array<std::string, kJumbleWordCount> words;
    for (std::size_t k = 0; k < words.size(); ++k)
        words[k] = UpperAscii(input.words[k]);
    sink.ShowWords(words);
    sink.ClearLog();

    // From here on, every early return reports Aborted.
    out.end = JumbleOutcome::End::Aborted;
    WordList dictionary;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        sink.Log("Word " + number + " unjumbled...");
        if (k == 0) {
            // One load serves the four words: they only read it.
            TagList noTags;
            std::string error;
            if (!LoadDictionary(dataFolder, kScrabbleDictionary, dictionary, noTags, sink,
                                &error)) {
                sink.ShowMessage(error, true);
                sink.Log("Aborted");
                return out;
            }
        }
        sink.Yield();
        out.candidates[k] = Unjumble(dictionary, words[k]);
        if (out.candidates[k].empty()) {
            sink.ShowMessage("No anagrams found for word " + number + ".  Search stopped.", false);
            sink.Log("Aborted");
            return out;
        }
        for (const std::string& candidate : out.candidates[k])
            sink.Log(candidate);
    }
    // Released once the four candidate lists hold their own copies.
    dictionary.clear();

    out.pools = BuildJumblePools(out.candidates, input.marks);
    sink.Log("");
    sink.Log("Anagram phrases found to unjumble...");
    for (const std::string& pool : out.pools)
        sink.Log(pool);

    // ParseAnswerLengths has succeeded, so answerLengths has at least one entry. Lengths 3 5 give
    // positions 1, 2 and 4: at most 2 words of 3 to 5 letters.
    const auto [shortest, longest] =
        std::minmax_element(out.answerLengths.begin(), out.answerLengths.end());
    JumbleSizes sizes;
    sizes.maxWordsPosition = static_cast<int>(out.answerLengths.size()) - 1;
    sizes.minSizePosition = static_cast<int>(*shortest) - 1;
    sizes.maxSizePosition = static_cast<int>(*longest) - 1;
    // Every candidate list is non-empty here, so there is at least one pool, and the source field
    // shows the last one.
    sink.SetAnagramSource(out.pools.back());
    sink.ShowPage(JumblePage::Anagrams);
    sink.SelectAnagramSizes(sizes);
    sink.Yield();

    std::set<std::string, CaseFoldedLess> collected;
    for (const std::string& pool : out.pools) {
        JumbleAnagramResult result = anagram(pool, sizes);
        // A stopped run still adds its phrases, and the loop goes on to the next pool.
        if (result.stopped)
            ++out.stoppedRuns;
        for (std::size_t i = 0; i < result.phrases.size(); ++i) {
            const std::string_view phrase = result.phrases[i];
            // At the limit, new phrases are dropped and set limitReached, while repeats of phrases
            // already held change nothing.
            if (collected.size() >= kJumblePhraseLimit) {
                if (collected.find(std::string(phrase)) == collected.end())
                    out.limitReached = true;
                continue;
            }
            collected.emplace(phrase);
        }
    }
    // The set's order makes the list sorted by TextLess with no duplicates.
    out.phrases.assign(collected.begin(), collected.end());
    collected.clear();

    sink.Log("");
    sink.Log("Anagrams found...");
    for (const std::string& phrase : out.phrases)
        sink.Log(phrase);
    if (out.limitReached) {
        sink.Log("Stopped collecting at the limit of " + FormatThousands(kJumblePhraseLimit) +
                 " anagram phrases; the list is not complete.");
    }

    sink.Log("");
    sink.Log("Possible answers...");
    for (const std::string& phrase : out.phrases) {
        std::string line = JumbleAnswerLine(phrase, out.answerLengths);
        if (line.empty())
            continue;
        sink.Log(line);
        out.answers.push_back(std::move(line));
    }

    sink.ShowPage(JumblePage::Jumble);
    sink.Log("");
    sink.Log("Done");
    // Completed is set even when runs were stopped or the limit was hit; those cases show only in
    // stoppedRuns and limitReached.
    out.end = JumbleOutcome::End::Completed;
    return out;
}

}  // namespace letterloom
