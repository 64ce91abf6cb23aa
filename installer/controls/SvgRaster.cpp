/*
 * Rasterises SVG documents with librsvg onto a cairo ARGB32 surface, then copies the pixels into a
 * Raster with straight alpha. The file and resource loaders both read bytes and pass them to
 * RasterizeSvgData, so all three share one set of size limits and failure rules. BlendRaster
 * composites a raster onto another with integer arithmetic, clipping against both rasters.
 */
#include "controls/SvgRaster.h"

#include "controls/Resources.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// A result larger than this on either side is refused instead of allocated.
constexpr int kMaxSide = 16384;

} // namespace

int ScaledSide(double side, double scale)
{
    // Example: side 33.9 at scale 1.25 becomes 33 × 1.25 = 41.25, which gives 41.
    return static_cast<int>(std::trunc(std::trunc(side) * scale));
}

std::optional<Raster> RasterizeSvgData(std::string_view svg, double scale)
{
    // The negated comparison also rejects NaN as well as zero and negative scales.
    if (svg.empty() || !(scale > 0))
        return std::nullopt;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                   svg.size(), &error);
    if (!handle) {
        g_clear_error(&error);
        return std::nullopt;
    }
    // At 96 dpi, physical units map to pixels, so 1in becomes 96 pixels.
    rsvg_handle_set_dpi(handle, 96.0);
    double w = 0, h = 0;
    std::optional<Raster> result;
    // Without an intrinsic size in pixels there is nothing to scale, and the result stays empty.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        const int W = ScaledSide(w, scale), H = ScaledSide(h, scale);
        if (W > 0 && H > 0 && W <= kMaxSide && H <= kMaxSide) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
            cairo_t* cr = cairo_create(surface);
            // The viewport uses the unrounded size, so the drawing is scaled by exactly `scale`;
            // the truncated surface clips any fraction at the right and bottom edges.
            const RsvgRectangle viewport{0, 0, w * scale, h * scale};
            // If surface creation fails, the handle is never asked to draw and drawn stays false.
            const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                               rsvg_handle_render_document(handle, cr, &viewport, &error);
            g_clear_error(&error);
            cairo_destroy(cr);
            // Flushing finishes cairo's drawing before the pixel data is read directly.
            cairo_surface_flush(surface);
            if (drawn) {
                Raster r;
                r.width = W;
                r.height = H;
                r.pixels.resize(static_cast<size_t>(W) * H * 4);
                const unsigned char* data = cairo_image_surface_get_data(surface);
                const int stride = cairo_image_surface_get_stride(surface);
                for (int y = 0; y < H; ++y) {
                    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
                    for (int x = 0; x < W; ++x) {
                        // Cairo keeps premultiplied ARGB in native words; the raster is straight.
                        const uint32_t p = row[x];
                        const unsigned a = p >> 24;
                        uint8_t* out = r.At(x, y);
                        for (int c = 0; c < 3; ++c) {
                            // c = 0, 1, 2 shift by 16, 8, 0, which picks red, green and blue from
                            // the native ARGB word.
                            const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
                            // Un-premultiplying with rounding: a = 128 and v = 64 give (16320 +
                            // 64) / 128 = 128. The min keeps rounding within 255, and a fully
                            // transparent pixel becomes black.
                            out[c] = a ? static_cast<uint8_t>(std::min(255u, (v * 255 + a / 2) / a)) : 0;
                        }
                        out[3] = static_cast<uint8_t>(a);
                    }
                }
                result = std::move(r);
            }
            // The surface is released whether or not the drawing succeeded.
            cairo_surface_destroy(surface);
        }
    }
    g_object_unref(handle);
    return result;
}

std::optional<Raster> RasterizeSvgFile(const std::string& path, double scale)
{
    // The whole file is read as raw bytes; an unopenable file yields nothing.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return RasterizeSvgData(bytes.str(), scale);
}

std::optional<Raster> LoadSvgPicture(std::string_view name, double scale)
{
    return RasterizeSvgData(FindInstallerResource("SVG", name), scale);
}

void BlendRaster(Raster& dest, int x, int y, const Raster& picture, int sx, int sy, int w, int h,
                 int opacity)
{
    // Out-of-range opacities are clamped, so 300 acts as 255 and −5 acts as 0.
    opacity = std::clamp(opacity, 0, 255);
    for (int r = 0; r < h; ++r) {
        const int py = sy + r, dy = y + r;
        // Rows outside either raster are skipped, so the offsets may be negative or run past the
        // edges.
        if (py < 0 || py >= picture.height || dy < 0 || dy >= dest.height)
            continue;
        for (int c = 0; c < w; ++c) {
            const int px = sx + c, dx = x + c;
            if (px < 0 || px >= picture.width || dx < 0 || dx >= dest.width)
                continue;
            const uint8_t* s = picture.At(px, py);
            uint8_t* d = dest.At(dx, dy);
            unsigned a = s[3];
            if (opacity < 255)
                a = a * opacity / 255;
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((a * s[k] + (255 - a) * d[k]) / 255);
        }
    }
}
