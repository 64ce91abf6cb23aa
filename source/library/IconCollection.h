#pragma once
// The model of one collection document: its items in display order, their selection, unique
// resource identifiers, the editing operations (paste, drop, overlays, item properties, sort,
// delete) with their undo records, and the document's file path, name and modified flag. It runs
// without a display; the collection view is a window over it and mirrors its items through the
// Observer interface.
//
// Items are shared records: the view's grid items point at the same CollectionItem. Code that
// edits an item's fields directly calls ItemChanged afterwards, so that the view reloads it and
// the resource identifier index stays right.

#include "library/CollectionFile.h"
#include "library/CollectionItem.h"
#include "library/CollectionUndo.h"
#include "library/IconItemXml.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/// The values confirmed in the collection property sheet. With several items selected, the
/// sentinels leave a field unchanged: empty texts, a value of kUnchangedValue, overlay position 0
/// and flags of kUnchangedFlag.
struct CollectionItemProperties {
    static constexpr int32_t kUnchangedValue = -2;
    static constexpr int kUnchangedFlag = -1;

    wxString name;
    wxString resourceId;
    int32_t resourceIdValue = kUnchangedValue;
    int32_t overlayPosition = 0;
    int colorize = kUnchangedFlag;
    wxColour iconColour{0, 0, 0};
    int colorizeOverlay = kUnchangedFlag;
    wxColour overlayColour{0, 0, 0};
    int backgroundShow = kUnchangedFlag;
    int backgroundColorize = kUnchangedFlag;
    wxColour backgroundColour{255, 255, 255};
    int32_t opacity = 255;
};

