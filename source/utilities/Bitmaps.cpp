#include "utilities/Bitmaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

uint8_t Clamp(double v) {
    return uint8_t(std::max(0.0, std::min(255.0, v)));
}

// Image operations used by the theme variants. TODO: take these from the shared image operations
// once they are in the tree.

void AdjustContrastOf(wxImage& image, int percent) {
    std::array<uint8_t, 256> table;
    const double b = percent / 100.0;
    const double k = b < 0 ? b + 1 : percent == 100 ? 127 : 1 / (1 - b);
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        const double x = std::max(0.0, c > 0.5 ? 1 - c : c);
        const double f = std::pow(2 * x, k);
        const double y = c > 0.5 ? 1 - f / 2 : f / 2;
        table[i] = Clamp(std::trunc(y * 255));
    }
    unsigned char* p = image.GetData();
    const size_t n = size_t(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t i = 0; i < n; ++i) p[i] = table[p[i]];
}

void RgbToHslOf(double r, double g, double b, double& h, double& s, double& l) {
    const double v = std::max({r, g, b}), m = std::min({r, g, b});
    l = (m + v) / 2;
    if (l <= 0) return;
    const double d = v - m;
    s = d;
    if (d <= 0) return;
    s = l <= 0.5 ? d / (v + m) : d / (2 - v - m);
    const double r2 = (v - r) / d, g2 = (v - g) / d, b2 = (v - b) / d;
    double h6;
    if (r == v)
        h6 = g == m ? 5 + b2 : 1 - g2;
    else if (g == v)
        h6 = b == m ? 1 + r2 : 3 - b2;
    else
        h6 = r == m ? 3 + g2 : 5 - r2;
    h = h6 / 6;
}

void HslToRgbOf(double h, double s, double l, double& r, double& g, double& b) {
    const double v = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    if (v <= 0) {
        r = g = b = 0;
        return;
    }
    const double m = 2 * l - v;
    int sextant = int(6 * h);
    const double f = 6 * h - sextant;
    const double e = v * ((v - m) / v) * f;
    const double mid1 = m + e, mid2 = v - e;
    switch (sextant % 6) {
        case 0: r = v; g = mid1; b = m; break;
        case 1: r = mid2; g = v; b = m; break;
        case 2: r = m; g = v; b = mid1; break;
        case 3: r = m; g = mid2; b = v; break;
        case 4: r = mid1; g = m; b = v; break;
        default: r = v; g = m; b = mid2; break;
    }
}

void InvertLightnessOf(wxImage& image) {
    unsigned char* p = image.GetData();
    const size_t n = size_t(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < n; ++i, p += 3) {
        double h = 0, s = 0, l = 0, r, g, b;
        RgbToHslOf(p[0] / 256.0, p[1] / 256.0, p[2] / 256.0, h, s, l);
        HslToRgbOf(h, s, 1 - l, r, g, b);
        p[0] = Clamp(std::trunc(r * 255));
        p[1] = Clamp(std::trunc(g * 255));
        p[2] = Clamp(std::trunc(b * 255));
    }
}

void ChangeTransparencyOf(wxImage& image, int percent) {
    if (!image.HasAlpha()) return;
    unsigned char* a = image.GetAlpha();
    const size_t n = size_t(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < n; ++i) a[i] = Clamp(a[i] + (a[i] * percent) / 100);
}

/// The reciprocals used to un-premultiply: 65280 / a (65280 = 255 x 256), entry 0 is 0.
const std::array<uint32_t, 256>& Reciprocals() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a) t[a] = 65280 / a;
        return t;
    }();
    return table;
}

}  // namespace

wxBitmapBundle MakeBitmapBundle(const wxBitmap& bitmap, int width, int height) {
    wxVector<wxBitmap> bitmaps;
    if (bitmap.IsOk()) {
        const wxImage image = bitmap.ConvertToImage();
        for (double s : kBundleScales) {
            const int w = wxRound(width * s), h = wxRound(height * s);
            if (w <= 0 || h <= 0) continue;
            wxBitmap scaled(image.Scale(w, h, wxIMAGE_QUALITY_HIGH));
            if (scaled.IsOk()) bitmaps.push_back(scaled);
        }
    }
    return wxBitmapBundle::FromBitmaps(bitmaps);
}

