/*
 * Carries out in-place pixel operations on wxImage's separate colour and alpha planes, plus
 * builders that return new images. Tonal operations fill a 256-entry table once and run every
 * colour byte through it (ApplyColourTable), and per-pixel colour changes go through
 * ForEachPixelColour. Flattening writes a fresh malloc'd colour plane that the image takes over.
 * PasteImage, PlaceOnCanvas, OffsetImage and TrimToSquare build on each other, and the Make*Image
 * functions chain tonal steps. Functions returning bool give false for an invalid image.
 */
#include "utilities/ImageOperations.h"

#include "utilities/ColorSpace.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Saturates to 0..255, so table values that fall outside a byte are clipped rather than wrapped.
unsigned char ClampByte(long value) {
    return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Both sides are widened before multiplying, so the product is not formed in int.
size_t PixelCount(const wxImage& image) {
    return static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
}

/// Gives the image a fully opaque alpha plane when it has none.
void EnsureAlpha(wxImage& image) {
    if (!image.HasAlpha()) image.InitAlpha();
}

/// Runs every R, G and B byte of the image through a 256-entry table.
bool ApplyColourTable(wxImage& image, const unsigned char (&table)[256]) {
    if (!image.IsOk()) return false;
    unsigned char* rgb = image.GetData();
    const size_t n = PixelCount(image) * 3;
    // Only the colour plane (three bytes per pixel) is mapped; alpha is untouched.
    for (size_t i = 0; i < n; ++i) rgb[i] = table[rgb[i]];
    return true;
}

/// Calls change(rgb) with the three colour bytes of every pixel.
template <typename Change>
bool ForEachPixelColour(wxImage& image, Change change) {
    if (!image.IsOk()) return false;
    unsigned char* rgb = image.GetData();
    const size_t n = PixelCount(image);
    // rgb steps three bytes per pixel, so change sees R, G and B at rgb[0..2].
    for (size_t i = 0; i < n; ++i, rgb += 3) change(rgb);
    return true;
}

/// Replaces the image by an RGB-only image holding the given colour plane (taken over).
void ReplaceWithRgb(wxImage& image, unsigned char* rgb) {
    // static_data false: the new image owns rgb and frees it itself, so rgb must come from malloc;
    // assigning it drops the old image's planes, alpha included.
    wxImage flat(image.GetWidth(), image.GetHeight(), rgb, false);
    image = flat;
}

}  // namespace

bool BlendImageOver(wxImage& destination, const wxImage& source) {
    if (!destination.IsOk() || !source.IsOk()) return false;
    const int sw = source.GetWidth(), sh = source.GetHeight();
    const int dw = destination.GetWidth();
    if (sw > dw || sh > destination.GetHeight()) return false;
    // Comes after the size checks, so a rejected source leaves the destination without an added
    // alpha plane.
    EnsureAlpha(destination);
    unsigned char* drgb = destination.GetData();
    unsigned char* dalpha = destination.GetAlpha();
    const unsigned char* srgb = source.GetData();
    const unsigned char* salpha = source.HasAlpha() ? source.GetAlpha() : nullptr;
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            // Rows are indexed by each image's own width, since the destination may be wider than
            // the source.
            const size_t si = static_cast<size_t>(y) * sw + x;
            const size_t di = static_cast<size_t>(y) * dw + x;
            const int s = salpha ? salpha[si] : 255;
            const int d = dalpha[di];
            unsigned char* dc = drgb + di * 3;
            const unsigned char* sc = srgb + si * 3;
            // An empty destination pixel takes the source as is, and if the source is empty too
            // the pixel becomes transparent white. A transparent source over a covered pixel
            // leaves it unchanged.
            if (d == 0) {
                if (s == 0) {
                    dc[0] = dc[1] = dc[2] = 255;
                    dalpha[di] = 0;
                } else {
                    dc[0] = sc[0];
                    dc[1] = sc[1];
                    dc[2] = sc[2];
                    dalpha[di] = static_cast<unsigned char>(s);
                }
            } else if (s > 0) {
                // w is the destination's share of coverage: d scaled by what the source leaves,
                // rounded. a = s + w is the resulting alpha, and the colours are the
                // alpha-weighted mean. Example: s = 128 and d = 255 give w = (127 x 255 + 127) /
                // 255 = 127 and a = 255, with colour (128 sc + 127 dc + 127) / 255.
                const int w = ((255 - s) * d + 127) / 255;
                const int a = s + w;
                for (int c = 0; c < 3; ++c) dc[c] = static_cast<unsigned char>((sc[c] * s + dc[c] * w + a / 2) / a);
                dalpha[di] = static_cast<unsigned char>(a);
            }
        }
    }
    return true;
}

