#pragma once
// The two browsing views of the main window, the icons view and the overlays view, and the
// selection globals that mirror them for the generation panel and the generation runs.
//
// Both views load at most two thumbnails per idle event (the first visible one still missing,
// then the first missing one in index order), and ask for the next idle event while they load. A left click selects; moving the pointer beyond
// the system's drag distance with the button down drags the whole selection as a
// VelmoraIconList or VelmoraOverlayCollection document (copy only); releasing without a drag on
// an item of a multiple selection leaves that item alone selected. A double click sends the
// selection into the active collection. What the views need of the main window comes through
// gBrowsingHost.

#include "controls/ThumbnailCtrl.h"
#include "library/IconSetLists.h"
#include "library/PressToDrag.h"
#include "svg/IconCompositionSettings.h"

#include <cstdint>
#include <functional>

class VmIconCollectionView;

/// The icons view (window id 1000) and the overlays view (1001); null before the main window
/// builds them.
extern wxWindow* gIconsView;
extern wxWindow* gOverlaysView;

/// gIconFiles[i] for every selected index i of the icons view, ascending.
extern PathList gSelectedIconFiles;
/// gIconFilesSmall[i] for the same indices; empty when the two lists differ in length.
extern PathList gSelectedIconFilesSmall;
/// The same for the overlays view.
extern PathList gSelectedOverlayFiles;
extern PathList gSelectedOverlayFilesSmall;
/// Icon and overlay combinations of the selection, and the one the generation panel shows.
extern int32_t gCombinationCount;
extern int32_t gCurrentCombinationIndex;

/// The selected entries of files (and of small when it is parallel) for the indices.
void CollectSelectedFiles(const PathList& files, const PathList& small, const std::vector<int>& indices, PathList& out,
                          PathList& outSmall);
/// Rebuild the selection lists from the views.
void UpdateSelectedIcons();
void UpdateSelectedOverlays();
/// gCombinationCount = icons x overlays with more than one overlay, else icons; the combination
/// index kept inside 0 .. count - 1 (0 without combinations).
void UpdateSelectionCounts();

/// What the browsing views ask of the main window; empty parts do nothing.
struct BrowsingHost {
    /// After a view changed its selection: the selection lists, counts and generation panel.
    std::function<void(wxWindow* view)> selectionChanged;
    /// The collection view of the selected documents page, or null.
    std::function<VmIconCollectionView*()> activeCollection;
    /// The generation pane's composition settings (icons dragged or added take them).
    std::function<IconCompositionSettings()> compositionSettings;
};
extern BrowsingHost gBrowsingHost;

/// The VelmoraIconList text of the icons view's items at the indices.
wxString SelectedIconsXml(const std::vector<int>& indices);
/// The VelmoraOverlayCollection text of the overlays view's items at the indices.
wxString SelectedOverlaysXml(const std::vector<int>& indices);

/// What both browsing views share: idle loading, the click-and-drag rule, the right click.
class vmBrowsingThumbnailCtrl : public wxThumbnailCtrl {
public:
    vmBrowsingThumbnailCtrl() = default;
    vmBrowsingThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                            const wxSize& imageSize);

    /// One idle step: loads up to two items of the view window that need an image, those in view
    /// first, then the read-ahead rows (LoadVisibleStep); true when something was loaded. Items
    /// whose file cannot be drawn are marked with an error and passed over from then on.
    bool LoadThumbnailsStep();

protected:
    /// The document of the selected items for a drag or a double click.
    virtual wxString SelectionXml(const std::vector<int>& indices) const = 0;

    void OnIdle(wxIdleEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
    bool LoadItemIfNeeded(int index);

    PressToDrag m_press;

    wxDECLARE_EVENT_TABLE();
};

class vmIconThumbnailCtrl : public vmBrowsingThumbnailCtrl {
public:
    vmIconThumbnailCtrl() = default;
    /// Thumbnails of gIconDisplaySize square.
    vmIconThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = kThumbnailMultipleSelection);

    /// The grey background, and for an empty search result the "No icon found!" picture.
    void PaintBackground(wxDC& dc) override;

    bool IsSearchResults() const { return m_searchResults; }
    void SetSearchResults(bool searchResults) { m_searchResults = searchResults; }

protected:
    wxString SelectionXml(const std::vector<int>& indices) const override;

private:
    void OnLeftDClick(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    bool m_searchResults = false;

    wxDECLARE_ABSTRACT_CLASS(vmIconThumbnailCtrl);
    wxDECLARE_EVENT_TABLE();
};

class vmOverlayThumbnailCtrl : public vmBrowsingThumbnailCtrl {
public:
    vmOverlayThumbnailCtrl() = default;
    /// Thumbnails of gIconDisplaySize / 2 square (the grid's minimum of 40 applies).
    vmOverlayThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = kThumbnailMultipleSelection);

    /// The background, and while the view is empty the note set with SetEmptyNote centred on it.
    void PaintBackground(wxDC& dc) override;

    /// The text an empty view shows (empty: none), e.g. that the family has no overlays.
    void SetEmptyNote(const wxString& note) { m_emptyNote = note; }
    const wxString& EmptyNote() const { return m_emptyNote; }

protected:
    wxString SelectionXml(const std::vector<int>& indices) const override;

private:
    void OnLeftDClick(wxMouseEvent& event);

    wxString m_emptyNote;

    wxDECLARE_ABSTRACT_CLASS(vmOverlayThumbnailCtrl);
    wxDECLARE_EVENT_TABLE();
};

/// The right button on a view (icons, overlays or collection): selects the item under the
/// pointer unless it is selected, deselects everything on empty space, and sends
/// wxEVT_THUMBNAIL_RIGHT_CLICK with the item (-1 for none).
void OnThumbnailRightClick(wxThumbnailCtrl& view, wxMouseEvent& event);

/// A new item of the icons view for an icon file, and of the overlays view for an overlay path
/// in its ".vmvi" form (drawn as its bottom-right file).
wxThumbnailItem* MakeIconViewItem(const wxString& iconPath);
wxThumbnailItem* MakeOverlayViewItem(const wxString& overlayPath);
