// The order both maintenance commands sort by: equal to a stable sort by CompareText, also for
// texts that share long beginnings, differ only in case or hold NUL characters.
#include "wordlist/dictionary_maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "common/strings.h"

namespace letterloom {
namespace {

std::vector<std::uint32_t> StableOrder(const std::vector<std::string>& entries) {
    std::vector<std::uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return TextLess(entries[a], entries[b]);
    });
    return order;
}

TEST(SortedOrder, EqualsAStableSortByCompareText) {
    std::mt19937 random(8);
    const std::string letters("aAbB \0", 6);
    // Long shared beginnings make the sort go several windows of bytes deep.
    const std::vector<std::string> stems = {"", "OVERSTRE", "overstretchin", "UNDERSTANDINGLY_",
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"};
    for (int round = 0; round < 600; ++round) {
        std::vector<std::string> entries(static_cast<std::size_t>(random() % 50));
        for (std::string& e : entries) {
            e = stems[random() % stems.size()];
            for (int n = static_cast<int>(random() % 20); n > 0; --n)
                e.push_back(letters[random() % letters.size()]);
        }
        std::vector<bool> equal;
        const std::vector<std::uint32_t> order = SortedOrder(LineList::FromVector(entries), &equal);
        ASSERT_EQ(order, StableOrder(entries));
        ASSERT_EQ(equal.size(), order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            ASSERT_EQ(equal[k], k > 0 && CompareText(entries[order[k - 1]], entries[order[k]]) == 0)
                << k;
        }
    }
    // In order already, in reverse, all equal.
    const std::vector<std::string> sorted = {"", "A", "AB", "ABCDEFGHIJ", "ABCDEFGHIJK", "B"};
    EXPECT_EQ(SortedOrder(LineList::FromVector(sorted)), StableOrder(sorted));
    std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
    EXPECT_EQ(SortedOrder(LineList::FromVector(reversed)), StableOrder(reversed));
    const std::vector<std::string> same(5, std::string(100, 'x'));
    EXPECT_EQ(SortedOrder(LineList::FromVector(same)), StableOrder(same));
}

}  // namespace
}  // namespace letterloom
