#include "anagram/phrase_search.h"

#include <algorithm>
#include <string>

#include "common/strings.h"

namespace letterloom {

PhraseLetters CountPhraseLetters(std::string_view phrase) {
    PhraseLetters p;
    for (char c : phrase) {
        if (c >= 'A' && c <= 'Z')
            ++p.counts[static_cast<std::size_t>(c - 'A')];
    }
    p.length = CharLength(phrase);
    return p;
}

namespace {

// The letter counts of a candidate are packed into lanes of LaneBits bits, one lane per distinct
// letter of the phrase, so that the fit test of a word against the letters still free is a few
// word-wide operations: with H holding the top bit of every lane and every count below that bit,
// ((rem | H) - need) & H keeps the top bit of a lane exactly when need <= rem in that lane, and no
// lane borrows from its neighbour. When the word fits, rem - need is the new remainder.
constexpr std::uint64_t HighBits(unsigned laneBits) {
    std::uint64_t h = 0;
    for (unsigned s = laneBits - 1; s < 64; s += laneBits)
        h |= std::uint64_t{1} << s;
    return h;
}

std::uint64_t HashKey(const std::uint64_t* key, unsigned w) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (unsigned k = 0; k < w; ++k) {
        h = (h ^ key[k]) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    return h;
}

std::string ProgressPrefix(int maxWords) {
    return "Searching for 1 to " + std::to_string(maxWords) + " word anagram phrases. ";
}

template <unsigned LaneBits, unsigned W>
class Searcher {
  public:
    Searcher(const WordList& words, const PhraseLetters& phrase, const PhraseSearchOptions& options,
             RunContext& ctx, PhraseSearchResult& out)
        : words_(words), phrase_(phrase), options_(options), ctx_(ctx), out_(out) {}

    void Run() {
        Prepare();
        Search();
    }

  private:
    static constexpr std::uint64_t kHigh = HighBits(LaneBits);
    static constexpr unsigned kLanesPerWord = 64 / LaneBits;
    // Fit tests between two looks at the clock.
    static constexpr std::uint64_t kPulseWork = 1u << 15;

    struct KeySlot {
        std::uint64_t key[W] = {};
        std::uint32_t group = 0;  // group + 1; 0: empty
    };

    struct Remainder {
        std::uint64_t lanes[W];
        std::uint64_t length;
    };

    void Prepare() {
        n_ = words_.size();
        maxWords_ = std::clamp(options_.maxWords, 1, 5);
        int lane = 0;
        for (std::size_t letter = 0; letter < 26; ++letter) {
            laneOf_[letter] = phrase_.counts[letter] > 0 ? lane++ : -1;
        }
        for (unsigned k = 0; k < W; ++k)
            phraseRem_.lanes[k] = 0;
        for (std::size_t letter = 0; letter < 26; ++letter) {
            if (laneOf_[letter] >= 0)
                AddToLane(phraseRem_.lanes, laneOf_[letter], phrase_.counts[letter]);
        }
        phraseRem_.length = phrase_.length;

        need_.assign(n_ * W, 0);
        length_.assign(n_, 0);
        fitsAlone_.assign(n_, 0);
        fitting_.clear();
        std::vector<std::uint8_t> pure(n_, 0);
        std::array<std::uint64_t, 26> counts{};
        for (std::size_t i = 0; i < n_; ++i) {
            const std::string_view w = words_[i];
            const std::uint64_t len = CharLength(w);
            length_[i] = len;
            if (len > phrase_.length)
                continue;
            counts.fill(0);
            std::uint64_t letters = 0;
            for (char c : w) {
                if (c >= 'A' && c <= 'Z') {
                    ++counts[static_cast<std::size_t>(c - 'A')];
                    ++letters;
                }
            }
            bool fits = true;
            for (std::size_t letter = 0; letter < 26 && fits; ++letter) {
                fits = counts[letter] <= phrase_.counts[letter];
            }
            if (!fits)
                continue;
            fitsAlone_[i] = 1;
            fitting_.push_back(static_cast<std::uint32_t>(i));
            for (std::size_t letter = 0; letter < 26; ++letter) {
                if (counts[letter] > 0)
                    AddToLane(&need_[i * W], laneOf_[letter], counts[letter]);
            }
            pure[i] = letters == len;
            if (!pure[i])
                anyImpure_ = true;
            maxLength_ = std::max(maxLength_, len);
        }
        // The last word of a phrase is found by looking its letters up rather than by scanning.
        // That needs words made only of letters A-Z (their letters then say everything about
        // them); any other character in a fitting word makes the search scan instead.
        useLookup_ = !anyImpure_;
        if (useLookup_)
            BuildLookup(pure);
        if (useLookup_ && maxWords_ >= 3)
            BuildPairs();
        const std::size_t levels = static_cast<std::size_t>(maxWords_);
        for (std::size_t d = 1; d < levels; ++d)
            cand_[d].resize(fitting_.size());
    }