wxBitmap MakeColourBitmap(const wxColour& colour, int width, int height) {
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

wxBitmap MakeGridBitmap(int cells, int cellSize, bool dark) {
    const int side = cells * cellSize + 1;
    wxBitmap bitmap(side, side, 24);
    wxMemoryDC dc(bitmap);
    const wxColour fill = dark ? wxColour(48, 48, 48) : wxColour(252, 251, 250);
    const wxColour line = dark ? wxColour(112, 112, 112) : wxColour(220, 220, 220);
    dc.SetPen(wxPen(line, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, side, side);
    for (int k = 0; k <= cells; ++k) {
        dc.DrawLine(0, k * cellSize, side, k * cellSize);
        dc.DrawLine(k * cellSize, 0, k * cellSize, side);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap BitmapFromRenderedSvg(const RenderedSvgPixels& pixels) {
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || pixels.stride < pixels.width * 4)
        return wxNullBitmap;
    const auto& table = Reciprocals();
    wxImage image(pixels.width, pixels.height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* row = pixels.data + size_t(y) * pixels.stride;
        for (int x = 0; x < pixels.width; ++x, rgb += 3, ++alpha) {
            const uint8_t* p = row + x * 4;
            const uint32_t a = p[3];
            *alpha = uint8_t(a);
            if (a == 255) {
                rgb[0] = p[2];
                rgb[1] = p[1];
                rgb[2] = p[0];
            } else if (a == 0) {
                rgb[0] = rgb[1] = rgb[2] = 0;
            } else {
                rgb[0] = uint8_t(std::min<uint32_t>(255, (p[2] * table[a] + 128) >> 8));
                rgb[1] = uint8_t(std::min<uint32_t>(255, (p[1] * table[a] + 128) >> 8));
                rgb[2] = uint8_t(std::min<uint32_t>(255, (p[0] * table[a] + 128) >> 8));
            }
        }
    }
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
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        const RsvgRectangle viewport{0, 0, double(width), double(height)};
        const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (ok) {
            RenderedSvgPixels pixels;
            pixels.width = width;
            pixels.height = height;
            pixels.stride = cairo_image_surface_get_stride(surface);
            pixels.data = cairo_image_surface_get_data(surface);
            result = BitmapFromRenderedSvg(pixels);
        }
        if (error) g_error_free(error);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return result;
}

void ConvertImageForDarkTheme(wxImage& image) {
    if (!image.IsOk()) return;
    unsigned char* p = image.GetData();
    const size_t n = size_t(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(p[i] - p[i] / 10);
    AdjustContrastOf(image, -30);
    InvertLightnessOf(image);
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(std::min(255, p[i] + (40 * p[i]) / 150));
    AdjustContrastOf(image, 20);
}

void ConvertBitmapForDarkTheme(wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return;
    wxImage image = bitmap.ConvertToImage();
    ConvertImageForDarkTheme(image);
    bitmap = wxBitmap(image);
}

void ConvertBundleForDarkTheme(wxBitmapBundle& bundle) {
    wxBitmap bitmap = bundle.GetBitmap(wxDefaultSize);
    if (!bitmap.IsOk()) return;
    ConvertBitmapForDarkTheme(bitmap);
    bundle = wxBitmapBundle(bitmap);
}

wxBitmapBundle MakeDisabledBitmapBundle(const wxBitmapBundle& bundle) {
    const wxBitmap bitmap = bundle.GetBitmap(wxDefaultSize);
    if (!bitmap.IsOk()) return bundle;
    wxImage grey = bitmap.ConvertToImage().ConvertToGreyscale(0.299, 0.587, 0.114);
    ChangeTransparencyOf(grey, -70);
    return wxBitmapBundle(wxBitmap(grey));
}
