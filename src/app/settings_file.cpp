/*
 * Loads and saves the window's persistent choices in a profile file: check boxes are stored as 0
 * or 1, and lists as their selected position. LoadINI reads each setting with a fallback taken
 * from the control's current state, or from the default dictionary's position, so a missing key
 * keeps what the window already shows. SaveINI builds the section, key and value list and hands it
 * to WriteSettings. A failure is reported both in the status bar and as a warning.
 */
#include "settings_file.h"

#include <QtGlobal>

#include "common/profile_file.h"
#include "main_window.h"

namespace letterloom {

void LoadCheckSetting(const std::filesystem::path& file, std::string_view key, QCheckBox* box) {
    // The box's current state is passed as the default, so a missing key leaves the box unchanged.
    const int value = ReadProfileInt(file, kSettingsSection, key, box->isChecked() ? 1 : 0);
    box->setChecked(value != 0);
}

void LoadListSetting(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, int fallback, QComboBox* list) {
    const int position = ReadProfileInt(file, section, key, fallback);
    // A stored position outside the list, for example 7 in a list of 5 items, selects -1, which
    // clears the selection.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

bool WriteSettings(const std::filesystem::path& file, const std::vector<SettingValue>& values,
                   std::string* error) {
    // Keys are written in the order given, and the first failure ends the loop.
    for (const SettingValue& v : values) {
        if (!WriteProfileString(file, v.section, v.key, v.value, error))
            return false;
    }
    return true;
}

}  // namespace letterloom

void TForm1::LoadINI() {
    using namespace letterloom;
    const std::filesystem::path file = SettingsFile();
    QComboBox* dictionaries = DictionarySettings->Dictionaries;
    // This is a case-sensitive exact match of the default dictionary's name. findText returns -1
    // when that name is not listed, so with the key also missing the list is left unselected.
    const int english =
        dictionaries->findText(QString::fromUtf8(kDefaultDictionary.data(),
                                                 static_cast<qsizetype>(kDefaultDictionary.size())),
                               Qt::MatchFixedString | Qt::MatchCaseSensitive);
    LoadListSetting(file, kDictionarySection, kDictionaryKey, english, dictionaries);
    // The current index is the fallback, so without a stored value the style stays as the window
    // set it.
    LoadListSetting(file, kSettingsSection, kPhoneStyleKey, KeyPadCombo->currentIndex(),
                    KeyPadCombo);
    LoadCheckSetting(file, kShowCombosKey, ShowPhoneCombos);
    LoadCheckSetting(file, kShowProgressKey, AnagramSettings->ShowAnagramProgress);
    LoadCheckSetting(file, kAddLexigramsKey, AnagramSettings->addlexigrams);
}

bool TForm1::SaveINI() {
    using namespace letterloom;
    const std::vector<SettingValue> values = {
        {kSettingsSection, kShowProgressKey, CheckValue(AnagramSettings->ShowAnagramProgress)},
        {kSettingsSection, kShowCombosKey, CheckValue(ShowPhoneCombos)},
        {kSettingsSection, kPhoneStyleKey, ListValue(KeyPadCombo)},
        {kDictionarySection, kDictionaryKey, ListValue(DictionarySettings->Dictionaries)},
        {kSettingsSection, kAddLexigramsKey, CheckValue(AnagramSettings->addlexigrams)},
    };
    std::string error;
    if (WriteSettings(SettingsFile(), values, &error))
        return true;
    // The message carries the reason that WriteSettings put into error.
    const QString message = "Settings not saved: " + QString::fromStdString(error);
    SetStatusText(message);
    qWarning("%s", qPrintable(message));
    return false;
}
