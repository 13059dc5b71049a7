#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"

namespace letterloom {

// The language name of a dictionary: its file name without the last four characters
// ("ENGLISH.DIC" -> "ENGLISH").
std::string LanguageName(std::string_view dictionaryName);

// DataFolder/Output/<kind>/<subject>_<language>.txt
std::filesystem::path ResultFilePath(const std::filesystem::path& dataFolder, std::string_view kind,
                                     std::string_view subject, std::string_view language);

// Writes a result file in one piece: the header lines, "Language = " + language, one empty line,
// then `results`. Returns false with a message when the file cannot be written.
bool WriteResultFile(const std::filesystem::path& path, const std::vector<std::string>& headerLines,
                     std::string_view language, const LineList& results, std::string* error);

}  // namespace letterloom
