/*
 * Works out the folder where the program keeps its data, lists the dictionaries in it and prepares
 * the result folders. DecideDataFolder picks the executable's folder with a final separator when
 * the portable flag from ReadPortableFlag is set or FolderTestMatches; otherwise it picks
 * Letterloom under the Documents folder. On unix systems other than Apple, UserDocumentsFolder
 * reads XDG_DOCUMENTS_DIR from user-dirs.dirs; elsewhere, or when that yields nothing, it uses
 * Documents under the home folder. ExecutableFolder asks each platform for the running binary and
 * falls back to the current directory. ListDictionaries and EnsureResultFolders then work inside
 * the chosen data folder.
 */
#include "common/data_folder.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "common/profile_file.h"
#include "common/strings.h"
#include "common/text_file.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#endif
#if defined(__unix__) || defined(__APPLE__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace letterloom {

namespace fs = std::filesystem;

namespace {

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path HomeFolder() {
    // HOME is tried first on every platform. Next come USERPROFILE or the password entry, and last
    // the current directory, which is empty if even that fails.
    if (std::string home = EnvText("HOME"); !home.empty())
        return home;
#if defined(_WIN32)
    if (std::string profile = EnvText("USERPROFILE"); !profile.empty())
        return profile;
#elif defined(__unix__) || defined(__APPLE__)
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
#endif
    std::error_code ec;
    return fs::current_path(ec);
}

// The XDG_DOCUMENTS_DIR line of a user-dirs file: XDG_DOCUMENTS_DIR="$HOME/Documents" or an
// absolute path in double quotes.
std::optional<fs::path> DocumentsFromUserDirs(const fs::path& file, const fs::path& home) {
    LineList lines;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || !ReadTextFile(file, lines, nullptr))
        return std::nullopt;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        // A longer key such as XDG_DOCUMENTS_DIR_X passes this prefix test but fails the '=' test
        // below.
        if (line.substr(0, kKey.size()) != kKey)
            continue;
        line = Trim(line.substr(kKey.size()));
        if (line.empty() || line.front() != '=')
            continue;
        line = Trim(line.substr(1));
        // Quotes are removed only when they stand at both ends.
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
            line = line.substr(1, line.size() - 2);
        }
        std::string value;
        // With home "/home/u", the value "$HOME/Documents" becomes "/home/u/Documents".
        if (line.substr(0, 5) == "$HOME") {
            value = home.string() + std::string(line.substr(5));
        } else if (!line.empty() && line.front() == '/') {
            value = std::string(line);
        } else {
            continue;  // relative paths are not allowed in this file
        }
        // Trailing slashes are dropped, but a lone "/" is kept.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        return fs::path(value);
    }
    return std::nullopt;
}

}  // namespace

bool ReadPortableFlag(const fs::path& exeDir) {
    const fs::path file = exeDir / std::string(kSettingsFileName);
    std::error_code ec;
    if (!fs::exists(file, ec))
        return false;
    return ReadProfileInt(file, "Settings", "Portable", 0) != 0;
}

bool FolderTestMatches(std::string_view exeDirText) {
    return UpperAscii(exeDirText.substr(0, 8)) == "C:\\CODE\\";
}

fs::path DecideDataFolder(const fs::path& exeDir, bool portable, const fs::path& documentsDir) {
    if (portable || FolderTestMatches(exeDir.string())) {
        // The separator is added in the native string type; "/opt/ll" becomes "/opt/ll/", and a
        // path already ending in a separator stays as it is.
        fs::path::string_type text = exeDir.native();
        if (text.empty() || text.back() != fs::path::preferred_separator) {
            text.push_back(fs::path::preferred_separator);
        }
        return fs::path(text);
    }
    return documentsDir / "Letterloom";
}

fs::path UserDocumentsFolder() {
    const fs::path home = HomeFolder();
#if defined(__unix__) && !defined(__APPLE__)
    fs::path config = EnvText("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
    if (config.empty() || !config.is_absolute())
        config = home / ".config";
    if (auto documents = DocumentsFromUserDirs(config / "user-dirs.dirs", home))
        return *documents;
#endif
    return home / "Documents";
}

fs::path ExecutableFolder() {
    std::error_code ec;
#if defined(_WIN32)
    std::wstring buffer(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // If n equals the buffer size, the path was cut off, and the code falls back to the current
    // directory.
    if (n > 0 && n < buffer.size()) {
        buffer.resize(n);
        return fs::path(buffer).parent_path();
    }
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    ::_NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (::_NSGetExecutablePath(buffer.data(), &size) == 0) {
        // Any NUL bytes left after the path are cut off before the path is canonicalized.
        buffer.resize(std::char_traits<char>::length(buffer.c_str()));
        return fs::weakly_canonical(fs::path(buffer), ec).parent_path();
    }
#else
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty())
        return exe.parent_path();
#endif
    return fs::current_path(ec);
}

std::vector<std::string> ListDictionaries(const fs::path& dataFolder) {
    // Every entry named *.DIC is listed, folders and broken links too: the settings file keeps
    // the chosen dictionary as a position in this list, so leaving entries out would move a
    // saved choice onto another dictionary. A tool refuses an entry that is no file when run.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = UpperAscii(it->path().filename().string());
        if (name.size() >= 4 && std::string_view(name).substr(name.size() - 4) == ".DIC") {
            names.push_back(std::move(name));
        }
    }
    // Sorting first puts equal upper-cased names side by side, so unique can drop the repeats.
    std::stable_sort(names.begin(), names.end(), TextLess);
    // Names that differ only in case stand for one file once upper-cased.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool EnsureResultFolders(const fs::path& dataFolder, std::string* error) {
    for (std::string_view kind : kResultKinds) {
        const fs::path folder = dataFolder / "Output" / std::string(kind);
        std::error_code ec;
        fs::create_directories(folder, ec);
        // The is_directory test also catches a path that exists but is not a folder, whatever
        // create_directories reported.
        if (ec || !fs::is_directory(folder)) {
            if (error) {
                *error = "Cannot create the folder \"" + folder.string() + "\": " +
                         (ec ? ec.message() : std::string("a file of that name is in the way"));
            }
            return false;
        }
    }
    return true;
}

}  // namespace letterloom
