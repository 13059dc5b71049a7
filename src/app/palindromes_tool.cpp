/*
 * Connects the palindrome finder to the main window. RunPalindromesTool builds a PalindromeRequest
 * from the Palindromes page and passes it to PalindromeSearch together with a
 * WindowPalindromeSink. The sink sends log lines, status text, yields, stop checks and time
 * through a WindowRunContext bound to RichEdit2, writes results straight into RichEdit2, and
 * refreshes the results browser after each save. Error messages go through a replaceable hook that
 * shows a modal box by default.
 */
#include "palindromes_tool.h"

#include <QMessageBox>
#include <utility>

#include "app_context.h"
#include "main_window.h"
#include "results_browser.h"
#include "results_view.h"

namespace letterloom {

namespace {

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void DefaultMessageBox(TForm1& window, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Letterloom"), message, QMessageBox::Ok,
                    &window);
    box.exec();
}

// A function-local static, so the hook exists on first use and outlives every run.
// SetPalindromeMessageBox assigns through this reference.
PalindromeMessageBox& MessageBoxHook() {
    static PalindromeMessageBox box = DefaultMessageBox;
    return box;
}

// The finder's view of the window: the panel RichEdit2, the status bar and the results list.
class WindowPalindromeSink : public PalindromeSink {
  public:
    explicit WindowPalindromeSink(TForm1& window)
        : window_(window), context_(window, window.RichEdit2) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view text) override { context_.SetStatus(text); }
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    std::uint64_t NowMs() const override { return context_.NowMs(); }

    void ClearLog() override { window_.RichEdit2->clear(); }
    void AppendResults(const LineList& lines) override { window_.RichEdit2->appendLines(lines); }
    void ShowError(std::string_view message) override {
        // Set never stores an empty function, so this check only guards the call itself.
        if (MessageBoxHook())
            MessageBoxHook()(window_, Text(message));
    }
    void ResultFileSaved(const std::filesystem::path&) override {
        // Browser may be absent; refresh re-reads the listed folder and keeps the current
        // selection.
        if (window_.Browser != nullptr)
            window_.Browser->refresh();
    }

  private:
    TForm1& window_;
    WindowRunContext context_;
};

}  // namespace

void SetPalindromeMessageBox(PalindromeMessageBox box) {
    // Passing an empty function restores the default box instead of silencing messages.
    MessageBoxHook() = box ? std::move(box) : PalindromeMessageBox(DefaultMessageBox);
}

PalindromeOutcome RunPalindromesTool(TForm1& window) {
    PalindromeRequest request;
    // The entries are "1" to "4", so index 2 (entry "3") asks for 3 words per palindrome.
    request.wordCount = window.ComboBox2->currentIndex() + 1;
    request.dataFolder = window.DataFolder();
    request.dictionary = window.ChosenDictionary();
    WindowPalindromeSink sink(window);
    return PalindromeSearch(request, sink);
}

void InstallPalindromesTool(TForm1& window) {
    window.palindromesTool = [&window] { RunPalindromesTool(window); };
}

}  // namespace letterloom
