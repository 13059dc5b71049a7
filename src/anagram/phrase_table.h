#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace letterloom {

// The phrases of one search, kept compactly as rows of word positions: every row has `stride`
// slots (the most words a phrase may have); a phrase of fewer words fills the rest with kNoWord.
class PhraseTable {
  public:
    static constexpr std::uint32_t kNoWord = UINT32_MAX;

    explicit PhraseTable(int stride = 1)
        : stride_(stride < 1 ? 1 : static_cast<std::size_t>(stride)) {}

    int stride() const { return static_cast<int>(stride_); }
    std::size_t size() const { return slots_.size() / stride_; }
    bool empty() const { return slots_.empty(); }

    const std::uint32_t* row(std::size_t i) const { return slots_.data() + i * stride_; }
    std::uint32_t* row(std::size_t i) { return slots_.data() + i * stride_; }
    // Number of words of phrase i.
    int words(std::size_t i) const {
        const std::uint32_t* r = row(i);
        std::size_t n = 0;
        while (n < stride_ && r[n] != kNoWord)
            ++n;
        return static_cast<int>(n);
    }

    void push(const std::uint32_t* positions, int count) {
        for (int k = 0; k < count; ++k)
            slots_.push_back(positions[k]);
        for (std::size_t k = static_cast<std::size_t>(count); k < stride_; ++k)
            slots_.push_back(kNoWord);
    }
    void reserve(std::size_t phrases) { slots_.reserve(phrases * stride_); }
    void clear() { slots_.clear(); }

    std::vector<std::uint32_t>& slots() { return slots_; }
    const std::vector<std::uint32_t>& slots() const { return slots_; }

    // Bytes held by the table.
    std::size_t memory_bytes() const { return slots_.capacity() * sizeof(std::uint32_t); }

  private:
    std::size_t stride_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace letterloom
