#pragma once
// The text that identifies one rendering of an icon in the thumbnail cache (the cache names its
// files by a SHA-256 digest of it).

#include "svg/IconCompositionSettings.h"

#include <wx/string.h>

/// The key of RenderIconImage(iconPath, overlayPath, ...) at width x height: sizes, the icon's
/// full path, size and modification time (MS-DOS form), the colours and switches of the settings
/// that the rendering uses, the overlay's path, file and corner, the dark-mode map and the line
/// stroke. It also covers the overlay's mask and the icon's overlay variant when they exist, the
/// dark-mode source colours, the transparent-areas option for the monochrome modes and a line
/// stroke finer than hundredths, so that a change of any of them gives a new key.
wxString BuildImageCacheKey(int width, int height, const wxString& iconPath, const wxString& overlayPath,
                            const IconCompositionSettings& settings);
