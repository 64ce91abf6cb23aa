#pragma once
// The window of one collection document: a thumbnail grid over an IconCollection model. The model
// holds the items, their resource identifiers, the editing operations and the undo records; the
// view mirrors the model's items as grid cells, carries the selection between the grid and the
// model around each operation, loads thumbnails in idle time, starts drags of its selection,
// accepts drops in the program's own format, and turns the editing keys into commands of the
// main window. A drag starts only once the pointer has left the system's drag distance.

#include "controls/ThumbnailCtrl.h"
#include "controls/ThumbnailItem.h"
#include "library/CollectionItem.h"
#include "library/IconCollection.h"
#include "library/PressToDrag.h"
#include "utilities/CommandIds.h"

#include <wx/dnd.h>

#include <memory>
#include <vector>

/// A grid cell showing one collection item; the item record is shared with the model.
class vmIconThumbnailItem : public wxThumbnailItem {
public:
    explicit vmIconThumbnailItem(std::shared_ptr<CollectionItem> item = nullptr);

    CollectionItem& GetData() { return *m_item; }
    const CollectionItem& GetData() const { return *m_item; }

    /// The item's picture centred in the rectangle (the placeholder while it has none, the dark
    /// one when the item's own dark mode is on) and the error badge of the control's theme.
    bool Draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state) override;
    /// Renders the thumbnail (LoadCollectionThumbnail) unless loaded and not forced; the label
    /// follows the display name.
    bool Load(wxThumbnailCtrl* ctrl, bool force) override;
    void ClearBitmap() override;
    /// The rendered image and the screen copy made of it when it is drawn.
    size_t ImageBytes() const override;

private:
    std::shared_ptr<CollectionItem> m_item;
    wxBitmap m_bitmap;    ///< the picture converted for drawing ...
    wxImage m_converted;  ///< ... from this image

    wxDECLARE_DYNAMIC_CLASS(vmIconThumbnailItem);
};

class VmIconCollectionView : public wxThumbnailCtrl, private IconCollection::Observer {
public:
    VmIconCollectionView();
    VmIconCollectionView(wxWindow* parent, wxWindowID id = cmd::kCollectionView, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = kThumbnailMultipleSelection);
    ~VmIconCollectionView() override;

    /// The model; after changing it directly call SyncFromModel.
    IconCollection& GetModel() { return m_model; }
    const IconCollection& GetModel() const { return m_model; }
    /// Takes the model's selection into the grid and repaints.
    void SyncFromModel();

    vmIconThumbnailItem* GetCollectionItem(int index) const;

    // Document.
    const wxString& GetFilePath() const { return m_model.GetFilePath(); }
    const wxString& GetDocumentName() const { return m_model.GetDocumentName(); }
    bool IsModified() const { return m_model.IsModified(); }
    void SetFilePath(const wxString& path) { m_model.SetFilePath(path); }
    void SetDocumentName(const wxString& name) { m_model.SetDocumentName(name); }
    /// Stores the flag and updates the page title when the view is a page of a notebook.
    void SetModified(bool modified) { m_model.SetModified(modified); }

    // Operations (each takes the grid's selection, runs on the model, and shows the result).
    bool AddIcon(const wxString& name, const wxString& iconFile, const wxString& overlayName, const wxString& family,
                 const wxString& set, bool hasBackground, const IconCompositionSettings& settings, int position);
    bool FindItemByResourceID(const wxString& id) const { return m_model.FindItemByResourceID(id); }
    int LoadFromXmlText(const wxString& text, int position);
    int ApplyOverlaysXml(const wxString& text, int* changed = nullptr);
    wxString GetSelectionXml(const std::vector<int>& indices) const;
    bool PasteIconsXml(const wxString& text);
    bool PasteOverlaysXml(const wxString& text);
    /// A drop at a client point. Overlays of another family are reported to the user.
    bool DropXml(int x, int y, const wxString& text, bool move);
    bool ApplyItemProperties(const CollectionItemProperties& properties);
    bool SetOverlayPosition(int32_t position);
    bool RemoveOverlay();
    void SortByNameAscending();
    void SortByNameDescending();
    bool Undo();
    bool Redo();
    CollectionUndoRecord& NewUndoRecord(int32_t operation);
    /// Deletes the selection with an undo step and marks the document modified.
    bool DeleteSelection();
    /// Puts the selection's document on the clipboard; false when nothing is selected.
    bool CopySelection();
    /// Copies the selection and deletes it with an undo step.
    bool CutSelection();
    /// Pastes the clipboard's collection document at the paste position.
    bool PasteFromClipboard();

    /// True while this view's own drag runs (a drop on it then moves within the view).
    bool IsDragSource() const { return m_dragging; }
    /// Marks the start of this view's own drag of its selection.
    void BeginDrag();
    /// Ends it. After a move into another view the dragged items leave this one with an undo
    /// step; a move within this view was done by the drop itself.
    void EndDrag(const std::vector<int>& dragged, wxDragResult result);

    void DrawItemBackground(int index, wxDC& dc, const wxRect& rect, const wxRect& imageRect, int state) override;

private:
    void Construct();
    void SyncToModel();
    template <typename Op>
    auto RunOnModel(Op op);

    // IconCollection::Observer
    void ItemInserted(size_t index) override;
    void ItemRemoved(size_t index) override;
    void ItemChanged(size_t index, bool reload) override;
    void ModifiedChanged() override;

    void OnIdle(wxIdleEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyChar(wxKeyEvent& event);
    void PostCommand(int id);

    IconCollection m_model;
    bool m_dragging = false;
    bool m_droppedOnSelf = false;
    PressToDrag m_press;  ///< a left press waiting for the drag distance

    wxDECLARE_DYNAMIC_CLASS(VmIconCollectionView);
    wxDECLARE_EVENT_TABLE();
};

/// The drop target of a collection view: accepts only the program's own format.
class DnDQLText : public wxDropTarget {
public:
    explicit DnDQLText(VmIconCollectionView* owner);
    /// Within the owner's own drag a plain drag moves (GTK suggests a copy); Ctrl still copies.
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
    virtual bool OnDropText(wxCoord x, wxCoord y, const wxString& text);

private:
    /// The action a drag over the owner takes: the suggested one, except that the owner's own
    /// drag without Ctrl moves.
    wxDragResult ActionFor(wxDragResult def) const;

    VmIconCollectionView* m_owner;
};
