/*
 * Keeps the icon and overlay browsing views, the files selected in them and the number of
 * icon/overlay combinations as program-wide state. The Update functions rebuild the selected lists
 * from each view's selection, and UpdateSelectionCounts derives the combination count from them,
 * so it is meant to run after them. vmBrowsingThumbnailCtrl loads thumbnails at idle time and
 * turns a press into either a click or a drag of the selection as XML. Its icon and overlay
 * subclasses supply that XML, paste the selection into the active collection on double-click and
 * paint their empty-state notes.
 */
#include "library/BrowsingViews.h"

#include "controls/MessageBox.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "library/CollectionClipboard.h"
#include "library/IconItemXml.h"
#include "library/VmIconCollectionView.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"
#include "utilities/ImageResample.h"

#include <wx/dcclient.h>
#include <wx/dnd.h>

// The views stay null until they are created; while a view is null, its Update function leaves its
// selection lists empty.
wxWindow* gIconsView = nullptr;
wxWindow* gOverlaysView = nullptr;
PathList gSelectedIconFiles;
PathList gSelectedIconFilesSmall;
PathList gSelectedOverlayFiles;
PathList gSelectedOverlayFilesSmall;
int32_t gCombinationCount = 0;
int32_t gCurrentCombinationIndex = 0;
BrowsingHost gBrowsingHost;

namespace {

// Only thumbnail grids have a selection; any other window gives an empty one.
std::vector<int> SelectionOf(wxWindow* view) {
    if (auto* grid = dynamic_cast<wxThumbnailCtrl*>(view)) return grid->GetSelections();
    return {};
}

// Indices outside files are dropped.
PathList PathsAt(const PathList& files, const std::vector<int>& indices) {
    PathList paths;
    for (int index : indices)
        if (index >= 0 && size_t(index) < files.size()) paths.push_back(files[size_t(index)]);
    return paths;
}

}  // namespace

// The small list is filled only when it runs parallel to files; otherwise outSmall stays empty
// while out still gets the paths.
void CollectSelectedFiles(const PathList& files, const PathList& small, const std::vector<int>& indices, PathList& out,
                          PathList& outSmall) {
    out.clear();
    outSmall.clear();
    const bool parallel = files.size() == small.size();
    for (int index : indices) {
        if (index < 0 || size_t(index) >= files.size()) continue;
        out.push_back(files[size_t(index)]);
        if (parallel) outSmall.push_back(small[size_t(index)]);
    }
}

void UpdateSelectedIcons() {
    gSelectedIconFiles.clear();
    gSelectedIconFilesSmall.clear();
    if (!gIconsView) return;
    CollectSelectedFiles(gIconFiles, gIconFilesSmall, SelectionOf(gIconsView), gSelectedIconFiles,
                         gSelectedIconFilesSmall);
}

void UpdateSelectedOverlays() {
    gSelectedOverlayFiles.clear();
    gSelectedOverlayFilesSmall.clear();
    if (!gOverlaysView) return;
    CollectSelectedFiles(gOverlayFiles, gOverlayFilesSmall, SelectionOf(gOverlaysView), gSelectedOverlayFiles,
                         gSelectedOverlayFilesSmall);
}

void UpdateSelectionCounts() {
    const int32_t icons = int32_t(gSelectedIconFiles.size());
    const int32_t overlays = int32_t(gSelectedOverlayFiles.size());
    // With more than one overlay, every icon pairs with every overlay; with zero or one overlay,
    // each icon is one combination. Example: 3 icons and 2 overlays give 6.
    gCombinationCount = overlays > 1 ? icons * overlays : icons;
    // Clamps the index into [0, count-1], and to 0 when the count is 0. Example: index 7 with a
    // count of 6 becomes 5.
    if (gCurrentCombinationIndex >= gCombinationCount) gCurrentCombinationIndex = gCombinationCount - 1;
    if (gCurrentCombinationIndex < 0) gCurrentCombinationIndex = 0;
}

