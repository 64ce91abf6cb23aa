#include "controls/ThumbnailArt.h"

#include "utilities/ImageResample.h"

#include <wx/colour.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

/// A shape in unit coordinates (0..1 across the picture): true inside.
using Shape = std::function<bool(double x, double y)>;

struct Layer {
    Shape shape;
    wxColour colour;
};

/// Paints the layers, later ones over earlier ones, with 4 x 4 samples per pixel for smooth edges.
wxImage PaintLayers(int side, const std::vector<Layer>& layers) {
    wxImage image(side, side);
    image.InitAlpha();
    constexpr int kSamples = 4;
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : layers) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        if (layer.shape((px + (sx + 0.5) / kSamples) / side, (py + (sy + 0.5) / kSamples) / side)) ++hits;
                const double cover = static_cast<double>(hits) / (kSamples * kSamples);
                // Source over, straight alpha.
                const double na = cover + a * (1 - cover);
                if (na <= 0) continue;
                r = (layer.colour.Red() * cover + r * a * (1 - cover)) / na;
                g = (layer.colour.Green() * cover + g * a * (1 - cover)) / na;
                b = (layer.colour.Blue() * cover + b * a * (1 - cover)) / na;
                a = na;
            }
            image.SetRGB(px, py, static_cast<unsigned char>(std::lround(r)), static_cast<unsigned char>(std::lround(g)),
                         static_cast<unsigned char>(std::lround(b)));
            image.SetAlpha(px, py, static_cast<unsigned char>(std::lround(a * 255)));
        }
    return image;
}

Shape Circle(double cx, double cy, double radius) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape RoundedBox(double left, double top, double right, double bottom, double radius) {
    return [=](double x, double y) {
        if (x < left || x > right || y < top || y > bottom) return false;
        const double dx = std::max({left + radius - x, 0.0, x - (right - radius)});
        const double dy = std::max({top + radius - y, 0.0, y - (bottom - radius)});
        return dx * dx + dy * dy <= radius * radius;
    };
}

Shape Ring(Shape outer, Shape inner) {
    return [=](double x, double y) { return outer(x, y) && !inner(x, y); };
}

/// A picture frame with a sun and a hill: the image an item shows before it has its own.
wxImage DrawPlaceholder(int side, bool dark) {
    const wxColour frame = dark ? wxColour(110, 110, 110) : wxColour(200, 200, 200);
    const wxColour fill = dark ? wxColour(62, 62, 62) : wxColour(238, 238, 238);
    const wxColour motif = dark ? wxColour(96, 96, 96) : wxColour(214, 214, 214);
    const Shape hill = [](double x, double y) {
        return y <= 0.78 && y >= 0.62 - 0.25 * std::exp(-((x - 0.45) * (x - 0.45)) / 0.03) && x >= 0.22 && x <= 0.78;
    };
    return PaintLayers(side, {{RoundedBox(0.1, 0.1, 0.9, 0.9, 0.1), fill},
                              {Ring(RoundedBox(0.1, 0.1, 0.9, 0.9, 0.1), RoundedBox(0.14, 0.14, 0.86, 0.86, 0.07)), frame},
                              {Circle(0.66, 0.34, 0.08), motif},
                              {hill, motif}});
}

/// A red disc with an exclamation mark: the badge of an item whose image failed.
wxImage DrawErrorBadge(int side, bool dark) {
    const wxColour disc = dark ? wxColour(232, 90, 90) : wxColour(212, 48, 48);
    const wxColour mark = dark ? wxColour(40, 40, 40) : wxColour(255, 255, 255);
    return PaintLayers(side, {{Circle(0.5, 0.5, 0.46), disc},
                              {RoundedBox(0.44, 0.2, 0.56, 0.6, 0.05), mark},
                              {Circle(0.5, 0.74, 0.065), mark}});
}

/// A pencil on a rounded tile: the badge of items whose SVG file can be edited.
wxImage DrawEditBadge(int side, bool selected) {
    const wxColour tile = selected ? wxColour(70, 90, 200) : wxColour(120, 120, 120);
    // A stroke from bottom-left to top-right: points within 0.08 of the segment.
    const Shape pencil = [](double x, double y) {
        const double t = std::clamp(((x - 0.28) - (y - 0.72)) / 2.0 / 0.44, 0.0, 1.0);
        const double px = 0.28 + 0.44 * t, py = 0.72 - 0.44 * t;
        return (x - px) * (x - px) + (y - py) * (y - py) <= 0.08 * 0.08;
    };
    return PaintLayers(side, {{RoundedBox(0.04, 0.04, 0.96, 0.96, 0.18), tile},
                              {pencil, wxColour(255, 255, 255)}});
}

}  // namespace

wxImage LoadThumbnailArt(const wxString& name, int side) {
    if (side <= 0) return wxImage();
    // The program's art resources take this place once they are built in; until then the
    // drawings below stand in for them.
    wxImage image;
    if (name == "default_thumbnail" || name == "default_thumbnail_dark")
        image = DrawPlaceholder(side, name.EndsWith("_dark"));
    else if (name == "circle_error" || name == "circle_error_dark")
        image = DrawErrorBadge(side, name.EndsWith("_dark"));
    else if (name == "edit_overlay" || name == "edit_overlay_sel")
        image = DrawEditBadge(side, name.EndsWith("_sel"));
    if (image.IsOk() && (image.GetWidth() != side || image.GetHeight() != side)) image = ResampleImage(image, side, side);
    return image;
}
