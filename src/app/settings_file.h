#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace letterloom {

// Sections and keys of letterloom.ini.
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kDictionarySection = "Dictionary";
inline constexpr std::string_view kDictionaryKey = "Dictionary";
inline constexpr std::string_view kPhoneStyleKey = "Phone Anagram Style";
inline constexpr std::string_view kShowCombosKey = "Show Phone Combos";
inline constexpr std::string_view kShowProgressKey = "Show Progress";
inline constexpr std::string_view kAddLexigramsKey = "Add Lexigrams To Anagram Results";

// Sets a check box from a boolean key; a missing key or a value that is not a whole number
// leaves the box as it is, any other non-zero value checks it.
void LoadCheckSetting(const std::filesystem::path& file, std::string_view key, QCheckBox* box);

// Selects the stored position of a list; `fallback` when the key is missing or not a whole
// number. A position outside the list leaves nothing selected.
void LoadListSetting(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, int fallback, QComboBox* list);

struct SettingValue {
    std::string_view section;
    std::string_view key;
    std::string value;
};

inline std::string CheckValue(const QCheckBox* box) {
    return box->isChecked() ? "1" : "0";
}
inline std::string ListValue(const QComboBox* list) {
    return std::to_string(list->currentIndex());
}

// Writes the values one key at a time, in order; stops at the first key that cannot be written
// and returns false with the reason. Keys already in the file that are not written stay.
bool WriteSettings(const std::filesystem::path& file, const std::vector<SettingValue>& values,
                   std::string* error);

}  // namespace letterloom
