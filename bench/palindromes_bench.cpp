// The palindrome finder on the real dictionaries, one to four words.
//
// BM_PalindromeFind: the search alone over the loaded ENGLISH.DIC, the index built and every
// row found, but no line made. BM_PalindromeSearch: the same with every row made a line.
// BM_PalindromeRun: the whole run of the page without the window: load, search, the lines
// handed to the panel, the result file written. Counters: the number of palindromes, the
// megabytes of result text, and the middle words the finder keeps for its rows.
//
// LETTERLOOM_BENCH_DATA names a folder holding ENGLISH.DIC (and ENGLISH_SCRABBLE.DIC for the
// bounded four-word run); without it the benchmarks are skipped. The runs write their files
// into a temporary copy of the dictionary, never into that folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "puzzles/palindrome_index.h"
#include "puzzles/palindromes.h"
#include "wordlist/word_list.h"

namespace {

using namespace letterloom;
namespace fs = std::filesystem;

class QuietSink : public PalindromeSink {
  public:
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ClearLog() override {}
    void AppendResults(const LineList& lines) override {
        lines_ += lines.size();
        bytes_ += lines.text_bytes();
    }
    void ShowError(std::string_view message) override { error_ = message; }
    void ResultFileSaved(const fs::path&) override {}

    std::uint64_t lines_ = 0;
    std::uint64_t bytes_ = 0;
    std::string error_;
};

const char* DataFolder(benchmark::State& state, std::string_view dictionary) {
    const char* folder = std::getenv("LETTERLOOM_BENCH_DATA");
    if (folder == nullptr || ResolveDictionaryFile(folder, dictionary).empty()) {
        state.SkipWithError(
            ("set LETTERLOOM_BENCH_DATA to a folder with " + std::string(dictionary)).c_str());
        return nullptr;
    }
    return folder;
}

WordList LoadEnglish(const char* folder) {
    WordList words;
    TagList tags;
    SilentContext quiet;
    std::string error;
    LoadDictionary(folder, kDefaultDictionary, words, tags, quiet, &error);
    return words;
}

class CountingHooks : public PalindromeSearchHooks {
  public:
    bool Poll() override { return true; }
    bool RunAdded(PalindromeRun& run) override {
        rows += run.count;
        return true;
    }
    std::uint64_t rows = 0;
};

void BM_PalindromeFind(benchmark::State& state) {
    const char* folder = DataFolder(state, kDefaultDictionary);
    if (folder == nullptr)
        return;
    const WordList words = LoadEnglish(folder);
    std::uint64_t found = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        PalindromeFinder finder(words);
        CountingHooks hooks;
        finder.Find(static_cast<int>(state.range(0)), hooks);
        found = hooks.rows;
        kept = finder.results().middles().size();
    }
    state.counters["palindromes"] = static_cast<double>(found);
    state.counters["kept_words"] = static_cast<double>(kept);
}
BENCHMARK(BM_PalindromeFind)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_PalindromeSearch(benchmark::State& state) {
    const char* folder = DataFolder(state, kDefaultDictionary);
    if (folder == nullptr)
        return;
    const WordList words = LoadEnglish(folder);
    const int count = static_cast<int>(state.range(0));
    std::size_t found = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::string> lines = FindPalindromeLines(words, count);
        found = lines.size();
        bytes = 0;
        for (const std::string& line : lines)
            bytes += line.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["palindromes"] = static_cast<double>(found);
    state.counters["text_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_PalindromeSearch)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// A data folder of its own with one dictionary copied from the benchmark's folder.
struct ScratchFolder {
    ScratchFolder(const fs::path& from, std::string_view dictionary) {
        path = fs::temp_directory_path() /
               ("letterloom-palindrome-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(path / "Output" / "Palindromes");
        fs::copy_file(ResolveDictionaryFile(from, dictionary), path / std::string(dictionary));
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void Run(benchmark::State& state, std::string_view dictionary, int count) {
    const char* folder = DataFolder(state, dictionary);
    if (folder == nullptr)
        return;
    ScratchFolder scratch(folder, dictionary);
    PalindromeRequest request;
    request.wordCount = count;
    request.dataFolder = scratch.path;
    request.dictionary = std::string(dictionary);
    PalindromeOutcome out;
    QuietSink sink;
    for (auto _ : state) {
        sink = QuietSink();
        out = PalindromeSearch(request, sink);
    }
    if (out.end != PalindromeOutcome::End::Completed)
        state.SkipWithError(sink.error_.c_str());
    state.counters["palindromes"] = static_cast<double>(out.found);
    state.counters["text_MB"] = static_cast<double>(sink.bytes_) / (1 << 20);
    state.counters["bounded"] = out.limitReached ? 1 : 0;
}

void BM_PalindromeRun(benchmark::State& state) {
    Run(state, kDefaultDictionary, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PalindromeRun)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// ENGLISH_SCRABBLE.DIC with four words: the run meets its bound.
void BM_PalindromeRunScrabbleFourWords(benchmark::State& state) {
    Run(state, kScrabbleDictionary, 4);
}
BENCHMARK(BM_PalindromeRunScrabbleFourWords)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
