/*
 * Keeps the items of one collection document as shared records, with a selection vector kept index
 * for index beside them, a lazily built count of the resource identifiers and values in use, the
 * editing operations and an undo stack. Each edit reads the selection and opens a record through
 * NewUndoRecord, which must come before any change because it captures the selection. It then
 * changes items only through InsertItem, DeleteItem and ItemChanged, which tell the observer and
 * keep or drop the identifier index. Finally it captures the after state and, for most operations,
 * sets the modified flag.
 */
#include "library/IconCollection.h"

#include <cctype>

#include <wx/xml/xml.h>

#include <algorithm>

namespace {

// Both roots carry Icon elements; the overlay root is handled on its own path in DropXml.
bool IsIconRoot(const wxString& root) { return root == kIconCollectionRoot || root == kIconListRoot; }

}  // namespace

// ---- Items ------------------------------------------------------------------------------------

size_t IconCollection::InsertItem(const CollectionItem& item, int position) {
    // A negative position or one past the end appends; with 5 items, position 7 gives index 5.
    const size_t index = position < 0 || size_t(position) >= m_items.size() ? m_items.size() : size_t(position);
    m_items.insert(m_items.begin() + index, std::make_shared<CollectionItem>(item));
    // The new slot in m_selected keeps it the same length as m_items, so the new item starts
    // unselected.
    m_selected.insert(m_selected.begin() + index, 0);
    // An insert only raises counts, so a valid index stays valid. When it is invalid, the next
    // EnsureIndex counts this item anyway.
    if (m_indexValid) IndexAdd(item);
    if (m_observer) m_observer->ItemInserted(index);
    return index;
}

void IconCollection::DeleteItem(size_t index) {
    // An index out of range is ignored without telling the observer.
    if (index >= m_items.size()) return;
    m_items.erase(m_items.begin() + index);
    m_selected.erase(m_selected.begin() + index);
    // Counts are not lowered here. The whole index, with its hints, is rebuilt on the next lookup,
    // because a removal can free a value below m_freeValueHint.
    m_indexValid = false;
    if (m_observer) m_observer->ItemRemoved(index);
}

void IconCollection::ItemChanged(size_t index, bool reload) {
    // The index is dropped even for an out-of-range index, but only an existing item is reported
    // to the observer.
    m_indexValid = false;
    if (m_observer && index < m_items.size()) m_observer->ItemChanged(index, reload);
}

// ---- Selection --------------------------------------------------------------------------------

std::vector<size_t> IconCollection::GetSelections() const {
    std::vector<size_t> result;
    // Indices come out in ascending order; DeleteSelection, SortByName, DropXml and
    // GetPastePosition rely on front being the lowest and back the highest.
    for (size_t i = 0; i < m_selected.size(); ++i)
        if (m_selected[i]) result.push_back(i);
    return result;
}

void IconCollection::Select(size_t index, bool select) {
    if (index < m_selected.size()) m_selected[index] = select ? 1 : 0;
}

void IconCollection::ClearSelection() { std::fill(m_selected.begin(), m_selected.end(), 0); }

void IconCollection::SelectAll() { std::fill(m_selected.begin(), m_selected.end(), 1); }

void IconCollection::SetSelections(const std::vector<size_t>& indices) {
    ClearSelection();
    for (size_t index : indices) Select(index);
}

void IconCollection::SelectRange(size_t first, size_t count) {
    // Stops at the end of the list, so a count reaching past it selects only what exists.
    for (size_t i = first; i < first + count && i < m_selected.size(); ++i) m_selected[i] = 1;
}

void IconCollection::SetModified(bool modified) {
    m_modified = modified;
    // The observer is told even when the flag keeps its value.
    if (m_observer) m_observer->ModifiedChanged();
}

// ---- Resource identifiers ---------------------------------------------------------------------

void IconCollection::IndexAdd(const CollectionItem& item) const {
    // operator[] creates a missing key at 0 before the increment.
    ++m_idCount[item.resourceId];
    ++m_valueCount[item.resourceIdValue];
}

