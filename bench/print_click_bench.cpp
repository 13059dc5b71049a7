// How long the "Print" click of the Previous Results page holds the window for a result file of
// 1.5 million lines: with the print spooler (the file is handed off), and without one (the
// start of a page-by-page print, and one page of it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform.h"
#include "results_browser.h"
#include "text_print.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 1'500'000;

// A data folder with one anagram result file of kLines phrases, made once.
struct BigResult {
    BigResult() {
        data = fs::path(dir.path().toStdString());
        const fs::path folder = data / "Output" / "Anagrams";
        fs::create_directories(folder);
        file = folder / "DEARSIRMADAM_ENGLISH.txt";
        std::ofstream out(file, std::ios::binary);
        out << "Anagrams of \"DEARSIRMADAM\"\r\n1,500,000 total anagram phrases found\r\n"
               "Language = ENGLISH\r\n\r\n";
        for (int i = 0; i < kLines; ++i)
            out << "ADMIRED " << (i % 977) << " MADAMS " << i << "\r\n";
    }
    QTemporaryDir dir;
    fs::path data;
    fs::path file;
};

BigResult& Big() {
    static BigResult big;
    return big;
}

void BM_PrintClickWithSpooler(benchmark::State& state) {
    BigResult& big = Big();
    letterloom::ResetPlatform();
    // The real spooler when installed (with no printer it gives up by itself), else a stand-in.
    if (QStandardPaths::findExecutable(letterloom::Platform().printSpooler).isEmpty())
        letterloom::Platform().printSpooler = QStringLiteral("true");
    QComboBox kinds;
    kinds.addItems({"Anagrams", "Lexigrams", "Palindromes", "Phone Anagrams"});
    QListWidget list;
    QPushButton open, del, print;
    letterloom::ResultsBrowser browser(&kinds, &list, &open, &del, &print, big.data, nullptr);
    browser.listKind(0);
    list.setCurrentRow(0);
    for (auto _ : state)
        print.click();
    state.SetLabel(std::to_string(fs::file_size(big.file) / 1'000'000) + " MB file");
    letterloom::ResetPlatform();
}
BENCHMARK(BM_PrintClickWithSpooler)->Unit(benchmark::kMillisecond)->Iterations(20);

std::unique_ptr<QPrinter> PdfPrinter(const QTemporaryDir& dir) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath("bench.pdf"));
    return printer;
}

// Without a spooler: the click only opens the file and starts the document.
void BM_PrintStartWithoutSpooler(benchmark::State& state) {
    BigResult& big = Big();
    const QString file = QString::fromStdString(big.file.string());
    for (auto _ : state) {
        auto printer = PdfPrinter(big.dir);
        letterloom::TextPrintJob job(file, printer.get());
        benchmark::DoNotOptimize(job.begin());
        state.PauseTiming();
        job.printPage();  // finishes a valid document outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintStartWithoutSpooler)->Unit(benchmark::kMillisecond)->Iterations(10);

// ... and each later turn of the event loop lays out one page.
void BM_PrintOnePageWithoutSpooler(benchmark::State& state) {
    BigResult& big = Big();
    auto printer = PdfPrinter(big.dir);
    letterloom::TextPrintJob job(QString::fromStdString(big.file.string()), printer.get());
    job.begin();
    for (auto _ : state)
        benchmark::DoNotOptimize(job.printPage());
    state.counters["rows_per_page"] = job.rowsPerPage();
}
BENCHMARK(BM_PrintOnePageWithoutSpooler)->Unit(benchmark::kMillisecond)->Iterations(200);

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
