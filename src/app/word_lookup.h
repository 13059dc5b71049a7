#pragma once

#include <QPoint>
#include <QString>

namespace letterloom {

class ResultsView;

// The definition page of a word is this address followed by the word, unchanged.
inline const QString DefinitionUrlPrefix = QStringLiteral("https://www.dictionary.com/browse/");

// "Right-click a word to open its definition at " followed by the site's host name.
QString DefinitionHint();

// The word of the displayed row `rowText` around caret column `column` (0 = before the first
// character). Only spaces separate words; punctuation and tabs belong to the word. A null text
// means nothing was picked: an empty row, a column outside the row, or a space just left of
// the caret. The picked word may be empty (a caret before a leading space).
QString WordInRow(const QString& rowText, qint64 column);

// The word under a point of the view's viewport, as WordInRow picks it from the displayed row
// nearest to the point. Null when nothing is picked.
QString WordAtPoint(const ResultsView& view, QPoint viewportPos);

// Gives a view the definition lookup: the hint, no context menu, and a right-click that opens
// the definition page of the word under the mouse through ShellOpen.
void InstallDefinitionLookup(ResultsView* view);

}  // namespace letterloom
