#include "anagram/phrase_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "anagram/rarity_order.h"
#include "anagram/work_split.h"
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

int MachineWorkers() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min(n, 256u));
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

// The progress after first position i of n: the pairs of positions whose first lies at i or
// before, in per cent of all pairs, truncated; 100 when there are no pairs.
std::uint64_t ProgressPercent(std::uint64_t i, std::uint64_t n) {
    const std::uint64_t total = n > 0 ? n * (n - 1) / 2 : 0;
    if (total == 0)
        return 100;
    // The pairs whose first position lies after i.
    const std::uint64_t after = n - 1 - i;
    const std::uint64_t done = total - (after > 0 ? after * (after - 1) / 2 : 0);
    return static_cast<std::uint64_t>(100.0 * static_cast<double>(done) /
                                      static_cast<double>(total));
}

// base to the power of a small whole number (1 for 0 and less).
double Power(double base, int power) {
    double p = 1.0;
    for (int k = 0; k < power; ++k)
        p *= base;
    return p;
}

// Phrases whose letters may be combined in at most this many ways have their last-word tables
// indexed by those letters directly (see Tables::index); longer ones use hash tables.
constexpr std::uint64_t kMaxDirectIndex = std::uint64_t{1} << 22;
// The pair table is built for lists of at most this many words and holds at most this many pairs.
constexpr std::size_t kMaxWordsForPairs = 6000;
constexpr std::size_t kMaxPairs = 3'000'000;

// What a walk asks of the one who runs it.
class WalkHooks {
  public:
    // `table` holds as many rows as it was allowed: returns how many it may hold now (more than
    // it holds), or 0 to end the walk.
    virtual std::uint64_t Full(const PhraseTable& table) = 0;
    // Called now and then during long walks; false ends the walk.
    virtual bool Pulse() = 0;

  protected:
    ~WalkHooks() = default;
};

// Everything about the words and the phrase that the search looks up. Built once per search and
// only read afterwards, by every worker at once.
template <unsigned LaneBits, unsigned W>
class Tables {
  public:
    static constexpr std::uint64_t kHigh = HighBits(LaneBits);
    static constexpr unsigned kLanesPerWord = 64 / LaneBits;
    static constexpr unsigned kWords = W;

    struct Remainder {
        std::uint64_t lanes[W];
        std::uint64_t length;
        // The letters as one number, each letter a digit of base (its count in the phrase + 1):
        // subtracting a word's number subtracts its letters.
        std::uint64_t index;
        std::uint64_t score;  // the sum of the letters' rarities
    };
    // Positions in ascending order (pairs: two per entry).
    struct Range {
        const std::uint32_t* begin = nullptr;
        const std::uint32_t* end = nullptr;
    };

    // `workers` threads may share the building.
    Tables(const WordList& words, const PhraseLetters& phrase, int wordsWanted, int workers)
        : n(words.size()),
          maxWords(std::clamp(wordsWanted, 1, 5)),
          phraseLength(phrase.length),
          workers_(workers) {
        Prepare(words, phrase);
    }

    bool Fits(const Remainder& rem, std::uint32_t c) const {
        // A word of letters only is no longer than its letters: when every word is one, the
        // letter test decides alone.
        if (!pure && length[c] > rem.length)
            return false;
        const std::uint64_t* need = &needs[static_cast<std::size_t>(c) * W];
        std::uint64_t ok = kHigh;
        for (unsigned k = 0; k < W; ++k)
            ok &= (rem.lanes[k] | kHigh) - need[k];
        return (ok & kHigh) == kHigh;
    }

    // What the search reads of fitting word x, in one place: the word's letters as a remainder.
    struct Entry {
        Remainder letters;
        std::uint32_t position;
    };

    // rem less fitting word x.
    void SubtractEntry(const Remainder& rem, const Entry& e, Remainder& next) const {
        for (unsigned k = 0; k < W; ++k)
            next.lanes[k] = rem.lanes[k] - e.letters.lanes[k];
        next.length = rem.length - e.letters.length;
        next.index = rem.index - e.letters.index;
        next.score = rem.score - e.letters.score;
    }

    void Subtract(const Remainder& rem, std::uint32_t c, Remainder& next) const {
        const std::uint64_t* need = &needs[static_cast<std::size_t>(c) * W];
        for (unsigned k = 0; k < W; ++k)
            next.lanes[k] = rem.lanes[k] - need[k];
        next.length = rem.length - length[c];
        next.index = rem.index - index[c];
        next.score = rem.score - score[c];
    }

    // The top bit of every lane of x that is not zero.
    static std::uint64_t NonZeroLanes(std::uint64_t x) {
        return (((x & ~kHigh) + ~kHigh) | x) & kHigh;
    }

    // True when no word (and, withPairs, no pair either) has exactly the letters `rem`: a look
    // at a small bit table that saves most lookups their trip to the large ones.
    bool NoneAt(const Remainder& rem, bool withPairs) const {
        if (!direct)
            return false;
        const std::vector<std::uint64_t>& bits = withPairs ? anyAt : singleAt;
        return ((bits[static_cast<std::size_t>(rem.index / 64)] >> (rem.index % 64)) & 1) == 0;
    }

    // True when no word and no pair with exactly the letters `rem` begins at position `from` or
    // later (direct tables; otherwise false).
    bool NoneFrom(const Remainder& rem, std::uint32_t from) const {
        if (!direct)
            return false;
        const Starts& at = directStart[static_cast<std::size_t>(rem.index)];
        return at.lastSingle < from && at.lastPair < from;
    }

    // The words whose letters are exactly `rem`.
    Range Singles(const Remainder& rem) const {
        if (direct) {
            const std::size_t at = static_cast<std::size_t>(rem.index);
            return {members.data() + directStart[at].single,
                    members.data() + directStart[at + 1].single};
        }
        if (rem.length >= hasLength.size() || !hasLength[static_cast<std::size_t>(rem.length)])
            return {};
        const std::uint32_t g = FindKey(singleTable, singleMask, rem.lanes);
        if (g == UINT32_MAX)
            return {};
        return {members.data() + groupStart[g], members.data() + groupStart[g + 1]};
    }

    // The pairs of words whose letters together are exactly `rem`, in ascending order.
    Range Pairs(const Remainder& rem) const {
        if (direct) {
            const std::size_t at = static_cast<std::size_t>(rem.index);
            return {pairs.data() + 2 * static_cast<std::size_t>(directStart[at].pair),
                    pairs.data() + 2 * static_cast<std::size_t>(directStart[at + 1].pair)};
        }
        if (rem.length >= hasPairLength.size() ||
            !hasPairLength[static_cast<std::size_t>(rem.length)])
            return {};
        const std::uint32_t g = FindKey(pairTable, pairMask, rem.lanes);
        if (g == UINT32_MAX)
            return {};
        return {pairs.data() + 2 * static_cast<std::size_t>(pairStart[g]),
                pairs.data() + 2 * static_cast<std::size_t>(pairStart[g + 1])};
    }

    std::size_t n;  // entries of the word list
    int maxWords;
    std::uint64_t phraseLength;
    Remainder phraseRem{};
    std::vector<std::uint64_t> needs;   // W lane words per position
    std::vector<std::uint64_t> length;  // characters per position
    std::vector<std::uint64_t> index;   // letters as a number per position (direct tables only)
    std::vector<std::uint64_t> score;   // rarity score per position
    std::vector<std::uint8_t> fitsAlone;
    std::vector<std::uint32_t> fitting;  // positions of the words that fit alone, ascending
    std::vector<Entry> entries;          // per fitting word
    std::uint64_t maxLength = 0;
    // Every fitting word is made of letters A-Z only. The last word of a phrase is then found by
    // looking its letters up rather than by scanning; any other character makes the search scan.
    bool pure = true;
    bool havePairs = false;
    // The fitting words stand in descending order of their rarity scores (the order the anagram
    // run gives the default dictionaries), none of them empty. The words of a phrase then stand
    // in descending order of score too, and since a phrase's scores add up to the phrase's, the
    // first of k words still to come scores at least 1/k of what is left: the words after the
    // last one that does cannot start the rest, nor can any word after them.
    bool ordered = false;

