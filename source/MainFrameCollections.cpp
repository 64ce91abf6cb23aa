// The main window's collection commands: adding icons from the browsing side, applying overlays,
// overlay positions of collection items and of the generation pane, undo and redo, the
// clipboard, deleting and sorting items, and the collection view's context menu.
#include "MainFrame.h"

#include "CollectionCommands.h"
#include "SelectionQueries.h"
#include "controls/MessageBox.h"
#include "controls/ThemeColours.h"
#include "library/BrowsingViews.h"
#include "library/CollectionClipboard.h"
#include "library/IconItemXml.h"
#include "library/DocumentsNotebook.h"
#include "library/VmIconCollectionView.h"
#include "svg/IconRender.h"
#include "utilities/CommandIds.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"
#include "utilities/Menus.h"

#include <wx/aui/auibook.h>
#include <wx/fileconf.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

namespace {

/// Holds the documents notebook's drawing for the life of the object.
class NotebookFreeze {
public:
    // A null notebook is accepted, so callers can pass DocumentsNotebook() without checking it;
    // the freeze then does nothing.
    explicit NotebookFreeze(wxAuiNotebook* notebook) : m_notebook(notebook) {
        if (m_notebook) m_notebook->Freeze();
    }
    ~NotebookFreeze() {
        if (m_notebook) m_notebook->Thaw();
    }
    // Copying is forbidden so that each Freeze is matched by exactly one Thaw; a copy would thaw
    // the notebook a second time when it is destroyed.
    NotebookFreeze(const NotebookFreeze&) = delete;
    NotebookFreeze& operator=(const NotebookFreeze&) = delete;

private:
    wxAuiNotebook* m_notebook;
};

// Maps the bitmap name of a context-menu entry to its bundle by a linear scan for an exact match;
// an unknown name gives null, and the caller then appends the item without a bitmap.
const wxBitmapBundle* BundleNamed(const wxString& name) {
    // The table is built once, on the first call, and keeps only pointers, so each listed bundle,
    // including those from OverlayPositionBitmap, must outlive every later call.
    static const struct {
        const char* name;
        const wxBitmapBundle* bundle;
    } bundles[] = {{"GenerateIcons", &gBmpGenerateIcons}, {"Cut", &gBmpCut},
                   {"Copy", &gBmpCopy},
                   {"Paste", &gBmpPaste},
                   {"Delete", &gBmpDelete},
                   {"Ov1", &OverlayPositionBitmap(1)},
                   {"Ov2", &OverlayPositionBitmap(2)},
                   {"Ov3", &OverlayPositionBitmap(3)},
                   {"Ov4", &OverlayPositionBitmap(4)},
                   {"Properties", &gBmpProperties}};
    for (const auto& entry : bundles)
        if (name == entry.name) return entry.bundle;
    return nullptr;
}

}  // namespace

// Builds the menu in entry order, testing for a separator first, then a submenu (filled by
// recursion to any depth), then a known bitmap; texts are translated here, when they are appended.
void AppendContextMenuEntries(wxMenu* menu, const std::vector<ContextMenuEntry>& entries) {
    for (const ContextMenuEntry& entry : entries) {
        if (entry.IsSeparator()) {
            menu->AppendSeparator();
        } else if (entry.IsSubmenu()) {
            // The submenu is created with new and handed to AppendSubMenu; a wxWidgets menu
            // deletes its submenus, so it is not freed here.
            auto* submenu = new wxMenu;
            AppendContextMenuEntries(submenu, entry.children);
            menu->AppendSubMenu(submenu, wxGetTranslation(entry.text));
        } else if (const wxBitmapBundle* bundle = BundleNamed(entry.bitmap)) {
            AppendMenuItemWithBitmap(menu, entry.id, wxGetTranslation(entry.text), *bundle);
        } else {
            AppendMenuItem(menu, entry.id, wxGetTranslation(entry.text));
        }
    }
}

