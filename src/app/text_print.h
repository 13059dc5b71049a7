#pragma once

#include <QString>
#include <memory>

class QPrinter;

namespace letterloom {

// Prints a text file a page at a time: each page reads and lays out only the lines it shows, so
// printing a long file never holds the window for longer than one page takes. The file is
// decoded like every text file the program reads; rows too wide for the page go on in the next
// row.
class TextPrintJob {
  public:
    TextPrintJob(const QString& file, QPrinter* printer);
    ~TextPrintJob();
    TextPrintJob(const TextPrintJob&) = delete;
    TextPrintJob& operator=(const TextPrintJob&) = delete;

    // Opens the file and starts the printed document; false (nothing printed) when the file
    // cannot be read or the printer cannot be used.
    bool begin();
    // Prints the next page. False once the whole file is printed, and the document is then
    // finished.
    bool printPage();

    int pages() const;        // pages printed so far
    int rowsPerPage() const;  // known once begun
    int columns() const;      // characters per row, known once begun
    // The next row to print, in order; false at the end of the file.
    bool nextRow(QString& row);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Prints `file` on `printer` from the event loop, one page per turn, and releases the printer
// when done. Returns at once: false when nothing will be printed (no readable file, an unusable
// printer).
bool StartTextPrint(const QString& file, std::unique_ptr<QPrinter> printer);

}  // namespace letterloom
