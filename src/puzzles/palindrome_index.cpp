#include "puzzles/palindrome_index.h"

#include <algorithm>
#include <array>
#include <functional>

#include "common/strings.h"
#include "puzzles/palindromes.h"

namespace letterloom {

namespace {

constexpr char32_t kSmallChar = 0x180;

// Past the last candidate range this long the completions of a text are kept once found: such
// texts are short (a letter or two, or nothing) and come back for many outer pairs.
constexpr std::size_t kCacheRange = 32;
// The middle words of leftovers up to this long are kept for the next pair that leaves the same
// over (nothing, a letter or two come back for thousands of pairs); longer ones are rare to
// share and quick to find again.
constexpr std::size_t kMemoChars = 4;
// Inner loops call Poll after this many candidate words.
constexpr std::size_t kPollEvery = 256;

std::uint64_t Pack(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{a} << 32) | b;
}

}  // namespace

bool TakesPartInPairs(std::string_view entry) {
    return !entry.empty() && IsUpperAsciiLetter(entry.front()) && IsUpperAsciiLetter(entry.back());
}

void PalindromeResults::AddMiddleTexts(const WordList& words, std::size_t from) {
    const auto stride = static_cast<std::size_t>(stride_);
    for (std::size_t at = from; at < middles_.size(); at += stride) {
        for (std::size_t s = 0; s < stride; ++s) {
            if (s > 0)
                middleText_.push_back(' ');
            middleText_.append(words[middles_[at + s]]);
        }
        middleEnd_.push_back(middleText_.size());
    }
}

std::string_view PalindromeResults::MiddleText(const PalindromeRun& run, std::uint32_t k) const {
    const std::size_t row = run.offset / static_cast<std::size_t>(stride_) + k;
    const std::size_t begin = row == 0 ? 0 : middleEnd_[row - 1];
    return std::string_view(middleText_).substr(begin, middleEnd_[row] - begin);
}

bool PalindromeFinder::MemoKey(int side, std::u32string_view text, std::uint64_t& key) const {
    if (text.size() > kMemoChars || text.size() * static_cast<std::size_t>(bitsPerChar_) > 56)
        return false;
    key = (static_cast<std::uint64_t>(text.size()) << 1) | static_cast<std::uint64_t>(side);
    for (const char32_t c : text) {
        const std::uint64_t rank = Rank(c);
        if (rank == 0)
            return false;  // characters no word has would all look alike
        key = (key << bitsPerChar_) | rank;
    }
    return true;
}

PalindromeFinder::PalindromeFinder(const WordList& words, std::size_t mostPairs)
    : words_(words), mostPairs_(std::max<std::size_t>(mostPairs, 1)) {}

bool PalindromeFinder::PalindromeFrom(int kind, std::uint32_t id, std::uint32_t from) const {
    const std::size_t bit = std::size_t{start_[id]} + id + from;
    const std::vector<std::uint64_t>& bits = kind == 0 ? palFwd_ : palBwd_;
    return (bits[bit >> 6] >> (bit & 63)) & 1u;
}

namespace {

bool SameBackwards(const char32_t* s, std::size_t n) {
    for (std::size_t i = 0, j = n; i + 1 < j; ++i, --j) {
        if (s[i] != s[j - 1])
            return false;
    }
    return true;
}

void SetBit(std::vector<std::uint64_t>& bits, std::size_t bit) {
    bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
}

}  // namespace

