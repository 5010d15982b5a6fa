// The key-value preference store: string, int and float values by key, a key test, delete and an
// explicit flush.
//
// Rules: one value per key, as on the phone. The three kinds are kept apart as the stored file
// keeps them; setting a key of one kind replaces a value of another kind under that key, a getter
// of another kind than the key's returns its fallback, HasKey answers for any kind and DeleteKey
// removes the key from every kind. All calls come from the main thread.
// Setters never block on disk: the file store hands a snapshot of the new state to one background
// writer that coalesces writes (only the newest state is written); Flush() waits until everything
// set so far is on disk. Writes are atomic (a temporary file unique to the write and created
// exclusively, so nothing already at its name is followed or overwritten; fsync, rename, fsync of
// the folder), so a crash leaves either the old or the new file, never a torn one. A stored file
// that does not parse (any error of the JSON reader, a number too large for a double included) is
// moved aside, never deleted, and the store starts empty with a logged error naming the file and
// where it failed. A key stored under two kinds in the file keeps its text (else its float), with
// a logged error. The store does not lock its folder: one process per data folder is the caller's
// rule (platform/data_folder_lock.h), and temporary files of an earlier, killed run are removed
// when the store opens.
// Strings are UTF-8; floats read back bit-identical; a non-finite float is kept in memory but
// written as 0 (JSON has no NaN or infinity) with a logged warning.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace bh {

class IPreferenceStore {
  public:
    virtual ~IPreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    virtual std::string GetString(const std::string& key,
                                  const std::string& fallback = "") const = 0;
    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;

    // Waits until every change so far is durable. Returns false when the write failed (the
    // failure is logged; the next Flush() tries again).
    virtual bool Flush() = 0;
};

// In-memory store for tests (platform/prefs_memory.h has the class, which counts flushes).
std::unique_ptr<IPreferenceStore> CreateMemoryPreferenceStore();

// The desktop store: <dataDir>/prefs.json, {"strings": {...}, "ints": {...}, "floats": {...}};
// the folder is created when missing and the file is loaded at once.
// onFlushed (optional) runs inside Flush(), on the caller's thread, after every successful Flush()
// (never from the destructor's final flush).
std::unique_ptr<IPreferenceStore> CreateFilePreferenceStore(const std::string& dataDir,
                                                            std::function<void()> onFlushed = {});

}  // namespace bh
