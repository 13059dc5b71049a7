// A soak of the real window: a seeded random sequence of what a user can do, driven from the
// event loop so that actions also arrive in the middle of tool runs, as clicks do. After every
// action taken while the window is idle, the run state must be sound. The seed is printed, so a
// failure reproduces with LETTERLOOM_SOAK_SEED=N; LETTERLOOM_SOAK_ACTIONS=N runs longer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "about_box.h"
#include "app_test_support.h"
#include "dictionary_tools.h"
#include "platform.h"
#include "results_view.h"
#include "results_view_accessible.h"
#include "tools.h"

namespace letterloom::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Builds with AddressSanitizer, detected through GCC's macro or Clang's __has_feature, default to
// 700 actions; all others to 2500.
constexpr int kDefaultActions = 700;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDefaultActions = 700;
#else
constexpr int kDefaultActions = 2500;
#endif
#else
constexpr int kDefaultActions = 2500;
#endif

// An unset or empty variable gives the fallback; otherwise atoi applies, so text that is not a
// number reads as 0.
int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// A small data folder with every file the tools read.
void FillDataFolder(const TempDataFolder& data) {
    std::vector<std::string> words = {"A",      "ACT",     "AT",     "CAT", "DOG",   "GOD",
                                      "HOUSE",  "LEVEL",   "LISTEN", "NO",  "NOON",  "ON",
                                      "SILENT", "STONE",   "TAC",    "TEN", "TONES", "WAS",
                                      "SAW",    "RACECAR", "REFER",  "TOP", "POT",   "OPT"};
    data.addDictionary("ENGLISH.DIC", words);
    data.addDictionary("ENGLISH_SCRABBLE.DIC", words);
    // Lower case, a duplicate, an empty line, an accented word and unsorted order give the
    // dictionary check something to clean.
    data.addDictionary("SCRATCH.DIC", {"dog", "Cat", "CAT", "", "caf\xC3\xA9", "ACT"});
    // TAC has no tag, so the tag parser also meets a line without =.
    data.write("ENGLISH_POS.DIC", "CAT=NOUN\r\nDOG=NOUN\r\nRUN=VERB\r\nACT=VERB\r\nTAC\r\n");
    data.write("rhyme.txt", "CAT  K AE1 T\r\nHAT  HH AE1 T\r\nAT  AE1 T\r\nDOG  D AO1 G\r\n");
    // One earlier result file gives the previous-results actions something to open and delete.
    data.write("Output/Anagrams/OLD_ENGLISH.txt", "old results\r\n");
}

// Plays a seeded sequence of actions, one per timer step. Each step queues the next before acting,
// so when an action starts a tool that yields to the event loop, later steps run nested inside it;
// depth_ counts those nested actions, and the idle checks run only from the outermost one with
// nothing running.
class Monkey {
  public:
    Monkey(TForm1& window, unsigned seed, int actions)
        : w_(window), random_(seed), remaining_(actions) {}

