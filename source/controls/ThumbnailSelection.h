#pragma once
// The selection rules of a thumbnail grid without a window: the selected items in the order
// they were selected, the anchor of extended selections, the last selected item and the focus
// item, the user-level selection with Shift and Ctrl and the keyboard navigation. The grid
// applies the results: it repaints the listed items and sends one event per changed item.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class ThumbnailSelection {
public:
    /// What a user selection changed: `changed` in the order of the events to send (selected
    /// or deselected as the item is now), `repaint` every item whose look changed.
    struct Change {
        std::vector<int> changed;
        std::vector<int> repaint;
    };

    /// With multiple selection Shift extends and Ctrl toggles; without, every selection is single.
    void SetMultiple(bool multiple) { m_multiple = multiple; }
    bool IsMultiple() const { return m_multiple; }

    int GetCount() const { return static_cast<int>(m_order.size()); }
    int GetAnchor() const { return m_anchor; }
    int GetLastSelected() const { return m_lastSelected; }
    int GetFocusItem() const { return m_focusItem; }

    // Changes of the item list.
    /// One item added at the end; anchor, last selected and focus item become -1.
    void Appended();
    /// One item inserted before `position`; selected indices from there on move up by one;
    /// anchor, last selected and focus item become -1.
    void Inserted(int position);
    /// One item inserted before `position` (the count appends) while the list is in use:
    /// selected indices, anchor, last selected and focus item from there on move up by one.
    void InsertedKeepingMarks(int position);
    /// The item at `index` removed: it leaves the selection, later selected indices move down by
    /// one; anchor, last selected and focus item that were the item become -1 and those after it
    /// move down with their items.
    void Deleted(int index);
    /// Every item removed.
    void Cleared();

    // Selection by program code (no events).
    /// Adds the item to (or removes it from) the selection; anchor, last selected and focus item
    /// become the item. Returns the items to repaint (the item, and the previous focus item when
    /// that was another); nothing for an index out of range.
    std::vector<int> Select(int index, bool select);
    /// Deselects every item in ascending order; anchor, last selected and focus item end on the
    /// last index.
    void SelectNone();
    /// Selects every item in ascending order; the focus item becomes the last (-1 without items).
    void SelectAll();
    /// Empties the selection; anchor, last selected and focus item become -1.
    void ClearSelections();
    /// Makes `index` the focus item when it differs and is below the count; returns the previous
    /// focus item (-1 none) when it changed, else nothing.
    std::optional<int> SetFocusItem(int index);

    /// The user-level selection of item `index` (-1: none) with modifier flags (Shift 1, Ctrl 2).
    Change SelectWithFlags(int index, int flags);

    /// The target of a navigation key (wx key code) from the focus item, or the last selected item
    /// when there is none, for `columns` columns and `visibleRows` whole rows in view: 0 when
    /// there is no current item; -1 when the key moves nowhere or is not a navigation key.
    int KeyTarget(int keyCode, int columns, int visibleRows) const;
    /// Whether the key is one of the eight navigation keys.
    static bool IsNavigationKey(int keyCode);

    bool IsSelected(int index) const;
    /// The earliest selected item still selected; -1 when none.
    int GetSelection() const;
    /// The selected items in ascending order.
    std::vector<int> GetSelections() const;
    /// The selected items in the order they were selected.
    std::vector<int> GetSelectionOrder() const;
    int GetSelectedCount() const { return static_cast<int>(m_bySequence.size()); }

private:
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    void Add(int index);
    void Remove(int index);
    void RemoveAll();

    bool m_multiple = true;
    // Per item: 0 when not selected, else the sequence number of its selection; the map lists
    // the selected items by sequence number, which is the order of selection.
    std::vector<uint64_t> m_order;
    std::map<uint64_t, int> m_bySequence;
    uint64_t m_nextSequence = 1;
    int m_anchor = -1;
    int m_lastSelected = -1;
    int m_focusItem = -1;
};
