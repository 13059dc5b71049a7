/*
 * Reads files into UTF-8 text and writes files by replacing them whole. ReadFileBytes loads the
 * raw bytes, DecodeText chooses an encoding from a byte order mark or from whether the bytes are
 * valid UTF-8 and converts UTF-16 or Windows-1252 to UTF-8, and the ReadTextFile overloads end the
 * text at its first NUL, one of them cutting it into a LineList. Every write goes through
 * WriteFileAtomically, which writes a fresh temporary file beside the target, flushes it and
 * renames it over the target.
 */
#include "common/text_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

#include "common/utf8.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace letterloom {

namespace fs = std::filesystem;

namespace {

// Windows-1252 for 0x80-0x9F; the five unassigned codes map to the C1 controls of the same
// value, as the system conversion does. 0xA0-0xFF equal their code points.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string DecodeCp1252(std::string_view bytes) {
    std::string out;
    // Each high byte becomes two or three UTF-8 bytes, so half again the input size is a starting
    // guess, not a bound.
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Copy a run of ASCII in one piece, then convert one high byte.
        std::size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.substr(i, run - i));
        if (run == bytes.size())
            break;
        const auto b = static_cast<unsigned char>(bytes[run]);
        // Bytes 0x80 to 0x9F index the table from 0; bytes from 0xA0 on are their own code points,
        // so 0xE9 becomes U+00E9, two UTF-8 bytes.
        AppendUtf8(out, b < 0xA0 ? char32_t{kCp1252High[b - 0x80]} : char32_t{b});
        i = run + 1;
    }
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b)
                         : static_cast<char32_t>((b << 8) | a);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        // A high surrogate followed by a low one combines: D83D then DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone surrogate, or a high one in the last unit, becomes the replacement character, so
        // no surrogate code point reaches the UTF-8 output.
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacementChar : u);
    }
    // An odd last byte cannot form a unit and adds one more replacement character.
    if (bytes.size() % 2 != 0)
        AppendUtf8(out, kReplacementChar);
    return out;
}

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

std::string Quoted(const fs::path& path) {
    std::string text = "\"";  // built by appending: GCC 12 misreports "\"" + std::string
    return text.append(path.string()).append("\"");
}

// Opens a file by its native name (wide on Windows, so that any name works).
std::FILE* OpenFile(const fs::path& path, const char* mode) {
#if defined(_WIN32)
    const std::string narrow(mode);
    // Widening each byte of the mode on its own works because every mode this file passes is
    // ASCII.
    return ::_wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// The file written before it replaces `target`: in the same folder, so that the rename stays on
// one file system, and short, so that any final name the folder accepts also leaves room for it.
// The leading dot keeps a half-written file out of the results list.
fs::path TemporaryName(const fs::path& target, std::uint64_t stamp) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Eight hex digits from the low 32 bits of the stamp, lowest digit first: stamp 0x1A gives
    // ".lla1000000.tmp".
    std::string name = ".ll";
    for (int i = 0; i < 8; ++i) {
        name.push_back(kDigits[stamp & 0xF]);
        stamp >>= 4;
    }
    name += ".tmp";
    return target.parent_path() / name;
}

// True when the last part of `target` is longer than its folder allows. Where the limit cannot
// be learnt this says false and the write itself reports what went wrong.
bool NameTooLong(const fs::path& target) {
#if defined(__unix__) || defined(__APPLE__)
    // pathconf needs a folder; a bare file name is checked against the current folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // The limit counts bytes of the native name; pathconf gives -1 when there is no limit or the
    // query fails, and both count as no limit here.
    return limit > 0 && target.filename().native().size() > static_cast<std::size_t>(limit);
#else
    (void)target;
    return false;
#endif
}

}  // namespace

std::string DecodeLine(std::string_view bytes) {
    // The bytes of this one line alone decide: valid UTF-8 stays as it is, anything else is read
    // as Windows-1252.
    return IsValidUtf8(bytes) ? std::string(bytes) : DecodeCp1252(bytes);
}

