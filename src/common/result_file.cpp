/*
 * Builds result file names and contents: LanguageName cuts four characters off a dictionary name,
 * ResultFilePath joins the data folder, Output, the kind and a subject_language name, and
 * WriteResultFile puts everything into one buffer for WriteFileAtomically.
 */
#include "common/result_file.h"

#include "common/text_file.h"

namespace letterloom {

namespace fs = std::filesystem;

std::string LanguageName(std::string_view dictionaryName) {
    // Four characters, not bytes: step back over UTF-8 continuation bytes.
    std::size_t end = dictionaryName.size();
    // Each pass drops one whole character, so "ENGLISH.DIC" ends at offset 7; a name of four
    // characters or fewer gives an empty string.
    for (int dropped = 0; dropped < 4; ++dropped) {
        if (end == 0)
            return std::string();
        --end;
        while (end > 0 && (static_cast<unsigned char>(dictionaryName[end]) & 0xC0) == 0x80)
            --end;
    }
    return std::string(dictionaryName.substr(0, end));
}

fs::path ResultFilePath(const fs::path& dataFolder, std::string_view kind, std::string_view subject,
                        std::string_view language) {
    std::string name = std::string(subject) + "_" + std::string(language) + ".txt";
    // The name stays one file inside the kind's folder whatever the subject holds.
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    }
    return dataFolder / "Output" / std::string(kind) / name;
}

bool WriteResultFile(const fs::path& path, const std::vector<std::string>& headerLines,
                     std::string_view language, const LineList& results, std::string* error) {
    std::string bytes;
    // The size guess: two bytes of CR LF per result, the language, and 16 bytes covering the 11 of
    // "Language = " plus its four line-end bytes, with one to spare.
    std::size_t size = results.text_bytes() + 2 * results.size() + language.size() + 16;
    for (const std::string& line : headerLines)
        size += line.size() + 2;
    bytes.reserve(size);
    for (const std::string& line : headerLines) {
        bytes.append(line);
        bytes.append("\r\n");
    }
    bytes.append("Language = ");
    bytes.append(language);
    bytes.append("\r\n\r\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        bytes.append(results[i]);
        bytes.append("\r\n");
    }
    return WriteFileAtomically(path, bytes, error);
}

}  // namespace letterloom
