// The Word Search and Rhyming pages through the real window on the offscreen platform, from the
// click on the play button to every line in Memo1 (or Memo2) and the view painted:
//  - "??? ?????" over ENGLISH.DIC, about 3.3 million lines (target: under 1 s, and Memo1 holding
//    at most 3 times the text it shows);
//  - the rhymes of CAT with rhyme.txt (target: under 50 ms).
//
// LETTERLOOM_BENCH_DATA names a folder holding ENGLISH.DIC and rhyme.txt. They are copied into a
// temporary data folder, since the window makes its Output folders in its data folder.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/data_folder.h"
#include "main_window.h"
#include "results_view.h"
#include "startup.h"
#include "tools.h"

namespace {

namespace fs = std::filesystem;

// The peak resident size of the process so far, in bytes.
double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

struct BenchWindow {
    QTemporaryDir dir;
    std::unique_ptr<TForm1> window;

    bool make(benchmark::State& state) {
        const char* source = std::getenv("LETTERLOOM_BENCH_DATA");
        if (source == nullptr || !fs::is_regular_file(fs::path(source) / "ENGLISH.DIC") ||
            !fs::is_regular_file(fs::path(source) / "rhyme.txt")) {
            state.SkipWithError(
                "set LETTERLOOM_BENCH_DATA to a folder with ENGLISH.DIC and "
                "rhyme.txt");
            return false;
        }
        const fs::path data(dir.path().toStdString());
        for (const char* name : {"ENGLISH.DIC", "rhyme.txt"})
            fs::copy_file(fs::path(source) / name, data / name);
        window = std::make_unique<TForm1>(data);
        letterloom::FillDictionaryList(*window, letterloom::ListDictionaries(data));
        letterloom::InstallTools(*window);
        window->show();
        QApplication::processEvents();
        return true;
    }
};

void BM_WindowTwoWordSearch(benchmark::State& state) {
    BenchWindow bench;
    if (!bench.make(state))
        return;
    TForm1& f = *bench.window;
    f.tabbednotebook1->setCurrentIndex(1);
    const double peakBefore = PeakResidentBytes();
    for (auto _ : state) {
        f.CrosswordEdit->setText("??? ?????");
        f.wordsearchplay->click();
        QApplication::processEvents();  // the scroll range and the first paint
    }
    const letterloom::LineList& lines = f.Memo1->lines();
    const auto text = static_cast<double>(lines.text_bytes() + lines.size());  // with line ends
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["text_bytes"] = text;
    state.counters["held_bytes"] = static_cast<double>(f.Memo1->memoryBytes());
    state.counters["held_per_text"] = static_cast<double>(f.Memo1->memoryBytes()) / text;
    // What the runs added to the process's peak: the view's lines and everything the search kept
    // meanwhile (the first run's; later runs replace the list of the one before).
    state.counters["peak_growth_per_text"] = (PeakResidentBytes() - peakBefore) / text;
}
// One run in a fresh process shows the peak of one run; five show the time of repeated runs
// (and a peak raised by what the allocator keeps of the list before).
BENCHMARK(BM_WindowTwoWordSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowTwoWordSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowRhymes(benchmark::State& state) {
    BenchWindow bench;
    if (!bench.make(state))
        return;
    TForm1& f = *bench.window;
    f.tabbednotebook1->setCurrentIndex(2);
    for (auto _ : state) {
        f.RhymeSrc->setText("CAT");
        f.rhymingplay->click();
        QApplication::processEvents();
    }
    state.counters["rhymes"] = static_cast<double>(f.Memo2->lineCount());
}
BENCHMARK(BM_WindowRhymes)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
