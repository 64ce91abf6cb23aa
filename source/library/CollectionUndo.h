#pragma once
// One undo step of a collection: the operation, the selection when it was made, and copies of the
// items before and after the edit (never references to live items). Copies share the live items'
// thumbnails, so an item put back shows its picture without rendering.
//
// Editing operations make the record before changing anything (IconCollection::NewUndoRecord,
// which captures the selection), capture the before state (modify) or the deleted items (delete)
// before the change, change the collection, then capture the after state (modify) or the block of
// new items (insert, reorder, move).

#include "library/CollectionItem.h"

#include <cstdint>
#include <vector>

class IconCollection;

class CollectionUndoRecord {
public:
    enum Operation : int32_t { kModify = 1, kReorder = 2, kInsert = 4, kDelete = 5 };

    CollectionUndoRecord(IconCollection& owner, int32_t operation);

    int32_t GetOperation() const { return m_operation; }
    const std::vector<size_t>& GetSelection() const { return m_selection; }
    const std::vector<CollectionItem>& GetBeforeItems() const { return m_before; }
    const std::vector<CollectionItem>& GetAfterItems() const { return m_after; }
    const std::vector<size_t>& GetAfterIndices() const { return m_afterIndices; }

    /// The owner's selected indices, ascending.
    void CaptureSelection();
    /// Modify: the selection again and copies of the selected items as the before items.
    void CaptureBefore();
    /// Modify: copies of the items at the selection indices as the after items.
    void CaptureAfter();
    /// Insert: copies of count items from first on, with their indices.
    void CaptureInserted(size_t first, size_t count);
    /// Reorder or move: the block where the items now stand.
    void CaptureRange(size_t first, size_t count);
    /// Delete (before deleting): the selection and copies of the selected items with their indices.
    void CaptureDeleted();
    /// Reorder or move (when the record is made): copies of the selected items as before items.
    void CaptureSelectedAsBefore();

    void Undo();
    void Redo();

private:
    void CaptureBlock(size_t first, size_t count);
    void DeleteAt(const std::vector<size_t>& indices);
    void AssignAt(const std::vector<CollectionItem>& items, const std::vector<size_t>& indices);
    void InsertCopies(const std::vector<CollectionItem>& items, const std::vector<size_t>& indices);

    IconCollection& m_owner;
    int32_t m_operation;
    std::vector<size_t> m_selection;
    std::vector<CollectionItem> m_before;
    std::vector<CollectionItem> m_after;
    std::vector<size_t> m_afterIndices;
};