void IconCollection::EnsureIndex() const {
    if (m_indexValid) return;
    m_idCount.clear();
    m_valueCount.clear();
    // A rebuild also forgets the suffix hints and puts the free-value hint back to 100.
    m_suffixHint.clear();
    m_freeValueHint = 100;
    for (const auto& item : m_items) IndexAdd(*item);
    m_indexValid = true;
}

bool IconCollection::FindItemByResourceID(const wxString& id) const {
    EnsureIndex();
    const auto it = m_idCount.find(id);
    // A key can remain with a count of 0, so presence alone is not enough.
    return it != m_idCount.end() && it->second > 0;
}

int32_t IconCollection::NextFreeResourceIdValue() const {
    EnsureIndex();
    // Every value from 100 below the hint is held; adds only ever fill values, so the hint stays
    // right until a removal or an edit invalidates the index.
    int32_t value = std::max<int32_t>(m_freeValueHint, 100);
    // Example: values 100, 101 and 103 held, hint 100: 100 and 101 are held, 102 is free and
    // returned. A second call before the item is inserted returns 102 again.
    for (;;) {
        const auto it = m_valueCount.find(value);
        if (it == m_valueCount.end() || it->second == 0) break;
        ++value;
    }
    // Remembering the found value lets later calls skip the held run below it.
    m_freeValueHint = value;
    return value;
}

wxString IconCollection::MakeResourceId(const wxString& name) const {
    // An identifier of resource scripts and source code: ASCII letters, digits and "_" only; each
    // run of other characters (blanks, hyphens, dots, accented letters) becomes one "_".
    wxString base = "ID_";
    // Whether the previous character was replaced, so a run of them adds only one "_".
    bool replaced = false;
    // Example: "My Icon-2" becomes "MY ICON-2" and then "ID_MY_ICON_2". A trailing run leaves a
    // trailing "_", as in "Save." giving "ID_SAVE_".
    for (wxUniChar c : name.Upper()) {
        // Only ASCII characters reach isalnum, and the cast to unsigned char keeps its argument
        // non-negative.
        const bool plain = c.IsAscii() && (std::isalnum(static_cast<unsigned char>(char(c))) || c == '_');
        if (plain) base += c;
        else if (!replaced) base += '_';
        replaced = !plain;
    }
    if (!FindItemByResourceID(base)) return base;
    // The next suffix to try is remembered per base until the index is rebuilt. Example: with ID_A
    // and ID_A_2 held, 2 is held and ID_A_3 is returned, with the hint left at 3. After that item
    // is inserted, the next call finds 3 held and goes on to 4.
    int& next = m_suffixHint[base];
    if (next < 2) next = 2;
    wxString candidate;
    for (;; ++next) {
        candidate = wxString::Format("%s_%d", base, next);
        if (!FindItemByResourceID(candidate)) break;
    }
    return candidate;
}

bool IconCollection::AddIcon(const wxString& name, const wxString& iconFile, const wxString& overlayName,
                             const wxString& family, const wxString& set, bool hasBackground,
                             const IconCompositionSettings& settings, int position) {
    CollectionItem item(name, iconFile, family, set, overlayName, settings, 72);
    item.hasBackground = hasBackground;
    // Value and identifier are chosen against the items already present; they count as held only
    // once InsertItem adds the item.
    item.resourceIdValue = NextFreeResourceIdValue();
    item.resourceId = MakeResourceId(name);
    InsertItem(item, position);
    return true;
}