    // Runs every action (or as many as the time budget allows), then winds down: boxes are
    // answered, dialogs closed and a running tool is asked to stop, from inside whatever nested
    // loop the last action left open. Returns false when the window does not come back to idle.
    bool run(int budgetMs) {
        // The extra 30 seconds past the budget is the time allowed to wind down; the loop ends
        // once no step is queued, no action is still on the stack and no tool runs.
        clock_.start();
        budgetMs_ = budgetMs;
        schedule();
        while (pending_ || depth_ > 0 || w_.ToolRunning != 0) {
            if (clock_.elapsed() > budgetMs_ + 30000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // performed counts actions taken, runsStarted counts clicks and Enters made while no tool ran,
    // and idleChecks counts state checks.
    int performed = 0;
    int runsStarted = 0;
    int idleChecks = 0;
    // failures holds each message with its action trail; recent keeps the last 25 action notes for
    // that trail.
    std::vector<std::string> failures;
    std::vector<std::string> recent;

  private:
    // Steps come at once while actions remain; during wind-down a 5 ms gap lets the window work
    // between attempts, and pending_ keeps run looping while a step is queued.
    void schedule() {
        pending_ = true;
        QTimer::singleShot(remaining_ > 0 ? 0 : 5, &w_, [this] { step(); });
    }

    // The anagram settings window is checked apart from modal widgets, since it is not caught by
    // activeModalWidget.
    bool idle() const {
        return w_.ToolRunning == 0 && QApplication::activeModalWidget() == nullptr &&
               !w_.AnagramSettings->isVisible();
    }

    // After the last action: ends what is open, one step at a time, until the window is idle.
    void windDown() {
        // Each call does one round; step keeps calling it until the window is idle, and
        // StopRequested = 1 asks a running tool to stop.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (w_.AnagramSettings->isVisible())
            w_.AnagramSettings->close();
        if (w_.ToolRunning != 0)
            w_.StopRequested = 1;
    }

    // Uniform over 0 to n-1 from the seeded generator, so choices depend only on the seed and the
    // order of calls.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <typename T>
    T& any(std::vector<T>& items) {
        return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
    }

    // Keeps the 25 newest notes, dropping the oldest.
    void note(const std::string& action) {
        recent.push_back(action);
        if (recent.size() > 25)
            recent.erase(recent.begin());
    }

    void step() {
        // This step is no longer queued; schedule sets the flag again.
        pending_ = false;
        // Past the budget, the remaining actions are dropped and wind-down begins.
        if (clock_.elapsed() > budgetMs_)
            remaining_ = 0;
        if (remaining_ <= 0) {
            windDown();
            // Keeps stepping until no outer action is still on the stack and the window is idle;
            // returning without scheduling is what lets run end.
            if (depth_ > 0 || !idle())
                schedule();
            return;
        }
        --remaining_;
        ++performed;
        // Schedule the next action first: this one may start a tool that only returns after
        // further actions have arrived inside its yields.
        schedule();
        // depth_ above 1 means this act runs inside an earlier action, for example a tool run that
        // is handling events.
        ++depth_;
        act();
        --depth_;
        // Only the outermost action, with no tool running and no box open, can expect the window
        // to be at rest.
        if (depth_ == 0 && w_.ToolRunning == 0 && QApplication::activeModalWidget() == nullptr)
            checkIdle();
    }

    void act() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // A user can only answer the box in front.
            answer(modal);
            return;
        }
        // Of fourteen cases, typing and play clicks get two each, while the about box and help
        // share their cases with other actions.
        switch (pick(14)) {
            case 0:
            case 1:
                type();
                break;
            case 2:
            case 3:
                clickPlay();
                break;
            case 4:
                pressEnter();
                break;
            case 5:
                anagramSettings();
                break;
            case 6:
                dictionarySettings();
                break;
            case 7:
                note("switch page");
                w_.tabbednotebook1->setCurrentIndex(pick(w_.tabbednotebook1->count()));
                w_.TabbedNotebook2->setCurrentIndex(pick(w_.TabbedNotebook2->count()));
                break;
            case 8:
                note("resize");
                // Widths from 300 to 1199 and heights from 300 to 999 pixels.
                w_.resize(300 + pick(900), 300 + pick(700));
                break;
            case 9:
                copyFromView();
                break;
            case 10:
                toggleOptions();
                break;
            case 11:
                previousResults();
                break;
            case 12:
                // The about box fades in and out in blocking steps of its own; a user opens it
                // now and then, not every few actions.
                if (pick(15) == 0) {
                    note("about");
                    w_.AboutItem->trigger();
                } else {
                    toggleOptions();
                }
                break;
            default:
                // Help opens one time in four on this case; otherwise any open help window is
                // closed.
                if (pick(4) == 0) {
                    note("help");
                    w_.HelpItem->trigger();
                } else {
                    closeHelp();
                }
                break;
        }
    }

    void answer(QWidget* modal) {
        note("answer modal " + modal->objectName().toStdString());
        // A box with buttons gets a random one clicked; other dialogs are accepted or rejected at
        // even odds, and any other modal widget is closed.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const auto buttons = box->buttons();
            if (!buttons.isEmpty()) {
                buttons[pick(static_cast<int>(buttons.size()))]->click();
                return;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            pick(2) == 0 ? dialog->accept() : dialog->reject();
            return;
        }
        modal->close();
    }

    // Every line edit the actions type into.
    std::vector<QLineEdit*> fields() {
        return {w_.Edit1, w_.CrosswordEdit, w_.RhymeSrc, w_.Edit2,        w_.word1,
                w_.word2, w_.word3,         w_.word4,    w_.answerletters};
    }

    void type() {
        // Inputs span empty text, wildcards, phone numbers, signed and malformed numbers, too many
        // words, accented letters, a path-like text and long runs; static, so the list is built
        // once.
        static std::vector<QString> texts = {"",
                                             "cat",
                                             "listen",
                                             "Silent Tones",
                                             "dog god",
                                             "C*T",
                                             "* *",
                                             "?!?",
                                             "A&!&?!M",
                                             "262-4726",
                                             "1-800-555",
                                             "555 1234",
                                             "TNAER",
                                             "ogd",
                                             "3",
                                             "3 4",
                                             "0",
                                             "-3",
                                             "3 x",
                                             "1 1 1 1 1 1",
                                             "caf\u00e9 \u00c6r\u00f8",
                                             "a b c d e f",
                                             "../..//x",
                                             "  cat  ",
                                             QString(200, 'A'),
                                             QString(60, '*'),
                                             QString("*A*A*A*A*A*A*B")};
        std::vector<QLineEdit*> all = fields();
        QLineEdit* field = any(all);
        const QString& text = any(texts);
        note("type '" + text.left(20).toStdString() + "' into " +
             field->objectName().toStdString());
        // Only sets the text; a run starts on a later click or Enter.
        field->setText(text);
    }

    std::vector<QAbstractButton*> playButtons() {
        return {w_.AnagramPlay, w_.wordsearchplay,  w_.rhymingplay,
                w_.phoneplay,   w_.palindromesplay, w_.JumblePlay};
    }

    void clickPlay() {
        std::vector<QAbstractButton*> buttons = playButtons();
        QAbstractButton* button = any(buttons);
        note("click " + button->objectName().toStdString());
        // A click while a tool runs is the stop click, so it is not counted as a new run.
        if (w_.ToolRunning == 0)
            ++runsStarted;
        button->click();
    }

    void pressEnter() {
        std::vector<QLineEdit*> keyed = {w_.Edit1, w_.CrosswordEdit, w_.RhymeSrc, w_.Edit2};
        QLineEdit* field = any(keyed);
        note("Enter in " + field->objectName().toStdString());
        if (w_.ToolRunning == 0)
            ++runsStarted;
        // Press and release are both sent, as a keyboard would.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &release);
    }

    void anagramSettings() {
        TAnagramSettings& s = *w_.AnagramSettings;
        switch (pick(4)) {
            case 0:
                note("anagram settings OK");
                s.Button1->click();
                break;
            case 1:
                note("anagram settings close");
                s.close();
                break;
            case 2: {
                note("anagram settings change");
                std::vector<QComboBox*> lists = {s.minsize, s.maxsize, s.maxwords};
                QComboBox* list = any(lists);
                // Only an enabled list with entries is changed, which also keeps pick's range
                // non-empty.
                if (list->isEnabled() && list->count() > 0)
                    list->setCurrentIndex(pick(list->count()));
                s.ShowAnagramProgress->setChecked(pick(2) == 0);
                s.addlexigrams->setChecked(pick(2) == 0);
                break;
            }
            default:
                note("anagram settings show");
                s.show();
                break;
        }
    }

    void dictionarySettings() {
        TDictionarySettings& d = *w_.DictionarySettings;
        // Seven cases; the note for each names the role of the button it clicks.
        switch (pick(7)) {
            case 0:
                note("dictionary menu");
                w_.DictionaryItem->trigger();
                break;
            case 1:
                if (d.Dictionaries->isEnabled() && d.Dictionaries->count() > 0) {
                    note("choose dictionary");
                    d.Dictionaries->setCurrentIndex(pick(d.Dictionaries->count()));
                }
                break;
            case 2:
                note("dictionary check");
                d.Button7->click();
                break;
            case 3:
                note("reverse dictionary");
                d.Button1->click();
                break;
            case 4:
                note("view dictionary");
                d.Button6->click();
                break;
            case 5:
                checkScratch();
                break;
            default:
                note("dictionary settings OK");
                d.Button2->click();
                break;
        }
    }

    // Checks the scratch dictionary, answering the question itself, then reverses it. Only a
    // check writes a dictionary, so the file is clean afterwards whatever ran meanwhile.
    void checkScratch() {
        TDictionarySettings& d = *w_.DictionarySettings;
        // Skipped when SCRATCH.DIC is not listed or the list is disabled.
        const int index = d.Dictionaries->findText("SCRATCH.DIC");
        if (index < 0 || !d.Dictionaries->isEnabled())
            return;
        note("check and reverse SCRATCH.DIC");
        d.Dictionaries->setCurrentIndex(index);
        // The confirm hook answers yes so the check writes without a question box; it is reset to
        // empty right after.
        SetDictionaryConfirm([](TForm1&, const QString&) { return true; });
        d.Button7->click();
        SetDictionaryConfirm({});
        std::ifstream in(w_.DataFolder() / "SCRATCH.DIC", std::ios::binary);
        std::string line, previous;
        // getline splits on LF alone, so each line should still end in CR; after that it must be A
        // to Z only and strictly after the previous line, so "ACT" then "CAT" passes while a
        // repeated "CAT" fails.
        for (bool first = true; std::getline(in, line); first = false) {
            if (line.empty() || line.back() != '\r')
                fail("the checked scratch dictionary has a line without CR LF");
            line.pop_back();
            if (line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos ||
                (!first && !(previous < line)))
                fail("the checked scratch dictionary is not clean at '" + line + "'");
            previous = line;
        }
        // The reverse run must leave reverseoutput.txt in the data folder.
        d.Button1->click();
        if (!std::filesystem::exists(w_.DataFolder() / "reverseoutput.txt"))
            fail("no reverse dictionary was written");
    }

    void copyFromView() {
        std::vector<ResultsView*> views = {w_.stats,     w_.LexigramResults, w_.AnagramResults,
                                           w_.Memo1,     w_.Memo2,           w_.RichEdit1,
                                           w_.RichEdit2, w_.JumbleStats};
        ResultsView* view = any(views);
        note("select and copy in " + view->objectName().toStdString());
        // Ctrl+A selects all and Ctrl+C copies, then PageDown or End scrolls the same view.
        for (Qt::Key key : {Qt::Key_A, Qt::Key_C}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            QCoreApplication::sendEvent(view, &press);
        }
        QKeyEvent page(QEvent::KeyPress, pick(2) == 0 ? Qt::Key_PageDown : Qt::Key_End,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(view, &page);
    }

    void toggleOptions() {
        note("toggle options");
        w_.ShowPhoneCombos->setChecked(pick(2) == 0);
        w_.Include10->setChecked(pick(2) == 0);
        w_.KeyPadCombo->setCurrentIndex(pick(w_.KeyPadCombo->count()));
        w_.Phonemes->setCurrentIndex(pick(w_.Phonemes->count()));
        w_.ComboBox2->setCurrentIndex(pick(w_.ComboBox2->count()));
        // Row 1 to 4 and column 1 to 6; a box may be missing or hidden, and only a visible one is
        // flipped.
        QCheckBox* box = w_.JumbleBox(1 + pick(4), 1 + pick(6));
        if (box != nullptr && box->isVisible())
            box->setChecked(!box->isChecked());
    }

    void previousResults() {
        switch (pick(4)) {
            case 0:
                note("list kind");
                w_.ComboBox3->setCurrentIndex(pick(w_.ComboBox3->count()));
                break;
            case 1:
                if (w_.FileList->count() > 0) {
                    note("select file");
                    w_.FileList->setCurrentRow(pick(w_.FileList->count()));
                }
                break;
            case 2:
                note("open file");
                w_.Button4->click();
                break;
            default:
                note("delete file");
                w_.Button2->click();
                break;
        }
    }

    void closeHelp() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // The help window is found by its title among the top-level widgets.
            if (top->isVisible() && top->windowTitle() == QStringLiteral("Letterloom help")) {
                note("close help");
                top->close();
            }
        }
    }

