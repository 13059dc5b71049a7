#pragma once

#include <QString>
#include <functional>

#include "puzzles/palindromes.h"

class TForm1;

namespace letterloom {

// Makes palindromesplay run the palindrome finder over the Palindromes page.
void InstallPalindromesTool(TForm1& window);

// One run: reads ComboBox2 and the chosen dictionary, writes its log and results to RichEdit2
// and its progress to the status bar, and saves the result file.
PalindromeOutcome RunPalindromesTool(TForm1& window);

// Shows a message of the finder: by default a modal box with an error icon and "OK"; tests put
// a recorder in its place.
using PalindromeMessageBox = std::function<void(TForm1& window, const QString& message)>;
void SetPalindromeMessageBox(PalindromeMessageBox box);

}  // namespace letterloom
