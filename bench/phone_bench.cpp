// Phone-number words on the real ENGLISH_SCRABBLE.DIC: whole runs, dictionary load, narrowing,
// search and the saved result file included, as the window makes them.
//
//   BM_PhoneDefaultNumber/L   262-4726 under keypad L (target: 50 ms)
//   BM_Phone15Digits          15-digit numbers under the four-letter keypad (target: 0.3 s,
//                             under 200 MB)
//   BM_Phone15DigitsCombos    the same with "Show combos": bounded by the listing limit
//
// Counters: results, the longest stretch between two looks at the stop flag (stop_gap_ms; a
// stop click is seen within it) and the process's peak resident memory (peak_rss_mb).
//
// LETTERLOOM_BENCH_DATA names a folder holding ENGLISH_SCRABBLE.DIC; without it the benchmarks
// are skipped. The runs save into a temporary folder that links to the dictionary.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "puzzles/phone_words.h"
#include "wordlist/word_list.h"

namespace {

using namespace letterloom;
namespace fs = std::filesystem;

// Keeps what a window keeps (the panel's lines) and times the gaps between stop-flag looks.
class BenchPhoneSink : public PhoneSink {
  public:
    LineList panel;
    mutable double longestGapMs = 0;

    void Log(std::string_view line) override { panel.push_back(line); }
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override {
        const auto now = std::chrono::steady_clock::now();
        longestGapMs = std::max(longestGapMs,
                                std::chrono::duration<double, std::milli>(now - lastLook_).count());
        lastLook_ = now;
        return false;
    }
    void ClearView() override { panel.clear(); }
    void ClearStopRequest() override { lastLook_ = std::chrono::steady_clock::now(); }
    void ShowError(std::string_view) override {}
    void AppendCombination(std::string_view c) override { panel.push_back(c); }
    void ShowCombinationList(const LineList& lines) override { panel = lines; }
    void AppendResult(std::string_view line) override { panel.push_back(line); }
    void ResultFileSaved(const fs::path&) override {}

  private:
    mutable std::chrono::steady_clock::time_point lastLook_ = std::chrono::steady_clock::now();
};

// A scratch data folder whose ENGLISH_SCRABBLE.DIC links to the real one.
class ScratchData {
  public:
    explicit ScratchData(const fs::path& real) {
        path_ =
            fs::temp_directory_path() / ("letterloom-phone-bench-" + std::to_string(::getpid()));
        fs::create_directories(path_);
        std::error_code ec;
        fs::create_symlink(ResolveDictionaryFile(real, kScrabbleDictionary),
                           path_ / std::string(kScrabbleDictionary), ec);
    }
    ~ScratchData() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

const char* BenchData() {
    const char* folder = std::getenv("LETTERLOOM_BENCH_DATA");
    if (folder == nullptr || ResolveDictionaryFile(folder, kScrabbleDictionary).empty())
        return nullptr;
    return folder;
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void RunNumbers(benchmark::State& state, const std::vector<std::string>& numbers, int layout,
                bool combos) {
    const char* folder = BenchData();
    if (folder == nullptr) {
        state.SkipWithError("set LETTERLOOM_BENCH_DATA to a folder with ENGLISH_SCRABBLE.DIC");
        return;
    }
    const ScratchData data(folder);
    std::size_t next = 0;
    double results = 0;
    double mostResults = 0;
    double gap = 0;
    for (auto _ : state) {
        PhoneRequest request;
        request.number = numbers[next++ % numbers.size()];
        request.layout = layout;
        request.showCombos = combos;
        request.dataFolder = data.path();
        request.dictionary = std::string(kScrabbleDictionary);
        BenchPhoneSink sink;
        const PhoneOutcome out = RunPhoneWords(request, sink);
        if (out.end != PhoneOutcome::End::Completed) {
            state.SkipWithError("the run did not complete");
            return;
        }
        results += static_cast<double>(out.results);
        mostResults = std::max(mostResults, static_cast<double>(out.results));
        gap = std::max(gap, sink.longestGapMs);
    }
    state.counters["results"] = benchmark::Counter(results, benchmark::Counter::kAvgIterations);
    state.counters["most_results"] = mostResults;
    state.counters["stop_gap_ms"] = gap;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

std::vector<std::string> FifteenDigitNumbers() {
    std::mt19937 random(15);
    std::vector<std::string> numbers;
    for (int n = 0; n < 16; ++n) {
        std::string number;
        for (int k = 0; k < 15; ++k)
            number.push_back(static_cast<char>('2' + random() % 8));
        numbers.push_back(number);
    }
    // Numbers that spell words: three five-letter stretches of the most crowded key (4,081
    // results), phrases, and the letters of three words.
    numbers.push_back("227372273722737");
    numbers.push_back("266788377243623");  // COMPUTERSCIENCE
    numbers.push_back("835374663686237");  // TELEPHONENUMBER
    numbers.push_back("867743662752637");
    return numbers;
}

void BM_PhoneDefaultNumber(benchmark::State& state) {
    RunNumbers(state, {"262-4726"}, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_PhoneDefaultNumber)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Phone15Digits(benchmark::State& state) {
    RunNumbers(state, FifteenDigitNumbers(), 1, false);
}
BENCHMARK(BM_Phone15Digits)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Phone15DigitsCombos(benchmark::State& state) {
    RunNumbers(state, {"777999777999777"}, 1, true);
}
BENCHMARK(BM_Phone15DigitsCombos)->Unit(benchmark::kMillisecond)->Iterations(3);

// The search alone, on the narrowed list: what grows with the results.
void BM_PhoneSearchOnly(benchmark::State& state) {
    const char* folder = BenchData();
    if (folder == nullptr) {
        state.SkipWithError("set LETTERLOOM_BENCH_DATA to a folder with ENGLISH_SCRABBLE.DIC");
        return;
    }
    const std::string digits = "227372273722737";
    const PhoneKeypad keypad = MakePhoneKeypad(1, false);
    WordList words;
    TagList tags;
    SilentContext quiet;
    LoadDictionary(folder, kScrabbleDictionary, words, tags, quiet, nullptr);
    NarrowPhoneWords(words, nullptr, digits, keypad, false, quiet);
    std::uint64_t found = 0;
    for (auto _ : state) {
        PhoneMatcher matcher(words, digits, keypad);
        PhoneMatch match;
        found = 0;
        while (matcher.Next(match))
            ++found;
    }
    state.counters["results"] = static_cast<double>(found);
}
BENCHMARK(BM_PhoneSearchOnly)->Unit(benchmark::kMillisecond);

}  // namespace
