// The anagram engine on a real word list: the phrase search with up to 4 and 5 words, the result
// sort, the phrase texts, the whole run, and how soon a stop ends a long search.
//
// The list is built like the default ENGLISH.DIC: the SCOWL English and American words of sizes
// 10 to 60, lower-case letters only, single letters only A and I, in capitals, sorted and
// unique (about 77,000 words). LETTERLOOM_BENCH_LIST names another list (one word per line).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "anagram/anagram_run.h"
#include "anagram/lexigram_stage.h"
#include "anagram/phrase_search.h"
#include "anagram/phrase_sort.h"
#include "anagram/phrase_text.h"
#include "anagram/rarity_order.h"
#include "common/strings.h"

namespace {

using namespace letterloom;

constexpr const char* kPhrase = "DICTIONARYSEARCH";
// A phrase of 60 letters: with five words it would run for hours.
constexpr const char* kLongPhrase = "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGANDRUNSAWAYINTOTHEFORESTS";

const std::vector<std::string>& WordSource() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> out;
        if (const char* list = std::getenv("LETTERLOOM_BENCH_LIST")) {
            std::ifstream in(list);
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                out.push_back(UpperAscii(line));
            }
            return out;
        }
        std::set<std::string> unique;
        for (const char* kind : {"english", "american"}) {
            for (int size : {10, 20, 35, 40, 50, 55, 60}) {
                std::ifstream in(std::string("/usr/share/dict/scowl/") + kind + "-words." +
                                 std::to_string(size));
                for (std::string line; std::getline(in, line);) {
                    if (line.empty() || !std::all_of(line.begin(), line.end(),
                                                     [](char c) { return c >= 'a' && c <= 'z'; }))
                        continue;
                    if (line.size() == 1 && line != "a" && line != "i")
                        continue;
                    unique.insert(UpperAscii(line));
                }
            }
        }
        out.assign(unique.begin(), unique.end());
        return out;
    }();
    return words;
}

// The word list as the run hands it to the search: the phrase's sub-words, sorted, then in
// rarity order.
WordList SearchList(const char* phrase) {
    WordList words = WordList::FromVector(WordSource());
    KeepLexigrams(words, nullptr, phrase);
    SortWordsWithTags(words, nullptr);
    words.reorder(RarityOrder(words));
    return words;
}

// The phrase's sub-words in alphabetical order, as the search gets them from other dictionaries.
WordList AlphabeticalList(const char* phrase) {
    WordList words = WordList::FromVector(WordSource());
    KeepLexigrams(words, nullptr, phrase);
    SortWordsWithTags(words, nullptr);
    return words;
}

bool HaveWords(benchmark::State& state) {
    if (WordSource().empty()) {
        state.SkipWithError("no word list: install scowl or set LETTERLOOM_BENCH_LIST");
        return false;
    }
    return true;
}

// CPU time of the whole process, every thread, in milliseconds.
double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

const char* BenchPhrase() {
    const char* phrase = std::getenv("LETTERLOOM_BENCH_PHRASE");
    return phrase != nullptr ? phrase : kPhrase;
}

