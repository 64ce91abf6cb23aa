/*
 * Implements the collection's undo records: captures copies of items and their indices from the
 * owning IconCollection, then replays them through the owner by operation. Undo and Redo combine
 * three helpers, DeleteAt, InsertCopies and AssignAt. Each helper skips indices at or past the
 * owner's current count, and each leaves the touched items selected. Deleting runs from the
 * highest index down, and inserting runs from the lowest up. Given ascending indices, every
 * remaining index therefore still names the intended position.
 */
#include "library/CollectionUndo.h"

#include "library/IconCollection.h"

CollectionUndoRecord::CollectionUndoRecord(IconCollection& owner, int32_t operation)
    : m_owner(owner), m_operation(operation) {}

void CollectionUndoRecord::CaptureSelection() { m_selection = m_owner.GetSelections(); }

void CollectionUndoRecord::CaptureSelectedAsBefore() {
    m_before.clear();
    // The vector holds copies, so later edits to the live items leave the before state untouched.
    for (size_t index : m_selection) m_before.push_back(m_owner.GetItem(index));
}

void CollectionUndoRecord::CaptureBefore() {
    CaptureSelection();
    CaptureSelectedAsBefore();
}

void CollectionUndoRecord::CaptureAfter() {
    m_after.clear();
    m_afterIndices.clear();
    for (size_t index : m_selection) {
        // Indices now past the end are left out. m_afterIndices records the ones kept, so items
        // and indices stay paired.
        if (index >= m_owner.GetCount()) continue;
        m_after.push_back(m_owner.GetItem(index));
        m_afterIndices.push_back(index);
    }
}

void CollectionUndoRecord::CaptureBlock(size_t first, size_t count) {
    m_after.clear();
    m_afterIndices.clear();
    // Stops at the collection's end. Example: first 3, count 4, five items captures indices 3 and
    // 4 only.
    for (size_t index = first; index < first + count && index < m_owner.GetCount(); ++index) {
        m_after.push_back(m_owner.GetItem(index));
        m_afterIndices.push_back(index);
    }
}

void CollectionUndoRecord::CaptureInserted(size_t first, size_t count) { CaptureBlock(first, count); }

void CollectionUndoRecord::CaptureRange(size_t first, size_t count) { CaptureBlock(first, count); }

void CollectionUndoRecord::CaptureDeleted() {
    CaptureSelection();
    m_after.clear();
    // For a delete, the after items are the items about to go, at their current indices, so Undo
    // can put them back there.
    m_afterIndices = m_selection;
    for (size_t index : m_selection) m_after.push_back(m_owner.GetItem(index));
}

void CollectionUndoRecord::DeleteAt(const std::vector<size_t>& indices) {
    // Deleting from the highest index down keeps lower indices valid. Example: {1, 3} deletes 3,
    // then 1.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        if (*it < m_owner.GetCount()) m_owner.DeleteItem(*it);
}

void CollectionUndoRecord::InsertCopies(const std::vector<CollectionItem>& items, const std::vector<size_t>& indices) {
    // Items and indices are paired up to the shorter list. The index InsertItem returns is the one
    // selected.
    for (size_t i = 0; i < items.size() && i < indices.size(); ++i) {
        const size_t at = m_owner.InsertItem(items[i], int(indices[i]));
        m_owner.Select(at);
    }
}

void CollectionUndoRecord::AssignAt(const std::vector<CollectionItem>& items, const std::vector<size_t>& indices) {
    // Only the reassigned items end up selected.
    m_owner.ClearSelection();
    for (size_t i = 0; i < items.size() && i < indices.size(); ++i) {
        const size_t index = indices[i];
        if (index >= m_owner.GetCount()) continue;
        // The stored copy carries its picture, so the item is repainted without rendering.
        m_owner.GetItem(index).Assign(items[i]);
        m_owner.ItemChanged(index, false);
        m_owner.Select(index);
    }
}

void CollectionUndoRecord::Undo() {
    switch (m_operation) {
        case kModify:
            // Modify: the before copies are written back over the items at the selected indices.
            AssignAt(m_before, m_selection);
            break;
        case kReorder:
            // Reorder: the block where the items now stand is removed, and the originals go back
            // at their old indices.
            DeleteAt(m_afterIndices);
            m_owner.ClearSelection();
            InsertCopies(m_before, m_selection);
            break;
        case kInsert:
            DeleteAt(m_afterIndices);
            m_owner.ClearSelection();
            // Insert: after removing the new items, the earlier selection is restored where it
            // still lies within the collection.
            for (auto it = m_selection.rbegin(); it != m_selection.rend(); ++it)
                if (*it < m_owner.GetCount()) m_owner.Select(*it);
            break;
        case kDelete:
            m_owner.ClearSelection();
            // Delete: the removed copies go back at the indices they were taken from.
            InsertCopies(m_after, m_afterIndices);
            break;
        default: break;
    }
}

void CollectionUndoRecord::Redo() {
    switch (m_operation) {
        case kModify:
            AssignAt(m_after, m_afterIndices);
            break;
        case kReorder:
            // Reorder: the items at their old indices are removed, then the after copies are
            // inserted at their new block.
            DeleteAt(m_selection);
            m_owner.ClearSelection();
            InsertCopies(m_after, m_afterIndices);
            break;
        case kInsert:
            m_owner.ClearSelection();
            InsertCopies(m_after, m_afterIndices);
            break;
        case kDelete: {
            const size_t first = m_afterIndices.empty() ? 0 : m_afterIndices.front();
            DeleteAt(m_afterIndices);
            m_owner.ClearSelection();
            // Selects the item that moved into the first deleted place, or the last item when that
            // place is gone. Example: deleting 4 and 5 of six items leaves four, so index 3 is
            // selected.
            if (m_owner.GetCount() > 0) m_owner.Select(std::min(first, m_owner.GetCount() - 1));
            break;
        }
        default: break;
    }
}
