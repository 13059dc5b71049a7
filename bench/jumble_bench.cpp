// The jumble solver on the real ENGLISH_SCRABBLE.DIC: a typical newspaper puzzle of four 5- and
// 6-letter words with twelve circled letters, answered by two or three words. Its time is the
// unjumbling plus one whole anagram run (dictionary load included) per pool.
//
// LETTERLOOM_BENCH_DATA names a folder holding ENGLISH_SCRABBLE.DIC; without it the benchmark
// is skipped. Nothing is written into that folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "anagram/anagram_run.h"
#include "puzzles/jumble_solver.h"
#include "wordlist/word_list.h"

namespace {

using namespace letterloom;

// Every method is empty and StopRequested is always false, so the solver never stops early and its
// output goes nowhere; the timed work is the solving alone.
class QuietJumbleSink : public JumbleSink {
  public:
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ShowMessage(std::string_view, bool) override {}
    void SelectDictionary(std::string_view) override {}
    void ShowWords(const std::array<std::string, kJumbleWordCount>&) override {}
    void ClearLog() override {}
    void ShowPage(JumblePage) override {}
    void SetAnagramSource(std::string_view) override {}
    void SelectAnagramSizes(const JumbleSizes&) override {}
};

// The anagram runs started for each pool report through this sink, which likewise drops all output
// and never asks for a stop.
class QuietAnagramSink : public AnagramSink {
  public:
    void Log(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Yield() override {}
    bool StopRequested() const override { return false; }
    void ShowError(std::string_view) override {}
    void ClearStopRequest() override {}
    void ShowPage(AnagramPage) override {}
    void ClearViews() override {}
    void SetLexigramResults(const LineList&) override {}
    void SetLexigramLabel(std::string_view) override {}
    void AppendAnagramResult(std::string_view) override {}
    void SetAnagramResults(const LineList&) override {}
    void SetAnagramLabel(std::string_view) override {}
    void SetSourceText(std::string_view) override {}
    void SelectSizes(int, int) override {}
    void SetInputsEnabled(bool) override {}
};

// The benchmark is skipped when LETTERLOOM_BENCH_DATA is unset or ResolveDictionaryFile finds no
// ENGLISH_SCRABBLE.DIC in that folder.
void BM_JumblePuzzle(benchmark::State& state) {
    const char* folder = std::getenv("LETTERLOOM_BENCH_DATA");
    if (folder == nullptr || ResolveDictionaryFile(folder, kScrabbleDictionary).empty()) {
        state.SkipWithError("set LETTERLOOM_BENCH_DATA to a folder with ENGLISH_SCRABBLE.DIC");
        return;
    }
    const std::filesystem::path data(folder);
    // AMPLE/MAPLE, NIGHTS/THINGS, EARTH/HEART/HATER/RATHE, BLOCK: three circles each.
    JumbleInput input;
    input.words = {"LAPME", "HITSGN", "EHRTA", "KCOLB"};
    // Each pair is (word index, letter position) and sets that letter's circle mark, three per
    // word and twelve in all; for example {1, 5} circles the sixth letter of HITSGN, its last N.
    for (const auto& [k, p] : {std::pair{0, 0},
                               {0, 2},
                               {0, 4},
                               {1, 0},
                               {1, 2},
                               {1, 5},
                               {2, 1},
                               {2, 2},
                               {2, 4},
                               {3, 0},
                               {3, 2},
                               {3, 3}})
        input.marks[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)] = true;
    // Argument 2 asks for answers of 5 and 7 letters, argument 3 for 3, 4 and 5; both add up to
    // the twelve circled letters.
    input.answerLengths = state.range(0) == 2 ? "5 7" : "3 4 5";

    std::size_t pools = 0, phrases = 0;
    for (auto _ : state) {
        QuietJumbleSink sink;
        const JumbleOutcome out =
            SolveJumble(input, data, sink, [&](std::string_view pool, const JumbleSizes& sizes) {
                AnagramRequest request;
                request.sourceText = std::string(pool);
                request.minSizePosition = sizes.minSizePosition;
                request.maxSizePosition = sizes.maxSizePosition;
                request.maxWordsPosition = sizes.maxWordsPosition;
                request.dataFolder = data;
                request.dictionary = std::string(kScrabbleDictionary);
                request.saveResults = false;
                // A fresh sink is made for each call, so no sink state carries over from one pool
                // to the next.
                QuietAnagramSink anagramSink;
                JumbleAnagramResult result;
                result.phrases = RunAnagram(request, anagramSink).phrases;
                return result;
            });
        // Both counts are overwritten on each iteration, so the counters report the last run.
        pools = out.pools.size();
        phrases = out.phrases.size();
        benchmark::DoNotOptimize(out.answers.data());
    }
    state.counters["pools"] = static_cast<double>(pools);
    state.counters["phrases"] = static_cast<double>(phrases);
}
// Exactly three iterations run per argument, since each one reloads the dictionary once for every
// pool.
BENCHMARK(BM_JumblePuzzle)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
