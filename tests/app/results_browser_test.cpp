/*
 * Tests the browser for saved result files and the text printing beside it. A fixture sets up the
 * combo of result kinds, the file list and three buttons over a temporary data folder with one
 * Output subfolder per kind. It replaces the platform's editor and print hooks, and the browser's
 * confirm question, with recorders. Each test writes files, calls Make to build the browser and
 * list the first kind, then drives it by combo index, row, key and mouse events or direct button
 * calls. It checks the list, the recorded calls and the disk. The print tests run TextPrintJob on
 * PDF printers page by page and through the event loop, and hand a file to an external spooler
 * script.
 */
#include "results_browser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "platform.h"
#include "text_print.h"

namespace fs = std::filesystem;

namespace letterloom {
namespace {

// Writes in binary mode so CRLF line ends reach the file byte for byte. The default text is two
// short lines.
void Touch(const fs::path& p, const std::string& text = "CAT\r\nDOG\r\n") {
    std::ofstream(p, std::ios::binary) << text;
}

class Browser : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        data = fs::path(temp.path().toStdString());
        // All four kind folders exist, so a kind with no files lists as empty rather than as
        // missing.
        for (const char* kind : {"Anagrams", "Lexigrams", "Palindromes", "PhoneAnagrams"}) {
            fs::create_directories(data / "Output" / kind);
        }
        anagrams = data / "Output" / "Anagrams";
        // The combo's order gives the kind index. The fourth label has a blank that its folder
        // name lacks.
        kinds.addItems({"Anagrams", "Lexigrams", "Palindromes", "Phone Anagrams"});
        // The editor and print hooks only record the path they are given, and printing reports
        // success.
        Platform().runCommandLine = [this](const QString& f) { started.push_back(f); };
        Platform().printFile = [this](const QString& f) {
            printed.push_back(f);
            return true;
        };
    }
    // Puts the real platform hooks back for the next test.
    void TearDown() override { ResetPlatform(); }

    ResultsBrowser& Make() {
        browser =
            std::make_unique<ResultsBrowser>(&kinds, &list, &open, &del, &print, data, nullptr);
        // Each confirm question is recorded and answered with answer, which a test sets to false
        // to refuse.
        browser->confirm = [this](const QString& text) {
            questions.push_back(text);
            return answer;
        };
        // Lists the Anagrams folder at once, since the browser is built after the test's files are
        // written.
        browser->listKind(0);
        return *browser;
    }
    QStringList Names() const {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }
    QString Native(const fs::path& p) const {
        // The browser hands paths to the editor and printer with native separators, so
        // expectations are built the same way.
        return QDir::toNativeSeparators(QString::fromStdString(p.string()));
    }

    QTemporaryDir temp;
    fs::path data;
    fs::path anagrams;
    QComboBox kinds;
    QListWidget list;
    QPushButton open, del, print;
    std::unique_ptr<ResultsBrowser> browser;
    QStringList started, printed, questions;
    bool answer = true;
};

TEST_F(Browser, ListsPlainFilesSortedWithoutRegardToCase) {
    Touch(anagrams / "b.txt");
    Touch(anagrams / "A.txt");
    Touch(anagrams / "c.TXT");
    // A hidden file, a subfolder and a dangling link must all stay out of the list.
    Touch(anagrams / ".hidden");
    fs::create_directories(anagrams / "sub");
    fs::create_symlink(anagrams / "gone", anagrams / "broken");
    Touch(data / "Output" / "PhoneAnagrams" / "2624726_ENGLISH.txt");
    Make();
    // Only plain visible files are listed, ordered A, b, c without regard to the case of names or
    // extensions.
    EXPECT_EQ(Names(), (QStringList{"A.txt", "b.txt", "c.TXT"}));
    EXPECT_EQ(browser->folder(), anagrams);

    // Changing the combo index lists the new folder at once, without a refresh call.
    kinds.setCurrentIndex(3);  // "Phone Anagrams"
    EXPECT_EQ(browser->folder(), data / "Output" / "PhoneAnagrams");
    EXPECT_EQ(Names(), QStringList{"2624726_ENGLISH.txt"});
    kinds.setCurrentIndex(2);
    EXPECT_EQ(browser->folder(), data / "Output" / "Palindromes");
    EXPECT_TRUE(Names().isEmpty());
    // KindFolder is static: it maps index 1 to Lexigrams from the data folder alone.
    EXPECT_EQ(ResultsBrowser::KindFolder(data, 1), data / "Output" / "Lexigrams");
}

