#pragma once
// Helpers of the icon-library tests: readable descriptions of items, small collections made from
// names, and a stock set registered in gIconSetList for the duration of a test.

#include "library/CollectionItem.h"
#include "library/IconCollection.h"
#include "utilities/IconSetInfo.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

namespace librarytest {

inline std::string ColourText(const wxColour& c) {
    return c.IsOk() ? c.GetAsString(wxC2S_HTML_SYNTAX).utf8_string() : std::string("unset");
}

/// Every stored field of an item, one text, for comparisons with readable failures.
inline std::string Describe(const CollectionItem& i) {
    std::string s = (i.name + "|" + i.iconFile + "|" + i.family + "|" + i.set + "|" + i.overlayName).utf8_string();
    s += wxString::Format("|pos%d|col%d %s|ovc%d %s|off%d|op%d|mode%d|ls%.3f|bg%d %d %d %s|dark%d|id%d %s|",
                          i.overlayPosition, i.colorize, ColourText(i.iconColour), i.colorizeOverlay,
                          ColourText(i.overlayColour), i.overlayOffset, i.opacity, i.colorizeMode, i.lineStroke,
                          i.hasBackground, i.backgroundShow, i.backgroundColorize, ColourText(i.backgroundColour),
                          i.darkMode, i.resourceIdValue, i.resourceId)
             .utf8_string();
    for (size_t k = 0; k < i.darkModeFromColors.size(); ++k)
        s += ColourText(i.darkModeFromColors[k]) + ">" + ColourText(i.darkModeToColors[k]) + ";";
    return s;
}

/// The display names of the collection's items, joined by " ".
inline std::string Names(const IconCollection& c) {
    std::string s;
    for (size_t i = 0; i < c.GetCount(); ++i) s += (i ? " " : "") + c.GetItem(i).name.utf8_string();
    return s;
}

/// The selected indices joined by " ".
inline std::string Selection(const IconCollection& c) {
    std::string s;
    for (size_t i : c.GetSelections()) s += (s.empty() ? "" : " ") + std::to_string(i);
    return s;
}

/// Adds one plain stock item per name (family "Fam", set "Set", icon "<name>.vmvi").
inline void AddNamed(IconCollection& c, const std::vector<std::string>& names, const wxString& family = "Fam") {
    for (const std::string& n : names)
        c.AddIcon(wxString::FromUTF8(n), wxString::FromUTF8(n) + ".vmvi", "", family, "Set", false,
                  IconCompositionSettings(), -1);
}

inline void SelectOnly(IconCollection& c, const std::vector<size_t>& indices) { c.SetSelections(indices); }

/// Registers a stock set record in gIconSetList while the object lives.
class RegisteredSet {
public:
    RegisteredSet(const wxString& family, const wxString& name, int32_t overlayOffset, int32_t colorization) {
        auto info = std::make_unique<IconSetInfo>();
        info->Family = family;
        info->Name = name;
        info->OverlayOffset = overlayOffset;
        info->Colorization = colorization;
        gIconSetList.push_back(std::move(info));
    }
    ~RegisteredSet() { gIconSetList.pop_back(); }
};

}  // namespace librarytest