wxString SelectedIconsXml(const std::vector<int>& indices) {
    // Without a settings callback, default composition settings are used.
    const IconCompositionSettings settings =
        gBrowsingHost.compositionSettings ? gBrowsingHost.compositionSettings() : IconCompositionSettings();
    return IconListToXml(PathsAt(gIconFiles, indices), settings, gCurrentIconSetInfo.HasBackgroundOption);
}

wxString SelectedOverlaysXml(const std::vector<int>& indices) {
    return OverlayListToXml(PathsAt(gOverlayFiles, indices), gGenerationPaneOverlayPos);
}

void OnThumbnailRightClick(wxThumbnailCtrl& view, wxMouseEvent& event) {
    view.SetFocus();
    int index = -1;
    if (view.HitTest(event.GetPosition(), index)) {
        // A right click on an unselected item scrolls to it and makes it the only selection; a
        // click on a selected item keeps a multiple selection.
        if (!view.IsSelected(index)) {
            view.EnsureVisible(index);
            view.SelectWithFlags(index, 0);
        }
        // Repaints at once, so the new selection shows before the right-click handlers run.
        view.Refresh();
        view.Update();
    } else {
        index = -1;
        view.SelectWithFlags(-1, 0);
    }
    // Handlers receive index -1 for a click on empty space, where the selection was cleared.
    wxThumbnailEvent click(wxEVT_THUMBNAIL_RIGHT_CLICK, view.GetId());
    click.SetEventObject(&view);
    click.SetIndex(index);
    view.GetEventHandler()->ProcessEvent(click);
}

wxThumbnailItem* MakeIconViewItem(const wxString& iconPath) {
    return new wxImageThumbnailItem(iconPath, wxString(), false, gIconDisplaySize);
}

wxThumbnailItem* MakeOverlayViewItem(const wxString& overlayPath) {
    wxString renderPath = overlayPath;
    // Matches case-insensitively and swaps the five-character suffix: "star.vmvi" is drawn from
    // "star.4.vmvi".
    if (renderPath.Lower().EndsWith(".vmvi")) renderPath = renderPath.Left(renderPath.length() - 5) + ".4.vmvi";
    return new wxImageThumbnailItem(overlayPath, renderPath, true, 32);
}

// ---- vmBrowsingThumbnailCtrl ------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(vmBrowsingThumbnailCtrl, wxThumbnailCtrl)
    EVT_IDLE(vmBrowsingThumbnailCtrl::OnIdle)
    EVT_LEFT_DOWN(vmBrowsingThumbnailCtrl::OnLeftDown)
    EVT_MOTION(vmBrowsingThumbnailCtrl::OnMotion)
    EVT_LEFT_UP(vmBrowsingThumbnailCtrl::OnLeftUp)
    EVT_RIGHT_DOWN(vmBrowsingThumbnailCtrl::OnRightDown)
    EVT_MOUSE_CAPTURE_LOST(vmBrowsingThumbnailCtrl::OnCaptureLost)
wxEND_EVENT_TABLE()

vmBrowsingThumbnailCtrl::vmBrowsingThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style, const wxSize& imageSize)
    : wxThumbnailCtrl(parent, id, pos, size, style, imageSize) {}

// Answers true when LoadIfNeeded does, after the item is repainted; an item that is not an image
// item, or that already has an error, answers false.
bool vmBrowsingThumbnailCtrl::LoadItemIfNeeded(int index) {
    auto* item = dynamic_cast<wxImageThumbnailItem*>(GetItem(index));
    if (!item || item->HasError()) return false;
    // The requested size is set before loading, so the thumbnail is made at the view's current
    // width.
    item->SetRequestedSize(GetThumbnailImageSize().x);
    if (!item->LoadIfNeeded(this)) return false;
    // A file that cannot be drawn shows its error badge and is not tried again.
    if (!item->GetBitmap().IsOk()) item->SetError(true);
    RefreshItem(index);
    return true;
}

bool vmBrowsingThumbnailCtrl::LoadThumbnailsStep() {
    return LoadVisibleStep([this](int index) { return LoadItemIfNeeded(index); });
}