void MainFrame::BindCollectionCommands() {
    BindCommand(cmd::kAddGeneratedIconsToCollection, &MainFrame::OnAddGeneratedIconsToCollection);
    BindCommand(cmd::kAddCurrentIconToCollection, &MainFrame::OnAddCurrentIconToCollection);
    BindCommand(cmd::kAddSelectedIconsToCollection, &MainFrame::OnAddSelectedIconsToCollection);
    BindCommand(cmd::kApplyOverlaysToCollection, &MainFrame::OnApplyOverlaysToCollection);
    // Each range is bound id by id from top-left to bottom-left, so the four ids of each group
    // must be consecutive; OverlayPositionOfCommand then turns the id into a position.
    for (int id = cmd::kCollectionOverlayTopLeft; id <= cmd::kCollectionOverlayBottomLeft; ++id)
        BindCommand(id, &MainFrame::OnCollectionOverlayPosition);
    BindCommand(cmd::kRemoveOverlay, &MainFrame::OnRemoveOverlay);
    for (int id = cmd::kGenerationOverlayTopLeft; id <= cmd::kGenerationOverlayBottomLeft; ++id)
        BindCommand(id, &MainFrame::OnGenerationOverlayPosition);
    BindCommand(cmd::kNoOverlay, &MainFrame::OnNoOverlay);
    for (int id = cmd::kOverlayKeyTopLeft; id <= cmd::kOverlayKeyBottomLeft; ++id)
        BindCommand(id, &MainFrame::OnOverlayPositionKey);
    BindCommand(cmd::kUndo, &MainFrame::OnUndo);
    BindCommand(cmd::kRedo, &MainFrame::OnRedo);
    BindCommand(cmd::kCut, &MainFrame::OnCut);
    BindCommand(cmd::kCopy, &MainFrame::OnCopy);
    BindCommand(cmd::kPaste, &MainFrame::OnPaste);
    BindCommand(cmd::kDelete, &MainFrame::OnDelete);
    BindCommand(cmd::kSortAscending, &MainFrame::OnSortAscending);
    BindCommand(cmd::kSortDescending, &MainFrame::OnSortDescending);
    Bind(wxEVT_THUMBNAIL_RIGHT_CLICK, &MainFrame::OnCollectionViewContextMenu, this, cmd::kCollectionView);
    Bind(wxEVT_THUMBNAIL_LEFT_DCLICK, &MainFrame::OnCollectionViewDoubleClick, this, cmd::kCollectionView);
    // Clicks and selection changes of a collection end here.
    const auto ignore = [](wxThumbnailEvent&) {};
    Bind(wxEVT_THUMBNAIL_LEFT_CLICK, ignore, cmd::kCollectionView);
    Bind(wxEVT_THUMBNAIL_ITEM_SELECTED, ignore, cmd::kCollectionView);
    Bind(wxEVT_THUMBNAIL_ITEM_DESELECTED, ignore, cmd::kCollectionView);
}

// Returns the focus code from GetFocusedView (1 icons view, 2 overlays view, 4 collection, as the
// callers test it) and hands back the collection through the out-parameter.
int MainFrame::FocusedViewPart(VmIconCollectionView** collection) {
    return GetFocusedView(CurrentFocusParts(), collection);
}

FocusParts MainFrame::CurrentFocusParts() {
    FocusParts parts{gIconsView, gOverlaysView, gGenerationPreview, DocumentsNotebook(), gIconSetTree};
    // While a popup menu is open, the view it was opened over counts as focused, so commands
    // chosen from the menu act on that view rather than on the keyboard focus.
    parts.focus = m_popupView;
    return parts;
}

// m_popupView holds the view only while PopupMenu runs; the previous value is restored afterwards,
// so an enclosing popup keeps its own view.
void MainFrame::PopupViewMenu(wxWindow* view, wxMenu& menu, const wxPoint& at) {
    wxWindow* const previous = m_popupView;
    m_popupView = view;
    PopupMenu(&menu, at);
    m_popupView = previous;
}

void MainFrame::ShowCollectionsPane() {
    // The toggle command is posted only while the pane is hidden, because toggling a shown pane
    // would hide it; posting lets the usual toggle handler run from the event loop.
    if (!m_mgr.GetPane("documents").IsShown()) {
        wxCommandEvent show(wxEVT_MENU, cmd::kToggleCollectionsPane);
        wxPostEvent(this, show);
    }
}

// When no collection is active a new one is made; the result can still be null, which every caller
// checks.
VmIconCollectionView* MainFrame::ActiveOrNewCollectionView() {
    if (VmIconCollectionView* view = GetActiveCollectionView()) return view;
    NewCollection();
    return GetActiveCollectionView();
}