    // Pure lists: sets of fitting words as bits over their indices in `fitting`, setWords words
    // each. Row laneStart[l] + k of letterSets holds the words with at most k of the letter of
    // lane l; laneMask[x] tells the lanes of the letters of fitting word x.
    bool useSets = false;
    std::size_t setWords = 0;
    std::vector<std::uint64_t> letterSets;
    std::vector<std::size_t> laneStart;
    std::vector<std::uint32_t> laneMask;

    // The fitting words from index x on that fit in the phrase together with fitting word x, as
    // their indexes (useSets only).
    void Followers(std::size_t x, std::vector<std::uint32_t>& out) const {
        out.clear();
        Remainder rem;
        SubtractEntry(phraseRem, entries[x], rem);
        for (std::size_t w = x / 64; w < setWords; ++w) {
            std::uint64_t bits = ~std::uint64_t{0};
            for (std::uint32_t m = laneMask[x]; m != 0; m &= m - 1) {
                const auto lane = static_cast<unsigned>(std::countr_zero(m));
                bits &=
                    letterSets[(laneStart[lane] + static_cast<std::size_t>(LaneCount(rem, lane))) *
                                   setWords +
                               w];
            }
            for (; bits != 0; bits &= bits - 1) {
                const std::size_t y = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                if (y >= x && y < fitting.size())
                    out.push_back(static_cast<std::uint32_t>(y));
            }
        }
    }