void PalindromeFinder::MarkPalindromes(std::uint32_t id, std::vector<std::uint32_t>& radius) {
    const char32_t* s = fwd_.data() + start_[id];
    const std::size_t len = len_[id];
    const std::size_t base = std::size_t{start_[id]} + id;
    // Bit j: the word from j on, and its reversal from j on (the word's first len - j
    // characters), read the same backwards.
    if (len <= 64) {
        for (std::size_t j = 0; j <= len; ++j) {
            if (SameBackwards(s + j, len - j))
                SetBit(palFwd_, base + j);
            if (SameBackwards(s, len - j))
                SetBit(palBwd_, base + j);
        }
        return;
    }
    // Long entries: the palindrome radii around every centre (Manacher). The characters
    // [l, r) read the same backwards when the radius at centre l + r of the word with a gap
    // between its characters reaches r - l.
    const std::size_t m = 2 * len + 1;
    radius.assign(m, 0);
    auto at = [&](std::size_t t) -> char32_t { return (t & 1) ? s[t / 2] : char32_t(~0u); };
    std::size_t centre = 0;
    std::size_t right = 0;
    for (std::size_t c = 0; c < m; ++c) {
        std::size_t r = 0;
        if (c < right)
            r = std::min<std::size_t>(right - c, radius[2 * centre - c]);
        while (c >= r + 1 && c + r + 1 < m && at(c - r - 1) == at(c + r + 1))
            ++r;
        radius[c] = static_cast<std::uint32_t>(r);
        if (c + r > right) {
            centre = c;
            right = c + r;
        }
    }
    for (std::size_t j = 0; j <= len; ++j) {
        if (radius[j + len] >= len - j)
            SetBit(palFwd_, base + j);
        if (radius[len - j] >= len - j)
            SetBit(palBwd_, base + j);
    }
}

void PalindromeFinder::RankCharacters() {
    // Characters below kSmallChar are ranked through a table, the rare others by search.
    rankSmall_.assign(kSmallChar, 0);
    rankLarge_.clear();
    for (const char32_t c : fwd_) {
        if (c < kSmallChar)
            rankSmall_[c] = 1;
        else
            rankLarge_.push_back(c);
    }
    std::sort(rankLarge_.begin(), rankLarge_.end());
    rankLarge_.erase(std::unique(rankLarge_.begin(), rankLarge_.end()), rankLarge_.end());
    std::uint32_t ranks = 0;
    for (char32_t c = 0; c < kSmallChar; ++c) {
        if (rankSmall_[c] != 0)
            rankSmall_[c] = ++ranks;
    }
    smallRanks_ = ranks;
    const std::size_t symbols = ranks + rankLarge_.size() + 1;
    bitsPerChar_ = 1;
    while ((std::size_t{1} << bitsPerChar_) < symbols && bitsPerChar_ < 32)
        ++bitsPerChar_;
    packed_ = static_cast<std::uint32_t>(64 / bitsPerChar_);
}

std::uint64_t PalindromeFinder::Rank(char32_t c) const {
    if (c < kSmallChar)
        return rankSmall_[c];
    const auto at = std::lower_bound(rankLarge_.begin(), rankLarge_.end(), c);
    if (at == rankLarge_.end() || *at != c)
        return 0;
    return smallRanks_ + 1 + static_cast<std::uint64_t>(at - rankLarge_.begin());
}

void PalindromeFinder::Sort(Order& order, int kind) const {
    // The first characters of every word, as ranks (0 past the word's end), packed into 64
    // bits: nearly every comparison of the sort, and every step of a search while it is within
    // those characters, is one integer comparison.
    const std::vector<char32_t>& text = kind == 0 ? fwd_ : bwd_;
    struct Entry {
        std::uint64_t key;
        std::uint32_t id;
    };
    const std::size_t n = Size();
    std::vector<Entry> entries(n);
    for (std::size_t id = 0; id < n; ++id) {
        std::uint64_t key = 0;
        const char32_t* chars = text.data() + start_[id];
        for (std::size_t k = 0; k < packed_; ++k)
            key = (key << bitsPerChar_) | (k < len_[id] ? Rank(chars[k]) : 0);
        entries[id] = Entry{key, static_cast<std::uint32_t>(id)};
    }
    // By key: a stable radix sort a byte at a time (skipping the bytes every key shares), so
    // equal keys stay in id order; then the rare runs of equal keys by their whole text.
    std::vector<Entry> spare(n);
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> count{};
        for (const Entry& e : entries)
            ++count[((e.key >> shift) & 0xFF) + 1];
        if (std::any_of(count.begin(), count.end(), [&](std::size_t c) { return c == n; }))
            continue;
        for (std::size_t b = 1; b < count.size(); ++b)
            count[b] += count[b - 1];
        for (const Entry& e : entries)
            spare[count[(e.key >> shift) & 0xFF]++] = e;
        entries.swap(spare);
    }
    for (std::size_t lo = 0; lo < n;) {
        std::size_t hi = lo + 1;
        while (hi < n && entries[hi].key == entries[lo].key)
            ++hi;
        if (hi - lo > 1) {
            std::stable_sort(
                entries.begin() + static_cast<std::ptrdiff_t>(lo),
                entries.begin() + static_cast<std::ptrdiff_t>(hi),
                [&](const Entry& a, const Entry& b) {
                    const std::u32string_view ta(text.data() + start_[a.id], len_[a.id]);
                    const std::u32string_view tb(text.data() + start_[b.id], len_[b.id]);
                    return ta < tb;
                });
        }
        lo = hi;
    }
    order.kind = kind;
    order.ids.resize(n);
    order.keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        order.ids[i] = entries[i].id;
        order.keys[i] = entries[i].key;
    }
    std::size_t i = 0;
    for (std::size_t l = 0; l < order.letters.size(); ++l) {
        const std::size_t lo = i;
        while (i < n && text[start_[order.ids[i]]] == U'A' + l)
            ++i;
        order.letters[l] = Range{lo, i};
    }
}