    void fail(const std::string& what) {
        std::string trail;
        for (const std::string& a : recent)
            trail += "\n    " + a;
        // Each failure carries the action count and the recent trail, so it can be replayed with
        // the printed seed.
        failures.push_back(what + " after action " + std::to_string(performed) +
                           "; the last actions:" + trail);
    }

    void checkIdle() {
        ++idleChecks;
        for (QAbstractButton* button : playButtons()) {
            // Every play button must be back on the play glyph.
            if (button->icon().cacheKey() != w_.PlayGlyph().cacheKey())
                fail(button->objectName().toStdString() + " does not show the play glyph");
        }
        // The flag holds 0 or 1 at rest, wind-down setting 1; anything above fails.
        if (w_.StopRequested > 1)
            fail("the stop flag holds " + std::to_string(w_.StopRequested));
        if (w_.TagList != nullptr)
            fail("the tag list outlived its run");
        const TAnagramSettings& s = *w_.AnagramSettings;
        for (QWidget* input :
             std::vector<QWidget*>{w_.Edit1, s.minsize, s.maxsize, s.maxwords,
                                   s.ShowAnagramProgress, w_.DictionarySettings->Dictionaries}) {
            if (!input->isEnabled())
                fail(input->objectName().toStdString() + " stayed disabled");
        }
        // More than ten failures ends the run early by dropping the remaining actions.
        if (failures.size() > 10)
            remaining_ = 0;
    }

