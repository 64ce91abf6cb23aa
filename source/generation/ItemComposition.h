#pragma once
// The composition of one generation item as a raster image at one size: the icon (or its
// overlay variant) with its overlay and the overlay's mask, moved away from the overlay corner,
// rendered once per render cache of the item (small icon, large icon at ten times its nominal
// width but at most 1024 pixels, large icon at 1024 pixels) and resampled from there; sizes above the caches are
// rendered directly. Shared by the raster, ICO and ICNS writers.

#include <wx/image.h>
#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

class GenerationItem;

/// Where an output size comes from.
enum class RenderSource { SmallCache, LargeCache, Cache1024, Direct };

/// Which writer composes: the raster files measure the small icon and use the large cache up
/// to ten times the nominal width; the ICO and ICNS files take half the large render width for
/// the small cache and use the large cache up to 80 pixels.
enum class CompositionMode { RasterFile, IconFile };

/// The largest side of a render cache: icons whose ten times nominal width is larger (canvases of
/// 103 units and more) have their caches drawn at this side.
inline constexpr int32_t kLargestCacheSide = 1024;

/// The source of an output size. largeRenderWidth is the side of the large render cache (ten times the
/// large icon's nominal width, at most kLargestCacheSide).
RenderSource ChooseRenderSource(CompositionMode mode, int32_t size, bool small, int percent, bool hasSmallIcon,
                                int32_t largeRenderWidth);

/// The icon's offset in render pixels for the overlay corner (1 top-left .. 4 bottom-right), the
/// overlay offset in nominal pixels, the factor f of render pixels per nominal pixel and whether
/// the icon's overlay variant is used.
void IconOffsetForOverlay(int position, int overlayOffset, int factor, bool usesVariant, int& dx, int& dy);

/// The nominal widths of the item's large and small icon (small 0 without a small icon);
/// false when the large icon cannot be measured.
bool ItemNominalWidths(GenerationItem& item, int32_t& width, int32_t& smallWidth);

/// The paths one composition uses.
struct CompositionPaths {
    wxString iconPath;          ///< the icon or small icon path as stored in the item
    wxString overlayPath;       ///< the chosen overlay path with its corner suffix, or empty
    wxString largeOverlayPath;  ///< the large overlay path with its corner suffix, or empty
};

/// The item composed at size x size, or an invalid image when the composition fails. Fills the
/// item's render caches on first need; the same size from the same cache is resampled once per
/// run, so the image may be shared with the item: callers copy it before changing pixels.
wxImage ComposeItemImage(GenerationItem& item, CompositionMode mode, int32_t size, bool small, int percent,
                         CompositionPaths* paths = nullptr);

/// Number of compositions rendered from vector sources since the program started (each fills a
/// cache or is one direct rendering, on any worker); for measurements.
extern std::atomic<size_t> gCompositionRenderCount;