    static void AddToLane(std::uint64_t* lanes, int lane, std::uint64_t count) {
        const auto l = static_cast<unsigned>(lane);
        lanes[l / kLanesPerWord] += count << ((l % kLanesPerWord) * LaneBits);
    }

    void BuildLookup(const std::vector<std::uint8_t>& pure) {
        std::size_t size = 16;
        while (size < fitting_.size() * 2)
            size <<= 1;
        slots_.assign(size, 0);
        slotMask_ = size - 1;
        hasLength_.assign(static_cast<std::size_t>(maxLength_) + 1, 0);
        std::vector<std::uint32_t> groupOf(n_, 0);
        std::vector<std::uint32_t> groupSize;
        for (std::uint32_t i : fitting_) {
            if (!pure[i])
                continue;
            const std::uint64_t* key = &need_[static_cast<std::size_t>(i) * W];
            std::size_t s = HashKey(key, W) & slotMask_;
            std::uint32_t g = 0;
            while (slots_[s] != 0) {
                const std::uint32_t cand = slots_[s] - 1;
                if (SameKey(&groupKey_[cand * W], key)) {
                    g = slots_[s];
                    break;
                }
                s = (s + 1) & slotMask_;
            }
            if (g == 0) {
                groupKey_.insert(groupKey_.end(), key, key + W);
                groupSize.push_back(0);
                g = static_cast<std::uint32_t>(groupSize.size());
                slots_[s] = g;
            }
            groupOf[i] = g;
            ++groupSize[g - 1];
            hasLength_[static_cast<std::size_t>(length_[i])] = 1;
        }
        groupStart_.assign(groupSize.size() + 1, 0);
        for (std::size_t g = 0; g < groupSize.size(); ++g)
            groupStart_[g + 1] = groupStart_[g] + groupSize[g];
        members_.assign(groupStart_.back(), 0);
        std::vector<std::uint32_t> fill(groupStart_.begin(), groupStart_.end() - 1);
        for (std::uint32_t i : fitting_) {
            if (groupOf[i] != 0)
                members_[fill[groupOf[i] - 1]++] = i;
        }
        FillKeyTable(groupKey_, static_cast<std::uint32_t>(groupSize.size()), singleTable_,
                     singleMask_);
    }

    // A table that holds each key beside its group, so a probe touches one place in memory.
    static void FillKeyTable(const std::vector<std::uint64_t>& keys, std::uint32_t groups,
                             std::vector<KeySlot>& table, std::size_t& mask) {
        std::size_t size = 16;
        while (size < static_cast<std::size_t>(groups) * 2)
            size <<= 1;
        table.assign(size, KeySlot{});
        mask = size - 1;
        for (std::uint32_t g = 0; g < groups; ++g) {
            const std::uint64_t* key = &keys[static_cast<std::size_t>(g) * W];
            std::size_t at = HashKey(key, W) & mask;
            while (table[at].group != 0)
                at = (at + 1) & mask;
            std::copy(key, key + W, table[at].key);
            table[at].group = g + 1;
        }
    }

