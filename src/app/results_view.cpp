/*
 * Shows a growing list of UTF-8 result lines in a scroll area with its own painting, optional word
 * wrap, mouse selection, copy, and offsets that assistive technology can query. The lines stay as
 * UTF-8 in a LineList. Lines on screen are decoded on demand into LineLayout entries (text,
 * character x positions, row starts), which are held in a bounded cache and rebuilt when the font,
 * width or wrap mode changes. Appends only update counters and start a zero-interval timer, so the
 * scroll range, the repaint and the accessibility announcements happen once per event-loop pass.
 * UTF-16 text offsets come from per-block line start sums that are built lazily and extended as
 * lines arrive. Selection is kept as an anchor and a cursor line/column pair, and every selection
 * change ends in notifySelection.
 */
#include "results_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QThread>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "results_view_accessible.h"

namespace letterloom {

namespace {

// Pixels of empty space at the left and right of the text; wrapWidth, painting and hit testing all
// subtract or add it.
constexpr int kMargin = 3;
// Lines per block of the UTF-16 start index: a line's start is its block's plus at most this many
// lines' lengths, and the index is a 32nd of the spans' size.
constexpr qsizetype kBlock = 256;
// Maximum cost of the layout cache; each layout is inserted with cost 1, so at most this many
// decoded lines are kept at once.
constexpr int kCacheLines = 2048;
// Text changes up to this many UTF-16 units are announced with their text; a larger one (a whole
// result list put in at once) only as a change of what is shown, so that nobody is sent
// megabytes of text that a screen reader would never speak.
constexpr qint64 kAnnouncedTextLimit = 64 * 1024;

// Lines are stored as UTF-8; decoding happens only when a line is shown, measured, copied or read
// out.
QString Decode(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// UTF-16 units of a UTF-8 text: one per lead byte, two for the four-byte sequences.
qint64 Utf16Length(std::string_view utf8) {
    // Counts lead bytes and adds one more for four-byte leads. "é" (C3 A9) gives 1: A9 is a
    // continuation byte. An emoji (F0 9F 98 80) gives 2, one lead plus one for F0, which matches
    // its surrogate pair.
    qint64 n = 0;
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b & 0xC0) != 0x80)
            ++n;
        if (b >= 0xF0)
            ++n;
    }
    return n;
}

// Only the ASCII space counts. Wrapping, hanging spaces and double-click word selection all use
// this, so tabs and other blanks do not break words.
bool IsSpace(QChar c) {
    return c == QLatin1Char(' ');
}

}  // namespace

// The layout cache is sized to kCacheLines. invalidateLayouts runs before updateScrollBars, so the
// ASCII advance table is filled before anything is measured.
ResultsView::ResultsView(QWidget* parent) : QAbstractScrollArea(parent), layouts_(kCacheLines) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // A single-shot timer with interval 0 fires on the next event-loop pass, which turns a burst
    // of appends into a single flush.
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &ResultsView::flushPending);
    invalidateLayouts();
    updateScrollBars();
    InstallResultsViewAccessibility();
    // Set last, so that no accessibility event is sent for a view that is still being built.
    alive_ = true;
}

ResultsView::~ResultsView() {
    // From here on no accessibility event may name this view.
    alive_ = false;
    // Stops a pending flush, so flushPending never runs while the view is being torn down.
    pending_.stop();
}

// ---- Lines -------------------------------------------------------------------------------

void ResultsView::clear() {
    // Goes through setLines, so a clear also resets the selection and the scroll position and is
    // announced as a replacement.
    setLines(LineList());
}

// When textLength_ is known (not negative), it is kept up to date: one for the joining newline
// (except before the first line) plus the line's UTF-16 length. With "AB" then "CD" the length
// goes 2 then 5. A dirty maximum is left alone, because the full rescan in updateScrollBars will
// include this line.
void ResultsView::appendLine(std::string_view utf8) {
    if (textLength_ >= 0)
        textLength_ += (lines_.empty() ? 0 : 1) + Utf16Length(utf8);
    lines_.push_back(utf8);
    if (!maxLineDirty_)
        maxLineBytes_ = std::max(maxLineBytes_, utf8.size());
    changed();
}

// Same bookkeeping as the single-line append, but changed() runs once for the whole batch, so
// linesChanged is emitted once.
void ResultsView::appendLines(const LineList& lines) {
    if (lines.empty())
        return;
    // One line at a time: the list grows geometrically, where reserving for every block would
    // copy the whole list again each time.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (textLength_ >= 0)
            textLength_ += (lines_.empty() ? 0 : 1) + Utf16Length(line);
        lines_.push_back(line);
        if (!maxLineDirty_)
            maxLineBytes_ = std::max(maxLineBytes_, line.size());
    }
    changed();
}

