#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_context.h"

class TForm1;

namespace letterloom {

class ResultsView;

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