    static std::uint32_t FindKey(const std::vector<KeySlot>& table, std::size_t mask,
                                 const std::uint64_t* key) {
        if (table.empty())
            return UINT32_MAX;
        std::size_t at = HashKey(key, W) & mask;
        while (table[at].group != 0) {
            if (SameKey(table[at].key, key))
                return table[at].group - 1;
            at = (at + 1) & mask;
        }
        return UINT32_MAX;
    }

    static bool SameKey(const std::uint64_t* a, const std::uint64_t* b) {
        for (unsigned k = 0; k < W; ++k) {
            if (a[k] != b[k])
                return false;
        }
        return true;
    }

    bool Fits(const Remainder& rem, std::uint32_t c) const {
        // A word of letters only is no longer than its letters: when every word is one, the
        // letter test decides alone.
        if (!useLookup_ && length_[c] > rem.length)
            return false;
        const std::uint64_t* need = &need_[static_cast<std::size_t>(c) * W];
        std::uint64_t ok = kHigh;
        for (unsigned k = 0; k < W; ++k)
            ok &= (rem.lanes[k] | kHigh) - need[k];
        return (ok & kHigh) == kHigh;
    }

    // Copies the entries in[from..to) that fit in `rem` to `out` and returns their number.
    // `covered` turns false when some letter still needed occurs in none of them: then nothing
    // below can complete, as long as every word is made of letters only.
    std::size_t Filter(const std::uint32_t* in, std::size_t from, std::size_t to,
                       const Remainder& rem, std::uint32_t* out, bool& covered) {
        std::uint64_t present[W] = {};
        std::size_t k = 0;
        for (std::size_t u = from; u < to; ++u) {
            const std::uint32_t c = in[u];
            const bool fits = Fits(rem, c);
            out[k] = c;
            k += fits ? 1 : 0;
            const std::uint64_t keep = fits ? ~std::uint64_t{0} : 0;
            const std::uint64_t* need = &need_[static_cast<std::size_t>(c) * W];
            for (unsigned w = 0; w < W; ++w)
                present[w] |= need[w] & keep;
        }
        work_ += to - from;
        if (useLookup_) {
            for (unsigned w = 0; w < W; ++w) {
                if ((NonZeroLanes(rem.lanes[w]) & ~NonZeroLanes(present[w])) != 0)
                    covered = false;
            }
        }
        return k;
    }

    // The top bit of every lane of x that is not zero.
    static std::uint64_t NonZeroLanes(std::uint64_t x) {
        return (((x & ~kHigh) + ~kHigh) | x) & kHigh;
    }

    void Subtract(const Remainder& rem, std::uint32_t c, Remainder& next) const {
        const std::uint64_t* need = &need_[static_cast<std::size_t>(c) * W];
        for (unsigned k = 0; k < W; ++k)
            next.lanes[k] = rem.lanes[k] - need[k];
        next.length = rem.length - length_[c];
    }