bool IconCollection::AddRecord(const IconRecord& record, int position) {
    CollectionItem item(record.name, record.iconFile, record.family, record.set, record.overlayName,
                        ResolveRecordSettings(record), 72);
    item.hasBackground = record.hasBackground;
    // The stored value is kept only when present, non-zero and held by no item. The lambda runs
    // only after the first two tests pass.
    const bool keepValue = record.resourceIdValue && *record.resourceIdValue != 0 &&
                           [&] {
                               EnsureIndex();
                               const auto it = m_valueCount.find(*record.resourceIdValue);
                               return it == m_valueCount.end() || it->second == 0;
                           }();
    item.resourceIdValue = keepValue ? *record.resourceIdValue : NextFreeResourceIdValue();
    // An absent, empty or already held identifier gives way to one made from the record's name.
    const bool keepId = record.resourceId && !record.resourceId->empty() && !FindItemByResourceID(*record.resourceId);
    item.resourceId = keepId ? *record.resourceId : MakeResourceId(record.name);
    InsertItem(item, position);
    return true;
}

// ---- Documents --------------------------------------------------------------------------------

int IconCollection::InsertRecords(const std::vector<IconRecord>& records, int position) {
    int count = 0;
    for (const IconRecord& record : records) {
        if (!AddRecord(record, position)) continue;
        ++count;
        // Advancing the position keeps document order; with -1 each record appends, which also
        // keeps it.
        if (position != -1) ++position;
    }
    return count;
}

int IconCollection::LoadFromXmlText(const wxString& text, int position) {
    std::vector<IconRecord> records;
    // A text that does not parse adds nothing. This path makes no undo record and leaves the
    // modified flag alone.
    if (!ReadIconDocument(text, records)) return 0;
    return InsertRecords(records, position);
}

int IconCollection::ApplyOverlays(const std::vector<OverlayRecord>& overlays, const wxString& family, int* changed) {
    int changedCount = 0;
    int result = 0;
    const std::vector<size_t> selection = GetSelections();
    if (!overlays.empty() && !selection.empty()) {
        // The result is the selection count unless an item of another family resets it to 0.
        result = int(selection.size());
        for (size_t i = 0; i < selection.size(); ++i) {
            CollectionItem& item = GetItem(selection[i]);
            // Items before the foreign one have already been changed and reported, and they stay
            // changed.
            if (item.family != family) {
                result = 0;
                break;
            }
            // Overlays are used in turn: with 2 overlays and 5 selected items, they go 0, 1, 0, 1,
            // 0.
            const OverlayRecord& overlay = overlays[i % overlays.size()];
            item.overlayName = overlay.overlayName;
            item.overlayPosition = overlay.overlayPosition;
            // Only sets the error flag; an item that becomes valid keeps a flag it already had.
            if (!item.HasValidNames()) item.error = true;
            ItemChanged(selection[i]);
            ++changedCount;
        }
    }
    if (changed) *changed = changedCount;
    return result;
}

int IconCollection::ApplyOverlaysAsEdit(const std::vector<OverlayRecord>& overlays, const wxString& family) {
    // The record is opened before any change so that it holds the selection and the items as they
    // were.
    CollectionUndoRecord& record = NewUndoRecord(CollectionUndoRecord::kModify);
    record.CaptureBefore();
    int changed = 0;
    const int applied = ApplyOverlays(overlays, family, &changed);
    // The after state is taken on failure too, so that redo gives back the items that were
    // changed before a foreign item stopped the application; they are unsaved changes as well.
    record.CaptureAfter();
    if (applied > 0 || changed > 0) SetModified(true);
    return applied;
}

int IconCollection::ApplyOverlaysXml(const wxString& text, int* changed) {
    // Zeroed first so that a failed parse reports no changed items.
    if (changed) *changed = 0;
    std::vector<OverlayRecord> overlays;
    wxString family;
    if (!ReadOverlayDocument(text, overlays, family)) return 0;
    // Unlike the paste and drop paths, this one makes no undo record and leaves the modified flag
    // alone.
    return ApplyOverlays(overlays, family, changed);
}

wxString IconCollection::GetSelectionXml(const std::vector<size_t>& indices) const {
    std::vector<const CollectionItem*> items;
    for (size_t index : indices)
        if (index < m_items.size()) items.push_back(m_items[index].get());
    return ItemsToXml(items);
}

