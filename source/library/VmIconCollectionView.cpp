/*
 * Shows an icon collection model as a thumbnail grid and keeps the two in step. The view is the
 * model's observer, so the items the model inserts, removes or changes become thumbnail items
 * sharing the model's CollectionItem. Most edits run through RunOnModel, which passes the view's
 * selection to the model, runs the operation and reads the selection back. Left presses go through
 * PressToDrag. A drag carries the selection's XML to a DnDQLText target, which calls its view's
 * DropXml. A move into another view then deletes the dragged items here in EndDrag.
 */
#include "library/VmIconCollectionView.h"

#include "controls/MessageBox.h"
#include "library/BrowsingViews.h"
#include "library/CollectionClipboard.h"
#include "library/DocumentsNotebook.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"

#include <wx/aui/auibook.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

// ---- vmIconThumbnailItem ----------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vmIconThumbnailItem, wxThumbnailItem);

// A null item is replaced by an empty CollectionItem, so m_item is never null in the other
// methods.
vmIconThumbnailItem::vmIconThumbnailItem(std::shared_ptr<CollectionItem> item)
    : m_item(item ? std::move(item) : std::make_shared<CollectionItem>()) {
    SetError(m_item->error);
    SetFilename(m_item->name);
}

// The size is scaled by the display's DPI before rendering. A failed render shows up as the item's
// error rather than as a false return.
bool vmIconThumbnailItem::Load(wxThumbnailCtrl*, bool force) {
    LoadCollectionThumbnail(*m_item, ScaleByDpi(m_item->displaySize), force);
    SetError(m_item->error);
    SetFilename(m_item->name);
    return true;
}

// The model item's image is cleared too, so OnIdle counts the item as unloaded and renders it
// again when it is in view.
void vmIconThumbnailItem::ClearBitmap() {
    m_item->image = wxImage();
    m_bitmap = wxBitmap();
    m_converted = wxImage();
}

// Four bytes per pixel, counted twice; for example, a 48×48 image gives 48 × 48 × 4 × 2 = 18432.
size_t vmIconThumbnailItem::ImageBytes() const {
    if (!m_item->image.IsOk()) return 0;
    return size_t(m_item->image.GetWidth()) * size_t(m_item->image.GetHeight()) * 4 * 2;
}

// Error and filename are copied from the model item on every draw, because the model may change
// them without reloading this item.
bool vmIconThumbnailItem::Draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int) {
    SetError(m_item->error);
    SetFilename(m_item->name);
    const wxBitmap* picture = nullptr;
    if (m_item->image.IsOk()) {
        // The bitmap is rebuilt only when the model's image is no longer the one last converted,
        // so repeated draws reuse it.
        if (!m_bitmap.IsOk() || !m_converted.IsSameAs(m_item->image)) {
            m_bitmap = wxBitmap(m_item->image);
            m_converted = m_item->image;
        }
        picture = &m_bitmap;
    } else if (ctrl) {
        // The placeholder takes two thirds of the cell width; a 96-pixel cell gives 96 − 32 = 64.
        // The placeholders are prepared again only when their width differs.
        const int p = rect.width - rect.width / 3;
        const wxBitmap& light = ctrl->GetPlaceholderBitmap(false);
        if (!light.IsOk() || light.GetWidth() != p) ctrl->PreparePlaceholderBitmaps(p);
        picture = &ctrl->GetPlaceholderBitmap(m_item->darkMode != 0);
    }
    // The picture is centred in the cell; a 64-pixel bitmap in a 96-pixel cell at x = 10 is drawn
    // at x = 26.
    if (picture && picture->IsOk())
        dc.DrawBitmap(*picture, rect.x + (rect.width - picture->GetWidth()) / 2,
                      rect.y + (rect.height - picture->GetHeight()) / 2, true);
    if (HasError() && ctrl) {
        const wxBitmap& badge = ctrl->GetErrorBitmap(ctrl->IsDark());
        if (badge.IsOk()) {
            const int margin = ctrl->GetMargin();
            // The badge sits in the bottom-right corner, inset by the margin but shifted 5 scaled
            // pixels outward.
            dc.DrawBitmap(badge, rect.x + rect.width + ScaleByDpi(5) - margin - badge.GetWidth(),
                          rect.y + rect.height + ScaleByDpi(5) - margin - badge.GetHeight(), true);
        }
    }
    return true;
}

// ---- VmIconCollectionView ---------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(VmIconCollectionView, wxThumbnailCtrl);