// Encodes to UTF-8 and then follows the same path as byte input.
void ResultsView::appendLine(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    appendLine(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// noteLinesReplaced must run before the swap, so it measures the old text the client last knew.
// After the swap the cached length, the widest line, the block index and the layouts all describe
// old lines and are dropped.
void ResultsView::setLines(LineList lines) {
    noteLinesReplaced();
    lines_ = std::move(lines);
    textLength_ = -1;
    maxLineDirty_ = true;
    widestSeen_ = 0;
    blockStart_.clear();
    layouts_.clear();
    resetSelection();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    changed();
}

// All strings are encoded first, so the total byte count is known and the list can reserve once.
// `encoded` keeps the bytes alive while the list is filled from views into them.
void ResultsView::setLines(const QStringList& lines) {
    LineList list;
    std::vector<QByteArray> encoded;
    encoded.reserve(static_cast<std::size_t>(lines.size()));
    std::size_t bytes = 0;
    for (const QString& s : lines) {
        encoded.push_back(s.toUtf8());
        bytes += static_cast<std::size_t>(encoded.back().size());
    }
    list.reserve(encoded.size(), bytes);
    for (const QByteArray& b : encoded) {
        list.push_back(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
    }
    setLines(std::move(list));
}

// Gives access to the stored UTF-8 lines themselves; nothing is decoded.
const LineList& ResultsView::lines() const {
    return lines_;
}

// Line count is the span count of the list. Text offsets use this count, so the last line has no
// trailing newline.
qsizetype ResultsView::lineCount() const {
    return static_cast<qsizetype>(lines_.size());
}

// Out-of-range indexes give an empty string, not an error. Callers such as selectAll and
// setSelection rely on this being the decoded UTF-16 length.
QString ResultsView::line(qsizetype i) const {
    if (i < 0 || i >= lineCount())
        return QString();
    return Decode(lines_[static_cast<std::size_t>(i)]);
}

// Joins as UTF-8 and decodes once. The reserve adds one byte per newline to the text bytes.
QString ResultsView::toPlainText() const {
    std::string joined;
    joined.reserve(lines_.text_bytes() + lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            joined.push_back('\n');
        joined.append(lines_[i]);
    }
    return Decode(joined);
}

// Reports allocated capacity, not used size, so spare room from geometric growth is included.
std::size_t ResultsView::memoryBytes() const {
    return lines_.buffer().capacity() + lines_.spans().capacity() * sizeof(LineList::Span);
}

// Turning follow on calls changed(), so the next flush scrolls to the newest line straight away.
void ResultsView::setFollowNewest(bool on) {
    follow_ = on;
    if (on)
        changed();
}

// Row breaks depend on the wrap mode, so every layout is dropped. The horizontal bar is only
// offered without wrapping, and it is reset so no stale offset remains.
void ResultsView::setWordWrap(bool on) {
    if (wrap_ == on)
        return;
    wrap_ = on;
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setValue(0);
    invalidateLayouts();
    updateScrollBars();
    viewport()->update();
}

// contextMenuEvent checks this policy too, in case the event still arrives.
void ResultsView::setContextMenuEnabled(bool on) {
    setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
}

// linesChanged is emitted on every call; only the scroll range, the repaint and the accessibility
// notice are deferred.
void ResultsView::changed() {
    // Tools append line by line; the scroll range and the repaint follow once per event-loop
    // pass, not once per line.
    if (!pending_.isActive())
        pending_.start();
    emit linesChanged();
}

// Stopping the timer first matters when paintEvent or scrollToLine call this directly: the queued
// timeout would otherwise flush a second time. The range is updated before following, so maximum()
// already includes the new lines.
void ResultsView::flushPending() {
    pending_.stop();
    updateScrollBars();
    if (follow_)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
    notifyTextChanged();
}

// ---- Layout ------------------------------------------------------------------------------

void ResultsView::invalidateLayouts() {
    // Every cached layout holds widths from the old font, so all of them go.
    layouts_.clear();
    const QFontMetricsF fm(font());
    // Characters below 32 are measured as spaces because paintEvent draws them as spaces, so the x
    // positions match what is drawn.
    for (std::size_t c = 0; c < asciiAdvance_.size(); ++c) {
        const QChar ch = c < 32 ? QLatin1Char(' ') : QChar(static_cast<char16_t>(c));
        asciiAdvance_[c] = static_cast<float>(fm.horizontalAdvance(ch));
    }
    // The widest painted row was measured in the old font; painting measures it again.
    widestSeen_ = 0;
}

// ASCII comes from the table. Other characters are measured one at a time with the current font.
float ResultsView::advanceOf(QChar c) const {
    if (c.unicode() < 128)
        return asciiAdvance_[c.unicode()];
    if (c.isLowSurrogate())
        return 0.0f;  // measured together with its high half
    return static_cast<float>(QFontMetricsF(font()).horizontalAdvance(c));
}

// Never below 1, so a view narrower than its margins still wraps instead of dividing by nothing.
float ResultsView::wrapWidth() const {
    return static_cast<float>(std::max(1, viewport()->width() - 2 * kMargin));
}

// At least 1 pixel, so the division in rowsInViewport is always defined.
int ResultsView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

// At least one row even for a viewport shorter than a line, so scrolling and paging still move.
int ResultsView::rowsInViewport() const {
    return std::max(1, viewport()->height() / lineHeight());
}

// x[k] is the left edge of character k measured from the line start, and x[n] is the line's width.
// rowStart holds the first character of each row, starting at 0.
const ResultsView::LineLayout& ResultsView::layoutOf(qsizetype line) const {
    if (LineLayout* cached = layouts_.object(line))
        return *cached;
    auto* lay = new LineLayout;
    lay->text = Decode(lines_[static_cast<std::size_t>(line)]);
    const QString& t = lay->text;
    const qsizetype n = t.size();
    lay->x.resize(static_cast<std::size_t>(n + 1));
    lay->x[0] = 0.0f;
    const QFontMetricsF fm(font());
    for (qsizetype k = 0; k < n; ++k) {
        float adv;
        // A surrogate pair is measured as a whole and the width is put on the high half. A lone
        // high surrogate at the end is measured alone.
        if (t[k].isHighSurrogate() && k + 1 < n) {
            adv = static_cast<float>(fm.horizontalAdvance(t.mid(k, 2)));
        } else {
            adv = advanceOf(t[k]);
        }
        lay->x[static_cast<std::size_t>(k + 1)] = lay->x[static_cast<std::size_t>(k)] + adv;
    }
    lay->rowStart.push_back(0);
    if (wrap_) {
        // Greedy wrap at spaces; spaces hang at the end of their row, and a word wider than the
        // view is cut where it reaches the edge.
        const float width = wrapWidth();
        qsizetype start = 0;
        qsizetype lastBreak = -1;
        // With width 35 and characters of 10 px, "AB CD" gives lastBreak 3 after the space. At D,
        // x[5]-x[0]=50 exceeds 35, so the row is cut at 3, giving rows "AB " and "CD". Spaces
        // never trigger a cut, and a low surrogate never starts a row.
        for (qsizetype k = 0; k < n; ++k) {
            if (IsSpace(t[k])) {
                lastBreak = k + 1;
                continue;
            }
            if (t[k].isLowSurrogate())
                continue;
            // k > start keeps at least one character on every row. The loop repeats so that one
            // very wide character after a long run can cut more than once.
            while (k > start && lay->x[static_cast<std::size_t>(k + 1)] -
                                        lay->x[static_cast<std::size_t>(start)] >
                                    width) {
                // The last space only counts if it lies inside the current row; otherwise the word
                // is cut at the character that overflows.
                const qsizetype cut = (lastBreak > start && lastBreak <= k) ? lastBreak : k;
                lay->rowStart.push_back(cut);
                start = cut;
            }
        }
    }
    const auto cost = 1;
    // The cache owns the layout from here on. It is read back from the cache instead of through
    // `lay`, because the cache may drop an entry when it is inserted.
    layouts_.insert(line, lay, cost);
    return *layouts_.object(line);
}

// The vertical scroll value is a top line index, not a row or pixel count. The maximum is the
// lowest top line that still leaves the last line fully shown.
qsizetype ResultsView::maxTopLine() const {
    const qsizetype count = lineCount();
    if (count == 0)
        return 0;
    const qsizetype avail = rowsInViewport();
    // Unwrapped rows are one per line: 100 lines in 20 rows give a maximum of 80.
    if (!wrap_)
        return std::max<qsizetype>(0, count - avail);
    qsizetype rows = 0;
    qsizetype k = count;
    // Walks up from the end, adding each line's rows while they fit. k becomes the first line of
    // that tail.
    while (k > 0) {
        const qsizetype r = layoutOf(k - 1).rowCount();
        if (rows + r > avail)
            break;
        rows += r;
        --k;
    }
    // If even the last line is taller than the view, k stays at count and the top becomes the last
    // line.
    return std::min(k, count - 1);
}

void ResultsView::updateScrollBars() {
    QScrollBar* v = verticalScrollBar();
    const qsizetype maxTop = maxTopLine();
    // QScrollBar ranges are int, so very long lists are capped.
    v->setRange(0, static_cast<int>(std::min<qsizetype>(maxTop, INT32_MAX)));
    // One row less than a page, so a line stays visible across Page Up and Page Down.
    v->setPageStep(std::max(1, rowsInViewport() - 1));
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    if (wrap_) {
        h->setRange(0, 0);
        return;
    }
    // A full rescan is needed only after setLines; appends keep the maximum current themselves.
    if (maxLineDirty_) {
        maxLineBytes_ = 0;
        for (const LineList::Span& s : lines_.spans())
            maxLineBytes_ = std::max<std::size_t>(maxLineBytes_, s.length);
        maxLineDirty_ = false;
    }
    // Bytes are at least as many as characters, so this estimate rarely undershoots. The measured
    // widestSeen_ takes over when a painted row is wider. The 1e9 cap keeps the cast within int
    // range.
    const double estimate = static_cast<double>(maxLineBytes_) * fontMetrics().averageCharWidth();
    const int content = std::max(widestSeen_, static_cast<int>(std::min(estimate, 1.0e9)));
    h->setRange(0, std::max(0, content + 2 * kMargin - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

// ---- Painting ----------------------------------------------------------------------------

void ResultsView::paintEvent(QPaintEvent*) {
    // Flushing first means the scroll range and the top line include every appended line before
    // drawing starts.
    if (pending_.isActive())
        flushPending();
    QPainter p(viewport());
    const QPalette& pal = palette();
    const int h = viewport()->height();
    const int lh = lineHeight();
    const int ascent = fontMetrics().ascent();
    const float xoff = static_cast<float>(kMargin - horizontalScrollBar()->value());
    const auto [selFrom, selTo] = orderedSelection();
    const bool anySel = selFrom != selTo;
    // The newline of a selected line is shown as one space's width of highlight past its end.
    const float newlineWidth = asciiAdvance_[' '];
    int y = 0;
    int widest = widestSeen_;
    for (qsizetype line = firstVisibleLine(); line < lineCount() && y < h; ++line) {
        const LineLayout& lay = layoutOf(line);
        qsizetype selA = -1;
        qsizetype selB = -1;
        bool selPastEnd = false;
        // For lines inside the selection, selA and selB are the selected columns. Inner lines run
        // to their end, and every line before the last selected one also marks its newline.
        if (anySel && line >= selFrom.line && line <= selTo.line) {
            selA = line == selFrom.line ? selFrom.column : 0;
            selB = line == selTo.line ? selTo.column : lay.text.size();
            selPastEnd = line < selTo.line;
        }
        for (qsizetype r = 0; r < lay.rowCount() && y < h; ++r, y += lh) {
            const qsizetype b = lay.rowStart[static_cast<std::size_t>(r)];
            const qsizetype e = lay.rowEnd(r);
            const float base = lay.x[static_cast<std::size_t>(b)];
            // A copy of the row with control characters turned into spaces, matching the widths
            // measured for them.
            QString shown = lay.text.mid(b, e - b);
            for (QChar& c : shown) {
                if (c.unicode() < 32)
                    c = QLatin1Char(' ');
            }
            const float rowWidth = lay.x[static_cast<std::size_t>(e)] - base;
            widest = std::max(widest, static_cast<int>(std::ceil(rowWidth)));
            p.setPen(pal.color(QPalette::Text));
            p.drawText(QPointF(xoff, y + ascent), shown);
            // Unselected lines are drawn once; selected parts are drawn a second time over a
            // highlight band.
            if (selA < 0)
                continue;
            const qsizetype a = std::max(selA, b);
            const qsizetype z = std::min(selB, e);
            const bool lastRow = r + 1 == lay.rowCount();
            // Skips rows outside the selected columns. An empty overlap is still drawn on a line's
            // last row when the newline is selected, for example on a selected empty line.
            if (a > z || (a == z && !(lastRow && selPastEnd)))
                continue;
            float x1 = xoff + lay.x[static_cast<std::size_t>(a)] - base;
            float x2 = xoff + lay.x[static_cast<std::size_t>(z)] - base;
            if (lastRow && selPastEnd)
                x2 += newlineWidth;
            const QRectF band(x1, y, x2 - x1, lh);
            p.fillRect(band, pal.color(QPalette::Highlight));
            // The row is drawn again in highlight colours, clipped to the band, so only the
            // selected characters change colour.
            p.save();
            p.setClipRect(band);
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(QPointF(xoff, y + ascent), shown);
            p.restore();
        }
    }
    // The width estimate may be short (a line with wide glyphs), so the horizontal range grows
    // once a wider row is actually painted. This is only done unwrapped, where the bar is used.
    if (!wrap_ && widest > widestSeen_) {
        widestSeen_ = widest;
        updateScrollBars();
    }
}

void ResultsView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Wrapped rows depend on the width, so those layouts are dropped. Unwrapped layouts do not
    // depend on the width and are kept.
    if (wrap_)
        layouts_.clear();
    updateScrollBars();
}

void ResultsView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Advances and line height come from the font, so a font change rebuilds the table, the
    // layouts and the scroll ranges.
    if (event->type() == QEvent::FontChange) {
        invalidateLayouts();
        updateScrollBars();
        viewport()->update();
    }
}

// The offsets are ignored: painting reads both scroll values directly, so the whole viewport is
// repainted.
void ResultsView::scrollContentsBy(int, int) {
    viewport()->update();
}

qsizetype ResultsView::firstVisibleLine() const {
    // The vertical scroll value is the index of the top line.
    return verticalScrollBar()->value();
}

void ResultsView::scrollToLine(qsizetype line) {
    // Without a flush, the bar's maximum could predate recent appends, and setValue would clamp
    // the line to the old end.
    if (pending_.isActive())
        flushPending();
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<qsizetype>(line, 0, INT32_MAX)));
}

// Lines above the top become the new top. Lines below are brought up until they sit at the bottom.
void ResultsView::ensureVisible(qsizetype line) {
    const qsizetype top = firstVisibleLine();
    if (line < top) {
        scrollToLine(line);
        return;
    }
    // Count the rows from the top line down to `line`.
    qsizetype rows = 0;
    const qsizetype avail = rowsInViewport();
    // Stops counting as soon as the rows exceed the view, so a far-off line does not lay out every
    // line in between.
    for (qsizetype k = top; k <= line && rows <= avail; ++k)
        rows += layoutOf(k).rowCount();
    if (rows <= avail)
        return;
    qsizetype newTop = line;
    rows = layoutOf(line).rowCount();
    // Climbs up while the earlier lines fit above `line`. With 10 rows, a target of 3 rows and
    // earlier lines of 4 and 4: 3+4=7 fits, 7+4=11 does not, so the top becomes line-1.
    while (newTop > 0 && rows + layoutOf(newTop - 1).rowCount() <= avail) {
        --newTop;
        rows += layoutOf(newTop).rowCount();
    }
    scrollToLine(newTop);
}

// ---- Positions ---------------------------------------------------------------------------

void ResultsView::indexBlocksUpTo(qsizetype line) const {
    // Starts of every kBlock-th line are kept once computed; appends do not disturb them.
    const auto block = static_cast<std::size_t>(line / kBlock);
    // blockStart_[b] is the UTF-16 offset of line b*kBlock. Entry 0 is always 0.
    if (blockStart_.empty())
        blockStart_.push_back(0);
    while (blockStart_.size() <= block) {
        const std::size_t b = blockStart_.size() - 1;
        qint64 start = blockStart_[b];
        for (std::size_t i = b * kBlock; i < (b + 1) * kBlock; ++i) {
            start += Utf16Length(lines_[i]) + 1;
        }
        blockStart_.push_back(start);
    }
}

qint64 ResultsView::lineStartIndex(qsizetype line) const {
    indexBlocksUpTo(line);
    const auto block = static_cast<std::size_t>(line / kBlock);
    qint64 start = blockStart_[block];
    for (auto i = static_cast<qsizetype>(block) * kBlock; i < line; ++i) {
        start += Utf16Length(lines_[static_cast<std::size_t>(i)]) + 1;
    }
    return start;
}

ResultsView::Pos ResultsView::posAt(QPoint pt) const {
    Pos pos;
    if (lineCount() == 0)
        return pos;
    const int lh = lineHeight();
    // Rows count down from the top of the viewport. A point above the view is marked -1.
    qsizetype wantRow = pt.y() < 0 ? -1 : pt.y() / lh;
    qsizetype line = firstVisibleLine();
    if (wantRow < 0) {
        // Above the view: the row just above the top, as a drag selection expects.
        line = std::max<qsizetype>(0, line - 1);
        wantRow = line < firstVisibleLine() ? layoutOf(line).rowCount() - 1 : 0;
    } else {
        // Subtracts each line's rows until the wanted row falls inside a line. The last line takes
        // any row beyond the end, and the min below clamps it to that line's last row.
        while (line < lineCount() - 1 && wantRow >= layoutOf(line).rowCount()) {
            wantRow -= layoutOf(line).rowCount();
            ++line;
        }
    }
    const LineLayout& lay = layoutOf(line);
    const qsizetype r = std::min(wantRow, lay.rowCount() - 1);
    const qsizetype b = lay.rowStart[static_cast<std::size_t>(r)];
    const qsizetype e = lay.rowEnd(r);
    // Puts the point in the line's own x coordinates: the margin removed, the horizontal scroll
    // and the row's start added.
    const float x = static_cast<float>(pt.x() - kMargin + horizontalScrollBar()->value()) +
                    lay.x[static_cast<std::size_t>(b)];
    qsizetype col = b;
    // The column is the boundary nearest the point. With 10 px characters, x=14 passes the middle
    // of character 0 (5) but not of character 1 (15), so the column is 1.
    while (col < e) {
        const float mid =
            (lay.x[static_cast<std::size_t>(col)] + lay.x[static_cast<std::size_t>(col + 1)]) /
            2.0f;
        if (x < mid)
            break;
        ++col;
    }
    // A column between the two halves of a pair moves past the pair, so a position never splits
    // it.
    if (col < lay.text.size() && lay.text[col].isLowSurrogate())
        ++col;
    pos.line = line;
    pos.column = col;
    return pos;
}

ResultsView::RowHit ResultsView::hitTest(QPoint viewportPos) const {
    // On an empty view the hit is marked not found.
    if (lineCount() == 0)
        return RowHit{false, 0, 0, 0, QString()};
    const Pos pos = posAt(viewportPos);
    const LineLayout& lay = layoutOf(pos.line);
    qsizetype r = lay.rowCount() - 1;
    // The row holding the column is the last row that starts at or before it.
    while (r > 0 && lay.rowStart[static_cast<std::size_t>(r)] > pos.column)
        --r;
    // A caret at a wrap point belongs to the row it was placed in: the one under the point.
    const int lh = lineHeight();
    // A column equal to a row start is also the end of the previous row. The pointer's row
    // relative to the line's first row decides which one was meant.
    if (viewportPos.y() >= 0 && r > 0 && lay.rowStart[static_cast<std::size_t>(r)] == pos.column) {
        qsizetype rowsAbove = 0;
        for (qsizetype k = firstVisibleLine(); k < pos.line; ++k)
            rowsAbove += layoutOf(k).rowCount();
        const qsizetype pointRow = viewportPos.y() / lh - rowsAbove;
        if (pointRow < r)
            --r;
    }
    const qsizetype b = lay.rowStart[static_cast<std::size_t>(r)];
    const qsizetype e = lay.rowEnd(r);
    const qint64 lineStart = lineStartIndex(pos.line);
    // Returns the hit offset, the line, the UTF-16 offset where the row starts, and the row's
    // text.
    return RowHit{true, lineStart + pos.column, pos.line, lineStart + b, lay.text.mid(b, e - b)};
}

// ---- Selection ---------------------------------------------------------------------------

void ResultsView::resetSelection() {
    // Also stops any drag and its scroll timer, so no tick can move a caret that was just reset.
    anchor_ = Pos{};
    cursor_ = Pos{};
    dragging_ = false;
    dragTimer_.stop();
}

std::pair<ResultsView::Pos, ResultsView::Pos> ResultsView::orderedSelection() const {
    // Returns the earlier end first, so painting and copying do not care which way the drag went.
    return anchor_ <= cursor_ ? std::pair(anchor_, cursor_) : std::pair(cursor_, anchor_);
}

bool ResultsView::hasSelection() const {
    // Positions may remain after the lines are gone, so an empty view never reports a selection.
    return anchor_ != cursor_ && lineCount() > 0;
}

void ResultsView::selectAll() {
    if (lineCount() == 0)
        return;
    anchor_ = Pos{0, 0};
    // The end column is the decoded UTF-16 length of the last line.
    cursor_ = Pos{lineCount() - 1, line(lineCount() - 1).size()};
    viewport()->update();
    notifySelection();
}

void ResultsView::setSelection(qsizetype anchorLine, qsizetype anchorColumn, qsizetype lineNo,
                               qsizetype column) {
    // Lines are clamped to the list and columns to the decoded line length. An empty view
    // collapses both ends to the default position.
    auto clampPos = [this](qsizetype l, qsizetype c) {
        if (lineCount() == 0)
            return Pos{};
        l = std::clamp<qsizetype>(l, 0, lineCount() - 1);
        return Pos{l, std::clamp<qsizetype>(c, 0, line(l).size())};
    };
    anchor_ = clampPos(anchorLine, anchorColumn);
    cursor_ = clampPos(lineNo, column);
    viewport()->update();
    notifySelection();
}

QString ResultsView::selectedText() const {
    if (!hasSelection())
        return QString();
    const auto [from, to] = orderedSelection();
    // From (0,2) to (2,1) over "ABCD", "EF", "GH" this gives "CD" + "\nEF" + "\n" + "G". The
    // middle lines are joined as UTF-8 and decoded once.
    if (from.line == to.line)
        return line(from.line).mid(from.column, to.column - from.column);
    QString out = line(from.line).mid(from.column);
    std::string middle;
    for (qsizetype l = from.line + 1; l < to.line; ++l) {
        middle.push_back('\n');
        middle.append(lines_[static_cast<std::size_t>(l)]);
    }
    out += Decode(middle);
    out += QLatin1Char('\n');
    out += line(to.line).left(to.column);
    return out;
}

void ResultsView::copy() const {
    // Without a selection the clipboard keeps what it had.
    if (!hasSelection())
        return;
    QApplication::clipboard()->setText(selectedText());
}

// ---- Input -------------------------------------------------------------------------------

void ResultsView::keyPressEvent(QKeyEvent* event) {
    // The keys only scroll the view; there is no movable caret to move.
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    switch (event->key()) {
        case Qt::Key_Up:
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        case Qt::Key_Down:
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        case Qt::Key_PageUp:
            v->triggerAction(QAbstractSlider::SliderPageStepSub);
            return;
        case Qt::Key_PageDown:
            v->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return;
        case Qt::Key_Home:
            // The first Home scrolls back to the left edge if unwrapped and scrolled. The next
            // Home, or Ctrl+Home, goes to the top line.
            if (!(event->modifiers() & Qt::ControlModifier) && !wrap_ && h->value() > 0) {
                h->setValue(0);
            } else {
                v->setValue(0);
            }
            return;
        case Qt::Key_End:
            // Flushing first makes End reach lines appended during this event-loop pass.
            if (pending_.isActive())
                flushPending();
            v->setValue(v->maximum());
            return;
        case Qt::Key_Left:
            h->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        case Qt::Key_Right:
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void ResultsView::mousePressEvent(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    // A right click is handed to the owner as a signal and does not move the selection.
    if (event->button() == Qt::RightButton) {
        emit rightClicked(pt);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Pos pos = posAt(pt);
    cursor_ = pos;
    // With Shift held the anchor stays, so the click extends the existing selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = pos;
    dragging_ = true;
    viewport()->update();
}

void ResultsView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pt = event->position().toPoint();
    cursor_ = posAt(pt);
    // -1 while the pointer is above the view, 1 below it, and 0 inside it. While the direction is
    // not 0, the timer scrolls one line every 50 ms.
    dragDirection_ = pt.y() < 0 ? -1 : (pt.y() >= viewport()->height() ? 1 : 0);
    if (dragDirection_ != 0 && !dragTimer_.isActive())
        dragTimer_.start(50, this);
    if (dragDirection_ == 0)
        dragTimer_.stop();
    viewport()->update();
}

void ResultsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const bool wasDragging = dragging_;
        dragging_ = false;
        dragTimer_.stop();
        // Assistive technology hears about a drag selection once, on release, rather than on every
        // move.
        if (wasDragging)
            notifySelection();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ResultsView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lineCount() == 0) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // Selects the word (a run of characters other than spaces) under the pointer.
    const Pos pos = posAt(event->position().toPoint());
    const QString text = line(pos.line);
    qsizetype a = pos.column;
    qsizetype b = pos.column;
    // Widens to the run of non-space characters around the click: in "CAT DOG", column 5 gives
    // columns 4 to 7, "DOG".
    while (a > 0 && !IsSpace(text[a - 1]))
        --a;
    while (b < text.size() && !IsSpace(text[b]))
        ++b;
    anchor_ = Pos{pos.line, a};
    cursor_ = Pos{pos.line, b};
    dragging_ = false;
    viewport()->update();
    notifySelection();
}

void ResultsView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragTimer_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // The drag ended or the pointer came back inside since the last tick.
    if (!dragging_ || dragDirection_ == 0) {
        dragTimer_.stop();
        return;
    }
    QScrollBar* v = verticalScrollBar();
    // setValue clamps at the scroll range, so ticks at either end do nothing more.
    v->setValue(v->value() + dragDirection_);
    // Without mouse moves no new position arrives, so the current pointer position is read to keep
    // extending the selection as lines scroll past.
    const QPoint pt = viewport()->mapFromGlobal(QCursor::pos());
    cursor_ = posAt(pt);
    viewport()->update();
}

void ResultsView::contextMenuEvent(QContextMenuEvent* event) {
    // With the menu disabled the event is swallowed, so it does not reach the parent.
    if (contextMenuPolicy() == Qt::PreventContextMenu) {
        event->accept();
        return;
    }
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &ResultsView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    QAction* allAction = menu.addAction(tr("Select &All"), this, &ResultsView::selectAll);
    allAction->setShortcut(QKeySequence::SelectAll);
    allAction->setEnabled(lineCount() > 0);
    // The menu runs modally here and goes away when this returns.
    menu.exec(event->globalPos());
}

// ---- Text offsets ------------------------------------------------------------------------

qint64 ResultsView::textLength() const {
    // -1 means unknown. The length is then computed again as the last line's start plus its own
    // length, without a trailing newline.
    if (textLength_ < 0) {
        if (lines_.empty()) {
            textLength_ = 0;
        } else {
            const qsizetype last = lineCount() - 1;
            textLength_ =
                lineStartIndex(last) + Utf16Length(lines_[static_cast<std::size_t>(last)]);
        }
    }
    return textLength_;
}

qint64 ResultsView::offsetOf(qsizetype lineNo, qsizetype column) const {
    if (lineCount() == 0)
        return 0;
    // Lines are clamped. Any column past the end, such as the numeric maximum, means the end of
    // the line.
    lineNo = std::clamp<qsizetype>(lineNo, 0, lineCount() - 1);
    const qint64 length = Utf16Length(lines_[static_cast<std::size_t>(lineNo)]);
    return lineStartIndex(lineNo) + std::clamp<qint64>(column, 0, length);
}

std::pair<qsizetype, qsizetype> ResultsView::positionAt(qint64 offset) const {
    const Pos pos = posOfOffset(offset);
    return {pos.line, pos.column};
}

ResultsView::Pos ResultsView::posOfOffset(qint64 offset) const {
    // Offsets at or before 0 go to the start, and offsets at or past the end go to the end of the
    // last line.
    if (lineCount() == 0 || offset <= 0)
        return Pos{};
    const qsizetype last = lineCount() - 1;
    if (offset >= textLength())
        return Pos{last,
                   static_cast<qsizetype>(Utf16Length(lines_[static_cast<std::size_t>(last)]))};
    // The length may have been kept up by appends alone, so the block index must still be built
    // out to the last line.
    indexBlocksUpTo(last);  // lines may have come since the length was known
    // upper_bound finds the first block starting after the offset; the block before it holds the
    // offset.
    const auto after = std::upper_bound(blockStart_.begin(), blockStart_.end(), offset);
    const auto block = static_cast<qsizetype>(std::distance(blockStart_.begin(), after)) - 1;
    qsizetype lineNo = block * kBlock;
    qint64 start = blockStart_[static_cast<std::size_t>(block)];
    // An offset equal to a line's end stays on that line, and end+1 is the next line's column 0.
    // With "AB","CD", offset 2 gives (0,2) and offset 3 gives (1,0).
    for (; lineNo < last; ++lineNo) {
        const qint64 end = start + Utf16Length(lines_[static_cast<std::size_t>(lineNo)]);
        if (offset <= end)
            break;
        start = end + 1;
    }
    return Pos{lineNo, static_cast<qsizetype>(offset - start)};
}

QString ResultsView::textRange(qint64 start, qint64 end) const {
    const qint64 total = textLength();
    start = std::clamp<qint64>(start, 0, total);
    end = std::clamp<qint64>(end, start, total);
    if (start == end)
        return QString();
    // The lines are decoded straight into the answer: the text is copied once, however long.
    QString out(static_cast<qsizetype>(end - start), Qt::Uninitialized);
    QChar* const begin = out.data();
    QChar* const stop = begin + out.size();
    QChar* w = begin;
    // Stateless decoding: each line is decoded on its own, and no partial sequence carries over
    // from the line before.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const Pos pos = posOfOffset(start);
    auto lineNo = static_cast<std::size_t>(pos.line);
    qsizetype from = pos.column;
    while (lineNo < lines_.size()) {
        const std::string_view bytes = lines_[lineNo];
        unsigned char high = 0;  // all bits of the line's bytes above 7 bits: 0 for ASCII
        for (const char c : bytes)
            high |= static_cast<unsigned char>(c) & 0x80;
        // An ASCII line's length is its byte count, which saves the count.
        const qint64 length = high == 0 ? static_cast<qint64>(bytes.size()) : Utf16Length(bytes);
        const qint64 wanted = std::clamp<qint64>(length - from, 0, stop - w);
        if (high == 0 && wanted > 0) {
            // The common case, result words in capitals: each byte is its character.
            for (const char c :
                 bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(wanted)))
                *w++ = QChar(static_cast<char16_t>(c));
        } else if (from == 0 && wanted == length && static_cast<qint64>(bytes.size()) <= stop - w) {
            // A whole line that fits even as its bytes: UTF-8 never gives more UTF-16 units
            // than bytes. A line that is not valid UTF-8 is cut or padded to its counted length
            // so that the offsets stay true.
            QChar* const lineStart = w;
            // The check above that the bytes fit guarantees room, since the decoder writes
            // straight into the result.
            w = decoder.appendToBuffer(w, QByteArrayView(bytes.data(), bytes.size()));
            const qint64 made = w - lineStart;
            if (made > length)
                w = lineStart + length;
            for (qint64 k = made; k < length; ++k)
                *w++ = QChar(QChar::ReplacementCharacter);
        } else if (wanted > 0) {
            // A line cut by the range start or end is decoded alone, sized to its counted length,
            // and only the wanted slice is copied.
            QString text = Decode(bytes);
            text.resize(static_cast<qsizetype>(length), QChar(QChar::ReplacementCharacter));
            std::copy_n(text.constData() + from, wanted, w);
            w += wanted;
        }
        // The newline is written only while room is left, so a range ending at a line end does not
        // overrun.
        if (w == stop)
            break;
        *w++ = QLatin1Char('\n');
        ++lineNo;
        from = 0;
    }
    out.truncate(static_cast<qsizetype>(w - begin));
    return out;
}

