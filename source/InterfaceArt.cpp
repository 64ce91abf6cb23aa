/*
 * Keeps one shared map from art id to its normal and disabled image bundles. LoadInterfaceArt
 * clears and refills the map, and InterfaceArt only reads it. Each image is asked from the art
 * providers at 16 x 16 or 24 x 24. An id whose answer is not usable retries under a toolkit art id
 * from a fixed table. Only toolbar ids get dark conversion and a disabled variant, so InterfaceArt
 * must be called after LoadInterfaceArt.
 */
#include "InterfaceArt.h"

#include "utilities/Bitmaps.h"

#include <wx/artprov.h>

#include <map>
#include <string>

namespace {

// `disabled` is filled only for toolbar ids; for a small id it stays an empty bundle.
struct ArtImages {
    wxBitmapBundle normal;
    wxBitmapBundle disabled;
};

// A function-local static, so every function here sees the same map.
std::map<std::string, ArtImages>& Images() {
    static std::map<std::string, ArtImages> images;
    return images;
}

/// The toolkit's image standing in for a program image of the same meaning.
const char* ToolkitStandIn(const std::string& id) {
    // Ids missing from this table, such as the overlay and "wxART_" ids, have no fallback and keep
    // whatever the first ask returned.
    static const std::map<std::string, const char*> standIns = {
        {"vmART_STOCKICONS_FILE", wxART_NORMAL_FILE},     {"vmART_STOCKICONS_FILE_NEW", wxART_NORMAL_FILE},
        {"vmART_STOCKICONS_FILE_SEL", wxART_NORMAL_FILE}, {"vmART_STOCKICONS_FILE_NEW_SEL", wxART_NORMAL_FILE},
        {"vmART_COLLECTION_FILE", wxART_NORMAL_FILE},     {"vmART_EDIT", wxART_EDIT},
        {"vmART_DUPLICATE", wxART_COPY},                  {"vmART_COMMAND_LINE", wxART_EXECUTABLE_FILE},
        {"vmART_FOLDER_NEW", wxART_FOLDER},               {"vmART_FOLDER_SEL", wxART_FOLDER_OPEN},
        {"vmART_FOLDER_NEW_SEL", wxART_FOLDER_OPEN},      {"vmART_PROPERTIES", wxART_REPORT_VIEW},
        {"vmART_ADD_TO_COLLECTION_MENU", wxART_PLUS},     {"vmART_GENERATE_ICONS", wxART_EXECUTABLE_FILE},
        {"vmART_GEAR", wxART_EXECUTABLE_FILE},            {"vmART_LOCATION", wxART_GOTO_FIRST},
        {"vmART_FIND", wxART_FIND},                       {"vmART_UPDATE", wxART_GO_DOWN},
        {"vmART_APPLICATION", wxART_INFORMATION},         {"vmART_LANGUAGE", wxART_HELP_BOOK},
        {"vmART_TB_NEW", wxART_NEW},                      {"vmART_TB_SAVE", wxART_FILE_SAVE},
        {"vmART_TB_OPEN", wxART_FILE_OPEN},               {"vmART_TB_COPY", wxART_COPY},
        {"vmART_TB_PASTE", wxART_PASTE},                  {"vmART_TB_CUT", wxART_CUT},
        {"vmART_TB_UNDO", wxART_UNDO},                    {"vmART_TB_REDO", wxART_REDO},
        {"vmART_TB_EDIT", wxART_EDIT},                    {"vmART_TB_ADD", wxART_PLUS},
        {"vmART_TB_DUPLICATE", wxART_COPY},               {"vmART_TB_HELP", wxART_HELP},
        {"vmART_TB_FIND", wxART_FIND},                    {"vmART_TB_UPDATE", wxART_GO_DOWN},
        {"vmART_TB_PROPERTIES", wxART_REPORT_VIEW},       {"vmART_TB_GENERATE_ICONS", wxART_EXECUTABLE_FILE},
        {"vmART_TB_SUGGEST", wxART_TIP},                  {"vmART_TB_STELVANE", wxART_EDIT},
    };
    const auto it = standIns.find(id);
    return it == standIns.end() ? nullptr : it->second;
}

wxBitmapBundle Ask(const char* id, const wxSize& size) {
    // Every request uses the client wxART_OTHER.
    wxBitmapBundle bundle = wxArtProvider::GetBitmapBundle(id, wxART_OTHER, size);
    if (!bundle.IsOk()) {
        if (const char* standIn = ToolkitStandIn(id))
            bundle = wxArtProvider::GetBitmapBundle(standIn, wxART_OTHER, size);
    }
    return bundle;
}

}  // namespace