class IconCollection {
public:
    /// Told about every change of the item list, so a view can mirror it.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void ItemInserted(size_t /*index*/) {}
        virtual void ItemRemoved(size_t /*index*/) {}
        /// The item's fields changed: repaint it, after a forced reload of its thumbnail when
        /// reload is set (undo and redo put back items whose copies carry the right picture).
        virtual void ItemChanged(size_t /*index*/, bool /*reload*/) {}
        /// The modified flag was set or cleared.
        virtual void ModifiedChanged() {}
    };

    enum class DropResult {
        kRefused,               ///< nothing changed
        kDone,                  ///< icons inserted or overlays applied
        kForeignOverlayFamily,  ///< an overlay document of another family stopped the application
    };

    IconCollection() = default;
    IconCollection(const IconCollection&) = delete;
    IconCollection& operator=(const IconCollection&) = delete;

    void SetObserver(Observer* observer) { m_observer = observer; }

    // Items.
    size_t GetCount() const { return m_items.size(); }
    CollectionItem& GetItem(size_t index) { return *m_items[index]; }
    const CollectionItem& GetItem(size_t index) const { return *m_items[index]; }
    const std::shared_ptr<CollectionItem>& GetItemPtr(size_t index) const { return m_items[index]; }
    /// Inserts a copy at the index (at the end for -1 or an index past the end), unselected, with
    /// the resource identifier it carries. Returns the index.
    size_t InsertItem(const CollectionItem& item, int position);
    void DeleteItem(size_t index);
    /// Reports a change of the item's fields (reload unless told not to, repaint, identifier
    /// index).
    void ItemChanged(size_t index, bool reload = true);

    // Selection (program changes; no events).
    std::vector<size_t> GetSelections() const;
    bool IsSelected(size_t index) const { return index < m_selected.size() && m_selected[index]; }
    void Select(size_t index, bool select = true);
    void ClearSelection();
    void SelectAll();
    void SetSelections(const std::vector<size_t>& indices);

    // Document.
    const wxString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const wxString& path) { m_filePath = path; }
    const wxString& GetDocumentName() const { return m_documentName; }
    void SetDocumentName(const wxString& name) { m_documentName = name; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);
    /// What the document file was when it was opened or last saved (see CheckDocumentSave).
    const DocumentFileStamp& GetFileStamp() const { return m_fileStamp; }
    void SetFileStamp(const DocumentFileStamp& stamp) { m_fileStamp = stamp; }

    // Resource identifiers and adding.
    /// Whether an item's resource ID equals the text exactly.
    bool FindItemByResourceID(const wxString& id) const;
    /// The lowest value from 100 up that no item holds.
    int32_t NextFreeResourceIdValue() const;
    /// "ID_" + the upper-cased name as an identifier (each run of characters other than ASCII
    /// letters, digits and "_" becomes one "_"), or the first free "%s_%d" from 2 on when that is
    /// taken.
    wxString MakeResourceId(const wxString& name) const;
    /// Adds an item made from the arguments (display size 72) at the position (-1 appends) with a
    /// fresh resource identifier and value. False only when the item cannot be created.
    bool AddIcon(const wxString& name, const wxString& iconFile, const wxString& overlayName, const wxString& family,
                 const wxString& set, bool hasBackground, const IconCompositionSettings& settings, int position);
    /// Adds a read Icon element; a stored resource ID and value are kept unless absent (empty ID,
    /// value 0) or already held by another item.
    bool AddRecord(const IconRecord& record, int position);

    // Documents.
    /// Adds the Icon elements of a VelmoraIconCollection or VelmoraIconList text at the position
    /// (-1 appends), in document order; returns how many. 0 when the text does not parse or has
    /// another root.
    int LoadFromXmlText(const wxString& text, int position);
    /// Gives the overlays of a VelmoraOverlayCollection text to the selected items in turn.
    /// Returns the number of selected items, or 0 on any failure, when nothing is selected, when
    /// the document has no overlay, or at the first item of another family (items before it keep
    /// their new overlay). The number of items actually changed goes to changed.
    int ApplyOverlaysXml(const wxString& text, int* changed = nullptr);
    /// The VelmoraIconCollection text of the items at the indices, in order.
    wxString GetSelectionXml(const std::vector<size_t>& indices) const;

    // Editing operations.
    /// Where pasted icons go: the end without selection or when the last selected item is the
    /// last item; otherwise the first selected index.
    int GetPastePosition() const;
    bool PasteIconsXml(const wxString& text);
    bool PasteOverlaysXml(const wxString& text);
    /// A drop at the item index hit (-1 none). fromThisView tells a move within this collection
    /// (the dropped items are the selection, removed before inserting) from a drop out of another
    /// view, whose source removes its own items after a move. A drop of this view's own items
    /// onto one of them is refused.
    DropResult DropXml(int hitIndex, const wxString& text, bool move, bool fromThisView);
    bool ApplyItemProperties(const CollectionItemProperties& properties, bool indexProperties);
    bool SetOverlayPosition(int32_t position);
    bool RemoveOverlay();
    void SortByNameAscending() { SortByName(true); }
    void SortByNameDescending() { SortByName(false); }
    /// Deletes the selected items with an undo step; the item that takes the first deleted index
    /// (or the new last item) becomes the selection. False when nothing is selected.
    bool DeleteSelection();

    // Undo and redo.
    /// Drops the records at the undo position and above, appends a new record that captured the
    /// selection (and, for a reorder, copies of the selected items) and returns it.
    CollectionUndoRecord& NewUndoRecord(int32_t operation);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_undoPosition > 0; }
    bool CanRedo() const { return m_undoPosition < m_undo.size(); }
    size_t GetUndoCount() const { return m_undo.size(); }
    size_t GetUndoPosition() const { return m_undoPosition; }

private:
    void SortByName(bool ascending);
    int ApplyOverlays(const std::vector<OverlayRecord>& overlays, const wxString& family, int* changed);
    /// ApplyOverlays as an undoable edit of the selection.
    int ApplyOverlaysAsEdit(const std::vector<OverlayRecord>& overlays, const wxString& family);
    int InsertRecords(const std::vector<IconRecord>& records, int position);
    void SelectRange(size_t first, size_t count);
    void EnsureIndex() const;
    void IndexAdd(const CollectionItem& item) const;

    std::vector<std::shared_ptr<CollectionItem>> m_items;
    std::vector<char> m_selected;
    Observer* m_observer = nullptr;
    wxString m_filePath;
    DocumentFileStamp m_fileStamp;
    wxString m_documentName;
    bool m_modified = false;
    std::vector<std::unique_ptr<CollectionUndoRecord>> m_undo;
    size_t m_undoPosition = 0;

    // Index of the resource identifiers held; rebuilt after removals and edits.
    mutable bool m_indexValid = false;
    mutable std::map<wxString, int> m_idCount;
    mutable std::map<int32_t, int> m_valueCount;
    mutable int32_t m_freeValueHint = 100;
    mutable std::map<wxString, int> m_suffixHint;
};