bool ApplyAlphaMask(wxImage& image, const wxImage& mask) {
    if (!image.IsOk() || !mask.IsOk()) return false;
    if (image.GetWidth() != mask.GetWidth() || image.GetHeight() != mask.GetHeight()) return false;
    if (!mask.HasAlpha()) return true;  // an opaque mask hides nothing
    EnsureAlpha(image);
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const unsigned char* malpha = mask.GetAlpha();
    const size_t n = PixelCount(image);
    for (size_t i = 0; i < n; ++i) {
        const int m = malpha[i];
        // Fully opaque mask pixels leave the pixel as is; fully transparent ones turn it
        // transparent white.
        if (m == 255) continue;
        if (m == 0) {
            rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = 255;
            alpha[i] = 0;
        } else {
            // A partial mask scales and truncates: alpha 200 under mask 128 becomes 200 x 128 /
            // 255 = 100.
            alpha[i] = static_cast<unsigned char>(alpha[i] * m / 255);
        }
    }
    return true;
}

bool StretchLevels(wxImage& image, int low, int high) {
    // Clamping first keeps out-of-range levels from producing table values beyond a byte.
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    unsigned char table[256];
    for (int v = 0; v < 256; ++v) {
        if (high == low) {
            // Equal levels make a hard threshold: values above low become 255, the rest 0.
            table[v] = v > low ? 255 : 0;
        } else {
            // Example: low 50 and high 230 map 140 to 90 / 180 x 255 = 127.5, rounded to 128.
            // Values below low clamp to 0 and values above high to 255. With high below low the
            // ramp runs downwards.
            const double mapped = static_cast<double>(v - low) / static_cast<double>(high - low) * 255.0;
            table[v] = ClampByte(std::lround(mapped));
        }
    }
    return ApplyColourTable(image, table);
}

bool AdjustContrast(wxImage& image, int percent) {
    // k is the curve exponent. It is below 1 for negative percents (flatter), 1 at 0, and grows
    // towards 100. Percent 100 uses 127 instead of dividing by zero. At -100, k is 0 and every
    // value maps to 127.
    const double b = percent / 100.0;
    double k;
    if (b < 0)
        k = b + 1.0;
    else if (percent == 100)
        k = 127.0;
    else
        k = 1.0 / (1.0 - b);
    unsigned char table[256];
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        // Each half is mirrored onto 0..0.5, doubled, raised to k and mirrored back. For k above 0
        // this keeps 0, 0.5 and 1 in place and makes the curve symmetric about the middle.
        const bool upper = c > 0.5;
        const double d = upper ? 1.0 - c : c;
        const double x = std::max(0.0, d);
        const double f = std::pow(2.0 * x, k);
        const double y = upper ? 1.0 - f / 2.0 : f / 2.0;
        // Truncated, not rounded.
        table[i] = ClampByte(static_cast<long>(y * 255.0));
    }
    return ApplyColourTable(image, table);
}

bool MakeGreyscale(wxImage& image) {
    return ForEachPixelColour(image, [](unsigned char* rgb) {
        // The weights sum to 1000, so the largest sum, 255 000, fits an int and the result stays
        // within a byte.
        const unsigned char grey = static_cast<unsigned char>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000);
        rgb[0] = rgb[1] = rgb[2] = grey;
    });
}

bool LightenImage(wxImage& image, int percent) {
    const double p = percent / 100.0;
    unsigned char table[256];
    // Each value moves p of the way to 255: at 42 percent, 0 becomes 107 and 255 stays 255.
    for (int i = 0; i < 256; ++i) table[i] = ClampByte(static_cast<long>(i * (1.0 - p) + p * 255.0));
    return ApplyColourTable(image, table);
}

bool InvertLightness(wxImage& image) {
    return ForEachPixelColour(image, [](unsigned char* rgb) {
        double h = 0, s = 0, l = 0;
        RgbToHsl(rgb[0] / 256.0, rgb[1] / 256.0, rgb[2] / 256.0, h, s, l);
        double r, g, b;
        HslToRgb(h, s, 1.0 - l, r, g, b);
        rgb[0] = ClampByte(static_cast<long>(r * 255.0));
        rgb[1] = ClampByte(static_cast<long>(g * 255.0));
        rgb[2] = ClampByte(static_cast<long>(b * 255.0));
    });
}

