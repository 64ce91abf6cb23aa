#pragma once
// The main window's theme and layout services: the light and dark interface colours, the dock
// art kept in them, and the stored pane layouts.

#include <wx/colour.h>
#include <wx/string.h>

class wxAuiDockArt;
class wxAuiManager;
class wxConfigBase;

/// The interface colours of one theme.
struct ThemePalette {
    wxColour background, frame, highlight, accent, text, border;
    wxColour dockBorder;  ///< the dock art's pane border
};

/// The light palette for modes 0 and 1, the dark one for 2; nothing for other modes.
bool ThemePaletteFor(int mode, ThemePalette& palette);

/// Sets the program-wide theme colours for the mode (other modes leave them and the border as
/// they are), then the dock art's colours from them: sash the border colour, background and both
/// caption backgrounds the background colour, both caption texts the accent colour, and the pane
/// border.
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
