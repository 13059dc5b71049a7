// The palindrome finder through the real window on the offscreen platform: from the click on
// palindromesplay to every result in RichEdit2, painted, and the result file saved. Counters:
// the palindromes found and the peak memory of the process (ru_maxrss, so run one benchmark
// per process for a figure of its own, e.g. --benchmark_filter=BM_WindowRun/4/).
// BM_WindowStop: how long after a stop click a four-word search has ended.
//
// LETTERLOOM_BENCH_DATA names a folder holding ENGLISH.DIC (and ENGLISH_SCRABBLE.DIC for the
// bounded four-word run); the runs work in a temporary copy of the dictionary.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/data_folder.h"
#include "main_window.h"
#include "palindromes_tool.h"
#include "results_view.h"
#include "startup.h"
#include "wordlist/word_list.h"

namespace fs = std::filesystem;

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// `stopAfterMs` > 0: a stop click that long after the start; the time from that click to the
// end of the run is the counter stop_ms.
void WindowRun(benchmark::State& state, const std::string& dictionary, int words,
               int stopAfterMs = 0) {
    const char* source = std::getenv("LETTERLOOM_BENCH_DATA");
    if (source == nullptr || letterloom::ResolveDictionaryFile(source, dictionary).empty()) {
        state.SkipWithError(("set LETTERLOOM_BENCH_DATA to a folder with " + dictionary).c_str());
        return;
    }
    QTemporaryDir dir;
    const fs::path data(dir.path().toStdString());
    fs::copy_file(letterloom::ResolveDictionaryFile(source, dictionary), data / dictionary);
    auto window = std::make_unique<TForm1>(data);
    TForm1& f = *window;
    letterloom::FillDictionaryList(f, letterloom::ListDictionaries(data));
    f.show();
    QCoreApplication::processEvents();
    QComboBox* dictionaries = f.DictionarySettings->Dictionaries;
    dictionaries->setCurrentIndex(dictionaries->findText(QString::fromStdString(dictionary)));
    letterloom::InstallPalindromesTool(f);
    letterloom::SetPalindromeMessageBox([&](TForm1&, const QString& message) {
        state.SkipWithError(message.toStdString().c_str());
    });
    f.tabbednotebook1->setCurrentIndex(f.tabbednotebook1->indexOf(f.RichEdit2->parentWidget()));
    f.ComboBox2->setCurrentIndex(words - 1);
    qsizetype lines = 0;
    QElapsedTimer sinceStop;
    double stopMs = 0;
    for (auto _ : state) {
        if (stopAfterMs > 0) {
            QTimer::singleShot(stopAfterMs, [&] {
                sinceStop.start();
                f.palindromesplay->click();
            });
        }
        f.palindromesplay->click();
        if (stopAfterMs > 0)
            stopMs = static_cast<double>(sinceStop.nsecsElapsed()) / 1e6;
        // The panel's last pass: the scroll range and the newest lines painted.
        QCoreApplication::processEvents();
        f.RichEdit2->repaint();
        lines = f.RichEdit2->lineCount();
    }
    if (stopAfterMs > 0)
        state.counters["stop_ms"] = stopMs;
    else
        state.counters["palindromes"] = static_cast<double>(lines - 7);
    state.counters["peak_MB"] = PeakMegabytes();
    letterloom::SetPalindromeMessageBox({});
}

void BM_WindowRun(benchmark::State& state) {
    WindowRun(state, "ENGLISH.DIC", static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WindowRun)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WindowRunScrabbleFourWords(benchmark::State& state) {
    WindowRun(state, "ENGLISH_SCRABBLE.DIC", 4);
}
BENCHMARK(BM_WindowRunScrabbleFourWords)->Unit(benchmark::kMillisecond)->Iterations(1);

// A stop click in the middle of a four-word search on ENGLISH_SCRABBLE.DIC, at 0.1 s to 0.9 s.
void BM_WindowStop(benchmark::State& state) {
    WindowRun(state, "ENGLISH_SCRABBLE.DIC", 4, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WindowStop)->DenseRange(100, 900, 200)->Unit(benchmark::kMillisecond)->Iterations(1);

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
