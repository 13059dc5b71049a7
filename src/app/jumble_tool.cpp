#include "jumble_tool.h"

#include <QMessageBox>
#include <memory>
#include <utility>

#include "anagram_tool.h"
#include "app_context.h"
#include "main_window.h"
#include "results_view.h"
#include "wordlist/word_list.h"

namespace letterloom {

namespace {

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void DefaultMessageBox(TForm1& window, const QString& message, bool error) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QStringLiteral("Letterloom"), message, QMessageBox::Ok, &window);
    box.exec();
}

JumbleMessageBox& MessageBoxHook() {
    static JumbleMessageBox box = DefaultMessageBox;
    return box;
}

int PageIndex(const QTabWidget* pages, const QString& caption) {
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->tabText(i) == caption)
            return i;
    }
    return -1;
}

void SelectSizes(TForm1& window, const JumbleSizes& sizes) {
    TAnagramSettings& settings = *window.AnagramSettings;
    settings.maxwords->setCurrentIndex(sizes.maxWordsPosition);
    settings.minsize->setCurrentIndex(sizes.minSizePosition);
    settings.maxsize->setCurrentIndex(sizes.maxSizePosition);
}

void SelectDictionaryItem(TForm1& window, std::string_view name) {
    QComboBox* list = window.DictionarySettings->Dictionaries;
    // The file may be listed in other capitals, or have come after the list was made.
    int index = list->findText(Text(name), Qt::MatchFixedString);
    if (index < 0) {
        list->addItem(Text(name));
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

// The solver's view of the window.
class WindowJumbleSink : public JumbleSink {
  public:
    explicit WindowJumbleSink(TForm1& window)
        : window_(window), context_(window, window.JumbleStats) {}

    void Log(std::string_view line) override { context_.Log(line); }
    void SetStatus(std::string_view text) override { context_.SetStatus(text); }
    void Yield() override { context_.Yield(); }
    bool StopRequested() const override { return context_.StopRequested(); }

    void ShowMessage(std::string_view message, bool error) override {
        if (MessageBoxHook())
            MessageBoxHook()(window_, Text(message), error);
    }
    void SelectDictionary(std::string_view name) override { SelectDictionaryItem(window_, name); }
    void ShowWords(const std::array<std::string, kJumbleWordCount>& words) override {
        // The boxes keep their marks: the change handlers stand aside meanwhile.
        window_.JumbleRelayout = 0;
        for (int k = 1; k <= kJumbleWordCount; ++k)
            window_.JumbleWord(k)->setText(Text(words[static_cast<std::size_t>(k - 1)]));
        window_.JumbleRelayout = 1;
    }
    void ClearLog() override { window_.JumbleStats->clear(); }
    void ShowPage(JumblePage page) override {
        const int index = PageIndex(window_.tabbednotebook1, page == JumblePage::Anagrams
                                                                 ? QStringLiteral("Anagrams")
                                                                 : QStringLiteral("Jumble"));
        if (index >= 0)
            window_.tabbednotebook1->setCurrentIndex(index);
    }
    void SetAnagramSource(std::string_view pool) override { window_.Edit1->setText(Text(pool)); }
    void SelectAnagramSizes(const JumbleSizes& sizes) override { SelectSizes(window_, sizes); }

  private:
    TForm1& window_;
    WindowRunContext context_;
};

// One anagram run of a pool, made the way AnagramPlay makes one, without its settings dialog.
JumbleAnagramResult RunPool(TForm1& window, std::string_view pool, const JumbleSizes& sizes) {
    struct RunEnd {
        TForm1& window;
        ~RunEnd() {
            window.SetPlayGlyph(window.AnagramPlay);
            window.TagList.reset();
        }
    };
    window.SetStopGlyph(window.AnagramPlay);
    window.TagList = std::make_unique<TagList>();
    RunEnd end{window};
    // The dictionary settings stay open to the user between runs.
    SelectDictionaryItem(window, kScrabbleDictionary);
    window.Edit1->setText(Text(pool));
    // A new text rebuilds the size lists to the whole range: choose the answer's sizes again,
    // so that every run looks only for phrases of the answer's word lengths.
    SelectSizes(window, sizes);
    const AnagramOutcome outcome = RunAnagramTool(window);
    JumbleAnagramResult result;
    result.stopped = outcome.end == AnagramOutcome::End::Stopped;
    // A run that refused its input shows the previous run's phrases: those are not this pool's.
    if (outcome.end != AnagramOutcome::End::Invalid)
        result.phrases = window.AnagramResults->lines();
    return result;
}

}  // namespace

void SetJumbleMessageBox(JumbleMessageBox box) {
    MessageBoxHook() = box ? std::move(box) : JumbleMessageBox(DefaultMessageBox);
}

JumbleOutcome RunJumbleTool(TForm1& window) {
    JumbleInput input;
    for (int k = 1; k <= kJumbleWordCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        input.words[i] = window.JumbleWord(k)->text().toStdString();
        for (int p = 1; p <= kJumbleBoxCount; ++p)
            input.marks[i][static_cast<std::size_t>(p - 1)] = window.JumbleBox(k, p)->isChecked();
    }
    input.answerLengths = window.answerletters->text().toStdString();
    WindowJumbleSink sink(window);
    return SolveJumble(input, window.DataFolder(), sink,
                       [&window](std::string_view pool, const JumbleSizes& sizes) {
                           return RunPool(window, pool, sizes);
                       });
}

void InstallJumbleTool(TForm1& window) {
    window.jumbleTool = [&window] { RunJumbleTool(window); };
}

}  // namespace letterloom
