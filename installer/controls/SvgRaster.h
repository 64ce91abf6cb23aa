#pragma once
// SVG documents rasterised at a screen scale, and the blending of such a raster with per-pixel
// transparency. Rasters are rows of straight (not premultiplied) RGBA pixels, top row first.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A raster of width × height straight RGBA pixels, top row first, stride width × 4.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const
    {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

/// The pixel size of a document of `width` × `height` units at `scale`: each side truncated, then
/// multiplied by the scale and truncated again.
int ScaledSide(double side, double scale);

/// Rasterises an SVG document (librsvg, 96 dpi) at `scale`; nothing for a document that does not
/// parse, has no size or would be larger than 16384 pixels a side.
std::optional<Raster> RasterizeSvgData(std::string_view svg, double scale);
/// The same for a file.
std::optional<Raster> RasterizeSvgFile(const std::string& path, double scale);
/// The compiled-in SVG resource `name` (case ignored) at `scale`; nothing when it is missing.
std::optional<Raster> LoadSvgPicture(std::string_view name, double scale);

/// Blends the source rectangle (sx, sy, w, h) of `picture` onto `dest` at (x, y): each colour
/// channel becomes (a × picture + (255 − a) × dest) / 255 in integer arithmetic, where a is the
/// picture's alpha, scaled by opacity / 255 when opacity is below 255. The destination's alpha is
/// left as it is; parts outside either raster are skipped.
void BlendRaster(Raster& dest, int x, int y, const Raster& picture, int sx, int sy, int w, int h,
                 int opacity = 255);