wxBEGIN_EVENT_TABLE(VmIconCollectionView, wxThumbnailCtrl)
    EVT_IDLE(VmIconCollectionView::OnIdle)
    EVT_LEFT_DOWN(VmIconCollectionView::OnLeftDown)
    EVT_MOTION(VmIconCollectionView::OnMotion)
    EVT_LEFT_UP(VmIconCollectionView::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(VmIconCollectionView::OnCaptureLost)
    EVT_RIGHT_DOWN(VmIconCollectionView::OnRightDown)
    EVT_CHAR(VmIconCollectionView::OnKeyChar)
wxEND_EVENT_TABLE()

VmIconCollectionView::VmIconCollectionView() { Construct(); }

VmIconCollectionView::VmIconCollectionView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style)
    : wxThumbnailCtrl(parent, id, pos, size, style, wxSize(80, 80)) {
    Construct();
}

// Both constructors register the view as the model's observer. The destructor unregisters it, so
// the model never calls back into a destroyed view.
void VmIconCollectionView::Construct() { m_model.SetObserver(this); }

VmIconCollectionView::~VmIconCollectionView() { m_model.SetObserver(nullptr); }

// Null for items that are not vmIconThumbnailItem.
vmIconThumbnailItem* VmIconCollectionView::GetCollectionItem(int index) const {
    return dynamic_cast<vmIconThumbnailItem*>(GetItem(index));
}

void VmIconCollectionView::SyncToModel() {
    std::vector<size_t> selection;
    for (int index : GetSelections()) selection.push_back(size_t(index));
    m_model.SetSelections(selection);
}

void VmIconCollectionView::SyncFromModel() {
    BeginUpdate();
    ClearSelections();
    for (size_t index : m_model.GetSelections()) Select(int(index));
    EndUpdate();
}

// The view's selection is handed over first, so the operation acts on what the user sees. Inside
// BeginUpdate/EndUpdate the observer calls made by the operation change the items without
// redrawing each one. The selection is then rebuilt from the model's.
template <typename Op>
auto VmIconCollectionView::RunOnModel(Op op) {
    SyncToModel();
    BeginUpdate();
    auto result = op();
    ClearSelections();
    for (size_t index : m_model.GetSelections()) Select(int(index));
    EndUpdate();
    return result;
}

void VmIconCollectionView::ItemInserted(size_t index) {
    auto* item = new vmIconThumbnailItem(m_model.GetItemPtr(index));
    // An index at or past the end appends, so the model may insert at its own count.
    if (int(index) >= GetCount())
        Append(item);
    else
        Insert(item, int(index));
}

void VmIconCollectionView::ItemRemoved(size_t index) { Delete(int(index)); }

void VmIconCollectionView::ItemChanged(size_t index, bool reload) {
    if (reload) ReloadItem(int(index));
    RefreshItem(int(index));
}

// The page title is updated only when the view is a page of an AUI notebook.
void VmIconCollectionView::ModifiedChanged() {
    if (auto* notebook = dynamic_cast<wxAuiNotebook*>(GetParent())) UpdateDocumentTitle(notebook, this);
}

bool VmIconCollectionView::AddIcon(const wxString& name, const wxString& iconFile, const wxString& overlayName,
                                   const wxString& family, const wxString& set, bool hasBackground,
                                   const IconCompositionSettings& settings, int position) {
    return RunOnModel(
        [&] { return m_model.AddIcon(name, iconFile, overlayName, family, set, hasBackground, settings, position); });
}

int VmIconCollectionView::LoadFromXmlText(const wxString& text, int position) {
    wxBusyCursor busy;
    return RunOnModel([&] { return m_model.LoadFromXmlText(text, position); });
}

int VmIconCollectionView::ApplyOverlaysXml(const wxString& text, int* changed) {
    wxBusyCursor busy;
    return RunOnModel([&] { return m_model.ApplyOverlaysXml(text, changed); });
}

wxString VmIconCollectionView::GetSelectionXml(const std::vector<int>& indices) const {
    std::vector<size_t> list;
    // Negative indices are dropped before the model sees them.
    for (int index : indices)
        if (index >= 0) list.push_back(size_t(index));
    return m_model.GetSelectionXml(list);
}

bool VmIconCollectionView::PasteIconsXml(const wxString& text) {
    wxBusyCursor busy;
    return RunOnModel([&] { return m_model.PasteIconsXml(text); });
}

bool VmIconCollectionView::PasteOverlaysXml(const wxString& text) {
    wxBusyCursor busy;
    return RunOnModel([&] { return m_model.PasteOverlaysXml(text); });
}