namespace {

/// Adds the items at the insertion point of the view as one undo step, selects exactly them and
/// marks the document modified. The settings of each item come from make(item).
template <typename MakeSettings>
void AddItemsToCollection(VmIconCollectionView& view, const std::vector<NewCollectionItem>& items,
                          MakeSettings make) {
    IconCollection& model = view.GetModel();
    // The undo record is opened before the model changes, so the whole insertion undoes as one
    // step.
    CollectionUndoRecord& record = view.NewUndoRecord(CollectionUndoRecord::kInsert);
    std::vector<int> selected;
    for (size_t index : model.GetSelections()) selected.push_back(int(index));
    model.ClearSelection();
    // The insertion point comes from the selection as it was before it is cleared here.
    const int first = CollectionInsertionPoint(selected, int(model.GetCount()));
    int position = first;
    view.BeginUpdate();
    for (const NewCollectionItem& item : items) {
        // An item that AddIcon refuses is skipped without advancing position, so the added items
        // stay in one contiguous block.
        if (!model.AddIcon(item.displayName, item.iconFile, item.overlayFile, item.family, item.set,
                           gCurrentIconSetInfo.HasBackgroundOption, make(item), position))
            continue;
        model.Select(size_t(position));
        ++position;
    }
    // The block runs from first to position: for example first 5 and three accepted items leave
    // position 8, which records 3 items inserted at 5.
    record.CaptureInserted(size_t(first), size_t(position - first));
    model.SetModified(true);
    view.SyncFromModel();
    view.EndUpdate();
}

}  // namespace

// Each selected icon is combined with the selected overlays by ItemsForSelection; the collections
// pane is shown even when no icon is selected and nothing is added.
void MainFrame::OnAddGeneratedIconsToCollection(wxCommandEvent&) {
    wxBusyCursor busy;
    VmIconCollectionView* view = ActiveOrNewCollectionView();
    if (!view) return;
    ShowCollectionsPane();
    if (gSelectedIconFiles.empty()) return;
    // The current settings are read once; each item starts from this copy and only its
    // colorization and dark-mode colours are changed.
    IconCompositionSettings current;
    current = GetCurrentCompositionSettings();
    AddItemsToCollection(*view, ItemsForSelection(gSelectedIconFiles, gSelectedOverlayFiles),
                         [&](const NewCollectionItem& item) {
                             IconCompositionSettings settings = current;
                             settings.colorizeMode = GetIconSetColorization(item.iconPath);
                             if (gIconPanelDarkMode) settings.SetDarkModeColorsFromIconFile(item.iconPath);
                             return settings;
                         });
}

void MainFrame::OnAddCurrentIconToCollection(wxCommandEvent&) {
    wxBusyCursor busy;
    VmIconCollectionView* view = ActiveOrNewCollectionView();
    if (!view) return;
    ShowCollectionsPane();
    if (gSelectedIconFiles.empty()) return;
    NewCollectionItem item;
    // Nothing is added when the names of the shown generated icon cannot be had.
    if (!GetCurrentGeneratedIconNames(item.iconFile, item.overlayFile, item.family, item.set)) return;
    item.displayName = wxFileName(item.iconFile).GetName();
    // The display name joins the file names without extension: icon arrow.svg with overlay
    // plus.svg gives arrow-plus.
    if (!item.overlayFile.empty()) item.displayName += "-" + wxFileName(item.overlayFile).GetName();
    IconCompositionSettings current;
    current = GetCurrentCompositionSettings();
    AddItemsToCollection(*view, {item}, [&](const NewCollectionItem&) { return current; });
}

void MainFrame::OnAddSelectedIconsToCollection(wxCommandEvent&) {
    // Unlike the commands above, no collection is created here; the selected icons go through XML
    // and the view's own paste.
    VmIconCollectionView* view = GetActiveCollectionView();
    if (!view) return;
    ShowCollectionsPane();
    auto* icons = dynamic_cast<wxThumbnailCtrl*>(gIconsView);
    if (!icons || icons->GetSelectedCount() == 0) return;
    const wxString xml = SelectedIconsXml(icons->GetSelections());
    if (!xml.empty()) view->PasteIconsXml(xml);
}

void MainFrame::OnApplyOverlaysToCollection(wxCommandEvent&) {
    VmIconCollectionView* view = GetActiveCollectionView();
    // Overlays are applied to the selected collection items, so an empty or unselected collection
    // leaves nothing to do.
    if (!view || view->GetCount() == 0 || view->GetSelectedCount() == 0) return;
    ShowCollectionsPane();
    auto* overlays = dynamic_cast<wxThumbnailCtrl*>(gOverlaysView);
    if (!overlays || overlays->GetSelectedCount() == 0) return;
    const wxString xml = SelectedOverlaysXml(overlays->GetSelections());
    if (xml.empty()) return;
    // A false result from PasteOverlaysXml is taken as overlays from another icon family, and the
    // user is told so.
    if (!view->PasteOverlaysXml(xml))
        ShowMessageBox(_("Can't apply overlays from another icon family."), 0x204, wxString(), wxString());
}

