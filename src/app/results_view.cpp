#include "results_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

namespace letterloom {

namespace {

constexpr int kMargin = 3;
constexpr qsizetype kBlock = 4096;  // lines per block of the UTF-16 start index
constexpr int kCacheLines = 2048;

QString Decode(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// UTF-16 units of a UTF-8 text: one per lead byte, two for the four-byte sequences.
qint64 Utf16Length(std::string_view utf8) {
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

bool IsSpace(QChar c) {
    return c == QLatin1Char(' ');
}

}  // namespace

ResultsView::ResultsView(QWidget* parent) : QAbstractScrollArea(parent), layouts_(kCacheLines) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &ResultsView::flushPending);
    invalidateLayouts();
    updateScrollBars();
}

ResultsView::~ResultsView() = default;

// ---- Lines -------------------------------------------------------------------------------

void ResultsView::clear() {
    setLines(LineList());
}

void ResultsView::appendLine(std::string_view utf8) {
    lines_.push_back(utf8);
    if (!maxLineDirty_)
        maxLineBytes_ = std::max(maxLineBytes_, utf8.size());
    changed();
}

void ResultsView::appendLines(const LineList& lines) {
    if (lines.empty())
        return;
    // One line at a time: the list grows geometrically, where reserving for every block would
    // copy the whole list again each time.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        lines_.push_back(line);
        if (!maxLineDirty_)
            maxLineBytes_ = std::max(maxLineBytes_, line.size());
    }
    changed();
}

