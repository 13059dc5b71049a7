// The dictionary check: whatever the file holds, the cleaned list is sorted and unique in the
// program's order, holds exactly the cleaned forms of the file's lines, is in capitals (and only
// A to Z outside the tag dictionary), and checking it again changes nothing. A file whose text
// holds a NUL is refused and left byte for byte; any other is rewritten as the cleaned list.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/line_list.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "scratch_path.h"
#include "wordlist/dictionary_check.h"
#include "wordlist/word_list.h"

namespace {

namespace fs = std::filesystem;
using namespace letterloom;

const fs::path& Folder() {
    // Every check syncs the file it writes: memory-backed files keep that cheap.
    static const letterloom::fuzz::ScratchPath folder(
        [] {
            std::error_code ec;
            return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                    : fs::temp_directory_path();
        }(),
        "letterloom-fuzz-dictionary-check", "", true);
    return folder.path();
}

class QuietSink : public DictionaryToolSink {
  public:
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ShowStatsPage() override {}
    void ClearLog() override {}
    void ShowError(std::string_view) override { ++errors; }
    int errors = 0;
};

// One line cleaned by the plain rules: trailing codes up to 32 off, a-z to capitals, and for
// the plain variant everything but A-Z dropped.
std::string CleanLine(std::string_view line, bool tags) {
    std::string out(line);
    while (!out.empty() && static_cast<unsigned char>(out.back()) <= 32)
        out.pop_back();
    out = UpperAscii(out);
    if (!tags)
        std::erase_if(out, [](char c) { return c < 'A' || c > 'Z'; });
    return out;
}

struct Less {
    bool operator()(const std::string& a, const std::string& b) const { return TextLess(a, b); }
};

void CheckList(const LineList& lines, bool tags) {
    LineList cleaned = lines;
    CleanDictionaryEntries(cleaned, tags);
    std::set<std::string, Less> expected;
    for (std::size_t i = 0; i < lines.size(); ++i)
        expected.insert(CleanLine(lines[i], tags));
    if (cleaned.size() != expected.size())
        std::abort();
    std::size_t i = 0;
    for (const std::string& e : expected) {
        const std::string_view got = cleaned[i];
        if (CompareText(got, e) != 0 || (i > 0 && CompareText(cleaned[i - 1], got) >= 0))
            std::abort();
        for (const char c : got) {
            if ((c >= 'a' && c <= 'z') || (!tags && (c < 'A' || c > 'Z')))
                std::abort();
        }
        if (!got.empty() && static_cast<unsigned char>(got.back()) <= 32)
            std::abort();
        ++i;
    }
    LineList again = cleaned;
    CleanDictionaryEntries(again, tags);
    if (!(again == cleaned))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = DecodeText(bytes);
    const bool hasNul = text.find('\0') != std::string::npos;
    const LineList lines = LineList::FromText(text);
    for (const bool tags : {false, true}) {
        CheckList(lines, tags);

        const std::string name(tags ? kTagDictionary : kDefaultDictionary);
        const fs::path file = Folder() / name;
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        QuietSink sink;
        const DictionaryCheckOutcome outcome = CheckDictionary(Folder(), name, sink);
        std::ifstream in(file, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (hasNul) {
            if (outcome.end != DictionaryCheckOutcome::End::Refused || after != bytes ||
                sink.errors != 1)
                std::abort();
            continue;
        }
        LineList cleaned = lines;
        CleanDictionaryEntries(cleaned, tags);
        std::string written;
        for (std::size_t i = 0; i < cleaned.size(); ++i)
            written.append(cleaned[i]).append("\r\n");
        if (outcome.end != DictionaryCheckOutcome::End::Checked || after != written ||
            outcome.loaded != lines.size() || outcome.remaining != cleaned.size())
            std::abort();
    }
    return 0;
}
