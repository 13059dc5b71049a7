#include "puzzles/pattern_search.h"

#include <algorithm>
#include <array>
#include <limits>

#include "common/strings.h"

namespace letterloom {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::uint64_t kPastCounting = std::numeric_limits<std::uint64_t>::max();
// A search of several words yields and looks at the stop flag after this many lines.
constexpr std::uint64_t kPollLines = 1024;

// The bits of the letter classes.
constexpr std::uint8_t kVowel = 1;          // !
constexpr std::uint8_t kVowelOrY = 2;       // ]
constexpr std::uint8_t kConsonant = 4;      // &
constexpr std::uint8_t kConsonantNotY = 8;  // [

constexpr std::array<std::uint8_t, 256> MakeClassTable() {
    std::array<std::uint8_t, 256> table{};
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::uint8_t bits = 0;
        const bool vowel = c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
        if (vowel)
            bits = kVowel | kVowelOrY;
        else if (c == 'Y')
            bits = kVowelOrY | kConsonant;
        else
            bits = kConsonant | kConsonantNotY;
        table[static_cast<unsigned char>(c)] = bits;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClassTable();

inline bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The end of the character that starts at `j` (j < s.size()).
inline std::size_t CharEnd(std::string_view s, std::size_t j) {
    ++j;
    while (j < s.size() && IsContinuation(s[j]))
        ++j;
    return j;
}

// True when a one-byte character sits at j: the next byte starts a character of its own.
inline bool SingleByteAt(std::string_view s, std::size_t j) {
    return j + 1 == s.size() || !IsContinuation(s[j + 1]);
}

std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > kPastCounting / a)
        return kPastCounting;
    return a * b;
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return b > kPastCounting - a ? kPastCounting : a + b;
}

}  // namespace

CompiledPattern::CompiledPattern(std::string_view pattern) : text_(pattern) {
    for (std::size_t i = 0; i < text_.size();) {
        const std::size_t end = CharEnd(text_, i);
        Token t;
        const char c = text_[i];
        if (end - i > 1) {
            t.kind = Kind::Literal;
            t.offset = static_cast<std::uint32_t>(i);
            t.length = static_cast<std::uint32_t>(end - i);
        } else if (c == '*') {
            t.kind = Kind::Star;
        } else if (c == '?') {
            t.kind = Kind::Any;
        } else if (c == '!' || c == ']' || c == '&' || c == '[') {
            t.kind = Kind::Class;
            t.value = c == '!'   ? kVowel
                      : c == ']' ? kVowelOrY
                      : c == '&' ? kConsonant
                                 : kConsonantNotY;
        } else {
            t.kind = Kind::Byte;
            t.value = static_cast<std::uint8_t>(c);
        }
        // "**" matches what "*" matches.
        if (t.kind != Kind::Star || tokens_.empty() || tokens_.back().kind != Kind::Star) {
            tokens_.push_back(t);
            if (t.kind != Kind::Star)
                ++fixedCount_;
        }
        i = end;
    }
}

std::size_t CompiledPattern::step(const Token& t, std::string_view word, std::size_t j) const {
    const auto b = static_cast<unsigned char>(word[j]);
    switch (t.kind) {
        case Kind::Any:
            return CharEnd(word, j);
        case Kind::Class:
            return (kClasses[b] & t.value) != 0 && SingleByteAt(word, j) ? j + 1 : kNone;
        case Kind::Byte:
            return b == t.value && SingleByteAt(word, j) ? j + 1 : kNone;
        case Kind::Literal: {
            // The token's bytes are one whole character: a lead byte and its continuations.
            const std::string_view own(text_.data() + t.offset, t.length);
            if (word.substr(j, own.size()) != own)
                return kNone;
            const std::size_t end = j + own.size();
            return end == word.size() || !IsContinuation(word[end]) ? end : kNone;
        }
        case Kind::Star:
            break;
    }
    return kNone;
}

