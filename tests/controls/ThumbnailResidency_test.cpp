// Which thumbnails a grid renders and keeps: the load order of the view window (visible first,
// then read-ahead below and above) and the least-recently-shown pictures emptied beyond the
// byte budget, never those of the window.

#include "controls/ThumbnailResidency.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ThumbnailResidency, LoadOrderIsVisibleFirstThenReadAheadBelowThenAbove) {
    struct Case {
        const char* what;
        int first, end, columns, count, ahead, behind;
        std::vector<int> order;
    } cases[] = {
        {"top of a long grid: view, then two rows below", 0, 6, 3, 50000, 2, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"middle: view, rows below, then the nearest row above first",
         9, 12, 3, 50000, 1, 2, {9, 10, 11, 12, 13, 14, 6, 7, 8, 3, 4, 5}},
        {"bottom: read-ahead clipped to the count", 6, 8, 3, 8, 2, 1, {6, 7, 3, 4, 5}},
        {"band past the count is clipped", 3, 40, 4, 5, 2, 0, {3, 4}},
        {"no items", 0, 0, 4, 0, 2, 1, {}},
        {"zero columns count as one", 2, 3, 0, 10, 1, 1, {2, 3, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailResidency::LoadOrder(c.first, c.end, c.columns, c.count, c.ahead, c.behind), c.order)
            << c.what;
    // The window of a huge grid costs what the window holds, not what the grid holds.
    EXPECT_EQ(ThumbnailResidency::LoadOrder(49000, 49040, 8, 50000).size(), 40u + 8 * 3);
}

TEST(ThumbnailResidency, TrimEmptiesTheLeastRecentlyShownBeyondTheBudget) {
    int keys[10];
    ThumbnailResidency resident(400);
    for (int i = 0; i < 5; ++i) resident.Loaded(&keys[i], 100);  // 0 oldest .. 4 newest
    EXPECT_EQ(resident.Bytes(), 500u);
    resident.Touch(&keys[0]);  // shown again: now the newest
    resident.Touch(&keys[9]);  // holds nothing: no effect
    EXPECT_FALSE(resident.Holds(&keys[9]));
    EXPECT_EQ(resident.Trim(0), (std::vector<const void*>{&keys[1]}));
    EXPECT_EQ(resident.Bytes(), 400u);
    EXPECT_FALSE(resident.Holds(&keys[1]));

    // A reload replaces the old record; a load that gave nothing is not held.
    resident.Loaded(&keys[2], 250);
    EXPECT_EQ(resident.Bytes(), 550u);
    resident.Loaded(&keys[3], 0);
    EXPECT_FALSE(resident.Holds(&keys[3]));
    EXPECT_EQ(resident.Bytes(), 450u);
    // Order now, newest first: 2, 0, 4. Keeping the newest two protects them even over budget.
    resident.SetBudget(100);
    EXPECT_EQ(resident.Trim(2), (std::vector<const void*>{&keys[4]}));
    EXPECT_EQ(resident.Count(), 2u);
    EXPECT_EQ(resident.Bytes(), 350u);
    EXPECT_EQ(resident.Trim(1), (std::vector<const void*>{&keys[0]}));
    EXPECT_TRUE(resident.Holds(&keys[2]));

    resident.Forget(&keys[2]);
    resident.Forget(&keys[2]);
    EXPECT_EQ(resident.Count(), 0u);
    EXPECT_EQ(resident.Bytes(), 0u);
}

TEST(ThumbnailResidency, ScrollingThroughAHugeGridHoldsNoMoreThanTheBudget) {
    // Scroll a grid of 50,000 items row by row the way an idle handler sees it: touch the
    // window, load what it lacks, trim. What is held stays within the budget and the window is
    // always held.
    constexpr int kCount = 50000, kColumns = 10, kRows = 6;
    std::vector<char> items(kCount);
    std::vector<bool> held(kCount, false);
    ThumbnailResidency resident(300 * 1000);  // 300 pictures of 1,000 bytes
    size_t loads = 0;
    for (int top = 0; top + kRows * kColumns <= kCount; top += kColumns * 12) {
        const std::vector<int> order = ThumbnailResidency::LoadOrder(top, top + kRows * kColumns, kColumns, kCount);
        for (int index : order) resident.Touch(&items[size_t(index)]);
        for (int index : order) {
            if (held[size_t(index)]) continue;
            resident.Loaded(&items[size_t(index)], 1000);
            held[size_t(index)] = true;
            ++loads;
        }
        for (const void* key : resident.Trim(order.size())) held[size_t(static_cast<const char*>(key) - items.data())] = false;
        ASSERT_LE(resident.Bytes(), resident.GetBudget());
        for (int index : order) ASSERT_TRUE(held[size_t(index)]) << index;
    }
    EXPECT_EQ(size_t(std::count(held.begin(), held.end(), true)), resident.Count());
    EXPECT_LT(loads, size_t(kCount)) << "rows skipped by the scroll never load";
}

}  // namespace
