#pragma once

#include <QString>
#include <functional>

#include "puzzles/pattern_search.h"

class TForm1;

namespace letterloom {

// Makes wordsearchplay (and Enter in CrosswordEdit) run the pattern word search.
void InstallWordSearchTool(TForm1& window);

// One search: reads CrosswordEdit and the chosen dictionary, writes Memo1 and the status bar.
PatternSearchOutcome RunWordSearchTool(TForm1& window);

// Shows a message of the search: by default a modal box with an error icon and "OK"; tests put
// a recorder in its place.
using WordSearchMessageBox = std::function<void(TForm1& window, const QString& message)>;
void SetWordSearchMessageBox(WordSearchMessageBox box);

}  // namespace letterloom