// ---- Editing ----------------------------------------------------------------------------------

int IconCollection::GetPastePosition() const {
    const std::vector<size_t> selection = GetSelections();
    // Example: with 10 items, selection {3, 9} appends because 9 + 1 == 10, while selection {3, 5}
    // inserts at 3.
    if (selection.empty() || selection.back() + 1 == m_items.size()) return -1;
    return int(selection.front());
}

bool IconCollection::PasteIconsXml(const wxString& text) {
    std::vector<IconRecord> records;
    // All checks run before the undo record is made, so a rejected text leaves the undo stack as
    // it was.
    if (text.empty() || !HasXmlDeclaration(text) || !ReadIconDocument(text, records)) return false;
    int position = GetPastePosition();
    CollectionUndoRecord& record = NewUndoRecord(CollectionUndoRecord::kInsert);
    // Cleared before the insert so that afterwards only the pasted block is selected.
    ClearSelection();
    if (position >= 0 && size_t(position) >= m_items.size()) position = -1;
    const size_t oldCount = m_items.size();
    const int count = InsertRecords(records, position);
    // The pasted block starts at the old end when appending, or at the insert position otherwise.
    const size_t first = position == -1 ? oldCount : size_t(position);
    SelectRange(first, size_t(count));
    record.CaptureInserted(first, size_t(count));
    SetModified(true);
    return true;
}

bool IconCollection::PasteOverlaysXml(const wxString& text) {
    std::vector<OverlayRecord> overlays;
    wxString family;
    // Overlays apply to the selection, so a paste without one is refused.
    if (GetSelections().empty() || !HasXmlDeclaration(text) || !ReadOverlayDocument(text, overlays, family))
        return false;
    return ApplyOverlaysAsEdit(overlays, family) > 0;
}

IconCollection::DropResult IconCollection::DropXml(int hitIndex, const wxString& text, bool move, bool fromThisView) {
    // A hit past the last item counts as no hit.
    if (hitIndex >= int(m_items.size())) hitIndex = -1;
    if (text.empty() || !HasXmlDeclaration(text)) return DropResult::kRefused;
    wxXmlDocument doc;
    if (!ParseXmlText(text, doc)) return DropResult::kRefused;
    const wxString root = doc.GetRoot()->GetName();

    if (root == kOverlayCollectionRoot) {
        std::vector<OverlayRecord> overlays;
        wxString family;
        if (hitIndex < 0 || !ReadOverlayDocument(text, overlays, family)) return DropResult::kRefused;
        // Dropping on an unselected item applies the overlays to that item alone; dropping on a
        // selected item applies them to the whole selection.
        if (!IsSelected(size_t(hitIndex))) {
            ClearSelection();
            Select(size_t(hitIndex));
        }
        // Any result of 0 from the application is reported as kForeignOverlayFamily.
        return ApplyOverlaysAsEdit(overlays, family) > 0 ? DropResult::kDone : DropResult::kForeignOverlayFamily;
    }

    std::vector<IconRecord> records;
    if (!IsIconRoot(root) || !ReadIconDocument(text, records)) return DropResult::kRefused;
    // Dropping the dragged items onto themselves is no move; the drag source takes the press as
    // a click. Items from another view may land on any item here.
    if (root == kIconCollectionRoot && fromThisView && hitIndex >= 0 && IsSelected(size_t(hitIndex)))
        return DropResult::kRefused;

    // A move within this collection removes the dragged items (the selection) first; a move out
    // of another view leaves the removal to its source, and the items here are never touched.
    const bool moveHere = move && fromThisView;
    // For a move the record is a reorder, which captures copies of the selected (dragged) items
    // before they are deleted.
    CollectionUndoRecord& record =
        NewUndoRecord(moveHere ? CollectionUndoRecord::kReorder : CollectionUndoRecord::kInsert);
    if (moveHere) {
        const std::vector<size_t> selection = GetSelections();
        // Deleting from the highest index down keeps the lower indices valid.
        for (auto it = selection.rbegin(); it != selection.rend(); ++it) DeleteItem(*it);
    }
    ClearSelection();
    // The count after any deletions, so a hit index no longer inside the list appends.
    const size_t count = m_items.size();
    const int index = hitIndex < 0 || size_t(hitIndex) >= count ? -1 : hitIndex;
    const int added = InsertRecords(records, index);
    const size_t first = index == -1 ? count : size_t(index);
    SelectRange(first, size_t(added));
    // A move records the range the items now occupy; a drop from elsewhere records a plain insert.
    if (moveHere)
        record.CaptureRange(first, size_t(added));
    else
        record.CaptureInserted(first, size_t(added));
    SetModified(true);
    return DropResult::kDone;
}

