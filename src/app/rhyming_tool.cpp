/*
 * Connects the rhyming tool to the window. RunRhymingTool reads the phoneme count and the source
 * word from the window's controls and passes them to FindRhymes, together with a sink that routes
 * the finder's log, status, yields, stop checks and results through the window. InstallRhymingTool
 * stores a call to RunRhymingTool in the window's rhymingTool slot.
 */
#include "rhyming_tool.h"

#include <QComboBox>
#include <QLineEdit>

#include "app_context.h"
#include "main_window.h"
#include "results_view.h"

namespace letterloom {

namespace {

// The finder's view of the window: every line goes to Memo2.
class WindowRhymeSink : public RhymeSink {
  public:
    // window_ is kept beside the context because ClearResults and AppendResult write Memo2
    // directly, not through the context.
    explicit WindowRhymeSink(TForm1& window) : window_(window), context_(window, window.Memo2) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view text) override { context_.SetStatus(text); }
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }

    void ClearResults() override { window_.Memo2->clear(); }
    void AppendResult(std::string_view word) override { window_.Memo2->appendLine(word); }

  private:
    TForm1& window_;
    WindowRunContext context_;
};

}  // namespace

RhymeOutcome RunRhymingTool(TForm1& window) {
    // The items read "1" to "5"; the window always has one selected.
    bool number = false;
    // A text that is not a whole number, or one below 1, falls back to 2 phonemes; for example,
    // "abc" leaves number false and gives 2.
    int phonemes = window.Phonemes->currentText().toInt(&number);
    if (!number || phonemes < 1)
        phonemes = 2;
    WindowRhymeSink sink(window);
    return FindRhymes(window.DataFolder(), window.RhymeSrc->text().toStdString(), phonemes, sink);
}

void InstallRhymingTool(TForm1& window) {
    // The lambda captures the window by reference, so the window must outlive its rhymingTool
    // slot. The outcome of the run is discarded here.
    window.rhymingTool = [&window] { RunRhymingTool(window); };
}

}  // namespace letterloom
