// Loading and narrowing a full-size word list: the first steps of every tool run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/data_folder.h"
#include "wordlist/filters.h"
#include "wordlist/word_list.h"

namespace {

namespace fs = std::filesystem;
using namespace letterloom;

constexpr int kSyntheticWords = 274000;

// The list to measure: $DATA (a .DIC file or a folder holding ENGLISH_SCRABBLE.DIC), else
// data/ENGLISH_SCRABBLE.DIC in or above the current folder or the program's folder, else a
// generated list of random capital words of 2 to 15 letters.
struct BenchList {
    fs::path folder;
    std::string name;
    bool synthetic = false;

    BenchList() {
        if (Find())
            return;
        synthetic = true;
        folder = fs::temp_directory_path() / "letterloom-bench";
        name = "SYNTHETIC.DIC";
        fs::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary);
        std::mt19937 rng(274);
        std::uniform_int_distribution<int> length(2, 15);
        std::uniform_int_distribution<int> letter('A', 'Z');
        std::string word;
        for (int i = 0; i < kSyntheticWords; ++i) {
            word.clear();
            for (int n = length(rng); n > 0; --n)
                word.push_back(static_cast<char>(letter(rng)));
            word += "\r\n";
            out << word;
        }
    }
    ~BenchList() {
        std::error_code ec;
        if (synthetic)
            fs::remove_all(folder, ec);
    }

    bool Use(const fs::path& file) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            return false;
        folder = file.parent_path();
        name = file.filename().string();
        return true;
    }
    bool Find() {
        if (const char* data = std::getenv("DATA")) {
            if (Use(data) || Use(fs::path(data) / std::string(kScrabbleDictionary)))
                return true;
        }
        for (fs::path dir : {fs::current_path(), ExecutableFolder()}) {
            for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
                if (Use(dir / "data" / std::string(kScrabbleDictionary)))
                    return true;
                if (dir == dir.parent_path())
                    break;
            }
        }
        return false;
    }
    fs::path file() const { return folder / name; }
};

const BenchList& List() {
    static const BenchList list;
    return list;
}

WordList LoadedWords() {
    WordList words;
    TagList tags;
    SilentContext ctx;
    LoadDictionary(List().folder, List().name, words, tags, ctx, nullptr);
    return words;
}

// The floor for a load: one read of the whole file and a count of its lines.
void BM_ReadAndCountLines(benchmark::State& state) {
    const std::string path = List().file().string();
    std::size_t lines = 0;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        std::string bytes(static_cast<std::size_t>(std::ftell(f)), '\0');
        std::fseek(f, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadAndCountLines)->Unit(benchmark::kMillisecond);

void BM_LoadDictionary(benchmark::State& state) {
    SilentContext ctx;
    std::size_t count = 0;
    for (auto _ : state) {
        WordList words;
        TagList tags;
        LoadDictionary(List().folder, List().name, words, tags, ctx, nullptr);
        count = words.size();
        benchmark::DoNotOptimize(words);
    }
    state.counters["words"] = static_cast<double>(count);
    state.SetLabel(List().synthetic ? "synthetic list" : List().file().string());
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

// Runs `filter` on a fresh copy of the loaded list each time; the copy is not timed.
template <class Filter>
void RunFilter(benchmark::State& state, Filter filter) {
    static const WordList loaded = LoadedWords();
    SilentContext ctx;
    std::size_t kept = 0;
    // Assigning into the same list reuses its memory, so neither the copy nor freeing it is
    // timed.
    WordList words;
    for (auto _ : state) {
        state.PauseTiming();
        words = loaded;
        state.ResumeTiming();
        filter(words, ctx);
        kept = words.size();
        benchmark::DoNotOptimize(words);
    }
    state.counters["kept"] = static_cast<double>(kept);
}

void BM_KeepWordsWithinLetters(benchmark::State& state) {
    RunFilter(state, [](WordList& words, RunContext&) {
        KeepWordsWithinLetters(words, nullptr, "CLINTEASTWOODRAS");
    });
}
BENCHMARK(BM_KeepWordsWithinLetters)->Unit(benchmark::kMillisecond);

void BM_KeepWordsUpToLength(benchmark::State& state) {
    RunFilter(state, [](WordList& words, RunContext& ctx) {
        KeepWordsUpToLength(words, nullptr, 8, ctx);
    });
}
BENCHMARK(BM_KeepWordsUpToLength)->Unit(benchmark::kMillisecond);

void BM_KeepWordsLongerThan(benchmark::State& state) {
    RunFilter(state, [](WordList& words, RunContext& ctx) {
        KeepWordsLongerThan(words, nullptr, 3, ctx);
    });
}
BENCHMARK(BM_KeepWordsLongerThan)->Unit(benchmark::kMillisecond);

}  // namespace
