/*
 * Reads the generation pane's globals to name the shown icon and overlay combination and to build
 * its composition settings. The combination index is split as in DerivePreviewCombination. With
 * several overlays, icon = index / overlays and overlay = index % overlays, so with 3 overlays
 * index 7 gives icon 2 and overlay 1.
 */
#include "library/GeneratedIcon.h"

#include "controls/ThemeColours.h"
#include "library/BrowsingViews.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/filename.h>

#include <algorithm>

bool GetCurrentGeneratedIconNames(wxString& iconFile, wxString& overlayFile, wxString& family, wxString& set) {
    if (gSelectedIconFiles.empty()) return false;
    const size_t overlays = gSelectedOverlayFiles.size();
    // A negative index counts as 0, and an icon index past the list is clamped to the last icon
    // below, so a stale index still names a file.
    const size_t index = size_t(std::max(0, gCurrentCombinationIndex));
    size_t iconIndex = overlays > 1 ? index / overlays : index;
    const size_t overlayIndex = overlays > 1 ? index % overlays : 0;
    if (iconIndex >= gSelectedIconFiles.size()) iconIndex = gSelectedIconFiles.size() - 1;
    const wxFileName icon(gSelectedIconFiles[iconIndex]);
    iconFile = icon.GetFullName();
    wxArrayString folders = icon.GetDirs();
    if (!folders.empty()) {
        const wxString last = folders.back().Lower();
        // For ".../Family/Set/large/a.svg" the "large" folder is dropped, giving set "Set" and
        // family "Family". The comparison ignores case, and a lone "large" folder is kept as the
        // set.
        if ((last == "large" || last == "small") && folders.size() > 1) folders.RemoveAt(folders.size() - 1);
    }
    set = folders.empty() ? wxString() : folders.back();
    family = folders.size() > 1 ? folders[folders.size() - 2] : wxString();
    overlayFile = overlays > 0 ? wxFileName(gSelectedOverlayFiles[overlayIndex]).GetFullName() : wxString();
    return true;
}

IconCompositionSettings GetCurrentCompositionSettings() {
    const IconSetInfo& info = gCurrentIconSetInfo;
    IconCompositionSettings settings;
    settings.overlayPosition = gGenerationPaneOverlayPos;
    settings.colorize = gColorizeIcons;
    settings.colorizeColor = gColourColorizeIcons;
    settings.colorizeOverlay = gColorizeOverlays;
    settings.overlayColor = gColourColorizeOverlays;
    settings.opacity = gOpacityIcons;
    settings.darkMode = gIconPanelDarkMode ? 1 : 0;
    settings.backgroundShow = gIconPanelBackground;
    settings.backgroundColorize = gColorizeBackground;
    settings.backgroundColor = gColourColorizeBackground;
    settings.colorizeMode = info.Colorization;
    settings.overlayOffset = info.OverlayOffset;
    // Only a set that says its stroke is adjustable takes the line stroke: the icons of other sets,
    // and of one's own sets that have no information, keep their own stroke widths.
    settings.lineStroke = info.AdjustableLineStroke ? info.GetLineStroke() : 0.0;
    // Dark-mode colour pairs are set only in dark mode; otherwise the settings keep their
    // defaults.
    if (gIconPanelDarkMode) settings.SetDarkModeColors(info.DarkModeFromColors, info.DarkModeToColors);
    return settings;
}
