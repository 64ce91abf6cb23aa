/*
 * Builds the interface's bitmaps: bundles at the fixed kBundleScales, solid swatches, grid
 * backdrops, SVG renderings, and dark-theme and disabled variants. An SVG goes through librsvg
 * into a cairo ARGB32 surface. Its premultiplied pixels are passed as RenderedSvgPixels to
 * BitmapFromRenderedSvg, which un-premultiplies them with the cached Reciprocals table into a
 * wxImage with alpha. The theme and disabled variants take a bundle's default-size bitmap, work on
 * it as a wxImage with the ImageOperations helpers, and wrap the result in a one-bitmap bundle.
 */
#include "utilities/Bitmaps.h"

#include "utilities/ImageOperations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

/// The reciprocals used to un-premultiply: 65280 / a (65280 = 255 x 256), entry 0 is 0.
const std::array<uint32_t, 256>& Reciprocals() {
    // Built once on first use. Multiplying by t[a] and shifting right by 8 gives x times 255 / a;
    // for a = 128 the entry is 510, so a premultiplied 100 becomes (100 x 510 + 128) >> 8 = 199.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a) t[a] = 65280 / a;
        return t;
    }();
    return table;
}

}  // namespace

// Every scale is made from the same converted image, not from the previous result, so a 16 x 16
// request gives 16, 20, 24 and 32 pixel bitmaps. An invalid bitmap yields a bundle made from an
// empty list.
wxBitmapBundle MakeBitmapBundle(const wxBitmap& bitmap, int width, int height) {
    wxVector<wxBitmap> bitmaps;
    if (bitmap.IsOk()) {
        const wxImage image = bitmap.ConvertToImage();
        for (double s : kBundleScales) {
            const int w = wxRound(width * s), h = wxRound(height * s);
            // Zero or negative requested sizes are skipped rather than passed to Scale.
            if (w <= 0 || h <= 0) continue;
            wxBitmap scaled(image.Scale(w, h, wxIMAGE_QUALITY_HIGH));
            if (scaled.IsOk()) bitmaps.push_back(scaled);
        }
    }
    return wxBitmapBundle::FromBitmaps(bitmaps);
}

