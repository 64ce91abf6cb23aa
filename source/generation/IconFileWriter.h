#pragma once
// One Windows icon file (.ico) and one Apple icon file (.icns) per generation item, holding every
// selected size of the item, with "hot" and "disabled" copies when selected.
//
// ICO entries: an ICO directory records sizes up to 256 pixels and icon readers accept entries
// up to 256 x 256, so larger sizes (fixed 512 to 2048, custom sizes above 256) are left out of
// ICO files; the run's report notes what was left out. ICNS files hold 16, 32, 48, 64, 128, 256,
// 512 and 1024 pixels; other sizes (scales such as 24 or 40) are left out and noted the same way.
//
// One entry per size: readers keep one of two entries of a size arbitrarily, so where the selected
// scales, fixed sizes and custom sizes give a size more than once, the first in list order is
// kept (scales first, the large icon's before the small icon's, then fixed, then custom sizes).
// In ICNS files the small icon's 32-pixel entry is kept besides the large icon's one, as the
// double-density 16-pixel element.

#include <wx/image.h>
#include <wx/string.h>

#include "generation/RasterSizes.h"

#include <set>
#include <vector>

class GenerationItem;

/// The entries with one per pixel size, the first of each kept in list order; with keepSmall32 a
/// small 32-pixel entry is kept besides the large one and placed right after it.
std::vector<RasterEntry> OneEntryPerSize(const std::vector<RasterEntry>& entries, bool keepSmall32);

/// Largest side of an ICO entry.
inline constexpr int kMaxIcoEntrySize = 256;

/// Write the item's ICO or ICNS file (and its variants). The sizes the format cannot hold are
/// left out: added to *sizesLeftOut when given, else named in one note.
bool WriteIcoIconFile(GenerationItem& item, const wxString& folder, std::set<int>* sizesLeftOut = nullptr);
bool WriteIcnsIconFile(GenerationItem& item, const wxString& folder, std::set<int>* sizesLeftOut = nullptr);

/// The note of an ICO (ico) or ICNS file's sizes left out, one line naming every size; with
/// `collect` the sizes are added there instead, for one note of a whole step.
void ReportSizesLeftOut(bool ico, const std::set<int>& sizes, std::set<int>* collect = nullptr);

/// The item composed at a size for the icon files (a new image; invalid on failure).
wxImage RenderGenerationItemImage(GenerationItem& item, int size, bool small);