bool PalindromeFinder::BuildIndex(PalindromeSearchHooks& hooks) {
    pos_.clear();
    fwd_.clear();
    completionCache_.clear();
    completionArena_.clear();
    std::size_t chars = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (TakesPartInPairs(words_[i])) {
            pos_.push_back(static_cast<std::uint32_t>(i));
            chars += words_[i].size();
        }
    }
    const std::size_t n = pos_.size();
    start_.resize(n);
    len_.resize(n);
    fwd_.reserve(chars);
    for (std::size_t id = 0; id < n; ++id) {
        start_[id] = static_cast<std::uint32_t>(fwd_.size());
        AppendCharacters(words_[pos_[id]], fwd_);
        len_[id] = static_cast<std::uint32_t>(fwd_.size() - start_[id]);
    }
    bwd_.resize(fwd_.size());
    for (std::size_t id = 0; id < n; ++id) {
        std::reverse_copy(fwd_.begin() + start_[id], fwd_.begin() + start_[id] + len_[id],
                          bwd_.begin() + start_[id]);
    }
    if (!hooks.Poll())
        return false;

    const std::size_t bits = fwd_.size() + n;
    palFwd_.assign(bits / 64 + 1, 0);
    palBwd_.assign(bits / 64 + 1, 0);
    std::vector<std::uint32_t> radius;
    for (std::size_t id = 0; id < n; ++id)
        MarkPalindromes(static_cast<std::uint32_t>(id), radius);
    if (!hooks.Poll())
        return false;

    RankCharacters();
    Sort(byBwd_, 1);
    byFwd_ = Order();
    // By first letter A to Z, each letter's words in their place.
    std::array<std::size_t, 27> letterStart{};
    for (std::size_t id = 0; id < n; ++id)
        ++letterStart[static_cast<std::size_t>(fwd_[start_[id]] - U'A') + 1];
    for (std::size_t l = 1; l < letterStart.size(); ++l)
        letterStart[l] += letterStart[l - 1];
    byFirst_.resize(n);
    for (std::size_t id = 0; id < n; ++id)
        byFirst_[letterStart[static_cast<std::size_t>(fwd_[start_[id]] - U'A')]++] =
            static_cast<std::uint32_t>(id);
    return hooks.Poll();
}

