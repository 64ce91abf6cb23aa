#include "svg/SvgShapeGraph.h"

#include "geometry/PolygonGraph.h"
#include "geometry/SvgNumberLexer.h"
#include "geometry/SvgPathReader.h"
#include "svg/ClipProfile.h"
#include "geometry/VectorPath.h"
#include "svg/SvgAttributes.h"
#include "svg/SvgNumber.h"
#include "svg/SvgPresentation.h"
#include "svg/SvgScale.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <wx/xml/xml.h>

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

Geom::Point Widen(float x, float y) {
    return Geom::Point(x, y);
}

// A cubic segment from (x0, y0) with control points (x1, y1), (x2, y2) to (x, y), handed over with
// its tangents as derivative vectors (computed in single precision).
void AddCubic(VectorPath& path, float x0, float y0, float x1, float y1, float x2, float y2, float x, float y) {
    const float sx = 3.0f * (x1 - x0), sy = 3.0f * (y1 - y0);
    const float ex = 3.0f * (x - x2), ey = 3.0f * (y - y2);
    path.CubicTo(Widen(x, y), Widen(sx, sy), Widen(ex, ey));
}

std::unique_ptr<VectorPath> PointsToPath(const wxString& points, bool close) {
    auto path = std::make_unique<VectorPath>();
    const std::vector<double> numbers = ParsePointList(points);
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const Geom::Point p(numbers[i], numbers[i + 1]);
        if (i == 0) {
            path->MoveTo(p);
        } else {
            path->LineTo(p);
        }
    }
    if (close && !numbers.empty()) path->Close();
    return path;
}

float AttributeNumber(const wxXmlNode* element, const char* name) {
    return static_cast<float>(ParseSvgNumber(element->GetAttribute(name)));
}

// The areas' cost grows faster than the number of points: a path of more commands or flattened
// points than this has no area (about a second on a busy machine); icons stay far below it. Its
// text is refused unread beyond a generous length per command.
constexpr size_t kMaxAreaPoints = size_t(1) << 15;
constexpr size_t kMaxAreaText = kMaxAreaPoints * 64;

