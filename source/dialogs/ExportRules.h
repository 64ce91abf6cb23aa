#pragma once
// What the export dialog decides without its windows: which controls are enabled for a state of
// its check boxes, whether a first icon index is valid, and how the custom sizes are added and
// removed. The dialog applies these; tests drive them directly.

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

/// Window ids of the export dialog's controls.
namespace exportid {
constexpr int kTree = 1000, kPath = 1001, kNewFolder = 1004, kShowHidden = 1005;
constexpr int kSvg = 1006, kXaml = 1007, kPs = 1008, kEps = 1009, kPdf = 1010, kFont = 1011, kCss = 1012;
constexpr int kXamlDictionary = 1060, kXamlGeometry = 1061, kFontName = 1062, kFontIndex = 1063;
/// The raster formats, 1013 to 1018 in this order.
constexpr int kPng = 1013, kBmp = 1014, kBmp24 = 1015, kJpeg = 1016, kIco = 1017, kIcns = 1018;
constexpr int kFirstSize = 1019, kLastSize = 1034;  ///< the sixteen fixed sizes
constexpr int kCustom = 1035, kCustomList = 1036, kAddSize = 1037, kRemoveSize = 1038;
constexpr int kSubfolders = 1039, kHotDisabled = 1040, kStrips = 1041, kMonochrome = 1042;
constexpr int kIconColour = 1043, kDarkMode = 1044;
constexpr int kFirstScale = 1050, kLastScale = 1057;
constexpr int kOverlaysSeparately = 1058, kOverlayColour = 1059;
/// The two labels of the font row (no window id of their own in the dialog's table).
constexpr int kFontNameLabel = -1062, kFontIndexLabel = -1063;
}  // namespace exportid

/// The check boxes the enable rules look at.
struct ExportChecks {
    bool xaml = false, xamlDictionary = false, font = false;
    bool raster[6] = {false, false, false, false, false, false};  ///< PNG, BMP, BMP 24, JPEG, ICO, ICNS
    bool custom = false, monochrome = false, overlaysSeparately = false;
    size_t customSizes = 0;
    bool darkTheme = false;  ///< the font labels are never touched in the dark theme
};

/// Id -> enabled for every control whose state depends on the checks (the font labels only in the
/// light theme).
std::map<int, bool> ExportDialogEnables(const ExportChecks& checks);

/// "x" or "X" followed by hexadecimal digits only (none is valid too), or decimal digits only; an
/// empty text is not valid. Trailing blanks must be removed by the caller.
bool IsValidFirstIconIndex(const wxString& text);

/// Whether the size is one of the sixteen standard sizes.
bool IsStandardBitmapSize(int32_t size);

enum class CustomSizeResult { Added, Standard, Duplicate };
/// Adds the size to the list (sorted ascending afterwards) unless it is standard or present.
CustomSizeResult AddCustomSize(std::vector<int32_t>& sizes, int32_t size);

/// The row selected after removing row removed of count rows (-1: none).
int SelectionAfterRemoval(int count, int removed);
