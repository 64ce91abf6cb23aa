// Writes random polygon pairs with their fill resolutions and boolean combinations as JSON
// lines, for the Shapely comparison in boolean_oracle.py. Usage:
//   boolean_oracle <cases> <seed> [--svg <case> <op> <file>]

#include "geometry/PathCommands.h"
#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Ring = std::vector<std::pair<double, double>>;
using Shape = std::vector<Ring>;

// All randomness comes from one mt19937 seeded from the command line, so a seed reproduces the
// whole run; every draw advances the engine, so changing the order or number of calls changes
// every later case.
struct Generator {
    std::mt19937 rng;
    explicit Generator(unsigned seed) : rng(seed) {}
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

    // Mode 1 rounds to multiples of 1/512, for example 0.3 → round(153.6)/512 = 154/512 ≈ 0.30078;
    // mode 2 and any other value round to integers.
    double Snap(double v, int mode)
    {
        if (mode == 0)
            return v;                            // unsnapped
        if (mode == 1)
            return std::round(v * 512) / 512;    // on the grid
        return std::round(v);                    // integer: many collinear and coincident edges
    }

    // The angles are sorted before use, so the vertices go around the centre in angular order,
    // each at 0.3 to 1 times r, and the unsnapped ring does not cross itself; reverse flips its
    // orientation.
    Ring Star(double cx, double cy, double r, int n, int snap, bool reverse)
    {
        std::vector<double> angles;
        for (int i = 0; i < n; i++)
            angles.push_back(Uniform(0, 2 * M_PI));
        std::sort(angles.begin(), angles.end());
        Ring ring;
        for (double a : angles) {
            double rr = r * Uniform(0.3, 1.0);
            ring.push_back({Snap(cx + rr * std::cos(a), snap), Snap(cy + rr * std::sin(a), snap)});
        }
        if (reverse)
            std::reverse(ring.begin(), ring.end());
        return ring;
    }

    // Points are uniform in the square of half side r around the centre and are kept in draw
    // order, so the edges generally cross one another.
    Ring Random(double cx, double cy, double r, int n, int snap)
    {
        Ring ring;
        for (int i = 0; i < n; i++)
            ring.push_back({Snap(cx + Uniform(-r, r), snap), Snap(cy + Uniform(-r, r), snap)});
        return ring;
    }

