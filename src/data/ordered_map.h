// A small key-to-value table that keeps its entries in insertion order, for the save record's
// maps: the stored text lists entries in that order, so a record read and written again gives
// the same text. Look-ups are linear; the record's tables hold a few dozen entries at most.
//
// Rules: keys are unique; assigning to an existing key keeps its position; erasing keeps the
// order of the rest.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace bh {

template <class K, class V>
class OrderedMap {
  public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& kv : init) {
            (*this)[kv.first] = kv.second;
        }
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator find(const K& key) {
        return std::find_if(begin(), end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(begin(), end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // The entry for key, added with a default value when absent.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end()) {
            return it->second;
        }
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    // Adds the entry when the key is absent; returns whether it was added.
    bool insert(const K& key, V value) {
        if (contains(key)) {
            return false;
        }
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // The value, or fallback when absent.
    V Get(const K& key, V fallback = V{}) const {
        auto it = find(key);
        return it == end() ? fallback : it->second;
    }
    bool erase(const K& key) {
        auto it = find(key);
        if (it == end()) {
            return false;
        }
        entries_.erase(it);
        return true;
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
        return a.entries_ == b.entries_;
    }

  private:
    std::vector<value_type> entries_;
};

}  // namespace bh
