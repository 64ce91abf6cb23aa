#pragma once
// The main window's theme and layout services: the light and dark interface colours, the dock
// art kept in them, and the stored pane layouts.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxAuiDockArt;
class wxAuiManager;
class wxConfigBase;

/// Sets the program-wide theme colours for the mode (1 light, 2 dark, 0 light; other modes leave
/// them as they are), then the dock art's colours from them: sash the border colour, background
/// and both caption backgrounds the background colour, both caption texts the accent colour, and
/// the pane border.
void ApplyDockArtColours(wxAuiDockArt& art, int mode);

/// Puts the dock art back into the theme when the toolkit has replaced its colours (the sash no
/// longer has the border colour): sash, background, captions (the frame colour now) and caption
/// texts. True when it had to; the caller then repaints the window. Cheap when nothing changed.
bool KeepDockArtInTheme(wxAuiDockArt& art);

/// The stored layouts: "UI/perspective4_default" (the built-in layout, written at every start)
/// and "UI/perspective4" (the user's layout, written when the main window goes).
void StoreDefaultLayout(wxConfigBase& config, wxAuiManager& manager);
/// Loads "UI/perspective4" into the manager when it is not empty; true when one was loaded.
bool RestoreSavedLayout(wxConfigBase& config, wxAuiManager& manager);
void StoreLayout(wxConfigBase& config, wxAuiManager& manager);
/// Loads "UI/perspective4_default"; true when there was one.
bool RestoreDefaultLayout(wxConfigBase& config, wxAuiManager& manager);

/// The built-in layout of the main window for a work area (the screen less the desktop's panels
/// and docks), in pixels: the frame's place and smallest size and the best and smallest sizes of
/// its panes. On large work areas the frame leaves a margin and the panes have their full sizes;
/// on laptop-sized ones (below 1400 x 900 at 96 dpi) the frame fills the work area and the
/// documents, overlays and icon-set panes give up height, so that the generation preview and at
/// least two rows of icons stay visible.
struct MainWindowLayout {
    wxRect frame;
    wxSize frameMin;
    wxSize treeBest, treeMin;
    wxSize iconsBest, iconsMin;        ///< the height of iconsBest is also the icons' share of the centre
    wxSize overlaysBest, overlaysMin;  ///< likewise the overlays' share
    wxSize generationBest, generationMin;
    wxSize documentsBest, documentsMin;
};

/// `scale` is the display's scale factor (1 at 96 dpi).
MainWindowLayout ComputeMainWindowLayout(const wxRect& workArea, double scale);

/// Widens the generation pane of `layout` to `rowsWidth`, the width the generation panel's rows
/// of controls take side by side (it depends on the interface language): below it those rows
/// wrap and their extra lines take the preview's room. The pane's best and smallest widths grow
/// as far as the work area leaves the icon-set tree and the centre column their smallest widths
/// (sashes included); the frame's smallest width grows with them.
void FitGenerationRows(MainWindowLayout& layout, const wxRect& workArea, int rowsWidth, double scale);
