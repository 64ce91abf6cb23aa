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

namespace {

void Store(wxConfigBase& config, const char* key, wxAuiManager& manager) {
    config.Write(key, manager.SavePerspective());
    config.Flush();
}

bool Load(wxConfigBase& config, const char* key, wxAuiManager& manager) {
    const wxString layout = config.Read(key, wxString());
    return !layout.empty() && manager.LoadPerspective(layout, true);
}

}  // namespace

void StoreDefaultLayout(wxConfigBase& config, wxAuiManager& manager) { Store(config, kDefaultLayoutKey, manager); }
bool RestoreSavedLayout(wxConfigBase& config, wxAuiManager& manager) { return Load(config, kLayoutKey, manager); }
void StoreLayout(wxConfigBase& config, wxAuiManager& manager) { Store(config, kLayoutKey, manager); }
bool RestoreDefaultLayout(wxConfigBase& config, wxAuiManager& manager) { return Load(config, kDefaultLayoutKey, manager); }