void vmBrowsingThumbnailCtrl::OnIdle(wxIdleEvent& event) {
    // While items of the view still load, ask for the next idle event at once; input still
    // comes first between two steps. Items out of view load when they are scrolled to.
    if (LoadThumbnailsStep()) event.RequestMore();
    // Skipping lets other idle handlers run too.
    event.Skip();
}

void vmBrowsingThumbnailCtrl::OnLeftDown(wxMouseEvent& event) {
    // The event is never skipped here, so the base control does not handle the press; nothing more
    // happens when the press selects nothing or there is no main window.
    if (!m_press.SelectOnPress(*this, event) || GetSelections().empty() || !gMainWindow) return;
    if (gBrowsingHost.selectionChanged) gBrowsingHost.selectionChanged(this);
    m_press.Press(this);
}

void vmBrowsingThumbnailCtrl::OnMotion(wxMouseEvent& event) {
    if (!m_press.StartsDrag(this, event)) {
        event.Skip();
        return;
    }
    const std::vector<int> selection = GetSelections();
    const wxString text = selection.empty() ? wxString() : SelectionXml(selection);
    if (text.empty()) return;
    wxQLDataObject data(text);
    wxDropSource source(data, this);
    // A drop target can only copy the dragged XML.
    const wxDragResult result = source.DoDragDrop(wxDrag_CopyOnly);
    // A drag that ends without a drop acts as a click on the item pressed.
    if (result == wxDragNone || result == wxDragCancel || result == wxDragError)
        m_press.ClickPressedItem(*this);
}

void vmBrowsingThumbnailCtrl::OnLeftUp(wxMouseEvent& event) {
    if (m_press.Release(this)) m_press.ClickPressedItem(*this);
    event.Skip();
}

void vmBrowsingThumbnailCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) { m_press.Lost(); }

void vmBrowsingThumbnailCtrl::OnRightDown(wxMouseEvent& event) {
    // A press in progress is released without acting as a click before the right click is handled.
    m_press.Release(this);
    OnThumbnailRightClick(*this, event);
}

// ---- vmIconThumbnailCtrl ----------------------------------------------------------------------

wxIMPLEMENT_ABSTRACT_CLASS(vmIconThumbnailCtrl, wxThumbnailCtrl);

wxBEGIN_EVENT_TABLE(vmIconThumbnailCtrl, vmBrowsingThumbnailCtrl)
    EVT_LEFT_DCLICK(vmIconThumbnailCtrl::OnLeftDClick)
    EVT_CHAR(vmIconThumbnailCtrl::OnChar)
    EVT_SET_FOCUS(vmIconThumbnailCtrl::OnFocus)
wxEND_EVENT_TABLE()

vmIconThumbnailCtrl::vmIconThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style)
    : vmBrowsingThumbnailCtrl(parent, id, pos, size, style, wxSize(gIconDisplaySize, gIconDisplaySize)) {}

wxString vmIconThumbnailCtrl::SelectionXml(const std::vector<int>& indices) const { return SelectedIconsXml(indices); }

// Pastes the selected icons as XML into the active collection; nothing happens without a
// collection or without a selection.
void vmIconThumbnailCtrl::OnLeftDClick(wxMouseEvent&) {
    VmIconCollectionView* collection = gBrowsingHost.activeCollection ? gBrowsingHost.activeCollection() : nullptr;
    if (!collection) return;
    const std::vector<int> selection = GetSelections();
    if (selection.empty()) return;
    const wxString text = SelectionXml(selection);
    if (!text.empty()) collection->PasteIconsXml(text);
}

void vmIconThumbnailCtrl::OnChar(wxKeyEvent& event) { wxThumbnailCtrl::OnChar(event); }

void vmIconThumbnailCtrl::OnFocus(wxFocusEvent&) {
    // The icons view does not repaint when it gains the focus.
}

