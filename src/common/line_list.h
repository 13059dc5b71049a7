#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace letterloom {

// An ordered list of UTF-8 text entries kept compactly: one character buffer and a span per
// entry. Loading a dictionary of a quarter of a million words costs one buffer and one vector,
// not a quarter of a million strings. Entries may repeat and may be empty.
class LineList {
  public:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    LineList() = default;

    // Takes over `text` and cuts it into lines: CR LF, a lone LF and a lone CR end a line, a NUL
    // ends the text, and a line end at the very end makes no extra, empty line.
    static LineList FromText(std::string text);

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const Span& s = spans_[i];
        return std::string_view(text_.data() + s.offset, s.length);
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }

    void clear();
    void reserve(std::size_t entries, std::size_t chars);
    void push_back(std::string_view entry);
    // Puts `entries` in front of the list, in their order (result-file headers).
    void prepend(const std::vector<std::string>& entries);
    // Replaces entry i; the old characters stay in the buffer until the list is compacted.
    void set(std::size_t i, std::string_view entry);
    void erase_front(std::size_t count);
    void append(const LineList& other);

    // Keeps the entries for which keep(index) is true, in their order.
    template <class Keep>
    void keep_if(Keep keep) {
        // Copying every span and advancing only past the kept ones avoids a branch per entry
        // that the processor cannot predict; out never passes i.
        std::size_t out = 0;
        for (std::size_t i = 0; i < spans_.size(); ++i) {
            spans_[out] = spans_[i];
            out += keep(i) ? 1 : 0;
        }
        spans_.resize(out);
    }

    // Reorders the entries: entry i of the result is the old entry order[i].
    void reorder(const std::vector<std::uint32_t>& order);

    const std::vector<Span>& spans() const { return spans_; }
    std::vector<Span>& spans() { return spans_; }
    const std::string& buffer() const { return text_; }

    std::vector<std::string> to_vector() const;
    static LineList FromVector(const std::vector<std::string>& entries);

    // Total number of characters (bytes) of all entries, without line ends.
    std::size_t text_bytes() const;

    friend bool operator==(const LineList& a, const LineList& b);

  private:
    std::string text_;
    std::vector<Span> spans_;
};

}  // namespace letterloom
