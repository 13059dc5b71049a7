// Saves a picture of every page of the window, the dialogs, the about box and the help, for the
// README. Runs only when LETTERLOOM_SCREENSHOTS names the folder to write them to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "about_box.h"
#include "anagram_tool.h"
#include "app_test_support.h"
#include "dark_palette.h"
#include "help_window.h"
#include "main_window.h"
#include "results_browser.h"

namespace letterloom {
namespace {

// Pumps events for at least ms milliseconds, each call handling at most 10 ms, so timers, fades
// and deferred layouts started before it have run when a picture is taken.
void Settle(int ms = 50) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Turns a tab caption into part of a file name: lower case, letters and digits kept, each run of
// anything else collapsed to one hyphen; "Word Search & Find!" becomes "word-search-find-", with
// the trailing hyphen kept.
QString Slug(const QString& caption) {
    QString out;
    for (const QChar c : caption.toLower()) {
        if (c.isLetterOrNumber()) {
            out += c;
        } else if (!out.endsWith('-')) {
            out += '-';
        }
    }
    return out;
}

// grab renders the widget into a pixmap; the result is false when the PNG cannot be written.
bool Save(QWidget* w, const QString& dir, const QString& name) {
    return w->grab().save(QDir(dir).filePath(name + ".png"));
}

TEST(Screenshots, SavesEveryPage) {
    const char* target = std::getenv("LETTERLOOM_SCREENSHOTS");
    if (target == nullptr || *target == '\0')
        GTEST_SKIP() << "LETTERLOOM_SCREENSHOTS is not set";
    const QString dir = QString::fromLocal8Bit(target);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    ASSERT_TRUE(QDir().mkpath(dir));

    testing::TempDataFolder data;
    const std::vector<std::string> words = {
        "A",    "ENLIST", "I",     "INLETS", "IS",      "IT",     "LENS", "LENT",   "LET",
        "LIE",  "LIEN",   "LIENS", "LINE",   "LINES",   "LINT",   "LIST", "LISTEN", "NEST",
        "NET",  "NETS",   "NIL",   "NIT",    "SENT",    "SILENT", "SILT", "SIN",    "SINE",
        "SIT",  "SLIT",   "SNIT",  "STEIN",  "TEN",     "TENS",   "TILE", "TILES",  "TIN",
        "TINE", "TINSEL", "TIS",   "LEVEL",  "RACECAR", "TOP",    "SPOT", "STOP",   "POTS"};
    // Both dictionary names get the same small list, so whichever is chosen has words to show.
    data.addDictionary("ENGLISH.DIC", words);
    data.addDictionary("ENGLISH_SCRABBLE.DIC", words);
    // Three earlier result files give the previous-results page entries to list.
    data.write("Output/Anagrams/LISTEN_ENGLISH.txt", "Anagrams of \"LISTEN\"\r\n");
    data.write("Output/Anagrams/silent_ENGLISH.txt", "Anagrams of \"SILENT\"\r\n");
    data.write("Output/Anagrams/DEARSIR_ENGLISH.txt", "Anagrams of \"DEARSIR\"\r\n");

    auto made = testing::MakeWindow(data.path());
    // The window returned by MakeWindow is reached through two dereferences.
    TForm1& w = **made;
    InstallAnagramTool(w);
    w.resize(640, 600);
    w.Edit1->setText("LISTEN");
    w.JumbleWord(1)->setText("TENSIL");
    w.JumbleWord(2)->setText("POTS");
    w.JumbleWord(3)->setText("TCA");
    w.JumbleWord(4)->setText("ODG");
    w.JumbleBox(1, 2)->setChecked(true);
    w.JumbleBox(2, 1)->setChecked(true);
    w.JumbleBox(4, 3)->setChecked(true);
    w.answerletters->setText("6");
    Settle();

    // The anagram tool shows its settings dialog first; close it once it is up.
    if (w.anagramTool) {
        // The timer can only fire while AnagramPlayClick is handling events, so the dialog is
        // hidden from inside that call and the run goes on.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (w.AnagramSettings->isVisible())
                w.AnagramSettings->hide();
        });
        closer.start(20);
        // Set before the click, so the run uses the second entry of maxwords.
        w.AnagramSettings->maxwords->setCurrentIndex(1);
        w.AnagramPlayClick();
        closer.stop();
        // Leaves the inner notebook on its third page for the page shots.
        w.TabbedNotebook2->setCurrentIndex(2);
    }

    for (int page = 0; page < w.tabbednotebook1->count(); ++page) {
        w.tabbednotebook1->setCurrentIndex(page);
        // On the page holding FileList, selecting row 1 shows a previous result in place of an
        // empty pane.
        if (w.tabbednotebook1->widget(page)->isAncestorOf(w.FileList) && w.FileList->count() > 0) {
            w.FileList->setCurrentRow(1);
        }
        Settle();
        // For example index 1 with a caption "Word Search" gives "page-2-word-search".
        const QString name =
            QString("page-%1-%2").arg(page + 1).arg(Slug(w.tabbednotebook1->tabText(page)));
        EXPECT_TRUE(Save(&w, dir, name)) << name.toStdString();
    }

    w.tabbednotebook1->setCurrentIndex(0);
    w.TabbedNotebook2->setCurrentIndex(0);
    Settle();
    // A second shot of the first page, now with the inner notebook on its first page.
    EXPECT_TRUE(Save(&w, dir, "page-1-anagrams-stats"));

    // Every page again on a dark desktop theme.
    const QPalette saved = QApplication::palette();
    // The saved palette is put back afterwards, so the dialogs, about box and help are shot in the
    // normal theme.
    QApplication::setPalette(testing::DarkPalette());
    w.TabbedNotebook2->setCurrentIndex(2);
    for (int page = 0; page < w.tabbednotebook1->count(); ++page) {
        w.tabbednotebook1->setCurrentIndex(page);
        Settle();
        const QString name =
            QString("dark-page-%1-%2").arg(page + 1).arg(Slug(w.tabbednotebook1->tabText(page)));
        EXPECT_TRUE(Save(&w, dir, name)) << name.toStdString();
    }
    QApplication::setPalette(saved);
    w.tabbednotebook1->setCurrentIndex(0);
    w.TabbedNotebook2->setCurrentIndex(0);
    Settle();

    // Dialogs are shown, grabbed and hidden one at a time, so each picture holds only its own
    // window.
    w.AnagramSettings->show();
    Settle();
    EXPECT_TRUE(Save(w.AnagramSettings, dir, "dialog-anagram-settings"));
    w.AnagramSettings->hide();
    w.DictionarySettings->show();
    Settle();
    EXPECT_TRUE(Save(w.DictionarySettings, dir, "dialog-dictionary-settings"));
    w.DictionarySettings->hide();

    TAboutBox about;
    // A step delay of 0 and an explicit fadeIn bring the box to its final look before the grab.
    about.setStepDelay(0);
    about.showAbout();
    about.fadeIn();
    Settle();
    EXPECT_TRUE(Save(&about, dir, "about-box"));
    about.hide();

    HelpWindow help;
    help.resize(760, 560);
    help.show();
    Settle();
    EXPECT_TRUE(Save(&help, dir, "help"));
}

}  // namespace
}  // namespace letterloom
