#include "Layout.h"

#include "controls/DockArt.h"
#include "controls/ThemeColours.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/confbase.h>

namespace {

constexpr const char* kDefaultLayoutKey = "UI/perspective4_default";
constexpr const char* kLayoutKey = "UI/perspective4";

}  // namespace

void ApplyDockArtColours(wxAuiDockArt& art, int mode) {
    ApplyThemeColours(mode);
    ApplyDockArtThemeColours(art, mode);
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
