#include "Layout.h"

#include "ThemeColours.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/confbase.h>

namespace {

wxColour gDockBorderColour(255, 255, 255);

constexpr const char* kDefaultLayoutKey = "UI/perspective4_default";
constexpr const char* kLayoutKey = "UI/perspective4";

}  // namespace

bool ThemePaletteFor(int mode, ThemePalette& p) {
    if (mode < 2) {
        p = {wxColour(245, 245, 245), wxColour(238, 238, 238), wxColour(208, 208, 208), wxColour(60, 110, 198),
             wxColour(60, 60, 60),    wxColour(195, 195, 195), wxColour(255, 255, 255)};
        return true;
    }
    if (mode == 2) {
        p = {wxColour(55, 55, 58), wxColour(40, 40, 43), wxColour(70, 70, 74), wxColour(90, 150, 255),
             wxColour(230, 230, 234), wxColour(90, 90, 94), wxColour(20, 20, 20)};
        return true;
    }
    return false;
}

void ApplyDockArtColours(wxAuiDockArt& art, int mode) {
    ThemePalette p;
    if (ThemePaletteFor(mode, p)) {
        gColourBackground = p.background;
        gColourFrame = p.frame;
        gColourHighlight = p.highlight;
        gColourAccent = p.accent;
        gColourText = p.text;
        gColourBorder = p.border;
        gDockBorderColour = p.dockBorder;
    }
    art.SetColour(wxAUI_DOCKART_SASH_COLOUR, gColourBorder);
    art.SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, gColourBackground);
    art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, gColourBackground);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, gColourBackground);
    art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, gColourAccent);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, gColourAccent);
    art.SetColour(wxAUI_DOCKART_BORDER_COLOUR, gDockBorderColour);
}

bool KeepDockArtInTheme(wxAuiDockArt& art) {
    if (art.GetColour(wxAUI_DOCKART_SASH_COLOUR) == gColourBorder) return false;
    art.SetColour(wxAUI_DOCKART_SASH_COLOUR, gColourBorder);
    art.SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, gColourBackground);
    art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, gColourFrame);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, gColourFrame);
    art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, gColourAccent);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, gColourAccent);
    return true;
}

void StoreDefaultLayout(wxConfigBase& config, wxAuiManager& manager) {
    config.Write(kDefaultLayoutKey, manager.SavePerspective());
    config.Flush();
}

bool RestoreSavedLayout(wxConfigBase& config, wxAuiManager& manager) {
    const wxString layout = config.Read(kLayoutKey, wxString());
    if (layout.empty()) return false;
    return manager.LoadPerspective(layout, true);
}

void StoreLayout(wxConfigBase& config, wxAuiManager& manager) {
    config.Write(kLayoutKey, manager.SavePerspective());
    config.Flush();
}

bool RestoreDefaultLayout(wxConfigBase& config, wxAuiManager& manager) {
    const wxString layout = config.Read(kDefaultLayoutKey, wxString());
    if (layout.empty()) return false;
    return manager.LoadPerspective(layout, true);
}
