#pragma once
// Our rendering of SVG text and the measures that compare it with librsvg's (RsvgReference.h).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SvgTestUtil.h"
#include "svg/SvgRasterizer.h"

/// RGBA pixels (straight) of an image fitted into size x size by our rasteriser; transparent when
/// there is no image or it has no width.
inline std::vector<uint8_t> RenderImage(SvgImage* image, int size) {
    std::vector<uint8_t> rgba((size_t)size * size * 4, 0);
    if (!image || !(image->width > 0)) return rgba;
    SvgRasterizer* r = CreateSvgRasterizer();
    RasterizeSvgImageBuffer(r, image, 0, 0, (float)size / image->width, rgba.data(), size, size, size * 4);
    DeleteSvgRasterizer(r);
    return rgba;
}

/// SVG text parsed and drawn by our parser and rasteriser.
inline std::vector<uint8_t> RenderOurs(const std::string& svg, int size) {
    return RenderImage(ParseSvgText(svg).get(), size);
}

/// The share of the coverage that differs between two renderings: sum |a - b| / sum max(a, b) of
/// alpha (0 when neither covers anything).
inline double CoverageDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double diff = 0, total = 0;
    for (size_t i = 3; i < a.size() && i < b.size(); i += 4) {
        diff += std::abs((int)a[i] - (int)b[i]);
        total += std::max(a[i], b[i]);
    }
    return total > 0 ? diff / total : 0.0;
}

/// Premultiplied colour and alpha together over the whole area, for paints (gradients) rather
/// than shapes.
inline double ColourDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double diff = 0, total = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            int va = c == 3 ? a[i + 3] : a[i + c] * a[i + 3] / 255;
            int vb = c == 3 ? b[i + 3] : b[i + c] * b[i + 3] / 255;
            diff += std::abs(va - vb);
            total += 255;
        }
    }
    return diff / total;
}

/// Paint differences where either rendering covers: premultiplied red, green and blue against the
/// larger coverage (grey drawn for black counts about 0.5).
inline double PaintDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double diff = 0, total = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (int c = 0; c < 3; ++c) diff += std::abs(a[i + c] * a[i + 3] - b[i + c] * b[i + 3]) / 255.0;
        total += 3.0 * std::max(a[i + 3], b[i + 3]);
    }
    return total > 0 ? diff / total : 0.0;
}
