/*
 * Builds the main window and runs its tools through one start/stop path. The constructor builds
 * the pages and menu, sets defaults and the result folders in createWindowSteps, then wires
 * signals, key shortcuts and the window size; the first non-spontaneous show centres the window
 * and loads the saved settings. Every play button, and Enter in a tool's field, goes through
 * runPlay into letterloom::PlayButtonClick, which shares ToolRunning, StopRequested and TagList
 * with the tools. Closing saves the settings, raises StopRequested, breaks any wait on the anagram
 * settings dialog and calls EndProgram, which quits normally when idle and ends the process at
 * once mid-run.
 */
#include "main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStringList>
#include <QTabBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "accessible_names.h"
#include "app_context.h"
#include "common/data_folder.h"
#include "glyphs.h"
#include "qt_text.h"
#include "results_view.h"
#include "run_protocol.h"

#include "about_box.h"
#include "help_window.h"
#include "results_browser.h"
#include "word_lookup.h"

namespace {

// The classic client area and the smallest outer size, less the frame the window manager adds.
constexpr int kStartWidth = 469;
// kStartHeight is the client area: the constructor adds the menu bar's height to it.
constexpr int kStartHeight = 485;
constexpr int kMinimumWidth = 469;
constexpr int kMinimumHeight = 505;

}  // namespace

TForm1::TForm1(std::filesystem::path dataFolder, QWidget* parent)
    : QMainWindow(parent), dataFolder_(std::move(dataFolder)) {
    setObjectName("Form1");
    setWindowTitle("Letterloom");
    playGlyph_ = letterloom::GlyphIcon(letterloom::Glyph::Play);
    stopGlyph_ = letterloom::GlyphIcon(letterloom::Glyph::Stop);

    // ToolRunning or a pending settings wait means a tool's call or a nested event loop is on the
    // stack. Then the run is abandoned: C streams are flushed by hand, because _Exit ends the
    // process with status 0 without destructors, atexit handlers or stream flushing.
    EndProgram = [this] {
        if (ToolRunning == 0 && settingsWait_ == nullptr) {
            // Idle: leave the event loop normally.
            QCoreApplication::quit();
            return;
        }
        // A tool is part-way through its work: the settings are on disk, abandon the run.
        std::fflush(nullptr);
        std::_Exit(0);
    };

    // The default is a modal critical box over this window; it is looked up at each failure, so a
    // replacement set after construction is used.
    ShowToolError = [this](const QString& message) {
        QMessageBox::critical(this, "Letterloom", message);
    };

    // buildWindow must create the controls first: createWindowSteps and the connections below use
    // them. The connections come after createWindowSteps, so the defaults it sets fire no change
    // handlers.
    buildWindow();
    buildMenu();
    createWindowSteps();

    // It has no parent, so the destructor deletes it; the two settings dialogs have this window as
    // parent and go with it.
    AboutBox = new TAboutBox();  // a top-level box of its own, centred on the screen
    DictionarySettings = new TDictionarySettings(this);
    AnagramSettings = new TAnagramSettings(this);
    letterloom::ApplyAccessibleNames(*this);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    for (int k = 1; k <= 4; ++k) {
        // k is captured by value, so each word's field clears only its own row of boxes.
        connect(JumbleWord(k), &QLineEdit::textChanged, this, [this, k] { jumbleWordChanged(k); });
    }
    // The filter in eventFilter turns Enter in these four fields into their play button's click.
    for (QLineEdit* field : {Edit1, CrosswordEdit, RhymeSrc, Edit2})
        field->installEventFilter(this);
    connect(tabbednotebook1, &QTabWidget::currentChanged, this, [this] { refreshBrowser(); });
    // tabBarClicked also fires for the tab already shown, so a click on it still puts the focus in
    // its field; it gives -1 when the click misses every tab.
    connect(tabbednotebook1, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            ShowPage(index);
    });
    auto addKey = [this](QKeySequence key, const std::function<void()>& action) {
        auto* shortcut = new QShortcut(key, this);
        // WindowShortcut: the keys work while focus is anywhere in this window, not in the
        // separate dialogs.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    addKey(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { StepPage(1); });
    addKey(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { StepPage(-1); });
    // Alt+1 goes to index 0; digit key codes are consecutive, so page 2 is bound to Key_1 + 2,
    // Alt+3. At most nine pages are bound.
    for (int page = 0; page < tabbednotebook1->count() && page < 9; ++page) {
        addKey(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + page)),
               [this, page] { ShowPage(page); });
    }
    // The phone and palindrome views follow their newest line, and every line written to them
    // is a point where a stop click can come in.
    for (letterloom::ResultsView* view : {RichEdit1, RichEdit2}) {
        connect(view, &letterloom::ResultsView::linesChanged, this,
                [] { letterloom::YieldToUi(); });
    }
    letterloom::InstallDefinitionLookup(AnagramResults);
    letterloom::InstallDefinitionLookup(Memo1);

    // Wide enough to show every page's tab at once when the UI font needs more than the classic
    // width and the screen has room for it.
    int startWidth = std::max(kStartWidth, tabbednotebook1->tabBar()->sizeHint().width() + 8);
    // With no primary screen the width is not clamped to a screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        startWidth = std::min(startWidth, screen->availableGeometry().width());
    }
    // The second max keeps the classic width as a floor; e.g. a tab bar hint of 520 gives 528,
    // which a 1366-wide screen leaves alone, while a 400-wide screen clamps it to 400 and the max
    // raises it back to 469.
    resize(std::max(startWidth, kStartWidth), kStartHeight + menuBar()->sizeHint().height());
    setMinimumSize(kMinimumWidth, kMinimumHeight);
}