// The dashes of the path's stroke as SVG draws them: the pattern (a list of odd length repeated
// once) starts again at each subpath, moved on by the offset; the last dash of a closed subpath
// runs on into its first when both are drawn there. The dashes are open subpaths of straight
// pieces, curves flattened within tolerance; a subpath the pattern leaves whole stays closed. Null
// for a solid stroke (no list, a negative length, nothing but zeros) and for a pattern too fine
// for the areas' bound, which is stroked solid.
std::unique_ptr<VectorPath> DashedPath(VectorPath& path, const wxString& dashArray, const wxString& dashOffset,
                                       double tolerance) {
    std::vector<double> dashes = ParseSvgNumberList(dashArray, 64);
    double total = 0.0;
    for (const double dash : dashes) {
        if (!(dash >= 0.0) || !std::isfinite(dash)) return nullptr;
        total += dash;
    }
    if (!(total > 0.0) || !std::isfinite(total)) return nullptr;
    if (dashes.size() % 2) {
        dashes.insert(dashes.end(), dashes.begin(), dashes.end());
        total *= 2.0;
    }
    double offset = ParseSvgNumber(dashOffset);
    offset = std::isfinite(offset) ? std::fmod(offset, total) : 0.0;
    if (offset < 0.0) offset += total;

    // The flattened subpaths, each with whether it is closed.
    std::vector<bool> closed;
    for (const auto& command : path.commands) {
        if (command->Kind() == KindMoveTo) closed.push_back(false);
        else if (command->Kind() == KindClose && !closed.empty()) closed.back() = true;
    }
    path.Flatten(tolerance);
    std::vector<std::vector<Geom::Point>> subpaths;
    for (const PathPoint& point : path.points) {
        if (point.moveFlag || subpaths.empty()) subpaths.emplace_back();
        subpaths.back().emplace_back(point.x, point.y);
    }

    auto dashed = std::make_unique<VectorPath>();
    size_t pieces = 0;
    for (size_t s = 0; s < subpaths.size(); ++s) {
        std::vector<Geom::Point>& points = subpaths[s];
        const bool isClosed = s < closed.size() && closed[s];
        if (isClosed && points.size() > 1 && points.back() != points.front()) points.push_back(points.front());
        // Where in the pattern the subpath starts: dash index and the length left of it.
        size_t index = 0;
        double left = dashes[0], skip = offset;
        while (skip >= left) {
            skip -= left;
            index = (index + 1) % dashes.size();
            left = dashes[index];
        }
        left -= skip;
        std::vector<std::vector<Geom::Point>> made;
        std::vector<Geom::Point> current;
        const bool startsOn = index % 2 == 0;
        if (startsOn) current.push_back(points.front());
        bool broken = false;
        for (size_t i = 1; i < points.size(); ++i) {
            Geom::Point from = points[i - 1];
            double length = Geom::distance(from, points[i]);
            while (length > left) {
                from = from + (points[i] - from) * (left / length);
                length -= left;
                if (index % 2 == 0) {
                    current.push_back(from);
                    made.push_back(std::move(current));
                    current.clear();
                } else {
                    current = {from};
                }
                broken = true;
                if (++pieces > kMaxAreaPoints) return nullptr;
                index = (index + 1) % dashes.size();
                left = dashes[index];
            }
            left -= length;
            if (index % 2 == 0) current.push_back(points[i]);
        }
        if (index % 2 == 0 && !current.empty()) made.push_back(std::move(current));
        if (!broken && isClosed && startsOn) {
            // Never cut: the subpath is drawn whole, its corners joined.
            made.clear();
            made.push_back(points);
            made.back().pop_back();
        } else if (isClosed && startsOn && index % 2 == 0 && made.size() > 1) {
            made.back().insert(made.back().end(), made.front().begin() + 1, made.front().end());
            made.erase(made.begin());
        }
        for (const auto& dash : made) {
            if (dash.size() < 2) continue;
            dashed->MoveTo(dash.front());
            for (size_t i = 1; i < dash.size(); ++i) dashed->LineTo(dash[i]);
            if (!broken && isClosed && startsOn) dashed->Close();
        }
    }
    return dashed;
}

// The path of a shape element; null for other elements, for an empty "d" and for coordinates that
// are not finite ("nan", "inf", or too large for a float), which the geometry library must not see.
std::unique_ptr<VectorPath> ElementPath(const wxXmlNode* element) {
    const wxString name = element->GetName();
    for (const char* attribute : {"x", "y", "width", "height", "rx", "ry", "cx", "cy", "r", "x1", "y1", "x2", "y2"}) {
        const wxString text = element->GetAttribute(attribute);
        if (!text.empty() && !std::isfinite(AttributeNumber(element, attribute))) return nullptr;
    }
    if (name == "path") {
        const wxString d = element->GetAttribute("d");
        if (d.empty()) return nullptr;
        auto path = std::make_unique<VectorPath>();
        ParseSvgPathData(*path, d.utf8_str());
        return path;
    }
    if (name == "line") {
        auto path = std::make_unique<VectorPath>();
        path->MoveTo(Widen(AttributeNumber(element, "x1"), AttributeNumber(element, "y1")));
        path->LineTo(Widen(AttributeNumber(element, "x2"), AttributeNumber(element, "y2")));
        return path;
    }
    if (name == "polygon") return PolygonToPath(element->GetAttribute("points"));
    if (name == "polyline") return PolylineToPath(element->GetAttribute("points"));
    if (name == "circle") {
        const float r = AttributeNumber(element, "r");
        return EllipseToPath(AttributeNumber(element, "cx"), AttributeNumber(element, "cy"), r, r);
    }
    if (name == "ellipse") {
        return EllipseToPath(AttributeNumber(element, "cx"), AttributeNumber(element, "cy"),
                             AttributeNumber(element, "rx"), AttributeNumber(element, "ry"));
    }
    if (name == "rect") {
        const float x = AttributeNumber(element, "x"), y = AttributeNumber(element, "y");
        const float w = AttributeNumber(element, "width"), h = AttributeNumber(element, "height");
        double rx = 0, ry = 0;
        SvgRectRadii(element->GetAttribute("rx"), element->GetAttribute("ry"), w, h, rx, ry);
        return RectToPath(x, y, w, h, (float)rx, (float)ry);
    }
    return nullptr;
}

}  // namespace

