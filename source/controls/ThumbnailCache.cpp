#include "controls/ThumbnailCache.h"

#include "svg/IconRender.h"
#include "svg/ImageCacheKey.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"
#include "utilities/ImageCache.h"

#include <algorithm>

int ThumbnailBaseWidth(const wxString& path) {
    const int base = GetIconNominalSize(path);
    return base > 0 ? base : 32;
}

int ThumbnailRenderSize(int baseWidth, int requestedSize) {
    // A drawing wider than the cell is drawn at the cell's size, as the generated pictures are:
    // a 320-unit canvas would otherwise cover its neighbours.
    if (baseWidth <= 0 || (requestedSize > 0 && requestedSize < baseWidth)) return requestedSize;
    return baseWidth * std::max(1, requestedSize / baseWidth);
}

wxSize FitThumbnailImage(const wxSize& image, const wxSize& area) {
    if (image.x <= 0 || image.y <= 0) return image;
    const double sx = static_cast<double>(area.x) / image.x, sy = static_cast<double>(area.y) / image.y;
    if (sx >= 1.0 && sy >= 1.0) return image;
    const double f = std::min(sx, sy);
    return wxSize(std::max(1, static_cast<int>(image.x * f)), std::max(1, static_cast<int>(image.y * f)));
}

IconCompositionSettings ThumbnailRenderSettings() {
    const IconSetInfo& set = gCurrentIconSetInfo;
    IconCompositionSettings settings(1, false, *wxBLACK, false, *wxBLACK, 0, 60, 1, 0, gIconPanelBackground, false,
                                     *wxWHITE, set.AdjustableLineStroke ? set.DefaultLineStroke : 0.0);
    if (gIconPanelDarkMode) {
        settings.darkMode = 1;
        settings.SetDarkModeColors(set.DarkModeFromColors, set.DarkModeToColors);
    }
    // The set's own colour mode, as the generation preview and the outputs use it: it decides
    // whether dark mode first drops the white parts, so thumbnails show what the preview shows.
    settings.colorizeMode = set.HasBackgroundOption ? 3 : set.Colorization;
    return settings;
}

wxString ThumbnailCacheKey(const wxString& path, int width, int height, bool keepProportions) {
    if (!FileExists(path)) return wxString();
    // The key describes the rendering itself: the same settings as the rendering, and the kind of
    // rendering, since a drawing kept in proportion differs from the square one.
    wxString key = BuildImageCacheKey(width, height, path, wxString(), ThumbnailRenderSettings());
    if (keepProportions) key += "P ";
    return key;
}

wxImage RenderThumbnail(const wxString& path, int size, bool keepProportions) {
    const wxString key = ThumbnailCacheKey(path, size, size, keepProportions);
    if (key.empty()) return wxImage();
    const wxString name = GetCacheFileName(key);
    wxImage image;
    if (gUseImageCache && LoadCachedImage(image, name)) return image;
    const IconCompositionSettings settings = ThumbnailRenderSettings();
    if (keepProportions)
        image = RenderSvgIconImage(path, size, size, 1.0, true, false, *wxBLACK, &settings);
    else
        image = RenderIconImage(path, wxString(), size, settings);
    if (gUseImageCache && image.IsOk()) SaveCachedImage(image, name);
    return image;
}