bool ReadFileBytes(const fs::path& path, std::string& bytes, std::string* error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing path gets the system's text for ENOENT, so the message reads like any failed open.
    if (ec || !fs::exists(status)) {
        SetError(error, "Cannot open file " + Quoted(path) + ": " +
                            (ec ? ec.message() : ErrnoText(ENOENT)));
        return false;
    }
    if (fs::is_directory(status)) {
        SetError(error, "Cannot read " + Quoted(path) + ": it is a folder, not a file");
        return false;
    }
    std::FILE* f = OpenFile(path, "rb");
    if (!f) {
        SetError(error, "Cannot open file " + Quoted(path) + ": " + ErrnoText(errno));
        return false;
    }
    bool ok = true;
    try {
        // The size is asked only of regular files; when the query fails, nothing is read here and
        // the loop below reads the whole file.
        const std::uintmax_t expected = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
        bytes.clear();
        if (!ec && expected > 0) {
            bytes.resize(static_cast<std::size_t>(expected));
            // fread may return fewer bytes than the size taken, for instance when the file shrank,
            // so the buffer is cut to what was read.
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        }
        // The file may have grown since its size was taken, or have no size (a pipe).
        char chunk[65536];
        std::size_t n = 0;
        // ferror is checked before each read, so the loop stops at the first error as well as at
        // the end of the file.
        while (!std::ferror(f) && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            bytes.append(chunk, n);
        }
        if (std::ferror(f)) {
            SetError(error, "Cannot read file " + Quoted(path) + ": " + ErrnoText(errno));
            ok = false;
        }
    } catch (const std::bad_alloc&) {
        SetError(error, "Cannot read file " + Quoted(path) + ": not enough memory");
        ok = false;
    } catch (const std::length_error&) {
        SetError(error, "Cannot read file " + Quoted(path) + ": the file is too large");
        ok = false;
    }
    std::fclose(f);
    // On any failure the caller gets an empty buffer, never part of the file.
    if (!ok)
        bytes.clear();
    return ok;
}

std::string DecodeText(std::string bytes) {
    const auto starts = [&](std::string_view mark) {
        return bytes.size() >= mark.size() &&
               std::string_view(bytes).substr(0, mark.size()) == mark;
    };
    if (starts("\xEF\xBB\xBF")) {
        // The mark is dropped, and bytes after it that are not valid UTF-8 go to RepairUtf8 rather
        // than to Windows-1252 decoding, because the mark says UTF-8.
        bytes.erase(0, 3);
        if (IsValidUtf8(bytes))
            return bytes;
        return RepairUtf8(bytes);
    }
    // FF FE starts little-endian UTF-16 and FE FF big-endian; both mark bytes are skipped before
    // decoding.
    if (starts("\xFF\xFE"))
        return DecodeUtf16(std::string_view(bytes).substr(2), false);
    if (starts("\xFE\xFF"))
        return DecodeUtf16(std::string_view(bytes).substr(2), true);
    // Without a mark, valid UTF-8 (plain ASCII included) is kept as it is; anything else goes to
    // Windows-1252 decoding, which accepts every byte.
    if (IsValidUtf8(bytes))
        return bytes;
    return DecodeCp1252(bytes);
}

namespace {

// Reads and decodes a whole file; the text may still hold a NUL.
bool ReadDecoded(const fs::path& path, std::string& utf8, std::string* error) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) {
        utf8.clear();
        return false;
    }
    try {
        // DecodeText takes the bytes by value, so moving hands over the buffer instead of copying
        // the file's contents.
        utf8 = DecodeText(std::move(bytes));
    } catch (const std::bad_alloc&) {
        utf8.clear();
        SetError(error, "Cannot read file " + Quoted(path) + ": not enough memory");
        return false;
    }
    return true;
}

}  // namespace

bool ReadTextFile(const fs::path& path, std::string& utf8, std::string* error) {
    if (!ReadDecoded(path, utf8, error))
        return false;
    // Everything from the first NUL on is dropped, leaving only the text before it.
    if (const auto nul = utf8.find('\0'); nul != std::string::npos)
        utf8.resize(nul);
    return true;
}

