#include "wordlist/dictionary_maintenance.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

#include "common/strings.h"
#include "common/text_file.h"
#include "wordlist/word_list.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define LETTERLOOM_HAS_ACCESS 1
#endif

namespace letterloom {

namespace fs = std::filesystem;

namespace {

// The 1-based line of the text that holds position `at`, by the line rules of the file format.
std::size_t LineOf(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// True when this user may not write `path`; `err` then says why.
bool CannotWrite(const fs::path& path, int& err) {
#if defined(LETTERLOOM_HAS_ACCESS)
    if (::access(path.c_str(), W_OK) != 0) {
        err = errno;
        return true;
    }
#else
    (void)path;
#endif
    err = 0;
    return false;
}

// How many bytes of the texts one pass of the sort compares.
constexpr std::size_t kWindowBytes = 16;

// kWindowBytes bytes of a text from `depth` on, "A" to "Z" folded to "a" to "z", as two numbers
// whose order is the order of CompareText on those bytes; bytes past the end count as zero.
struct Window {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool operator==(const Window&) const = default;
    bool operator<(const Window& o) const { return high != o.high ? high < o.high : low < o.low; }
};

// Eight bytes as one number, the first the most significant.
std::uint64_t BigEndian(const unsigned char* p) {
#if defined(__GNUC__)
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
#else
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
#endif
}

Window FoldedWindow(std::string_view text, std::size_t depth) {
    unsigned char bytes[kWindowBytes] = {};
    if (depth + kWindowBytes <= text.size())
        std::memcpy(bytes, text.data() + depth, kWindowBytes);  // one load
    else if (depth < text.size())
        std::memcpy(bytes, text.data() + depth, text.size() - depth);
    for (unsigned char& c : bytes)
        c = static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
    return {BigEndian(bytes), BigEndian(bytes + 8)};
}

struct Keyed {
    Window key;  // the entry's window at the depth being sorted
    std::uint32_t index;
    std::uint32_t length;
};

}  // namespace

fs::path FindDictionaryToMaintain(const fs::path& dataFolder, std::string_view chosenName,
                                  std::string& error) {
    if (chosenName.empty()) {
        error = "No dictionary selected.";
        return {};
    }
    fs::path file = ResolveDictionaryFile(dataFolder, chosenName);
    if (file.empty())
        error = MissingDictionaryMessage(dataFolder, chosenName);
    return file;
}

bool CanReplaceFile(const fs::path& file, std::string_view what, std::string& error) {
    std::error_code ec;
    fs::path target = file;
    // The writer replaces the file a link leads to, in that file's folder.
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        const fs::path resolved = fs::weakly_canonical(file, ec);
        if (!ec)
            target = resolved;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int err = 0;
    if (CannotWrite(folder, err)) {
        error = "The folder " + folder.string() + " cannot be written (" +
                std::generic_category().message(err) + "), so the " + std::string(what) + " " +
                file.string() + " cannot be replaced.";
        return false;
    }
    const fs::file_status status = fs::status(target, ec);
    if (ec || !fs::exists(status))
        return true;
    if (fs::is_directory(status)) {
        error = "The " + std::string(what) + " " + file.string() + " is a folder, not a file.";
        return false;
    }
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & kAnyWrite) == fs::perms::none || CannotWrite(target, err)) {
        error = "The " + std::string(what) + " " + file.string() +
                " is read-only, so it cannot be replaced.";
        return false;
    }
    return true;
}

bool ReadDictionaryForMaintenance(const fs::path& file, LineList& entries, std::string& error) {
    entries.clear();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMostMaintenanceBytes) {
        error = "The file " + file.string() + " is larger than 1 GB; that is no word list.";
        return false;
    }
    std::string bytes;
    if (!ReadFileBytes(file, bytes, &error)) {
        error += ".";
        return false;
    }
    if (bytes.size() > kMostMaintenanceBytes) {  // it grew since its size was taken
        error = "The file " + file.string() + " is larger than 1 GB; that is no word list.";
        return false;
    }
    try {
        std::string text = DecodeText(std::move(bytes));
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
            error = "The file " + file.string() + " is not a text file: line " +
                    std::to_string(LineOf(text, nul)) + " holds a NUL character.";
            return false;
        }
        entries = LineList::FromText(std::move(text));
    } catch (const std::bad_alloc&) {
        entries.clear();
        error = "Cannot read file " + file.string() + ": not enough memory.";
        return false;
    } catch (const std::length_error&) {
        entries.clear();
        error = "Cannot read file " + file.string() + ": the file is too large.";
        return false;
    }
    return true;
}

std::vector<std::uint32_t> SortedOrder(const LineList& entries,
                                       std::vector<bool>* equalToPrevious) {
    // A sort by sixteen folded bytes at a time: the records are sorted by the window of bytes
    // at their depth; entries that tie there and go on past it are sorted again by the next
    // window, among themselves. So the texts are read once per window, never compared whole,
    // and neighbours that share a long beginning cost no more than others. Most words fit in
    // the first window, which is read in list order.
    std::vector<Keyed> keyed(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keyed[i] = {FoldedWindow(entries[i], 0), static_cast<std::uint32_t>(i),
                    static_cast<std::uint32_t>(entries[i].size())};
    }
    struct Range {
        std::size_t first, last, depth;
    };
    if (equalToPrevious != nullptr)
        equalToPrevious->assign(keyed.size(), false);
    std::vector<Range> pending = {{0, keyed.size(), 0}};
    while (!pending.empty()) {
        const Range range = pending.back();
        pending.pop_back();
        const std::size_t window = range.depth + kWindowBytes;
        // Where a text ends within the window, the zeros standing for its missing bytes tie
        // only with a longer text it begins (or one holding NULs there): the shorter comes
        // first. Texts that go on past the window tie with each other, to be sorted deeper.
        const auto reach = [window](const Keyed& k) {
            return std::min<std::size_t>(k.length, window + 1);
        };
        const auto less = [&reach](const Keyed& a, const Keyed& b) {
            if (!(a.key == b.key))
                return a.key < b.key;
            const std::size_t ra = reach(a);
            const std::size_t rb = reach(b);
            return ra != rb ? ra < rb : a.index < b.index;
        };
        const auto first = keyed.begin() + static_cast<std::ptrdiff_t>(range.first);
        const auto last = keyed.begin() + static_cast<std::ptrdiff_t>(range.last);
        // A list already in order (a dictionary checked before) costs one pass.
        if (!std::is_sorted(first, last, less))
            std::sort(first, last, less);
        for (std::size_t run = range.first; run < range.last;) {
            std::size_t end = run + 1;
            while (end < range.last && keyed[end].key == keyed[run].key &&
                   reach(keyed[end]) == reach(keyed[run]))
                ++end;
            if (end - run > 1 && keyed[run].length > window) {
                for (std::size_t k = run; k < end; ++k)
                    keyed[k].key = FoldedWindow(entries[keyed[k].index], window);
                pending.push_back({run, end, window});
            } else if (equalToPrevious != nullptr) {
                // A run that ends within the window is of texts equal but for case.
                for (std::size_t k = run + 1; k < end; ++k)
                    (*equalToPrevious)[k] = true;
            }
            run = end;
        }
    }
    std::vector<std::uint32_t> order(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].index;
    return order;
}

}  // namespace letterloom