void vmIconThumbnailCtrl::PaintBackground(wxDC& dc) {
    // Dark colours are used when the icon panel is dark or the interface colour mode is 2.
    const bool dark = gIconPanelDarkMode || gInterfaceColorMode == 2;
    const wxColour background = dark ? wxColour(45, 45, 45) : wxColour(252, 252, 252);
    const wxColour text = dark ? wxColour(120, 120, 120) : wxColour(140, 140, 140);
    const int p = ScaleByDpi(100);
    static wxBitmap findGrey;  // made at the first paint, kept for the run
    // A failed resource load is tried again at the next paint.
    if (!findGrey.IsOk()) {
        const wxImage image = LoadResourceImage("find_grey");
        if (image.IsOk()) findGrey = wxBitmap(ResampleImage(image, p, p));
    }

    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // The fill starts at the unscrolled origin and reaches 2 pixels past each side, so it covers
    // the visible area wherever the view is scrolled.
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    dc.SetBrush(wxBrush(background));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(origin.x - 2, origin.y - 2, w + 4, h + 4);

    // The empty-state picture is drawn only for search results with no items.
    if (!m_searchResults || GetCount() != 0) return;
    dc.SetPen(wxPen(background, 1));
    dc.DrawRectangle(0, 0, w, h);
    // The p-sized image is centred and raised by 20 scaled pixels; the 300 by 30 label is centred
    // 10 scaled pixels below it.
    const int x = w / 2 - p / 2;
    const int y = h / 2 - p / 2 - ScaleByDpi(20);
    if (findGrey.IsOk()) dc.DrawBitmap(findGrey, x, y, false);
    dc.SetFont(gUiFontBold.IsOk() ? gUiFontBold : GetFont());
    dc.SetTextForeground(text);
    dc.DrawLabel(_("No icon found!"), wxRect(w / 2 - ScaleByDpi(150), y + p + ScaleByDpi(10), ScaleByDpi(300), ScaleByDpi(30)),
                 wxALIGN_CENTER);
}

// ---- vmOverlayThumbnailCtrl -------------------------------------------------------------------

wxIMPLEMENT_ABSTRACT_CLASS(vmOverlayThumbnailCtrl, wxThumbnailCtrl);

wxBEGIN_EVENT_TABLE(vmOverlayThumbnailCtrl, vmBrowsingThumbnailCtrl)
    EVT_LEFT_DCLICK(vmOverlayThumbnailCtrl::OnLeftDClick)
wxEND_EVENT_TABLE()

vmOverlayThumbnailCtrl::vmOverlayThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                               long style)
    : vmBrowsingThumbnailCtrl(parent, id, pos, size, style, wxSize(gIconDisplaySize / 2, gIconDisplaySize / 2)) {}

wxString vmOverlayThumbnailCtrl::SelectionXml(const std::vector<int>& indices) const {
    return SelectedOverlaysXml(indices);
}

void vmOverlayThumbnailCtrl::PaintBackground(wxDC& dc) {
    wxThumbnailCtrl::PaintBackground(dc);
    // The note is drawn only when the view is empty and a note is set.
    if (GetCount() != 0 || m_emptyNote.empty()) return;
    const bool dark = IsDark() || gInterfaceColorMode == 2;
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    dc.SetFont(gUiFont.IsOk() ? gUiFont : GetFont());
    dc.SetTextForeground(dark ? wxColour(150, 150, 150) : wxColour(110, 110, 110));
    // The label keeps 10 scaled pixels free on each side, and its width never drops below 0.
    dc.DrawLabel(m_emptyNote, wxRect(origin.x + ScaleByDpi(10), origin.y, std::max(0, w - ScaleByDpi(20)), h),
                 wxALIGN_CENTER);
}

void vmOverlayThumbnailCtrl::OnLeftDClick(wxMouseEvent&) {
    VmIconCollectionView* collection = gBrowsingHost.activeCollection ? gBrowsingHost.activeCollection() : nullptr;
    // Overlays apply only to a selected item of a collection that has items.
    if (!collection || collection->GetCount() == 0 || collection->GetSelection() == -1) return;
    const std::vector<int> selection = GetSelections();
    if (selection.empty()) return;
    const wxString text = SelectionXml(selection);
    if (text.empty()) return;
    // PasteOverlaysXml answering false is reported to the user as overlays of another icon family.
    if (!collection->PasteOverlaysXml(text))
        ShowMessageBox(_("Can't apply overlays from another icon family."), wxOK | wxICON_ERROR, wxString(), wxString());
}