bool IconCollection::ApplyItemProperties(const CollectionItemProperties& p, bool indexProperties) {
    const std::vector<size_t> selection = GetSelections();
    if (selection.empty()) return false;
    CollectionUndoRecord& record = NewUndoRecord(CollectionUndoRecord::kModify);
    record.CaptureBefore();
    // With one item every field is written, and only an overlay position of 0 is treated as
    // unchanged.
    if (selection.size() == 1) {
        CollectionItem& item = GetItem(selection.front());
        item.name = p.name;
        item.resourceId = p.resourceId;
        item.resourceIdValue = p.resourceIdValue;
        if (p.overlayPosition != 0) item.overlayPosition = p.overlayPosition;
        item.colorize = p.colorize == 1;
        item.colorizeOverlay = p.colorizeOverlay == 1;
        item.backgroundShow = p.backgroundShow == 1;
        item.backgroundColorize = p.backgroundColorize == 1;
        item.iconColour = p.iconColour;
        item.overlayColour = p.overlayColour;
        item.backgroundColour = p.backgroundColour;
        item.opacity = p.opacity;
        ItemChanged(selection.front());
    } else {
        // Numbers the selected items from 1 in ascending index order, for the indexed names and
        // values.
        int k = 1;
        for (size_t index : selection) {
            CollectionItem& item = GetItem(index);
            const auto indexed = [&](const wxString& text) {
                // Example with indexProperties over three items: name "Save" gives Save_1, Save_2
                // and Save_3, and value 200 gives 200, 201 and 202.
                return indexProperties ? wxString::Format("%s_%d", text, k) : text;
            };
            if (!p.name.empty()) item.name = indexed(p.name);
            if (!p.resourceId.empty()) item.resourceId = indexed(p.resourceId);
            if (p.resourceIdValue != CollectionItemProperties::kUnchangedValue)
                item.resourceIdValue = indexProperties ? p.resourceIdValue + k - 1 : p.resourceIdValue;
            // The overlay position changes only on items that have an overlay.
            if (p.overlayPosition != 0 && !item.overlayName.empty())
                item.overlayPosition = p.overlayPosition;
            const auto flag = [](int value, bool& target) {
                if (value != CollectionItemProperties::kUnchangedFlag) target = value == 1;
            };
            flag(p.colorize, item.colorize);
            flag(p.colorizeOverlay, item.colorizeOverlay);
            flag(p.backgroundShow, item.backgroundShow);
            flag(p.backgroundColorize, item.backgroundColorize);
            // A colour is written only where its flag is turned on, not where it is left unchanged
            // or turned off.
            if (p.colorize == 1) item.iconColour = p.iconColour;
            if (p.colorizeOverlay == 1) item.overlayColour = p.overlayColour;
            if (p.backgroundColorize == 1) item.backgroundColour = p.backgroundColour;
            ItemChanged(index);
            ++k;
        }
    }
    record.CaptureAfter();
    return true;
}

bool IconCollection::SetOverlayPosition(int32_t position) {
    const std::vector<size_t> selection = GetSelections();
    if (selection.empty()) return false;
    CollectionUndoRecord& record = NewUndoRecord(CollectionUndoRecord::kModify);
    record.CaptureBefore();
    for (size_t index : selection) {
        GetItem(index).overlayPosition = position;
        ItemChanged(index);
    }
    record.CaptureAfter();
    return true;
}