// A drop on empty space passes index −1 to the model.
bool VmIconCollectionView::DropXml(int x, int y, const wxString& text, bool move) {
    int index = -1;
    if (!HitTest(wxPoint(x, y), index)) index = -1;
    // m_dragging is true only during this view's own DoDragDrop, which tells the model the XML
    // came from this view.
    const bool fromHere = m_dragging;
    IconCollection::DropResult result;
    {
        wxBusyCursor busy;
        result = RunOnModel([&] { return m_model.DropXml(index, text, move, fromHere); });
    }
    if (result == IconCollection::DropResult::kForeignOverlayFamily)
        ShowMessageBox(_("Can't apply overlays from another icon family."), wxOK | wxICON_ERROR, wxString(),
                       wxString());
    // A move within this view has already reordered the items, so EndDrag must not delete the
    // dragged ones again.
    if (result == IconCollection::DropResult::kDone && fromHere && move) m_droppedOnSelf = true;
    return result == IconCollection::DropResult::kDone;
}

bool VmIconCollectionView::ApplyItemProperties(const CollectionItemProperties& properties) {
    wxBusyCursor busy;
    return RunOnModel([&] { return m_model.ApplyItemProperties(properties, gIndexProperties); });
}

bool VmIconCollectionView::SetOverlayPosition(int32_t position) {
    wxBusyCursor busy;
    return RunOnModel([&] { return m_model.SetOverlayPosition(position); });
}

bool VmIconCollectionView::RemoveOverlay() {
    wxBusyCursor busy;
    return RunOnModel([&] { return m_model.RemoveOverlay(); });
}

void VmIconCollectionView::SortByNameAscending() {
    RunOnModel([&] {
        m_model.SortByNameAscending();
        return true;
    });
}

void VmIconCollectionView::SortByNameDescending() {
    RunOnModel([&] {
        m_model.SortByNameDescending();
        return true;
    });
}

bool VmIconCollectionView::Undo() {
    return RunOnModel([&] { return m_model.Undo(); });
}

bool VmIconCollectionView::Redo() {
    return RunOnModel([&] { return m_model.Redo(); });
}

// The current selection is handed to the model first, so the new record sees it.
CollectionUndoRecord& VmIconCollectionView::NewUndoRecord(int32_t operation) {
    SyncToModel();
    return m_model.NewUndoRecord(operation);
}

bool VmIconCollectionView::DeleteSelection() {
    const bool deleted = RunOnModel([&] { return m_model.DeleteSelection(); });
    // Only a deletion that removed something marks the collection modified.
    if (deleted) m_model.SetModified(true);
    return deleted;
}

bool VmIconCollectionView::CopySelection() {
    const std::vector<int> selection = GetSelections();
    if (selection.empty()) return false;
    return PutIconDocumentOnClipboard(GetSelectionXml(selection));
}

// The items are deleted only after they were put on the clipboard.
bool VmIconCollectionView::CutSelection() { return CopySelection() && DeleteSelection(); }

bool VmIconCollectionView::PasteFromClipboard() {
    const wxString text = GetIconDocumentFromClipboard();
    return !text.empty() && PasteIconsXml(text);
}

void VmIconCollectionView::DrawItemBackground(int index, wxDC& dc, const wxRect& rect, const wxRect& imageRect,
                                              int state) {
    if (vmIconThumbnailItem* item = GetCollectionItem(index))
        item->DrawBackground(dc, this, rect, imageRect, state, index, item->GetData().darkMode != 0);
}

void VmIconCollectionView::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // Only the items in view and a little read-ahead render; the rest wait until they are
    // scrolled to, so a large paste leaves no work behind once the view is drawn.
    const bool loaded = LoadVisibleStep([this](int index) {
        // Items already rendered or marked with an error return false, so they are never retried
        // here. A true return makes RequestMore ask for another idle step.
        vmIconThumbnailItem* item = GetCollectionItem(index);
        if (!item || item->GetData().image.IsOk() || item->GetData().error) return false;
        item->Load(this, true);
        RefreshItem(index);
        return true;
    });
    if (loaded) event.RequestMore();
}

void VmIconCollectionView::OnLeftDown(wxMouseEvent& event) {
    // The drag starts once the pointer leaves the drag distance (OnMotion).
    if (m_press.SelectOnPress(*this, event) && !GetSelections().empty()) m_press.Press(this);
}

