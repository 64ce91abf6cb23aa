#pragma once
// One Windows icon file (.ico) and one Apple icon file (.icns) per generation item, holding every
// selected size of the item, with "hot" and "disabled" copies when selected.
//
// ICO entries: an ICO directory records sizes up to 256 pixels and icon readers accept entries
// up to 256 x 256, so larger sizes (fixed 512 to 2048, custom sizes above 256) are left out of
// ICO files; the run's report notes what was left out.

#include <wx/image.h>
#include <wx/string.h>

class GenerationItem;

/// Largest side of an ICO entry.
inline constexpr int kMaxIcoEntrySize = 256;

bool WriteIcoIconFile(GenerationItem& item, const wxString& folder);
bool WriteIcnsIconFile(GenerationItem& item, const wxString& folder);

/// The item composed at a size for the icon files (a new image; invalid on failure).
wxImage RenderGenerationItemImage(GenerationItem& item, int size, bool small);