qint64 ResultsView::caretOffset() const {
    return offsetOf(cursor_.line, cursor_.column);
}

void ResultsView::setCaretOffset(qint64 offset) {
    // Collapses any selection to the caret, scrolls it into view, and announces it.
    if (lineCount() == 0)
        return;
    cursor_ = posOfOffset(offset);
    anchor_ = cursor_;
    ensureVisible(cursor_.line);
    viewport()->update();
    notifySelection();
}

std::pair<qint64, qint64> ResultsView::selectionOffsets() const {
    if (!hasSelection()) {
        // Without a selection both ends are the caret.
        const qint64 caret = caretOffset();
        return {caret, caret};
    }
    const auto [from, to] = orderedSelection();
    return {offsetOf(from.line, from.column), offsetOf(to.line, to.column)};
}

void ResultsView::setSelectionOffsets(qint64 anchor, qint64 caret) {
    if (lineCount() == 0)
        return;
    // Both ends are taken as given; the anchor may come after the caret.
    anchor_ = posOfOffset(anchor);
    cursor_ = posOfOffset(caret);
    ensureVisible(cursor_.line);
    viewport()->update();
    notifySelection();
}

void ResultsView::ensureOffsetVisible(qint64 offset) {
    // Ignored on an empty view, where there is no line to show.
    if (lineCount() > 0)
        ensureVisible(posOfOffset(offset).line);
}

