#pragma once
// Thumbnails of vector icons and their disk cache: the size a thumbnail is rendered at, the
// settings it is rendered with, the key that names it in the cache, and the rendering through the
// cache. Plain functions over images, usable without a display.

#include "svg/IconCompositionSettings.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

/// The natural width of a vector icon in pixels: the SVG width (".vmvi": a tenth of it); 32
/// when it cannot be read.
int ThumbnailBaseWidth(const wxString& path);

/// The render size R for a requested size: the largest whole multiple of the base width not
/// above the request; the request itself when it is below the base width (the drawing shrinks
/// into its cell); the base width for a request of 0.
int ThumbnailRenderSize(int baseWidth, int requestedSize);

/// The size a raster picture of `image` pixels is shown at in an `area`: shrunk to fit keeping
/// its proportions (sides truncated), never enlarged.
wxSize FitThumbnailImage(const wxSize& image, const wxSize& area);

/// The settings every thumbnail is rendered with, from the icon panel options and the current
/// icon set (line stroke, dark-mode colours, colour mode; the background option as mode 3).
IconCompositionSettings ThumbnailRenderSettings();

/// The text that names a thumbnail of `path` at width x height in the cache: every input of the
/// rendering (file, size, settings, and whether it keeps its proportions). Empty when the file
/// does not exist.
wxString ThumbnailCacheKey(const wxString& path, int width, int height, bool keepProportions);

/// The thumbnail of a vector icon at size x size (keeping proportions: within it): read from the
/// cache when the cache is on and holds it, else rendered and, with the cache on, written to it.
/// An invalid image when the rendering fails.
wxImage RenderThumbnail(const wxString& path, int size, bool keepProportions);
