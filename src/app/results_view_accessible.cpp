/*
 * Presents a ResultsView to Qt accessibility as one read-only multi-line text, turning the text
 * interface's int UTF-16 offsets into the view's qint64 offsets, lines and columns.
 * InstallResultsViewAccessibility registers a factory once, and the factory makes an interface for
 * each ResultsView it is asked about. Every interface method first goes through view(), which
 * yields null unless the view is alive, and then answers with empty, zero or -1 results. The
 * boundary queries all rest on unitAt: textAtOffset calls it once, while textBeforeOffset and
 * textAfterOffset call it again at the offset next to the first unit. Events pass through Announce
 * to a listener set by the program and to Qt's bridge.
 */
#include "results_view_accessible.h"

#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "results_view.h"

namespace letterloom {

namespace {

// The view counts in qint64 but the interface in int, so values are clamped into [0, INT_MAX]. For
// example, 3000000000 becomes 2147483647 and -5 becomes 0, so an offset never turns negative by
// overflow.
int ToInt(qint64 v) {
    return static_cast<int>(std::clamp<qint64>(v, 0, std::numeric_limits<int>::max()));
}

// For WordBoundary only spaces and tabs separate words; punctuation stays part of a word.
bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QAccessibleInterface* ResultsViewFactory(const QString& className, QObject* object) {
    // Called with each class name of the object's hierarchy; the exact name means the object is
    // a ResultsView (and not a base part of one still being built or already torn down).
    if (object == nullptr || className != QLatin1String("letterloom::ResultsView"))
        return nullptr;
    if (auto* view = qobject_cast<ResultsView*>(object))
        return new ResultsViewAccessible(view);
    return nullptr;
}

}  // namespace

namespace {
// A function-local static exists on first use. It holds an empty std::function until
// SetAccessibilityListener sets one, so `if (Listener())` tests whether a listener is set.
AccessibilityListener& Listener() {
    static AccessibilityListener listener;
    return listener;
}
}  // namespace

void SetAccessibilityListener(AccessibilityListener listener) {
    Listener() = std::move(listener);
}

bool AccessibilityListening() {
    return QAccessible::isActive() || Listener();
}

// The program's listener sees the event before Qt's bridge does, and both get the same object.
// Announce does not delete the event.
void Announce(QAccessibleEvent* event) {
    if (Listener())
        Listener()(event);
    QAccessible::updateAccessibility(event);
}

void InstallResultsViewAccessibility() {
    static bool installed = false;
    // Repeated calls return here, so the factory is installed only once.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(ResultsViewFactory);
}

ResultsViewAccessible::ResultsViewAccessible(ResultsView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

ResultsView* ResultsViewAccessible::view() const {
    if (!isValid())
        return nullptr;
    // The static_cast holds because the factory makes interfaces only for ResultsView objects. The
    // class is a friend, so it may read alive_, which is false while the view is being built or
    // destroyed.
    auto* v = static_cast<ResultsView*>(widget());
    return v->alive_ ? v : nullptr;
}

QAccessible::Role ResultsViewAccessible::role() const {
    return QAccessible::EditableText;
}

QAccessible::State ResultsViewAccessible::state() const {
    QAccessible::State s;
    // A view that is not alive reports only the invalid flag and never asks the base for the
    // widget's state.
    if (view() == nullptr) {
        s.invalid = true;
        return s;
    }
    s = QAccessibleWidget::state();
    // The role stays EditableText, while these flags mark the text read-only, multi-line and
    // selectable.
    s.readOnly = true;
    s.editable = false;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString ResultsViewAccessible::text(QAccessible::Text t) const {
    if (view() == nullptr)
        return QString();
    // The value would be the whole text; clients read it through the text interface instead.
    if (t == QAccessible::Value)
        return QString();
    return QAccessibleWidget::text(t);
}

// There are no children, so clients reach the content only through the text interface's offsets.
int ResultsViewAccessible::childCount() const {
    return 0;
}

QAccessibleInterface* ResultsViewAccessible::child(int) const {
    return nullptr;
}

int ResultsViewAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* ResultsViewAccessible::childAt(int, int) const {
    return nullptr;
}

// Only TextInterface is answered by this object; every other interface type goes to the widget
// base.
void* ResultsViewAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// ---- Selection and caret -------------------------------------------------------------------

void ResultsViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    const ResultsView* v = view();
    if (v == nullptr || selectionIndex != 0 || !v->hasSelection())
        return;
    // selectionOffsets returns the pair in order, so start <= end whichever way the selection was
    // dragged.
    const auto [from, to] = v->selectionOffsets();
    *startOffset = ToInt(from);
    *endOffset = ToInt(to);
}

int ResultsViewAccessible::selectionCount() const {
    const ResultsView* v = view();
    return v != nullptr && v->hasSelection() ? 1 : 0;
}

void ResultsViewAccessible::addSelection(int startOffset, int endOffset) {
    // One selection at most: adding replaces it.
    setSelection(0, startOffset, endOffset);
}

void ResultsViewAccessible::removeSelection(int selectionIndex) {
    ResultsView* v = view();
    if (v == nullptr || selectionIndex != 0)
        return;
    // setCaretOffset clears the selection, so putting the caret back where it already is removes
    // the selection without moving the caret.
    v->setCaretOffset(v->caretOffset());
}

void ResultsViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    ResultsView* v = view();
    if (v == nullptr || selectionIndex != 0)
        return;
    // The start becomes the anchor and the end becomes the caret, so the caret ends up at
    // endOffset.
    v->setSelectionOffsets(startOffset, endOffset);
}

int ResultsViewAccessible::cursorPosition() const {
    const ResultsView* v = view();
    return v != nullptr ? ToInt(v->caretOffset()) : 0;
}

void ResultsViewAccessible::setCursorPosition(int position) {
    if (ResultsView* v = view())
        v->setCaretOffset(position);
}

// ---- Text ----------------------------------------------------------------------------------

QString ResultsViewAccessible::text(int startOffset, int endOffset) const {
    const ResultsView* v = view();
    if (v == nullptr)
        return QString();
    // Some clients ask for "up to the end" with -1.
    const qint64 end = endOffset < 0 ? v->textLength() : endOffset;
    // textRange clamps both ends to the text, so, for example, text(-1, -1) returns the whole
    // text.
    return v->textRange(startOffset, end);
}

int ResultsViewAccessible::characterCount() const {
    const ResultsView* v = view();
    return v != nullptr ? ToInt(v->textLength()) : 0;
}

void ResultsViewAccessible::unitAt(int offset, QAccessible::TextBoundaryType boundaryType,
                                   int* start, int* end) const {
    *start = 0;
    *end = 0;
    const ResultsView* v = view();
    if (v == nullptr)
        return;
    const qint64 total = v->textLength();
    // An offset equal to total is allowed: it is the position after the last character.
    const qint64 at = std::clamp<qint64>(offset, 0, total);
    // NoBoundary gives the whole text whatever the offset, including [0, 0) when the text is
    // empty.
    if (boundaryType == QAccessible::NoBoundary) {
        *end = ToInt(total);
        return;
    }
    if (total == 0)
        return;
    const auto [line, column] = v->positionAt(at);
    const qint64 lineStart = v->offsetOf(line, 0);
    const qint64 lineEnd = line + 1 < v->lineCount() ? v->offsetOf(line + 1, 0) : total;
    switch (boundaryType) {
        case QAccessible::CharBoundary: {
            // At the end of the text there is no character, so the unit is the empty range at
            // total.
            if (at >= total) {
                *start = *end = ToInt(total);
                return;
            }
            qint64 stop = at + 1;
            // A surrogate pair counts as one character: at a high surrogate followed by its low
            // surrogate, the unit spans two units. At a lone or low surrogate, the unit spans one.
            const QString pair = v->textRange(at, at + 2);
            if (pair.size() == 2 && pair[0].isHighSurrogate() && pair[1].isLowSurrogate())
                stop = at + 2;
            *start = ToInt(at);
            *end = ToInt(stop);
            return;
        }
        case QAccessible::WordBoundary: {
            // A word and the blanks after it; the line end goes with the last word.
            const QString t = v->line(line);
            const qsizetype col = std::min<qsizetype>(column, t.size());
            auto wordStart = [&t](qsizetype i) {
                return i < t.size() && !IsBlank(t[i]) && (i == 0 || IsBlank(t[i - 1]));
            };
            // a walks back to the word start at or before col, and b looks forward from col + 1
            // for the next word start. In "ab  cd", col 1 gives [0, 4). Col 4 finds no later
            // start, so the range runs to lineEnd and takes in the line end.
            qsizetype a = col;
            while (a > 0 && !wordStart(a))
                --a;
            qsizetype b = col + 1;
            while (b < t.size() && !wordStart(b))
                ++b;
            *start = ToInt(lineStart + a);
            *end = ToInt(b >= t.size() ? lineEnd : lineStart + b);
            return;
        }
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary:
        default:
            // Every result line is a unit of its own, with its line end.
            *start = ToInt(lineStart);
            *end = ToInt(lineEnd);
            return;
    }
}

QString ResultsViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    // unitAt writes the range through the caller's pointers, and the text for that range is then
    // read from them.
    unitAt(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString ResultsViewAccessible::textBeforeOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    unitAt(offset, boundaryType, &start, &end);
    // A unit that starts at offset 0 has nothing before it, for example any offset in the first
    // line with LineBoundary.
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    // The offset just before the unit lies in the previous unit, so unitAt on it finds that whole
    // unit.
    unitAt(start - 1, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString ResultsViewAccessible::textAfterOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    unitAt(offset, boundaryType, &start, &end);
    const int total = characterCount();
    // A unit that reaches the end of the text leaves nothing after it.
    if (end >= total) {
        *startOffset = *endOffset = total;
        return QString();
    }
    // The unit's end offset is the first offset of the following unit.
    unitAt(end, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

// ---- Geometry ------------------------------------------------------------------------------

QRect ResultsViewAccessible::characterRect(int offset) const {
    const ResultsView* v = view();
    if (v == nullptr)
        return QRect();
    const QRect box = v->characterRect(offset);
    if (box.isEmpty())
        return QRect();
    // The view gives viewport coordinates, and the text interface works in screen coordinates, so
    // the box is mapped to global coordinates.
    return QRect(v->viewport()->mapToGlobal(box.topLeft()), box.size());
}

int ResultsViewAccessible::offsetAtPoint(const QPoint& point) const {
    const ResultsView* v = view();
    if (v == nullptr)
        return -1;
    // This is the inverse of characterRect: the screen point is mapped into the viewport before
    // the lookup.
    const qint64 offset = v->offsetAt(v->viewport()->mapFromGlobal(point));
    return offset < 0 ? -1 : ToInt(offset);
}

void ResultsViewAccessible::scrollToSubstring(int startIndex, int) {
    // Only the start offset is scrolled into view; the end index is not used.
    if (ResultsView* v = view())
        v->ensureOffsetVisible(startIndex);
}

QString ResultsViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // Plain text: one run without attributes over the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    // An offset outside [0, count] gives an empty run at the nearer end. With count 10, offset 12
    // gives [10, 10) and offset -3 gives [0, 0).
    if (offset < 0 || offset > *endOffset)
        *startOffset = *endOffset = offset < 0 ? 0 : *endOffset;
    return QString();
}

}  // namespace letterloom
