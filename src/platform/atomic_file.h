// Replacing a file in the data folder so that a crash at any point leaves the old or the new text.
//
// Rules: every write goes through a temporary file next to the target, named
// "<file>.tmp-<pid>-<n>-<random>" and created exclusively without following a symlink, so a file
// or symlink planted at a temporary name is never opened, written or followed (another name is
// tried). The text is written and synced, renamed over the target (a symlink at the target is
// replaced, not followed) and the folder is synced. A failed write removes its temporary file and
// leaves the target as it was. One writer per target file; Write is not thread-safe for one
// object, but may run on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace bh {

class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::filesystem::path path);

    // True when the text is durable at Path(); otherwise false with `error` saying which step
    // failed and why ("rename failed: Permission denied").
    bool Write(const std::string& text, std::string& error);

    // Removes the temporary files an earlier, killed run left next to the target (and the fixed
    // "<file>.tmp" older builds wrote through). Only call while no other writer uses the target.
    void RemoveStaleTempFiles() const;

    const std::filesystem::path& Path() const { return path_; }

  private:
    int CreateTempFile(std::filesystem::path& tmp);
    std::string TempPrefix() const;

    std::filesystem::path dir_;
    std::filesystem::path path_;
    std::uint64_t salt_;  // makes the temporary names hard to guess
    std::uint64_t sequence_ = 0;
};

}  // namespace bh
