#pragma once

#include <QString>
#include <functional>
#include <string_view>

#include "puzzles/jumble_solver.h"

class TForm1;

namespace letterloom {

// Makes JumblePlay run the jumble solver over the Jumble page's controls.
void InstallJumbleTool(TForm1& window);

// One solver run: reads the four words, their letter boxes and the answer field, writes its
// log to JumbleStats and makes one anagram run per pool through the Anagrams page.
JumbleOutcome RunJumbleTool(TForm1& window);

// Shows a message of the solver: by default a modal box with "OK", with an error icon when
// `error` holds; tests put a recorder in its place.
using JumbleMessageBox = std::function<void(TForm1& window, const QString& message, bool error)>;
void SetJumbleMessageBox(JumbleMessageBox box);

}  // namespace letterloom