wxBitmap MakeColourBitmap(const wxColour& colour, int width, int height) {
    // The image is created uncleared and without alpha; SetRGB over the full rectangle then writes
    // every pixel.
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

wxColour GridBackdropColour(bool dark) { return dark ? wxColour(48, 48, 48) : wxColour(252, 251, 250); }

wxBitmap MakeGridBitmap(int cells, int cellSize, bool dark) {
    // The extra pixel keeps the last line inside: 8 cells of 16 give a 129-pixel side with lines
    // at 0 through 128.
    const int side = cells * cellSize + 1;
    wxBitmap bitmap(side, side, 24);
    wxMemoryDC dc(bitmap);
    const wxColour fill = GridBackdropColour(dark);
    const wxColour line = dark ? wxColour(112, 112, 112) : wxColour(220, 220, 220);
    dc.SetPen(wxPen(line, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    // The pen draws the outer border in the line colour, and the brush fills the inside with the
    // backdrop.
    dc.DrawRectangle(0, 0, side, side);
    for (int k = 0; k <= cells; ++k) {
        dc.DrawLine(0, k * cellSize, side, k * cellSize);
        dc.DrawLine(k * cellSize, 0, k * cellSize, side);
    }
    // The bitmap is released from the DC before it is returned, so the drawing is complete on it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap BitmapFromRenderedSvg(const RenderedSvgPixels& pixels) {
    // Source rows may be padded, so only a stride smaller than four bytes per pixel is refused.
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || pixels.stride < pixels.width * 4)
        return wxNullBitmap;
    const auto& table = Reciprocals();
    wxImage image(pixels.width, pixels.height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* row = pixels.data + size_t(y) * pixels.stride;
        // The wxImage planes have no row padding, so the rgb and alpha pointers just advance per
        // pixel, while the source row is recomputed from the stride.
        for (int x = 0; x < pixels.width; ++x, rgb += 3, ++alpha) {
            const uint8_t* p = row + x * 4;
            const uint32_t a = p[3];
            *alpha = uint8_t(a);
            // Opaque pixels need no division, only the reorder from B, G, R to R, G, B; fully
            // transparent pixels carry no colour and are set to black.
            if (a == 255) {
                rgb[0] = p[2];
                rgb[1] = p[1];
                rgb[2] = p[0];
            } else if (a == 0) {
                rgb[0] = rgb[1] = rgb[2] = 0;
            } else {
                // Clamped because a channel that rounded slightly above its alpha would otherwise
                // exceed 255.
                rgb[0] = uint8_t(std::min<uint32_t>(255, (p[2] * table[a] + 128) >> 8));
                rgb[1] = uint8_t(std::min<uint32_t>(255, (p[1] * table[a] + 128) >> 8));
                rgb[2] = uint8_t(std::min<uint32_t>(255, (p[0] * table[a] + 128) >> 8));
            }
        }
    }
    // Depth 32 keeps the alpha plane in the bitmap.
    return wxBitmap(image, 32);
}

wxBitmap RenderSvgBitmap(const std::string& svg, int width, int height) {
    if (svg.empty() || width <= 0 || height <= 0 || width > 16384 || height > 16384) return wxNullBitmap;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return wxNullBitmap;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    wxBitmap result;
    // cairo reports allocation failure through the surface status rather than a null pointer, so
    // the status is checked before drawing.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        // The viewport covers the whole surface, so the document is scaled to the requested size.
        const RsvgRectangle viewport{0, 0, double(width), double(height)};
        const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
        cairo_destroy(cr);
        // Flushing finishes pending drawing before the pixel memory is read directly.
        cairo_surface_flush(surface);
        if (ok) {
            RenderedSvgPixels pixels;
            pixels.width = width;
            pixels.height = height;
            pixels.stride = cairo_image_surface_get_stride(surface);
            pixels.data = cairo_image_surface_get_data(surface);
            // BitmapFromRenderedSvg copies the pixels into a wxImage, so the surface can be
            // destroyed afterwards.
            result = BitmapFromRenderedSvg(pixels);
        }
        // The error can be set by a failed render even though the handle was created.
        if (error) g_error_free(error);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return result;
}

bool GetSvgDocumentSize(const std::string& svg, double* width, double* height) {
    if (svg.empty()) return false;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return false;
    }
    double w = 0, h = 0;
    // The pixel size is tried first. When it is unavailable, the viewBox size is used; with
    // neither, w and h stay 0.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength lw, lh;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox, &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    g_object_unref(handle);
    // The test also rejects NaN, and the outputs are left untouched on failure.
    if (!(w > 0 && h > 0)) return false;
    *width = w;
    *height = h;
    return true;
}

void ConvertImageForDarkTheme(wxImage& image) {
    if (!image.IsOk()) return;
    unsigned char* p = image.GetData();
    const size_t n = size_t(image.GetWidth()) * image.GetHeight() * 3;
    // Only the n bytes of the RGB plane change. Each channel first loses a tenth (200 becomes
    // 180); then contrast is lowered and lightness inverted.
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(p[i] - p[i] / 10);
    AdjustContrast(image, -30);
    InvertLightness(image);
    // Channels then gain 40/150 of themselves, capped at 255: 180 becomes 228, and any value from
    // 202 up becomes 255.
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(std::min(255, p[i] + (40 * p[i]) / 150));
    AdjustContrast(image, 20);
}

void ConvertBitmapForDarkTheme(wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return;
    wxImage image = bitmap.ConvertToImage();
    ConvertImageForDarkTheme(image);
    bitmap = wxBitmap(image);
}

void ConvertBundleForDarkTheme(wxBitmapBundle& bundle) {
    // Only the default-size bitmap is converted, so the resulting bundle holds that single bitmap
    // and no other scales.
    wxBitmap bitmap = bundle.GetBitmap(wxDefaultSize);
    if (!bitmap.IsOk()) return;
    ConvertBitmapForDarkTheme(bitmap);
    bundle = wxBitmapBundle(bitmap);
}

wxBitmapBundle MakeDisabledBitmapBundle(const wxBitmapBundle& bundle) {
    const wxBitmap bitmap = bundle.GetBitmap(wxDefaultSize);
    if (!bitmap.IsOk()) return bundle;
    // The greyscale weights are the Rec. 601 luma coefficients; transparency is raised only when
    // the image has an alpha plane.
    wxImage grey = bitmap.ConvertToImage().ConvertToGreyscale(0.299, 0.587, 0.114);
    if (grey.HasAlpha()) ChangeImageTransparency(grey, -70);
    return wxBitmapBundle(wxBitmap(grey));
}
