/*
 * Finds the data folder the window program uses, looking beside the executable and then in a
 * sibling "app" folder, and reads which dictionary the saved settings chose. The choice is stored
 * as a position in the dictionary list, not as a name.
 */
#include "data_location.h"

#include <vector>

#include "common/data_folder.h"
#include "common/profile_file.h"
#include "wordlist/word_list.h"

namespace letterloom::cli {

namespace fs = std::filesystem;

fs::path FindDataFolder() {
    const fs::path exeDir = ExecutableFolder();
    if (!ReadPortableFlag(exeDir)) {
        std::error_code ec;
        const fs::path app = exeDir.parent_path() / "app";
        if (fs::exists(app / "letterloom", ec) && ReadPortableFlag(app)) {
            return DecideDataFolder(app, true, UserDocumentsFolder());
        }
    }
    return DecideDataFolder(exeDir, ReadPortableFlag(exeDir), UserDocumentsFolder());
}

std::string SavedDictionary(const fs::path& dataFolder) {
    const std::vector<std::string> names = ListDictionaries(dataFolder);
    const int saved =
        ReadProfileInt(dataFolder / std::string(kSettingsFileName), "Dictionary", "Dictionary", -1);
    // A negative setting or a position past the end of the list gives the default dictionary.
    if (saved >= 0 && static_cast<std::size_t>(saved) < names.size()) {
        return names[static_cast<std::size_t>(saved)];
    }
    return std::string(kDefaultDictionary);
}

}  // namespace letterloom::cli
