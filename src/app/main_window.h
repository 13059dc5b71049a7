#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "anagram_settings.h"
#include "dictionary_settings.h"
#include "wordlist/word_list.h"

namespace letterloom {
class ResultsView;
class ResultsBrowser;
}  // namespace letterloom
class TAboutBox;
class HelpWindow;

// The main window: one page per tool, the result views, the status bar and the menu.
//
// How a tool plugs in: set the tool's call, e.g.
//
//     window.anagramTool = [&window] { RunAnagrams(window); };
//
// The play button (or Enter in the tool's field) then runs the shared start/stop protocol around
// that call: a click while any tool runs only sets StopRequested; otherwise the button shows the
// stop glyph, StopRequested is cleared, ToolRunning is set, TagList holds a fresh empty list
// (not for the jumble solver, which makes one per anagram run itself), the button's preparation
// runs (the anagram settings dialog is shown and waited for; the other tools get the status text
// cleared, their field tidied and their view focused), and then the call. When the call returns,
// TagList is released, the play glyph comes back and ToolRunning is cleared. A tool reads its
// inputs from the public controls below, reports through letterloom::WindowRunContext
// (app_context.h) and polls StopRequested. An exception escaping the call ends the run normally
// and is shown in a message box. The jumble solver makes its anagram runs itself, inside its own
// run, so ToolRunning stays set throughout.
class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(std::filesystem::path dataFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // The folder of the dictionaries, the settings file and the "Output" tree.
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    std::filesystem::path SettingsFile() const;
    // The selected item of the dictionary list; empty when nothing is selected.
    std::string ChosenDictionary() const;
    // False when window creation could not make the result folders; CreationError says why.
    bool ResultFoldersReady() const { return creationError_.isEmpty(); }
    const QString& CreationError() const { return creationError_; }

    // Run state shared by every tool.
    std::uint8_t ToolRunning = 0;
    std::uint8_t StopRequested = 0;
    std::uint8_t JumbleRelayout = 0;
    std::unique_ptr<letterloom::TagList> TagList;

    // The tool calls; each defaults to doing nothing.
    std::function<void()> anagramTool;
    std::function<void()> wordSearchTool;
    std::function<void()> rhymingTool;
    std::function<void()> phoneTool;
    std::function<void()> palindromesTool;
    std::function<void()> jumbleTool;

    // Ends the program after the settings are saved; tests replace it.
    std::function<void()> EndProgram;
    // Shows the failure of a tool whose call ended with an exception; tests replace it.
    std::function<void(const QString&)> ShowToolError;

    // The play buttons' protocol; Enter in a tool's field calls the same.
    void AnagramPlayClick();
    void wordsearchplayClick();
    void rhymingplayClick();
    void phoneplayClick();
    void palindromesplayClick();
    void JumblePlayClick();

    void Edit1Change();
    void LayoutJumbleBoxes();
    void LoadINI();
    // False when the settings file could not be written (the old file is then left as it was).
    bool SaveINI();

    void SetStatusText(const QString& text);
    QString StatusText() const;
    const QIcon& PlayGlyph() const { return playGlyph_; }
    const QIcon& StopGlyph() const { return stopGlyph_; }
    void SetPlayGlyph(QAbstractButton* button) { button->setIcon(playGlyph_); }
    void SetStopGlyph(QAbstractButton* button) { button->setIcon(stopGlyph_); }

    // Keyboard: Ctrl+PgDown and Ctrl+PgUp go to the next and the previous outer page (round the
    // ends), Alt+1 to Alt+7 to page 1 to 7. A page chosen from the keyboard or with the mouse
    // puts the focus in its first input field; one that a tool shows leaves the focus alone.
    void ShowPage(int index);
    void StepPage(int step);
    QWidget* PageField(int index) const;

    // Word k (1 to 4) of the Jumble page and its letter box p (1 to 6).
    QLineEdit* JumbleWord(int k) const;
    QCheckBox* JumbleBox(int k, int p) const;

    // Outer pages and the Anagrams page.
    QTabWidget* tabbednotebook1 = nullptr;
    QTabWidget* TabbedNotebook2 = nullptr;
    QToolButton* AnagramPlay = nullptr;
    QLineEdit* Edit1 = nullptr;
    letterloom::ResultsView* stats = nullptr;
    letterloom::ResultsView* LexigramResults = nullptr;
    letterloom::ResultsView* AnagramResults = nullptr;
    QLabel* lexigramresultlabel = nullptr;
    QLabel* AnagramResultLabel = nullptr;

    // Word Search.
    QToolButton* wordsearchplay = nullptr;
    QLineEdit* CrosswordEdit = nullptr;
    letterloom::ResultsView* Memo1 = nullptr;

    // Rhyming.
    QToolButton* rhymingplay = nullptr;
    QLineEdit* RhymeSrc = nullptr;
    QComboBox* Phonemes = nullptr;
    letterloom::ResultsView* Memo2 = nullptr;

    // Phone.
    QToolButton* phoneplay = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* ShowPhoneCombos = nullptr;
    QCheckBox* Include10 = nullptr;
    QComboBox* KeyPadCombo = nullptr;
    letterloom::ResultsView* RichEdit1 = nullptr;

    // Palindromes.
    QToolButton* palindromesplay = nullptr;
    QComboBox* ComboBox2 = nullptr;
    letterloom::ResultsView* RichEdit2 = nullptr;

    // Jumble.
    QToolButton* JumblePlay = nullptr;
    QLineEdit* word1 = nullptr;
    QLineEdit* word2 = nullptr;
    QLineEdit* word3 = nullptr;
    QLineEdit* word4 = nullptr;
    QCheckBox *w1c1c = nullptr, *w1c2c = nullptr, *w1c3c = nullptr, *w1c4c = nullptr,
              *w1c5c = nullptr, *w1c6c = nullptr;
    QCheckBox *w2c1c = nullptr, *w2c2c = nullptr, *w2c3c = nullptr, *w2c4c = nullptr,
              *w2c5c = nullptr, *w2c6c = nullptr;
    QCheckBox *w3c1c = nullptr, *w3c2c = nullptr, *w3c3c = nullptr, *w3c4c = nullptr,
              *w3c5c = nullptr, *w3c6c = nullptr;
    QCheckBox *w4c1c = nullptr, *w4c2c = nullptr, *w4c3c = nullptr, *w4c4c = nullptr,
              *w4c5c = nullptr, *w4c6c = nullptr;
    QLineEdit* answerletters = nullptr;
    letterloom::ResultsView* JumbleStats = nullptr;

    // Previous Results.
    QComboBox* ComboBox3 = nullptr;
    QPushButton* Button4 = nullptr;  // "Open"
    QPushButton* Button2 = nullptr;  // "Delete"
    QPushButton* Button3 = nullptr;  // "Print"
    QListWidget* FileList = nullptr;
    letterloom::ResultsBrowser* Browser = nullptr;

    // Status bar, glyph pictures and menu.
    QStatusBar* StatusBar = nullptr;
    QLabel* playimage = nullptr;
    QLabel* stopimage = nullptr;
    QAction* QuitItem = nullptr;
    QAction* DictionaryItem = nullptr;
    QAction* HelpItem = nullptr;
    QAction* AboutItem = nullptr;

    // The dialogs, created once with the window.
    TAboutBox* AboutBox = nullptr;
    TDictionarySettings* DictionarySettings = nullptr;
    TAnagramSettings* AnagramSettings = nullptr;

  public slots:
    void showAbout();
    void showHelp();
    void showDictionarySettings();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWindow();
    void buildMenu();
    QWidget* buildAnagramsPage();
    QWidget* buildWordSearchPage();
    QWidget* buildRhymingPage();
    QWidget* buildPhonePage();
    QWidget* buildPalindromesPage();
    QWidget* buildJumblePage();
    QWidget* buildPreviousResultsPage();
    QToolButton* makePlayButton(const char* name, QWidget* parent);
    void createWindowSteps();
    void showWindowSteps();
    void jumbleWordChanged(int k);
    void runPlay(QAbstractButton* button, bool ownsTagList, const std::function<bool()>& prepare,
                 const std::function<void()>& tool);
    bool waitForAnagramSettings();
    void refreshBrowser();

    std::filesystem::path dataFolder_;
    QString creationError_;
    QIcon playGlyph_;
    QIcon stopGlyph_;
    QLabel* statusText_ = nullptr;
    std::array<QLineEdit*, 4> jumbleWords_{};
    std::array<std::array<QCheckBox*, 6>, 4> jumbleBoxes_{};
    HelpWindow* help_ = nullptr;
    QEventLoop* settingsWait_ = nullptr;
    bool shown_ = false;
    bool closing_ = false;
};
