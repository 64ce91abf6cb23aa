/*
 * Renders SVG text through librsvg onto a cairo ARGB32 surface and, when asked for pixels, turns
 * the surface into straight RGBA bytes. RenderSurface creates and frees the handle, context and
 * error itself and hands back only the surface. Each public function destroys the surface it gets.
 */
#include "RsvgReference.h"

#include <algorithm>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace {

// Renders onto a new ARGB32 surface (premultiplied); null when librsvg can't draw the text.
cairo_surface_t* RenderSurface(const std::string& svg, int size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, (double)size, (double)size};
    // The viewport is the whole size x size surface, so librsvg fits the document into that
    // square.
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The error is freed whether or not rendering succeeded.
    if (error) g_error_free(error);
    cairo_destroy(cr);
    // Cairo needs a flush before the pixel data is read directly, as RenderWithRsvg does.
    cairo_surface_flush(surface);
    g_object_unref(handle);
    if (!ok) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

bool RenderWithRsvgOnly(const std::string& svg, int size) {
    cairo_surface_t* surface = RenderSurface(svg, size);
    if (surface) cairo_surface_destroy(surface);
    return surface != nullptr;
}

std::vector<uint8_t> RenderWithRsvg(const std::string& svg, int size) {
    cairo_surface_t* surface = RenderSurface(svg, size);
    std::vector<uint8_t> rgba;
    if (surface) {
        rgba.resize((size_t)size * size * 4);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < size; ++y) {
            // A row can be longer than size * 4 bytes, so each row starts at y * stride.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
            for (int x = 0; x < size; ++x) {
                uint32_t p = row[x];
                // ARGB32 keeps each pixel as one native-endian 32-bit word with alpha in the top
                // byte, so these shifts read the channels on any byte order.
                uint32_t a = p >> 24;
                uint8_t* out = &rgba[((size_t)y * size + x) * 4];
                // Undoes premultiplication with rounding and clamps to 255, giving 0 when alpha is
                // 0; for example c = 64, a = 128 gives (16320 + 64) / 128 = 128.
                auto un = [a](uint32_t c) { return (uint8_t)(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0); };
                out[0] = un((p >> 16) & 255);
                out[1] = un((p >> 8) & 255);
                out[2] = un(p & 255);
                out[3] = (uint8_t)a;
            }
        }
        cairo_surface_destroy(surface);
    }
    return rgba;
}