    TForm1& w_;
    // Seeded once; every random choice comes from it.
    std::mt19937 random_;
    QElapsedTimer clock_;
    qint64 budgetMs_ = 0;
    int remaining_;
    // Number of act calls currently on the stack.
    int depth_ = 0;
    // True while a step is queued.
    bool pending_ = false;
};

// The offscreen platform cannot raise windows or pass size hints on; it says so at every dialog.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Drops the offscreen plugin's notes and prints every other message, formatted, to stderr.
    if (text.startsWith(QStringLiteral("This plugin does not support")))
        return;
    std::cerr << qFormatLogMessage(type, context, text).toStdString() << std::endl;
}

TEST(WindowSoak, RandomUserActionsLeaveTheWindowSound) {
    const QtMessageHandler previous = qInstallMessageHandler(QuietOffscreenNotes);
    // The random_device value is masked to 31 bits so it fits an int through EnvInt and prints as
    // the same number that repeats the run.
    const unsigned seed = static_cast<unsigned>(
        EnvInt("LETTERLOOM_SOAK_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    const int actions = EnvInt("LETTERLOOM_SOAK_ACTIONS", kDefaultActions);
    std::cout << "window soak: seed " << seed << ", " << actions
              << " actions (LETTERLOOM_SOAK_SEED=" << seed << " repeats them)" << std::endl;

    // Nothing leaves the test: no editor, browser or printer is started.
    Platform().runCommandLine = [](const QString&) {};
    Platform().shellOpen = [](const QString&) {};
    // Printing reports failure, and the other two hooks do nothing.
    Platform().printFile = [](const QString&) { return false; };

    TempDataFolder data;
    FillDataFolder(data);
    auto window = MakeWindow(data.path());
    // InstallTools attaches the tools to the window before the actions start.
    InstallTools(**window);

    // A screen reader listens throughout and reads back every change a view announces.
    int announced = 0;
    // Each event must come from a live ResultsView whose text interface agrees with it: the
    // character count equals textLength, and the line at the very end stops there and equals the
    // view's last line.
    SetAccessibilityListener([&announced](QAccessibleEvent* event) {
        ++announced;
        QAccessibleInterface* iface = event->accessibleInterface();
        auto* view = qobject_cast<ResultsView*>(event->object());
        if (iface == nullptr || view == nullptr || iface->textInterface() == nullptr) {
            ADD_FAILURE() << "an accessibility event names no live results view";
            return;
        }
        QAccessibleTextInterface* text = iface->textInterface();
        int start = 0;
        int end = 0;
        const QString last =
            text->textAtOffset(text->characterCount(), QAccessible::LineBoundary, &start, &end);
        if (text->characterCount() != view->textLength() || end != text->characterCount() ||
            last != view->line(view->lineCount() - 1))
            ADD_FAILURE() << "the accessible text of " << view->objectName().toStdString()
                          << " is not the view's";
    });
    Monkey monkey(**window, seed, actions);
    // The budget defaults to 120 seconds and LETTERLOOM_SOAK_BUDGET_MS overrides it.
    const bool ended = monkey.run(EnvInt("LETTERLOOM_SOAK_BUDGET_MS", 120000));
    // Listener, platform hooks and message handler are undone before the results are reported.
    SetAccessibilityListener(nullptr);
    ResetPlatform();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(ended) << "the window did not come back to idle (seed " << seed << ")";
    for (const std::string& f : monkey.failures)
        ADD_FAILURE() << f << "\n(seed " << seed << ")";
    std::cout << "window soak: " << monkey.performed << " actions, " << monkey.runsStarted
              << " runs started, " << monkey.idleChecks << " idle checks, " << announced
              << " accessibility events read back" << std::endl;
    // At least half the planned actions must have run, so a run cut short by the budget is
    // noticed.
    EXPECT_GT(monkey.performed, actions / 2);
}

}  // namespace
}  // namespace letterloom::testing
