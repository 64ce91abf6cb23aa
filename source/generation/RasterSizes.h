#pragma once
// Which raster images one item gets, from the size options: the scales of the item's own large
// and small sizes, the fixed pixel sizes and the custom sizes, each with its strip slot, in the
// order the raster, ICO and ICNS writers produce them.

#include <cstdint>
#include <vector>

/// One output size of an item.
struct RasterEntry {
    int32_t size = 0;   ///< pixels per side
    bool small = false; ///< the small icon's entry of a scale
    int slot = 0;       ///< strip slot: 0..15 scales (large, small), 16..31 fixed sizes, 32 + i custom
    int percent = 0;    ///< 100..1000 for a scale entry, 0 for a fixed or custom size
};

/// Strip slots before the first custom size.
inline constexpr int kFirstCustomStripSlot = 32;

/// Largest custom size; larger ones (and sizes below 1) are left out of every list.
inline constexpr int32_t kMaxCustomBitmapSize = 16384;
bool IsValidCustomSize(int32_t size);

/// A nominal width at a scale in integers: 125 % is W/4 + W, 150 % W/2 + W, the others W x k.
int32_t ScaledSize(int32_t width, int percent);

/// The raster writers' entries for nominal widths W and Ws (0: no small icon): each selected
/// scale (large, then small when Ws is not 0), then the selected fixed sizes ascending, then
/// with gBitmapCustom the custom sizes in list order.
std::vector<RasterEntry> RasterEntries(int32_t width, int32_t smallWidth);

/// The ICO writer's entries: the same list as RasterEntries.
std::vector<RasterEntry> IcoEntries(int32_t width, int32_t smallWidth);

/// True for the sizes an ICNS file holds: 16, 32, 48, 64, 128, 256, 512 and 1024.
inline bool IsIcnsSize(int32_t size) {
    return size == 16 || size == 32 || size == 48 || size == 64 || size == 128 || size == 256 || size == 512 ||
           size == 1024;
}

/// The ICNS writer's entries: the selected scales as above, then of the fixed sizes only 16, 32,
/// 48, 64, 128, 256, 512 and 1024, where 32 also gives a small 32-pixel entry when the item has
/// a small icon; no custom sizes.
std::vector<RasterEntry> IcnsEntries(int32_t width, int32_t smallWidth, bool hasSmallIcon);