bool CompiledPattern::Matches(std::string_view word) const {
    if (word.size() < fixedCount_)
        return false;
    const std::size_t n = tokens_.size();
    std::size_t i = 0;
    std::size_t j = 0;
    // The last "*" passed and where the word stood when the rest was tried after it. Earlier
    // stars never need another try: whatever the later part can match, the last star can reach.
    std::size_t starToken = kNone;
    std::size_t starAt = 0;
    for (;;) {
        if (i < n) {
            const Token& t = tokens_[i];
            if (t.kind == Kind::Star) {
                if (i + 1 == n)
                    return true;
                starToken = i;
                starAt = j;
                ++i;
                continue;
            }
            if (j < word.size()) {
                const std::size_t next = step(t, word, j);
                if (next != kNone) {
                    ++i;
                    j = next;
                    continue;
                }
            }
        } else if (j == word.size()) {
            return true;
        }
        // A mismatch: let the last star take one more character.
        if (starToken == kNone || starAt >= word.size())
            return false;
        starAt = CharEnd(word, starAt);
        i = starToken + 1;
        j = starAt;
    }
}

std::vector<std::uint32_t> CompiledPattern::MatchingEntries(const WordList& words) const {
    std::vector<std::uint32_t> found;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (Matches(words[i]))
            found.push_back(static_cast<std::uint32_t>(i));
    }
    return found;
}

bool MatchPattern(std::string_view pattern, std::string_view word) {
    return CompiledPattern(pattern).Matches(word);
}

std::vector<std::string> PatternWords(std::string_view fieldText) {
    return SplitOnChar(fieldText, ' ');
}

