#pragma once

#include <QLocale>
#include <QString>
#include <QTime>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_context.h"

class TForm1;

namespace letterloom {

class ResultsView;

// `time` in the long time format of `locale`, without the time zone that the format carries
// ("13:31:20" in the C locale, "1:31:20 PM" in American English).
QString LongTimeOfDay(const QLocale& locale, const QTime& time);

// Processes pending window events, at most about once every 8 ms: tools yield far more often than
// the screen can show, and a stop click is still seen at the next yield that gets through.
void YieldToUi();
// Processes pending window events now.
void YieldToUiNow();

// A run context over the main window: lines go to one results view, the status text to the
// status bar, and the stop flag is the window's.
class WindowRunContext : public RunContext {
  public:
    WindowRunContext(TForm1& window, ResultsView* log);

    void Log(std::string_view line) override;
    void SetStatus(std::string_view text) override;
    void Yield() override;
    bool StopRequested() const override;
    std::uint64_t NowMs() const override;
    std::string TimeOfDay() const override;

  private:
    TForm1& window_;
    ResultsView* log_;
};

}  // namespace letterloom
