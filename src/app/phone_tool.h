#pragma once

#include <QString>
#include <functional>

#include "puzzles/phone_words.h"

class TForm1;

namespace letterloom {

// Makes phoneplay (and Enter in Edit2) run the phone-number words over the Phone page.
void InstallPhoneTool(TForm1& window);

// One run: reads Edit2, KeyPadCombo, Include10, ShowPhoneCombos and the chosen dictionary,
// writes to RichEdit1 and the status bar, saves the result file and lists it in Previous Results.
PhoneOutcome RunPhoneTool(TForm1& window);

// Shows a message of the phone run: by default a modal box with an error icon and "OK"; tests
// put a recorder in its place.
using PhoneMessageBox = std::function<void(TForm1& window, const QString& message)>;
void SetPhoneMessageBox(PhoneMessageBox box);

}  // namespace letterloom
