/*
 * Tests the helpers that spread work over threads. RunParts calls a function once for each part
 * index, and PartsFor and PartBegin decide how many parts a list of items gets and where each part
 * starts.
 */
#include "anagram/work_split.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace letterloom {
namespace {

TEST(WorkSplit, EveryPartRunsOnceAndAnErrorComesBackAfterAll) {
    std::vector<std::atomic<int>> runs(5);
    RunParts(5, [&](int part) { ++runs[static_cast<std::size_t>(part)]; });
    for (const std::atomic<int>& r : runs)
        EXPECT_EQ(r.load(), 1);

    std::atomic<int> done{0};
    // Part 2 throws, yet all four parts still run before RunParts rethrows the error.
    EXPECT_THROW(RunParts(4,
                          [&](int part) {
                              ++done;
                              if (part == 2)
                                  throw std::runtime_error("part 2");
                          }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 4);
}

TEST(WorkSplit, PartsCoverTheItemsInOrder) {
    EXPECT_EQ(PartsFor(100, 4, 64), 1);  // too few items to share
    EXPECT_EQ(PartsFor(1000, 4, 64), 4);
    // The third argument bounds the part count by item count: 200 / 64 rounds down to 3, below the
    // 8 offered, and 100 / 64 gives 1.
    EXPECT_EQ(PartsFor(200, 8, 64), 3);
    EXPECT_EQ(PartsFor(1000, 1, 64), 1);
    for (int parts : {1, 3, 7}) {
        EXPECT_EQ(PartBegin(100, parts, 0), 0u);
        EXPECT_EQ(PartBegin(100, parts, parts), 100u);
        for (int k = 0; k < parts; ++k) {
            // Parts are contiguous and differ in size by at most one. For example, 100 items in 7
            // parts give sizes of 14 or 15.
            const std::size_t size = PartBegin(100, parts, k + 1) - PartBegin(100, parts, k);
            EXPECT_GE(size, 100u / static_cast<std::size_t>(parts));
            EXPECT_LE(size, 100u / static_cast<std::size_t>(parts) + 1);
        }
    }
}

}  // namespace
}  // namespace letterloom
