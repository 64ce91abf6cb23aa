/*
 * Composes one item as a raster image at one size by choosing a source, rendering the icon, mask
 * and overlay through RenderComposition, and resampling the result. ChooseRenderSource picks one
 * of three render caches or a direct rendering. The caches, the resampled images and the direct
 * renders are all kept on the GenerationItem, so later calls for the same item reuse them.
 * MeasureItem must fill the document widths before any side is derived; a negative width marks one
 * not yet measured.
 */
#include "generation/ItemComposition.h"

#include "generation/GenerationItem.h"
#include "svg/IconRender.h"
#include "utilities/FileUtils.h"
#include "utilities/IconPaths.h"
#include "utilities/ImageOperations.h"
#include "utilities/ImageResample.h"

#include <algorithm>

// Incremented once per RenderComposition call that passes its size check, even when loading the
// icon then fails.
std::atomic<size_t> gCompositionRenderCount{0};

// Example in icon-file mode with no small icon: size 64 is at most 80, so LargeCache; 256 gives
// Cache1024; 2048 gives Direct.
RenderSource ChooseRenderSource(CompositionMode mode, int32_t size, bool small, int percent, bool hasSmallIcon,
                                int32_t largeRenderWidth) {
    // A raster file at a scale is always taken from a cache; ComposeItemImage turns it Direct when
    // the cache is smaller than the size.
    if (mode == CompositionMode::RasterFile && percent != 0)
        return small ? RenderSource::SmallCache : RenderSource::LargeCache;
    if (hasSmallIcon && (small || size < 32)) return RenderSource::SmallCache;
    const int32_t largeLimit = mode == CompositionMode::RasterFile ? largeRenderWidth : 80;
    if (size <= largeLimit) return RenderSource::LargeCache;
    if (size <= 1024) return RenderSource::Cache1024;
    return RenderSource::Direct;
}

// Example with the variant, factor 10, overlayOffset 2 and position 2: dx 0 and dy 20.
void IconOffsetForOverlay(int position, int overlayOffset, int factor, bool usesVariant, int& dx, int& dy) {
    dx = dy = 0;
    if (!usesVariant && overlayOffset != 0) {
        // One nominal pixel away from the overlay's corner.
        switch (position) {
        case 1: dx = factor, dy = factor; break;
        case 2: dx = -factor, dy = factor; break;
        case 3: dx = factor, dy = -factor; break;
        case 4: dx = -factor, dy = -factor; break;
        default: break;
        }
        return;
    }
    // Reached with the variant or with overlayOffset 0; the latter makes g 0, so there is no
    // shift.
    const int g = factor * overlayOffset;
    switch (position) {
    case 1: dx = g, dy = g; break;
    case 2: dy = g; break;
    case 3: dx = g; break;
    default: break;
    }
}

namespace {

bool IsVmvi(const wxString& path) { return GetImageFileType(path) == IMAGE_FILE_VMVI; }

void MeasureItem(GenerationItem& item) {
    if (item.largeIconDocumentWidth < 0) item.largeIconDocumentWidth = GetSvgIconWidth(item.largeIconPath);
    if (item.smallIconDocumentWidth < 0)
        item.smallIconDocumentWidth = item.HasSmallVersion() ? GetSvgIconWidth(item.smallIconPath) : 0;
}

/// Renders icon, mask and overlay at r x r and composes them.
wxImage RenderComposition(const GenerationItem& item, const wxString& iconPath, const wxString& overlayPath, int32_t r,
                          int32_t nominalWidth) {
    // Invalid sides return an invalid image before any file is read.
    if (r <= 0 || r > kMaxRenderSide) return wxImage();
    const IconCompositionSettings& settings = item.settings;
    wxString icon = iconPath;
    wxString mask;
    bool usesVariant = false;
    if (!overlayPath.empty()) {
        const wxString maskPath = GetMaskFilePath(overlayPath);
        if (FileExists(maskPath)) mask = maskPath;
        const wxString variant = GetOverlayVariantFilePath(iconPath);
        if (FileExists(variant)) {
            icon = variant;
            usesVariant = true;
        }
    }
    // Counted before loading, so a failed load still counts as a rendering.
    ++gCompositionRenderCount;
    wxImage overlayImage;
    if (!overlayPath.empty())
        overlayImage = LoadIconImage(overlayPath, r, 1.0, settings.colorizeOverlay, settings.overlayColor, &settings);
    wxImage maskImage;
    if (!mask.empty()) maskImage = LoadIconImage(mask, r, 1.0, false, wxColour(0, 0, 0), nullptr);
    wxImage image = LoadIconImage(icon, r, 1.0, settings.colorize, settings.colorizeColor, &settings);
    if (!image.IsOk()) return wxImage();
    // The icon needs an alpha channel so that the offset, the mask and the blend have one to work
    // on.
    if (!image.HasAlpha()) image.InitAlpha();
    int dx = 0, dy = 0;
    // The factor uses integer division: r 160 with nominal width 16 gives 10 render pixels per
    // nominal pixel.
    if (IsVmvi(item.largeIconPath) && !overlayPath.empty() && nominalWidth > 0)
        IconOffsetForOverlay(settings.overlayPosition, settings.overlayOffset, r / nominalWidth, usesVariant, dx, dy);
    if (dx != 0 || dy != 0) OffsetImage(image, dx, dy);
    // The mask is applied only when the overlay itself loaded.
    if (!overlayPath.empty() && overlayImage.IsOk()) {
        if (maskImage.IsOk()) ApplyAlphaMask(image, maskImage);
        BlendImageOver(image, overlayImage);
    }
    return image;
}

/// The cache resampled to the size, made once per cache and size for the whole run.
wxImage Resampled(GenerationItem& item, RenderSource sourceKind, const wxImage& source, int32_t size) {
    if (!source.IsOk()) return wxImage();
    // Linear search keyed by cache kind and size; a failed resample is not stored and is tried
    // again.
    for (const GenerationItem::ResampledImage& done : item.resampledImages)
        if (done.source == int(sourceKind) && done.size == size) return done.image;
    wxImage out = source.GetWidth() == size && source.GetHeight() == size ? source
                                                                          : ResampleImage(source, size, size);
    if (!out.IsOk()) return wxImage();
    item.resampledImages.push_back({int(sourceKind), size, out});
    return out;
}

}  // namespace

