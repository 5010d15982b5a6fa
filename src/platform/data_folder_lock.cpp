/*
 * Claims a folder by taking a flock on a file inside it and keeping the descriptor open until the
 * destructor closes it. The lock hangs on that open descriptor, not on the file's presence or
 * contents. The process id in the file is only a note, which HolderPid reads back for the refusal
 * message.
 */
#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace bh {

namespace {

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

// The process id the holder wrote into the lock file, or empty.
std::string HolderPid(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) {
        return {};
    }
    std::string text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    // Digits only, so "4711" after trimming is accepted, while "47x" counts as no id.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return {};
    }
    return text;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& dir,
                                                        std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the data folder '" + dir + "': " + ec.message();
        return nullptr;
    }
    const std::string path = (std::filesystem::path(dir) / kFileName).string();
    // There is no O_TRUNC, since the current holder's note must survive a failed attempt.
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and holding the
    // lock on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the lock file '" + path + "' of the data folder: " + ErrnoText(errno);
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because the read in HolderPid and the close can overwrite errno.
        const int err = errno;
        const std::string pid = err == EWOULDBLOCK ? HolderPid(fd) : std::string();
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "the data folder '" + dir + "' is in use by another running game" +
                    (pid.empty() ? std::string() : " (process " + pid + ")") +
                    "; close that one first, or give this one another folder with --data-dir";
        } else {
            error = "cannot lock the data folder '" + dir + "': " + ErrnoText(err);
        }
        return nullptr;
    }
    // Who holds the folder, for the message a second process prints.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied before writing: "99" and a newline over a longer "12345" would leave digits after
    // the newline, and HolderPid would reject the whole text.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the note; only the refusal message loses the process id.
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(dir, fd));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace bh
