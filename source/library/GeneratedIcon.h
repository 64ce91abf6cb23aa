#pragma once
// The generated icon: the combination of selected icon and overlay that the generation pane shows
// (gCurrentCombinationIndex), composed with the pane's current settings.

#include "svg/IconCompositionSettings.h"

#include <wx/string.h>

/// The names of the combination shown: icon and overlay file names (with extension; the overlay
/// empty without selected overlays), the icon's set (its folder, or the folder above a "large"
/// or "small" folder) and family (the folder above the set). With several overlays the icon index
/// is the combination index div the overlay count and the overlay index its remainder. False when
/// no icon is selected.
bool GetCurrentGeneratedIconNames(wxString& iconFile, wxString& overlayFile, wxString& family, wxString& set);

/// The generation pane's composition: overlay corner gGenerationPaneOverlayPos, the colorize
/// options and colours, opacity, the icon panel's dark mode and background, and the line stroke,
/// overlay offset, colorization and (in dark mode) dark-mode colours of gCurrentIconSetInfo.
IconCompositionSettings GetCurrentCompositionSettings();
