#pragma once
// The dock art of the main window's panes: the toolkit's default dock art with sashes drawn in the
// theme colours, and the set-up of its metrics, caption font and colours.

#include <wx/aui/framemanager.h>  // before dockart.h, which needs its pane type
#include <wx/aui/dockart.h>

/// The width of the sashes between panes: a 1-pixel line with grab area on both sides.
constexpr int kSashSize = 7;

/// Draws every sash as a 1-pixel gColourBorder line in its middle on gColourFrame (a sash
/// narrower than 3 pixels shows gColourFrame only).
class VelmoraDockArtProvider : public wxAuiDefaultDockArt {
public:
    ~VelmoraDockArtProvider() override = default;

    void DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
};

/// Metrics and caption font of the main window's panes: caption height ScaleByDpi(28), caption
/// font the window's font in the interface face at a pixel height of ScaleByDpi(18) and weight
/// 300, no caption gradient, pane border 0, sash kSashSize.
void ConfigureDockArt(wxAuiDockArt& art, const wxWindow* window);

/// The dock colours of the theme (mode 2 dark, else light), from the theme colours: border white
/// or 20,20,20, sash gColourBorder, background and captions gColourBackground, caption text
/// gColourAccent. Call after ApplyThemeColours.
void ApplyDockArtThemeColours(wxAuiDockArt& art, int mode);
