// The Phone page in the real window (offscreen), ENGLISH_SCRABBLE.DIC chosen: the time from the
// click on phoneplay to the results shown and saved, and how long a stop click takes to end a
// run at different moments of it.
//
//   BM_PhoneWindowRun/0..2   262-4726 (keypad 0), 262-4726 (keypad 1), a 15-digit number
//                            (keypad 1) with many results: targets 50 ms, 50 ms, 0.3 s
//   BM_PhoneWindowCombos     a 15-digit number with "Show combos": the first million listed
//   BM_PhoneWindowStop/T     a stop click T ms into a "Show combos" run of a 15-digit number;
//                            stop_ms is from the click's due time to the run's end (target
//                            100 ms)
//
// LETTERLOOM_BENCH_DATA names a folder holding ENGLISH_SCRABBLE.DIC; without it the benchmarks
// are skipped. The runs save into a temporary folder that links to the dictionary.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/data_folder.h"
#include "main_window.h"
#include "phone_tool.h"
#include "results_view.h"
#include "startup.h"
#include "wordlist/word_list.h"

namespace fs = std::filesystem;

namespace {

struct PhoneWindow {
    QTemporaryDir dir;
    std::unique_ptr<TForm1> window;

    bool open() {
        const char* real = std::getenv("LETTERLOOM_BENCH_DATA");
        if (real == nullptr)
            return false;
        const fs::path dictionary =
            letterloom::ResolveDictionaryFile(real, letterloom::kScrabbleDictionary);
        if (dictionary.empty())
            return false;
        const fs::path data(dir.path().toStdString());
        fs::create_symlink(dictionary, data / std::string(letterloom::kScrabbleDictionary));
        window = std::make_unique<TForm1>(data);
        window->EndProgram = [] {};
        letterloom::FillDictionaryList(*window, letterloom::ListDictionaries(data));
        window->show();
        QCoreApplication::processEvents();
        // No ENGLISH.DIC here: the settings leave the list without a selection.
        window->DictionarySettings->Dictionaries->setCurrentIndex(0);
        letterloom::InstallPhoneTool(*window);
        letterloom::SetPhoneMessageBox([](TForm1&, const QString& message) {
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        });
        window->ComboBox3->setCurrentIndex(3);
        return true;
    }
};

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PhoneWindowRun(benchmark::State& state) {
    PhoneWindow w;
    if (!w.open()) {
        state.SkipWithError("set LETTERLOOM_BENCH_DATA to a folder with ENGLISH_SCRABBLE.DIC");
        return;
    }
    TForm1& f = *w.window;
    const int which = static_cast<int>(state.range(0));
    f.Edit2->setText(which == 2 ? "2273722737-22737" : "262-4726");
    f.KeyPadCombo->setCurrentIndex(which == 0 ? 0 : 1);
    for (auto _ : state)
        f.phoneplay->click();
    state.counters["lines"] = static_cast<double>(f.RichEdit1->lineCount());
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.SetLabel(f.StatusText().toStdString());
}
BENCHMARK(BM_PhoneWindowRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PhoneWindowCombos(benchmark::State& state) {
    PhoneWindow w;
    if (!w.open()) {
        state.SkipWithError("set LETTERLOOM_BENCH_DATA to a folder with ENGLISH_SCRABBLE.DIC");
        return;
    }
    TForm1& f = *w.window;
    f.Edit2->setText("777-999-777-999-777");
    f.KeyPadCombo->setCurrentIndex(1);
    f.ShowPhoneCombos->setChecked(true);
    for (auto _ : state)
        f.phoneplay->click();
    state.counters["lines"] = static_cast<double>(f.RichEdit1->lineCount());
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_PhoneWindowCombos)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PhoneWindowStop(benchmark::State& state) {
    PhoneWindow w;
    if (!w.open()) {
        state.SkipWithError("set LETTERLOOM_BENCH_DATA to a folder with ENGLISH_SCRABBLE.DIC");
        return;
    }
    TForm1& f = *w.window;
    f.Edit2->setText("777-999-777-999-777");
    f.KeyPadCombo->setCurrentIndex(1);
    f.ShowPhoneCombos->setChecked(true);
    const int after = static_cast<int>(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(after, f.phoneplay, &QToolButton::click);
        f.phoneplay->click();
        worst = std::max(worst, static_cast<double>(clock.elapsed() - after));
        // Let a timer that came after the end go by, so that it starts no run.
        QCoreApplication::processEvents();
    }
    state.counters["stop_ms"] = worst;
    state.SetLabel(f.StatusText().toStdString());
}
BENCHMARK(BM_PhoneWindowStop)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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
