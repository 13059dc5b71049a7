/*
 * Turns a right-click on a results view into a definition lookup. The view's hit test gives the
 * row text and the character under the point, and WordInRow cuts out the space-delimited word
 * there. The word is appended to DefinitionUrlPrefix and opened through ShellOpen.
 */
#include "word_lookup.h"

#include <QUrl>

#include "platform.h"
#include "results_view.h"

namespace letterloom {

QString DefinitionHint() {
    return QStringLiteral("Right-click a word to open its definition at ") +
           QUrl(DefinitionUrlPrefix).host();
}

QString WordInRow(const QString& rowText, qint64 column) {
    const qint64 n = rowText.size();
    // A column equal to n is the caret after the last character, and it is allowed.
    if (n == 0 || column < 0 || column > n)
        return QString();
    const auto at = [&](qint64 i) { return rowText[static_cast<qsizetype>(i)]; };
    // The character just left of the caret is column - 1 (0-based).
    if (column >= 1 && at(column - 1) == QLatin1Char(' '))
        return QString();
    qint64 begin = column;
    // Example: in "ab cd" with column 4, begin scans back to 3 and end forward to 5, giving "cd".
    // With column 3 the space to the left returns null first.
    while (begin > 0 && at(begin - 1) != QLatin1Char(' '))
        --begin;
    qint64 end = column;
    while (end < n && at(end) != QLatin1Char(' '))
        ++end;
    // Trim spaces and control characters from both ends of what is left.
    while (begin < end && at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && at(end - 1).unicode() <= 32)
        --end;
    QString word = rowText.mid(static_cast<qsizetype>(begin), static_cast<qsizetype>(end - begin));
    // A null result from mid is replaced by an empty string, so only the early returns give null.
    if (word.isNull())
        word = QLatin1String("");
    return word;
}

QString WordAtPoint(const ResultsView& view, QPoint viewportPos) {
    const ResultsView::RowHit hit = view.hitTest(viewportPos);
    if (!hit.valid)
        return QString();
    // Converts the hit's character index into a column within its row.
    return WordInRow(hit.rowText, hit.charIndex - hit.rowStart);
}

void InstallDefinitionLookup(ResultsView* view) {
    view->setToolTip(DefinitionHint());
    view->setContextMenuEnabled(false);
    // The connection's context object is the view itself, so the connection is dropped when the
    // view is destroyed.
    QObject::connect(view, &ResultsView::rightClicked, view, [view](QPoint pos) {
        const QString word = WordAtPoint(*view, pos);
        if (!word.isNull())
            ShellOpen(DefinitionUrlPrefix + word);
    });
}

}  // namespace letterloom