bool ItemNominalWidths(GenerationItem& item, int32_t& width, int32_t& smallWidth) {
    MeasureItem(item);
    // A VMVI width of 160 gives a nominal width of 16, and a VMVI width under 10 gives 0 and
    // false.
    const int32_t divisor = IsVmvi(item.largeIconPath) ? 10 : 1;
    width = item.largeIconDocumentWidth / divisor;
    smallWidth = item.HasSmallVersion() ? item.smallIconDocumentWidth / divisor : 0;
    return width > 0;
}

wxImage ComposeItemImage(GenerationItem& item, CompositionMode mode, int32_t size, bool small, int percent,
                         CompositionPaths* paths) {
    if (size <= 0 || size > kMaxRenderSide) return wxImage();
    MeasureItem(item);
    // Both branches make l10 ten times the nominal width: an SVG of width 16 and a VMVI of width
    // 160 both give 160.
    const int32_t unit = IsVmvi(item.largeIconPath) ? 1 : 10;
    const int32_t l10 = item.largeIconDocumentWidth * unit;
    if (l10 <= 0) return wxImage();
    // The caches are drawn at ten times the nominal width, as the pixels of the grid the stock icons
    // use; an icon of a larger canvas (512, 960, 2048 units) gets caches of at most 1024 pixels, so
    // that what it costs follows the sizes asked for, not its canvas.
    const int32_t largeSide = std::min(l10, kLargestCacheSide);
    // In icon-file mode the small cache is half the large one, for example 80 for 160. In raster
    // mode without a small icon its width is 0, so a SmallCache choice always turns Direct below.
    const int32_t smallSide =
        std::min(mode == CompositionMode::IconFile ? largeSide / 2 : item.smallIconDocumentWidth * unit, kLargestCacheSide);

    wxString largeOverlay = item.largeOverlayPath;
    wxString smallOverlay = item.smallOverlayPath;
    SetOverlayPositionSuffix(largeOverlay, item.settings.overlayPosition);
    SetOverlayPositionSuffix(smallOverlay, item.settings.overlayPosition);

    RenderSource source = ChooseRenderSource(mode, size, small, percent, item.HasSmallVersion(), largeSide);
    // SmallCache can be chosen without a small icon (a raster scale); the large icon's paths are
    // used then.
    const bool useSmall = source == RenderSource::SmallCache && item.HasSmallVersion();
    const wxString& icon = useSmall ? item.smallIconPath : item.largeIconPath;
    const wxString& overlay = useSmall ? smallOverlay : largeOverlay;
    if (paths) *paths = CompositionPaths{icon, overlay, largeOverlay};
    // A scale of a large canvas can ask for more than its cache holds: drawn at its size instead.
    if ((source == RenderSource::SmallCache && size > smallSide) || (source == RenderSource::LargeCache && size > largeSide))
        source = RenderSource::Direct;

    // Icon-file mode gives the small nominal width as half the large one: l10 160 gives large 16
    // and small 8.
    const int32_t largeNominal = l10 / 10;
    const int32_t smallNominal = (mode == CompositionMode::IconFile ? l10 / 2 : item.smallIconDocumentWidth * unit) / 10;
    switch (source) {
    case RenderSource::SmallCache:
        // A cache whose render failed stays invalid and is rendered again on the next call.
        if (!item.smallRenderCache.IsOk())
            item.smallRenderCache = RenderComposition(item, icon, overlay, smallSide, smallNominal);
        return Resampled(item, source, item.smallRenderCache, size);
    case RenderSource::LargeCache:
        if (!item.largeRenderCache.IsOk())
            item.largeRenderCache = RenderComposition(item, icon, overlay, largeSide, largeNominal);
        return Resampled(item, source, item.largeRenderCache, size);
    case RenderSource::Cache1024:
        if (!item.renderCache1024.IsOk()) item.renderCache1024 = RenderComposition(item, icon, overlay, 1024, largeNominal);
        return Resampled(item, source, item.renderCache1024, size);
    case RenderSource::Direct:
        break;
    }
    // Rendered at its own size. The same size in a later format gives the same image: keep it.
    for (const GenerationItem::DirectRender& render : item.directRenders)
        if (render.size == size) return render.image;
    // The nominal width passed matches the icon drawn, so the overlay offset factor is size
    // divided by that width.
    wxImage image = RenderComposition(item, icon, overlay, size, useSmall ? smallNominal : largeNominal);
    if (image.IsOk()) item.directRenders.push_back({size, image});
    return image;
}