// An empty rectangle means the character is not on screen, either above the top line or below the
// viewport.
QRect ResultsView::characterRect(qint64 offset) const {
    if (lineCount() == 0)
        return QRect();
    const Pos pos = posOfOffset(offset);
    const qsizetype top = firstVisibleLine();
    if (pos.line < top)
        return QRect();
    const int lh = lineHeight();
    qint64 y = 0;
    // Stops as soon as the running height passes the viewport, so far-off offsets do not lay out
    // the lines in between.
    for (qsizetype k = top; k < pos.line; ++k) {
        y += static_cast<qint64>(layoutOf(k).rowCount()) * lh;
        if (y >= viewport()->height())
            return QRect();
    }
    const LineLayout& lay = layoutOf(pos.line);
    // Offsets are counted with Utf16Length, which can exceed the decoded length of invalid UTF-8,
    // so the column is clamped to the layout.
    const qsizetype column = std::min(pos.column, lay.text.size());
    qsizetype r = lay.rowCount() - 1;
    while (r > 0 && lay.rowStart[static_cast<std::size_t>(r)] > column)
        --r;
    y += static_cast<qint64>(r) * lh;
    if (y >= viewport()->height())
        return QRect();
    const float base = lay.x[static_cast<std::size_t>(lay.rowStart[static_cast<std::size_t>(r)])];
    const float x = static_cast<float>(kMargin - horizontalScrollBar()->value()) +
                    lay.x[static_cast<std::size_t>(column)] - base;
    // At a line's end the rectangle has a space's width, the same width painting gives a selected
    // newline.
    const float width = column < lay.text.size() ? lay.x[static_cast<std::size_t>(column + 1)] -
                                                       lay.x[static_cast<std::size_t>(column)]
                                                 : asciiAdvance_[' '];
    return QRect(static_cast<int>(std::floor(x)), static_cast<int>(y),
                 std::max(1, static_cast<int>(std::ceil(width))), lh);
}