bool IconCollection::RemoveOverlay() {
    const std::vector<size_t> selection = GetSelections();
    if (selection.empty()) return false;
    CollectionUndoRecord& record = NewUndoRecord(CollectionUndoRecord::kModify);
    record.CaptureBefore();
    for (size_t index : selection) {
        CollectionItem& item = GetItem(index);
        item.overlayName.clear();
        ItemChanged(index);
    }
    record.CaptureAfter();
    return true;
}

void IconCollection::SortByName(bool ascending) {
    if (m_items.size() < 2) return;
    // With fewer than two items selected, the whole collection is sorted.
    if (GetSelections().size() < 2) SelectAll();
    const std::vector<size_t> selection = GetSelections();
    // The sorted items come back as one block starting at the first selected index; selection {1,
    // 4, 6} returns its three items at 1, 2 and 3.
    const size_t first = selection.front();
    // Opened before the deletions so that the reorder record captures the items in their old
    // order.
    CollectionUndoRecord& record = NewUndoRecord(CollectionUndoRecord::kReorder);
    std::vector<CollectionItem> sorted;
    sorted.reserve(selection.size());
    // Copies by value, because DeleteItem drops the shared records.
    for (size_t index : selection) sorted.push_back(GetItem(index));
    std::sort(sorted.begin(), sorted.end(), [ascending](const CollectionItem& x, const CollectionItem& y) {
        const int cmp = x.name.CmpNoCase(y.name);
        return ascending ? cmp < 0 : cmp > 0;
    });
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) DeleteItem(*it);
    ClearSelection();
    // InsertItem returns each new index, so the sorted block ends up selected.
    for (size_t i = 0; i < sorted.size(); ++i) Select(InsertItem(sorted[i], int(first + i)));
    record.CaptureRange(first, sorted.size());
    SetModified(true);
}

bool IconCollection::DeleteSelection() {
    const std::vector<size_t> selection = GetSelections();
    if (selection.empty()) return false;
    CollectionUndoRecord& record = NewUndoRecord(CollectionUndoRecord::kDelete);
    // Captured before the deletions, while the items still exist.
    record.CaptureDeleted();
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) DeleteItem(*it);
    ClearSelection();
    // Example: from 5 items, deleting {1, 2} selects index 1; deleting {3, 4} leaves 3 items and
    // selects min(3, 2) = 2.
    if (!m_items.empty()) Select(std::min(selection.front(), m_items.size() - 1));
    return true;
}

// ---- Undo and redo ----------------------------------------------------------------------------

CollectionUndoRecord& IconCollection::NewUndoRecord(int32_t operation) {
    while (m_undo.size() > m_undoPosition) m_undo.pop_back();
    // Records above the undo position have already been dropped, so a new edit discards the redo
    // history.
    auto record = std::make_unique<CollectionUndoRecord>(*this, operation);
    record->CaptureSelection();
    if (operation == CollectionUndoRecord::kReorder) record->CaptureSelectedAsBefore();
    m_undo.push_back(std::move(record));
    // The new record is the latest one, so Undo reaches it first.
    m_undoPosition = m_undo.size();
    return *m_undo.back();
}

bool IconCollection::Undo() {
    if (m_undoPosition == 0) return false;
    // The record just below the position is undone. Moving the position down lets Redo apply the
    // same record again.
    m_undo[m_undoPosition - 1]->Undo();
    --m_undoPosition;
    // The document counts as modified after an undo, even one that returns it to its saved state.
    SetModified(true);
    return true;
}

bool IconCollection::Redo() {
    if (m_undoPosition >= m_undo.size()) return false;
    // Redoes the record at the position and moves past it.
    m_undo[m_undoPosition++]->Redo();
    SetModified(true);
    return true;
}