TForm1::~TForm1() {
    // The browser watches the file list's events: let it go before the pages are destroyed.
    delete Browser;
    // Nulling it makes refreshBrowser do nothing if page teardown later fires currentChanged or a
    // resize.
    Browser = nullptr;
    delete AboutBox;
    delete help_;
}

std::filesystem::path TForm1::SettingsFile() const {
    return dataFolder_ / std::string(letterloom::kSettingsFileName);
}

std::string TForm1::ChosenDictionary() const {
    // currentIndex is -1 when the list is empty or nothing is selected.
    if (DictionarySettings == nullptr || DictionarySettings->Dictionaries->currentIndex() < 0) {
        return {};
    }
    return DictionarySettings->Dictionaries->currentText().toStdString();
}

void TForm1::createWindowSteps() {
    // Turns on LayoutJumbleBoxes and the word change handler, which return at once while it is 0.
    JumbleRelayout = 1;
    tabbednotebook1->setCurrentIndex(0);
    ToolRunning = 0;

    std::string error;
    // A failure does not stop the window: the message is kept in creationError_ for
    // ResultFoldersReady and CreationError.
    if (!letterloom::EnsureResultFolders(dataFolder_, &error)) {
        creationError_ = QString::fromStdString(error);
        // Fallback when EnsureResultFolders reports failure with no text.
        if (creationError_.isEmpty()) {
            creationError_ = "The data folder " + QString::fromStdString(dataFolder_.string()) +
                             " cannot be created.";
        }
    }

    // findText gives -1 when the item is missing, which leaves the box with nothing selected.
    ComboBox2->setCurrentIndex(ComboBox2->findText("2"));
    ComboBox3->setCurrentIndex(ComboBox3->findText("Anagrams"));
    // The browser reads ComboBox3, so its default "Anagrams" is chosen first.
    Browser = new letterloom::ResultsBrowser(ComboBox3, FileList, Button4, Button2, Button3,
                                             dataFolder_, this);
    Browser->listKind(ComboBox3->currentIndex());
    KeyPadCombo->setCurrentIndex(0);
    Phonemes->setCurrentIndex(Phonemes->findText("2"));

    FileList->setToolTip("Double-click to open previous results");
    // Every word field is empty here, so all 24 boxes start hidden.
    LayoutJumbleBoxes();
    CrosswordEdit->setToolTip(
        QStringList{"?=Single character", "*=Any number of characters", "!=Single vowel character",
                    "&=Single consonant character", "[=Single consonant excluding Y",
                    "]=Single vowel including Y", "<space>=Space between words"}
            .join('\n'));
}

