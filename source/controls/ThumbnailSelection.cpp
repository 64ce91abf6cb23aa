/*
 * Tracks which items of a grid are selected and in what order, together with three marks: anchor,
 * last selected and focus item. m_order holds one entry per item: nonzero is the sequence number
 * of its selection, 0 means not selected. m_bySequence maps sequence numbers back to indices.
 * Appended, Inserted, InsertedKeepingMarks, Deleted and Cleared must follow every change to the
 * grid's items, or m_order's length stops matching the item count. Select and SelectWithFlags
 * return the items to repaint.
 */
#include "controls/ThumbnailSelection.h"

#include "controls/ThumbnailEvent.h"

#include <wx/defs.h>

#include <algorithm>

// Add and Remove do not check the index. Re-adding a selected item keeps its first sequence
// number.
void ThumbnailSelection::Add(int index) {
    if (m_order[index] != 0) return;
    m_order[index] = m_nextSequence;
    m_bySequence.emplace(m_nextSequence++, index);
}

void ThumbnailSelection::Remove(int index) {
    if (m_order[index] == 0) return;
    m_bySequence.erase(m_order[index]);
    m_order[index] = 0;
}

void ThumbnailSelection::RemoveAll() {
    // Resets only the selected entries instead of walking the whole vector.
    for (const auto& entry : m_bySequence) m_order[entry.second] = 0;
    m_bySequence.clear();
}

void ThumbnailSelection::Appended() {
    m_order.push_back(0);
    m_anchor = m_lastSelected = m_focusItem = -1;
}

void ThumbnailSelection::Inserted(int position) {
    position = std::clamp(position, 0, GetCount());
    m_order.insert(m_order.begin() + position, 0);
    for (auto& entry : m_bySequence)
        if (entry.second >= position) ++entry.second;
    m_anchor = m_lastSelected = m_focusItem = -1;
}

void ThumbnailSelection::InsertedKeepingMarks(int position) {
    position = std::clamp(position, 0, GetCount());
    m_order.insert(m_order.begin() + position, 0);
    for (auto& entry : m_bySequence)
        if (entry.second >= position) ++entry.second;
    // Example: inserting at 2 with the focus on 5 moves the focus to 6, so it stays on the same
    // item.
    for (int* mark : {&m_anchor, &m_lastSelected, &m_focusItem})
        if (*mark >= position) ++*mark;
}

void ThumbnailSelection::Deleted(int index) {
    // Example: deleting item 3 moves a mark on 5 to 4 and clears a mark on 3 to -1.
    for (int* mark : {&m_anchor, &m_lastSelected, &m_focusItem}) {
        if (*mark == index)
            *mark = -1;
        else if (*mark > index)
            --*mark;
    }
    if (!Valid(index)) return;
    // Remove must come before the erase, because it reads this item's own entry in m_order.
    Remove(index);
    m_order.erase(m_order.begin() + index);
    for (auto& entry : m_bySequence)
        if (entry.second > index) --entry.second;
}

void ThumbnailSelection::Cleared() {
    m_order.clear();
    m_bySequence.clear();
    m_anchor = m_lastSelected = m_focusItem = -1;
}

std::vector<int> ThumbnailSelection::Select(int index, bool select) {
    std::vector<int> repaint;
    if (!Valid(index)) return repaint;
    if (select)
        Add(index);
    else
        Remove(index);
    const int oldFocus = m_focusItem;
    // All three marks follow the index whether it is selected or deselected. The old focus item is
    // returned for repainting because it loses its focus mark.
    m_anchor = m_lastSelected = m_focusItem = index;
    repaint.push_back(index);
    if (oldFocus != index && Valid(oldFocus)) repaint.push_back(oldFocus);
    return repaint;
}

void ThumbnailSelection::SelectNone() {
    RemoveAll();
    if (GetCount() > 0) m_anchor = m_lastSelected = m_focusItem = GetCount() - 1;
}

void ThumbnailSelection::SelectAll() {
    for (int i = 0; i < GetCount(); ++i) Add(i);
    // With no items this sets every mark to -1.
    m_anchor = m_lastSelected = m_focusItem = GetCount() - 1;
}

void ThumbnailSelection::ClearSelections() {
    RemoveAll();
    m_anchor = m_lastSelected = m_focusItem = -1;
}

std::optional<int> ThumbnailSelection::SetFocusItem(int index) {
    // The old focus, which may be -1, is returned so the caller can repaint it; nothing is
    // returned when the focus does not change.
    if (index == m_focusItem || index < 0 || index >= GetCount()) return std::nullopt;
    const int old = m_focusItem;
    m_focusItem = index;
    return old;
}