    static std::uint64_t LaneCount(const Remainder& rem, unsigned lane) {
        constexpr std::uint64_t kLaneMask =
            LaneBits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << LaneBits) - 1;
        return (rem.lanes[lane / kLanesPerWord] >> ((lane % kLanesPerWord) * LaneBits)) & kLaneMask;
    }

  private:
    struct KeySlot {
        std::uint64_t key[W] = {};
        std::uint32_t group = 0;  // group + 1; 0: empty
    };
    struct Starts {
        std::uint32_t single = 0;
        std::uint32_t pair = 0;
        // The last word, and the first word of the last pair, of the combination (0: none).
        std::uint32_t lastSingle = 0;
        std::uint32_t lastPair = 0;
    };

    void Prepare(const WordList& words, const PhraseLetters& phrase) {
        std::array<int, 26> laneOf{};
        std::array<std::uint64_t, 26> radix{};
        int lane = 0;
        std::uint64_t combinations = 1;
        direct = true;
        for (std::size_t letter = 0; letter < 26; ++letter) {
            laneOf[letter] = phrase.counts[letter] > 0 ? lane++ : -1;
            if (phrase.counts[letter] == 0)
                continue;
            radix[letter] = combinations;
            if (combinations > kMaxDirectIndex / (phrase.counts[letter] + 1)) {
                direct = false;
            } else {
                combinations *= phrase.counts[letter] + 1;
            }
        }
        for (unsigned k = 0; k < W; ++k)
            phraseRem.lanes[k] = 0;
        for (std::size_t letter = 0; letter < 26; ++letter) {
            if (laneOf[letter] >= 0)
                AddToLane(phraseRem.lanes, laneOf[letter], phrase.counts[letter]);
        }
        phraseRem.length = phrase.length;
        phraseRem.index = direct ? combinations - 1 : 0;
        phraseRem.score = 0;
        std::array<std::uint64_t, 26> weight{};
        for (std::size_t letter = 0; letter < 26; ++letter) {
            weight[letter] = LetterRarity(static_cast<char>('A' + letter));
            phraseRem.score += phrase.counts[letter] * weight[letter];
        }

        needs.assign(n * W, 0);
        length.assign(n, 0);
        index.assign(n, 0);
        score.assign(n, 0);
        fitsAlone.assign(n, 0);
        std::array<std::uint64_t, 26> counts{};
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view w = words[i];
            const std::uint64_t len = CharLength(w);
            length[i] = len;
            if (len > phrase.length)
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
            for (std::size_t letter = 0; letter < 26 && fits; ++letter)
                fits = counts[letter] <= phrase.counts[letter];
            if (!fits)
                continue;
            fitsAlone[i] = 1;
            fitting.push_back(static_cast<std::uint32_t>(i));
            for (std::size_t letter = 0; letter < 26; ++letter) {
                if (counts[letter] == 0)
                    continue;
                AddToLane(&needs[i * W], laneOf[letter], counts[letter]);
                score[i] += counts[letter] * weight[letter];
                if (direct)
                    index[i] += counts[letter] * radix[letter];
            }
            if (letters != len)
                pure = false;
            maxLength = std::max(maxLength, len);
        }
        if (!pure)
            return;
        ordered = true;
        for (std::size_t x = 0; x < fitting.size() && ordered; ++x) {
            ordered =
                length[fitting[x]] > 0 && (x == 0 || score[fitting[x]] <= score[fitting[x - 1]]);
        }
        entries.resize(fitting.size());
        for (std::size_t x = 0; x < fitting.size(); ++x) {
            const std::uint32_t c = fitting[x];
            Entry& e = entries[x];
            std::copy(&needs[static_cast<std::size_t>(c) * W],
                      &needs[static_cast<std::size_t>(c) * W] + W, e.letters.lanes);
            e.letters.length = length[c];
            e.letters.index = index[c];
            e.letters.score = score[c];
            e.position = c;
        }
        BuildLetterSets(phrase, laneOf);
        if (direct) {
            directStart.assign(static_cast<std::size_t>(combinations) + 1, Starts{});
            BuildDirectSingles();
        } else {
            BuildHashedSingles();
        }
        // Two words looked up at once pay for the table only where more than two words are
        // chosen before them; with three words a scan of the second word costs the same as
        // building the table would.
        if (maxWords >= 4)
            BuildPairs();
        if (direct) {
            const std::size_t combos = directStart.size() - 1;
            for (std::size_t g = 0; g < combos; ++g) {
                Starts& at = directStart[g];
                const Starts& next = directStart[g + 1];
                at.lastSingle = next.single > at.single ? members[next.single - 1] : 0;
                at.lastPair = next.pair > at.pair ? pairs[2 * std::size_t{next.pair - 1}] : 0;
            }
            singleAt.assign((combos + 63) / 64, 0);
            anyAt.assign((combos + 63) / 64, 0);
            for (std::size_t g = 0; g < combos; ++g) {
                const bool single = directStart[g].single != directStart[g + 1].single;
                const bool pair = directStart[g].pair != directStart[g + 1].pair;
                singleAt[g / 64] |= std::uint64_t{single} << (g % 64);
                anyAt[g / 64] |= std::uint64_t{single || pair} << (g % 64);
            }
        }
    }

    void BuildLetterSets(const PhraseLetters& phrase, const std::array<int, 26>& laneOf) {
        constexpr std::size_t kMaxSetBytes = std::size_t{64} << 20;
        const std::size_t count = fitting.size();
        if (count == 0)
            return;
        setWords = (count + 63) / 64;
        std::size_t rows = 0;
        laneStart.clear();
        std::vector<std::uint64_t> full;
        for (std::size_t letter = 0; letter < 26; ++letter) {
            if (laneOf[letter] < 0)
                continue;
            laneStart.push_back(rows);
            full.push_back(phrase.counts[letter]);
            rows += static_cast<std::size_t>(phrase.counts[letter]) + 1;
            if (rows * setWords * 8 > kMaxSetBytes)
                return;  // the words are scanned for instead
        }
        letterSets.assign(rows * setWords, 0);
        laneMask.assign(count, 0);
        Remainder one{};
        for (std::size_t lane = 0; lane < laneStart.size(); ++lane) {
            // Row k: the words with k of the letter, then every row or-ed into the next.
            std::uint64_t* base = letterSets.data() + laneStart[lane] * setWords;
            for (std::size_t x = 0; x < count; ++x) {
                const std::uint64_t* need = &needs[static_cast<std::size_t>(fitting[x]) * W];
                std::copy(need, need + W, one.lanes);
                const std::uint64_t k = LaneCount(one, static_cast<unsigned>(lane));
                base[static_cast<std::size_t>(k) * setWords + x / 64] |= std::uint64_t{1}
                                                                         << (x % 64);
                if (k > 0 && lane < 32)
                    laneMask[x] |= std::uint32_t{1} << lane;
            }
            for (std::uint64_t k = 1; k <= full[lane]; ++k) {
                std::uint64_t* row = base + static_cast<std::size_t>(k) * setWords;
                const std::uint64_t* before = row - setWords;
                for (std::size_t w = 0; w < setWords; ++w)
                    row[w] |= before[w];
            }
        }
        useSets = laneStart.size() <= 32;
    }

    static void AddToLane(std::uint64_t* lanes, int lane, std::uint64_t count) {
        const auto l = static_cast<unsigned>(lane);
        lanes[l / kLanesPerWord] += count << ((l % kLanesPerWord) * LaneBits);
    }

    void BuildDirectSingles() {
        for (std::uint32_t i : fitting)
            ++directStart[static_cast<std::size_t>(index[i]) + 1].single;
        for (std::size_t g = 1; g < directStart.size(); ++g)
            directStart[g].single += directStart[g - 1].single;
        members.assign(directStart.back().single, 0);
        std::vector<std::uint32_t> fill(directStart.size() - 1);
        for (std::size_t g = 0; g + 1 < directStart.size(); ++g)
            fill[g] = directStart[g].single;
        for (std::uint32_t i : fitting)
            members[fill[static_cast<std::size_t>(index[i])]++] = i;
    }

    void BuildHashedSingles() {
        hasLength.assign(static_cast<std::size_t>(maxLength) + 1, 0);
        std::vector<std::uint64_t> keys;
        std::vector<std::uint32_t> groupOf(fitting.size(), 0);
        std::vector<std::uint32_t> groupSize;
        std::vector<std::uint32_t> slots;
        std::size_t mask = 0;
        for (std::size_t x = 0; x < fitting.size(); ++x) {
            const std::uint32_t i = fitting[x];
            groupOf[x] = FindOrAdd(&needs[static_cast<std::size_t>(i) * W], keys, slots, mask);
            if (groupOf[x] == groupSize.size())
                groupSize.push_back(0);
            ++groupSize[groupOf[x]];
            hasLength[static_cast<std::size_t>(length[i])] = 1;
        }
        groupStart.assign(groupSize.size() + 1, 0);
        for (std::size_t g = 0; g < groupSize.size(); ++g)
            groupStart[g + 1] = groupStart[g] + groupSize[g];
        members.assign(groupStart.back(), 0);
        std::vector<std::uint32_t> fill(groupStart.begin(), groupStart.end() - 1);
        for (std::size_t x = 0; x < fitting.size(); ++x)
            members[fill[groupOf[x]]++] = fitting[x];
        FillKeyTable(keys, static_cast<std::uint32_t>(groupSize.size()), singleTable, singleMask);
    }

    // The group of `key`, a new one numbered after the others when it is not there yet. `slots`
    // is an open-addressing table of group + 1 that grows as groups are added.
    static std::uint32_t FindOrAdd(const std::uint64_t* key, std::vector<std::uint64_t>& keys,
                                   std::vector<std::uint32_t>& slots, std::size_t& mask) {
        const auto groups = static_cast<std::uint32_t>(keys.size() / W);
        if (slots.empty() || (static_cast<std::size_t>(groups) + 1) * 2 > slots.size()) {
            // Grow the slot table and place every group again.
            slots.assign(slots.empty() ? 1u << 10 : slots.size() * 2, 0);
            mask = slots.size() - 1;
            for (std::uint32_t g = 0; g < groups; ++g) {
                std::size_t at = HashKey(&keys[static_cast<std::size_t>(g) * W], W) & mask;
                while (slots[at] != 0)
                    at = (at + 1) & mask;
                slots[at] = g + 1;
            }
        }
        std::size_t at = HashKey(key, W) & mask;
        while (slots[at] != 0) {
            const std::uint32_t g = slots[at] - 1;
            if (SameKey(&keys[static_cast<std::size_t>(g) * W], key))
                return g;
            at = (at + 1) & mask;
        }
        keys.insert(keys.end(), key, key + W);
        slots[at] = groups + 1;
        return groups;
    }

    // Every pair of positions a <= b whose words fit in the phrase together, grouped by their
    // letters, each group in ascending (a, b) order. With it the last two words of a phrase are
    // one lookup instead of a scan. Built only for lists whose pairs are few enough to hold.
    void BuildPairs() {
        const std::size_t count = fitting.size();
        if (count > kMaxWordsForPairs)
            return;
        struct Found {
            std::uint32_t a, b, group;
        };
        // The pairs found, in (a, b) order: the parts' lists one after the other.
        std::vector<std::vector<Found>> foundParts(1);
        std::vector<std::uint64_t> keys;
        std::vector<std::uint32_t> slots;
        std::size_t mask = 0;
        std::vector<std::uint8_t> pairLengths;
        if (direct && useSets) {
            // The partners of each first word are the bits of its followers' set; the parts of
            // the first words are cut so that each has about as many candidates to try.
            const int parts = PartsFor(count, workers_, 256);
            std::vector<std::vector<Found>> partFound(static_cast<std::size_t>(parts));
            std::vector<std::size_t> partStart(static_cast<std::size_t>(parts) + 1, count);
            for (int k = 0; k < parts; ++k) {
                const double share = 1.0 - static_cast<double>(k) / parts;
                partStart[static_cast<std::size_t>(k)] =
                    static_cast<std::size_t>(static_cast<double>(count) * (1.0 - std::sqrt(share)));
            }
            std::atomic<bool> tooMany{false};
            RunParts(parts, [&](int part) {
                std::vector<Found>& mine = partFound[static_cast<std::size_t>(part)];
                std::vector<std::uint32_t> followers;
                const std::size_t last = partStart[static_cast<std::size_t>(part) + 1];
                for (std::size_t x = partStart[static_cast<std::size_t>(part)]; x < last; ++x) {
                    const std::uint32_t a = fitting[x];
                    if (length[a] == phraseLength)
                        continue;
                    Followers(x, followers);
                    for (std::uint32_t y : followers) {
                        const std::uint32_t b = fitting[y];
                        if (length[b] == 0)
                            continue;
                        mine.push_back({a, b, static_cast<std::uint32_t>(index[a] + index[b])});
                    }
                    if (mine.size() > kMaxPairs || tooMany.load(std::memory_order_relaxed)) {
                        tooMany.store(true, std::memory_order_relaxed);
                        return;
                    }
                }
            });
            std::size_t total = 0;
            for (const std::vector<Found>& part : partFound)
                total += part.size();
            if (tooMany.load() || total > kMaxPairs)
                return;  // too many to hold: the last two words are scanned for instead
            foundParts.swap(partFound);
        }
        std::vector<Found>& found = foundParts[0];
        for (std::size_t x = 0; x < count && !(direct && useSets); ++x) {
            const std::uint32_t a = fitting[x];
            if (length[a] == phraseLength)
                continue;  // complete alone: never extended
            Remainder rem;
            Subtract(phraseRem, a, rem);
            for (std::size_t y = x; y < count; ++y) {
                const std::uint32_t b = fitting[y];
                if (length[b] == 0 || !Fits(rem, b))
                    continue;
                if (found.size() == kMaxPairs)
                    return;  // too many to hold: the last two words are scanned for instead
                std::uint32_t group;
                if (direct) {
                    group = static_cast<std::uint32_t>(index[a] + index[b]);
                } else {
                    std::uint64_t key[W];
                    const std::uint64_t* na = &needs[static_cast<std::size_t>(a) * W];
                    const std::uint64_t* nb = &needs[static_cast<std::size_t>(b) * W];
                    for (unsigned k = 0; k < W; ++k)
                        key[k] = na[k] + nb[k];
                    group = FindOrAdd(key, keys, slots, mask);
                    const auto total = static_cast<std::size_t>(length[a] + length[b]);
                    if (total >= pairLengths.size())
                        pairLengths.resize(total + 1, 0);
                    pairLengths[total] = 1;
                }
                found.push_back({a, b, group});
            }
        }
        // Group by group in one counting pass; the pairs keep their (a, b) order within a group.
        std::vector<std::uint32_t> fill;
        if (direct) {
            for (const std::vector<Found>& part : foundParts)
                for (const Found& f : part)
                    ++directStart[static_cast<std::size_t>(f.group) + 1].pair;
            for (std::size_t g = 1; g < directStart.size(); ++g)
                directStart[g].pair += directStart[g - 1].pair;
            fill.resize(directStart.size() - 1);
            for (std::size_t g = 0; g + 1 < directStart.size(); ++g)
                fill[g] = directStart[g].pair;
        } else {
            const std::size_t groups = keys.size() / W;
            pairStart.assign(groups + 1, 0);
            for (const std::vector<Found>& part : foundParts)
                for (const Found& f : part)
                    ++pairStart[f.group + 1];
            for (std::size_t g = 1; g < pairStart.size(); ++g)
                pairStart[g] += pairStart[g - 1];
            fill.assign(pairStart.begin(), pairStart.end() - 1);
            FillKeyTable(keys, static_cast<std::uint32_t>(groups), pairTable, pairMask);
            hasPairLength = std::move(pairLengths);
        }
        std::size_t pairCount = 0;
        for (const std::vector<Found>& part : foundParts)
            pairCount += part.size();
        pairs.assign(pairCount * 2, 0);
        for (const std::vector<Found>& part : foundParts) {
            for (const Found& f : part) {
                const std::uint32_t at = fill[f.group]++;
                pairs[2 * static_cast<std::size_t>(at)] = f.a;
                pairs[2 * static_cast<std::size_t>(at) + 1] = f.b;
            }
        }
        havePairs = true;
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

    int workers_ = 1;
    bool direct = false;
    // Direct tables: where the words and the pairs of each letter combination begin.
    std::vector<Starts> directStart;
    std::vector<std::uint64_t> singleAt;  // a bit per letter combination: any word
    std::vector<std::uint64_t> anyAt;     // any word or pair
    // Hash tables: from letters to a group, and where each group's words and pairs begin.
    std::vector<KeySlot> singleTable;
    std::size_t singleMask = 0;
    std::vector<std::uint32_t> groupStart;
    std::vector<std::uint8_t> hasLength;
    std::vector<KeySlot> pairTable;
    std::size_t pairMask = 0;
    std::vector<std::uint32_t> pairStart;
    std::vector<std::uint8_t> hasPairLength;

    std::vector<std::uint32_t> members;  // the words of each letter combination, ascending
    std::vector<std::uint32_t> pairs;    // (a, b) per pair, ascending within each combination
};

