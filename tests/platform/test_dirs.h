// Test helper: a fresh folder under the test temporary directory, removed with its contents.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace bh::test {

class ScopedTempDir {
  public:
    ScopedTempDir() {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer.
        std::string pattern = testing::TempDir() + "bh-test-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data())) {
            path_ = made;
        } else {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
    }
    ~ScopedTempDir() {
        std::error_code ec;
        // The error_code form reports a failed removal through ec instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder, perhaps while the other object still uses it.
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace bh::test
