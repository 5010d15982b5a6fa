/*
 * Checks the text form of ordered maps and the shuffling of vectors, with and without a seed.
 */
#include "debug/DebugExtensions.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "data/ordered_map.h"

namespace bh {
namespace {

TEST(DebugExtensionsTest, ToDebugStringWritesTheEntriesInTheirOrder) {
    OrderedMap<WorldType, int32_t> progress;
    EXPECT_EQ(ToDebugString(progress), "{}");
    progress[WorldType::House] = 3;
    progress[WorldType::Park] = 0;
    // Entries appear in insertion order, and a value of 0 is still written.
    EXPECT_EQ(ToDebugString(progress), "{House=3,Park=0}");
    OrderedMap<std::string, int32_t> tasks;
    tasks["jump"] = 7;
    EXPECT_EQ(ToDebugString(tasks), "{jump=7}");
}

TEST(DebugExtensionsTest, ShuffleKeepsTheElementsAndASeedRepeatsTheOrder) {
    std::vector<int> empty, one{4};
    // Lists of zero and one element are the edge cases: there is nothing to swap.
    Shuffle(empty, 1u);
    Shuffle(one, 1u);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{4});

    std::vector<int> a(20), b;
    for (int i = 0; i < 20; ++i) {
        a[size_t(i)] = i;
    }
    b = a;
    Shuffle(a, 42u);
    Shuffle(b, 42u);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(sorted[size_t(i)], i);
    }
    // Without a seed the order cannot be predicted, so only the elements are compared, after
    // sorting.
    std::vector<int> c = sorted;
    Shuffle(c);
    std::sort(c.begin(), c.end());
    EXPECT_EQ(c, sorted);
}

}  // namespace
}  // namespace bh
