#include "anagram/phrase_sort.h"

#include <algorithm>
#include <numeric>

#include "anagram/work_split.h"
#include "common/strings.h"

namespace letterloom {

// Why ranks give the order of the joined texts. Take two phrases p1 .. pa and q1 .. qb, each
// word free of characters of code 32 or less, and compare "p1 p2 .." with "q1 q2 .." by
// CompareText. Words before the first unequal pair pk, qk are equal, so they fold to the same
// bytes with the same lengths, and the texts agree up to pk and qk. There:
//  - if pk and qk differ at some character both have, the texts differ first at that character,
//    and compare as pk and qk do;
//  - if pk is a proper prefix of qk, the text of p goes on with a blank or ends where the text of
//    q goes on with a character of qk; a blank and an end both sort before any such character,
//    so p sorts first, as pk sorts before qk.
// If no pair is unequal and a < b, the text of p ends where q's goes on with a blank: p first.
// So the texts compare as the word sequences do lexicographically (a shorter prefix first), which
// is how rank tuples compare. Equal words share a rank, so equal texts give equal tuples.

std::vector<std::uint32_t> AlphabeticalRanks(const WordList& words) {
    std::vector<std::uint32_t> order(words.size());
    std::iota(order.begin(), order.end(), 0u);
    // Lists fresh from the lexigram stage are sorted already; check before sorting.
    bool sorted = true;
    for (std::size_t i = 1; i < words.size() && sorted; ++i) {
        sorted = CompareText(words[i - 1], words[i]) <= 0;
    }
    if (!sorted) {
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return CompareText(words[a], words[b]) < 0;
        });
    }
    std::vector<std::uint32_t> rank(words.size(), 0);
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && CompareText(words[order[i - 1]], words[order[i]]) != 0)
            ++r;
        rank[order[i]] = r;
    }
    return rank;
}

namespace {

constexpr unsigned kRankBits = 21;
constexpr std::uint64_t kMaxPackedRank = (std::uint64_t{1} << kRankBits) - 2;

// A phrase's ranks (each + 1, 0 for no word) packed into 105 bits, most significant first, and
// the row it came from to keep equal phrases in a fixed order.
struct PackedKey {
    std::uint64_t hi;
    std::uint64_t lo;
    std::uint32_t row;
    bool operator<(const PackedKey& o) const {
        if (hi != o.hi)
            return hi < o.hi;
        if (lo != o.lo)
            return lo < o.lo;
        return row < o.row;
    }
};

// Rows a part of a parallel pass should have at least.
constexpr std::size_t kRowsPerPart = 1 << 16;

void SortWithinRows(PhraseTable& phrases, const std::vector<std::uint32_t>& rank, std::size_t first,
                    std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
        std::uint32_t* r = phrases.row(i);
        const int count = phrases.words(i);
        // Insertion sort of at most five words, by rank and then position.
        for (int a = 1; a < count; ++a) {
            const std::uint32_t v = r[a];
            int b = a - 1;
            while (b >= 0 && (rank[r[b]] > rank[v] || (rank[r[b]] == rank[v] && r[b] > v))) {
                r[b + 1] = r[b];
                --b;
            }
            r[b + 1] = v;
        }
    }
}

// A phrase's ranks (each + 1, 0 for no word) and the row it came from.
struct RankRecord {
    std::uint16_t rank[5];
    std::uint16_t unused;
    std::uint32_t row;
};

// Least significant word first, one stable counting pass per word position: the rows end up in
// the lexicographic order of their rank tuples, equal tuples in their first order.
// Each part counts the values of its own slice and later deals that slice out; the parts' places
// for one value follow each other in slice order, so the pass stays stable.
void RadixSortRows(const PhraseTable& phrases, const std::vector<std::uint32_t>& rank,
                   std::uint32_t maxRank, std::vector<std::uint32_t>& rows, int workers) {
    const std::size_t n = phrases.size();
    const auto stride = static_cast<std::size_t>(phrases.stride());
    const int parts = PartsFor(n, workers, kRowsPerPart);
    std::vector<RankRecord> from(n);
    RunParts(parts, [&](int part) {
        const std::size_t last = PartBegin(n, parts, part + 1);
        for (std::size_t i = PartBegin(n, parts, part); i < last; ++i) {
            const std::uint32_t* r = phrases.row(i);
            RankRecord& rec = from[i];
            for (std::size_t k = 0; k < 5; ++k) {
                rec.rank[k] = k < stride && r[k] != PhraseTable::kNoWord
                                  ? static_cast<std::uint16_t>(rank[r[k]] + 1u)
                                  : std::uint16_t{0};
            }
            rec.unused = 0;
            rec.row = static_cast<std::uint32_t>(i);
        }
    });
    std::vector<RankRecord> to(n);
    const std::size_t values = static_cast<std::size_t>(maxRank) + 2;
    std::vector<std::size_t> start(values * static_cast<std::size_t>(parts));
    for (std::size_t k = stride; k-- > 0;) {
        RunParts(parts, [&](int part) {
            std::size_t* count = start.data() + values * static_cast<std::size_t>(part);
            std::fill(count, count + values, 0);
            const std::size_t last = PartBegin(n, parts, part + 1);
            for (std::size_t i = PartBegin(n, parts, part); i < last; ++i)
                ++count[from[i].rank[k]];
        });
        std::size_t sum = 0;
        bool oneValue = false;
        for (std::size_t v = 0; v < values; ++v) {
            std::size_t all = 0;
            for (int part = 0; part < parts; ++part) {
                std::size_t& c = start[values * static_cast<std::size_t>(part) + v];
                const std::size_t here = c;
                c = sum;
                sum += here;
                all += here;
            }
            oneValue = oneValue || (n > 0 && all == n);
        }
        if (oneValue)
            continue;  // one value throughout: nothing to order by
        RunParts(parts, [&](int part) {
            std::size_t* place = start.data() + values * static_cast<std::size_t>(part);
            const std::size_t last = PartBegin(n, parts, part + 1);
            for (std::size_t i = PartBegin(n, parts, part); i < last; ++i)
                to[place[from[i].rank[k]]++] = from[i];
        });
        from.swap(to);
    }
    for (std::size_t i = 0; i < n; ++i)
        rows[i] = from[i].row;
}