void ResultsView::appendLine(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    appendLine(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void ResultsView::setLines(LineList lines) {
    lines_ = std::move(lines);
    maxLineDirty_ = true;
    widestSeen_ = 0;
    blockStart_.clear();
    layouts_.clear();
    resetSelection();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    changed();
}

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

const LineList& ResultsView::lines() const {
    return lines_;
}

qsizetype ResultsView::lineCount() const {
    return static_cast<qsizetype>(lines_.size());
}

QString ResultsView::line(qsizetype i) const {
    if (i < 0 || i >= lineCount())
        return QString();
    return Decode(lines_[static_cast<std::size_t>(i)]);
}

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

std::size_t ResultsView::memoryBytes() const {
    return lines_.buffer().capacity() + lines_.spans().capacity() * sizeof(LineList::Span);
}

void ResultsView::setFollowNewest(bool on) {
    follow_ = on;
    if (on)
        changed();
}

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

void ResultsView::setContextMenuEnabled(bool on) {
    setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
}

void ResultsView::changed() {
    // Tools append line by line; the scroll range and the repaint follow once per event-loop
    // pass, not once per line.
    if (!pending_.isActive())
        pending_.start();
    emit linesChanged();
}

void ResultsView::flushPending() {
    pending_.stop();
    updateScrollBars();
    if (follow_)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

// ---- Layout ------------------------------------------------------------------------------

void ResultsView::invalidateLayouts() {
    layouts_.clear();
    const QFontMetricsF fm(font());
    for (std::size_t c = 0; c < asciiAdvance_.size(); ++c) {
        const QChar ch = c < 32 ? QLatin1Char(' ') : QChar(static_cast<char16_t>(c));
        asciiAdvance_[c] = static_cast<float>(fm.horizontalAdvance(ch));
    }
    widestSeen_ = 0;
}

float ResultsView::advanceOf(QChar c) const {
    if (c.unicode() < 128)
        return asciiAdvance_[c.unicode()];
    if (c.isLowSurrogate())
        return 0.0f;  // measured together with its high half
    return static_cast<float>(QFontMetricsF(font()).horizontalAdvance(c));
}

float ResultsView::wrapWidth() const {
    return static_cast<float>(std::max(1, viewport()->width() - 2 * kMargin));
}

int ResultsView::lineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int ResultsView::rowsInViewport() const {
    return std::max(1, viewport()->height() / lineHeight());
}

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
        for (qsizetype k = 0; k < n; ++k) {
            if (IsSpace(t[k])) {
                lastBreak = k + 1;
                continue;
            }
            if (t[k].isLowSurrogate())
                continue;
            while (k > start && lay->x[static_cast<std::size_t>(k + 1)] -
                                        lay->x[static_cast<std::size_t>(start)] >
                                    width) {
                const qsizetype cut = (lastBreak > start && lastBreak <= k) ? lastBreak : k;
                lay->rowStart.push_back(cut);
                start = cut;
            }
        }
    }
    const auto cost = 1;
    layouts_.insert(line, lay, cost);
    return *layouts_.object(line);
}

qsizetype ResultsView::maxTopLine() const {
    const qsizetype count = lineCount();
    if (count == 0)
        return 0;
    const qsizetype avail = rowsInViewport();
    if (!wrap_)
        return std::max<qsizetype>(0, count - avail);
    qsizetype rows = 0;
    qsizetype k = count;
    while (k > 0) {
        const qsizetype r = layoutOf(k - 1).rowCount();
        if (rows + r > avail)
            break;
        rows += r;
        --k;
    }
    return std::min(k, count - 1);
}

void ResultsView::updateScrollBars() {
    QScrollBar* v = verticalScrollBar();
    const qsizetype maxTop = maxTopLine();
    v->setRange(0, static_cast<int>(std::min<qsizetype>(maxTop, INT32_MAX)));
    v->setPageStep(std::max(1, rowsInViewport() - 1));
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    if (wrap_) {
        h->setRange(0, 0);
        return;
    }
    if (maxLineDirty_) {
        maxLineBytes_ = 0;
        for (const LineList::Span& s : lines_.spans())
            maxLineBytes_ = std::max<std::size_t>(maxLineBytes_, s.length);
        maxLineDirty_ = false;
    }
    const double estimate = static_cast<double>(maxLineBytes_) * fontMetrics().averageCharWidth();
    const int content = std::max(widestSeen_, static_cast<int>(std::min(estimate, 1.0e9)));
    h->setRange(0, std::max(0, content + 2 * kMargin - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

// ---- Painting ----------------------------------------------------------------------------

void ResultsView::paintEvent(QPaintEvent*) {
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
    const float newlineWidth = asciiAdvance_[' '];
    int y = 0;
    int widest = widestSeen_;
    for (qsizetype line = firstVisibleLine(); line < lineCount() && y < h; ++line) {
        const LineLayout& lay = layoutOf(line);
        qsizetype selA = -1;
        qsizetype selB = -1;
        bool selPastEnd = false;
        if (anySel && line >= selFrom.line && line <= selTo.line) {
            selA = line == selFrom.line ? selFrom.column : 0;
            selB = line == selTo.line ? selTo.column : lay.text.size();
            selPastEnd = line < selTo.line;
        }
        for (qsizetype r = 0; r < lay.rowCount() && y < h; ++r, y += lh) {
            const qsizetype b = lay.rowStart[static_cast<std::size_t>(r)];
            const qsizetype e = lay.rowEnd(r);
            const float base = lay.x[static_cast<std::size_t>(b)];
            QString shown = lay.text.mid(b, e - b);
            for (QChar& c : shown) {
                if (c.unicode() < 32)
                    c = QLatin1Char(' ');
            }
            const float rowWidth = lay.x[static_cast<std::size_t>(e)] - base;
            widest = std::max(widest, static_cast<int>(std::ceil(rowWidth)));
            p.setPen(pal.color(QPalette::Text));
            p.drawText(QPointF(xoff, y + ascent), shown);
            if (selA < 0)
                continue;
            const qsizetype a = std::max(selA, b);
            const qsizetype z = std::min(selB, e);
            const bool lastRow = r + 1 == lay.rowCount();
            if (a > z || (a == z && !(lastRow && selPastEnd)))
                continue;
            float x1 = xoff + lay.x[static_cast<std::size_t>(a)] - base;
            float x2 = xoff + lay.x[static_cast<std::size_t>(z)] - base;
            if (lastRow && selPastEnd)
                x2 += newlineWidth;
            const QRectF band(x1, y, x2 - x1, lh);
            p.fillRect(band, pal.color(QPalette::Highlight));
            p.save();
            p.setClipRect(band);
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(QPointF(xoff, y + ascent), shown);
            p.restore();
        }
    }
    if (!wrap_ && widest > widestSeen_) {
        widestSeen_ = widest;
        updateScrollBars();
    }
}

void ResultsView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (wrap_)
        layouts_.clear();
    updateScrollBars();
}

void ResultsView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        invalidateLayouts();
        updateScrollBars();
        viewport()->update();
    }
}

void ResultsView::scrollContentsBy(int, int) {
    viewport()->update();
}

qsizetype ResultsView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

void ResultsView::scrollToLine(qsizetype line) {
    if (pending_.isActive())
        flushPending();
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<qsizetype>(line, 0, INT32_MAX)));
}

void ResultsView::ensureVisible(qsizetype line) {
    const qsizetype top = firstVisibleLine();
    if (line < top) {
        scrollToLine(line);
        return;
    }
    // Count the rows from the top line down to `line`.
    qsizetype rows = 0;
    const qsizetype avail = rowsInViewport();
    for (qsizetype k = top; k <= line && rows <= avail; ++k)
        rows += layoutOf(k).rowCount();
    if (rows <= avail)
        return;
    qsizetype newTop = line;
    rows = layoutOf(line).rowCount();
    while (newTop > 0 && rows + layoutOf(newTop - 1).rowCount() <= avail) {
        --newTop;
        rows += layoutOf(newTop).rowCount();
    }
    scrollToLine(newTop);
}

// ---- Positions ---------------------------------------------------------------------------