ThumbnailSelection::Change ThumbnailSelection::SelectWithFlags(int index, int flags) {
    Change change;
    auto append = [&change](const std::vector<int>& items) {
        change.repaint.insert(change.repaint.end(), items.begin(), items.end());
    };
    // Every selected item leaves the selection with an event, in the order of selection.
    auto deselectAll = [&] {
        const std::vector<int> old = GetSelectionOrder();
        change.changed = old;
        append(old);
        RemoveAll();
    };
    // An index past the end changes nothing. A negative index clears the selection; without
    // multiple selection it falls to the last branch, which does the same.
    if (index >= GetCount()) return change;

    if (m_multiple && index < 0) {
        deselectAll();
    } else if (m_multiple && (flags & kThumbnailCtrl)) {
        append(Select(index, !IsSelected(index)));
        change.changed.push_back(index);
    } else if (m_multiple && (flags & kThumbnailShift)) {
        const int anchor = m_anchor;
        const std::vector<int> old = GetSelectionOrder();
        RemoveAll();
        // Example: anchor 2 and a shift-click on 5 add 2, 3 and 4 here, then Select adds 5. Items
        // of the old selection outside the range are only repainted, and `changed` lists the new
        // range.
        const bool walk = Valid(anchor) && anchor != index;
        if (walk) {
            const int step = anchor > index ? -1 : 1;
            for (int i = anchor; i != index; i += step) {
                Add(i);
                change.changed.push_back(i);
                change.repaint.push_back(i);
            }
        }
        for (int i : old)
            if (!IsSelected(i) && i != index) change.repaint.push_back(i);
        append(Select(index, true));
        change.changed.push_back(index);
        // Select moved the anchor to the clicked item; restoring it lets a further shift-click
        // extend from the same anchor.
        if (walk) m_anchor = anchor;
    } else {
        deselectAll();
        if (index >= 0) {
            append(Select(index, true));
            // `changed` already holds the clicked item when it was selected before, so it is not
            // listed twice.
            if (std::find(change.changed.begin(), change.changed.end(), index) == change.changed.end())
                change.changed.push_back(index);
        }
    }
    return change;
}

bool ThumbnailSelection::IsNavigationKey(int keyCode) {
    switch (keyCode) {
        case WXK_END:
        case WXK_HOME:
        case WXK_LEFT:
        case WXK_UP:
        case WXK_RIGHT:
        case WXK_DOWN:
        case WXK_PAGEUP:
        case WXK_PAGEDOWN:
            return true;
        default:
            return false;
    }
}

int ThumbnailSelection::KeyTarget(int keyCode, int columns, int visibleRows) const {
    const int count = GetCount();
    if (count == 0 || !IsNavigationKey(keyCode)) return -1;
    // The focus item wins over the last selected one; with neither, any navigation key targets
    // item 0.
    const int current = m_focusItem >= 0 ? m_focusItem : m_lastSelected;
    if (current < 0 || current >= count) return 0;
    columns = std::max(1, columns);
    // Example: 4 columns, 3 visible rows and the current item 5: Page Down goes to min(count - 1,
    // 17).
    const int page = columns * std::max(1, visibleRows);
    switch (keyCode) {
        case WXK_END: return count - 1;
        case WXK_HOME: return 0;
        // Left and Right cross row ends but stop at the first and last item, returning -1 there.
        case WXK_LEFT: return current - 1 >= 0 ? current - 1 : -1;
        case WXK_UP: return current - columns >= 0 ? current - columns : -1;
        case WXK_RIGHT: return current + 1 < count ? current + 1 : -1;
        case WXK_DOWN: return current + columns < count ? current + columns : -1;
        case WXK_PAGEUP: return std::max(0, current - page);
        case WXK_PAGEDOWN: return std::min(count - 1, current + page);
        default: return -1;
    }
}

bool ThumbnailSelection::IsSelected(int index) const { return Valid(index) && m_order[index] != 0; }

// The first entry of m_bySequence, that is the earliest selection still held.
int ThumbnailSelection::GetSelection() const { return m_bySequence.empty() ? -1 : m_bySequence.begin()->second; }

std::vector<int> ThumbnailSelection::GetSelections() const {
    std::vector<int> selected = GetSelectionOrder();
    std::sort(selected.begin(), selected.end());
    return selected;
}

std::vector<int> ThumbnailSelection::GetSelectionOrder() const {
    std::vector<int> order;
    order.reserve(m_bySequence.size());
    for (const auto& entry : m_bySequence) order.push_back(entry.second);
    return order;
}
