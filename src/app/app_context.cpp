/*
 * Backs a run context with the main window. Log lines go to one results view, status text goes to
 * the window and the stop flag is read from it. Alongside it are a throttled event pump and a
 * time-of-day formatter. One static timer, shared by every caller, throttles the pump. The
 * formatter removes the zone fields from the locale's long time format.
 */
#include "app_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>

#include "main_window.h"
#include "results_view.h"

namespace letterloom {

namespace {

constexpr qint64 kYieldIntervalMs = 8;

QElapsedTimer& LastYield() {
    // The timer is invalid until its first start, so the very first YieldToUi always processes
    // events.
    static QElapsedTimer timer;
    return timer;
}

// A time format without its zone fields ("t" and its longer forms) and the blanks that set them
// apart. Quoted literal text is kept as it stands.
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;  // '' toggles twice: a literal quote either way
        } else if (!quoted && c == QLatin1Char('t')) {
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t'))
                ++i;
            // Drops the blanks before the zone field so no double or trailing space is left; the
            // final trim removes leading ones.
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

}  // namespace

QString LongTimeOfDay(const QLocale& locale, const QTime& time) {
    QString format = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    // If nothing is left after the zone is removed, the short format is used instead.
    if (format.isEmpty())
        format = locale.timeFormat(QLocale::ShortFormat);
    return locale.toString(time, format);
}

void YieldToUiNow() {
    // The timer restarts before events are processed, so a YieldToUi reached from inside those
    // events returns at once instead of nesting.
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
    // With no view given, lines are dropped silently.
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
    // steady_clock never jumps with wall-clock changes, but its epoch is unspecified: only
    // differences between two readings mean anything.
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string WindowRunContext::TimeOfDay() const {
    // A default QLocale is the application's current default locale.
    return LongTimeOfDay(QLocale(), QTime::currentTime()).toStdString();
}

}  // namespace letterloom