void MainFrame::SetCollectionOverlayPosition(int32_t position) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    VmIconCollectionView* view = GetActiveCollectionView();
    if (!notebook || !view) return;
    {
        NotebookFreeze freeze(notebook);
        // Position 0 removes the overlay; the document is marked modified only when the view
        // reports a change.
        const bool changed = position == 0 ? view->RemoveOverlay() : view->SetOverlayPosition(position);
        if (changed) view->SetModified(true);
    }
    // The panes' manager is updated after the freeze object has thawed the notebook.
    m_mgr.Update();
}

void MainFrame::SetGenerationOverlayPosition(int32_t position) {
    // The position is kept in the global and written to the configuration at once, so it survives
    // a crash as well as a restart.
    gGenerationPaneOverlayPos = position;
    if (gConfig) {
        gConfig->Write("Options/gGenerationPaneOverlayPos", long(position));
        gConfig->Flush();
    }
    RefreshGenerationPanel();
}

void MainFrame::OnCollectionOverlayPosition(wxCommandEvent& event) {
    SetCollectionOverlayPosition(OverlayPositionOfCommand(event.GetId()));
}

void MainFrame::OnRemoveOverlay(wxCommandEvent&) { SetCollectionOverlayPosition(0); }

void MainFrame::OnGenerationOverlayPosition(wxCommandEvent& event) {
    SetGenerationOverlayPosition(OverlayPositionOfCommand(event.GetId()));
}

void MainFrame::OnNoOverlay(wxCommandEvent&) {
    if (auto* overlays = dynamic_cast<wxThumbnailCtrl*>(gOverlaysView)) {
        overlays->SelectNone();
        overlays->Refresh();
    }
    UpdateSelectedOverlays();
    UpdateSelectionCounts();
    RefreshGenerationPanel();
}

void MainFrame::OnOverlayPositionKey(wxCommandEvent& event) {
    const int32_t position = OverlayPositionOfCommand(event.GetId());
    VmIconCollectionView* view = GetActiveCollectionView();
    const wxWindow* focus = wxWindow::FindFocus();
    // The collection counts as focused when the keyboard focus is its view or any child of it;
    // IsDescendant takes a non-const window, hence the cast.
    const bool collectionFocused = view && focus && (focus == view || view->IsDescendant(const_cast<wxWindow*>(focus)));
    // The same keys set the collection's overlay position when the collection has the focus, and
    // the generation pane's otherwise.
    if (collectionFocused)
        SetCollectionOverlayPosition(position);
    else
        SetGenerationOverlayPosition(position);
}

// ---- Undo, clipboard and item commands ----------------------------------------------------------

void MainFrame::OnUndo(wxCommandEvent& event) {
    VmIconCollectionView* view = GetActiveCollectionView();
    if (!view) return;
    {
        NotebookFreeze freeze(DocumentsNotebook());
        // Undo and redo share this handler; the command id decides which runs.
        if (event.GetId() == cmd::kRedo)
            view->Redo();
        else
            view->Undo();
    }
    m_mgr.Update();
}

void MainFrame::OnRedo(wxCommandEvent& event) { OnUndo(event); }

void MainFrame::OnCopy(wxCommandEvent&) {
    VmIconCollectionView* view = GetActiveCollectionView();
    // Copying needs at least one selected item; an empty or unselected collection copies nothing
    // and leaves the clipboard as it was.
    if (!view || view->GetCount() == 0 || view->GetSelectedCount() == 0) return;
    view->CopySelection();
}

void MainFrame::OnCut(wxCommandEvent&) {
    VmIconCollectionView* view = GetActiveCollectionView();
    if (!view || view->GetCount() == 0 || view->GetSelectedCount() == 0) return;
    // The items leave only once the clipboard holds them: a clipboard that cannot be opened
    // would otherwise lose them.
    {
        NotebookFreeze freeze(DocumentsNotebook());
        view->CutSelection();
    }
    m_mgr.Update();
}