TEST_F(Browser, RefreshShowsNewFilesAndSurvivesAVanishedFolder) {
    Touch(anagrams / "one.txt");
    Make();
    list.setCurrentRow(0);
    Touch(anagrams / "Zero.txt");
    EXPECT_EQ(Names(), QStringList{"one.txt"}) << "not before the next re-reading";
    // refresh re-reads the folder and reselects the same name. one.txt still sorts before Zero.txt
    // because case is ignored.
    browser->refresh();
    EXPECT_EQ(Names(), (QStringList{"one.txt", "Zero.txt"}));
    EXPECT_EQ(browser->selectedName(), "one.txt");

    // With the folder itself gone, refresh empties the list, and delete, open and print have
    // nothing to act on.
    fs::remove_all(anagrams);
    browser->refresh();
    EXPECT_TRUE(Names().isEmpty());
    browser->Button2Click();
    browser->Button4Click();
    browser->Button3Click();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(Browser, DeleteAsksAndKeepsThePosition) {
    for (const char* n : {"a.txt", "b.txt", "c.txt"})
        Touch(anagrams / n);
    Make();
    browser->Button2Click();
    EXPECT_TRUE(questions.isEmpty()) << "nothing selected: no question";

    list.setCurrentRow(1);
    // A refused question leaves the file in place.
    answer = false;
    browser->Button2Click();
    EXPECT_EQ(questions, QStringList{"Are you sure you want to delete b.txt ?"});
    EXPECT_TRUE(fs::exists(anagrams / "b.txt"));

    answer = true;
    browser->Button2Click();
    EXPECT_FALSE(fs::exists(anagrams / "b.txt"));
    EXPECT_EQ(Names(), (QStringList{"a.txt", "c.txt"}));
    EXPECT_EQ(browser->selectedName(), "c.txt") << "the entry that moved into the position";

    browser->Button2Click();  // the last entry: nothing selected afterwards
    EXPECT_EQ(Names(), QStringList{"a.txt"});
    EXPECT_TRUE(browser->selectedName().isEmpty());

    list.setCurrentRow(0);
    browser->Button2Click();
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_TRUE(browser->selectedName().isEmpty());
    questions.clear();
    // With the list empty, a delete click asks nothing.
    browser->Button2Click();
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(Browser, DeleteKeyOnReleaseAndFilesGoneBehindItsBack) {
    Touch(anagrams / "x.txt");
    Touch(anagrams / "y.txt");
    Make();
    list.setCurrentRow(0);
    // A Backspace release and a Delete press are sent first; neither may start a delete.
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&list, &other);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&list, &press);
    EXPECT_TRUE(questions.isEmpty()) << "only the release deletes";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&list, &release);
    EXPECT_EQ(questions, QStringList{"Are you sure you want to delete x.txt ?"});
    // The confirmed delete removes x.txt from both the disk and the list.
    EXPECT_EQ(Names(), QStringList{"y.txt"});

    // Removed by someone else while listed: the delete fails silently and the list catches up.
    fs::remove(anagrams / "y.txt");
    list.setCurrentRow(0);
    browser->Button2Click();
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(Browser, OpenAndDoubleClickStartTheEditor) {
    Touch(anagrams / "cat_ENGLISH.txt");
    Make();
    browser->Button4Click();
    EXPECT_TRUE(started.isEmpty()) << "Open without a selection does nothing";
    QWidget* vp = list.viewport();
    // A point below the only row, so the double click hits no item.
    const QPointF empty(5, 150);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, empty, vp->mapToGlobal(empty), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &dbl);
    // A double click on empty space still starts the editor, with an empty path.
    EXPECT_EQ(started, QStringList{QString()}) << "an empty editor";

    list.setCurrentRow(0);
    started.clear();
    browser->Button4Click();
    // Both Open and the double-click handler start the editor on the selected file.
    browser->FileListDblClick();
    const QString path = Native(anagrams / "cat_ENGLISH.txt");
    EXPECT_EQ(started, (QStringList{path, path}));
    // Print passes the same native path to the print hook.
    browser->Button3Click();
    EXPECT_EQ(printed, QStringList{path});
}

