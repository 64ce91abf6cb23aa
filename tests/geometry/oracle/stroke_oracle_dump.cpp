// Writes stroke outlines of a set of centrelines, for every join and cap, as JSON on standard
// output: the flattened centreline, the flattened outline rings and the edges of the outline
// resolved under the positive fill rule. The oracle script compares their filled areas with an
// outside geometry library's buffers.

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using P = Geom::Point;

// The closed and curved flags only go into the JSON. build is called twice for each line: once to
// make the flattened centreline, and once for each join and cap combination to make a fresh source
// to stroke.
struct Centreline {
    const char* name;
    bool closed;
    bool curved;
    std::function<void(VectorPath&)> build;
};

std::string Number(double v)
{
    char buffer[64];
    // std::to_chars without a precision writes the shortest text that reads back as the same
    // double.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// A point with moveFlag set opens a new ring. For example, flags 1,0,1,0 give [[a,b],[c,d]], each
// point written as [x,y]; no points give [].
std::string Rings(const std::vector<PathPoint>& points)
{
    std::string out = "[";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].moveFlag) out += i == 0 ? "[" : "],[";
        else out += ",";
        out += "[" + Number(points[i].x) + "," + Number(points[i].y) + "]";
    }
    if (!points.empty()) out += "]";
    return out + "]";
}

// The outline resolved under the positive fill rule, as it enters the icon engine's clipping:
// the edges of the result graph (x0, y0, x1, y1), or null when the resolution failed.
std::string ResolvedEdges(const VectorPath& outline)
{
    PolygonGraph source, result;
    outline.AddToGraph(&source, 0, false, true, false);
    // A nonzero code and an unbalanced graph both give null, so the script receives no edges that
    // are only partly resolved.
    if (result.ResolveFill(&source, FillPositive) != GeometryOk || !result.IsBalanced()) return "null";
    std::string out = "[";
    for (int e = 0; e < result.EdgeCount(); ++e) {
        const GraphPoint& a = result.Point(result.Edge(e).start);
        const GraphPoint& b = result.Point(result.Edge(e).end);
        out += (e ? ",[" : "[") + Number(a.x) + "," + Number(a.y) + "," + Number(b.x) + "," + Number(b.y) + "]";
    }
    return out + "]";
}

}  // namespace

int main()
{
    const std::vector<Centreline> lines = {
        {"zigzag", false, false,
         [](VectorPath& p) {
             p.MoveTo(P(20, 20));
             p.LineTo(P(120, 40));
             p.LineTo(P(60, 120));
             p.LineTo(P(160, 150));
             p.LineTo(P(170, 60));
         }},
        {"pentagon", true, false,
         [](VectorPath& p) {
             p.MoveTo(P(100, 20));
             p.LineTo(P(180, 80));
             p.LineTo(P(150, 170));
             p.LineTo(P(50, 170));
             p.LineTo(P(20, 80));
             p.Close();
         }},
        {"notched", true, false,
         [](VectorPath& p) {
             p.MoveTo(P(20, 20));
             p.LineTo(P(200, 20));
             p.LineTo(P(200, 160));
             p.LineTo(P(120, 160));
             p.LineTo(P(110, 80));
             p.LineTo(P(100, 160));
             p.LineTo(P(20, 160));
             p.Close();
         }},
        {"curves", false, true,
         [](VectorPath& p) {
             p.MoveTo(P(20, 100));
             p.CubicTo(P(120, 100), P(90, -150), P(150, 120));
             p.ArcTo(P(200, 160), 70, 50, 20, false, false);
             p.LineTo(P(260, 120));
         }},
        {"cubic", false, true,
         [](VectorPath& p) {
             p.MoveTo(P(20, 100));
             p.CubicTo(P(120, 100), P(90, -150), P(150, 120));
         }},
        {"arc", false, true,
         [](VectorPath& p) {
             p.MoveTo(P(120, 100));
             p.ArcTo(P(200, 160), 70, 50, 20, false, false);
         }},
        {"ring", true, true,
         [](VectorPath& p) {
             p.MoveTo(P(40, 100));
             p.ArcTo(P(160, 100), 60, 60, 0, false, true);
             p.ArcTo(P(40, 100), 60, 60, 0, false, true);
             p.Close();
         }},
    };
    const struct {
        JoinType join;
        const char* name;
    } joins[] = {{JoinBevel, "bevel"}, {JoinRound, "round"}, {JoinMiter, "mitre"}};
    const struct {
        CapType cap;
        const char* name;
    } caps[] = {{CapButt, "flat"}, {CapSquare, "square"}, {CapRound, "round"}};
    // The mitre limit is passed to StrokeOutline as w·miterRatio = 75, while the JSON records the
    // ratio 10.
    const double w = 7.5, miterRatio = 10;

    std::string out = "{\"cases\": [\n";
    bool first = true;
    for (const Centreline& line : lines) {
        VectorPath centre;
        line.build(centre);
        // The centreline is flattened once per line, at 0.0005, and is reused by all of that
        // line's combinations.
        centre.Flatten(0.0005);
        for (const auto& join : joins) {
            for (const auto& cap : caps) {
                // Open lines give all nine combinations and closed ones three, so these seven
                // lines write 45 cases.
                if (line.closed && cap.cap != CapButt) continue;  // closed paths have no caps
                VectorPath source, outline;
                // Each combination strokes its own newly built, unflattened path rather than the
                // flattened centre.
                line.build(source);
                source.StrokeOutline(&outline, w, join.join, cap.cap, w * miterRatio);
                // The outline is flattened with back data before its points are written as rings
                // and given to ResolvedEdges.
                outline.FlattenWithBackData(0.001);
                // A separator goes before every case except the first, so the array has no
                // trailing comma.
                out += first ? "" : ",\n";
                first = false;
                out += std::string("{\"name\": \"") + line.name + "\", \"closed\": " + (line.closed ? "true" : "false") +
                       ", \"curved\": " + (line.curved ? "true" : "false") +
                       ", \"w\": " + Number(w) + ", \"mitre_limit\": " + Number(miterRatio) + ", \"join\": \"" +
                       join.name + "\", \"cap\": \"" + cap.name + "\", \"centreline\": " + Rings(centre.points) +
                       ", \"rings\": " + Rings(outline.points) + ", \"resolved\": " + ResolvedEdges(outline) +
                       "}";
            }
        }
    }
    out += "\n]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
