// A file or folder of one fuzz target's own, named after the process so that parallel runs keep
// apart, and removed when the process ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace letterloom::fuzz {

class ScratchPath {
  public:
    // `base / (stem + "-" + pid + suffix)`; a folder is made at once.
    ScratchPath(const std::filesystem::path& base, const std::string& stem,
                const std::string& suffix, bool folder)
        : path_(base / (stem + "-" + std::to_string(::getpid()) + suffix)) {
        if (folder)
            std::filesystem::create_directories(path_);
    }
    ~ScratchPath() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace letterloom::fuzz
