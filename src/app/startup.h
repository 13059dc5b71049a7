#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TForm1;

namespace letterloom {

// Puts the dictionary names into the dictionary settings' list, sorted without regard to case,
// and selects the first one. False when there is none.
bool FillDictionaryList(TForm1& window, const std::vector<std::string>& names);

// Where this installation keeps its data: beside the executable in portable use, otherwise the
// "Letterloom" folder in the user's Documents folder.
std::filesystem::path StartupDataFolder();

// The whole program: decides the data folder, creates the windows, lists the dictionaries and
// runs the event loop. Returns the process's exit code.
int RunLetterloom(int argc, char** argv);

}  // namespace letterloom