    // The corners go (x0,y0), (x1,y0), (x1,y1), (x0,y1); the snap is applied after any splitting,
    // so inserted points are snapped too.
    Ring Rect(double x0, double y0, double x1, double y1, int snap, bool reverse, bool splitEdges)
    {
        Ring ring{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (splitEdges) {
            // Collinear points in the middle of the sides.
            Ring split;
            for (size_t i = 0; i < ring.size(); i++) {
                auto a = ring[i], b = ring[(i + 1) % ring.size()];
                split.push_back(a);
                // The split parameter is a uniform value in [0.2, 0.8] rounded to eighths, so it
                // is one of 0.25, 0.375, 0.5, 0.625 or 0.75; for example 0.43·8 = 3.44 → 3 →
                // 0.375.
                double t = Snap(Uniform(0.2, 0.8) * 8, 2) / 8;
                split.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
            }
            ring = split;
        }
        for (auto& p : ring)
            p = {Snap(p.first, snap), Snap(p.second, snap)};
        if (reverse)
            std::reverse(ring.begin(), ring.end());
        return ring;
    }

    // The centre is drawn before the switch for every kind, even for rectangles, which ignore it;
    // kind 4 has no case of its own and takes the default of two overlapping rings.
    Shape Make(int kind, int snap)
    {
        double cx = Uniform(30, 70), cy = Uniform(30, 70);
        switch (kind) {
        case 0:  // simple star-shaped polygon
            return {Star(cx, cy, Uniform(10, 40), Int(3, 12), snap, Int(0, 1))};
        case 1:  // self-intersecting
            return {Random(cx, cy, Uniform(10, 40), Int(4, 10), snap)};
        case 2: {  // with a hole (opposite orientation)
            double r = Uniform(20, 40);
            bool rev = Int(0, 1);
            return {Star(cx, cy, r, Int(3, 10), snap, rev), Star(cx, cy, r * 0.25, Int(3, 8), snap, !rev)};
        }
        case 3: {  // axis-aligned rectangles with collinear points, integer coordinates
            int x0 = Int(10, 60), y0 = Int(10, 60);
            // Rectangles always use snap mode 2, whatever snap the case chose.
            Shape s{Rect(x0, y0, x0 + Int(2, 30), y0 + Int(2, 30), 2, Int(0, 1), Int(0, 1))};
            if (Int(0, 1)) {
                int x1 = x0 + Int(0, 10), y1 = y0;  // shares a side or part of one
                // The second rectangle spans y1 − h to y1 = y0, so its lower side lies on the line
                // y0 of the first rectangle's first side, starting 0 to 10 units to the right of
                // x0.
                s.push_back(Rect(x1, y1 - Int(2, 10), x1 + Int(2, 20), y1, 2, Int(0, 1), false));
            }
            return s;
        }
        case 5:  // many self-crossings in a small area
            return {Random(cx, cy, Uniform(2, 10), Int(15, 40), snap)};
        case 6: {  // nearly coincident copies: edges a fraction of a grid cell apart
            Ring r = Star(cx, cy, Uniform(10, 30), Int(3, 8), snap, Int(0, 1));
            Ring near = r;
            // The whole copy moves in x by one common d within ±2/512, while each point gets its
            // own y jitter of at most 1/1024.
            double d = Uniform(-2, 2) / 512;
            for (auto& p : near)
                p = {p.first + d, p.second + Uniform(-1, 1) / 1024};
            return {r, near};
        }
        default: {  // two overlapping rings
            return {Star(cx, cy, Uniform(10, 30), Int(3, 8), snap, Int(0, 1)),
                    Star(cx + Uniform(-10, 10), cy + Uniform(-10, 10), Uniform(10, 30), Int(3, 8), snap, Int(0, 1))};
        }
        }
    }
};

// Point indices continue after those already in the graph. Each ring is closed by an edge from its
// last point back to its first; a ring with one point gives an edge from that point to itself, and
// an empty ring gives nothing.
void AddShape(PolygonGraph& g, const Shape& s)
{
    for (const Ring& r : s) {
        int base = g.PointCount();
        for (auto [x, y] : r)
            g.AddPoint(x, y);
        int n = static_cast<int>(r.size());
        for (int i = 0; i < n; i++)
            g.AddEdge(base + i, base + (i + 1) % n);
    }
}

std::string ShapeJson(const Shape& s)
{
    std::string out = "[";
    char buf[64];
    for (size_t i = 0; i < s.size(); i++) {
        out += i ? ",[" : "[";
        for (size_t j = 0; j < s[i].size(); j++) {
            // %.17g prints enough digits to round-trip a double exactly; two such numbers with
            // their brackets fit in 64 bytes.
            std::snprintf(buf, sizeof buf, "%s[%.17g,%.17g]", j ? "," : "", s[i][j].first, s[i][j].second);
            out += buf;
        }
        out += "]";
    }
    return out + "]";
}

std::string EdgesJson(const PolygonGraph& g)
{
    std::string out = "[";
    char buf[128];
    for (int e = 0; e < g.EdgeCount(); e++) {
        const GraphEdge& ed = g.Edge(e);
        const GraphPoint& a = g.Point(ed.start);
        const GraphPoint& b = g.Point(ed.end);
        // Each edge is written as [x0, y0, x1, y1] in edge index order, with start and end taken
        // from the edge's point indices.
        std::snprintf(buf, sizeof buf, "%s[%.17g,%.17g,%.17g,%.17g]", e ? "," : "", a.x, a.y, b.x, b.y);
        out += buf;
    }
    return out + "]";
}

// The graph's contours through ToPath: every subpath must be a move, lines and a close; answers
// the filled area of those contours (filled side on the left, y down), or NaN when a subpath is
// malformed.
double PathArea(PolygonGraph& g)
{
    VectorPath path;
    g.ToPath(&path);
    double area = 0;
    bool open = false;
    Geom::Point first, last;
    for (const auto& cmd : path.commands) {
        switch (cmd->Kind()) {
        case KindMoveTo:
            // A move while a subpath is still open means the previous contour was never closed.
            if (open)
                return NAN;
            open = true;
            first = last = static_cast<const PathDescrMoveTo&>(*cmd).p;
            break;
        case KindLineTo: {
            if (!open)
                return NAN;
            Geom::Point p = static_cast<const PathDescrLineTo&>(*cmd).p;
            // Shoelace term with its sign flipped. For example, (0,0)→(0,1)→(1,1)→(1,0)→close has
            // cross products 0, −1, −1, 0, which gives an area of +1; the reverse order gives −1.
            area -= (last.x() * p.y() - p.x() * last.y()) / 2;
            last = p;
            break;
        }
        case KindClose:
            if (!open)
                return NAN;
            area -= (last.x() * first.y() - first.x() * last.y()) / 2;
            open = false;
            break;
        default:
            return NAN;
        }
    }
    // A contour left open at the end also makes the whole result NaN.
    return open ? NAN : area;
}

// If the file cannot be opened, nothing is written and no error is reported.
void WriteSvg(const PolygonGraph& g, const char* file)
{
    FILE* f = std::fopen(file, "w");
    if (!f)
        return;
    std::fprintf(f, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-5 -5 110 110' width='1100' height='1100'>\n"
                    "<rect x='-5' y='-5' width='110' height='110' fill='white'/>\n");
    for (int e = 0; e < g.EdgeCount(); e++) {
        const GraphEdge& ed = g.Edge(e);
        const GraphPoint& a = g.Point(ed.start);
        const GraphPoint& b = g.Point(ed.end);
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        std::fprintf(f, "<line x1='%g' y1='%g' x2='%g' y2='%g' stroke='black' stroke-width='0.15'/>\n", a.x, a.y, b.x, b.y);
        if (len > 0) {
            // Tick on the filled (left) side at the middle.
            double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
            // The red tick is one unit long, along (dy, −dx)/len from the midpoint; for an edge
            // going in +x it points to −y, which is up on a y-down screen, the left of the
            // direction of travel.
            std::fprintf(f, "<line x1='%g' y1='%g' x2='%g' y2='%g' stroke='red' stroke-width='0.15'/>\n", mx, my,
                         mx + dy / len, my - dx / len);
        }
    }
    for (int p = 0; p < g.PointCount(); p++)
        std::fprintf(f, "<circle cx='%g' cy='%g' r='0.25' fill='blue'/>\n", g.Point(p).x, g.Point(p).y);
    std::fprintf(f, "</svg>\n");
    std::fclose(f);
}

} // namespace