void MainFrame::OnPaste(wxCommandEvent&) {
    VmIconCollectionView* view = GetActiveCollectionView();
    if (!view) return;
    const wxString text = GetIconDocumentFromClipboard();
    // Texts of other programs, and documents without icons, change nothing: no undo step, and the
    // document stays as it was.
    std::vector<IconRecord> records;
    // All checks come before the undo record is opened, so rejected text leaves no empty undo
    // step.
    if (text.empty() || !HasXmlDeclaration(text) || !ReadIconDocument(text, records) || records.empty()) return;
    {
        NotebookFreeze freeze(DocumentsNotebook());
        IconCollection& model = view->GetModel();
        CollectionUndoRecord& record = view->NewUndoRecord(CollectionUndoRecord::kInsert);
        const std::vector<size_t> selected = model.GetSelections();
        // Pasted items go in before the first selected item, or at the end: selection {3, 7}
        // pastes at 3, and no selection in ten items pastes at 10.
        const int at = selected.empty() ? int(model.GetCount()) : int(selected.front());
        model.ClearSelection();
        view->BeginUpdate();
        // The number of items actually loaded sets both the selected range and the range the undo
        // record captures.
        const int count = model.LoadFromXmlText(text, at);
        for (int i = 0; i < count; ++i) model.Select(size_t(at + i));
        record.CaptureInserted(size_t(at), size_t(count));
        model.SetModified(true);
        view->SyncFromModel();
        view->EndUpdate();
    }
    m_mgr.Update();
}

void MainFrame::OnDelete(wxCommandEvent&) {
    VmIconCollectionView* collection = nullptr;
    const int focused = FocusedViewPart(&collection);
    // With the icons view focused, the command is reposted as kDeleteIcons for the icons' own
    // delete handler; only a focused collection with a selection deletes here.
    if (focused == 1) {
        wxCommandEvent deleteIcons(wxEVT_MENU, cmd::kDeleteIcons);
        wxPostEvent(this, deleteIcons);
        return;
    }
    if (focused != 4 || !collection || collection->GetSelectedCount() == 0) return;
    {
        NotebookFreeze freeze(DocumentsNotebook());
        collection->DeleteSelection();
    }
    m_mgr.Update();
}

void MainFrame::OnSortAscending(wxCommandEvent& event) {
    VmIconCollectionView* collection = nullptr;
    // Only the collection out-parameter is used, not the focus code: the sort runs whenever a
    // collection is handed back.
    FocusedViewPart(&collection);
    if (!collection) return;
    {
        NotebookFreeze freeze(DocumentsNotebook());
        // Ascending and descending share this handler; the command id picks the order.
        if (event.GetId() == cmd::kSortDescending)
            collection->SortByNameDescending();
        else
            collection->SortByNameAscending();
    }
    m_mgr.Update();
}

void MainFrame::OnSortDescending(wxCommandEvent& event) { OnSortAscending(event); }

// ---- Context menu --------------------------------------------------------------------------------

std::vector<ContextMenuEntry> MainFrame::CollectionContextMenu() {
    VmIconCollectionView* view = GetActiveCollectionView();
    const vmIconThumbnailItem* item = nullptr;
    // Item-specific entries are offered only when exactly one item is selected.
    if (view && view->GetSelectedCount() == 1) item = view->GetCollectionItem(view->GetSelection());
    if (!item) return CollectionContextMenuEntries(false, false, 0);
    const wxString large = item->GetData().GetIconFilePath(true);
    // The label width comes from the large icon's SVG width, with the VMVI image type passed as a
    // flag.
    const int32_t width = LabelWidthOfIcon(GetSvgIconWidth(large), GetImageFileType(large) == IMAGE_FILE_VMVI);
    // The second argument says whether the item has a small icon path.
    return CollectionContextMenuEntries(true, !item->GetData().GetIconFilePath(false).empty(), width);
}

void MainFrame::OnCollectionViewContextMenu(wxThumbnailEvent&) {
    wxMenu menu;
    AppendContextMenuEntries(&menu, CollectionContextMenu());
    PopupViewMenu(GetActiveCollectionView(), menu);
}

void MainFrame::OnCollectionViewDoubleClick(wxThumbnailEvent&) {
    // The properties command is posted to the main frame to run later from the event loop; with no
    // main frame the double click does nothing.
    if (!gMainFrame) return;
    wxCommandEvent properties(wxEVT_MENU, cmd::kProperties);
    wxPostEvent(gMainFrame, properties);
}