TEST_F(Browser, PrintsATextFileToPdf) {
    const fs::path file = anagrams / "print me.txt";
    Touch(file, "THE QUICK BROWN FOX\r\nJUMPS\r\n");
    const QString pdf = temp.filePath("out.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // PrintTextFile renders the file to the PDF printer and reports success.
    ASSERT_TRUE(PrintTextFile(QString::fromStdString(file.string()), &printer));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // A PDF starts with %PDF, and more than 500 bytes rules out an empty document.
    EXPECT_TRUE(out.read(5).startsWith("%PDF"));
    EXPECT_GT(out.size(), 500);

    QPrinter missing;
    missing.setOutputFormat(QPrinter::PdfFormat);
    missing.setOutputFileName(temp.filePath("none.pdf"));
    // A missing source fails before any output file is created.
    EXPECT_FALSE(PrintTextFile(temp.filePath("no such file.txt"), &missing));
    EXPECT_FALSE(QFile::exists(temp.filePath("none.pdf")));

    // Without a spooler and without any printer the desktop print quietly does nothing.
    Platform().printSpooler = QStringLiteral("no-such-print-spooler");
    // The check runs only where there is no default printer; elsewhere the outcome would depend on
    // the machine.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_FALSE(PrintOnDefaultPrinter(QString::fromStdString(file.string())));
    }
}

TEST_F(Browser, PrintHandsTheFileToTheSpoolerWithoutWaitingForIt) {
    // A stand-in spooler that waits until the test lets it go, then records its arguments. The
    // click must return while it still waits.
    const fs::path script = data / "spooler";
    // The script waits at most 500 × 0.02 s = 10 s for a go file. It then writes one argument per
    // line to args.part and renames it, so args never appears half written.
    Touch(script,
          "#!/bin/sh\n"
          "dir=$(dirname \"$0\")\n"
          "i=0\n"
          "while [ ! -e \"$dir/go\" ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i + 1)); done\n"
          "printf '%s\\n' \"$@\" > \"$dir/args.part\" && mv \"$dir/args.part\" \"$dir/args\"\n");
    // owner_all includes execute permission, so the script can be started.
    fs::permissions(script, fs::perms::owner_all);
    Platform().printSpooler = QString::fromStdString(script.string());
    // The real print function replaces the recording hook, so the spooler is actually started.
    Platform().printFile = &PrintOnDefaultPrinter;
    // The quote, the command substitution and the word starting with a dash would each change
    // meaning if the name went through a shell or were read as an option.
    const fs::path file = anagrams / "it's $(here) -n.txt";
    Touch(file);
    Make();
    list.setCurrentRow(0);
    browser->Button3Click();
    EXPECT_FALSE(fs::exists(data / "args")) << "the click waited for the spooler";

    Touch(data / "go");
    // Polls for up to 500 × 10 ms = 5 s for the renamed file.
    for (int i = 0; i < 500 && !fs::exists(data / "args"); ++i)
        QThread::msleep(10);
    std::ifstream in(data / "args");
    std::string dashes, path, extra;
    std::getline(in, dashes);
    std::getline(in, path);
    // The first argument ends option parsing, so the path follows it unchanged and nothing comes
    // after it.
    EXPECT_EQ(dashes, "--");
    EXPECT_EQ(path, file.string())
        << "the name reaches the spooler as it is, never through a shell";
    EXPECT_FALSE(std::getline(in, extra));
}