void ApplyRowOrder(PhraseTable& phrases, const std::vector<std::uint32_t>& rows, int workers) {
    const auto stride = static_cast<std::size_t>(phrases.stride());
    std::vector<std::uint32_t> slots(phrases.slots().size());
    const int parts = PartsFor(rows.size(), workers, kRowsPerPart);
    RunParts(parts, [&](int part) {
        const std::size_t last = PartBegin(rows.size(), parts, part + 1);
        for (std::size_t i = PartBegin(rows.size(), parts, part); i < last; ++i) {
            const std::uint32_t* from = phrases.row(rows[i]);
            std::copy(from, from + stride, slots.begin() + static_cast<std::ptrdiff_t>(i * stride));
        }
    });
    phrases.slots().swap(slots);
}

}  // namespace

void SortPhrases(PhraseTable& phrases, const std::vector<std::uint32_t>& rank, SortMethod method,
                 int workers) {
    const std::size_t n = phrases.size();
    const int parts = PartsFor(n, workers, kRowsPerPart);
    RunParts(parts, [&](int part) {
        SortWithinRows(phrases, rank, PartBegin(n, parts, part), PartBegin(n, parts, part + 1));
    });
    const auto stride = static_cast<std::size_t>(phrases.stride());
    std::uint32_t maxRank = 0;
    for (std::uint32_t r : rank)
        maxRank = std::max(maxRank, r);
    std::vector<std::uint32_t> rows(n);
    if (method == SortMethod::Automatic) {
        method = maxRank < 0xFFFF && stride <= 5            ? SortMethod::Radix
                 : maxRank <= kMaxPackedRank && stride <= 5 ? SortMethod::Buckets
                                                            : SortMethod::Comparisons;
    }
    if (method == SortMethod::Radix) {
        RadixSortRows(phrases, rank, maxRank, rows, workers);
    } else if (method == SortMethod::Buckets) {
        // Phrases are first dealt into buckets by their first word, then each bucket is sorted:
        // far fewer comparisons than one sort of the whole list.
        std::vector<std::size_t> start(static_cast<std::size_t>(maxRank) + 2, 0);
        for (std::size_t i = 0; i < n; ++i)
            ++start[rank[phrases.row(i)[0]] + 1u];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        std::vector<PackedKey> keys(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t* r = phrases.row(i);
            std::uint64_t part[5] = {0, 0, 0, 0, 0};
            for (std::size_t k = 0; k < stride && r[k] != PhraseTable::kNoWord; ++k)
                part[k] = rank[r[k]] + 1u;
            PackedKey& key = keys[fill[part[0] - 1]++];
            key.hi = (part[0] << (2 * kRankBits)) | (part[1] << kRankBits) | part[2];
            key.lo = (part[3] << kRankBits) | part[4];
            key.row = static_cast<std::uint32_t>(i);
        }
        for (std::size_t b = 0; b + 1 < start.size(); ++b) {
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(start[b]),
                      keys.begin() + static_cast<std::ptrdiff_t>(start[b + 1]));
        }
        for (std::size_t i = 0; i < n; ++i)
            rows[i] = keys[i].row;
    } else {
        std::iota(rows.begin(), rows.end(), 0u);
        std::sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::uint32_t* x = phrases.row(a);
            const std::uint32_t* y = phrases.row(b);
            for (std::size_t k = 0; k < stride; ++k) {
                const std::uint64_t rx =
                    x[k] == PhraseTable::kNoWord ? 0 : rank[x[k]] + std::uint64_t{1};
                const std::uint64_t ry =
                    y[k] == PhraseTable::kNoWord ? 0 : rank[y[k]] + std::uint64_t{1};
                if (rx != ry)
                    return rx < ry;
            }
            return a < b;
        });
    }
    ApplyRowOrder(phrases, rows, workers);
}

}  // namespace letterloom
