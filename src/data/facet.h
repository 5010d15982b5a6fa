// The shape every facet service of the save record follows: it holds a reference to the shared
// record (never a copy) and a callback that writes the whole record; it never loads or stores
// the record itself.
//
// Rules: a saving setter stores and then calls Save(); a non-saving one only stores, and its
// change reaches the store with the next save of any kind. Lists and maps handed out are the
// record's own; callers may change them in place.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "data/game_data_dto.h"

namespace bh {

using SaveAllCallback = std::function<void()>;

class FacetBase {
  public:
    FacetBase(const FacetBase&) = delete;
    FacetBase& operator=(const FacetBase&) = delete;

  protected:
    FacetBase(GameDataDto& data, SaveAllCallback saveAll)
        : data_(data), saveAll_(std::move(saveAll)) {}
    ~FacetBase() = default;

    void Save() {
        if (saveAll_) {
            saveAll_();
        }
    }

    GameDataDto& data_;
    SaveAllCallback saveAll_;
};

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Appends when absent; returns whether it was appended.
template <class T>
bool AddUnique(std::vector<T>& list, const T& value) {
    if (Contains(list, value)) {
        return false;
    }
    list.push_back(value);
    return true;
}

// Counters and balances stop at the int range instead of wrapping.
inline int32_t AddSaturated(int32_t a, int32_t b) {
    int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace bh
