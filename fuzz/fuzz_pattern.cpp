// The pattern matcher and the search of several pattern words: the first line of the input is
// the field text, the other lines the word list. The fast matcher must answer exactly as the
// literal recursive definition for every word, and the search must give exactly the lines of
// the nested walks over the list, in their order. The rest of the input is also a dictionary
// file: reading it piece by piece for a one-word search must give the matching lines the loader
// gives (or decline the file), and never decline a file of plain ASCII.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "../tests/engine/pattern_reference.h"
#include "common/text_file.h"
#include "puzzles/pattern_search.h"

namespace {

using namespace letterloom;

// Keeps the recursive definition, which tries every split at every "*", quick.
constexpr std::size_t kLongestText = 16;
constexpr std::size_t kMostWords = 6;

class CollectingSink : public PatternSearchSink {
  public:
    std::vector<std::string> lines;
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ShowError(std::string_view) override {}
    void ClearResults() override {}
    void AppendResult(std::string_view line) override { lines.emplace_back(line); }
};

// The file this process writes its dictionaries to: a file in memory, so that nothing is left
// behind however the fuzzer ends.
const std::filesystem::path& ScratchFile() {
    static const std::filesystem::path file = [] {
        const int fd = ::memfd_create("letterloom-fuzz-pattern", 0);
        return fd < 0 ? std::filesystem::path()
                      : std::filesystem::path("/proc/self/fd/" + std::to_string(fd));
    }();
    return file;
}

void CheckFileRead(const std::string& field, const std::string& content, std::size_t chunk) {
    {
        std::FILE* f = ScratchFile().empty() ? nullptr : std::fopen(ScratchFile().c_str(), "wb");
        if (f == nullptr)
            return;
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    const CompiledPattern compiled(field);
    LineList found;
    const bool read = MatchAsciiDictionaryFile(ScratchFile(), compiled, found, chunk);
    bool ascii = true;
    for (const char c : content)
        ascii = ascii && c != '\0' && static_cast<unsigned char>(c) < 0x80;
    if (ascii && !read)
        std::abort();
    if (!read)
        return;
    const LineList lines = LineList::FromText(DecodeText(content));
    LineList expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (compiled.Matches(lines[i]))
            expected.push_back(lines[i]);
    }
    if (!(found == expected))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= input.size(); ++i) {
        if (i == input.size() || input[i] == '\n') {
            parts.push_back(input.substr(start, i - start));
            start = i + 1;
        }
    }
    const std::string field = parts[0];
    const std::string content = input.size() > field.size() ? input.substr(field.size() + 1) : "";
    CheckFileRead(field, content, 1 + (content.empty() ? 0 : content.size() % 37));
    std::vector<std::string> words(parts.begin() + 1, parts.end());
    if (field.size() > kLongestText || words.size() > kMostWords)
        return 0;
    for (const std::string& w : words) {
        if (w.size() > kLongestText)
            return 0;
    }

    const CompiledPattern compiled(field);
    for (const std::string& w : words) {
        const bool expected = reference::Match(field, w);
        if (compiled.Matches(w) != expected || MatchPattern(field, w) != expected)
            std::abort();
    }

    const std::size_t patternWords = reference::SplitOnBlanks(field).size();
    if (patternWords == 0 || patternWords > kMostPatternWords)
        return 0;
    CollectingSink sink;
    const PatternSearchOutcome out =
        SearchPatternWords(field, LineList::FromVector(words), sink, 0);
    const std::vector<std::string> expected = reference::Search(field, words);
    if (sink.lines != expected || out.count != expected.size() || out.total != expected.size())
        std::abort();
    return 0;
}
