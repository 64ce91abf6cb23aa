/*
 * Maps art ids to embedded interface images and loads each one as a bundle of screen-scale
 * variants. The provider looks an id up in a fixed table of rows, each giving an id, an image
 * name, a family and a dark-theme flag. The family picks the "sm_" or "tb_" resource prefix, and
 * the loader then tries four scale prefixes in turn. Small images may be converted when the dark
 * theme is in force; toolbar images never are. Any request the table or the message-box branch
 * does not cover returns an empty bundle.
 */
#include "controls/ArtProvider.h"

#include "controls/Resources.h"
#include "utilities/Bitmaps.h"
#include "utilities/Globals.h"

#include <wx/vector.h>

namespace {

// Small loads resources prefixed "sm_" and may be converted for the dark theme; Tool loads "tb_"
// and never is.
enum class Family { Small, Tool };

// One row of kArt holds the art id's text, the image name its scale variants share, its family,
// and whether it may be converted. Several ids share one image; for example, "new" serves both a
// small id and a toolbar id.
struct ArtEntry {
    const char* id;
    const char* image;
    Family family;
    bool adjust;  ///< small images: converted for the dark theme
};

// clang-format off
const ArtEntry kArt[] = {
    {"wxART_NORMAL_FILE", "new", Family::Small, true},
    {"vmART_STOCKICONS_FILE", "stockicons_file", Family::Small, true},
    {"vmART_STOCKICONS_FILE_NEW", "stockicons_file_new", Family::Small, true},
    {"vmART_STOCKICONS_FILE_SEL", "stockicons_file_sel", Family::Small, true},
    {"vmART_STOCKICONS_FILE_NEW_SEL", "stockicons_file_new_sel", Family::Small, true},
    {"vmART_COLLECTION_FILE", "collection_file", Family::Small, true},
    {"vmART_APPLICATION", "application", Family::Small, false},
    {"vmART_EDIT", "edit", Family::Small, true},
    {"vmART_COMMAND_LINE", "command_line", Family::Small, true},
    {"vmART_DUPLICATE", "duplicate", Family::Small, false},
    {"vmART_LANGUAGE", "language", Family::Small, true},
    {"wxART_FILE_OPEN", "open", Family::Small, true},
    {"wxART_FILE_SAVE", "save", Family::Small, true},
    {"wxART_CUT", "cut", Family::Small, true},
    {"wxART_COPY", "copy", Family::Small, true},
    {"wxART_PASTE", "paste", Family::Small, true},
    {"wxART_UNDO", "undo", Family::Small, true},
    {"wxART_REDO", "redo", Family::Small, true},
    {"wxART_INFORMATION", "info", Family::Small, true},
    {"wxART_DELETE", "delete", Family::Small, true},
    {"wxART_FOLDER", "folder", Family::Small, true},
    {"vmART_FOLDER_NEW", "folder_new", Family::Small, true},
    {"vmART_FOLDER_SEL", "folder_sel", Family::Small, true},
    {"vmART_FOLDER_NEW_SEL", "folder_new_sel", Family::Small, true},
    {"vmART_PROPERTIES", "properties", Family::Small, true},
    {"wxART_HELP", "help", Family::Small, true},
    {"vmART_ADD_TO_COLLECTION_MENU", "add_to_collection_menu", Family::Small, true},
    {"vmART_GENERATE_ICONS", "generate_icons", Family::Small, false},
    {"vmART_GEAR", "gear", Family::Small, false},
    {"vmART_LOCATION", "location", Family::Small, true},
    {"vmART_OV1", "ov1", Family::Small, true},
    {"vmART_OV2", "ov2", Family::Small, true},
    {"vmART_OV3", "ov3", Family::Small, true},
    {"vmART_OV4", "ov4", Family::Small, true},
    {"vmART_OV_NO", "ov_no", Family::Small, true},
    {"vmART_LINKED", "linked", Family::Small, true},
    {"vmART_FIND", "find", Family::Small, true},
    {"vmART_UPDATE", "update", Family::Small, true},
    {"vmART_TB_NEW", "new", Family::Tool, false},
    {"vmART_TB_SAVE", "save", Family::Tool, false},
    {"vmART_TB_OPEN", "open", Family::Tool, false},
    {"vmART_TB_EDIT", "edit", Family::Tool, false},
    {"vmART_TB_ADD", "add", Family::Tool, false},
    {"vmART_TB_DUPLICATE", "duplicate", Family::Tool, false},
    {"vmART_TB_COPY", "copy", Family::Tool, false},
    {"vmART_TB_CUT", "cut", Family::Tool, false},
    {"vmART_TB_PASTE", "paste", Family::Tool, false},
    {"vmART_TB_UNDO", "undo", Family::Tool, false},
    {"vmART_TB_REDO", "redo", Family::Tool, false},
    {"vmART_TB_HELP", "help", Family::Tool, false},
    {"vmART_TB_FIND", "find", Family::Tool, false},
    {"vmART_TB_UPDATE", "update", Family::Tool, false},
    {"vmART_TB_PROPERTIES", "properties", Family::Tool, false},
    {"vmART_TB_GENERATE_ICONS", "generate_icons", Family::Tool, false},
    {"vmART_TB_SUGGEST", "suggest", Family::Tool, false},
    {"vmART_TB_STELVANE", "stelvane", Family::Tool, false},
};
// clang-format on

wxBitmapBundle LoadScaledBundle(const wxString& family, const wxString& name, bool convertForDark) {
    // Resource names join family, scale and image, so "sm_" + "150_" + "copy" gives "sm_150_copy".
    // Variants are tried in the order 100, 125, 150, 200. A missing one is skipped, and with none
    // found the bundle is empty.
    wxVector<wxBitmap> bitmaps;
    for (const char* scale : {"100_", "125_", "150_", "200_"}) {
        wxBitmap bitmap = LoadResourceBitmap(family + scale + name);
        if (!bitmap.IsOk()) continue;
        // Each variant is converted on its own before it joins the bundle.
        if (convertForDark) ConvertBitmapForDarkTheme(bitmap);
        bitmaps.push_back(bitmap);
    }
    return wxBitmapBundle::FromBitmaps(bitmaps);
}

}  // namespace

