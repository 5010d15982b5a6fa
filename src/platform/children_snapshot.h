// A copy of a transform's children for a walk whose callbacks may change the list (the walk
// visits the children it started with): up to 16 are kept on the stack, so walking a hierarchy
// allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace bh {

class Transform;

namespace detail {

class ChildrenSnapshot {
  public:
    explicit ChildrenSnapshot(const std::vector<Transform*>& children) : size_(children.size()) {
        if (size_ <= kInline) {
            std::copy(children.begin(), children.end(), inline_.begin());
        } else {
            heap_.assign(children.begin(), children.end());
        }
    }
    Transform* const* begin() const { return size_ <= kInline ? inline_.data() : heap_.data(); }
    Transform* const* end() const { return begin() + size_; }

  private:
    static constexpr size_t kInline = 16;
    size_t size_;
    std::array<Transform*, kInline> inline_;
    std::vector<Transform*> heap_;
};

}  // namespace detail
}  // namespace bh
