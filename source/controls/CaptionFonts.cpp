#include "controls/CaptionFonts.h"

#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/settings.h>

namespace {

wxFont MakeCaptionFont(const wxFont& base, int weight) {
    wxFont font = base.IsOk() ? base : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    SetUiFontFace(font);
    font.SetPixelSize(wxSize(0, ScaleByDpi(14)));
    font.SetNumericWeight(weight);
    return font;
}

/// The cached font once the main window and its dock art exist; until then a stand-in made from
/// the default font, rebuilt on every call so the first call after start-up makes the real one.
const wxFont& CaptionFont(wxFont& cached, wxFont& standIn, int weight) {
    if (cached.IsOk()) return cached;
    wxAuiManager* manager = gMainWindow ? wxAuiManager::GetManager(gMainWindow) : nullptr;
    if (manager && manager->GetArtProvider()) {
        cached = MakeCaptionFont(manager->GetArtProvider()->GetFont(wxAUI_DOCKART_CAPTION_FONT), weight);
        return cached;
    }
    standIn = MakeCaptionFont(wxFont(), weight);
    return standIn;
}

}  // namespace

const wxFont& GetSemiboldCaptionFont() {
    static wxFont cached, standIn;
    return CaptionFont(cached, standIn, 600);
}

const wxFont& GetMediumCaptionFont() {
    static wxFont cached, standIn;
    return CaptionFont(cached, standIn, 500);
}
