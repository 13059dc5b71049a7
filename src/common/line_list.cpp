#include "common/line_list.h"

#include <cstring>
#include <stdexcept>

namespace letterloom {

namespace {

void CheckSize(std::size_t n) {
    if (n > UINT32_MAX) throw std::length_error("text list larger than 4 GB");
}

}  // namespace

LineList LineList::FromText(std::string text) {
    LineList list;
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    CheckSize(text.size());
    list.text_ = std::move(text);
    const char* const base = list.text_.data();
    const std::size_t n = list.text_.size();
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < n) {
        // memchr-style scan: most bytes are neither CR nor LF.
        const char* p = base + i;
        const char* end = base + n;
        while (p < end && *p != '\n' && *p != '\r') ++p;
        i = static_cast<std::size_t>(p - base);
        if (i >= n) break;
        list.spans_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i - start)});
        if (base[i] == '\r' && i + 1 < n && base[i + 1] == '\n') ++i;
        ++i;
        start = i;
    }
    if (start < n) {
        list.spans_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(n - start)});
    }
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
        head.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(e.size())});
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
    if (count > spans_.size()) count = spans_.size();
    spans_.erase(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(count));
}

void LineList::append(const LineList& other) {
    reserve(size() + other.size(), text_.size() + other.text_bytes());
    for (std::size_t i = 0; i < other.size(); ++i) push_back(other[i]);
}

void LineList::reorder(const std::vector<std::uint32_t>& order) {
    std::vector<Span> next;
    next.reserve(order.size());
    for (std::uint32_t i : order) next.push_back(spans_.at(i));
    spans_ = std::move(next);
}

std::vector<std::string> LineList::to_vector() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
    return out;
}

LineList LineList::FromVector(const std::vector<std::string>& entries) {
    LineList list;
    std::size_t chars = 0;
    for (const auto& e : entries) chars += e.size();
    list.reserve(entries.size(), chars);
    for (const auto& e : entries) list.push_back(e);
    return list;
}

std::size_t LineList::text_bytes() const {
    std::size_t n = 0;
    for (const Span& s : spans_) n += s.length;
    return n;
}

bool operator==(const LineList& a, const LineList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace letterloom