    void Search() {
        const std::string prefix = ProgressPrefix(maxWords_);
        ctx_.SetStatus(prefix + "0% completed.");
        const std::uint64_t n = n_;
        const std::uint64_t total = n > 0 ? n * (n - 1) / 2 : 0;
        std::uint64_t done = 0;
        std::uint64_t shownPercent = UINT64_MAX;
        std::size_t f = 0;  // index of word i in fitting_
        for (std::size_t i = 0; i < n_; ++i) {
            done += n - 1 - i;
            const std::uint64_t percent =
                total > 0 ? static_cast<std::uint64_t>(100.0 * static_cast<double>(done) /
                                                       static_cast<double>(total))
                          : 100;
            // Setting the text it already shows would change nothing.
            if (percent != shownPercent) {
                ctx_.SetStatus(prefix + std::to_string(percent) + "% completed.");
                shownPercent = percent;
            }
            ctx_.Yield();
            lastYield_ = ctx_.NowMs();
            if (!fitsAlone_[i])
                continue;
            const std::size_t fi = f++;
            const auto w1 = static_cast<std::uint32_t>(i);
            pos_[0] = w1;
            if (length_[i] == phrase_.length) {
                if (!Record(1))
                    return;
                continue;
            }
            if (maxWords_ == 1)
                continue;
            // The flag can only change during a yield, so one look before the second words is
            // the same as a look before each of them.
            if (ctx_.StopRequested()) {
                Abort();
                return;
            }
            Remainder rem;
            Subtract(phraseRem_, w1, rem);
            if (rem.length > static_cast<std::uint64_t>(maxWords_ - 1) * maxLength_)
                continue;
            if (maxWords_ == 2 && useLookup_) {
                LastWord(1, rem, w1);
            } else if (maxWords_ == 3 && havePairs_) {
                LastTwoByPairs(1, rem, w1);
            } else if (maxWords_ == 3 && useLookup_) {
                LastTwo(1, rem, fitting_.data(), fi, fitting_.size());
            } else {
                bool covered = true;
                const std::size_t k =
                    Filter(fitting_.data(), fi, fitting_.size(), rem, cand_[1].data(), covered);
                if (covered)
                    Expand(1, rem, k);
            }
            if (ended_)
                return;
        }
    }

    // `depth` words are chosen (pos_[0..depth)); cand_[depth][0..count) holds the positions,
    // from the last chosen one on, of the words that fit in `rem`.
    void Expand(int depth, const Remainder& rem, std::size_t count) {
        const auto d = static_cast<std::size_t>(depth);
        const std::uint32_t* in = cand_[d].data();
        const bool nextIsLast = depth + 1 == maxWords_;
        const auto wordsLeftAfter = static_cast<std::uint64_t>(maxWords_ - depth - 1);
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint32_t c = in[t];
            pos_[d] = c;
            if (length_[c] == rem.length) {
                if (!Record(depth + 1))
                    return;
                continue;
            }
            if (nextIsLast)
                continue;
            Remainder next;
            Subtract(rem, c, next);
            // Words that cannot fill the rest even at the longest need not be tried.
            if (next.length > wordsLeftAfter * maxLength_)
                continue;
            if (depth + 2 == maxWords_ && useLookup_) {
                LastWord(depth + 1, next, c);
            } else if (depth + 3 == maxWords_ && havePairs_) {
                LastTwoByPairs(depth + 1, next, c);
            } else if (depth + 3 == maxWords_ && useLookup_) {
                LastTwo(depth + 1, next, in, t, count);
            } else {
                bool covered = true;
                const std::size_t k = Filter(in, t, count, next, cand_[d + 1].data(), covered);
                if (covered)
                    Expand(depth + 1, next, k);
            }
            if (ended_)
                return;
            if (work_ >= nextPulse_) {
                Pulse();
                if (ended_)
                    return;
            }
        }
    }

