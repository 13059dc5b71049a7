/*
 * Connects the phone-number word search to the main window. RunPhoneTool copies Edit2,
 * KeyPadCombo, Include10, ShowPhoneCombos, the data folder and the chosen dictionary into a
 * PhoneRequest and runs RunPhoneWords with a WindowPhoneSink. The sink routes logging, status,
 * yields, stop checks and time through a WindowRunContext bound to RichEdit1. It writes
 * combinations and results into RichEdit1 and refreshes the results browser after a file is saved.
 * Errors go through a replaceable hook that shows a modal box by default.
 */
#include "phone_tool.h"

#include <QMessageBox>
#include <utility>

#include "app_context.h"
#include "main_window.h"
#include "results_browser.h"
#include "results_view.h"

namespace letterloom {

namespace {

void DefaultMessageBox(TForm1& window, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Letterloom"), message, QMessageBox::Ok,
                    &window);
    box.exec();
}

PhoneMessageBox& MessageBoxHook() {
    // A function-local static that lives for the whole program; SetPhoneMessageBox replaces its
    // value.
    static PhoneMessageBox box = DefaultMessageBox;
    return box;
}

// The phone run's view of the window: the panel is RichEdit1.
class WindowPhoneSink : public PhoneSink {
  public:
    explicit WindowPhoneSink(TForm1& window)
        : window_(window), context_(window, window.RichEdit1) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view text) override { context_.SetStatus(text); }
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }
    std::uint64_t NowMs() const override { return context_.NowMs(); }

    void ClearView() override { window_.RichEdit1->clear(); }
    // Writes 0 to the window's StopRequested field; the run decides when to call this.
    void ClearStopRequest() override { window_.StopRequested = 0; }
    void ShowError(std::string_view message) override {
        if (MessageBoxHook()) {
            MessageBoxHook()(
                window_, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        }
    }
    void AppendCombination(std::string_view combination) override {
        window_.RichEdit1->appendLine(combination);
    }
    void ShowCombinationList(const LineList& lines) override {
        // setLines receives an explicit copy, so the run's own list stays unchanged.
        window_.RichEdit1->setLines(LineList(lines));
    }
    void AppendResult(std::string_view line) override { window_.RichEdit1->appendLine(line); }
    void ResultFileSaved(const std::filesystem::path&) override {
        // Browser may be null; in that case the saved file is not listed until the browser
        // re-reads the folder.
        if (window_.Browser != nullptr)
            window_.Browser->refresh();
    }

  private:
    TForm1& window_;
    WindowRunContext context_;
};

}  // namespace

void SetPhoneMessageBox(PhoneMessageBox box) {
    // An empty function brings back the default box, so the hook is never left empty.
    MessageBoxHook() = box ? std::move(box) : PhoneMessageBox(DefaultMessageBox);
}

PhoneOutcome RunPhoneTool(TForm1& window) {
    PhoneRequest request;
    request.number = window.Edit2->text().toStdString();
    // Index 0 is the keypad without Q and Z and index 1 the one with PQRS and WXYZ, in the order
    // of KeyPadCombo's entries.
    request.layout = window.KeyPadCombo->currentIndex();
    request.include10 = window.Include10->isChecked();
    request.showCombos = window.ShowPhoneCombos->isChecked();
    request.dataFolder = window.DataFolder();
    request.dictionary = window.ChosenDictionary();
    WindowPhoneSink sink(window);
    return RunPhoneWords(request, sink);
}

void InstallPhoneTool(TForm1& window) {
    window.phoneTool = [&window] { RunPhoneTool(window); };
}

}  // namespace letterloom