PalindromeFinder::Range PalindromeFinder::Narrow(const Order& order, std::uint32_t k, char32_t c,
                                                 Range range) const {
    // Every word of the range has more than k characters and shares the first k.
    std::size_t lo = range.lo;
    std::size_t hi = range.hi;
    auto split = [&](auto below) {
        std::size_t first = lo;
        std::size_t count = hi - lo;
        while (count > 0) {
            const std::size_t step = count / 2;
            if (below(first + step)) {
                first += step + 1;
                count -= step + 1;
            } else {
                count = step;
            }
        }
        return first;
    };
    if (k < packed_) {
        const std::uint64_t rank = Rank(c);
        if (rank == 0)
            return {lo, lo};
        const auto shift = static_cast<unsigned>((packed_ - 1 - k) * bitsPerChar_);
        const std::uint64_t mask = (std::uint64_t{1} << bitsPerChar_) - 1;
        const std::uint64_t* keys = order.keys.data();
        lo = split([&](std::size_t i) { return ((keys[i] >> shift) & mask) < rank; });
        hi = split([&](std::size_t i) { return ((keys[i] >> shift) & mask) <= rank; });
        return {lo, hi};
    }
    const std::vector<char32_t>& text = order.kind == 0 ? fwd_ : bwd_;
    const std::uint32_t* ids = order.ids.data();
    lo = split([&](std::size_t i) { return text[start_[ids[i]] + k] < c; });
    hi = split([&](std::size_t i) { return text[start_[ids[i]] + k] <= c; });
    return {lo, hi};
}

template <class Shorter>
PalindromeFinder::Range PalindromeFinder::Walk(const Order& order, std::u32string_view chars,
                                               Shorter&& shorter) const {
    Range range{0, order.ids.size()};
    for (std::uint32_t k = 0;; ++k) {
        // The words of exactly k characters come first in the range.
        std::size_t exact = range.lo;
        while (exact < range.hi && len_[order.ids[exact]] == k)
            ++exact;
        if (k >= 1 && exact > range.lo)
            shorter(k, Range{range.lo, exact});
        range.lo = exact;
        if (k == chars.size() || range.lo == range.hi)
            return range;
        if (k == 0) {
            // Every word begins and ends with a letter A to Z.
            const char32_t c = chars[0];
            range = c >= U'A' && c <= U'Z' ? order.letters[c - U'A'] : Range{0, 0};
            continue;
        }
        range = Narrow(order, k, chars[k], range);
    }
}

std::span<const std::uint32_t> PalindromeFinder::Completions(int side, const Text& s) {
    // S + m reads the same both ways when m's reversed letters continue S (side 0); side 1
    // looks at every word reversed, so there m's own letters must.
    const Order& order = side == 0 ? byBwd_ : byFwd_;
    const std::vector<std::uint32_t>& sorted = order.ids;
    const int kind = order.kind;
    const std::u32string_view chars = View(s);
    const auto n = static_cast<std::uint32_t>(chars.size());
    std::vector<std::uint32_t>& out = completionScratch_;
    out.clear();

    // The shorter words mirror the start of S, whose rest must read the same both ways.
    const Range longer = Walk(order, chars, [&](std::uint32_t k, Range exact) {
        if (PalindromeFrom(s.kind, s.id, s.from + k))
            out.insert(out.end(), sorted.begin() + static_cast<std::ptrdiff_t>(exact.lo),
                       sorted.begin() + static_cast<std::ptrdiff_t>(exact.hi));
    });
    // The longer words end with S reversed, and their start must read the same both ways.
    const bool cache = longer.hi - longer.lo > kCacheRange;
    if (cache) {
        const auto found = completionCache_.find(RangeKey(side, n, longer));
        if (found != completionCache_.end())
            return {completionArena_.data() + found->second.offset, found->second.count};
    }
    for (std::size_t i = longer.lo; i < longer.hi; ++i) {
        const std::uint32_t id = sorted[i];
        if (PalindromeFrom(kind, id, n))
            out.push_back(id);
    }
    std::sort(out.begin(), out.end());
    if (!cache)
        return out;
    const Span span{completionArena_.size(), static_cast<std::uint32_t>(out.size())};
    completionArena_.insert(completionArena_.end(), out.begin(), out.end());
    completionCache_.emplace(RangeKey(side, n, longer), span);
    return {completionArena_.data() + span.offset, span.count};
}