    // Every pair of positions a <= b whose words fit in the phrase together, grouped by their
    // letters, each group in ascending (a, b) order. With it the last two words of a phrase are
    // one lookup instead of a scan. Built only for lists whose pairs are few enough to hold.
    void BuildPairs() {
        constexpr std::size_t kMaxWordsForPairs = 6000;
        constexpr std::size_t kMaxPairs = 3'000'000;
        const std::size_t n = fitting_.size();
        if (n > kMaxWordsForPairs)
            return;
        struct Found {
            std::uint32_t a, b, group;
        };
        std::vector<Found> found;
        std::vector<std::uint64_t> keys;
        std::vector<std::uint32_t> slots(1u << 12, 0);
        std::size_t mask = slots.size() - 1;
        std::uint32_t groups = 0;
        std::vector<std::uint8_t> pairLengths;
        auto find = [&](const std::uint64_t* key, bool insert) -> std::uint32_t {
            std::size_t at = HashKey(key, W) & mask;
            while (slots[at] != 0) {
                const std::uint32_t g = slots[at] - 1;
                if (SameKey(&keys[static_cast<std::size_t>(g) * W], key))
                    return g;
                at = (at + 1) & mask;
            }
            if (!insert)
                return UINT32_MAX;
            keys.insert(keys.end(), key, key + W);
            slots[at] = ++groups;
            return groups - 1;
        };
        for (std::size_t x = 0; x < n; ++x) {
            const std::uint32_t a = fitting_[x];
            if (length_[a] == phrase_.length)
                continue;  // complete alone: never extended
            Remainder rem;
            Subtract(phraseRem_, a, rem);
            for (std::size_t y = x; y < n; ++y) {
                const std::uint32_t b = fitting_[y];
                if (length_[b] == 0 || !Fits(rem, b))
                    continue;
                if (found.size() == kMaxPairs)
                    return;  // too many to hold: the last two words are scanned for instead
                std::uint64_t key[W];
                const std::uint64_t* na = &need_[static_cast<std::size_t>(a) * W];
                const std::uint64_t* nb = &need_[static_cast<std::size_t>(b) * W];
                for (unsigned k = 0; k < W; ++k)
                    key[k] = na[k] + nb[k];
                found.push_back({a, b, find(key, true)});
                const auto total = static_cast<std::size_t>(length_[a] + length_[b]);
                if (total >= pairLengths.size())
                    pairLengths.resize(total + 1, 0);
                pairLengths[total] = 1;
                if (groups * 2 > slots.size()) {
                    // Grow the slot table and place every group again.
                    slots.assign(slots.size() * 2, 0);
                    mask = slots.size() - 1;
                    for (std::uint32_t g = 0; g < groups; ++g) {
                        std::size_t at = HashKey(&keys[static_cast<std::size_t>(g) * W], W) & mask;
                        while (slots[at] != 0)
                            at = (at + 1) & mask;
                        slots[at] = g + 1;
                    }
                }
            }
        }
        pairStart_.assign(static_cast<std::size_t>(groups) + 1, 0);
        for (const Found& f : found)
            ++pairStart_[f.group + 1];
        for (std::size_t g = 1; g < pairStart_.size(); ++g)
            pairStart_[g] += pairStart_[g - 1];
        std::vector<std::uint32_t> fill(pairStart_.begin(), pairStart_.end() - 1);
        pairs_.assign(found.size() * 2, 0);
        for (const Found& f : found) {
            const std::uint32_t at = fill[f.group]++;
            pairs_[2 * static_cast<std::size_t>(at)] = f.a;
            pairs_[2 * static_cast<std::size_t>(at) + 1] = f.b;
        }
        FillKeyTable(keys, groups, pairTable_, pairMask_);
        hasPairLength_ = std::move(pairLengths);
        havePairs_ = true;
    }