const char* ScanPathNumber(const char* pos, float& value) {
    value = 0.0f;
    if (!pos) return nullptr;
    while (*pos && IsSeparator(*pos)) ++pos;
    double number = 0.0;
    const char* end = LexSvgNumber(pos, &number);
    if (end == pos) return nullptr;
    value = static_cast<float>(number);
    return end;
}

void ParseSvgPathData(VectorPath& path, const char* d) {
    ReadSvgPathData(d, [&path](const SvgPathSegment& s) {
        switch (s.kind) {
            case SvgPathSegment::kMove: path.MoveTo(Widen(s.x, s.y)); break;
            case SvgPathSegment::kLine: path.LineTo(Widen(s.x, s.y)); break;
            case SvgPathSegment::kCubic: AddCubic(path, s.x0, s.y0, s.x1, s.y1, s.x2, s.y2, s.x, s.y); break;
            case SvgPathSegment::kQuad: {
                // Quadratic segments (common in icon sets) are drawn as the equivalent cubic.
                const float x1 = s.x0 + 2.0f / 3.0f * (s.x1 - s.x0), y1 = s.y0 + 2.0f / 3.0f * (s.y1 - s.y0);
                const float x2 = s.x + 2.0f / 3.0f * (s.x1 - s.x), y2 = s.y + 2.0f / 3.0f * (s.y1 - s.y);
                AddCubic(path, s.x0, s.y0, x1, y1, x2, y2, s.x, s.y);
                break;
            }
            case SvgPathSegment::kArc:
                path.ArcTo(Widen(s.x, s.y), s.rx, s.ry, s.rotation, s.largeArc, !s.sweep);
                break;
            case SvgPathSegment::kClose: path.Close(); break;
        }
    });
}

SvgMatrix ParseSvgMatrix(const wxString& transform) {
    SvgMatrix m;
    ParseSvgTransform(m.data(), transform.utf8_str());
    return m;
}

void ApplySvgMatrix(VectorPath* path, const SvgMatrix& m) {
    if (path) path->Transform(Geom::Affine(m[0], m[1], m[2], m[3], m[4], m[5]));
}

void TranslatePath(VectorPath* path, int dx, int dy) {
    if (path) path->Transform(Geom::Affine(1, 0, 0, 1, dx, dy));
}

std::vector<double> ParsePointList(const wxString& points) {
    std::vector<double> numbers;
    const std::string text = points.utf8_string();
    const char* pos = text.c_str();
    for (;;) {
        std::string x, y;
        pos = ReadSvgPointPair(pos, x, y);
        if (x.empty() || y.empty()) break;
        numbers.push_back(ParseSvgNumber(x.c_str()));
        numbers.push_back(ParseSvgNumber(y.c_str()));
    }
    return numbers;
}

std::unique_ptr<VectorPath> PolygonToPath(const wxString& points) {
    return PointsToPath(points, true);
}

std::unique_ptr<VectorPath> PolylineToPath(const wxString& points) {
    return PointsToPath(points, false);
}