TEST_F(Browser, PrintsWithoutASpoolerOnePagePerTurn) {
    // Lines ended every way, and one line two and a half rows wide.
    QPrinter probe;
    probe.setOutputFormat(QPrinter::PdfFormat);
    probe.setOutputFileName(temp.filePath("probe.pdf"));
    const fs::path small = anagrams / "small.txt";
    // Three leading bytes, then lines ended by CRLF, CR and LF, a lone high byte after CAF, an
    // empty line, and a final CR.
    Touch(small,
          "\xEF\xBB\xBF"
          "ONE\r\nTWO\rTHREE\nCAF\xC9\r\n\r\nLAST\r");
    TextPrintJob rows(QString::fromStdString(small.string()), &probe);
    ASSERT_TRUE(rows.begin());
    QStringList seen;
    for (QString row; rows.nextRow(row);)
        seen << row;
    // The leading bytes do not reach the first row, and the byte after CAF comes out as the single
    // character in the expectation. The empty line stays, and the final CR ends LAST without an
    // extra empty row.
    EXPECT_EQ(seen, (QStringList{"ONE", "TWO", "THREE", QStringLiteral("CAF\u00C9"), "", "LAST"}));

    // The probe job only supplies the page measurements used to size the real file below.
    const int columns = rows.columns();
    const int perPage = rows.rowsPerPage();
    ASSERT_GT(perPage, 10);
    // Two and a half rows of W: with 80 columns, 200 characters wrap into rows of 80, 80 and 40.
    std::string text(static_cast<std::size_t>(columns * 2 + columns / 2), 'W');
    text += "\r\n";
    // The three wrapped rows plus 2 × perPage numbered lines; with perPage 50 that is 103 rows,
    // printed as pages of 50, 50 and 3.
    for (int i = 0; i < 2 * perPage; ++i)
        text += "LINE " + std::to_string(i) + "\r\n";
    const fs::path big = anagrams / "big.txt";
    Touch(big, text);  // 3 + 2 * perPage rows: three pages

    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(temp.filePath("paged.pdf"));
    TextPrintJob job(QString::fromStdString(big.string()), &pdf);
    ASSERT_TRUE(job.begin());
    int turns = 0;
    // printPage prints one page per call and returns false once no page is left.
    while (job.printPage())
        ++turns;
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(job.pages(), 3);

    // From the event loop: the start returns before the first page, the pages follow.
    const QString async = temp.filePath("async.pdf");
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(async);
    // StartTextPrint takes ownership of the printer and returns before printing anything.
    ASSERT_TRUE(StartTextPrint(QString::fromStdString(big.string()), std::move(printer)));
    auto finished = [&] {
        QFile out(async);
        // The file counts as finished only when its trimmed end is the %%EOF marker.
        return out.open(QIODevice::ReadOnly) && out.readAll().trimmed().endsWith("%%EOF");
    };
    EXPECT_FALSE(finished()) << "printed before the start returned";
    for (int i = 0; i < 1000 && !finished(); ++i) {
        QCoreApplication::processEvents();
        // Deferred deletions are sent by hand, because processEvents called outside a running loop
        // leaves them queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(finished());

    auto unused = std::make_unique<QPrinter>();
    unused->setOutputFormat(QPrinter::PdfFormat);
    unused->setOutputFileName(temp.filePath("never.pdf"));
    // A missing file fails at the start, and the printer it was given writes nothing.
    EXPECT_FALSE(StartTextPrint(temp.filePath("no such file.txt"), std::move(unused)));
    EXPECT_FALSE(QFile::exists(temp.filePath("never.pdf")));
}

}  // namespace
}  // namespace letterloom
