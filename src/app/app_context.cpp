#include "app_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTime>
#include <chrono>

#include "main_window.h"
#include "results_view.h"

namespace letterloom {

namespace {

constexpr qint64 kYieldIntervalMs = 8;

QElapsedTimer& LastYield() {
    static QElapsedTimer timer;
    return timer;
}

}  // namespace

void YieldToUiNow() {
    LastYield().start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void YieldToUi() {
    QElapsedTimer& last = LastYield();
    if (last.isValid() && last.elapsed() < kYieldIntervalMs)
        return;
    YieldToUiNow();
}

WindowRunContext::WindowRunContext(TForm1& window, ResultsView* log) : window_(window), log_(log) {}

void WindowRunContext::Log(std::string_view line) {
    if (log_ != nullptr)
        log_->appendLine(line);
}

void WindowRunContext::SetStatus(std::string_view text) {
    window_.SetStatusText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void WindowRunContext::Yield() {
    YieldToUi();
}

bool WindowRunContext::StopRequested() const {
    return window_.StopRequested != 0;
}

std::uint64_t WindowRunContext::NowMs() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string WindowRunContext::TimeOfDay() const {
    return QLocale().toString(QTime::currentTime(), QLocale::LongFormat).toStdString();
}

}  // namespace letterloom