qint64 ResultsView::lineStartIndex(qsizetype line) const {
    // Starts of every kBlock-th line are kept once computed; appends do not disturb them.
    const auto block = static_cast<std::size_t>(line / kBlock);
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
    qsizetype wantRow = pt.y() < 0 ? -1 : pt.y() / lh;
    qsizetype line = firstVisibleLine();
    if (wantRow < 0) {
        // Above the view: the row just above the top, as a drag selection expects.
        line = std::max<qsizetype>(0, line - 1);
        wantRow = line < firstVisibleLine() ? layoutOf(line).rowCount() - 1 : 0;
    } else {
        while (line < lineCount() - 1 && wantRow >= layoutOf(line).rowCount()) {
            wantRow -= layoutOf(line).rowCount();
            ++line;
        }
    }
    const LineLayout& lay = layoutOf(line);
    const qsizetype r = std::min(wantRow, lay.rowCount() - 1);
    const qsizetype b = lay.rowStart[static_cast<std::size_t>(r)];
    const qsizetype e = lay.rowEnd(r);
    const float x = static_cast<float>(pt.x() - kMargin + horizontalScrollBar()->value()) +
                    lay.x[static_cast<std::size_t>(b)];
    qsizetype col = b;
    while (col < e) {
        const float mid =
            (lay.x[static_cast<std::size_t>(col)] + lay.x[static_cast<std::size_t>(col + 1)]) /
            2.0f;
        if (x < mid)
            break;
        ++col;
    }
    if (col < lay.text.size() && lay.text[col].isLowSurrogate())
        ++col;
    pos.line = line;
    pos.column = col;
    return pos;
}

ResultsView::RowHit ResultsView::hitTest(QPoint viewportPos) const {
    if (lineCount() == 0)
        return RowHit{false, 0, 0, 0, QString()};
    const Pos pos = posAt(viewportPos);
    const LineLayout& lay = layoutOf(pos.line);
    qsizetype r = lay.rowCount() - 1;
    while (r > 0 && lay.rowStart[static_cast<std::size_t>(r)] > pos.column)
        --r;
    // A caret at a wrap point belongs to the row it was placed in: the one under the point.
    const int lh = lineHeight();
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
    return RowHit{true, lineStart + pos.column, pos.line, lineStart + b, lay.text.mid(b, e - b)};
}

// ---- Selection ---------------------------------------------------------------------------

void ResultsView::resetSelection() {
    anchor_ = Pos{};
    cursor_ = Pos{};
    dragging_ = false;
    dragTimer_.stop();
}

std::pair<ResultsView::Pos, ResultsView::Pos> ResultsView::orderedSelection() const {
    return anchor_ <= cursor_ ? std::pair(anchor_, cursor_) : std::pair(cursor_, anchor_);
}

bool ResultsView::hasSelection() const {
    return anchor_ != cursor_ && lineCount() > 0;
}

void ResultsView::selectAll() {
    if (lineCount() == 0)
        return;
    anchor_ = Pos{0, 0};
    cursor_ = Pos{lineCount() - 1, line(lineCount() - 1).size()};
    viewport()->update();
}

void ResultsView::setSelection(qsizetype anchorLine, qsizetype anchorColumn, qsizetype lineNo,
                               qsizetype column) {
    auto clampPos = [this](qsizetype l, qsizetype c) {
        if (lineCount() == 0)
            return Pos{};
        l = std::clamp<qsizetype>(l, 0, lineCount() - 1);
        return Pos{l, std::clamp<qsizetype>(c, 0, line(l).size())};
    };
    anchor_ = clampPos(anchorLine, anchorColumn);
    cursor_ = clampPos(lineNo, column);
    viewport()->update();
}

QString ResultsView::selectedText() const {
    if (!hasSelection())
        return QString();
    const auto [from, to] = orderedSelection();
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
    if (!hasSelection())
        return;
    QApplication::clipboard()->setText(selectedText());
}

// ---- Input -------------------------------------------------------------------------------

void ResultsView::keyPressEvent(QKeyEvent* event) {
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
            if (!(event->modifiers() & Qt::ControlModifier) && !wrap_ && h->value() > 0) {
                h->setValue(0);
            } else {
                v->setValue(0);
            }
            return;
        case Qt::Key_End:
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
    dragDirection_ = pt.y() < 0 ? -1 : (pt.y() >= viewport()->height() ? 1 : 0);
    if (dragDirection_ != 0 && !dragTimer_.isActive())
        dragTimer_.start(50, this);
    if (dragDirection_ == 0)
        dragTimer_.stop();
    viewport()->update();
}

void ResultsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        dragTimer_.stop();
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
    while (a > 0 && !IsSpace(text[a - 1]))
        --a;
    while (b < text.size() && !IsSpace(text[b]))
        ++b;
    anchor_ = Pos{pos.line, a};
    cursor_ = Pos{pos.line, b};
    dragging_ = false;
    viewport()->update();
}

void ResultsView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragTimer_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    if (!dragging_ || dragDirection_ == 0) {
        dragTimer_.stop();
        return;
    }
    QScrollBar* v = verticalScrollBar();
    v->setValue(v->value() + dragDirection_);
    const QPoint pt = viewport()->mapFromGlobal(QCursor::pos());
    cursor_ = posAt(pt);
    viewport()->update();
}

void ResultsView::contextMenuEvent(QContextMenuEvent* event) {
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
    menu.exec(event->globalPos());
}

}  // namespace letterloom