int main(int argc, char** argv)
{
    // By default there are 100 cases with seed 1; --svg is only recognised when all three of its
    // values follow it.
    int cases = argc > 1 ? std::atoi(argv[1]) : 100;
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    // svgCase −1 selects no case. A negative svgOp selects a resolved operand (−1 gives ra, any
    // other negative value gives rb), and 0 to 3 select the result of that boolean operation.
    int svgCase = -1, svgOp = -1;
    const char* svgFile = nullptr;
    if (argc > 6 && std::strcmp(argv[3], "--svg") == 0) {
        svgCase = std::atoi(argv[4]);
        svgOp = std::atoi(argv[5]);
        svgFile = argv[6];
    }
    Generator gen(seed);
    const char* opNames[] = {"union", "intersection", "difference", "xor"};
    for (int c = 0; c < cases; c++) {
        // One snap mode is shared by both operands of a case; rule is a value from 0 to 2 handed
        // unchanged to ResolveFill.
        int snap = gen.Int(0, 2);
        int rule = gen.Int(0, 2);
        Shape sa = gen.Make(gen.Int(0, 6), snap);
        Shape sb = gen.Make(gen.Int(0, 6), snap);
        // Because of short-circuit evaluation, this extra draw happens only when snap is 2, so the
        // cases that follow depend on it.
        if (snap == 2 && gen.Int(0, 3) == 0)
            sb = sa;  // identical operands: every edge coincides
        PolygonGraph ga, gb, ra, rb;
        AddShape(ga, sa);
        AddShape(gb, sb);
        // Each operand is resolved under the rule on its own first; the codes are written out so
        // that the comparison can tell failed resolutions apart.
        int codeA = ra.ResolveFill(&ga, rule, false);
        int codeB = rb.ResolveFill(&gb, rule, false);
        std::string line = "{\"case\":" + std::to_string(c) + ",\"rule\":" + std::to_string(rule) +
                           ",\"a\":" + ShapeJson(sa) + ",\"b\":" + ShapeJson(sb) + ",\"codes\":[" +
                           std::to_string(codeA) + "," + std::to_string(codeB) + "]" +
                           ",\"ra\":" + EdgesJson(ra) + ",\"rb\":" + EdgesJson(rb);
        if (c == svgCase && svgOp < 0)
            WriteSvg(svgOp == -1 ? ra : rb, svgFile);
        for (int op = 0; op < 4; op++) {
            PolygonGraph res;
            // The op index 0 to 3 is also the index into opNames, so the JSON keys name the
            // operation that was run.
            int code = res.Boolean(&ra, &rb, op, -1);
            line += ",\"" + std::string(opNames[op]) + "\":{\"code\":" + std::to_string(code) +
                    ",\"balanced\":" + (res.IsBalanced() ? "true" : "false") + ",\"edges\":" + EdgesJson(res);
            char area[64];
            // Results with at most one edge report an area of 0 without converting them to a path.
            std::snprintf(area, sizeof area, ",\"path_area\":%.17g}", res.EdgeCount() > 1 ? PathArea(res) : 0.0);
            line += area;
            if (c == svgCase && op == svgOp)
                WriteSvg(res, svgFile);
        }
        line += "}";
        // puts appends a newline, so each case is one JSON object on its own line.
        std::puts(line.c_str());
    }
    return 0;
}
