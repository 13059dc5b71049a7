#include "word_search_tool.h"

#include <QMessageBox>
#include <utility>

#include "app_context.h"
#include "main_window.h"
#include "results_view.h"

namespace letterloom {

namespace {

void DefaultMessageBox(TForm1& window, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Letterloom"), message, QMessageBox::Ok,
                    &window);
    box.exec();
}

WordSearchMessageBox& MessageBoxHook() {
    static WordSearchMessageBox box = DefaultMessageBox;
    return box;
}

// The search's view of the window: every line goes to Memo1.
class WindowPatternSink : public PatternSearchSink {
  public:
    explicit WindowPatternSink(TForm1& window) : window_(window), context_(window, window.Memo1) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view text) override { context_.SetStatus(text); }
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }

    void ShowError(std::string_view message) override {
        if (MessageBoxHook()) {
            MessageBoxHook()(
                window_, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        }
    }
    void ClearResults() override { window_.Memo1->clear(); }
    void ReserveResults(std::size_t lines, std::size_t bytes) override {
        // The view takes over a list with room for every line to come, so that millions of
        // appended lines never make it regrow (and, while regrowing, hold twice their size).
        const LineList& shown = window_.Memo1->lines();
        LineList room;
        // A few more lines for the note that the list was cut.
        room.reserve(shown.size() + lines + 4, shown.text_bytes() + bytes + 1024);
        room.append(shown);
        window_.Memo1->setLines(std::move(room));
    }
    void AppendResult(std::string_view line) override { window_.Memo1->appendLine(line); }

  private:
    TForm1& window_;
    WindowRunContext context_;
};

}  // namespace

void SetWordSearchMessageBox(WordSearchMessageBox box) {
    MessageBoxHook() = box ? std::move(box) : WordSearchMessageBox(DefaultMessageBox);
}

PatternSearchOutcome RunWordSearchTool(TForm1& window) {
    PatternSearchRequest request;
    request.fieldText = window.CrosswordEdit->text().toStdString();
    request.dataFolder = window.DataFolder();
    request.dictionary = window.ChosenDictionary();
    WindowPatternSink sink(window);
    return PatternWordSearch(request, sink);
}

void InstallWordSearchTool(TForm1& window) {
    window.wordSearchTool = [&window] { RunWordSearchTool(window); };
}

}  // namespace letterloom