// Walks the combinations below given first words and records the phrases into one table. Each
// worker has its own walker; the walker only reads the tables.
template <class T>
class Walker {
  public:
    using Remainder = typename T::Remainder;

    Walker(const T& tables, WalkHooks& hooks) : t_(tables), hooks_(hooks) {
        for (int d = 1; d < t_.maxWords; ++d) {
            if (t_.useSets) {
                sets_[static_cast<std::size_t>(d)].resize(t_.setWords);
            } else {
                cand_[static_cast<std::size_t>(d)].resize(t_.fitting.size());
            }
        }
    }

    // Phrases go to `out`, which may take `allowance` rows before the hooks are asked for more.
    void Output(PhraseTable& out, std::uint64_t allowance) {
        out_ = &out;
        allowance_ = allowance;
        ended_ = false;
    }
    bool ended() const { return ended_; }

    // Records the word at position i when it is the whole phrase; true then (such a word is never
    // extended).
    bool Alone(std::uint32_t i) {
        if (t_.length[i] != t_.phraseLength)
            return false;
        pos_[0] = i;
        Record(1);
        return true;
    }

    // The phrases whose first word is at position i (fitting[fi]) and whose second word is at a
    // position in [lo, hi).
    void Below(std::uint32_t i, std::size_t fi, std::uint32_t lo, std::uint32_t hi) {
        const std::vector<std::uint32_t>& fitting = t_.fitting;
        const int maxWords = t_.maxWords;
        pos_[0] = i;
        if (t_.ordered && t_.score[i] * static_cast<std::uint64_t>(maxWords) < t_.phraseRem.score)
            return;
        Remainder rem;
        t_.Subtract(t_.phraseRem, i, rem);
        if (rem.length > static_cast<std::uint64_t>(maxWords - 1) * t_.maxLength)
            return;
        lo = std::max(lo, i);
        if (maxWords == 2 && t_.pure) {
            LastWord(1, rem, lo, hi);
        } else if (t_.useSets) {
            const auto from = static_cast<std::size_t>(
                std::lower_bound(fitting.begin() + static_cast<std::ptrdiff_t>(fi), fitting.end(),
                                 lo) -
                fitting.begin());
            const auto to = static_cast<std::size_t>(
                std::lower_bound(fitting.begin() + static_cast<std::ptrdiff_t>(from), fitting.end(),
                                 hi) -
                fitting.begin());
            SetLevel(1, rem, nullptr, fi, from, to);
        } else if (maxWords == 3 && t_.pure) {
            const auto from = static_cast<std::size_t>(
                std::lower_bound(fitting.begin() + static_cast<std::ptrdiff_t>(fi), fitting.end(),
                                 lo) -
                fitting.begin());
            const auto to = static_cast<std::size_t>(
                std::lower_bound(fitting.begin() + static_cast<std::ptrdiff_t>(from), fitting.end(),
                                 hi) -
                fitting.begin());
            LastTwo(1, rem, fitting.data(), from, to);
        } else {
            bool covered = true;
            std::uint32_t* cand = cand_[1].data();
            const std::size_t k =
                Filter(fitting.data(), fi, fitting.size(), rem, cand, covered, ListCut(1));
            if (!covered)
                return;
            const auto from = static_cast<std::size_t>(std::lower_bound(cand, cand + k, lo) - cand);
            const auto to =
                static_cast<std::size_t>(std::lower_bound(cand + from, cand + k, hi) - cand);
            Expand(1, rem, from, to, k);
        }
    }

  private:
    // Fit tests between two pulses.
    static constexpr std::uint64_t kPulseWork = 1u << 15;

