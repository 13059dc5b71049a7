/*
 * Carries out the three maintenance commands of the dictionary dialog on the dictionary chosen in
 * the window. Each click handler runs inside Guarded, which turns an escaping std::exception into
 * a message. Check and reverse get a WindowDictionarySink, which sends log lines to the stats view
 * and status text to the window. View/Edit hands a file path to the desktop. Questions and
 * messages go through two replaceable hooks whose defaults are modal boxes. InstallDictionaryTools
 * needs DictionarySettings to exist.
 */
#include "dictionary_tools.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <exception>
#include <utility>

#include "app_context.h"
#include "main_window.h"
#include "platform.h"
#include "results_view.h"
#include "wordlist/dictionary_check.h"
#include "wordlist/reverse_dictionary.h"
#include "wordlist/word_list.h"

namespace letterloom {

namespace {

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString NativePath(const std::filesystem::path& path) {
    // decodeName turns the narrow path string into a QString, and native separators give
    // backslashes on Windows.
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path.string())));
}

// The dialog the user clicked in, when it is shown; else the main window.
QWidget* BoxParent(TForm1& window) {
    QWidget* dialog = window.DictionarySettings;
    // A missing or hidden dialog falls back to the window, so each box has a shown parent to
    // centre on.
    return dialog != nullptr && dialog->isVisible() ? dialog : static_cast<QWidget*>(&window);
}

bool DefaultConfirm(TForm1& window, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), question,
                    QMessageBox::Yes | QMessageBox::No, BoxParent(window));
    // No is the default, so a plain Enter does not start the in-place check.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void DefaultMessageBox(TForm1& window, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Letterloom"), message, QMessageBox::Ok,
                    BoxParent(window));
    box.exec();
}

DictionaryConfirm& ConfirmHook() {
    // Function-local statics, built on first use and shared by every command.
    static DictionaryConfirm confirm = DefaultConfirm;
    return confirm;
}

DictionaryMessageBox& MessageBoxHook() {
    static DictionaryMessageBox box = DefaultMessageBox;
    return box;
}

void ShowMessage(TForm1& window, const QString& message) {
    // An empty function would throw bad_function_call, so the message is skipped instead.
    if (MessageBoxHook())
        MessageBoxHook()(window, message);
}

// The commands' view of the window: the StatsLog of the Anagrams page and the status bar.
class WindowDictionarySink : public DictionaryToolSink {
  public:
    explicit WindowDictionarySink(TForm1& window)
        : window_(window), context_(window, window.stats) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view text) override { context_.SetStatus(text); }
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }

    void ShowStatsPage() override {
        QTabWidget* pages = window_.tabbednotebook1;
        for (int i = 0; i < pages->count(); ++i) {
            // The page is found by its caption, not its position. If no tab is named "Anagrams",
            // the outer notebook stays where it is, but the inner one still switches.
            if (pages->tabText(i) == QStringLiteral("Anagrams")) {
                pages->setCurrentIndex(i);
                break;
            }
        }
        // Index 0 of the inner notebook is the stats page, the same mapping the anagram sink uses.
        window_.TabbedNotebook2->setCurrentIndex(0);
    }
    void ClearLog() override { window_.stats->clear(); }
    void ShowError(std::string_view message) override { ShowMessage(window_, Text(message)); }

  private:
    TForm1& window_;
    WindowRunContext context_;
};

// Runs a command from a button: nothing it meets may escape into the event loop.
template <class Command>
void Guarded(TForm1& window, Command command) {
    try {
        command();
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception become a message such as "The command failed: "
        // followed by their what() text.
        ShowMessage(window, QStringLiteral("The command failed: ") + Text(e.what()));
    }
}

}  // namespace

void SetDictionaryConfirm(DictionaryConfirm confirm) {
    // An empty function restores the default, so the hook is never left empty by this call.
    ConfirmHook() = confirm ? std::move(confirm) : DictionaryConfirm(DefaultConfirm);
}

void SetDictionaryMessageBox(DictionaryMessageBox box) {
    MessageBoxHook() = box ? std::move(box) : DictionaryMessageBox(DefaultMessageBox);
}

void Button7Click(TForm1& window) {
    Guarded(window, [&window] {
        const std::string chosen = window.ChosenDictionary();
        QStringList lines;
        // The wording depends on whether the chosen dictionary is a tag dictionary; the returned
        // lines are joined with newlines into one question.
        for (const std::string& line : DictionaryCheckQuestion(IsTagDictionary(chosen)))
            lines << Text(line);
        // An empty hook or a No answer ends the command before anything is touched.
        if (!ConfirmHook() || !ConfirmHook()(window, lines.join(QLatin1Char('\n'))))
            return;
        WindowDictionarySink sink(window);
        CheckDictionary(window.DataFolder(), chosen, sink);
    });
}

void Button1Click(TForm1& window) {
    Guarded(window, [&window] {
        WindowDictionarySink sink(window);
        // No question is asked here; the write starts at once.
        WriteReverseDictionary(window.DataFolder(), window.ChosenDictionary(), sink);
    });
}

void Button6Click(TForm1& window) {
    Guarded(window, [&window] {
        const std::string chosen = window.ChosenDictionary();
        // With no dictionary chosen there is nothing to open.
        if (chosen.empty())
            return;
        // The file as it is named on disk; a missing one is handed over by its listed name, and
        // the editor says what it makes of it.
        std::filesystem::path file = ResolveDictionaryFile(window.DataFolder(), chosen);
        if (file.empty())
            file = window.DataFolder() / std::filesystem::path(chosen);
        // The path is converted to native form before it is handed to the desktop.
        RunCommandLine(NativePath(file));
    });
}

void InstallDictionaryTools(TForm1& window) {
    TDictionarySettings* dialog = window.DictionarySettings;
    // With the window as context object, each connection is dropped when the window is destroyed,
    // before the by-reference capture could dangle.
    QObject::connect(dialog->Button7, &QPushButton::clicked, &window,
                     [&window] { Button7Click(window); });
    QObject::connect(dialog->Button1, &QPushButton::clicked, &window,
                     [&window] { Button1Click(window); });
    QObject::connect(dialog->Button6, &QPushButton::clicked, &window,
                     [&window] { Button6Click(window); });
}

}  // namespace letterloom
