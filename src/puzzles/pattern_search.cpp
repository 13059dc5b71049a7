#include "puzzles/pattern_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/strings.h"

namespace letterloom {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::uint64_t kPastCounting = std::numeric_limits<std::uint64_t>::max();
// A search of several words yields and looks at the stop flag after this many lines, and while
// it matches the pattern words, after this many words.
constexpr std::uint64_t kPollLines = 1024;
constexpr std::size_t kPollWords = 4096;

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

// True when every byte of the line is ASCII; eight bytes at a time.
bool AsciiLine(std::string_view line) {
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; line.size() - i >= 8; i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, line.data() + i, 8);
        any |= eight;
    }
    for (; i < line.size(); ++i)
        any |= static_cast<unsigned char>(line[i]);
    return (any & 0x8080808080808080ull) == 0;
}

inline bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

// The position of the first CR or LF in [i, end), or end.
std::size_t NextBreak(const char* data, std::size_t i, std::size_t end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        if (mask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
#endif
    for (; i < end; ++i) {
        if (IsBreak(data[i]))
            return i;
    }
    return end;
}

// The first position p in [at, to) where a line begins with `wanted`: data[p] is `wanted` and
// data[p - 1] a CR or LF (the byte before `at` must exist); to when there is none. `wanted` is
// no CR or LF, so such a p is never the LF of a CR LF.
std::size_t NextStartPlain(const char* data, std::size_t at, std::size_t to, char wanted) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i hit = _mm_set1_epi8(wanted);
    for (; to - at >= 16; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at - 1));
        const __m128i afterBreak =
            _mm_or_si128(_mm_cmpeq_epi8(before, lf), _mm_cmpeq_epi8(before, cr));
        const auto starts = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v, hit), afterBreak)));
        if (starts != 0)
            return at + static_cast<std::size_t>(std::countr_zero(starts));
    }
#endif
    for (; at < to; ++at) {
        if (data[at] == wanted && IsBreak(data[at - 1]))
            return at;
    }
    return to;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LETTERLOOM_WIDE_SCAN 1
// The same, 32 bytes at a time, for processors with AVX2.
__attribute__((target("avx2"))) std::size_t NextStartWide(const char* data, std::size_t at,
                                                          std::size_t to, char wanted) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i hit = _mm256_set1_epi8(wanted);
    for (; to - at >= 32; at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at - 1));
        const __m256i afterBreak =
            _mm256_or_si256(_mm256_cmpeq_epi8(before, lf), _mm256_cmpeq_epi8(before, cr));
        const auto starts = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(v, hit), afterBreak)));
        if (starts != 0)
            return at + static_cast<std::size_t>(std::countr_zero(starts));
    }
    return NextStartPlain(data, at, to, wanted);
}
#endif

using NextStartFunction = std::size_t (*)(const char*, std::size_t, std::size_t, char);

NextStartFunction ChooseNextStart() {
#if defined(LETTERLOOM_WIDE_SCAN)
    if (__builtin_cpu_supports("avx2"))
        return NextStartWide;
#endif
    return NextStartPlain;
}

// The lines of [from, to): `from` begins a line, the byte before it is a CR or LF, and to - 1 is
// a CR or LF that ends the last line (a CR there is never the first half of CR LF). CR LF, a
// lone LF and a lone CR end a line. take(start, stop) gets every line; with `first` (a byte
// other than CR and LF) only those that begin with it, so that the others cost next to nothing.
template <class Take>
void ScanLines(const char* data, std::size_t from, std::size_t to, int first, Take&& take) {
    if (first < 0) {
        for (std::size_t at = from; at < to;) {
            const std::size_t stop = NextBreak(data, at, to);
            take(at, stop);
            at = stop + 1;
            if (data[stop] == '\r' && at < to && data[at] == '\n')
                ++at;
        }
        return;
    }
    static const NextStartFunction nextStart = ChooseNextStart();
    const char wanted = static_cast<char>(first);
    for (std::size_t at = nextStart(data, from, to, wanted); at < to;) {
        const std::size_t stop = NextBreak(data, at, to);
        take(at, stop);
        at = nextStart(data, stop + 1, to, wanted);
    }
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
    exactLength_ = std::all_of(tokens_.begin(), tokens_.end(), [](const Token& t) {
        return t.kind == Kind::Class || t.kind == Kind::Byte;
    });
    // A one-byte token at either end decides the byte there; any other token lets every byte by.
    auto takes = [](const Token* t, std::array<bool, 256>& bytes) {
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            if (t == nullptr || t->kind == Kind::Class)
                bytes[b] = t == nullptr || (kClasses[b] & t->value) != 0;
            else
                bytes[b] = t->kind != Kind::Byte || b == t->value;
        }
    };
    takes(tokens_.empty() ? nullptr : &tokens_.front(), firstByte_);
    takes(tokens_.empty() ? nullptr : &tokens_.back(), lastByte_);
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