    // Copies the entries in[from..to) that fit in `rem` to `out` and returns their number.
    // `covered` turns false when some letter still needed occurs in none of them: then nothing
    // below can complete, as long as every word is made of letters only.
    // With `cutWords` k > 0 the entries that cannot be the first of k more words are left out.
    std::size_t Filter(const std::uint32_t* in, std::size_t from, std::size_t to,
                       const Remainder& rem, std::uint32_t* out, bool& covered, int cutWords) {
        constexpr unsigned kWords = T::kWords;
        if (cutWords > 0)
            to = Cut(in, from, to, rem, cutWords);
        std::uint64_t present[kWords] = {};
        std::size_t k = 0;
        for (std::size_t u = from; u < to; ++u) {
            const std::uint32_t c = in[u];
            const bool fits = t_.Fits(rem, c);
            out[k] = c;
            k += fits ? 1 : 0;
            const std::uint64_t keep = fits ? ~std::uint64_t{0} : 0;
            const std::uint64_t* need = &t_.needs[static_cast<std::size_t>(c) * kWords];
            for (unsigned w = 0; w < kWords; ++w)
                present[w] |= need[w] & keep;
        }
        work_ += to - from;
        // Words past the cut may still come later, looked up: the test holds for whole lists.
        if (t_.pure && cutWords == 0) {
            for (unsigned w = 0; w < kWords; ++w) {
                if ((T::NonZeroLanes(rem.lanes[w]) & ~T::NonZeroLanes(present[w])) != 0)
                    covered = false;
            }
        }
        return k;
    }