// Arguments: most words, worker threads, and 1 for the rarity order of the default dictionaries
// (0: alphabetical, as for the other dictionaries). LETTERLOOM_BENCH_PHRASE names another phrase
// (capitals). Wall time; cpu_ms is the CPU time of all threads per search.
void BM_PhraseSearch(benchmark::State& state) {
    if (!HaveWords(state))
        return;
    const char* phrase = BenchPhrase();
    const WordList words = state.range(2) != 0 ? SearchList(phrase) : AlphabeticalList(phrase);
    PhraseSearchOptions options;
    options.maxWords = static_cast<int>(state.range(0));
    options.workers = static_cast<int>(state.range(1));
    SilentContext ctx;
    std::size_t found = 0;
    double busiest = 0;  // the most processor time one worker used
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        PhraseSearchResult r = SearchPhrases(words, CountPhraseLetters(phrase), options, ctx);
        found = r.phrases.size();
        if (!r.workerCpuMs.empty())
            busiest += *std::max_element(r.workerCpuMs.begin(), r.workerCpuMs.end());
        benchmark::DoNotOptimize(r.phrases.slots().data());
    }
    state.counters["cpu_ms"] =
        (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    // With several workers: the busiest one's share; the search takes about this long (plus the
    // tables, built before the workers start) on a machine with a free core for each worker.
    if (busiest > 0)
        state.counters["busiest_worker_ms"] = busiest / static_cast<double>(state.iterations());
    state.counters["sub_words"] = static_cast<double>(words.size());
    state.counters["phrases"] = static_cast<double>(found);
}
BENCHMARK(BM_PhraseSearch)
    ->ArgNames({"words", "workers", "rarity"})
    ->ArgsProduct({{3, 4, 5}, {1, 2}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PhraseSortAndTexts(benchmark::State& state) {
    if (!HaveWords(state))
        return;
    const WordList words = SearchList(kPhrase);
    PhraseSearchOptions options;
    options.maxWords = 5;
    SilentContext ctx;
    const PhraseSearchResult found =
        SearchPhrases(words, CountPhraseLetters(kPhrase), options, ctx);
    const std::vector<std::uint32_t> rank = AlphabeticalRanks(words);
    for (auto _ : state) {
        state.PauseTiming();
        PhraseTable table = found.phrases;
        state.ResumeTiming();
        SortPhrases(table, rank);
        LineList texts = BuildPhraseTexts(table, words, nullptr);
        benchmark::DoNotOptimize(texts.buffer().data());
    }
    state.counters["phrases"] = static_cast<double>(found.phrases.size());
}
BENCHMARK(BM_PhraseSortAndTexts)->Unit(benchmark::kMillisecond);

// A sink that keeps what a window would show, so the copies it makes are paid for.
class KeepingSink : public AnagramSink {
  public:
    LineList shown;
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ShowError(std::string_view) override {}
    void ClearStopRequest() override {}
    void ShowPage(AnagramPage) override {}
    void ClearViews() override { shown.clear(); }
    void SetLexigramResults(const LineList&) override {}
    void SetLexigramLabel(std::string_view) override {}
    void AppendAnagramResult(std::string_view) override {}
    void SetAnagramResults(const LineList& phrases) override { shown = phrases; }
    void SetAnagramLabel(std::string_view) override {}
    void SetSourceText(std::string_view) override {}
    void SelectSizes(int, int) override {}
    void SetInputsEnabled(bool) override {}
};

// From the click to the results sorted, shown and saved: load, filters, lexigram stage and file,
// rarity order, search, sort, texts, the view's copy and the anagram file.
void BM_AnagramRun(benchmark::State& state) {
    if (!HaveWords(state))
        return;
    const auto folder = std::filesystem::temp_directory_path() / "letterloom-anagram-bench";
    std::filesystem::create_directories(folder);
    {
        std::ofstream dic(folder / "ENGLISH.DIC", std::ios::binary);
        for (const std::string& w : WordSource())
            dic << w << "\r\n";
    }
    AnagramRequest request;
    request.sourceText = kPhrase;
    request.maxSizePosition = 15;
    request.maxWordsPosition = static_cast<int>(state.range(0)) - 1;
    request.dataFolder = folder;
    request.dictionary = "ENGLISH.DIC";
    std::size_t found = 0;
    for (auto _ : state) {
        KeepingSink sink;
        const AnagramOutcome out = RunAnagram(request, sink);
        found = out.phrases.size();
    }
    state.counters["phrases"] = static_cast<double>(found);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnagramRun)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

// A stop click arrives at the first yield after `clickAt`; the time from the click to the
// search's return is the latency the user sees (the window's own event handling aside).
class ClickingContext : public RunContext {
  public:
    using Clock = std::chrono::steady_clock;
    explicit ClickingContext(Clock::time_point clickAt) : clickAt_(clickAt) {}
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {
        if (!stop_ && Clock::now() >= clickAt_)
            stop_ = true;
    }
    bool StopRequested() const override { return stop_; }

  private:
    Clock::time_point clickAt_;
    bool stop_ = false;
};

// Argument: worker threads. With several, the click is seen by the calling thread, which passes
// it on to every worker.
void StopLatency(benchmark::State& state, const char* phrase) {
    if (!HaveWords(state))
        return;
    const WordList words = SearchList(phrase);
    PhraseSearchOptions options;
    options.maxWords = 5;
    options.workers = static_cast<int>(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        for (int delayMs : {20, 55, 130, 310}) {
            const auto click = ClickingContext::Clock::now() + std::chrono::milliseconds(delayMs);
            ClickingContext ctx(click);
            SearchPhrases(words, CountPhraseLetters(phrase), options, ctx);
            const std::chrono::duration<double, std::milli> late =
                ClickingContext::Clock::now() - click;
            worst = std::max(worst, late.count());
        }
    }
    state.counters["worst_stop_ms"] = worst;
    state.counters["sub_words"] = static_cast<double>(words.size());
}
void BM_StopLatency16Letters(benchmark::State& state) {
    StopLatency(state, kPhrase);
}
void BM_StopLatency60Letters(benchmark::State& state) {
    StopLatency(state, kLongPhrase);
}
BENCHMARK(BM_StopLatency16Letters)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_StopLatency60Letters)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