const std::vector<const char*>& SmallArtIds() {
    static const std::vector<const char*> ids = {
        "wxART_NORMAL_FILE", "vmART_STOCKICONS_FILE", "vmART_STOCKICONS_FILE_NEW", "vmART_STOCKICONS_FILE_SEL",
        "vmART_STOCKICONS_FILE_NEW_SEL", "vmART_COLLECTION_FILE", "wxART_FILE_OPEN", "wxART_FILE_SAVE",
        "vmART_EDIT", "vmART_DUPLICATE", "vmART_COMMAND_LINE", "wxART_CUT", "wxART_COPY", "wxART_PASTE",
        "wxART_UNDO", "wxART_REDO", "wxART_INFORMATION", "wxART_HELP", "wxART_DELETE", "wxART_FOLDER",
        "vmART_FOLDER_NEW", "vmART_FOLDER_SEL", "vmART_FOLDER_NEW_SEL", "vmART_PROPERTIES",
        "vmART_ADD_TO_COLLECTION_MENU", "vmART_GENERATE_ICONS", "vmART_GEAR", "vmART_LOCATION", "vmART_LANGUAGE",
        "vmART_OV1", "vmART_OV2", "vmART_OV3", "vmART_OV4", "vmART_OV_NO", "vmART_LINKED", "vmART_FIND",
        "vmART_UPDATE", "vmART_APPLICATION"};
    return ids;
}

const std::vector<const char*>& ToolBarArtIds() {
    static const std::vector<const char*> ids = {
        "vmART_TB_NEW",  "vmART_TB_SAVE",      "vmART_TB_OPEN",   "vmART_TB_COPY",       "vmART_TB_PASTE",
        "vmART_TB_CUT",  "vmART_TB_UNDO",      "vmART_TB_REDO",   "vmART_TB_EDIT",       "vmART_TB_ADD",
        "vmART_TB_DUPLICATE", "vmART_TB_HELP", "vmART_TB_FIND",   "vmART_TB_UPDATE",     "vmART_TB_PROPERTIES",
        "vmART_TB_GENERATE_ICONS", "vmART_TB_SUGGEST", "vmART_TB_STELVANE"};
    return ids;
}

void LoadInterfaceArt(int colorMode) {
    auto& images = Images();
    // Clearing first means a reload, for example after a theme change, replaces every image
    // instead of mixing old and new ones.
    images.clear();
    // `images[id]` creates the entry even when the bundle is empty, so a lookup finds the id but
    // returns an empty image.
    for (const char* id : SmallArtIds()) images[id].normal = Ask(id, wxSize(16, 16));
    for (const char* id : ToolBarArtIds()) {
        ArtImages& art = images[id];
        art.normal = Ask(id, wxSize(24, 24));
        // Only mode 2 converts, and the "vmART_TB_STELVANE" image is left as it is. The conversion
        // must come before the next line so the disabled variant is made from the dark image.
        if (colorMode == 2 && std::string(id) != "vmART_TB_STELVANE") ConvertBundleForDarkTheme(art.normal);
        art.disabled = MakeDisabledBitmapBundle(art.normal);
    }
}

wxBitmapBundle InterfaceArt(const char* artId, bool disabled) {
    // A null id gives an empty bundle instead of building a std::string from null.
    if (!artId) return wxBitmapBundle();
    const auto& images = Images();
    const auto it = images.find(artId);
    if (it == images.end()) return wxBitmapBundle();
    return disabled ? it->second.disabled : it->second.normal;
}