bool ChangeImageTransparency(wxImage& image, int percent) {
    // Unlike the other operations, this one logs through wxLogError, both for a missing alpha
    // plane and for an invalid image.
    if (!image.IsOk() || !image.HasAlpha()) {
        wxLogError("Image does not have an alpha channel.");
        return false;
    }
    unsigned char table[256];
    // Integer percent arithmetic truncates towards zero. Percent -50 turns 200 into 100, and
    // percent 50 turns 200 into 300, clamped to 255.
    for (int i = 0; i < 256; ++i) table[i] = ClampByte(i + (i * percent) / 100);
    unsigned char* alpha = image.GetAlpha();
    const size_t n = PixelCount(image);
    for (size_t i = 0; i < n; ++i) alpha[i] = table[alpha[i]];
    return true;
}

namespace {

/// Replaces an image with alpha by an RGB-only image whose pixel i gets flatten(out, rgb, alpha)
/// (3 bytes written to out from the pixel's colour and alpha). True unchanged without alpha.
template <typename Flatten>
bool FlattenWith(wxImage& image, Flatten flatten) {
    if (!image.IsOk()) return false;
    if (!image.HasAlpha()) return true;
    const size_t n = PixelCount(image);
    // Allocated with malloc because the image takes the buffer over (ReplaceWithRgb); if
    // allocation fails the image is left untouched.
    auto* out = static_cast<unsigned char*>(std::malloc(n * 3));
    if (!out) return false;
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    for (size_t i = 0; i < n; ++i) flatten(out + i * 3, rgb + i * 3, alpha[i]);
    // Drops the alpha plane along with the old colour plane.
    ReplaceWithRgb(image, out);
    return true;
}

}  // namespace

bool FlattenAlpha(wxImage& image, const wxColour& matte) {
    const unsigned char m[3] = {matte.Red(), matte.Green(), matte.Blue()};
    return FlattenWith(image, [&](unsigned char* out, const unsigned char* c, int a) {
        // a x colour + (255 - a) x matte, truncated: alpha 0 gives the matte and alpha 255 the
        // pixel's own colour.
        for (int k = 0; k < 3; ++k) out[k] = static_cast<unsigned char>((c[k] * a + (255 - a) * m[k]) / 255);
    });
}

bool FlattenAlphaWithThreshold(wxImage& image, const wxColour& transparency, const wxColour& matte,
                               int threshold) {
    const unsigned char m[3] = {matte.Red(), matte.Green(), matte.Blue()};
    const unsigned char t[3] = {transparency.Red(), transparency.Green(), transparency.Blue()};
    return FlattenWith(image, [&](unsigned char* out, const unsigned char* c, int a) {
        for (int k = 0; k < 3; ++k)
            out[k] = a > threshold ? static_cast<unsigned char>((m[k] * (255 - a) + c[k] * a) / 255) : t[k];
    });
}

void PasteImage(wxImage& destination, const wxImage& source, int x, int y) {
    if (!destination.IsOk() || !source.IsOk()) return;
    // Added before the clip test, so a source lying wholly outside still leaves the destination
    // with an opaque alpha plane.
    EnsureAlpha(destination);
    const int dw = destination.GetWidth(), dh = destination.GetHeight();
    const int sw = source.GetWidth(), sh = source.GetHeight();
    // Clipped to the destination. x0 - x and y0 - y skip the source columns and rows lying left of
    // or above it; x = -3 starts each copied row at source column 3.
    const int x0 = std::max(0, x), x1 = std::min(dw, x + sw);
    const int y0 = std::max(0, y), y1 = std::min(dh, y + sh);
    if (x0 >= x1 || y0 >= y1) return;
    unsigned char* drgb = destination.GetData();
    unsigned char* dalpha = destination.GetAlpha();
    const unsigned char* srgb = source.GetData();
    const unsigned char* salpha = source.HasAlpha() ? source.GetAlpha() : nullptr;
    const size_t span = static_cast<size_t>(x1 - x0);
    for (int row = y0; row < y1; ++row) {
        const size_t di = static_cast<size_t>(row) * dw + x0;
        const size_t si = static_cast<size_t>(row - y) * sw + (x0 - x);
        // Each row is copied straight, so the source replaces colour and alpha without blending.
        std::memcpy(drgb + di * 3, srgb + si * 3, span * 3);
        if (salpha)
            std::memcpy(dalpha + di, salpha + si, span);
        else
            std::memset(dalpha + di, 255, span);
    }
}

wxImage AllocateImageWithAlpha(int width, int height) {
    if (width <= 0 || height <= 0) return wxImage();
    const size_t n = static_cast<size_t>(width) * height;
    auto* rgb = static_cast<unsigned char*>(std::malloc(n * 3));
    auto* alpha = static_cast<unsigned char*>(std::malloc(n));
    // Either allocation may fail. Both buffers are then freed (free of a null pointer does
    // nothing) and an invalid image is returned.
    if (!rgb || !alpha) {
        std::free(rgb);
        std::free(alpha);
        return wxImage();
    }
    wxImage image(width, height, rgb, false);  // takes over both planes
    // The alpha buffer is taken over too, which is why both planes come from malloc.
    image.SetAlpha(alpha, false);
    return image;
}