wxBitmapBundle LoadSmallBitmapBundle(wxString name, bool adjustForDarkTheme) {
    // The caller's flag takes effect only while gInterfaceColorMode is 2, the same value
    // CreateMenuBarBrushes passes as the dark theme. In any other mode no variant is converted.
    return LoadScaledBundle("sm_", name, adjustForDarkTheme && gInterfaceColorMode == 2);
}

wxBitmapBundle LoadToolBitmapBundle(wxString name) {
    return LoadScaledBundle("tb_", name, false);
}

wxBitmapBundle VelmoraArtProvider::CreateBitmapBundle(const wxArtID& id, const wxArtClient& client, const wxSize&) {
    // Message boxes get only two pictures, and the question picture reuses the "help" image. Any
    // other id for this client gets an empty bundle, so a later provider can answer it.
    if (client == wxART_MESSAGE_BOX) {
        if (id == wxART_INFORMATION) return LoadSmallBitmapBundle("info", true);
        if (id == wxART_QUESTION) return LoadSmallBitmapBundle("help", true);
        return wxBitmapBundle();
    }
    // Every client other than message boxes and wxART_OTHER gets an empty bundle without a table
    // lookup.
    if (client != wxART_OTHER) return wxBitmapBundle();
    // The table is searched from the top by comparing the id text, and the first matching row
    // wins. The size hint is ignored, because the bundle already carries every scale.
    for (const ArtEntry& entry : kArt) {
        if (id != entry.id) continue;
        return entry.family == Family::Small ? LoadSmallBitmapBundle(entry.image, entry.adjust)
                                             : LoadToolBitmapBundle(entry.image);
    }
    return wxBitmapBundle();
}