PatternSearchOutcome SearchPatternWords(std::string_view fieldText, const WordList& words,
                                        PatternSearchSink& sink, std::uint64_t resultBudget) {
    PatternSearchOutcome out;
    out.end = PatternSearchOutcome::End::Completed;
    std::vector<std::string> patterns = PatternWords(fieldText);
    if (patterns.empty() || patterns.size() > kMostPatternWords)
        return out;
    // One pattern word: the whole text is the pattern, blanks before or after it included.
    if (patterns.size() == 1)
        patterns[0] = std::string(fieldText);
    const std::size_t levels = patterns.size();

    // Every distinct pattern word is matched once against the whole list; the combinations are
    // then the ordered product of the match lists.
    std::vector<std::vector<std::uint32_t>> lists;
    std::array<std::size_t, kMostPatternWords> listOf{};
    for (std::size_t level = 0; level < levels; ++level) {
        const auto same = std::find(patterns.begin(), patterns.begin() + level, patterns[level]);
        if (same != patterns.begin() + level) {
            listOf[level] = listOf[static_cast<std::size_t>(same - patterns.begin())];
            continue;
        }
        listOf[level] = lists.size();
        lists.push_back(CompiledPattern(patterns[level]).MatchingEntries(words));
    }
    auto matchesOf = [&](std::size_t level) -> const std::vector<std::uint32_t>& {
        return lists[listOf[level]];
    };

    // How many lines there are, and their bytes: every match of a level appears once with each
    // combination of the other levels.
    std::uint64_t total = 1;
    for (std::size_t level = 0; level < levels; ++level)
        total = SaturatingMultiply(total, matchesOf(level).size());
    out.total = total;
    if (total == 0)
        return out;
    std::uint64_t textBytes = SaturatingMultiply(total, levels - 1);  // the blanks
    auto average = static_cast<double>(levels - 1);
    std::size_t longestLine = levels - 1;
    for (std::size_t level = 0; level < levels; ++level) {
        std::uint64_t letters = 0;
        std::size_t longest = 0;
        for (const std::uint32_t i : matchesOf(level)) {
            letters += words[i].size();
            longest = std::max(longest, words[i].size());
        }
        const std::size_t matches = matchesOf(level).size();
        longestLine += longest;
        average += static_cast<double>(letters) / static_cast<double>(matches);
        textBytes = total == kPastCounting
                        ? kPastCounting
                        : SaturatingAdd(textBytes, SaturatingMultiply(letters, total / matches));
    }

    // What the view may keep: every line when they fit the budget, else as many lines of the
    // average length as fit, their text within what is left of it.
    std::uint64_t maxLines = kPastCounting;
    std::uint64_t maxBytes = kPastCounting;
    if (resultBudget > 0) {
        const std::uint64_t index = SaturatingMultiply(total, kPatternLineIndexBytes);
        if (SaturatingAdd(textBytes, index) <= resultBudget) {
            maxLines = total;
            maxBytes = textBytes;
        } else {
            maxLines =
                static_cast<std::uint64_t>(static_cast<double>(resultBudget) /
                                           (average + static_cast<double>(kPatternLineIndexBytes)));
            maxLines = std::min(maxLines, resultBudget / kPatternLineIndexBytes);
            maxBytes = resultBudget - maxLines * kPatternLineIndexBytes;
        }
        sink.ReserveResults(static_cast<std::size_t>(maxLines),
                            static_cast<std::size_t>(std::min(maxBytes, textBytes)));
    }

    std::array<std::size_t, kMostPatternWords> at{};          // the entry taken at each level
    std::array<std::size_t, kMostPatternWords + 1> prefix{};  // line length before each level
    std::string line;
    line.reserve(longestLine);
    auto rebuild = [&](std::size_t from) {
        line.resize(prefix[from]);
        for (std::size_t level = from; level < levels; ++level) {
            line.append(words[matchesOf(level)[at[level]]]);
            if (level + 1 < levels)
                line.push_back(' ');
            prefix[level + 1] = line.size();
        }
    };
    rebuild(0);
    // Only a search of several words yields: one word is a single quick pass.
    const bool polls = levels > 1;
    std::uint64_t keptBytes = 0;
    for (;;) {
        if (out.count == maxLines || keptBytes + line.size() > maxBytes) {
            out.limitReached = true;
            break;
        }
        sink.AppendResult(line);
        ++out.count;
        keptBytes += line.size();

        // The next combination: the last level moves first.
        std::size_t level = levels;
        bool more = false;
        while (level > 0) {
            --level;
            if (++at[level] < matchesOf(level).size()) {
                more = true;
                break;
            }
            at[level] = 0;
        }
        if (!more)
            break;
        rebuild(level);
        if (polls && out.count % kPollLines == 0) {
            sink.Yield();
            if (sink.StopRequested()) {
                out.end = PatternSearchOutcome::End::Stopped;
                return out;
            }
        }
    }
    if (out.limitReached) {
        const std::string all =
            total == kPastCounting ? "more than " + FormatThousands(total) : FormatThousands(total);
        sink.Log("The list stops at " + FormatThousands(out.count) +
                 " matches, the most it keeps (" + std::to_string(resultBudget >> 20) +
                 " MB); the pattern has " + all + " matches in all.");
    }
    return out;
}

PatternSearchOutcome PatternWordSearch(const PatternSearchRequest& request,
                                       PatternSearchSink& sink) {
    PatternSearchOutcome out;
    const std::vector<std::string> patterns = PatternWords(request.fieldText);
    if (patterns.empty()) {
        sink.ShowError(kNoPatternMessage);
        return out;
    }
    if (patterns.size() > kMostPatternWords) {
        sink.ShowError(kTooManyPatternWordsMessage);
        return out;
    }
    sink.ClearResults();
    sink.ShowStatus("Loading dictionary...");
    {
        WordList words;
        TagList tags;  // the word search shows no tags; the loader still keeps them paired
        std::string error;
        if (!LoadDictionary(request.dataFolder, request.dictionary, words, tags, sink, &error)) {
            sink.Log(error);
            sink.SetStatus(error);
            out.end = PatternSearchOutcome::End::Failed;
            return out;
        }
        sink.ShowStatus("Dictionary loaded");
        sink.ShowStatus("Searching for matching words...");
        out = SearchPatternWords(request.fieldText, words, sink, request.resultBudget);
    }
    if (out.end == PatternSearchOutcome::End::Stopped) {
        sink.SetStatus("Search interrupted");
        return out;
    }
    sink.ShowStatus("Search completed.  Found " + FormatThousands(out.count) + " matches.");
    return out;
}

}  // namespace letterloom
