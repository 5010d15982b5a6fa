// One process per data folder: a lock on <dir>/bottlehop.lock, held for the life of the object.
//
// Rules: Acquire creates the folder when missing, opens the lock file without following a
// symlink and takes an exclusive, non-blocking lock on it. When another process (or another
// object in this one) holds the folder, Acquire returns null with a message that says so and
// names the holder's process id when the lock file records it. The lock goes with the process
// (a crash or kill -9 releases it), so a stale lock file never keeps the game out; the file
// itself is left in place.
#pragma once

#include <memory>
#include <string>

namespace bh {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "bottlehop.lock";

    // The lock, or null with `error` set.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& dir, std::string& error);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& Dir() const { return dir_; }

  private:
    DataFolderLock(std::string dir, int fd) : dir_(std::move(dir)), fd_(fd) {}
    std::string dir_;
    int fd_;
};

}  // namespace bh
