#pragma once
// Bitmaps and bitmap bundles of the interface: bundles at the four screen scales, colour swatches,
// the grid behind icon previews, bitmaps of SVG renderings, and the dark-theme and disabled
// variants of interface art.

#include <cstdint>
#include <string>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/colour.h>

/// The scales every bundle made here holds, in this order.
constexpr double kBundleScales[] = {1.0, 1.25, 1.5, 2.0};

/// The bitmap's image rescaled (high quality) to round(width x s) x round(height x s) for each
/// scale s; scaled bitmaps that are not valid are left out.
wxBitmapBundle MakeBitmapBundle(const wxBitmap& bitmap, int width, int height);

/// A bitmap of that size filled with the colour.
wxBitmap MakeColourBitmap(const wxColour& colour, int width, int height);

/// The fill behind icons on the grid: (252, 251, 250) light, (48, 48, 48) dark.
wxColour GridBackdropColour(bool dark);
/// A square of cells x cellSize + 1 pixels: the backdrop (GridBackdropColour) and 1-pixel grid
/// lines at every multiple of the cell size, (220, 220, 220) light and (112, 112, 112) dark.
wxBitmap MakeGridBitmap(int cells, int cellSize, bool dark);

/// The output of the SVG renderer: rows of 32-bit pixels stored B, G, R, A with the colour
/// premultiplied by alpha (cairo's ARGB32 layout on little-endian machines).
struct RenderedSvgPixels {
    int width = 0;
    int height = 0;
    int stride = 0;                  ///< bytes from one row to the next
    const uint8_t* data = nullptr;
};

/// A bitmap with an alpha plane of the renderer's pixels (colour un-premultiplied); the null bitmap
/// for an empty or missing buffer.
wxBitmap BitmapFromRenderedSvg(const RenderedSvgPixels& pixels);

/// Renders SVG text with librsvg into a width x height viewport and returns it as a bitmap; the
/// null bitmap when the text cannot be parsed or rendered.
wxBitmap RenderSvgBitmap(const std::string& svg, int width, int height);

/// The SVG document's own width and height in pixels (from its width and height, else its
/// viewBox); false when the text cannot be parsed or gives no positive size.
bool GetSvgDocumentSize(const std::string& svg, double* width, double* height);

/// Replaces a valid bitmap by its dark-theme variant (alpha kept); an invalid one stays.
void ConvertBitmapForDarkTheme(wxBitmap& bitmap);
/// Replaces the bundle by a bundle of the dark-theme variant of its bitmap at the default size.
void ConvertBundleForDarkTheme(wxBitmapBundle& bundle);
/// A greyed, more transparent bundle of the bitmap at the default size (a copy of the bundle when
/// that bitmap is not valid).
wxBitmapBundle MakeDisabledBitmapBundle(const wxBitmapBundle& bundle);

/// The dark-theme variant of an image's colours (alpha untouched).
void ConvertImageForDarkTheme(wxImage& image);