std::unique_ptr<VectorPath> EllipseToPath(float cx, float cy, float rx, float ry) {
    const float k = 0.5522848f;
    auto path = std::make_unique<VectorPath>();
    path->MoveTo(Widen(cx - rx, cy));
    AddCubic(*path, cx - rx, cy, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    AddCubic(*path, cx, cy - ry, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    AddCubic(*path, cx + rx, cy, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    AddCubic(*path, cx, cy + ry, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    path->Close();
    return path;
}

void SvgRectRadii(const wxString& rxText, const wxString& ryText, double width, double height, double& rx,
                  double& ry) {
    // A radius is given when its text holds a number that is not negative.
    auto read = [](const wxString& text, double& value) {
        float v = 0;
        const wxScopedCharBuffer utf8 = text.utf8_str();
        if (!ScanPathNumber(utf8.data(), v) || !(v >= 0) || !std::isfinite(v)) return false;
        value = v;
        return true;
    };
    rx = ry = 0;
    const bool hasX = read(rxText, rx), hasY = read(ryText, ry);
    if (hasX && !hasY) ry = rx;
    if (hasY && !hasX) rx = ry;
    rx = std::min(rx, std::fabs(width) / 2);
    ry = std::min(ry, std::fabs(height) / 2);
}

std::unique_ptr<VectorPath> RectToPath(float x, float y, float w, float h, float rx, float ry) {
    auto path = std::make_unique<VectorPath>();
    if (!(rx > 0) || !(ry > 0)) {
        path->MoveTo(Widen(x, y));
        path->LineTo(Widen(x + w, y));
        path->LineTo(Widen(x + w, y + h));
        path->LineTo(Widen(x, y + h));
        path->Close();
        return path;
    }
    const float k = 0.5522848f, r = x + w, b = y + h;
    path->MoveTo(Widen(x + rx, y));
    path->LineTo(Widen(r - rx, y));
    AddCubic(*path, r - rx, y, r - rx + k * rx, y, r, y + ry - k * ry, r, y + ry);
    path->LineTo(Widen(r, b - ry));
    AddCubic(*path, r, b - ry, r, b - ry + k * ry, r - rx + k * rx, b, r - rx, b);
    path->LineTo(Widen(x + rx, b));
    AddCubic(*path, x + rx, b, x + rx - k * rx, b, x, b - ry + k * ry, x, b - ry);
    path->LineTo(Widen(x, y + ry));
    AddCubic(*path, x, y + ry, x, y + ry - k * ry, x + rx - k * rx, y, x + rx, y);
    path->Close();
    return path;
}

std::unique_ptr<PolygonGraph> StrokeOrFillPath(VectorPath& path, float tolerance, float width, const wxString& cap,
                                               const wxString& join, const wxString& miterLimit, bool evenOdd) {
    const wxString capText = cap.Lower(), joinText = join.Lower();
    const CapType capType = capText == "round" ? CapRound : capText == "square" ? CapSquare : CapButt;
    const JoinType joinType = joinText == "round" ? JoinRound : joinText == "bevel" ? JoinBevel : JoinMiter;
    // SVG's limit: the miter's length (from the inner to the outer corner) over the stroke's width,
    // 4 unless set.
    const float limit = miterLimit.empty() ? 4.0f : static_cast<float>(ParseSvgNumber(miterLimit));

    if (path.commands.empty() || path.commands.size() > kMaxAreaPoints) return nullptr;
    // Geometry the graphs cannot hold (beyond kMaxCoordinate) is refused before it is flattened,
    // and so is a flattening too large to cut in reasonable time: the shape then has no area. An
    // arc of a larger radius reaches beyond it too (or is a straight line within far less than
    // the tolerance), and would take the whole point budget of the flattening.
    for (int i = 0; i < static_cast<int>(path.commands.size()); ++i) {
        const Geom::Point end = path.CommandEndPoint(i);
        if (!(std::fabs(end.x()) <= kMaxCoordinate && std::fabs(end.y()) <= kMaxCoordinate)) return nullptr;
        if (path.commands[i]->Kind() == KindArcTo) {
            const auto* arc = static_cast<const PathDescrArcTo*>(path.commands[i].get());
            if (!(std::fabs(arc->rx) <= kMaxCoordinate && std::fabs(arc->ry) <= kMaxCoordinate)) return nullptr;
        }
    }
    {
        ClipStageTimer timer(&ClipProfile::flatten);
        path.Flatten(tolerance);
    }
    if (path.points.empty() || path.points.size() > kMaxAreaPoints) return nullptr;
    // Arcs of huge radius reach beyond the end points: what they reach is checked as well.
    for (const PathPoint& point : path.points)
        if (!(std::fabs(point.x) <= kMaxCoordinate && std::fabs(point.y) <= kMaxCoordinate)) return nullptr;

    PolygonGraph source;
    int rule = evenOdd ? FillOddEven : FillNonZero;
    if (static_cast<double>(width) > 0.001) {
        ClipStageTimer timer(&ClipProfile::stroke);
        VectorPath outline;
        outline.SetBackData(false);
        path.StrokeOutline(&outline, width * 0.5, joinType, capType, 0.5 * static_cast<double>(width) * limit);
        outline.FlattenWithBackData(tolerance);
        outline.AddToGraph(&source, 0, false, true, false);
        rule = FillPositive;
    } else {
        path.AddToGraph(&source, -1, false, true, false);
    }
    auto result = std::make_unique<PolygonGraph>();
    ClipStageTimer timer(&ClipProfile::resolve);
    result->ResolveFill(&source, rule, false);
    return result;
}

void SvgElementToGraphs(const wxXmlNode* element, int dx, int dy, std::unique_ptr<PolygonGraph>& strokeGraph,
                        std::unique_ptr<PolygonGraph>& fillGraph, float tolerance) {
    strokeGraph.reset();
    fillGraph.reset();
    if (!element || element->GetType() != wxXML_ELEMENT_NODE) return;
    const SvgPresentation p = ReadSvgPaintTexts(element);
    // As in SVG: an absent fill paints black, "none" paints nothing; a stroke of "none" has no
    // area; lines have no inside.
    const bool hasFill = p.fill != "none" && element->GetName() != "line";
    const bool hasStroke = !p.stroke.empty() && p.stroke != "none";

    // Geometry text beyond what the commands' bound allows is not even read.
    for (const wxXmlAttribute* a = element->GetAttributes(); a; a = a->GetNext())
        if ((a->GetName() == "d" || a->GetName() == "points") && a->GetValue().length() > kMaxAreaText) return;
    std::unique_ptr<VectorPath> path = ElementPath(element);
    if (!path || path->commands.empty() || path->commands.size() > kMaxAreaPoints) return;
    if (!p.transform.empty()) ApplySvgMatrix(path.get(), ParseSvgMatrix(p.transform));
    TranslatePath(path.get(), dx, dy);

    if (hasStroke) {
        const float width = std::max(1.0f, static_cast<float>(ParseSvgNumber(p.strokeWidth)));
        // A dashed stroke is the stroke of its dashes (measured on the path as it is placed here).
        std::unique_ptr<VectorPath> dashed =
            p.dashArray.empty() ? nullptr : DashedPath(*path, p.dashArray, p.dashOffset, 0.25);
        strokeGraph = StrokeOrFillPath(dashed ? *dashed : *path, tolerance, width, p.lineCap, p.lineJoin, p.miterLimit);
    }
    if (hasFill) {
        fillGraph = StrokeOrFillPath(*path, tolerance, 0.0f, p.lineCap, p.lineJoin, p.miterLimit, p.fillRule == "evenodd");
    }
}

std::unique_ptr<PolygonGraph> SvgElementToGraph(const wxXmlNode* element, int dx, int dy,
                                                std::unique_ptr<PolygonGraph>& fillGraph, float tolerance) {
    std::unique_ptr<PolygonGraph> stroke;
    SvgElementToGraphs(element, dx, dy, stroke, fillGraph, tolerance);
    if (stroke) return stroke;
    return std::move(fillGraph);
}
