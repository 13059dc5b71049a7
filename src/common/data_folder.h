#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace letterloom {

inline constexpr std::string_view kSettingsFileName = "letterloom.ini";
inline constexpr std::string_view kNoDictionaryMessage =
    "No dictionary files (*.DIC) found.  Program will abort.";

// The result folders under the data folder, in the order window creation makes them.
inline constexpr std::string_view kResultKinds[] = {"Lexigrams", "Anagrams", "PhoneAnagrams",
                                                    "Palindromes"};

// The "Portable" key of section "Settings" in letterloom.ini inside `exeDir`; false when the
// file, the section or the key is missing, or the value is not a whole number.
bool ReadPortableFlag(const std::filesystem::path& exeDir);

// The folder test on the executable's folder (given without a final separator): its first eight
// characters, upper-cased, equal "C:\CODE\".
bool FolderTestMatches(std::string_view exeDirText);

// The data folder: the portable form (exeDir followed by one separator) when the folder test
// matches or `portable` is set; otherwise documentsDir/Letterloom.
std::filesystem::path DecideDataFolder(const std::filesystem::path& exeDir, bool portable,
                                       const std::filesystem::path& documentsDir);

// The user's Documents folder: XDG_DOCUMENTS_DIR of the user-dirs file, else $HOME/Documents.
std::filesystem::path UserDocumentsFolder();

// The folder of the running executable, without a final separator.
std::filesystem::path ExecutableFolder();

// The names of the entries of `dataFolder` whose names end in ".DIC" (any letter case, any kind
// of entry), turned to capitals and sorted without regard to case.
std::vector<std::string> ListDictionaries(const std::filesystem::path& dataFolder);

// Makes sure the four result folders exist, creating missing parents. False with a message when
// one cannot be created.
bool EnsureResultFolders(const std::filesystem::path& dataFolder, std::string* error);

}  // namespace letterloom
