// The values of a preference store, shared by the in-memory and the file store.
//
// Rules: one value per key. The three kinds are kept apart as the stored file keeps them, but
// setting a key of one kind removes the key from the other two (the new kind replaces the old),
// so a key never holds two values. A getter of another kind than the key's returns the fallback.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace bh {

struct PreferenceState {
    template <class T>
    using Map = std::map<std::string, T, std::less<>>;

    Map<std::string> strings;
    Map<int> ints;
    Map<float> floats;

    bool Has(const std::string& key) const {
        return strings.count(key) || ints.count(key) || floats.count(key);
    }
    // True when something was removed.
    bool Delete(const std::string& key) {
        bool removed = strings.erase(key) > 0;
        removed = ints.erase(key) > 0 || removed;
        removed = floats.erase(key) > 0 || removed;
        return removed;
    }
    // True when something was removed.
    bool Clear() {
        const bool any = !strings.empty() || !ints.empty() || !floats.empty();
        strings.clear();
        ints.clear();
        floats.clear();
        return any;
    }

    std::string GetString(const std::string& key, const std::string& fallback) const {
        auto it = strings.find(key);
        return it == strings.end() ? fallback : it->second;
    }
    int GetInt(const std::string& key, int fallback) const {
        auto it = ints.find(key);
        return it == ints.end() ? fallback : it->second;
    }
    float GetFloat(const std::string& key, float fallback) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }

    // The setters return true when the state changed (setting the value a key already holds is
    // no change). Floats compare by bits, so a NaN can be stored again and -0 replaces +0.
    bool SetString(const std::string& key, const std::string& value) {
        return Set(strings, key, value, [&](const std::string& old) { return old == value; });
    }
    bool SetInt(const std::string& key, int value) {
        return Set(ints, key, value, [&](int old) { return old == value; });
    }
    bool SetFloat(const std::string& key, float value);

  private:
    template <class T, class Same>
    bool Set(Map<T>& into, const std::string& key, const T& value, Same same) {
        auto it = into.find(key);
        if (it != into.end() && same(it->second)) {
            return false;
        }
        if constexpr (!std::is_same_v<T, std::string>) {
            strings.erase(key);
        }
        if constexpr (!std::is_same_v<T, int>) {
            ints.erase(key);
        }
        if constexpr (!std::is_same_v<T, float>) {
            floats.erase(key);
        }
        if (it != into.end()) {
            it->second = value;
        } else {
            into.emplace(key, value);
        }
        return true;
    }
};

inline bool PreferenceState::SetFloat(const std::string& key, float value) {
    return Set(floats, key, value, [&](float old) {
        return std::bit_cast<std::uint32_t>(old) == std::bit_cast<std::uint32_t>(value);
    });
}

}  // namespace bh