    // `depth` words are chosen, the last one fitting[last]; chooses the next among the fitting
    // words of indexes [from, to) that fit in `rem`. `parent` is the set of the level before
    // (null at the second word): the words that fit in what was left before the last word, over
    // the indexes from the last word's on; only the letters of the last word can have changed.
    void SetLevel(int depth, const Remainder& rem, const std::uint64_t* parent, std::size_t last,
                  std::size_t from, std::size_t to) {
        const int maxWords = t_.maxWords;
        const std::size_t count = t_.fitting.size();
        // Where the words after the next one are looked up, the set need only cover the choice
        // of the next word; where they are chosen from it too, it runs to the end of the list.
        const bool lookedUp = depth + 2 == maxWords || (depth + 3 == maxWords && t_.havePairs);
        to = CutIndex(from, to, rem, maxWords - depth);
        if (from >= to)
            return;
        const std::size_t end = lookedUp ? to : count;
        std::uint64_t* set = sets_[static_cast<std::size_t>(depth)].data();
        const std::size_t w0 = from / 64;
        const std::size_t w1 = (end + 63) / 64;
        if (parent != nullptr) {
            std::copy(parent + w0, parent + w1, set + w0);
        } else {
            std::fill(set + w0, set + w1, ~std::uint64_t{0});
        }
        set[w0] &= ~std::uint64_t{0} << (from % 64);
        if (end % 64 != 0)
            set[w1 - 1] &= (std::uint64_t{1} << (end % 64)) - 1;
        std::uint64_t lanes = 0;
        for (std::uint32_t m = t_.laneMask[last]; m != 0; m &= m - 1) {
            const auto lane = static_cast<unsigned>(std::countr_zero(m));
            const std::uint64_t k = T::LaneCount(rem, lane);
            const std::uint64_t* row =
                t_.letterSets.data() +
                (t_.laneStart[lane] + static_cast<std::size_t>(k)) * t_.setWords;
            for (std::size_t w = w0; w < w1; ++w)
                set[w] &= row[w];
            ++lanes;
        }
        work_ += (w1 - w0) * (lanes + 1);
        if (!lookedUp && !Covered(rem, set, w0, w1))
            return;
        const auto wordsLeftAfter = static_cast<std::uint64_t>(maxWords - depth - 1);
        const auto d = static_cast<std::size_t>(depth);
        for (std::size_t w = w0; w < w1; ++w) {
            for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1) {
                const std::size_t x = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                if (x >= to)
                    return;
                const typename T::Entry& e = t_.entries[x];
                const std::uint32_t c = e.position;
                pos_[d] = c;
                ++work_;
                if (e.letters.length == rem.length) {
                    if (!Record(depth + 1))
                        return;
                    continue;
                }
                if (depth + 1 == maxWords)
                    continue;
                Remainder next;
                t_.SubtractEntry(rem, e, next);
                // Words that cannot fill the rest even at the longest need not be tried.
                if (next.length > wordsLeftAfter * t_.maxLength)
                    continue;
                if (depth + 2 == maxWords) {
                    LastWord(depth + 1, next, c, UINT32_MAX);
                } else if (depth + 3 == maxWords && t_.havePairs) {
                    LastTwoByPairs(depth + 1, next, c);
                } else {
                    SetLevel(depth + 1, next, set, x, x, count);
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
    }

    // Whether every letter left occurs in some word of set[w0..w1). Where all words still to
    // come are taken from the set, a letter in none of them cannot be used up.
    bool Covered(const Remainder& rem, const std::uint64_t* set, std::size_t w0,
                 std::size_t w1) const {
        for (unsigned lane = 0; lane < t_.laneStart.size(); ++lane) {
            if (T::LaneCount(rem, lane) == 0)
                continue;
            // Row 0 of the lane: the words without its letter.
            const std::uint64_t* without = t_.letterSets.data() + t_.laneStart[lane] * t_.setWords;
            std::size_t w = w0;
            while (w < w1 && (set[w] & ~without[w]) == 0)
                ++w;
            if (w == w1)
                return false;
        }
        return true;
    }

    // The end of the fitting words of indexes [from, to) that can be the first of `words` more
    // words when `rem` is left (see Tables::ordered).
    std::size_t CutIndex(std::size_t from, std::size_t to, const Remainder& rem, int words) const {
        if (!t_.ordered)
            return to;
        const auto* entries = t_.entries.data();
        const auto k = static_cast<std::uint64_t>(words);
        return static_cast<std::size_t>(std::partition_point(entries + from, entries + to,
                                                             [&](const typename T::Entry& e) {
                                                                 return e.letters.score * k >=
                                                                        rem.score;
                                                             }) -
                                        entries);
    }

    // The end of the entries of in[from..to) that can be the first of `words` more words when
    // `rem` is left (see Tables::ordered).
    std::size_t Cut(const std::uint32_t* in, std::size_t from, std::size_t to, const Remainder& rem,
                    int words) const {
        if (!t_.ordered)
            return to;
        const auto k = static_cast<std::uint64_t>(words);
        return static_cast<std::size_t>(
            std::partition_point(in + from, in + to,
                                 [&](std::uint32_t c) { return t_.score[c] * k >= rem.score; }) -
            in);
    }

    // The words-to-come for which the list of candidates made at `depth` may be cut: where the
    // list only serves the choice of the next word and the words after it are looked up, it need
    // hold only the words that can be that next word; 0 where deeper levels scan it too.
    int ListCut(int depth) const {
        const int maxWords = t_.maxWords;
        if (!t_.pure)
            return 0;
        if (depth + 2 == maxWords || (depth + 3 == maxWords && t_.havePairs))
            return maxWords - depth;
        return 0;
    }

    // `depth` words are chosen (pos_[0..depth)); cand_[depth][0..count) holds the positions,
    // from the last chosen one on, of the words that fit in `rem`. Tries those of [from, to) as
    // the next word.
    void Expand(int depth, const Remainder& rem, std::size_t from, std::size_t to,
                std::size_t count) {
        const auto d = static_cast<std::size_t>(depth);
        const std::uint32_t* in = cand_[d].data();
        const int maxWords = t_.maxWords;
        const bool nextIsLast = depth + 1 == maxWords;
        const auto wordsLeftAfter = static_cast<std::uint64_t>(maxWords - depth - 1);
        to = Cut(in, from, to, rem, maxWords - depth);
        const int nextCut = ListCut(depth + 1);
        for (std::size_t t = from; t < to; ++t) {
            const std::uint32_t c = in[t];
            pos_[d] = c;
            if (t_.length[c] == rem.length) {
                if (!Record(depth + 1))
                    return;
                continue;
            }
            if (nextIsLast)
                continue;
            Remainder next;
            t_.Subtract(rem, c, next);
            // Words that cannot fill the rest even at the longest need not be tried.
            if (next.length > wordsLeftAfter * t_.maxLength)
                continue;
            if (depth + 2 == maxWords && t_.pure) {
                LastWord(depth + 1, next, c, UINT32_MAX);
            } else if (depth + 3 == maxWords && t_.havePairs) {
                LastTwoByPairs(depth + 1, next, c);
            } else if (depth + 3 == maxWords && t_.pure) {
                LastTwo(depth + 1, next, in, t, count);
            } else {
                bool covered = true;
                const std::size_t k =
                    Filter(in, t, count, next, cand_[d + 1].data(), covered, nextCut);
                if (covered)
                    Expand(depth + 1, next, 0, k, k);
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

    // `chosen` words are chosen and two more may follow, from position `from` on: records the
    // one-word completions and the pairs that make up `rem`, in ascending order of positions.
    void LastTwoByPairs(int chosen, const Remainder& rem, std::uint32_t from) {
        ++work_;
        if (t_.NoneAt(rem, true) || t_.NoneFrom(rem, from))
            return;
        const auto at = static_cast<std::size_t>(chosen);
        auto [single, singleEnd] = t_.Singles(rem);
        single = std::lower_bound(single, singleEnd, from);
        auto [pair, pairEnd] = t_.Pairs(rem);
        // First pair whose first word is at `from` or later: most groups are short.
        if (pairEnd - pair <= 16) {
            while (pair != pairEnd && pair[0] < from)
                pair += 2;
        } else {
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
                pos_[at] = *single;
                if (!Record(chosen + 1))
                    return;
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
        to = Cut(in, from, to, rem, 2);
        work_ += to - from;
        for (std::size_t u = from; u < to; ++u) {
            const std::uint32_t c = in[u];
            if (!t_.Fits(rem, c))
                continue;
            pos_[at] = c;
            if (t_.length[c] == rem.length) {
                if (!Record(chosen + 1))
                    return;
                continue;
            }
            Remainder next;
            t_.Subtract(rem, c, next);
            LastWord(chosen + 1, next, c, UINT32_MAX);
            if (ended_)
                return;
        }
    }

    // `chosen` words are chosen; records every word at a position in [lo, hi) whose letters are
    // exactly `rem`.
    void LastWord(int chosen, const Remainder& rem, std::uint32_t lo, std::uint32_t hi) {
        ++work_;
        if (t_.NoneAt(rem, false))
            return;
        auto [m, end] = t_.Singles(rem);
        m = std::lower_bound(m, end, lo);
        const auto at = static_cast<std::size_t>(chosen);
        for (; m != end && *m < hi; ++m) {
            pos_[at] = *m;
            if (!Record(chosen + 1))
                return;
        }
    }

    bool Record(int count) {
        out_->push(pos_.data(), count);
        if (out_->size() >= allowance_) {
            allowance_ = hooks_.Full(*out_);
            if (allowance_ == 0) {
                ended_ = true;
                return false;
            }
        }
        return true;
    }

    void Pulse() {
        nextPulse_ = work_ + kPulseWork;
        if (!hooks_.Pulse())
            ended_ = true;
    }

    const T& t_;
    WalkHooks& hooks_;
    PhraseTable* out_ = nullptr;
    std::uint64_t allowance_ = 0;
    std::array<std::vector<std::uint32_t>, 5> cand_;
    std::array<std::vector<std::uint64_t>, 5> sets_;
    std::array<std::uint32_t, 5> pos_{};
    bool ended_ = false;
    std::uint64_t work_ = 0;
    std::uint64_t nextPulse_ = kPulseWork;
};

void Abort(RunContext& ctx, PhraseSearchResult& out) {
    ctx.Log("");
    ctx.Log("Search aborted");
    ctx.SetStatus("Search aborted");
    out.end = SearchEnd::Stopped;
}

// The search on the calling thread alone: it yields at every first position and, in long
// subtrees, whenever the time slice has passed.
template <class T>
class SequentialSearch final : public WalkHooks {
  public:
    SequentialSearch(const T& tables, const PhraseSearchOptions& options, RunContext& ctx,
                     PhraseSearchResult& out)
        : t_(tables), options_(options), ctx_(ctx), out_(out) {}

    void Run() {
        const std::string prefix = ProgressPrefix(t_.maxWords);
        ctx_.SetStatus(prefix + "0% completed.");
        Walker<T> walker(t_, *this);
        walker.Output(out_.phrases, options_.onRecord ? 1 : options_.maxPhrases);
        std::uint64_t shownPercent = UINT64_MAX;
        std::size_t f = 0;  // index of word i in fitting
        for (std::size_t i = 0; i < t_.n; ++i) {
            const std::uint64_t percent = ProgressPercent(i, t_.n);
            // Setting the text it already shows would change nothing.
            if (percent != shownPercent) {
                ctx_.SetStatus(prefix + std::to_string(percent) + "% completed.");
                shownPercent = percent;
            }
            ctx_.Yield();
            lastYield_ = ctx_.NowMs();
            if (!t_.fitsAlone[i])
                continue;
            const std::size_t fi = f++;
            const auto w1 = static_cast<std::uint32_t>(i);
            if (walker.Alone(w1)) {
                if (walker.ended())
                    return;
                continue;
            }
            if (t_.maxWords == 1)
                continue;
            // The flag can only change during a yield, so one look before the second words is
            // the same as a look before each of them.
            if (ctx_.StopRequested()) {
                Abort(ctx_, out_);
                return;
            }
            walker.Below(w1, fi, 0, UINT32_MAX);
            if (walker.ended())
                return;
        }
    }

    std::uint64_t Full(const PhraseTable& table) override {
        if (options_.onRecord)
            options_.onRecord(table, table.size() - 1);
        if (table.size() >= options_.maxPhrases) {
            out_.end = SearchEnd::LimitReached;
            return 0;
        }
        return options_.onRecord ? table.size() + 1 : options_.maxPhrases;
    }

    // Long subtrees give the user interface its turn, and a stop its chance, now and then.
    bool Pulse() override {
        const std::uint64_t now = ctx_.NowMs();
        if (now - lastYield_ < options_.yieldSliceMs)
            return true;
        ctx_.Yield();
        lastYield_ = ctx_.NowMs();
        if (!ctx_.StopRequested())
            return true;
        Abort(ctx_, out_);
        return false;
    }

  private:
    const T& t_;
    const PhraseSearchOptions& options_;
    RunContext& ctx_;
    PhraseSearchResult& out_;
    std::uint64_t lastYield_ = 0;
};

// The search on a pool of worker threads. The first positions are cut into chunks, handed out
// in ascending order as workers become free; every chunk collects its phrases in its own table,
// and the tables are joined in chunk order, which is the order of a search on one thread. The
// calling thread only waits: it shows the progress, yields to the user interface, passes a stop
// on to the workers, and moves the finished chunks' phrases into the result.
//
// The phrase limit: only the earliest unfinished chunk (the head, everything before it finished)
// knows how many phrases come before its own, so only the head may end the search at the limit.
// The other chunks may hold rows while the rows of the finished chunks and those granted to the
// running ones stay within the limit; past that, a chunk waits until it is the head.
template <class T>
class ParallelSearch {
  public:
    ParallelSearch(const T& tables, const PhraseSearchOptions& options, RunContext& ctx,
                   PhraseSearchResult& out)
        : t_(tables), options_(options), ctx_(ctx), out_(out), limit_(options.maxPhrases) {
        MakeChunks();
    }

    std::size_t chunks() const { return chunks_.size(); }

    // Runs the search with up to `workers` threads; false when not one thread could be started
    // (nothing has been done then).
    bool Run(int workers) {
        const std::string prefix = ProgressPrefix(t_.maxWords);
        std::vector<std::thread> threads;
        Joiner joiner{*this, threads};
        const auto wanted = std::min<std::size_t>(static_cast<std::size_t>(workers), chunks());
        for (std::size_t k = 0; k < wanted; ++k) {
            {
                std::lock_guard lock(mutex_);
                ++running_;
            }
            try {
                threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                std::lock_guard lock(mutex_);
                --running_;
                break;  // as many as the system gives
            }
        }
        if (threads.empty())
            return false;
        ctx_.SetStatus(prefix + "0% completed.");
        std::uint64_t shownPercent = UINT64_MAX;
        while (true) {
            std::size_t head;
            bool over;
            {
                std::unique_lock lock(mutex_);
                uiWake_.wait_for(lock, std::chrono::milliseconds(4),
                                 [this] { return running_ == 0; });
                head = head_;
                over = running_ == 0;
            }
            // The progress display wants each phrase as soon as its place is known; otherwise
            // the tables are joined once, at the end, into a result of the right size.
            if (options_.onRecord || over)
                MoveFinished(head);
            if (over)
                break;
            const std::uint64_t percent =
                ProgressPercent(head < chunks_.size() ? chunks_[head].firstFrom : t_.n - 1, t_.n);
            if (percent != shownPercent) {
                ctx_.SetStatus(prefix + std::to_string(percent) + "% completed.");
                shownPercent = percent;
            }
            ctx_.Yield();
            if (ctx_.StopRequested()) {
                End();
                joiner.JoinAll();
                Abort(ctx_, out_);
                return true;
            }
        }
        joiner.JoinAll();
        if (error_)
            std::rethrow_exception(error_);
        if (reached_) {
            out_.end = SearchEnd::LimitReached;
        } else if (shownPercent != 100) {
            ctx_.SetStatus(prefix + "100% completed.");
        }
        return true;
    }

  private:
    // First positions [firstFrom, firstTo); fitting[fi] is the first fitting one among them.
    // Second words at positions [lo, hi) only; `alone` records the first word by itself too.
    struct Chunk {
        std::uint32_t firstFrom = 0, firstTo = 0;
        std::uint32_t fi = 0;
        std::uint32_t lo = 0, hi = UINT32_MAX;
        bool alone = true;
    };
    struct ChunkState {
        PhraseTable rows;
        std::uint64_t grant = 0;    // rows it may hold
        std::uint64_t counted = 0;  // of those, the ones counted in held_
        bool done = false;
    };

    // Joins the workers on every way out, so no thread outlives the tables it reads.
    struct Joiner {
        ParallelSearch& search;
        std::vector<std::thread>& threads;
        ~Joiner() {
            if (std::any_of(threads.begin(), threads.end(),
                            [](const std::thread& t) { return t.joinable(); })) {
                search.End();
                JoinAll();
            }
        }
        void JoinAll() {
            for (std::thread& t : threads) {
                if (t.joinable())
                    t.join();
            }
        }
    };

    class Worker final : public WalkHooks {
      public:
        Worker(ParallelSearch& search, std::size_t chunk) : search_(search), chunk_(chunk) {}
        void SetChunk(std::size_t chunk) { chunk_ = chunk; }
        std::uint64_t Full(const PhraseTable& table) override {
            return search_.Grant(chunk_, table.size());
        }
        bool Pulse() override { return !search_.ending_.load(std::memory_order_relaxed); }

      private:
        ParallelSearch& search_;
        std::size_t chunk_;
    };

    // A chunk for every first word that fits (those that do not go with the one before), and
    // several for a first word whose subtree would take much longer than the others: its second
    // words are then shared out over chunks of about equal work.
    void MakeChunks() {
        const std::size_t count = t_.fitting.size();
        // The work below a first word grows with the number of words that can follow it, to
        // the power of the words still to choose after the second.
        const int power = std::max(t_.maxWords - 2, 0);
        std::vector<double> work(count, 1.0);
        double total = 0;
        std::vector<std::uint32_t> followers;
        // Long lists have first words enough to share out, and would spend long on the estimate.
        const bool share = t_.useSets && t_.maxWords >= 3 && count <= kMaxWordsForPairs;
        if (share) {
            for (std::size_t x = 0; x < count; ++x) {
                if (t_.length[t_.fitting[x]] == t_.phraseLength)
                    continue;
                t_.Followers(x, followers);
                work[x] = Power(static_cast<double>(followers.size()) + 1.0, power);
                total += work[x];
            }
        }
        const double most = total / 256.0;
        std::size_t f = 0;
        for (std::size_t i = 0; i < t_.n; ++i) {
            if (!t_.fitsAlone[i])
                continue;
            const std::size_t x = f++;
            Chunk c;
            c.firstFrom = chunks_.empty() ? 0 : static_cast<std::uint32_t>(i);
            c.fi = static_cast<std::uint32_t>(x);
            if (!chunks_.empty())
                chunks_.back().firstTo = c.firstFrom;
            std::size_t k = 0;
            if (share && work[x] > most && t_.length[i] != t_.phraseLength) {
                t_.Followers(x, followers);
                k = followers.size();
            }
            if (k < 2) {
                chunks_.push_back(c);
                continue;
            }
            // Second word j of the k followers leaves about (k - j) words for the rest.
            std::vector<double> upTo(k + 1, 0.0);
            for (std::size_t j = 0; j < k; ++j) {
                upTo[j + 1] = upTo[j] + Power(static_cast<double>(k - j), power - 1);
            }
            const auto pieces = static_cast<std::size_t>(std::ceil(work[x] / most));
            std::size_t j = 0;
            for (std::size_t p = 1; p <= pieces && j < k; ++p) {
                const double target =
                    upTo[k] * static_cast<double>(p) / static_cast<double>(pieces);
                std::size_t e = j + 1;
                while (e < k && upTo[e] < target)
                    ++e;
                Chunk piece = c;
                piece.firstTo = static_cast<std::uint32_t>(i) + 1;
                piece.alone = j == 0;
                piece.lo = j == 0 ? 0 : t_.fitting[followers[j]];
                piece.hi = e >= k ? UINT32_MAX : t_.fitting[followers[e]];
                if (j > 0)
                    piece.firstFrom = static_cast<std::uint32_t>(i);
                chunks_.push_back(piece);
                j = e;
            }
        }
        if (!chunks_.empty())
            chunks_.back().firstTo = static_cast<std::uint32_t>(t_.n);
        state_.resize(chunks_.size());
        for (ChunkState& s : state_)
            s.rows = PhraseTable(t_.maxWords);
    }

    void Work() {
        try {
            Worker hooks(*this, 0);
            Walker<T> walker(t_, hooks);
            while (true) {
                std::size_t c;
                {
                    std::lock_guard lock(mutex_);
                    if (ending_.load(std::memory_order_relaxed) || next_ == chunks_.size())
                        break;
                    c = next_++;
                }
                hooks.SetChunk(c);
                ChunkState& s = state_[c];
                walker.Output(s.rows, 0);
                const Chunk& chunk = chunks_[c];
                std::size_t fi = chunk.fi;
                for (std::uint32_t i = chunk.firstFrom; i < chunk.firstTo && !walker.ended(); ++i) {
                    if (!t_.fitsAlone[i])
                        continue;
                    const std::size_t at = fi++;
                    if ((chunk.alone && walker.Alone(i)) || t_.maxWords == 1)
                        continue;
                    walker.Below(i, at, chunk.lo, chunk.hi);
                }
                Finish(c);
                if (walker.ended())
                    break;
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!error_)
                error_ = std::current_exception();
            ending_.store(true, std::memory_order_relaxed);
            chunkWake_.notify_all();
        }
        timespec used{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        std::lock_guard lock(mutex_);
        out_.workerCpuMs.push_back(static_cast<double>(used.tv_sec) * 1e3 +
                                   static_cast<double>(used.tv_nsec) / 1e6);
        --running_;
        uiWake_.notify_one();
    }

    // Chunk c holds `rows` rows, as many as it was granted: how many it may hold now, or 0 when
    // the search is over.
    std::uint64_t Grant(std::size_t c, std::uint64_t rows) {
        constexpr std::uint64_t kStep = 1 << 14;
        std::unique_lock lock(mutex_);
        ChunkState& s = state_[c];
        while (true) {
            if (ending_.load(std::memory_order_relaxed))
                return 0;
            if (c == head_) {
                // The rows before this chunk's are known: it may take the rest of the limit.
                if (merged_ + rows >= limit_) {
                    reached_ = true;
                    EndLocked();
                    return 0;
                }
                s.grant = limit_ - merged_;
                return s.grant;
            }
            if (merged_ + held_ < limit_) {
                const std::uint64_t more = std::min(kStep, limit_ - merged_ - held_);
                held_ += more;
                s.counted += more;
                s.grant = rows + more;
                return s.grant;
            }
            chunkWake_.wait(lock);
        }
    }

    // Chunk c is over, complete or ended early.
    void Finish(std::size_t c) {
        std::lock_guard lock(mutex_);
        ChunkState& s = state_[c];
        s.done = true;
        held_ = held_ - s.counted + s.rows.size();
        s.counted = 0;
        if (c != head_)
            return;
        while (head_ < state_.size() && state_[head_].done) {
            merged_ += state_[head_].rows.size();
            held_ -= state_[head_].rows.size();
            ++head_;
        }
        if (merged_ >= limit_ && !ending_.load(std::memory_order_relaxed)) {
            reached_ = true;
            EndLocked();
        }
        chunkWake_.notify_all();
    }

    void End() {
        std::lock_guard lock(mutex_);
        EndLocked();
    }
    void EndLocked() {
        ending_.store(true, std::memory_order_relaxed);
        chunkWake_.notify_all();
    }

    // Moves the phrases of the finished chunks before `head` into the result, in order.
    void MoveFinished(std::size_t head) {
        std::size_t rowsToCome = out_.phrases.size();
        for (std::size_t c = moved_; c < head; ++c)
            rowsToCome += state_[c].rows.size();
        out_.phrases.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(rowsToCome, limit_)));
        for (; moved_ < head; ++moved_) {
            PhraseTable& rows = state_[moved_].rows;
            std::size_t take = rows.size();
            if (out_.phrases.size() + take > limit_)
                take = static_cast<std::size_t>(limit_ - out_.phrases.size());
            if (options_.onRecord) {
                for (std::size_t r = 0; r < take; ++r) {
                    out_.phrases.push(rows.row(r), rows.words(r));
                    options_.onRecord(out_.phrases, out_.phrases.size() - 1);
                }
            } else {
                std::vector<std::uint32_t>& slots = out_.phrases.slots();
                const auto stride = static_cast<std::size_t>(rows.stride());
                slots.insert(slots.end(), rows.slots().begin(),
                             rows.slots().begin() + static_cast<std::ptrdiff_t>(take * stride));
            }
            rows = PhraseTable(1);
        }
    }

    const T& t_;
    const PhraseSearchOptions& options_;
    RunContext& ctx_;
    PhraseSearchResult& out_;
    const std::uint64_t limit_;
    std::vector<Chunk> chunks_;
    std::vector<ChunkState> state_;

    std::mutex mutex_;
    std::condition_variable uiWake_;     // a worker has ended
    std::condition_variable chunkWake_;  // the head moved on, or the search is ending
    std::atomic<bool> ending_{false};
    std::size_t running_ = 0;   // workers still running
    std::size_t next_ = 0;      // the next chunk to hand out
    std::size_t head_ = 0;      // the earliest chunk not finished
    std::uint64_t merged_ = 0;  // rows of the chunks before head_
    // Rows of the finished chunks after head_, and rows granted to the running ones but the head.
    std::uint64_t held_ = 0;
    bool reached_ = false;
    std::exception_ptr error_;
    std::size_t moved_ = 0;  // chunks moved into the result (UI thread only)
};

// How many workers to use: the requested number, or one per core; one where the work is a
// single pass over the list or over its pairs, or the list is too short to share out.
int ChooseWorkers(int requested, int maxWords, std::size_t fitting) {
    if (maxWords <= 1)
        return 1;
    if (requested > 0)
        return requested;
    // Three words are one pass over the pairs of words: a few milliseconds for thousands of
    // words, less than starting the workers and sharing the work out would take.
    if (maxWords == 2 || fitting < 64 || (maxWords == 3 && fitting < kMaxWordsForPairs))
        return 1;
    return MachineWorkers();
}

template <unsigned LaneBits, unsigned W>
void RunSearch(const WordList& words, const PhraseLetters& phrase,
               const PhraseSearchOptions& options, RunContext& ctx, PhraseSearchResult& out) {
    using T = Tables<LaneBits, W>;
    const T tables(words, phrase, options.maxWords,
                   ChooseWorkers(options.workers, options.maxWords, words.size()));
    const int workers = ChooseWorkers(options.workers, tables.maxWords, tables.fitting.size());
    if (workers > 1) {
        ParallelSearch<T> search(tables, options, ctx, out);
        if (search.chunks() > 1 && search.Run(workers))
            return;
    }
    SequentialSearch<T> search(tables, options, ctx, out);
    search.Run();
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
    if (maxCount <= 7 && letters <= 16) {
        RunSearch<4, 1>(words, phrase, options, ctx, out);
    } else if (maxCount <= 7) {
        RunSearch<4, 2>(words, phrase, options, ctx, out);
    } else if (maxCount <= 127) {
        switch ((letters + 7) / 8) {
            case 0:
            case 1:
                RunSearch<8, 1>(words, phrase, options, ctx, out);
                break;
            case 2:
                RunSearch<8, 2>(words, phrase, options, ctx, out);
                break;
            case 3:
                RunSearch<8, 3>(words, phrase, options, ctx, out);
                break;
            default:
                RunSearch<8, 4>(words, phrase, options, ctx, out);
                break;
        }
    } else if (maxCount <= 32767) {
        RunSearch<16, 7>(words, phrase, options, ctx, out);
    } else if (maxCount <= 0x7FFFFFFF) {
        RunSearch<32, 13>(words, phrase, options, ctx, out);
    } else {
        // Two thousand million of one letter: no text of that size reaches the search.
        PhraseLetters clamped = phrase;
        for (auto& c : clamped.counts)
            c = std::min<std::uint64_t>(c, 0x7FFFFFFF);
        RunSearch<32, 13>(words, clamped, options, ctx, out);
    }
    return out;
}

}  // namespace letterloom
