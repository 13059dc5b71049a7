/*
 * Connects the main window to the anagram run. RunAnagramTool copies the text box and the settings
 * dialog's controls into an AnagramRequest and passes it to RunAnagram with a sink that maps each
 * run callback onto a widget of the window. Logging, status, yielding and the stop flag go through
 * a WindowRunContext that writes to the stats view. Error messages go through a replaceable
 * message-box hook. InstallAnagramTool stores a call of RunAnagramTool as the window's anagramTool
 * and drops its outcome.
 */
#include "anagram_tool.h"

#include <QMessageBox>

#include "app_context.h"
#include "main_window.h"
#include "results_view.h"

namespace letterloom {

namespace {

// A string_view need not end in a zero, so its length is passed explicitly.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void DefaultMessageBox(TForm1& window, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Letterloom"), message, QMessageBox::Ok,
                    &window);
    box.exec();
}

// A function-local static is built on first use, so the hook exists before any setter or caller
// reaches it, and one hook serves the whole program.
AnagramMessageBox& MessageBoxHook() {
    static AnagramMessageBox box = DefaultMessageBox;
    return box;
}

// The anagram run's view of the window.
class WindowAnagramSink : public AnagramSink {
  public:
    explicit WindowAnagramSink(TForm1& window) : window_(window), context_(window, window.stats) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view text) override { context_.SetStatus(text); }
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    std::uint64_t NowMs() const override { return context_.NowMs(); }
    std::string TimeOfDay() const override { return context_.TimeOfDay(); }

    void ShowError(std::string_view message) override {
        // Calling an empty std::function would throw bad_function_call; the check skips the
        // message instead.
        if (MessageBoxHook())
            MessageBoxHook()(window_, Text(message));
    }
    // Clears the window's flag directly, so a stop click made before this point is forgotten.
    void ClearStopRequest() override { window_.StopRequested = 0; }
    void ShowPage(AnagramPage page) override {
        // Relies on the inner notebook's order: stats at 0, lexigrams at 1, and any other page,
        // the anagrams, at 2.
        const int index = page == AnagramPage::Stats ? 0 : page == AnagramPage::Lexigrams ? 1 : 2;
        window_.TabbedNotebook2->setCurrentIndex(index);
    }
    void ClearViews() override {
        window_.LexigramResults->clear();
        window_.AnagramResults->clear();
        window_.stats->clear();
    }
    void SetLexigramResults(const LineList& words) override {
        window_.LexigramResults->setLines(LineList(words));
    }
    void SetLexigramLabel(std::string_view text) override {
        window_.lexigramresultlabel->setText(Text(text));
    }
    void AppendAnagramResult(std::string_view phrase) override {
        window_.AnagramResults->appendLine(phrase);
    }
    void SetAnagramResults(const LineList& phrases) override {
        window_.AnagramResults->setLines(LineList(phrases));
    }
    void SetAnagramLabel(std::string_view text) override {
        window_.AnagramResultLabel->setText(Text(text));
    }
    void SetSourceText(std::string_view text) override { window_.Edit1->setText(Text(text)); }
    void SelectSizes(int minPosition, int maxPosition) override {
        window_.AnagramSettings->minsize->setCurrentIndex(minPosition);
        window_.AnagramSettings->maxsize->setCurrentIndex(maxPosition);
    }
    // The dictionary list is only switched back on, never off, here, and is skipped when that
    // dialog is absent. addlexigrams is never disabled.
    void SetInputsEnabled(bool enabled) override {
        TAnagramSettings& settings = *window_.AnagramSettings;
        window_.Edit1->setEnabled(enabled);
        settings.minsize->setEnabled(enabled);
        settings.maxsize->setEnabled(enabled);
        settings.ShowAnagramProgress->setEnabled(enabled);
        settings.maxwords->setEnabled(enabled);
        if (enabled && window_.DictionarySettings != nullptr)
            window_.DictionarySettings->Dictionaries->setEnabled(true);
    }

  private:
    TForm1& window_;
    // Built on window.stats, so the run's log lines land in the stats view.
    WindowRunContext context_;
};

}  // namespace

void SetAnagramMessageBox(AnagramMessageBox box) {
    // An empty function restores the default box, so this call never leaves the hook empty.
    MessageBoxHook() = box ? std::move(box) : AnagramMessageBox(DefaultMessageBox);
}

AnagramOutcome RunAnagramTool(TForm1& window) {
    // AnagramSettings must already exist; it is dereferenced unchecked.
    const TAnagramSettings& settings = *window.AnagramSettings;
    AnagramRequest request;
    request.sourceText = window.Edit1->text().toStdString();
    // Positions, not sizes. An empty list gives -1, which Qt's currentIndex returns when there are
    // no items.
    request.minSizePosition = settings.minsize->currentIndex();
    request.maxSizePosition = settings.maxsize->currentIndex();
    request.maxWordsPosition = settings.maxwords->currentIndex();
    request.showProgress = settings.ShowAnagramProgress->isChecked();
    request.addLexigrams = settings.addlexigrams->isChecked();
    request.dataFolder = window.DataFolder();
    request.dictionary = window.ChosenDictionary();
    // The sink holds a reference to the window and lives only for this run.
    WindowAnagramSink sink(window);
    return RunAnagram(request, sink);
}

void InstallAnagramTool(TForm1& window) {
    // The window is captured by reference, so it must outlive every call of anagramTool.
    window.anagramTool = [&window] { RunAnagramTool(window); };
}

}  // namespace letterloom
