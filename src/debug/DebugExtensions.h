// Small debug helpers: a dictionary written as one line of text, and an in-place shuffle.
//
// Rules: ToDebugString writes "{" + the entries joined by "," + "}", each as key=value, in the
// dictionary's own order (a world key by its name); an empty one gives "{}". Shuffle is a
// Fisher-Yates shuffle from the last element down (for n from the size down to 2, k uniform in
// [0, n), elements k and n - 1 swapped) with a generator of its own, seeded in the second form;
// lists of fewer than two elements are left as they are.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/game_types.h"

namespace bh {

namespace detail {
inline std::string DebugText(WorldType w) {
    return std::string(WorldTypeName(w));
}
inline std::string DebugText(const std::string& s) {
    return s;
}
template <class T>
requires std::is_arithmetic_v<T> std::string DebugText(T v) {
    return std::to_string(v);
}
}  // namespace detail

template <class Map>
std::string ToDebugString(const Map& map) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) {
            out += ",";
        }
        first = false;
        out += detail::DebugText(key) + "=" + detail::DebugText(value);
    }
    return out + "}";
}

template <class T>
void Shuffle(std::vector<T>& list, std::mt19937& rng) {
    for (size_t n = list.size(); n >= 2; --n) {
        std::uniform_int_distribution<size_t> pick(0, n - 1);
        std::swap(list[pick(rng)], list[n - 1]);
    }
}

template <class T>
void Shuffle(std::vector<T>& list, uint32_t seed) {
    std::mt19937 rng(seed);
    Shuffle(list, rng);
}

template <class T>
void Shuffle(std::vector<T>& list) {
    std::mt19937 rng(std::random_device{}());
    Shuffle(list, rng);
}

}  // namespace bh