    // `chosen` words are chosen and two more may follow, from position `from` on: records the
    // one-word completions and the pairs that make up `rem`, in ascending order of positions.
    void LastTwoByPairs(int chosen, const Remainder& rem, std::uint32_t from) {
        ++work_;
        const auto at = static_cast<std::size_t>(chosen);
        // One word that completes the phrase.
        const std::uint32_t* single = nullptr;
        const std::uint32_t* singleEnd = nullptr;
        const bool singleLength =
            rem.length < hasLength_.size() && hasLength_[static_cast<std::size_t>(rem.length)];
        const std::uint32_t g1 =
            singleLength ? FindKey(singleTable_, singleMask_, rem.lanes) : UINT32_MAX;
        if (g1 != UINT32_MAX) {
            single = members_.data() + groupStart_[g1];
            singleEnd = members_.data() + groupStart_[g1 + 1];
            single = std::lower_bound(single, singleEnd, from);
        }
        // Two words that do.
        const std::uint32_t* pair = nullptr;
        const std::uint32_t* pairEnd = nullptr;
        const bool pairLength = rem.length < hasPairLength_.size() &&
                                hasPairLength_[static_cast<std::size_t>(rem.length)];
        const std::uint32_t g2 =
            pairLength ? FindKey(pairTable_, pairMask_, rem.lanes) : UINT32_MAX;
        if (g2 != UINT32_MAX) {
            pair = pairs_.data() + 2 * static_cast<std::size_t>(pairStart_[g2]);
            pairEnd = pairs_.data() + 2 * static_cast<std::size_t>(pairStart_[g2 + 1]);
            // First pair whose first word is at `from` or later.
            std::size_t lo = 0;
            std::size_t hi = static_cast<std::size_t>(pairEnd - pair) / 2;
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (pair[2 * mid] < from)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            pair += 2 * lo;
        }
        while (single != singleEnd || pair != pairEnd) {
            if (pair == pairEnd || (single != singleEnd && *single < pair[0])) {
                if (length_[*single] == rem.length) {
                    pos_[at] = *single;
                    if (!Record(chosen + 1))
                        return;
                }
                ++single;
            } else {
                pos_[at] = pair[0];
                pos_[at + 1] = pair[1];
                if (!Record(chosen + 2))
                    return;
                pair += 2;
            }
        }
    }

    // `chosen` words are chosen and two more may follow: tries every entry of in[from..to) that
    // fits in `rem` as the next word and looks up the last one, without building a list.
    void LastTwo(int chosen, const Remainder& rem, const std::uint32_t* in, std::size_t from,
                 std::size_t to) {
        const auto at = static_cast<std::size_t>(chosen);
        work_ += to - from;
        for (std::size_t u = from; u < to; ++u) {
            const std::uint32_t c = in[u];
            if (!Fits(rem, c))
                continue;
            pos_[at] = c;
            if (length_[c] == rem.length) {
                if (!Record(chosen + 1))
                    return;
                continue;
            }
            Remainder next;
            Subtract(rem, c, next);
            LastWord(chosen + 1, next, c);
            if (ended_)
                return;
        }
    }

    // `chosen` words are chosen; records every word from position `from` on whose letters are
    // exactly `rem`.
    void LastWord(int chosen, const Remainder& rem, std::uint32_t from) {
        ++work_;
        if (rem.length >= hasLength_.size() || !hasLength_[static_cast<std::size_t>(rem.length)])
            return;
        const std::uint32_t g = FindKey(singleTable_, singleMask_, rem.lanes);
        if (g == UINT32_MAX)
            return;
        const auto at = static_cast<std::size_t>(chosen);
        for (std::uint32_t m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
            if (members_[m] < from || length_[members_[m]] != rem.length)
                continue;
            pos_[at] = members_[m];
            if (!Record(chosen + 1))
                return;
        }
    }

    bool Record(int count) {
        out_.phrases.push(pos_.data(), count);
        if (options_.onRecord)
            options_.onRecord(out_.phrases, out_.phrases.size() - 1);
        if (out_.phrases.size() >= options_.maxPhrases) {
            out_.end = SearchEnd::LimitReached;
            ended_ = true;
            return false;
        }
        return true;
    }

    // Long subtrees give the user interface its turn, and a stop its chance, now and then.
    void Pulse() {
        nextPulse_ = work_ + kPulseWork;
        const std::uint64_t now = ctx_.NowMs();
        if (now - lastYield_ < options_.yieldSliceMs)
            return;
        ctx_.Yield();
        lastYield_ = ctx_.NowMs();
        if (ctx_.StopRequested())
            Abort();
    }

    void Abort() {
        ctx_.Log("");
        ctx_.Log("Search aborted");
        ctx_.SetStatus("Search aborted");
        out_.end = SearchEnd::Stopped;
        ended_ = true;
    }