void VmIconCollectionView::OnMotion(wxMouseEvent& event) {
    // Motion that does not start a drag goes on to the base control.
    if (!m_press.StartsDrag(this, event)) {
        event.Skip();
        return;
    }
    const std::vector<int> selection = GetSelections();
    if (selection.empty()) return;
    wxQLDataObject data(GetSelectionXml(selection));
    wxDropSource source(data, this);
    BeginDrag();
    // DoDragDrop returns only when the drag is over. A drag dropped nowhere counts as the deferred
    // click on the pressed item.
    const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
    EndDrag(selection, result);
    if (result == wxDragNone) m_press.ClickPressedItem(*this);
}

void VmIconCollectionView::OnLeftUp(wxMouseEvent& event) {
    // The click is applied only when a press was under way, so a release after a drag or a lost
    // capture does nothing.
    if (m_press.Release(this)) m_press.ClickPressedItem(*this);
    event.Skip();
}

void VmIconCollectionView::OnCaptureLost(wxMouseCaptureLostEvent&) { m_press.Lost(); }

void VmIconCollectionView::BeginDrag() {
    m_dragging = true;
    m_droppedOnSelf = false;
}

void VmIconCollectionView::EndDrag(const std::vector<int>& dragged, wxDragResult result) {
    m_dragging = false;
    // The selection is set from the indices taken before the drag, not from the view, because only
    // the dragged items are to go.
    if (result != wxDragMove || m_droppedOnSelf) return;
    // Moved into another view: the moved items leave this one.
    std::vector<size_t> moved;
    for (int index : dragged)
        if (index >= 0) moved.push_back(size_t(index));
    m_model.SetSelections(moved);
    BeginUpdate();
    if (m_model.DeleteSelection()) m_model.SetModified(true);
    ClearSelections();
    for (size_t i : m_model.GetSelections()) Select(int(i));
    EndUpdate();
}

void VmIconCollectionView::OnRightDown(wxMouseEvent& event) {
    // A right press ends any left press and its capture before the context menu.
    m_press.Release(this);
    OnThumbnailRightClick(*this, event);
}

// The command is posted, not sent, so it runs after this key event returns. The view travels as
// client data so the handler knows its target.
void VmIconCollectionView::PostCommand(int id) {
    if (!gMainWindow) return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetClientData(this);
    wxPostEvent(gMainWindow, command);
}

// Delete, Ctrl+X, Ctrl+C and Ctrl+V become menu commands; every other key goes to the base
// control.
void VmIconCollectionView::OnKeyChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown();
    if (key == WXK_DELETE)
        PostCommand(cmd::kDelete);
    else if (ctrl && (key == 'X' || key == 'x' || key == WXK_CONTROL_X))
        PostCommand(cmd::kCut);
    else if (ctrl && (key == 'C' || key == 'c' || key == WXK_CONTROL_C))
        PostCommand(cmd::kCopy);
    else if (ctrl && (key == 'V' || key == 'v' || key == WXK_CONTROL_V))
        PostCommand(cmd::kPaste);
    else
        wxThumbnailCtrl::OnChar(event);
}

// ---- DnDQLText --------------------------------------------------------------------------------

DnDQLText::DnDQLText(VmIconCollectionView* owner) : wxDropTarget(new wxQLDataObject()), m_owner(owner) {}

wxDragResult DnDQLText::ActionFor(wxDragResult def) const {
    // GTK suggests a copy for every plain drag that allows a move; inside one view a plain drag
    // reorders, as it does elsewhere, and Ctrl keeps the copy.
    if (def == wxDragCopy && m_owner->IsDragSource() && !wxGetKeyState(WXK_CONTROL)) return wxDragMove;
    return def;
}

wxDragResult DnDQLText::OnEnter(wxCoord, wxCoord, wxDragResult def) { return ActionFor(def); }

wxDragResult DnDQLText::OnDragOver(wxCoord, wxCoord, wxDragResult def) { return ActionFor(def); }

wxDragResult DnDQLText::OnData(wxCoord x, wxCoord y, wxDragResult def) {
    if (!GetData()) return wxDragNone;
    const auto* data = static_cast<wxQLDataObject*>(GetDataObject());
    // On success the action is returned unchanged, so the source learns whether it was a move and
    // EndDrag can remove the items.
    return m_owner->DropXml(x, y, data->GetText(), def == wxDragMove) ? def : wxDragNone;
}

// Plain text is always dropped as a copy.
bool DnDQLText::OnDropText(wxCoord x, wxCoord y, const wxString& text) { return m_owner->DropXml(x, y, text, false); }
