#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QCache>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "common/line_list.h"

namespace letterloom {

// A read-only multi-line text view that holds very large results (1.5 million lines) cheaply:
// lines are kept in a LineList and only the visible lines are laid out and painted.
class ResultsView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit ResultsView(QWidget* parent = nullptr);
    ~ResultsView() override;

    void clear();
    void appendLine(std::string_view utf8);  // one line at the end
    void appendLine(const QString& text);
    void appendLines(const LineList& lines);  // a block of lines at the end
    void setLines(LineList lines);            // replaces all lines; takes over the buffer
    void setLines(const QStringList& lines);
    const LineList& lines() const;
    qsizetype lineCount() const;
    QString line(qsizetype i) const;
    QString toPlainText() const;    // lines joined by '\n'
    void setFollowNewest(bool on);  // keep the newest line in view on append
    void setWordWrap(bool on);      // wrap long lines at the right edge (default on)
    bool wordWrap() const { return wrap_; }

    // Definition lookup: the displayed (wrapped) row nearest to a point and the caret column in
    // it. `charIndex` and `rowStart` count UTF-16 units from the start of the whole text, with
    // one unit for each line end (the text of toPlainText()); they never wrap. `row` is the
    // number of the logical line that holds the displayed row; `rowText` is the row as shown.
    struct RowHit {
        bool valid;
        qint64 charIndex;
        qint64 row;
        qint64 rowStart;
        QString rowText;
    };
    RowHit hitTest(QPoint viewportPos) const;
    void setContextMenuEnabled(bool on);  // false: no context menu at all

    // Selection, in (line, column) positions; columns count UTF-16 units of the line.
    void selectAll();
    void setSelection(qsizetype anchorLine, qsizetype anchorColumn, qsizetype line,
                      qsizetype column);
    bool hasSelection() const;
    QString selectedText() const;
    void copy() const;  // the selected text to the clipboard

    // The first line shown at the top of the view, and scrolling to a line.
    qsizetype firstVisibleLine() const;
    void scrollToLine(qsizetype line);

    // Bytes held for the lines: the text buffer and the per-line spans, as allocated.
    std::size_t memoryBytes() const;

    // The text as a screen reader reads it: the lines joined by '\n' (toPlainText()), with
    // offsets in UTF-16 units. Nothing of this is computed until it is first asked for.
    qint64 textLength() const;
    QString textRange(qint64 start, qint64 end) const;  // [start, end), clamped to the text
    qint64 offsetOf(qsizetype line, qsizetype column) const;
    // The line that holds `offset` and the column in it; the offset of a line end belongs to the
    // line it ends.
    std::pair<qsizetype, qsizetype> positionAt(qint64 offset) const;
    // The caret: where the last click, the moving end of the selection or setCaretOffset put it.
    qint64 caretOffset() const;
    void setCaretOffset(qint64 offset);  // clears the selection and scrolls the caret into view
    std::pair<qint64, qint64> selectionOffsets() const;  // ordered; equal when nothing is selected
    void setSelectionOffsets(qint64 anchor, qint64 caret);
    // The box of the character at `offset` in viewport coordinates; empty when it is not shown.
    QRect characterRect(qint64 offset) const;
    qint64 offsetAt(QPoint viewportPos) const;  // -1 when no line is there
    void ensureOffsetVisible(qint64 offset);

  signals:
    void rightClicked(QPoint viewportPos);
    void linesChanged();  // after any change of the lines

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    friend class ResultsViewAccessible;
    struct Pos {
        qsizetype line = 0;
        qsizetype column = 0;
        friend bool operator==(const Pos&, const Pos&) = default;
        friend auto operator<=>(const Pos&, const Pos&) = default;
    };
    // One logical line laid out for the current width: its text, the caret x positions and
    // where each displayed row starts.
    struct LineLayout {
        QString text;
        std::vector<float> x;             // x[k]: offset of caret position k, text.size() + 1
        std::vector<qsizetype> rowStart;  // first column of each row; rowStart[0] == 0
        qsizetype rowCount() const { return static_cast<qsizetype>(rowStart.size()); }
        qsizetype rowEnd(qsizetype r) const {
            return r + 1 < rowCount() ? rowStart[static_cast<std::size_t>(r + 1)] : text.size();
        }
    };

    const LineLayout& layoutOf(qsizetype line) const;
    void invalidateLayouts();
    float advanceOf(QChar c) const;
    float wrapWidth() const;
    int lineHeight() const;
    int rowsInViewport() const;
    void changed();  // lines were replaced or added: schedule the view's upkeep
    void flushPending();
    void updateScrollBars();
    qsizetype maxTopLine() const;
    Pos posAt(QPoint viewportPos) const;
    qint64 lineStartIndex(qsizetype line) const;
    void indexBlocksUpTo(qsizetype line) const;
    void ensureVisible(qsizetype line);
    void resetSelection();
    std::pair<Pos, Pos> orderedSelection() const;
    Pos posOfOffset(qint64 offset) const;
    // Accessibility: a client is told about changes only while one listens, only once the view
    // is fully built and only until its destruction begins.
    bool accessibilityListening() const;
    void noteLinesReplaced();
    void notifyTextChanged();
    void notifySelection();

    LineList lines_;
    bool wrap_ = true;
    bool follow_ = false;
    bool dragging_ = false;
    Pos anchor_;
    Pos cursor_;
    int dragDirection_ = 0;  // -1 above, +1 below the viewport while selecting
    QBasicTimer dragTimer_;
    QTimer pending_;
    std::size_t maxLineBytes_ = 0;  // longest line known, for the horizontal range
    bool maxLineDirty_ = true;
    int widestSeen_ = 0;
    std::array<float, 128> asciiAdvance_{};
    mutable QCache<qsizetype, LineLayout> layouts_;
    mutable std::vector<qint64> blockStart_;  // UTF-16 start of every 256th line
    mutable qint64 textLength_ = -1;          // -1 until asked for
    bool alive_ = false;                      // constructed and not yet being destroyed
    qsizetype toldLines_ = 0;                 // lines of the text last announced
    bool toldReplaced_ = false;               // lines replaced since the last announcement
    qint64 toldLength_ = 0;                   // length of the text last announced, when replaced
};

}  // namespace letterloom
