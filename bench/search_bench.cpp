// The pattern word search and the rhyme finder on the real word lists:
//  - the many-star pattern *A*A*A*A*A*A*A*A*A*A*B over ENGLISH_SCRABBLE.DIC (target: under 1 s);
//  - the default pattern A&!&?!M over ENGLISH_SCRABBLE.DIC, the whole run with the load (compare
//    with grep: bench/search_vs_grep.sh) and the matching alone;
//  - the two-word pattern "??? ?????" over ENGLISH.DIC into a counting sink (the engine's share
//    of the window run; the window itself: search_window_bench);
//  - the longest time between two yields of searches of several words (a stop click waits no
//    longer; target: well under 100 ms);
//  - the rhymes of CAT, the whole search with rhyme.txt read (target: under 50 ms).
//
// LETTERLOOM_BENCH_DATA names a folder holding the dictionaries and rhyme.txt; without it the
// benchmarks are skipped. Nothing is written into that folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "puzzles/pattern_search.h"
#include "puzzles/rhyme_finder.h"
#include "wordlist/word_list.h"

namespace {

using namespace letterloom;

class CountingPatternSink : public PatternSearchSink {
  public:
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0;
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ShowError(std::string_view) override {}
    void ClearResults() override {}
    void AppendResult(std::string_view line) override {
        ++lines;
        bytes += line.size();
    }
};

class CountingRhymeSink : public RhymeSink {
  public:
    std::size_t words = 0;
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ClearResults() override {}
    void AppendResult(std::string_view) override { ++words; }
};

// The data folder, or empty after skipping the benchmark.
std::filesystem::path DataFolder(benchmark::State& state, std::string_view needs) {
    const char* folder = std::getenv("LETTERLOOM_BENCH_DATA");
    if (folder == nullptr || ResolveDictionaryFile(folder, needs).empty()) {
        state.SkipWithError(
            ("set LETTERLOOM_BENCH_DATA to a folder with " + std::string(needs)).c_str());
        return {};
    }
    return folder;
}

bool Load(benchmark::State& state, std::string_view name, WordList& words) {
    const std::filesystem::path data = DataFolder(state, name);
    if (data.empty())
        return false;
    TagList tags;
    SilentContext quiet;
    return LoadDictionary(data, name, words, tags, quiet, nullptr);
}

void SearchLoaded(benchmark::State& state, std::string_view dictionary, const char* pattern) {
    WordList words;
    if (!Load(state, dictionary, words))
        return;
    std::uint64_t lines = 0;
    for (auto _ : state) {
        CountingPatternSink sink;
        SearchPatternWords(pattern, words, sink, kPatternResultBudget);
        lines = sink.lines;
    }
    state.counters["words"] = static_cast<double>(words.size());
    state.counters["matches"] = static_cast<double>(lines);
}

void BM_ManyStars(benchmark::State& state) {
    SearchLoaded(state, kScrabbleDictionary, "*A*A*A*A*A*A*A*A*A*A*B");
}
BENCHMARK(BM_ManyStars)->Unit(benchmark::kMillisecond);

void BM_DefaultPatternMatchOnly(benchmark::State& state) {
    SearchLoaded(state, kScrabbleDictionary, "A&!&?!M");
}
BENCHMARK(BM_DefaultPatternMatchOnly)->Unit(benchmark::kMillisecond);

void BM_DefaultPatternWholeRun(benchmark::State& state) {
    const std::filesystem::path data = DataFolder(state, kScrabbleDictionary);
    if (data.empty())
        return;
    PatternSearchRequest request;
    request.dataFolder = data;
    request.dictionary = std::string(kScrabbleDictionary);
    request.fieldText = "A&!&?!M";
    std::uint64_t lines = 0;
    for (auto _ : state) {
        CountingPatternSink sink;
        PatternWordSearch(request, sink);
        lines = sink.lines;
    }
    state.counters["matches"] = static_cast<double>(lines);
}
BENCHMARK(BM_DefaultPatternWholeRun)->Unit(benchmark::kMillisecond);

void BM_TwoWordsEnglish(benchmark::State& state) {
    SearchLoaded(state, kDefaultDictionary, "??? ?????");
}
BENCHMARK(BM_TwoWordsEnglish)->Unit(benchmark::kMillisecond);

// The longest time between two yields of a search of several words, which bounds how long a
// stop click waits (target: well under 100 ms). The sink keeps nothing and stops the search
// after half a second.
class PollGapSink : public CountingPatternSink {
  public:
    std::uint64_t startMs = NowMs();
    std::uint64_t lastMs = startMs;
    std::uint64_t longestMs = 0;
    std::uint64_t yields = 0;
    void Yield() override {
        const std::uint64_t now = NowMs();
        longestMs = std::max(longestMs, now - lastMs);
        lastMs = now;
        ++yields;
    }
    bool StopRequested() const override { return lastMs - startMs >= 500; }
};

void PollGap(benchmark::State& state, const char* pattern) {
    WordList words;
    if (!Load(state, kScrabbleDictionary, words))
        return;
    std::uint64_t longest = 0;
    std::uint64_t lines = 0;
    for (auto _ : state) {
        PollGapSink sink;
        SearchPatternWords(pattern, words, sink, 0);
        longest = std::max(longest, sink.longestMs);
        lines = sink.lines;
    }
    state.counters["longest_gap_ms"] = static_cast<double>(longest);
    state.counters["lines_in_half_a_second"] = static_cast<double>(lines);
}

void BM_PollGapTwoStars(benchmark::State& state) {
    PollGap(state, "* *");
}
BENCHMARK(BM_PollGapTwoStars)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PollGapLongPatterns(benchmark::State& state) {
    PollGap(state,
            "*A*E*I*O*U*Y*A*E*I*O*U*Y* *[*[*[*[*[*[*[*[*[*[*[*[* *!*!*!*!*!*!*!*!*!*!*!*! * *");
}
BENCHMARK(BM_PollGapLongPatterns)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RhymesWholeRun(benchmark::State& state) {
    const std::filesystem::path data = DataFolder(state, kPronunciationFile);
    if (data.empty())
        return;
    std::size_t words = 0;
    for (auto _ : state) {
        CountingRhymeSink sink;
        FindRhymes(data, "CAT", 2, sink);
        words = sink.words;
    }
    state.counters["rhymes"] = static_cast<double>(words);
}
BENCHMARK(BM_RhymesWholeRun)->Unit(benchmark::kMillisecond);

}  // namespace
