// The grid's geometry without a window: sizes, hit test, visibility, painted rows and scrolling.

#include "controls/ThumbnailLayout.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>

namespace {

/// A layout of 40 x 40 images, margin 16, spacing 3 and 10-pixel label lines: cells of
/// 72 x 76 pixels, a step of 75 across and 79 down.
ThumbnailLayout Grid(wxSize client) {
    ThumbnailLayout layout;
    layout.SetImageSize(wxSize(40, 40));
    layout.SetMargin(16);
    layout.SetSpacing(3);
    layout.Recalculate(10);
    layout.SetClientSize(client);
    return layout;
}

TEST(ThumbnailLayout, ImageSidesAreRaisedToTheMinimumBeforeScaling) {
    struct Case {
        double scale;
        wxSize asked, image;
    } cases[] = {
        {1.0, {30, 20}, {40, 40}}, {1.0, {100, 50}, {100, 50}}, {1.0, {40, 41}, {40, 41}},
        {1.5, {30, 30}, {60, 60}}, {1.5, {81, 100}, {121, 150}}, {0.75, {30, 90}, {40, 90}},
    };
    const double saved = gDpiScale;
    for (const Case& c : cases) {
        gDpiScale = c.scale;
        ThumbnailLayout layout;
        layout.SetImageSize(c.asked);
        layout.SetMargin(16);
        layout.Recalculate(12);
        EXPECT_EQ(wxSize(layout.GetImageWidth(), layout.GetImageHeight()), c.image) << c.scale << " " << c.asked.x;
        EXPECT_EQ(layout.GetCellWidth(), c.image.x + 32);
        EXPECT_EQ(layout.GetCellHeight(), 16 + c.image.y + 24);
        EXPECT_EQ(layout.GetTextHeight(), 24);
    }
    gDpiScale = saved;
}

TEST(ThumbnailLayout, RectanglesColumnsAndHitTest) {
    // 310 pixels hold four steps of 75; a client narrower than one cell still has one column.
    EXPECT_EQ(Grid({310, 400}).Columns(), 4);
    EXPECT_EQ(Grid({20, 400}).Columns(), 1);
    EXPECT_EQ(Grid({0, 0}).Columns(), 1);
    EXPECT_EQ(Grid({310, 400}).VisibleRows(), 5);

    const ThumbnailLayout grid = Grid({310, 400});
    EXPECT_EQ(grid.ItemRect(0), wxRect(3, 3, 72, 76));
    EXPECT_EQ(grid.ItemRect(5), wxRect(78, 82, 72, 76));
    EXPECT_EQ(grid.ImageRect(5), wxRect(78 + 16, 82 + 8, 40, 40));

    struct Hit {
        wxPoint point;
        int viewTop, count, index;
    } hits[] = {
        {{3, 3}, 0, 10, 0},      {{74, 78}, 0, 10, 0},   // both corners of the first cell
        {{76, 40}, 0, 10, -1},                            // the gap between two cells
        {{2, 40}, 0, 10, -1},                             // the spacing at the left edge
        {{80, 90}, 0, 10, 5},    {{80, 90}, 0, 5, -1},    // a cell that exists only with enough items
        {{80, 11}, 79, 10, 5},                            // scrolled down by one row
        {{305, 40}, 0, 10, -1},                           // right of the last column
        {{10, 400}, 0, 100, 20},                          // row 5
    };
    for (const Hit& h : hits)
        EXPECT_EQ(grid.HitTest(h.point, h.viewTop, h.count), h.index) << h.point.x << "," << h.point.y << " top " << h.viewTop;
}

TEST(ThumbnailLayout, ScrollUnitsRoundDownByTenAndPositionsAreClamped) {
    struct Case {
        int count, total, units;
    } cases[] = {
        {0, 0, 0},      {1, 82, 8},      {4, 82, 8},   {5, 161, 16},  // 161 pixels: the last one stays out of reach
        {12, 240, 24},  {13, 319, 31},   {400, 7903, 790},
    };
    const ThumbnailLayout grid = Grid({310, 200});
    for (const Case& c : cases) {
        EXPECT_EQ(grid.TotalHeight(c.count), c.total) << c.count;
        EXPECT_EQ(grid.ScrollUnits(c.count), c.units) << c.count;
    }
    EXPECT_EQ(grid.ClampScrollY(50, 13), 11);  // (319 - 200) / 10
    EXPECT_EQ(grid.ClampScrollY(5, 13), 5);
    EXPECT_EQ(grid.ClampScrollY(5, 4), 0);     // the grid is lower than the view
    EXPECT_EQ(grid.ClampScrollY(-3, 400), 0);
}

TEST(ThumbnailLayout, VisibilityEdgesAndTheRowsOfABand) {
    const ThumbnailLayout grid = Grid({310, 100});
    // Row 1 spans 82..158; a view top of 158 still touches its bottom edge, 159 does not.
    EXPECT_TRUE(grid.IsVisible(4, 158));
    EXPECT_FALSE(grid.IsVisible(4, 159));
    // Row 2 starts at 161: visible while top + 100 >= 161.
    EXPECT_TRUE(grid.IsVisible(8, 61));
    EXPECT_FALSE(grid.IsVisible(8, 60));

    // The band's item range holds every visible item and no more than one row beyond each end.
    const int count = 1000;
    for (int top = 0; top < 3000; top += 7) {
        const auto [first, end] = grid.ItemsInBand(top, 100, count);
        for (int i = 0; i < count; ++i)
            if (grid.IsVisible(i, top)) {
                ASSERT_TRUE(i >= first && i < end) << "item " << i << " top " << top;
            }
        ASSERT_LE(end - first, (100 / 79 + 3) * grid.Columns()) << top;
    }
    EXPECT_EQ(grid.ItemsInBand(10000000, 100, count), std::make_pair(count, count));
    EXPECT_EQ(grid.ItemsInBand(0, 100, 0), std::make_pair(0, 0));
}

TEST(ThumbnailLayout, ScrollTargetsBringTheCellIn) {
    const ThumbnailLayout grid = Grid({310, 100});
    struct Case {
        int index, viewTop;
        bool topFirst;
        std::optional<int> top;
    } cases[] = {
        {0, 0, false, std::nullopt},  // in view
        {4, 0, false, 82 + 79 - 100}, // below: its bottom and one spacing at the view's bottom
        {4, 100, false, 82},          // above: its top at the view's top
        {4, 100, true, 82},
        {8, 0, true, 161 + 79 - 100},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.ScrollTopFor(c.index, c.viewTop, c.topFirst), c.top) << c.index;

    // A cell taller than the view: backward keys show its top, forward keys its bottom.
    const ThumbnailLayout low = Grid({310, 50});
    EXPECT_EQ(low.ScrollTopFor(4, 90, true), 82);
    EXPECT_EQ(low.ScrollTopFor(4, 90, false), 82 + 79 - 50);
}

}  // namespace
