// The settings file: whatever the file holds, reading never fails, and a write that succeeds
// reads back as written while another key keeps its value; a write that fails leaves the file
// byte for byte as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/profile_file.h"
#include "common/strings.h"
#include "scratch_path.h"

namespace {

const std::filesystem::path& File() {
    static const letterloom::fuzz::ScratchPath file(std::filesystem::temp_directory_path(),
                                                    "letterloom-fuzz-profile", ".ini", false);
    return file.path();
}

std::string ReadAll() {
    std::ifstream in(File(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a read gives back for a written value: trimmed, and one pair of quotes taken off.
std::string Expected(std::string_view value) {
    value = letterloom::Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool SameName(std::string_view a, std::string_view b) {
    return letterloom::CompareText(letterloom::Trim(a), letterloom::Trim(b)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace letterloom;
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(16);
    const std::string key = in.ConsumeRandomLengthString(16);
    const std::string value = in.ConsumeRandomLengthString(32);
    const std::string otherSection = in.ConsumeRandomLengthString(16);
    const std::string otherKey = in.ConsumeRandomLengthString(16);
    const std::string content = in.ConsumeRemainingBytesAsString();
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << content;
    }
    const auto otherBefore = ReadProfileString(File(), otherSection, otherKey);
    (void)ReadProfileInt(File(), section, key, 7);

    if (!WriteProfileString(File(), section, key, value)) {
        if (ReadAll() != content)
            std::abort();
        return 0;
    }
    const auto after = ReadProfileString(File(), section, key);
    if (!after || *after != Expected(value))
        std::abort();
    const bool samePlace = SameName(section, otherSection) && SameName(key, otherKey);
    if (!samePlace && ReadProfileString(File(), otherSection, otherKey) != otherBefore)
        std::abort();
    return 0;
}
