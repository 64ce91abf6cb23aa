// Builds a path from the input bytes and runs every path operation on it: path data, the three
// flattenings, stroke outlines with each join and cap, simplification, transforms and graphs.
// fuzz-libs: quillora_geometry

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Coordinates in 1/16 steps over a range like that of icons, now and then an odd value.
    double Number()
    {
        std::int16_t raw = 0;
        raw = static_cast<std::int16_t>(Byte() | (Byte() << 8));
        // The lowest values stand for what broken input brings: NaN, infinities, huge numbers.
        switch (raw) {
        case -32768: return std::numeric_limits<double>::quiet_NaN();
        case -32767: return std::numeric_limits<double>::infinity();
        case -32766: return -std::numeric_limits<double>::infinity();
        case -32765: return 1e300;
        case -32764: return std::numeric_limits<double>::denorm_min();
        default: return raw / 64.0;
        }
    }
    Geom::Point Point()
    {
        const double x = Number();
        return Geom::Point(x, Number());
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A flattening adds one point per command and one for the start, beyond what its curves (and
// even cutting) may add: a polyline past that bound would grow with the input's numbers, not its
// size.
void CheckPolylineBound(const VectorPath& path, bool even)
{
    const std::size_t bound = path.commands.size() + 1 + VectorPath::MaxCurvePoints +
                              (even ? VectorPath::MaxEvenPoints : 0);
    if (path.points.size() > bound) __builtin_trap();
}

// The operations after a flattening go over its points. A path that flattens to more (up to the
// million points of the flattening's own bound, checked first) costs seconds a run under the
// sanitizers and finds nothing a shorter one does not: it ends there, and the campaign's time
// goes to new inputs.
constexpr std::size_t kMostWorkPoints = std::size_t(1) << 14;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    VectorPath path;
    const int join = in.Byte() % 3, cap = in.Byte() % 3;
    const double w = (in.Byte() % 64) / 4.0 + 0.25;
    for (int count = 0; !in.Empty() && count < 64; ++count) {
        switch (in.Byte() % 6) {
        case 0: path.MoveTo(in.Point()); break;
        case 1: path.LineTo(in.Point()); break;
        case 2: {
            const Geom::Point p = in.Point(), s = in.Point();
            path.CubicTo(p, s, in.Point());
            break;
        }
        case 3: {
            const Geom::Point p = in.Point();
            const double rx = in.Number(), ry = in.Number(), angle = in.Number();
            const std::uint8_t flags = in.Byte();
            path.ArcTo(p, rx, ry, angle, flags & 1, flags & 2);
            break;
        }
        default: path.Close(); break;
        }
    }
    (void)path.ToSvgPathData();
    path.Flatten(0.25);
    CheckPolylineBound(path, false);
    if (path.points.size() > kMostWorkPoints) return 0;
    path.FlattenEvenly(0.5);
    CheckPolylineBound(path, true);
    if (path.points.size() > kMostWorkPoints) return 0;

    VectorPath outline;
    path.StrokeOutline(&outline, w, static_cast<JoinType>(join), static_cast<CapType>(cap), w * 4);
    outline.FlattenWithBackData(1.0);
    CheckPolylineBound(outline, false);
    PolygonGraph graph;
    outline.AddToGraph(&graph, 0, false, true, false);

    path.FlattenEvenly(0.5);
    path.Simplify(0.25);
    path.Transform(Geom::Affine(0.5, 0.25, -0.25, 2, 3, -4));
    path.FlattenWithBackData(0.5);
    CheckPolylineBound(path, false);
    path.AddToGraph(&graph, -1, true, true, true);
    return 0;
}