    const WordList& words_;
    const PhraseLetters& phrase_;
    const PhraseSearchOptions& options_;
    RunContext& ctx_;
    PhraseSearchResult& out_;

    std::size_t n_ = 0;
    int maxWords_ = 1;
    std::array<int, 26> laneOf_{};
    Remainder phraseRem_{};
    std::vector<std::uint64_t> need_;    // W lanes words per position
    std::vector<std::uint64_t> length_;  // characters per position
    std::vector<std::uint8_t> fitsAlone_;
    std::vector<std::uint32_t> fitting_;  // positions of the words that fit alone, ascending
    std::uint64_t maxLength_ = 0;
    bool anyImpure_ = false;
    bool useLookup_ = false;

    // Pure words grouped by their letters: open addressing from letters to a group, and the
    // group's positions in ascending order.
    std::vector<std::uint32_t> slots_;
    std::size_t slotMask_ = 0;
    std::vector<std::uint64_t> groupKey_;
    std::vector<KeySlot> singleTable_;
    std::size_t singleMask_ = 0;
    std::vector<std::uint32_t> groupStart_;
    std::vector<std::uint32_t> members_;
    std::vector<std::uint8_t> hasLength_;

    // Pairs of words grouped by their letters (see BuildPairs).
    bool havePairs_ = false;
    std::vector<KeySlot> pairTable_;
    std::size_t pairMask_ = 0;
    std::vector<std::uint32_t> pairStart_;
    std::vector<std::uint32_t> pairs_;  // (a, b) per pair
    std::vector<std::uint8_t> hasPairLength_;

    std::array<std::vector<std::uint32_t>, 5> cand_;
    std::array<std::uint32_t, 5> pos_{};
    bool ended_ = false;
    std::uint64_t work_ = 0;
    std::uint64_t nextPulse_ = kPulseWork;
    std::uint64_t lastYield_ = 0;
};

template <unsigned LaneBits, unsigned W>
void RunSearcher(const WordList& words, const PhraseLetters& phrase,
                 const PhraseSearchOptions& options, RunContext& ctx, PhraseSearchResult& out) {
    Searcher<LaneBits, W> searcher(words, phrase, options, ctx, out);
    searcher.Run();
}

}  // namespace

PhraseSearchResult SearchPhrases(const WordList& words, const PhraseLetters& phrase,
                                 const PhraseSearchOptions& options, RunContext& ctx) {
    PhraseSearchResult out;
    out.phrases = PhraseTable(std::clamp(options.maxWords, 1, 5));
    std::uint64_t maxCount = 0;
    unsigned letters = 0;
    for (std::uint64_t c : phrase.counts) {
        maxCount = std::max(maxCount, c);
        if (c > 0)
            ++letters;
    }
    if (maxCount <= 127) {
        switch ((letters + 7) / 8) {
            case 0:
            case 1:
                RunSearcher<8, 1>(words, phrase, options, ctx, out);
                break;
            case 2:
                RunSearcher<8, 2>(words, phrase, options, ctx, out);
                break;
            case 3:
                RunSearcher<8, 3>(words, phrase, options, ctx, out);
                break;
            default:
                RunSearcher<8, 4>(words, phrase, options, ctx, out);
                break;
        }
    } else if (maxCount <= 32767) {
        RunSearcher<16, 7>(words, phrase, options, ctx, out);
    } else if (maxCount <= 0x7FFFFFFF) {
        RunSearcher<32, 13>(words, phrase, options, ctx, out);
    } else {
        // Two thousand million of one letter: no text of that size reaches the search.
        PhraseLetters clamped = phrase;
        for (auto& c : clamped.counts)
            c = std::min<std::uint64_t>(c, 0x7FFFFFFF);
        RunSearcher<32, 13>(words, clamped, options, ctx, out);
    }
    return out;
}

}  // namespace letterloom
