// The key-value preference store: string, int and float values by key, a key test, delete and an
// explicit flush.
//
// Rules: the three kinds are separate namespaces of keys as the stored file keeps them, but a key
// test answers for any kind (HasKey) and DeleteKey removes the key from every kind. Setters never
// block on disk: the file store hands the new state to a background writer that coalesces writes;
// Flush() waits until everything set so far is on disk. Writes are atomic (temporary file, fsync,
// rename). A stored file that does not parse is moved aside, never deleted, and the store starts
// empty with a logged error.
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

    // Waits until every change so far is durable. Returns false when the write failed.
    virtual bool Flush() = 0;
};

// In-memory store for tests; counts flushes.
std::unique_ptr<IPreferenceStore> CreateMemoryPreferenceStore();

// The desktop store: <dataDir>/prefs.json, {"strings": {...}, "ints": {...}, "floats": {...}}.
// onFlushed (optional) runs on the main thread's side of Flush() after a successful write.
std::unique_ptr<IPreferenceStore> CreateFilePreferenceStore(const std::string& dataDir);

}  // namespace bh
