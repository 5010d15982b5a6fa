/*
 * Replaces the target's content by filling a fresh file in the same folder and renaming it over
 * the target. Write drives the sequence: get a descriptor from CreateTempFile, write, fsync,
 * close, rename, then fsync the folder, and the first step that fails ends it with an error text.
 * TempPrefix ties creation to RemoveStaleTempFiles, which finds leftovers by the same prefix.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace bh {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

}  // namespace

// dir_ is declared before path_, so it reads the parameter before the move empties it. A bare
// "save.json" has no parent and gives ".".
AtomicFileWriter::AtomicFileWriter(fs::path path)
    : dir_(path.parent_path().empty() ? fs::path(".") : path.parent_path()),
      path_(std::move(path)),
      salt_(std::random_device{}()) {}

std::string AtomicFileWriter::TempPrefix() const {
    return path_.filename().string() + ".tmp-";
}

// Returns the descriptor of a fresh temporary file (and its path), or -1 with errno set.
int AtomicFileWriter::CreateTempFile(fs::path& tmp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint64_t n = ++sequence_;
        const auto noise = static_cast<std::uint32_t>((salt_ ^ (n * 0x9e3779b97f4a7c15ull)) >> 16);
        tmp = dir_ / fmt::format("{}{}-{}-{:08x}", TempPrefix(), ::getpid(), n, noise);
        const int fd =
            ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try with the next sequence number; other
        // errors go straight to the caller.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool AtomicFileWriter::Write(const std::string& text, std::string& error) {
    fs::path tmp;
    // err is passed by value because unlink and formatting may change errno.
    auto fail = [&](const char* step, int err, bool removeTmp) {
        error = fmt::format("{} failed: {}", step, ErrnoText(err));
        if (removeTmp) {
            ::unlink(tmp.c_str());
        }
        return false;
    };
    const int fd = CreateTempFile(tmp);
    if (fd < 0) {
        return fail("creating the temporary file", errno, false);
    }
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int err = errno;
            ::close(fd);
            return fail("write", err, true);
        }
        // write may take only part: of 10000 bytes, 4096 written leaves 5904 for the next round.
        // Empty text skips the loop and gives an empty file.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("fsync", err, true);
    }
    if (::close(fd) != 0) {
        return fail("close", errno, true);
    }
    // The data is synced before this, so after a crash the target's name cannot lead to
    // half-written text.
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        return fail("rename", errno, true);
    }
    const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        // The target already holds the new text from here on, so false means only that its
        // durability is unconfirmed, and no temporary name is left to remove.
        return fail("open of the data folder", errno, false);
    }
    // Some file systems cannot sync a folder (EINVAL); the rename is then as durable as it gets.
    if (::fsync(dirFd) != 0 && errno != EINVAL) {
        const int err = errno;
        ::close(dirFd);
        return fail("fsync of the data folder", err, false);
    }
    ::close(dirFd);
    return true;
}

void AtomicFileWriter::RemoveStaleTempFiles() const {
    const std::string prefix = TempPrefix();
    const std::string legacy = path_.filename().string() + ".tmp";
    std::error_code ec;
    // A folder that can't be read ends the loop quietly through ec.
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 || name == legacy) {
            // unlink removes a symlink itself, never what it points at.
            ::unlink(it->path().c_str());
        }
    }
}

}  // namespace bh