PalindromeFinder::Collected PalindromeFinder::PairCompletions(int side, const Text& s,
                                                              std::vector<std::uint64_t>& out,
                                                              PalindromeSearchHooks& hooks) {
    const Order& order = side == 0 ? byBwd_ : byFwd_;
    const std::vector<std::uint32_t>& sorted = order.ids;
    const int kind = order.kind;
    const std::u32string_view chars = View(s);
    const auto n = static_cast<std::uint32_t>(chars.size());
    out.clear();
    bool truncated = false;
    // Past the most pairs one list keeps, only the first ones in their order stay.
    auto prune = [&] {
        std::nth_element(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(mostPairs_),
                         out.end());
        out.resize(mostPairs_);
        truncated = true;
    };
    // On side 1 the words are looked at reversed: the word next to S is the inner one.
    auto add = [&](std::uint32_t nextToS, std::uint32_t other) {
        out.push_back(side == 0 ? Pack(nextToS, other) : Pack(other, nextToS));
        if (out.size() >= mostPairs_ + mostPairs_ / 2)
            prune();
    };

    // A shorter b mirrors the start of S; the rest of S followed by a must read the same both
    // ways.
    const Range longer = Walk(order, chars, [&](std::uint32_t k, Range exact) {
        const std::span<const std::uint32_t> as = Completions(side, Text{s.id, s.kind, s.from + k});
        for (std::size_t i = exact.lo; i < exact.hi; ++i) {
            for (const std::uint32_t a : as)
                add(a, sorted[i]);
        }
    });
    // A longer b ends with S reversed; a followed by the rest of b must read the same both
    // ways, which is the rest of b's reversed letters followed by a on the other side.
    for (std::size_t i = longer.lo; i < longer.hi; ++i) {
        if ((i - longer.lo) % kPollEvery == kPollEvery - 1 && !hooks.Poll())
            return Collected::Stopped;
        const std::uint32_t b = sorted[i];
        for (const std::uint32_t a :
             Completions(1 - side, Text{b, static_cast<std::uint8_t>(kind), n}))
            add(a, b);
    }
    if (out.size() > mostPairs_)
        prune();
    std::sort(out.begin(), out.end());
    return truncated ? Collected::Truncated : Collected::All;
}

void PalindromeFinder::FittingLast(std::uint32_t w1, std::vector<std::uint32_t>& out) const {
    // The last words whose reversal starts w1 (the shorter ones and those as long) or is
    // started by it (the longer ones).
    out.clear();
    const std::vector<std::uint32_t>& sorted = byBwd_.ids;
    const Range longer = Walk(byBwd_, View(Text{w1, 0, 0}), [&](std::uint32_t, Range exact) {
        out.insert(out.end(), sorted.begin() + static_cast<std::ptrdiff_t>(exact.lo),
                   sorted.begin() + static_cast<std::ptrdiff_t>(exact.hi));
    });
    out.insert(out.end(), sorted.begin() + static_cast<std::ptrdiff_t>(longer.lo),
               sorted.begin() + static_cast<std::ptrdiff_t>(longer.hi));
    std::sort(out.begin(), out.end());
}

bool PalindromeFinder::AddRun(std::uint32_t first, std::uint32_t last, std::size_t offset,
                              std::uint32_t count, PalindromeSearchHooks& hooks) {
    results_.runs_.push_back(PalindromeRun{first, last, offset, count});
    PalindromeRun& run = results_.runs_.back();
    const bool more = hooks.RunAdded(run);
    run.count = std::min(run.count, count);
    results_.rows_ += run.count;
    if (run.count == 0)
        results_.runs_.pop_back();
    return more;
}

PalindromeFinder::End PalindromeFinder::FindSingles(PalindromeSearchHooks& hooks) {
    results_.stride_ = 1;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::string_view word = words_[i];
        // An empty or blank entry is no word.
        if (!Trim(word).empty() && IsPalindrome(word))
            results_.middles_.push_back(static_cast<std::uint32_t>(i));
        const bool last = i + 1 == words_.size();
        if (last || i % kPollEvery == kPollEvery - 1) {
            const std::size_t count = results_.middles_.size() - runStart;
            if (count > 0 &&
                !AddRun(kNoWord, kNoWord, runStart, static_cast<std::uint32_t>(count), hooks))
                return End::Bounded;
            runStart = results_.middles_.size();
            // This search runs to its end whatever the user asks: only its yields count.
            (void)hooks.Poll();
        }
    }
    return End::Completed;
}