qint64 ResultsView::offsetAt(QPoint viewportPos) const {
    // -1 marks a point outside the viewport, unlike posAt, which clamps.
    if (lineCount() == 0 || !viewport()->rect().contains(viewportPos))
        return -1;
    const Pos pos = posAt(viewportPos);
    return offsetOf(pos.line, pos.column);
}

// ---- Accessibility -----------------------------------------------------------------------

bool ResultsView::accessibilityListening() const {
    // Events are sent only while the view is fully built, something is listening, and only from
    // the view's own thread.
    return alive_ && AccessibilityListening() && QThread::currentThread() == thread();
}

void ResultsView::noteLinesReplaced() {
    // Several replacements before a flush keep the first measurement, which is what the client
    // knows.
    if (!accessibilityListening() || toldReplaced_)
        return;
    // What the client was last told: the first toldLines_ lines of the text before the change.
    toldLength_ =
        toldLines_ > 0 ? offsetOf(toldLines_ - 1, std::numeric_limits<qsizetype>::max()) : 0;
    toldReplaced_ = true;
}

void ResultsView::notifyTextChanged() {
    // The told state is taken and reset even when nobody listens, so a later listener is told only
    // of later changes.
    const bool replaced = toldReplaced_;
    const qsizetype told = toldLines_;
    const qint64 oldLength = toldLength_;
    toldReplaced_ = false;
    toldLines_ = lineCount();
    if (!accessibilityListening())
        return;
    const auto clampInt = [](qint64 v) {
        return static_cast<int>(std::min<qint64>(v, std::numeric_limits<int>::max()));
    };
    if (replaced) {
        const qint64 newLength = textLength();
        // A replacement larger than the limit on either side is announced as a change of what is
        // shown, without text.
        if (oldLength > kAnnouncedTextLimit || newLength > kAnnouncedTextLimit) {
            QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
            Announce(&event);
        } else if (oldLength > 0 || newLength > 0) {
            // The removed text is gone; its length is what a client needs.
            QAccessibleTextUpdateEvent event(
                this, 0, QString(static_cast<qsizetype>(oldLength), QLatin1Char(' ')),
                textRange(0, newLength));
            event.setCursorPosition(clampInt(caretOffset()));
            Announce(&event);
        }
        return;
    }
    if (lineCount() <= told)
        return;
    // The new text starts at the end of the last told line, so the joining newline is part of the
    // insert. After told "AB","CD" (length 5), adding "EF" inserts "\nEF" at 5.
    const qint64 from = told > 0 ? offsetOf(told - 1, std::numeric_limits<qsizetype>::max()) : 0;
    const qint64 to = textLength();
    if (to - from > kAnnouncedTextLimit) {
        QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
        Announce(&event);
        return;
    }
    QAccessibleTextInsertEvent event(this, clampInt(from), textRange(from, to));
    event.setCursorPosition(clampInt(caretOffset()));
    Announce(&event);
}

void ResultsView::notifySelection() {
    if (!accessibilityListening())
        return;
    const auto clampInt = [](qint64 v) {
        return static_cast<int>(std::min<qint64>(v, std::numeric_limits<int>::max()));
    };
    const auto [from, to] = selectionOffsets();
    // A selection event is sent only for a non-empty selection; the caret event is always sent.
    if (from != to) {
        QAccessibleTextSelectionEvent event(this, clampInt(from), clampInt(to));
        event.setCursorPosition(clampInt(caretOffset()));
        Announce(&event);
    }
    QAccessibleTextCursorEvent caret(this, clampInt(caretOffset()));
    Announce(&caret);
}

}  // namespace letterloom
