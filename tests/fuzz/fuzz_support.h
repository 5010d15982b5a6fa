// Shared by the fuzz targets: quiet logging and a scratch folder per process.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace bh::fuzz {

// Errors are the expected answer to most inputs; writing each to stderr would slow the run.
inline void Quiet() {
    static const bool once = [] {
        Log::SetEnabled(false);
        Log::SetStderrEnabled(false);
        return true;
    }();
    (void)once;
}

// A folder of this process, emptied for each input and removed at exit: in memory (/dev/shm)
// where there is one, so the store's fsync calls cost nothing, else under the temporary
// directory.
class Scratch {
  public:
    Scratch() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "bh-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        if (!made) {
            std::abort();
        }
        path_ = made;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& ScratchDir() {
    static const Scratch scratch;
    return scratch.Path();
}

inline void ClearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace bh::fuzz
