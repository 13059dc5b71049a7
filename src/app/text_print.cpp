/*
 * Prints a text file a page at a time, keeping all progress in State. begin opens the file and the
 * painter and measures rows and columns from the fixed-width system font. nextRow pulls decoded
 * lines from the file on demand and cuts each into rows of at most `columns` characters. printPage
 * draws up to rowsPerPage rows per call. TextPrintRunner owns the printer and the job and calls
 * printPage once per event-loop turn through zero-delay timers, deleting itself when printPage
 * returns false.
 */
#include "text_print.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>

#include "common/line_list.h"
#include "common/text_file.h"

namespace letterloom {

struct TextPrintJob::State {
    QString fileName;
    QPrinter* printer = nullptr;
    QFile file;
    QPainter painter;
    bool begun = false;
    bool firstLine = true;
    int pages = 0;
    int rowsPerPage = 1;
    int columns = 1;
    int lineHeight = 1;
    int ascent = 0;
    std::deque<QString> lines;  // decoded lines not yet cut into rows
    QString rest;               // what is left of the line being printed
    // True while rest still holds part of a line. An empty line read in still yields one empty
    // row, because its empty rest is handed out once.
    bool inLine = false;

    // Reads the next lines of the file into `lines`; false at its end.
    bool readLines() {
        if (file.atEnd())
            return false;
        QByteArray raw = file.readLine();
        if (raw.isEmpty())
            return false;
        // Only a line read up to '\n' has its ending removed, and a CRLF ending loses both
        // characters.
        const bool ended = raw.endsWith('\n');
        if (ended) {
            raw.chop(1);
            if (raw.endsWith('\r'))
                raw.chop(1);
        }
        // The UTF-8 byte-order mark is stripped from the first line only.
        if (firstLine && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        firstLine = false;
        // A lone CR ends a line too; a CR at the very end of the file ends the last one.
        QList<QByteArray> pieces = raw.split('\r');
        // Example: a final "ab\r" with no '\n' splits into "ab" and "", and the empty piece is
        // dropped. A line read as "ab\r\r\n" keeps that piece as a blank line.
        if (!ended && pieces.size() > 1 && pieces.back().isEmpty())
            pieces.removeLast();
        for (const QByteArray& piece : pieces) {
            const std::string text = DecodeLine(
                std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
            lines.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
        return true;
    }
};

TextPrintJob::TextPrintJob(const QString& file, QPrinter* printer) : state_(new State) {
    state_->fileName = file;
    state_->printer = printer;
}

TextPrintJob::~TextPrintJob() {
    if (state_->painter.isActive())
        state_->painter.end();
}

bool TextPrintJob::begin() {
    State& s = *state_;
    // A second call does nothing and reports success.
    if (s.begun)
        return true;
    if (s.printer == nullptr || !s.printer->isValid())
        return false;
    s.file.setFileName(s.fileName);
    // A directory is refused even when opening it succeeds.
    if (!s.file.open(QIODevice::ReadOnly) || QFileInfo(s.fileName).isDir())
        return false;
    // peek does not move the read position, so line reading still starts at the first byte.
    const QByteArray mark = s.file.peek(2);
    if (mark == "\xFF\xFE" || mark == "\xFE\xFF") {
        // Files in UTF-16 are decoded whole; the program writes none, so they are small ones
        // from elsewhere.
        std::string utf8;
        if (!ReadTextFile(std::filesystem::path(s.fileName.toStdU16String()), utf8, nullptr))
            return false;
        const LineList all = LineList::FromText(std::move(utf8));
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::string_view line = all[i];
            s.lines.push_back(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        }
        // Once the file is closed, nextRow skips readLines and serves only the lines loaded here.
        s.file.close();
    }
    // A document name the caller already set is kept.
    if (s.printer->docName().isEmpty())
        s.printer->setDocName(QFileInfo(s.fileName).fileName());
    if (!s.painter.begin(s.printer))
        return false;
    s.painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics = s.painter.fontMetrics();
    const QRect area = s.printer->pageLayout().paintRectPixels(s.printer->resolution());
    s.lineHeight = std::max(1, metrics.lineSpacing());
    s.ascent = metrics.ascent();
    // Example: a paint area 3000 pixels high with a line spacing of 50 gives 60 rows. Rows and
    // columns are each clamped to at least 1.
    s.rowsPerPage = std::max(1, area.height() / s.lineHeight);
    s.columns =
        std::max(1, area.width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('M'))));
    s.begun = true;
    return true;
}

bool TextPrintJob::nextRow(QString& row) {
    State& s = *state_;
    if (!s.inLine) {
        if (s.lines.empty() && (!s.file.isOpen() || !s.readLines()))
            return false;
        if (s.lines.empty())
            return false;
        s.rest = std::move(s.lines.front());
        s.lines.pop_front();
        s.inLine = true;
    }
    // Example with 80 columns: a 200-character line gives rows of 80, 80 and 40 over three calls.
    if (s.rest.size() <= s.columns) {
        row = std::move(s.rest);
        s.rest.clear();
        s.inLine = false;
    } else {
        row = s.rest.left(s.columns);
        s.rest.remove(0, s.columns);
    }
    return true;
}

bool TextPrintJob::printPage() {
    State& s = *state_;
    if (!s.begun || !s.painter.isActive())
        return false;
    QString row;
    // The first row is fetched before newPage, so an exhausted file never adds a blank trailing
    // page. Ending the painter finishes the document.
    if (!nextRow(row)) {
        s.painter.end();
        return false;
    }
    // Every page after the first starts with newPage, and a failure there ends the document.
    if (s.pages > 0 && !s.printer->newPage()) {
        s.painter.end();
        return false;
    }
    // drawText places text on its baseline, so the first row sits one ascent below the top.
    int y = s.ascent;
    for (int i = 0;;) {
        s.painter.drawText(0, y, row);
        // The row just drawn is counted first, so at most rowsPerPage rows are drawn and no row is
        // taken from the file that would not fit on this page.
        if (++i == s.rowsPerPage || !nextRow(row))
            break;
        y += s.lineHeight;
    }
    ++s.pages;
    return true;
}

int TextPrintJob::pages() const {
    return state_->pages;
}

int TextPrintJob::rowsPerPage() const {
    return state_->rowsPerPage;
}

int TextPrintJob::columns() const {
    return state_->columns;
}

namespace {

// Drives one print job from the event loop. It belongs to the application, so a job still
// running when the program ends is released with it.
class TextPrintRunner : public QObject {
  public:
    // printer_ is declared before job_, so the printer is constructed first and the job gets a
    // live pointer. Destruction runs in reverse, ending the job's painter before the printer goes.
    TextPrintRunner(const QString& file, std::unique_ptr<QPrinter> printer)
        : QObject(QCoreApplication::instance()),
          printer_(std::move(printer)),
          job_(file, printer_.get()) {}

    bool start() {
        if (!job_.begin())
            return false;
        // The first page is printed on a later event-loop turn, so start returns at once.
        QTimer::singleShot(0, this, [this] { step(); });
        return true;
    }

  private:
    void step() {
        // Each printed page schedules the next. When printPage returns false, the runner deletes
        // itself later, releasing the job and the printer.
        if (job_.printPage())
            QTimer::singleShot(0, this, [this] { step(); });
        else
            deleteLater();
    }

    std::unique_ptr<QPrinter> printer_;
    TextPrintJob job_;
};

}  // namespace

bool StartTextPrint(const QString& file, std::unique_ptr<QPrinter> printer) {
    auto* runner = new TextPrintRunner(file, std::move(printer));
    if (runner->start())
        return true;
    // A runner that fails to start is deleted at once instead of staying with its application
    // parent until exit.
    delete runner;
    return false;
}

}  // namespace letterloom
