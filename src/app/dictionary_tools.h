#pragma once

#include <QString>
#include <functional>

class TForm1;

namespace letterloom {

// The dictionary maintenance commands of the Dictionary Settings dialog: "Check" (Button7),
// "Generate Reverse Dictionary" (Button1) and "View/Edit" (Button6), over the chosen dictionary.
// Check and reverse log to the StatsLog of the Anagrams page and set the status bar.
void InstallDictionaryTools(TForm1& window);

// Asks the check's Yes/No question, then checks and cleans the chosen dictionary in place.
void Button7Click(TForm1& window);
// Writes reverseoutput.txt, the chosen dictionary ordered by word endings.
void Button1Click(TForm1& window);
// Opens the chosen dictionary in the desktop's text editor and returns at once.
void Button6Click(TForm1& window);

// Asks a Yes/No question; true for Yes. By default a modal box; tests answer it themselves.
using DictionaryConfirm = std::function<bool(TForm1& window, const QString& question)>;
void SetDictionaryConfirm(DictionaryConfirm confirm);

// Shows why a command did nothing: by default a modal box with an error icon and "OK"; tests
// put a recorder in its place.
using DictionaryMessageBox = std::function<void(TForm1& window, const QString& message)>;
void SetDictionaryMessageBox(DictionaryMessageBox box);

}  // namespace letterloom
