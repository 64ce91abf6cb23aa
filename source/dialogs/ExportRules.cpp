/*
 * Implements the export dialog's rules that need no windows. ExportDialogEnables turns the check
 * box states into an enabled flag per control id. IsValidFirstIconIndex checks the first icon
 * index text. AddCustomSize keeps the custom size list sorted and free of standard or repeated
 * sizes. SelectionAfterRemoval picks the row to select once one is removed.
 */
#include "dialogs/ExportRules.h"

#include "generation/GenerationOptions.h"

#include <algorithm>

std::map<int, bool> ExportDialogEnables(const ExportChecks& c) {
    using namespace exportid;
    std::map<int, bool> on;
    on[kCss] = on[kFontName] = on[kFontIndex] = c.font;
    // In the dark theme the two labels get no entry at all, so the dialog leaves them as they are
    // instead of disabling them.
    if (!c.darkTheme) on[kFontNameLabel] = on[kFontIndexLabel] = c.font;
    on[kXamlDictionary] = c.xaml;
    on[kXamlGeometry] = c.xaml && c.xamlDictionary;
    // Any one of the six raster formats is enough to enable the scales, the fixed sizes and the
    // raster options.
    const bool raster = std::any_of(std::begin(c.raster), std::end(c.raster), [](bool b) { return b; });
    for (int id = kFirstScale; id <= kLastScale; ++id) on[id] = raster;
    for (int id = kFirstSize; id <= kLastSize; ++id) on[id] = raster;
    on[kCustom] = on[kSubfolders] = on[kHotDisabled] = on[kStrips] = raster;
    on[kCustomList] = on[kAddSize] = raster && c.custom;
    on[kRemoveSize] = raster && c.custom && c.customSizes > 0;
    on[kIconColour] = on[kOverlaysSeparately] = c.monochrome;
    on[kOverlayColour] = c.monochrome && c.overlaysSeparately;
    return on;
}

bool IsValidFirstIconIndex(const wxString& text) {
    if (text.empty()) return false;
    const auto isDigit = [](wxUniChar ch) { return ch >= '0' && ch <= '9'; };
    const auto isHex = [&](wxUniChar ch) { return isDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); };
    // A lone "x" passes because all_of over an empty range is true; "x1F" is valid, "x1G" is not.
    if (text[0] == 'x' || text[0] == 'X') return std::all_of(text.begin() + 1, text.end(), isHex);
    return std::all_of(text.begin(), text.end(), isDigit);
}

bool IsStandardBitmapSize(int32_t size) {
    return std::find(std::begin(kFixedBitmapSizes), std::end(kFixedBitmapSizes), size) != std::end(kFixedBitmapSizes);
}

CustomSizeResult AddCustomSize(std::vector<int32_t>& sizes, int32_t size) {
    if (IsStandardBitmapSize(size)) return CustomSizeResult::Standard;
    // The standard check comes first, so a standard size is reported as Standard even if the list
    // happens to hold it.
    if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) return CustomSizeResult::Duplicate;
    sizes.push_back(size);
    std::sort(sizes.begin(), sizes.end());
    return CustomSizeResult::Added;
}

int SelectionAfterRemoval(int count, int removed) {
    if (count <= 1) return -1;
    // With 3 rows, removing row 2 selects row 1; removing row 0 selects row 0, now the former row
    // 1. With one row left to remove, nothing is selected.
    return removed < count - 1 ? removed : count - 2;
}
