/*
 * Turns the size options into the list of RasterEntry values that one item is written at. The
 * plain raster and ICO writers share one list, and the ICNS writer gets a narrower selection. Each
 * entry carries its pixel size, whether it is the small icon's, its strip slot and its scale
 * percent. AppendScales supplies the scale entries that both lists begin with.
 */
#include "generation/RasterSizes.h"

#include "generation/GenerationOptions.h"

bool IsValidCustomSize(int32_t size) { return size >= 1 && size <= kMaxCustomBitmapSize; }

// Worked: W = 32 gives 8 + 32 = 40 at 125 and 16 + 32 = 48 at 150, while 200 takes the default
// branch, 32 x 2 = 64.
int32_t ScaledSize(int32_t width, int percent) {
    switch (percent) {
    case 125: return width / 4 + width;
    case 150: return width / 2 + width;
    default: return width * (percent / 100);
    }
}

namespace {

// Scale i takes slots 2i (large) and 2i + 1 (small), so the two entries of one scale sit side by
// side among the strip slots.
void AppendScales(std::vector<RasterEntry>& entries, int32_t width, int32_t smallWidth) {
    for (int i = 0; i < kBitmapScaleCount; ++i) {
        if (!*ScaleFlag(i)) continue;
        const int percent = kBitmapScales[i];
        entries.push_back({ScaledSize(width, percent), false, 2 * i, percent});
        if (smallWidth != 0) entries.push_back({ScaledSize(smallWidth, percent), true, 2 * i + 1, percent});
    }
}

}  // namespace

std::vector<RasterEntry> RasterEntries(int32_t width, int32_t smallWidth) {
    std::vector<RasterEntry> entries;
    AppendScales(entries, width, smallWidth);
    for (int i = 0; i < kFixedBitmapSizeCount; ++i)
        if (*FixedSizeFlag(i)) entries.push_back({kFixedBitmapSizes[i], false, 16 + i, 0});
    // A custom size outside 1..16384 is skipped, but i still counts it, so the sizes after it keep
    // their slot numbers.
    if (gBitmapCustom)
        for (size_t i = 0; i < gBitmapCustomSizes.size(); ++i)
            if (IsValidCustomSize(gBitmapCustomSizes[i])) entries.push_back({gBitmapCustomSizes[i], false, kFirstCustomStripSlot + int(i), 0});
    return entries;
}

std::vector<RasterEntry> IcoEntries(int32_t width, int32_t smallWidth) { return RasterEntries(width, smallWidth); }

std::vector<RasterEntry> IcnsEntries(int32_t width, int32_t smallWidth, bool hasSmallIcon) {
    std::vector<RasterEntry> entries;
    AppendScales(entries, width, smallWidth);
    for (int i = 0; i < kFixedBitmapSizeCount; ++i) {
        const int32_t size = kFixedBitmapSizes[i];
        if (!*FixedSizeFlag(i)) continue;
        if (!IsIcnsSize(size)) continue;
        entries.push_back({size, false, 16 + i, 0});
        // The small 32-pixel entry reuses the large entry's slot 16 + i, and no other fixed size
        // gets a small entry.
        if (size == 32 && hasSmallIcon) entries.push_back({size, true, 16 + i, 0});
    }
    return entries;
}
