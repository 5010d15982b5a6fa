// The in-memory preference store tests use: the same rules as the file store (one value per key,
// kind replacement), no disk. Flush() always succeeds and is counted.
#pragma once

#include "platform/prefs.h"
#include "platform/prefs_state.h"

namespace bh {

class MemoryPreferenceStore final : public IPreferenceStore {
  public:
    bool HasKey(const std::string& key) const override { return state_.Has(key); }
    void DeleteKey(const std::string& key) override { state_.Delete(key); }
    void DeleteAll() override { state_.Clear(); }

    std::string GetString(const std::string& key, const std::string& fallback = "") const override {
        return state_.GetString(key, fallback);
    }
    int GetInt(const std::string& key, int fallback = 0) const override {
        return state_.GetInt(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback = 0) const override {
        return state_.GetFloat(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        state_.SetString(key, value);
    }
    void SetInt(const std::string& key, int value) override { state_.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { state_.SetFloat(key, value); }

    bool Flush() override {
        ++flushCount_;
        return true;
    }

    int FlushCount() const { return flushCount_; }
    const PreferenceState& State() const { return state_; }

  private:
    PreferenceState state_;
    int flushCount_ = 0;
};

}  // namespace bh