bool ReadTextFile(const fs::path& path, LineList& lines, std::string* error) {
    // Clearing first means that a failed read leaves the list empty rather than holding an earlier
    // file.
    lines.clear();
    std::string text;
    if (!ReadDecoded(path, text, error))
        return false;
    try {
        lines = LineList::FromText(std::move(text));  // ends the text at a NUL
    } catch (const std::length_error&) {
        SetError(error, "Cannot read file " + Quoted(path) + ": the file is too large");
        return false;
    } catch (const std::bad_alloc&) {
        SetError(error, "Cannot read file " + Quoted(path) + ": not enough memory");
        return false;
    }
    return true;
}

bool WriteTextFile(const fs::path& path, const LineList& lines, std::string* error) {
    std::string bytes;
    try {
        // The exact size: every line plus two bytes for its CR LF.
        bytes.reserve(lines.text_bytes() + 2 * lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bytes.append(lines[i]);
            bytes.append("\r\n");
        }
    } catch (const std::bad_alloc&) {
        SetError(error, "Cannot write file " + Quoted(path) + ": not enough memory");
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    std::error_code ec;
    fs::path target = path;
    // Writing through a link replaces the file it points to, not the link.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        // weakly_canonical resolves the link even when the file it names does not exist yet; when
        // resolving fails, the link path itself stays the target.
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec)
            target = resolved;
    }
    if (fs::is_directory(target, ec)) {
        SetError(error, "Cannot write " + Quoted(path) + ": it is a folder, not a file");
        return false;
    }
    if (NameTooLong(target)) {
        SetError(error, "Cannot write file " + Quoted(path) +
                            ": the file name is longer than the file system allows");
        return false;
    }
    // The counter is shared by every call, so two writes within the same clock tick still draw
    // different stamps.
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    std::FILE* f = nullptr;
    int openError = 0;
    // Up to 100 names are tried; the "x" mode makes the open fail with EEXIST instead of reusing
    // an existing file, and any other error ends the loop at once.
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        const auto ticks =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        const std::uint64_t stamp = ticks ^ (std::uint64_t{++counter} * 0x9E3779B97F4A7C15ull);
        temp = TemporaryName(target, stamp);
        f = OpenFile(temp, "wbx");
        if (!f) {
            openError = errno;
            if (openError != EEXIST)
                break;
        }
    }
    if (!f) {
        SetError(error, "Cannot write file " + Quoted(path) + ": " + ErrnoText(openError));
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // errno is read right after the failing call, before later calls can change it.
    int writeError = ok ? 0 : errno;
    if (ok && std::fflush(f) != 0) {
        ok = false;
        writeError = errno;
    }
#if defined(__unix__) || defined(__APPLE__)
    // fsync asks the system to put the data on disk before the rename makes it the target.
    if (ok && ::fsync(::fileno(f)) != 0) {
        ok = false;
        writeError = errno;
    }
#endif
    // A close error counts only when nothing failed earlier, so the first error is the one
    // reported.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    if (ok) {
        // Keep the access rights of the file being replaced.
        const fs::file_status old = fs::status(target, ec);
        // Only a regular file that is being replaced passes on its permissions; a new target keeps
        // the rights the temporary file was created with.
        if (!ec && fs::is_regular_file(old))
            fs::permissions(temp, old.permissions(), ec);
        fs::rename(temp, target, ec);
        if (ec) {
            ok = false;
            // A rename that fails for a too-long name gets the same message as the check made
            // before opening.
            SetError(error, "Cannot replace file " + Quoted(path) + ": " +
                                (ec == std::errc::filename_too_long
                                     ? std::string("the file name is longer than the file "
                                                   "system allows")
                                     : ec.message()));
        }
    } else {
        SetError(error, "Cannot write file " + Quoted(path) + ": " + ErrnoText(writeError));
    }
    if (!ok)
        fs::remove(temp, ec);
    return ok;
}

}  // namespace letterloom
