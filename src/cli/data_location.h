#pragma once

#include <filesystem>
#include <string>

namespace letterloom::cli {

// The data folder the window program uses: the portable folder beside the executable when its
// letterloom.ini says so, else Letterloom in the user's Documents. In a build tree the window
// program lives in the sibling folder "app"; its portable folder counts as well.
std::filesystem::path FindDataFolder();

// The dictionary chosen in the data folder's settings ("Dictionary" of section "Dictionary", a
// position among the listed dictionaries), else ENGLISH.DIC.
std::string SavedDictionary(const std::filesystem::path& dataFolder);

}  // namespace letterloom::cli
