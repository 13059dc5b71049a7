#pragma once

#include <QString>
#include <functional>

#include "anagram/anagram_run.h"

class TForm1;

namespace letterloom {

// Makes AnagramPlay (and Enter in Edit1) run the anagram run over the window's controls.
void InstallAnagramTool(TForm1& window);

// One anagram run: reads Edit1, the anagram settings and the chosen dictionary, and shows its
// work in the Anagrams page, the StatsLog and the status bar. The jumble solver calls it too.
AnagramOutcome RunAnagramTool(TForm1& window);

// Shows a message of the anagram run: by default a modal box with an error icon and "OK";
// tests put a recorder in its place.
using AnagramMessageBox = std::function<void(TForm1& window, const QString& message)>;
void SetAnagramMessageBox(AnagramMessageBox box);

}  // namespace letterloom
