#include "common/line_list.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace letterloom {

namespace {

void CheckSize(std::size_t n) {
    if (n > UINT32_MAX)
        throw std::length_error("text list larger than 4 GB");
}

}  // namespace

namespace {

constexpr std::size_t kBlock = 64;

struct BlockMasks {
    std::uint64_t lf = 0;  // bit i: byte i of the block is LF
    std::uint64_t cr = 0;  // bit i: byte i of the block is CR
};

BlockMasks ScanBlock(const char* p) {
    BlockMasks m;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto shift = static_cast<unsigned>(16 * k);
        m.lf |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
                << shift;
        m.cr |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))}
                << shift;
    }
#else
    for (std::size_t i = 0; i < kBlock; ++i) {
        m.lf |= std::uint64_t{p[i] == '\n'} << i;
        m.cr |= std::uint64_t{p[i] == '\r'} << i;
    }
#endif
    return m;
}

// The number of CR and LF bytes in [p, p + n).
std::size_t CountLineBreakBytes(const char* p, std::size_t n) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    while (n - i >= 16) {
        // Byte counters subtract -1 per hit; at most 127 rounds of two hits keep them exact.
        __m128i bytes = _mm_setzero_si128();
        for (int round = 0; round < 127 && n - i >= 16; ++round, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            bytes = _mm_sub_epi8(bytes, _mm_cmpeq_epi8(v, lf));
            bytes = _mm_sub_epi8(bytes, _mm_cmpeq_epi8(v, cr));
        }
        const __m128i sums = _mm_sad_epu8(bytes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < n; ++i)
        count += static_cast<std::size_t>((p[i] == '\n') + (p[i] == '\r'));
    return count;
}

}  // namespace

LineList LineList::FromText(std::string text) {
    LineList list;
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    CheckSize(text.size());
    list.text_ = std::move(text);
    const char* const base = list.text_.data();
    const std::size_t n = list.text_.size();
    // One counting pass sizes the spans exactly for LF-only files and at most twice over for
    // CR LF ones; pages never written are never touched.
    list.spans_.reserve(CountLineBreakBytes(base, n) + 1);

    // The text is scanned in blocks of 64 bytes: one mask of line ends per block, then one step
    // per line, so the processor mispredicts once per block rather than once per line.
    std::uint32_t start = 0;
    bool carryCr = false;  // the last byte of the previous block was CR
    char tail[kBlock];
    for (std::size_t at = 0; at < n; at += kBlock) {
        const char* block = base + at;
        if (n - at < kBlock) {
            std::memset(tail, 0, kBlock);
            std::memcpy(tail, block, n - at);
            block = tail;
        }
        const BlockMasks m = ScanBlock(block);
        const bool nextIsLf = at + kBlock < n && base[at + kBlock] == '\n';
        // A CR right before an LF ends no line of its own: the LF ends it, one byte later.
        const std::uint64_t crBeforeLf = (m.lf >> 1) | (std::uint64_t{nextIsLf} << 63);
        const std::uint64_t lfAfterCr = m.lf & ((m.cr << 1) | std::uint64_t{carryCr});
        std::uint64_t ends = m.lf | (m.cr & ~crBeforeLf);
        carryCr = (m.cr >> 63) != 0;
        while (ends != 0) {
            const auto bit = static_cast<unsigned>(std::countr_zero(ends));
            ends &= ends - 1;
            const auto stop = static_cast<std::uint32_t>(at + bit);
            const auto crlf = static_cast<std::uint32_t>((lfAfterCr >> bit) & 1u);
            list.spans_.push_back({start, stop - crlf - start});
            start = stop + 1;
        }
    }
    if (start < n)
        list.spans_.push_back({start, static_cast<std::uint32_t>(n - start)});
    return list;
}

void LineList::clear() {
    text_.clear();
    spans_.clear();
}

void LineList::reserve(std::size_t entries, std::size_t chars) {
    spans_.reserve(entries);
    text_.reserve(chars);
}

void LineList::push_back(std::string_view entry) {
    CheckSize(text_.size() + entry.size());
    const auto offset = static_cast<std::uint32_t>(text_.size());
    text_.append(entry);
    spans_.push_back({offset, static_cast<std::uint32_t>(entry.size())});
}

void LineList::prepend(const std::vector<std::string>& entries) {
    std::vector<Span> head;
    head.reserve(entries.size());
    for (const std::string& e : entries) {
        CheckSize(text_.size() + e.size());
        head.push_back(
            {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(e.size())});
        text_.append(e);
    }
    spans_.insert(spans_.begin(), head.begin(), head.end());
}

void LineList::set(std::size_t i, std::string_view entry) {
    if (entry.size() <= spans_[i].length) {
        // Shrinking in place keeps the buffer from growing (the tag split does this per line).
        std::memmove(text_.data() + spans_[i].offset, entry.data(), entry.size());
        spans_[i].length = static_cast<std::uint32_t>(entry.size());
        return;
    }
    CheckSize(text_.size() + entry.size());
    const auto offset = static_cast<std::uint32_t>(text_.size());
    text_.append(entry);
    spans_[i] = {offset, static_cast<std::uint32_t>(entry.size())};
}

void LineList::erase_front(std::size_t count) {
    if (count > spans_.size())
        count = spans_.size();
    spans_.erase(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(count));
}

void LineList::append(const LineList& other) {
    reserve(size() + other.size(), text_.size() + other.text_bytes());
    for (std::size_t i = 0; i < other.size(); ++i)
        push_back(other[i]);
}

void LineList::reorder(const std::vector<std::uint32_t>& order) {
    std::vector<Span> next;
    next.reserve(order.size());
    for (std::uint32_t i : order)
        next.push_back(spans_.at(i));
    spans_ = std::move(next);
}

std::vector<std::string> LineList::to_vector() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        out.emplace_back((*this)[i]);
    return out;
}

LineList LineList::FromVector(const std::vector<std::string>& entries) {
    LineList list;
    std::size_t chars = 0;
    for (const auto& e : entries)
        chars += e.size();
    list.reserve(entries.size(), chars);
    for (const auto& e : entries)
        list.push_back(e);
    return list;
}

std::size_t LineList::text_bytes() const {
    std::size_t n = 0;
    for (const Span& s : spans_)
        n += s.length;
    return n;
}

bool operator==(const LineList& a, const LineList& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

}  // namespace letterloom