wxImage ImageFromRgba(const unsigned char* rgba, int width, int height, size_t stride) {
    wxImage image = AllocateImageWithAlpha(width, height);
    if (!image.IsOk()) return image;
    unsigned char* c = image.GetData();
    unsigned char* a = image.GetAlpha();
    for (int y = 0; y < height; ++y) {
        // Rows start stride bytes apart, so padded rows can be read; within a row, pixels are
        // packed four bytes apart.
        const unsigned char* p = rgba + static_cast<size_t>(y) * stride;
        // Whole pixels are stored four bytes at a time, each store's fourth byte overwritten by
        // the next pixel; the image's very last pixel goes byte by byte.
        const int whole = y == height - 1 ? width - 1 : width;
        int x = 0;
        for (; x < whole; ++x, p += 4, c += 3) {
            // The fourth byte lands on the next pixel's red. The colour plane has room for it
            // everywhere except after the image's last pixel.
            std::memcpy(c, p, 4);
            *a++ = p[3];
        }
        for (; x < width; ++x, p += 4) {
            *c++ = p[0];
            *c++ = p[1];
            *c++ = p[2];
            *a++ = p[3];
        }
    }
    return image;
}

wxImage PlaceOnCanvas(const wxImage& image, int width, int height, int x, int y) {
    // true clears the colour plane to black; zeroing the alpha then makes every pixel transparent
    // before the paste.
    wxImage canvas(width, height, true);  // black
    canvas.InitAlpha();
    std::memset(canvas.GetAlpha(), 0, PixelCount(canvas));
    PasteImage(canvas, image, x, y);
    return canvas;
}

void OffsetImage(wxImage& image, int dx, int dy) {
    if (!image.IsOk() || image.GetWidth() == 0 || image.GetHeight() == 0) return;
    if (dx == 0 && dy == 0) return;
    // Content moved past an edge is lost, and the uncovered area becomes transparent black.
    image = PlaceOnCanvas(image, image.GetWidth(), image.GetHeight(), dx, dy);
}

wxImage TrimToSquare(const wxImage& image, int threshold, wxRect* box) {
    if (!image.IsOk()) return image;
    const int w = image.GetWidth(), h = image.GetHeight();
    // The full rectangle is reported first, so the early returns below leave it covering the whole
    // image.
    if (box) *box = wxRect(0, 0, w, h);
    if (!image.HasAlpha()) return image;
    const unsigned char* alpha = image.GetAlpha();
    // A pixel counts when its alpha is strictly above the threshold.
    auto counts = [&](int x, int y) { return alpha[static_cast<size_t>(y) * w + x] > threshold; };
    int top = -1;
    for (int y = 0; y < h && top < 0; ++y)
        for (int x = 0; x < w; ++x)
            if (counts(x, y)) { top = y; break; }
    // With no counting pixel the image comes back unchanged.
    if (top < 0) return image;
    int bottom = top;
    // Scanning up from the last row stops at the first row with a counting pixel; bottom stays top
    // when only one row counts.
    for (int y = h - 1; y > top; --y) {
        bool any = false;
        for (int x = 0; x < w && !any; ++x) any = counts(x, y);
        if (any) { bottom = y; break; }
    }
    int left = w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        // Each row is searched only left of the best left edge and right of the best right edge
        // found so far, so columns already inside the box are not rescanned.
        for (int x = 0; x < left; ++x)
            if (counts(x, y)) { left = x; break; }
        for (int x = w - 1; x > right; --x)
            if (counts(x, y)) { right = x; break; }
    }
    const wxRect found(left, top, right - left + 1, bottom - top + 1);
    if (box) {
        *box = found;
        return image;
    }
    wxImage crop = image.GetSubImage(found);
    if (found.width == found.height) return crop;
    const int side = std::max(found.width, found.height);
    // The crop is centred on a transparent square. A 10 x 6 crop gives side 10 and is pasted at
    // (0, 2); an odd difference puts the extra pixel below or to the right.
    return PlaceOnCanvas(crop, side, side, (side - found.width) / 2, (side - found.height) / 2);
}

bool MakeHotImage(wxImage& image) { return StretchLevels(image, 50, 230); }

bool MakeHotImageDark(wxImage& image) { return StretchLevels(image, 0, 200); }

// The && skips lightening when greyscale fails on an invalid image.
bool MakeDisabledImage(wxImage& image) { return MakeGreyscale(image) && LightenImage(image, 42); }

bool MakeDisabledImageDark(wxImage& image) { return MakeGreyscale(image) && StretchLevels(image, 140, 255); }