bool CompiledPattern::matchTokens(std::string_view word) const {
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
            // Out of word: every token up to the next star takes one character, so a star
            // that took more would leave even fewer for them.
            if (j == word.size())
                return false;
            const std::size_t next = step(t, word, j);
            if (next != kNone) {
                ++i;
                j = next;
                continue;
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

std::vector<std::uint32_t> CompiledPattern::MatchingEntries(const WordList& words,
                                                            RunContext* poll) const {
    std::vector<std::uint32_t> found;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (Matches(words[i]))
            found.push_back(static_cast<std::uint32_t>(i));
        if (poll != nullptr && (i + 1) % kPollWords == 0) {
            poll->Yield();
            if (poll->StopRequested())
                break;
        }
    }
    return found;
}

bool MatchAsciiDictionaryFile(const std::filesystem::path& file, const CompiledPattern& pattern,
                              LineList& found, std::size_t chunkBytes) {
    found.clear();
    std::FILE* opened = std::fopen(file.string().c_str(), "rb");
    if (opened == nullptr)
        return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(opened, &std::fclose);
    chunkBytes = std::max<std::size_t>(chunkBytes, 1);
    std::string buffer(chunkBytes, '\0');
    // Which lines need a look: with a pattern that begins with an ASCII character standing for
    // itself, only those that begin with that byte. A line that begins with another byte cannot
    // match however the file is decoded: the decodings keep ASCII as it is and make no ASCII of
    // other bytes.
    int first = pattern.FirstByte();
    if (first >= 0x80 || IsBreak(static_cast<char>(first)))
        first = -1;
    // Line breaks are the same bytes in every decoding without a byte-order mark, and a line of
    // ASCII reads the same in all of them; a looked-at line of other bytes means the file's
    // decoding decides, and the caller loads it the ordinary way.
    bool plain = true;
    auto take = [&](std::size_t from, std::size_t to) {
        const std::string_view line(buffer.data() + from, to - from);
        if (first >= 0 && (line.empty() || line.front() != static_cast<char>(first)))
            return;
        if (!AsciiLine(line))
            plain = false;
        else if (pattern.Matches(line))
            found.push_back(line);
    };
    // The buffer begins with the unfinished line of what was read so far: [start, kept) holds no
    // line break. lfMayFollow: the last byte read was a CR, whose LF may begin the next piece.
    std::size_t start = 0;
    std::size_t kept = 0;
    bool lfMayFollow = false;
    bool atFileStart = true;
    for (;;) {
        // A line longer than a piece makes the buffer grow to hold it.
        if (buffer.size() - kept < chunkBytes)
            buffer.resize(kept + chunkBytes);
        const std::size_t n = std::fread(buffer.data() + kept, 1, buffer.size() - kept, f.get());
        if (n == 0) {
            if (std::ferror(f.get()) != 0)
                plain = false;
            break;
        }
        const char* data = buffer.data();
        // A byte-order mark, or a NUL (which ends the text), leave it to the loader.
        if (std::memchr(data + kept, 0, n) != nullptr)
            plain = false;
        if (atFileStart && (static_cast<unsigned char>(data[0]) == 0xEF ||
                            static_cast<unsigned char>(data[0]) == 0xFF ||
                            static_cast<unsigned char>(data[0]) == 0xFE))
            plain = false;
        atFileStart = false;
        if (!plain)
            break;
        const std::size_t end = kept + n;
        if (lfMayFollow && data[kept] == '\n')
            start = ++kept;  // the second half of a CR LF: nothing before it is kept
        lfMayFollow = false;
        // The unfinished line ends at the first break, if this piece has one.
        const std::size_t stop = NextBreak(data, kept, end);
        if (stop < end) {
            take(start, stop);
            std::size_t next = stop + 1;
            if (data[stop] == '\r' && next < end && data[next] == '\n')
                ++next;
            // The complete lines after it, up to the last break of the piece.
            std::size_t last = end;
            while (!IsBreak(data[last - 1]))
                --last;
            if (next < last)
                ScanLines(data, next, last, first, take);
            lfMayFollow = last == end && data[last - 1] == '\r';
            start = last;
        }
        if (!plain)
            break;
        kept = end - start;
        std::memmove(buffer.data(), buffer.data() + start, kept);
        start = 0;
    }
    // The last line may lack its line end.
    if (plain && kept > start)
        take(start, kept);
    if (!plain)
        found.clear();
    return plain;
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
        // A search of several words stays stoppable while it matches: a long pattern over long
        // entries can take a while.
        lists.push_back(
            CompiledPattern(patterns[level]).MatchingEntries(words, levels > 1 ? &sink : nullptr));
        if (levels > 1 && sink.StopRequested()) {
            out.end = PatternSearchOutcome::End::Stopped;
            return out;
        }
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
        // A one-word search of a plain dictionary keeps only the matching lines as it reads;
        // searching those gives what searching the whole list gives.
        bool loaded = false;
        if (patterns.size() == 1 && !IsTagDictionary(request.dictionary)) {
            const std::filesystem::path file =
                ResolveDictionaryFile(request.dataFolder, request.dictionary);
            loaded = !file.empty() &&
                     MatchAsciiDictionaryFile(file, CompiledPattern(request.fieldText), words);
        }
        TagList tags;  // the word search shows no tags; the loader still keeps them paired
        std::string error;
        if (!loaded &&
            !LoadDictionary(request.dataFolder, request.dictionary, words, tags, sink, &error)) {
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
