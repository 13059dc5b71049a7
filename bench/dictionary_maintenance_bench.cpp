// The dictionary maintenance commands in the process, without start-up or file writes: the
// checks and the reverse order of a full-size list, already clean and shuffled with duplicates.
// bench/dictionary_maintenance.sh times the whole commands against sort -u and rev | sort | rev.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "wordlist/dictionary_check.h"
#include "wordlist/reverse_dictionary.h"

namespace {

using namespace letterloom;

// $DATA (a .DIC file or a folder holding ENGLISH_SCRABBLE.DIC), else /work/data, else random
// capital words of 2 to 15 letters.
LineList CleanList() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (const char* data = std::getenv("DATA")) {
        candidates.emplace_back(data);
        candidates.push_back(fs::path(data) / "ENGLISH_SCRABBLE.DIC");
    }
    candidates.emplace_back("/work/data/ENGLISH_SCRABBLE.DIC");
    for (const fs::path& file : candidates) {
        std::error_code ec;
        LineList lines;
        if (fs::is_regular_file(file, ec) && ReadTextFile(file, lines, nullptr))
            return lines;
    }
    std::mt19937 rng(274);
    std::vector<std::string> words(274000);
    for (std::string& w : words) {
        for (int n = 2 + static_cast<int>(rng() % 14); n > 0; --n)
            w.push_back(static_cast<char>('A' + rng() % 26));
    }
    std::sort(words.begin(), words.end());
    return LineList::FromVector(words);
}

// Every word twice, once in lower case, shuffled.
LineList ShuffledList() {
    std::vector<std::string> words = CleanList().to_vector();
    const std::size_t n = words.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::string lower = words[i];
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        words.push_back(lower);
    }
    std::shuffle(words.begin(), words.end(), std::mt19937(274));
    return LineList::FromVector(words);
}

const LineList& List(bool shuffled) {
    static const LineList clean = CleanList();
    static const LineList mixed = ShuffledList();
    return shuffled ? mixed : clean;
}

void BM_CheckEntries(benchmark::State& state) {
    const LineList& source = List(state.range(0) != 0);
    for (auto _ : state) {
        LineList entries = source;
        CleanDictionaryEntries(entries, false);
        benchmark::DoNotOptimize(entries.size());
    }
    state.counters["entries"] = static_cast<double>(source.size());
}
BENCHMARK(BM_CheckEntries)->Arg(0)->Arg(1)->ArgName("shuffled")->Unit(benchmark::kMillisecond);

void BM_ReverseOrder(benchmark::State& state) {
    const LineList& source = List(state.range(0) != 0);
    for (auto _ : state) {
        LineList ordered = ReverseDictionaryOrder(source);
        benchmark::DoNotOptimize(ordered.size());
    }
    state.counters["entries"] = static_cast<double>(source.size());
}
BENCHMARK(BM_ReverseOrder)->Arg(0)->Arg(1)->ArgName("shuffled")->Unit(benchmark::kMillisecond);

}  // namespace
