// Results view under a million and a half lines: filling, scrolling and the memory it holds.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cstdlib>
#include <string>

#include "results_view.h"

namespace {

// Shared by every benchmark here; the plain-text editor comparison uses a tenth of it, 150,000
// lines.
constexpr int kLines = 1500000;

// Lines of about 20 characters, like anagram phrases.
letterloom::LineList MakeLines(int count) {
    // Twelve words picked by i % 12, (i / 12) % 12 and (i / 144) % 12 give 1,728 distinct triples,
    // and the i % 1000 suffix varies them further; for example, i = 13 gives "TEA TEA STONE 13".
    static const char* const words[] = {"STONE", "TEA",   "LATER", "ALERT", "RATE",  "SEAT",
                                        "TONES", "NOTES", "EAST",  "LEAST", "STEAL", "TALE"};
    letterloom::LineList list;
    // The second argument is sized at about 20 bytes per line, so 1.5 million lines ask for 30
    // million bytes up front.
    list.reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(count) * 20);
    // Cleared rather than recreated on each pass, so the buffer keeps its capacity across lines.
    std::string line;
    for (int i = 0; i < count; ++i) {
        line.clear();
        line += words[i % 12];
        line += ' ';
        line += words[(i / 12) % 12];
        line += ' ';
        line += words[(i / 144) % 12];
        line += ' ';
        line += std::to_string(i % 1000);
        list.push_back(line);
    }
    return list;
}

void BM_SetLines(benchmark::State& state) {
    // Built once outside the loop, so line generation is never timed.
    const letterloom::LineList source = MakeLines(kLines);
    letterloom::ResultsView view;
    view.resize(400, 600);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // setLines consumes its argument, so each pass needs its own copy; making it with the
        // timer paused keeps only the fill and the first paint in the measurement.
        letterloom::LineList copy = source;
        state.ResumeTiming();
        view.setLines(std::move(copy));
        QApplication::processEvents();  // the scroll range and the first paint
    }
    state.counters["lines"] = static_cast<double>(view.lineCount());
}
BENCHMARK(BM_SetLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollAndPaint(benchmark::State& state) {
    letterloom::ResultsView view;
    view.resize(400, 600);
    // Arg(1) runs with word wrap on and Arg(0) with it off.
    view.setWordWrap(state.range(0) != 0);
    view.show();
    view.setLines(MakeLines(kLines));
    QApplication::processEvents();
    // Painting into an offscreen image forces a full render of the viewport even on the offscreen
    // platform.
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // 100 jumps spread over the whole range, each painted like a frame on screen.
        for (int k = 0; k < 100; ++k) {
            // The 64-bit product keeps maximum * k from overflowing int for large ranges; k = 0
            // lands on the top and k = 99 on exactly the maximum, so with a maximum of 1000, k =
            // 50 gives 505.
            bar->setValue(static_cast<int>(static_cast<std::int64_t>(bar->maximum()) * k / 99));
            view.viewport()->render(&image);
            ++frames;
        }
    }
    // Seconds per painted frame.
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScrollAndPaint)->Arg(1)->Arg(0)->ArgName("wrap")->Unit(benchmark::kMillisecond);

void BM_Memory(benchmark::State& state) {
    letterloom::ResultsView view;
    view.resize(400, 600);
    view.show();
    letterloom::LineList lines = MakeLines(kLines);
    // Read before the move, since the list is moved out of lines afterwards.
    const std::size_t text = lines.text_bytes();
    view.setLines(std::move(lines));
    QApplication::processEvents();
    for (auto _ : state) {
        benchmark::DoNotOptimize(view.memoryBytes());
    }
    state.counters["text_bytes"] = static_cast<double>(text);
    state.counters["held_bytes"] = static_cast<double>(view.memoryBytes());
    // The ratio of bytes the view holds to the raw text bytes it shows.
    state.counters["held_per_text"] =
        static_cast<double>(view.memoryBytes()) / static_cast<double>(text);
}
BENCHMARK(BM_Memory)->Iterations(1);

// What a screen reader costs: the first question indexes the lines once; the whole text is then
// decoded straight into the answer. A view nobody reads never builds the index.
void BM_AccessibleWholeText(benchmark::State& state) {
    letterloom::ResultsView view;
    view.resize(400, 600);
    view.show();
    view.setLines(MakeLines(kLines));
    QApplication::processEvents();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    // With first=1 each pass gives the view new lines, so every timed read builds the index again;
    // with first=0 only the first pass pays for it.
    const bool fresh = state.range(0) != 0;
    qsizetype chars = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            view.setLines(MakeLines(kLines));  // forgets the index
            QApplication::processEvents();
            state.ResumeTiming();
        }
        const QString all = text->text(0, text->characterCount());
        chars = all.size();
        benchmark::DoNotOptimize(all.constData());
    }
    state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_AccessibleWholeText)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("first")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A screen reader reading line by line in the middle of the list.
void BM_AccessibleLineAt(benchmark::State& state) {
    letterloom::ResultsView view;
    view.resize(400, 600);
    view.show();
    view.setLines(MakeLines(kLines));
    QApplication::processEvents();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    // The view's total character count, which bounds the offsets walked below.
    const int count = text->characterCount();
    int offset = count / 2;
    for (auto _ : state) {
        int start = 0;
        int end = 0;
        const QString line = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        benchmark::DoNotOptimize(line.constData());
        // Moves on to the next line; once end reaches the last character, it goes back to the
        // middle, so the loop never leaves the text.
        offset = end < count ? end : count / 2;
    }
}
BENCHMARK(BM_AccessibleLineAt)->Unit(benchmark::kMicrosecond);

// For comparison: the stock plain-text editor with a tenth of the lines.
void BM_PlainTextEditTenth(benchmark::State& state) {
    const letterloom::LineList lines = MakeLines(kLines / 10);
    std::string joined;
    // The lines are joined with newlines, so the editor receives the same text as one string.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined.append(lines[i]);
        joined.push_back('\n');
    }
    const QString text = QString::fromStdString(joined);
    for (auto _ : state) {
        // Created inside the loop, so each pass times construction, the text fill and layout
        // together.
        QPlainTextEdit edit;
        edit.resize(400, 600);
        edit.show();
        edit.setPlainText(text);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlainTextEditTenth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The environment variable must be in place before QApplication is constructed; a platform
    // already chosen by the caller is left as it is.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any arguments the benchmark library did not consume end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
