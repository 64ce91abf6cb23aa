// A collection view with items of the sample family: plain icons, icons with overlays at
// different corners, a recoloured icon, a dark-mode item and an item whose icon is missing.
#include "Screenshots.h"

#include "library/VmIconCollectionView.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

// The sample family packed by the build beside the program.
void UseSampleFamily() {
    const wxString built =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/data/Stock Icons";
    if (!DirExists(gStockIconsRoot + "/Quill Basics") && DirExists(built + "/Quill Basics")) gStockIconsRoot = built;
}

}  // namespace

QUILLORA_SCREENSHOT_SETTLE(collection_view, wxSize(620, 380), 2500) {
    UseSampleFamily();
    auto* view = new VmIconCollectionView(host);
    struct Entry { const char* name; const char* overlay; int position; bool colorize; wxColour colour; int dark; };
    const Entry entries[] = {
        {"home", "", 0, false, *wxBLACK, 0},          {"folder", "plus.vmvi", 4, false, *wxBLACK, 0},
        {"file", "check.vmvi", 2, false, *wxBLACK, 0}, {"heart", "", 0, true, wxColour(200, 40, 60), 0},
        {"gear", "cross.vmvi", 3, false, *wxBLACK, 0}, {"mail", "", 0, true, wxColour(30, 110, 200), 0},
        {"calendar", "", 0, false, *wxBLACK, 1},      {"cloud", "check.vmvi", 1, false, *wxBLACK, 0},
        {"star", "", 0, true, wxColour(230, 160, 0), 0}, {"missing-icon", "", 0, false, *wxBLACK, 0},
    };
    for (const Entry& e : entries) {
        IconCompositionSettings s(e.position, e.colorize, e.colour, false, *wxBLACK, 0, 255, 1, e.dark, false, false,
                                  *wxWHITE, 0.0);
        view->AddIcon(e.name, wxString(e.name) + ".vmvi", e.overlay, "Quill Basics", "Line", false, s, -1);
    }
    view->Select(1);
    view->Select(2);
    return view;
}
