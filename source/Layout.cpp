/*
 * Provides the main window's theme colours for the dock art, the saving and loading of pane
 * layouts under two config keys, and the computed default geometry. ComputeMainWindowLayout
 * derives sizes from the work area and scale. FitGenerationRows then widens the generation pane
 * and the frame's smallest width to fit that panel's rows.
 */
#include "Layout.h"

#include "controls/DockArt.h"
#include "controls/ThemeColours.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/confbase.h>

#include <algorithm>

namespace {

constexpr const char* kDefaultLayoutKey = "UI/perspective4_default";
constexpr const char* kLayoutKey = "UI/perspective4";

}  // namespace

void ApplyDockArtColours(wxAuiDockArt& art, int mode) {
    // The global theme colours are set first because the dock-art step reads them.
    ApplyThemeColours(mode);
    ApplyDockArtThemeColours(art, mode);
}

bool KeepDockArtInTheme(wxAuiDockArt& art) {
    // The sash colour serves as the marker. When it still equals gColourBorder, the other colours
    // are taken to be intact and nothing is written, which keeps the per-idle call cheap.
    if (art.GetColour(wxAUI_DOCKART_SASH_COLOUR) == gColourBorder) return false;
    art.SetColour(wxAUI_DOCKART_SASH_COLOUR, gColourBorder);
    art.SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, gColourBackground);
    art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, gColourFrame);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, gColourFrame);
    art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, gColourAccent);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, gColourAccent);
    return true;
}

namespace {

void Store(wxConfigBase& config, const char* key, wxAuiManager& manager) {
    // Flushed at once, so the layout is on disk even if the program ends before the config is
    // flushed again.
    config.Write(key, manager.SavePerspective());
    config.Flush();
}

bool Load(wxConfigBase& config, const char* key, wxAuiManager& manager) {
    const wxString layout = config.Read(key, wxString());
    // An empty or absent value is not passed to the manager, and the result is true only when
    // LoadPerspective accepts the string.
    return !layout.empty() && manager.LoadPerspective(layout, true);
}

}  // namespace

void StoreDefaultLayout(wxConfigBase& config, wxAuiManager& manager) { Store(config, kDefaultLayoutKey, manager); }
bool RestoreSavedLayout(wxConfigBase& config, wxAuiManager& manager) { return Load(config, kLayoutKey, manager); }
void StoreLayout(wxConfigBase& config, wxAuiManager& manager) { Store(config, kLayoutKey, manager); }
bool RestoreDefaultLayout(wxConfigBase& config, wxAuiManager& manager) { return Load(config, kDefaultLayoutKey, manager); }

MainWindowLayout ComputeMainWindowLayout(const wxRect& workArea, double scale) {
    // As the program's DPI scaling: the value itself at scale 1 or below, else truncated.
    const auto S = [scale](int value) { return scale <= 1.0 ? value : int(value * scale); };
    // Clamping to 1 keeps a zero or negative work area from producing negative sizes and
    // divisions.
    const int W = std::max(workArea.width, 1), H = std::max(workArea.height, 1);
    // A 1366 x 768 work area at scale 1 is both narrow and low, so the frame fills it and frameMin
    // becomes 900 x 560.
    const bool narrow = W < S(1400), low = H < S(900);
    MainWindowLayout l;

    // The frame: a margin around it where there is room, else the whole work area.
    l.frame = wxRect(workArea.x + (narrow ? 0 : S(30)), workArea.y + (low ? 0 : S(20)), narrow ? W : W - S(60),
                     low ? H : H - S(80));
    l.frameMin = wxSize(std::min(S(900), W), std::min(low ? S(560) : S(700), H));

    l.treeBest = wxSize(narrow ? S(200) : S(240), S(400));
    l.treeMin = wxSize(S(160), low ? S(200) : S(600));

    // The centre column: icons above overlays, shared by their best heights.
    l.iconsBest = wxSize(S(600), std::max(H / 2 - S(50), S(200)));
    l.iconsMin = wxSize(narrow ? S(300) : S(400), S(200));
    l.overlaysBest = wxSize(S(600), low ? S(130) : S(200));
    l.overlaysMin = wxSize(narrow ? S(300) : S(400), low ? S(80) : S(100));

    l.generationBest = wxSize(std::max(W / 3 - S(100), S(340)), S(500));
    l.generationMin = wxSize(S(340), low ? S(360) : S(500));

    // The documents below everything: one row of collection items on a low screen.
    l.documentsBest = wxSize(S(300), low ? std::clamp(H / 5, S(130), S(300)) : S(300));
    l.documentsMin = wxSize(S(100), S(100));
    return l;
}

void FitGenerationRows(MainWindowLayout& l, const wxRect& workArea, int rowsWidth, double scale) {
    const auto S = [scale](int value) { return scale <= 1.0 ? value : int(value * scale); };
    // Three sashes between tree, centre and generation pane, and a few pixels of pane border.
    const int room = std::max(workArea.width, 1) - l.treeMin.x - l.iconsMin.x - 3 * S(kSashSize) - S(4);
    const int width = std::min(rowsWidth, room);
    // The pane only ever grows: a rows width at or below the current minimum leaves the layout
    // unchanged.
    if (width <= l.generationMin.x) return;
    l.generationMin.x = width;
    l.generationBest.x = std::max(l.generationBest.x, width);
    const int frame = l.treeMin.x + l.iconsMin.x + width + 3 * S(kSashSize) + S(4);
    // The frame's minimum grows to hold the new pane, but never beyond the work area's width.
    l.frameMin.x = std::min(std::max(l.frameMin.x, frame), std::max(workArea.width, 1));
}
