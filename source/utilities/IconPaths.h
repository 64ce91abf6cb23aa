#pragma once
// Icon and overlay files of the icon sets:
//   <stock root>/<family>/<set>            "_iconset", and the icons of sets without small icons
//   <stock root>/<family>/<set>/large|small the icons of sets with small icons
//   <stock root>/<family>/Overlays[/large|small]  overlays and the family's overlay "_iconset"
//   <custom root>/<family>/<set>[/large|small]     the user's own SVG icons
// Folder and file names below the roots are found without regard to case. Family, set and file
// names must each be a single path component; anything else finds nothing.
//
// Names derived from a file name: the overlay at corner N (1 top-left, 2 top-right, 3 bottom-left,
// 4 bottom-right) is "name.N.vmvi"; the mask of an overlay "name[.N].mask.vmvi"; the drawing of an
// icon made to carry an overlay "name.o.vmvi" (".svg" and ".png" likewise).

#include <wx/string.h>

#include <cstdint>

/// The path of an existing icon file, or empty. SVG files are looked for under gCustomIconsRoot,
/// all others under gStockIconsRoot, in the set's "large" or "small" folder when it exists; a set
/// without a "large" folder keeps its large icons in the set folder, one without a "small" folder
/// has no small icons.
wxString GetIconFilePath(const wxString& fileName, const wxString& family, const wxString& set, bool large);

/// The "Overlays" folder of a family: the stock family's when the family has a stock folder, else
/// that of the family of one's own below the custom root; found without regard to case, and it
/// may not exist. Empty when the family is not a single path component or its root is empty.
wxString FamilyOverlaysFolder(const wxString& family, const wxString& stockRoot, const wxString& customRoot);

/// The path of an existing overlay file of the family's "Overlays" folder (FamilyOverlaysFolder) (size folders as for
/// icons), for positions 1 to 4 the drawing of that corner ("plus.vmvi" -> "plus.2.vmvi"; other
/// file types get no suffix); empty when it does not exist.
wxString GetOverlayFilePath(const wxString& fileName, const wxString& family, int32_t position, bool large);

/// Puts the corner suffix of the position (1 to 4) into the overlay path, replacing any corner it
/// had; other positions leave it without corner. False for an empty path.
bool SetOverlayPositionSuffix(wxString& path, int32_t position);

/// The mask file of an overlay path: ".vmvi" -> ".mask.vmvi", ".svg" -> ".mask.svg", ".png" ->
/// ".mask.png" in its file name.
wxString GetMaskFilePath(const wxString& overlayPath);

/// The overlay variant of an icon path: ".vmvi" -> ".o.vmvi", ".svg" -> ".o.svg", ".png" ->
/// ".o.png" in its file name.
wxString GetOverlayVariantFilePath(const wxString& iconPath);