PalindromeFinder::End PalindromeFinder::FindPairs(PalindromeSearchHooks& hooks) {
    results_.stride_ = 1;
    for (const std::uint32_t w1 : byFirst_) {
        if (!hooks.Poll())
            return End::Stopped;
        const std::span<const std::uint32_t> seconds = Completions(0, Text{w1, 0, 0});
        if (seconds.empty())
            continue;
        const std::size_t offset = results_.middles_.size();
        for (const std::uint32_t w2 : seconds)
            results_.middles_.push_back(pos_[w2]);
        if (!AddRun(pos_[w1], kNoWord, offset, static_cast<std::uint32_t>(seconds.size()), hooks))
            return End::Bounded;
    }
    return End::Completed;
}

PalindromeFinder::End PalindromeFinder::FindWithMiddles(int wordCount,
                                                        PalindromeSearchHooks& hooks) {
    results_.stride_ = wordCount - 2;
    std::vector<std::uint32_t> lasts;
    std::vector<std::uint64_t> pairs;
    std::vector<std::uint32_t>& middles = results_.middles_;
    for (const std::uint32_t w1 : byFirst_) {
        if (!hooks.Poll())
            return End::Stopped;
        FittingLast(w1, lasts);
        for (const std::uint32_t w2 : lasts) {
            if (wordCount == 4)
                hooks.TryingPair(pos_[w1], pos_[w2]);
            // What the longer outer word leaves over once the shorter one mirrors its end:
            // the rest of w1 to be followed by the middle words (side 0), or the start of w2 to
            // be preceded by them, looked at reversed (side 1).
            const std::uint32_t l1 = len_[w1];
            const std::uint32_t l2 = len_[w2];
            const int side = l2 <= l1 ? 0 : 1;
            const Text rest = side == 0 ? Text{w1, 0, l2} : Text{w2, 1, l1};
            std::uint64_t key = 0;
            const bool memo = MemoKey(side, View(rest), key);
            const auto known = memo ? middleCache_.find(key) : middleCache_.end();
            Span span{middles.size(), 0};
            Collected collected = Collected::All;
            if (known != middleCache_.end()) {
                span = known->second;
            } else {
                if (wordCount == 3) {
                    for (const std::uint32_t m : Completions(side, rest))
                        middles.push_back(pos_[m]);
                    span.count = static_cast<std::uint32_t>(middles.size() - span.offset);
                } else {
                    collected = PairCompletions(side, rest, pairs, hooks);
                    if (collected == Collected::Stopped)
                        return End::Stopped;
                    for (const std::uint64_t p : pairs) {
                        middles.push_back(pos_[static_cast<std::uint32_t>(p >> 32)]);
                        middles.push_back(pos_[static_cast<std::uint32_t>(p)]);
                    }
                    span.count = static_cast<std::uint32_t>(pairs.size());
                }
                results_.AddMiddleTexts(words_, span.offset);
                if (memo)
                    middleCache_.emplace(key, span);
            }
            if (span.count > 0 && !AddRun(pos_[w1], pos_[w2], span.offset, span.count, hooks))
                return End::Bounded;
            // A list cut short ends the search with it: what follows could not be listed.
            if (collected == Collected::Truncated)
                return End::Bounded;
            if (!hooks.Poll())
                return End::Stopped;
        }
    }
    return End::Completed;
}

PalindromeFinder::End PalindromeFinder::Find(int wordCount, PalindromeSearchHooks& hooks) {
    results_ = PalindromeResults();
    middleCache_.clear();
    if (wordCount <= 1)
        return FindSingles(hooks);
    if (!indexed_) {
        // A stop part-way leaves the index half built: it is built afresh next time.
        if (!BuildIndex(hooks))
            return End::Stopped;
        indexed_ = true;
    }
    if (wordCount == 2)
        return FindPairs(hooks);
    // Only the middle words of the longer searches are looked up by their own letters.
    if (byFwd_.ids.size() != Size()) {
        Sort(byFwd_, 0);
        if (!hooks.Poll())
            return End::Stopped;
    }
    return FindWithMiddles(std::min(wordCount, 4), hooks);
}

}  // namespace letterloom
