// The selection rules without a window: Shift and Ctrl, the events they send, the anchor and
// focus marks through list changes, and keyboard navigation.

#include "controls/ThumbnailEvent.h"
#include "controls/ThumbnailSelection.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <string>
#include <vector>

namespace {

// Builds a list of count items by announcing each one as appended, so every case starts with
// nothing selected (the focus test checks that GetSelections is empty). multiple decides whether
// Shift and Ctrl may extend the selection.
ThumbnailSelection Items(int count, bool multiple = true) {
    ThumbnailSelection selection;
    selection.SetMultiple(multiple);
    for (int i = 0; i < count; ++i) selection.Appended();
    return selection;
}

/// The events of a change as text: "+3" selected, "-3" deselected, in sending order.
std::string Events(const ThumbnailSelection& selection, const ThumbnailSelection::Change& change) {
    // The sign is read from the selection after the change. An item listed in changed therefore
    // shows "+" whenever it ends up selected, even if it was selected before, as the plain-click
    // and Shift cases expect.
    std::string text;
    for (int i : change.changed) text += (selection.IsSelected(i) ? " +" : " -") + std::to_string(i);
    return text;
}

// Lists the selection in the order the items were selected, not by index. After SelectAll, the
// items that were already selected stay in front.
std::string Order(const ThumbnailSelection& selection) {
    std::string text;
    for (int i : selection.GetSelectionOrder()) text += " " + std::to_string(i);
    return text;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// One click: index -1 is a click on empty space, and flags combine kThumbnailShift and
// kThumbnailCtrl.
struct Step {
    int index, flags;
};

TEST(ThumbnailSelection, UserSelectionsSendOneEventPerChangedItem) {
    constexpr int S = kThumbnailShift, C = kThumbnailCtrl;
    struct Case {
        const char* what;
        std::vector<int> before;  ///< Select(i, true) in this order, no events
        bool appendAfter;         ///< an Append after those (anchor, last and focus become -1)
        std::vector<Step> clicks; ///< the last one is checked
        std::string events, order;
        int anchor;
        bool multiple = true;
    } cases[] = {
        {"empty space deselects all, in selection order", {3, 1}, false, {{-1, 0}}, " -3 -1", "", 1},
        {"plain click on a selected item among others", {5, 1, 3}, false, {{1, 0}}, " -5 +1 -3", " 1", 1},
        {"plain click elsewhere", {2}, false, {{4, 0}}, " -2 +4", " 4", 4},
        {"ctrl toggles on", {2}, false, {{4, C}}, " +4", " 2 4", 4},
        {"ctrl toggles off", {2, 4}, false, {{4, C}}, " -4", " 2", 4},
        {"ctrl+shift toggles, toggle wins", {2}, false, {{4, C | S}}, " +4", " 2 4", 4},
        {"shift from anchor 2 to 5", {2}, false, {{5, S}}, " +2 +3 +4 +5", " 2 3 4 5", 2},
        {"shift backwards from 5 to 2", {5}, false, {{2, S}}, " +5 +4 +3 +2", " 5 4 3 2", 5},
        {"a second shift-click shrinks from the same anchor", {2}, false, {{5, S}, {3, S}}, " +2 +3", " 2 3", 2},
        {"shift on the anchor itself", {2}, false, {{2, S}}, " +2", " 2", 2},
        {"shift without an anchor selects only the item", {1, 2}, true, {{4, S}}, " +4", " 4", 4},
        {"single selection ignores shift", {2}, false, {{5, S}}, " -2 +5", " 5", 5, false},
        {"single selection ignores ctrl", {2}, false, {{5, C}}, " -2 +5", " 5", 5, false},
        {"single selection, empty space", {2}, false, {{-1, 0}}, " -2", "", 2, false},
    };
    // Each case starts from a fresh list of eight items. Only the change returned by the last
    // click is checked; earlier clicks just set up the anchor.
    for (const Case& c : cases) {
        ThumbnailSelection selection = Items(8, c.multiple);
        for (int i : c.before) selection.Select(i, true);
        if (c.appendAfter) selection.Appended();
        ThumbnailSelection::Change change;
        for (const Step& step : c.clicks) change = selection.SelectWithFlags(step.index, step.flags);
        EXPECT_EQ(Events(selection, change), c.events) << c.what;
        EXPECT_EQ(Order(selection), c.order) << c.what;
        EXPECT_EQ(selection.GetAnchor(), c.anchor) << c.what;
        // Every item whose look changed is repainted, with or without an event.
        for (int i : c.before) {
            if (!selection.IsSelected(i)) {
                EXPECT_TRUE(Contains(change.repaint, i)) << c.what << " item " << i;
            }
        }
        for (int i : change.changed) EXPECT_TRUE(Contains(change.repaint, i)) << c.what << " item " << i;
    }
}

TEST(ThumbnailSelection, ShrinkingShiftSelectionRepaintsDroppedItemsWithoutEvents) {
    // Item 2 is selected, then Shift-clicks on 5 and 3 shrink the range 2..5 to 2..3. Items 4 and
    // 5 lose their mark and must be repainted, but they get no event, and focus and last-selected
    // follow the click to 3.
    ThumbnailSelection selection = Items(8);
    selection.Select(2, true);
    selection.SelectWithFlags(5, kThumbnailShift);
    const ThumbnailSelection::Change change = selection.SelectWithFlags(3, kThumbnailShift);
    EXPECT_TRUE(Contains(change.repaint, 4));
    EXPECT_TRUE(Contains(change.repaint, 5));
    EXPECT_FALSE(Contains(change.changed, 4));
    EXPECT_FALSE(Contains(change.changed, 5));
    EXPECT_EQ(selection.GetFocusItem(), 3);
    EXPECT_EQ(selection.GetLastSelected(), 3);
}

TEST(ThumbnailSelection, MarksFollowListChanges) {
    // Selected 1, 4 and 6; anchor, last selected and focus as set below.
    auto make = [] {
        // Select(i, true) moves the anchor, last-selected and focus marks to i each time, so after
        // these three calls all three marks sit on 6.
        ThumbnailSelection s = Items(8);
        s.Select(1, true);
        s.Select(4, true);
        s.Select(6, true);  // anchor = last = focus = 6
        return s;
    };
    struct Case {
        const char* what;
        void (*change)(ThumbnailSelection&);
        std::string order;
        int anchor, last, focus, first;
    } cases[] = {
        {"delete before the marks moves them with their items", [](ThumbnailSelection& s) { s.Deleted(2); }, " 1 3 5", 5, 5, 5, 1},
        {"delete of the marked item clears the marks", [](ThumbnailSelection& s) { s.Deleted(6); }, " 1 4", -1, -1, -1, 1},
        {"delete after the marks leaves them", [](ThumbnailSelection& s) { s.Deleted(7); }, " 1 4 6", 6, 6, 6, 1},
        {"delete of a selected item", [](ThumbnailSelection& s) { s.Deleted(1); }, " 3 5", 5, 5, 5, 3},
        {"delete out of range", [](ThumbnailSelection& s) { s.Deleted(20); }, " 1 4 6", 6, 6, 6, 1},
        {"insert moves the selection, clears the marks", [](ThumbnailSelection& s) { s.Inserted(4); }, " 1 5 7", -1, -1, -1, 1},
        {"live insert before the marks moves them with their items", [](ThumbnailSelection& s) { s.InsertedKeepingMarks(4); }, " 1 5 7", 7, 7, 7, 1},
        {"live insert after the marks leaves them", [](ThumbnailSelection& s) { s.InsertedKeepingMarks(7); }, " 1 4 6", 6, 6, 6, 1},
        {"live append leaves the marks", [](ThumbnailSelection& s) { s.InsertedKeepingMarks(8); }, " 1 4 6", 6, 6, 6, 1},
        {"select none leaves the marks on the last index", [](ThumbnailSelection& s) { s.SelectNone(); }, "", 7, 7, 7, -1},
        {"clear selections", [](ThumbnailSelection& s) { s.ClearSelections(); }, "", -1, -1, -1, -1},
        {"select all", [](ThumbnailSelection& s) { s.SelectAll(); }, " 1 4 6 0 2 3 5 7", 7, 7, 7, 1},
        {"clear", [](ThumbnailSelection& s) { s.Cleared(); }, "", -1, -1, -1, -1},
        {"deselect keeps the marks on the item", [](ThumbnailSelection& s) { s.Select(4, false); }, " 1 6", 4, 4, 4, 1},
    };
    // Worked example: Deleted(2) moves items 4 and 6 down to 3 and 5, and the marks move from 6 to
    // 5. Inserted(4) moves them up to 5 and 7 but clears the marks, while InsertedKeepingMarks(4)
    // carries the marks to 7 with their item.
    for (const Case& c : cases) {
        ThumbnailSelection s = make();
        c.change(s);
        EXPECT_EQ(Order(s), c.order) << c.what;
        EXPECT_EQ(s.GetAnchor(), c.anchor) << c.what;
        EXPECT_EQ(s.GetLastSelected(), c.last) << c.what;
        EXPECT_EQ(s.GetFocusItem(), c.focus) << c.what;
        // GetSelection gives the first item in selection order, or -1 when nothing is selected;
        // that is why deleting item 1 makes it 3.
        EXPECT_EQ(s.GetSelection(), c.first) << c.what;
    }
}

TEST(ThumbnailSelection, FocusItemChangesOnlyToAnotherValidItem) {
    ThumbnailSelection s = Items(4);
    // SetFocusItem returns the previous focus item only when the focus really moves. The first
    // call reports -1 for "no focus before". Repeating 2, or asking for 4 (past the last of four
    // items), returns nullopt and leaves the focus as it was.
    EXPECT_EQ(s.SetFocusItem(2), std::optional<int>(-1));
    EXPECT_EQ(s.SetFocusItem(2), std::nullopt);
    EXPECT_EQ(s.SetFocusItem(4), std::nullopt);
    EXPECT_EQ(s.SetFocusItem(3), std::optional<int>(2));
    EXPECT_EQ(s.GetFocusItem(), 3);
    EXPECT_TRUE(s.GetSelections().empty());
}

TEST(ThumbnailSelection, NavigationKeysFromTheCurrentItem) {
    // Ten items in four columns (rows 0-3, 4-7 and the short row 8-9), one whole row in view.
    struct Case {
        // target is the index the key moves to, or -1 when it moves nowhere. With four columns and
        // one visible row, PageDown from 1 moves one row to 5, and from 8 it stops on the last
        // item 9. Down from 6 gives -1, and keys that do not navigate give -1.
        int key, current, target;
    } cases[] = {
        {WXK_DOWN, 5, 9},      {WXK_DOWN, 6, -1},     {WXK_DOWN, 7, -1},     // nothing below in the short row
        {WXK_UP, 9, 5},        {WXK_UP, 2, -1},       {WXK_LEFT, 0, -1},     {WXK_LEFT, 4, 3},
        {WXK_RIGHT, 9, -1},    {WXK_RIGHT, 3, 4},     {WXK_HOME, 7, 0},      {WXK_END, 1, 9},
        {WXK_PAGEDOWN, 8, 9},  {WXK_PAGEDOWN, 1, 5},  {WXK_PAGEUP, 2, 0},    {WXK_PAGEUP, 7, 3},
        {'A', 3, -1},          {WXK_RETURN, 3, -1},
        {WXK_DOWN, -1, 0},     {WXK_PAGEUP, -1, 0},   {WXK_END, -1, 0},       // no current item: the first
    };
    for (const Case& c : cases) {
        ThumbnailSelection s = Items(10);
        if (c.current >= 0) s.SetFocusItem(c.current);
        EXPECT_EQ(s.KeyTarget(c.key, 4, 1), c.target) << "key " << c.key << " from " << c.current;
    }
    // Without a focus item the last selected item is the current one; no visible rows count as one.
    ThumbnailSelection s = Items(10);
    // Item 6 is selected, so it is the last selected item. Focus then goes to 8 and is cleared
    // when 8 is deleted, leaving 6 as the current item.
    s.Select(6, true);
    s.SetFocusItem(8);
    s.Deleted(8);  // the focus item goes, the last selected item stays
    ASSERT_EQ(s.GetFocusItem(), -1);
    // With two columns and zero visible rows taken as one, PageUp from 6 goes back one row to 4.
    EXPECT_EQ(s.KeyTarget(WXK_PAGEUP, 2, 0), 4);
    // On an empty list, Down has no target.
    EXPECT_EQ(Items(0).KeyTarget(WXK_DOWN, 4, 1), -1);
}

}  // namespace