void TForm1::showWindowSteps() {
    // These defaults come before LoadINI, so the saved settings replace them; Edit1Change rebuilds
    // the size lists for the current anagram text.
    AnagramSettings->maxwords->setCurrentIndex(AnagramSettings->maxwords->findText("3"));
    Edit1Change();
    LoadINI();
    Edit1->setFocus();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, e.g. restoring a minimized window; shown_
    // runs the first-show steps only once.
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // frameGeometry includes the window frame, so the whole window, not only its client area,
        // is centred.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    showWindowSteps();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The close always goes ahead; closing_ turns any further close event into a no-op.
    event->accept();
    if (closing_)
        return;
    closing_ = true;
    // Saved before EndProgram, since its _Exit path skips every later cleanup.
    SaveINI();
    // Nothing waits for a running tool; ask it to stop in case the end below returns.
    StopRequested = 1;
    // Ending the nested loop makes waitForAnagramSettings return, and it returns false because
    // closing_ is already set.
    if (settingsWait_ != nullptr)
        settingsWait_->quit();
    if (EndProgram)
        EndProgram();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    refreshBrowser();
}

void TForm1::refreshBrowser() {
    if (Browser != nullptr)
        Browser->refresh();
}

// Returning true consumes the key, so the line edit never sees that Enter; all other events go on
// to the base class.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the keypad's Enter, Key_Return the main one.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit1) {
                AnagramPlayClick();
                return true;
            }
            if (watched == CrosswordEdit) {
                wordsearchplayClick();
                return true;
            }
            if (watched == RhymeSrc) {
                rhymingplayClick();
                return true;
            }
            if (watched == Edit2) {
                phoneplayClick();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::SetStatusText(const QString& text) {
    statusText_->setText(text);
}

QString TForm1::StatusText() const {
    return statusText_->text();
}

// Gives the first listed field that lies inside the page, in list order; a page holding none of
// them gives nullptr and the focus stays where it was.
QWidget* TForm1::PageField(int index) const {
    const QWidget* page = tabbednotebook1->widget(index);
    if (page == nullptr)
        return nullptr;
    for (QWidget* field : std::initializer_list<QWidget*>{Edit1, CrosswordEdit, RhymeSrc, Edit2,
                                                          ComboBox2, word1, FileList}) {
        if (field != nullptr && page->isAncestorOf(field))
            return field;
    }
    return nullptr;
}

void TForm1::ShowPage(int index) {
    if (index < 0 || index >= tabbednotebook1->count())
        return;
    tabbednotebook1->setCurrentIndex(index);
    if (QWidget* field = PageField(index))
        field->setFocus(Qt::OtherFocusReason);
}

void TForm1::StepPage(int step) {
    const int count = tabbednotebook1->count();
    if (count == 0)
        return;
    // C++'s % keeps the sign of the dividend, so count is added back before the second %; e.g. on
    // page 0 of 7, a step of -1 gives (-1 % 7 + 7) % 7 = 6, the last page.
    ShowPage(((tabbednotebook1->currentIndex() + step) % count + count) % count);
}

// k counts from 1; any k outside 1 to 4 gives nullptr.
QLineEdit* TForm1::JumbleWord(int k) const {
    if (k < 1 || k > 4)
        return nullptr;
    return jumbleWords_[static_cast<std::size_t>(k - 1)];
}

QCheckBox* TForm1::JumbleBox(int k, int p) const {
    if (k < 1 || k > 4 || p < 1 || p > 6)
        return nullptr;
    return jumbleBoxes_[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(p - 1)];
}

// ---- Start/stop protocol -------------------------------------------------------------------

void TForm1::runPlay(QAbstractButton* button, bool ownsTagList,
                     const std::function<bool()>& prepare, const std::function<void()>& tool) {
    letterloom::PlayRequest request;
    request.button = button;
    request.ownsTagList = ownsTagList;
    request.prepare = prepare;
    request.run = tool;
    letterloom::PlayButtonClick({ToolRunning, StopRequested}, TagList, playGlyph_, stopGlyph_,
                                request, [this](const QString& message) {
                                    if (ShowToolError)
                                        ShowToolError(message);
                                });
}

// Shows the settings dialog and runs a nested event loop until it emits hidden. settingsWait_ lets
// closeEvent end that loop and tells EndProgram a wait is on the stack. Returns false when the
// window is closing, before or during the wait.
bool TForm1::waitForAnagramSettings() {
    AnagramSettings->show();
    AnagramSettings->raise();
    AnagramSettings->activateWindow();
    if (AnagramSettings->isVisible() && !closing_) {
        QEventLoop wait;
        settingsWait_ = &wait;
        // The connection ends with the local loop, so a later hidden signal reaches no destroyed
        // object.
        connect(AnagramSettings, &TAnagramSettings::hidden, &wait, &QEventLoop::quit);
        wait.exec();
        settingsWait_ = nullptr;
    }
    return !closing_;
}

void TForm1::AnagramPlayClick() {
    runPlay(
        AnagramPlay, true, [this] { return waitForAnagramSettings(); }, anagramTool);
}

void TForm1::wordsearchplayClick() {
    runPlay(
        wordsearchplay, true,
        [this] {
            SetStatusText(QString());
            // The pattern is upper-cased in the field itself before the tool reads it.
            CrosswordEdit->setText(letterloom::UpperAsciiText(CrosswordEdit->text()));
            Memo1->setFocus();
            return true;
        },
        wordSearchTool);
}

void TForm1::rhymingplayClick() {
    runPlay(
        rhymingplay, true,
        [this] {
            // Trimmed and upper-cased in place, so the tool and the saved settings both see the
            // tidied text.
            RhymeSrc->setText(letterloom::UpperAsciiText(letterloom::TrimText(RhymeSrc->text())));
            SetStatusText(QString());
            Memo2->setFocus();
            return true;
        },
        rhymingTool);
}

void TForm1::phoneplayClick() {
    runPlay(
        phoneplay, true,
        [this] {
            SetStatusText(QString());
            RichEdit1->setFocus();
            return true;
        },
        phoneTool);
}

void TForm1::palindromesplayClick() {
    runPlay(
        palindromesplay, true,
        [this] {
            SetStatusText(QString());
            RichEdit2->setFocus();
            return true;
        },
        palindromesTool);
}

void TForm1::JumblePlayClick() {
    // The jumble solver makes a TagList for each of its anagram runs, so the protocol does not
    // make one, and the run has no preparation step.
    runPlay(JumblePlay, false, {}, jumbleTool);
}

// ---- Handlers that keep inputs consistent --------------------------------------------------

void TForm1::Edit1Change() {
    // Edit1 exists before the settings dialog; changes to its text before then have no lists to
    // rebuild.
    if (AnagramSettings == nullptr)
        return;
    // One item per character counted; e.g. "STARE" gives "1" to "5", with minimum "1" and maximum
    // "5" selected.
    const qsizetype n = letterloom::CharCount(Edit1->text());
    QStringList items;
    items.reserve(n);
    for (qsizetype i = 1; i <= n; ++i)
        items.append(QString::number(i));
    QComboBox* minsize = AnagramSettings->minsize;
    QComboBox* maxsize = AnagramSettings->maxsize;
    minsize->clear();
    maxsize->clear();
    minsize->addItems(items);
    maxsize->addItems(items);
    minsize->setCurrentIndex(n > 0 ? 0 : -1);
    // With empty text there are no items and both indexes are -1, leaving nothing selected.
    maxsize->setCurrentIndex(static_cast<int>(n) - 1);
}

void TForm1::LayoutJumbleBoxes() {
    if (JumbleRelayout != 1)
        return;
    for (int k = 1; k <= 4; ++k) {
        const qsizetype length = letterloom::CharCount(JumbleWord(k)->text());
        for (int p = 1; p <= 6; ++p)
            JumbleBox(k, p)->setVisible(p <= length);
    }
}

void TForm1::jumbleWordChanged(int k) {
    if (JumbleRelayout != 1)
        return;
    LayoutJumbleBoxes();
    // Only word k's marks are cleared, since its letter positions no longer match them; the other
    // words keep theirs.
    for (int p = 1; p <= 6; ++p)
        JumbleBox(k, p)->setChecked(false);
}

// ---- Menu commands -------------------------------------------------------------------------

void TForm1::showDictionarySettings() {
    DictionarySettings->show();
    DictionarySettings->raise();
    DictionarySettings->activateWindow();
}

void TForm1::showAbout() {
    if (AboutBox != nullptr)
        AboutBox->showAbout();
}

void TForm1::showHelp() {
    // Made on first use without a parent, as a separate window; the destructor deletes it.
    if (help_ == nullptr)
        help_ = new HelpWindow();  // a top-level window of its own
    help_->showHelp();
}
