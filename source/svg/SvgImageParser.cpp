/*
 * Parses SVG markup, or a stream of element callbacks, into an SvgImage. Both paths reach
 * StartElement and EndElement. Tokenise and ParseElement cut tags out of writable text;
 * StartSvgElement and EndSvgElement take elements one at a time. Shape readers build subpaths of
 * cubics on the shared SvgParser, and groups and gradients push and pop style levels.
 * FinishSvgElementParse then resolves each shape's gradient references, fits the viewBox into the
 * image size and hands the image over. Calls run in order: BeginSvgElementParse, matched start and
 * end calls, then FinishSvgElementParse. The parse block is kept per thread for reuse.
 */
#include "svg/SvgImageParser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "geometry/SvgPathReader.h"
#include "svg/SvgAttributes.h"
#include "svg/SvgMatrix.h"
#include "svg/SvgNumber.h"
#include "svg/SvgParser.h"
#include "svg/SvgResolvedValues.h"

namespace {

// Attribute arrays hold this many name/value pairs plus two null terminators. Pairs past the limit
// are dropped.
constexpr int kMaxAttributes = 127;
// The share of the radius at which BuildEllipse places each quarter's control points, measured
// from the quarter's end points.
constexpr float kKappa = 0.5522847493f;
constexpr float kPi = 3.1415927f;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only these characters start a number in a points list. Any other non-separator character is
// stepped over and counts as a coordinate of 0.
bool StartsNumber(char c) { return c == '+' || c == '-' || c == '.' || IsDigit(c); }

// Converts a length text to pixels with origin 0. ReadSvgRoot passes reference 0 for the root's
// own width and height.
float Length(const SvgParser& p, const char* v, float reference) {
    return SvgLengthToPixels(p, ParseSvgLength(v), 0.0f, reference);
}

// ---- Path data ---------------------------------------------------------------------------------

float VectorAngle(float ux, float uy, float vx, float vy) {
    // Signed angle from u to v. It takes the acos of the normalised dot product, clamped to [-1,
    // 1] against rounding, and makes it negative when the cross product is negative. Example:
    // u=(1,0), v=(0,1) gives r=0 and +π/2, while v=(0,-1) gives −π/2. A zero-length vector gives
    // NaN, which the clamps don't catch; PathArc tests the result with isfinite.
    float r = (ux * vx + uy * vy) / (std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy));
    if (r < -1.0f) r = -1.0f;
    if (r > 1.0f) r = 1.0f;
    return ((ux * vy < uy * vx) ? -1.0f : 1.0f) * std::acos(r);
}

void PathArc(SvgParser& p, const SvgPathSegment& arc) {
    float rx = std::fabs(arc.rx);
    float ry = std::fabs(arc.ry);
    float rotation = arc.rotation / 180.0f * kPi;
    const bool largeArc = arc.largeArc, sweep = arc.sweep;
    const float x1 = arc.x0, y1 = arc.y0, x2 = arc.x, y2 = arc.y;
    float dx = x1 - x2, dy = y1 - y2;
    float d = std::sqrt(dx * dx + dy * dy);
    // A zero-length chord, or a radius of zero, turns the arc into a straight line to its end
    // point.
    if (d < 1e-6f || rx < 1e-6f || ry < 1e-6f) {
        p.LineTo(x2, y2);
        return;
    }
    float sinrx = std::sin(rotation), cosrx = std::cos(rotation);
    // Rotates half the chord into the ellipse's own axes (x1', y1'). All later centre maths works
    // in that frame.
    float x1p = cosrx * dx / 2.0f + sinrx * dy / 2.0f;
    float y1p = -sinrx * dx / 2.0f + cosrx * dy / 2.0f;
    // A lambda above 1 means the radii can't reach the end point, so both are scaled by
    // sqrt(lambda) until the ellipse just fits. Example: rx=ry=1 from (0,0) to (4,0) gives x1p=-2,
    // lambda=4, and radii of 2, which is half the chord.
    float lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1.0f) {
        lambda = std::sqrt(lambda);
        rx *= lambda;
        ry *= lambda;
    }
    // sa is clamped at 0 because rounding can push it slightly negative for an ellipse that just
    // fits. With sb at 0 the centre sits at the chord's midpoint.
    float sa = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    if (sa < 0.0f) sa = 0.0f;
    float sb = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    float s = sb > 0.0f ? std::sqrt(sa / sb) : 0.0f;
    // Of the two possible centres, the sign picks the one that gives the requested large-arc and
    // sweep combination.
    if (largeArc == sweep) s = -s;
    float cxp = s * rx * y1p / ry;
    float cyp = s * -ry * x1p / rx;
    float cx = (x1 + x2) / 2.0f + cosrx * cxp - sinrx * cyp;
    float cy = (y1 + y2) / 2.0f + sinrx * cxp + cosrx * cyp;
    float ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    float vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    float a1 = VectorAngle(1.0f, 0.0f, ux, uy);
    float da = VectorAngle(ux, uy, vx, vy);
    // The sweep flag fixes the direction: da is moved by a full turn so that a positive sweep runs
    // counter to a negative one.
    if (!sweep && da > 0) da -= 6.2831855f;
    else if (sweep && da < 0) da += 6.2831855f;
    // Degenerate input that produced NaN or infinity anywhere falls back to a straight line, so no
    // broken points reach the subpath.
    if (!std::isfinite(da) || !std::isfinite(a1) || !std::isfinite(cx) || !std::isfinite(cy)) {
        p.LineTo(x2, y2);
        return;
    }
    // Splits the sweep into at least one piece of at most a quarter turn. Example: |da| = π gives
    // (int)(2 + 1) = 3 pieces of π/3 each.
    int segments = (int)(std::fabs(da) / (kPi * 0.5f) + 1.0f);
    // hda becomes tan of a quarter of each piece's angle, computed as (1−cos h)/sin h with h half
    // the piece. Tiny angles use h/2 directly to avoid 0/0. Times 4/3, this is the handle length
    // in radii.
    float hda = (da / (float)segments) / 2.0f;
    if (std::fabs(hda) < 1e-3f) hda *= 0.5f;
    else hda = (1.0f - std::cos(hda)) / std::sin(hda);
    float kappa = std::fabs(4.0f / 3.0f * hda);
    // The handle sign follows the sweep direction, so the handles point along the travel.
    if (da < 0.0f) kappa = -kappa;
    float px = 0, py = 0, ptanx = 0, ptany = 0;
    // Each step computes a point on the ellipse and its tangent scaled by kappa. A cubic runs from
    // the previous point plus its tangent to this point minus its tangent. Step 0 only seeds the
    // previous point.
    for (int i = 0; i <= segments; ++i) {
        float a = a1 + da * ((float)i / (float)segments);
        float ca = std::cos(a), sna = std::sin(a);
        float ex = rx * ca, ey = ry * sna;
        float x = cosrx * ex - sinrx * ey + cx;
        float y = sinrx * ex + cosrx * ey + cy;
        float tx = -rx * sna * kappa, ty = ry * ca * kappa;
        float tanx = cosrx * tx - sinrx * ty;
        float tany = sinrx * tx + cosrx * ty;
        if (i > 0) p.CubicTo(px + ptanx, py + ptany, x - tanx, y - tany, x, y);
        px = x;
        py = y;
        ptanx = tanx;
        ptany = tany;
    }
}

// Builds the subpaths of path data: quadratic segments become the equivalent cubics, arcs cubics
// of at most a quarter turn each.
void ParsePathData(SvgParser& p, const char* d) {
    ReadSvgPathData(d, [&p](const SvgPathSegment& s) {
        switch (s.kind) {
            case SvgPathSegment::kMove:
                // A move closes nothing: the subpath so far is kept open if it has points, and
                // Reset starts the next one.
                if (p.pointCount > 0) p.AddSubpath(false);
                p.Reset();
                p.MoveTo(s.x, s.y);
                break;
            case SvgPathSegment::kLine: p.LineTo(s.x, s.y); break;
            case SvgPathSegment::kCubic: p.CubicTo(s.x1, s.y1, s.x2, s.y2, s.x, s.y); break;
            case SvgPathSegment::kQuad: {
                // Degree elevation: each cubic handle lies two thirds of the way from an end point
                // toward the single quadratic control point.
                const float k = 0.6666667f;
                p.CubicTo(s.x0 + (s.x1 - s.x0) * k, s.y0 + (s.y1 - s.y0) * k, s.x + (s.x1 - s.x) * k,
                          s.y + (s.y1 - s.y) * k, s.x, s.y);
                break;
            }
            case SvgPathSegment::kArc: PathArc(p, s); break;
            case SvgPathSegment::kClose:
                // A close keeps the subpath as closed. Later segments start a fresh point list
                // after Reset.
                if (p.pointCount > 0) p.AddSubpath(true);
                p.Reset();
                break;
        }
    });
    // Path data that ends without a close still keeps its last subpath, open.
    if (p.pointCount > 0) p.AddSubpath(false);
}

// ---- Elements ----------------------------------------------------------------------------------

void ReadPath(SvgParser& p, const char** attr) {
    // The data is set aside and parsed after the loop, so its place among the attributes doesn't
    // matter. A path without d still adds a shape.
    const char* d = nullptr;
    for (int i = 0; attr[i]; i += 2) {
        if (std::strcmp(attr[i], "d") == 0) d = attr[i + 1];
        else ApplySvgAttribute(p, attr[i], attr[i + 1]);
    }
    if (d) {
        p.Reset();
        ParsePathData(p, d);
    }
    p.AddShape();
}

// How an element's own length attribute converts: x- or y-coordinate (viewBox origin), a size
// along x or y, or a size along the diagonal.
enum class LengthKind { X, Y, Width, Height, Diagonal };

// One length attribute an element reads: its name, how it converts, and where the result goes. The
// target is written only when the value is a length.
struct LengthSlot {
    const char* name;
    LengthKind kind;
    float* value;
};

// Offers every attribute to the presentation table first; the others fill the element's lengths.
// A value that is no length (an unknown unit, anything after the number and its unit) leaves its
// slot as if the attribute were absent.
void ReadLengths(SvgParser& p, const char** attr, std::initializer_list<LengthSlot> slots) {
    for (int i = 0; attr[i]; i += 2) {
        const char* n = attr[i];
        const char* v = attr[i + 1];
        if (ApplySvgAttribute(p, n, v)) continue;
        for (const LengthSlot& slot : slots) {
            if (std::strcmp(n, slot.name) != 0) continue;
            SvgLength length;
            // A value that is no length ends the search for this attribute, leaving the slot at
            // its previous value.
            if (!ReadSvgLength(v, &length)) break;
            switch (slot.kind) {
                // Coordinates take the viewBox origin and size; sizes take origin 0. The diagonal
                // reference comes from SvgViewDiagonal.
                case LengthKind::X: *slot.value = SvgLengthToPixels(p, length, p.viewMinX, p.viewWidth); break;
                case LengthKind::Y: *slot.value = SvgLengthToPixels(p, length, p.viewMinY, p.viewHeight); break;
                case LengthKind::Width: *slot.value = SvgLengthToPixels(p, length, 0.0f, p.viewWidth); break;
                case LengthKind::Height: *slot.value = SvgLengthToPixels(p, length, 0.0f, p.viewHeight); break;
                case LengthKind::Diagonal: *slot.value = SvgLengthToPixels(p, length, 0.0f, SvgViewDiagonal(p)); break;
            }
            break;
        }
    }
}

// Notes the geometry an element was drawn with (a parse with a record attached).
void NoteGeometry(SvgParser& p, std::initializer_list<std::pair<const char*, float>> values) {
    // Without a record attached, nothing is noted and the values are only drawn.
    if (!p.resolved) return;
    for (const auto& [name, value] : values) p.Resolved(name, value);
}

void ReadRect(SvgParser& p, const char** attr) {
    // A corner radius that is no length ("auto") counts as not given: the other one serves for both.
    const float unset = std::nanf("");
    // The radii start as NaN so that "not given" can be told apart from an explicit 0.
    float x = 0, y = 0, w = 0, h = 0, rx = unset, ry = unset;
    ReadLengths(p, attr,
                {{"x", LengthKind::X, &x}, {"y", LengthKind::Y, &y}, {"width", LengthKind::Width, &w},
                 {"height", LengthKind::Height, &h}, {"rx", LengthKind::Width, &rx}, {"ry", LengthKind::Height, &ry}});
    // Marks an unset radius with -1. A negative given radius has already been made positive.
    rx = std::isnan(rx) ? -1.0f : std::fabs(rx);
    ry = std::isnan(ry) ? -1.0f : std::fabs(ry);
    // Only a single given positive radius is copied to the other. Example: ry=4 with rx unset
    // gives rx=4.
    if (rx < 0.0f && ry > 0.0f) rx = ry;
    if (ry < 0.0f && rx > 0.0f) ry = rx;
    // Clamps each radius to half its side. Example: w=10, rx=8 gives rx=5. With a negative width
    // the bound w/2 is negative, so that rectangle gets square corners.
    rx = std::fmin(std::fmax(rx, 0.0f), w / 2.0f);
    ry = std::fmin(std::fmax(ry, 0.0f), h / 2.0f);
    // A width or height of 0 draws nothing; a negative size is drawn, from x (or y) backwards.
    if (w == 0.0f || h == 0.0f || std::isnan(w) || std::isnan(h)) {
        // Notes 0 for the side that is exactly zero, so the record shows why nothing was drawn.
        if (!(w != 0.0f)) NoteGeometry(p, {{"width", 0.0f}});
        if (!(h != 0.0f)) NoteGeometry(p, {{"height", 0.0f}});
        return;
    }
    // Radii below a tiny threshold draw the plain four-corner outline instead of rounded corners.
    const bool square = rx < 0.00001f || ry < 0.0001f;
    // Written as other readers draw a rectangle: from its smaller corner, of positive size.
    NoteGeometry(p, {{"x", w < 0.0f ? x + w : x},
                     {"y", h < 0.0f ? y + h : y},
                     {"width", std::fabs(w)},
                     {"height", std::fabs(h)},
                     {"rx", square ? 0.0f : rx},
                     {"ry", square ? 0.0f : ry}});
    p.Reset();
    if (square) {
        p.MoveTo(x, y);
        p.LineTo(x + w, y);
        p.LineTo(x + w, y + h);
        p.LineTo(x, y + h);
    } else {
        // Equals 1 − kKappa, so each corner's handles lie kKappa of the radius beyond the straight
        // edge's end, toward the corner.
        const float k = 0.44771522f;
        // The outline starts after the top-left rounding and goes along the top, right, bottom and
        // left edges. Each corner is one cubic, and the path ends closed.
        p.MoveTo(x + rx, y);
        p.LineTo(x + w - rx, y);
        p.CubicTo(x + w - rx * k, y, x + w, y + ry * k, x + w, y + ry);
        p.LineTo(x + w, y + h - ry);
        p.CubicTo(x + w, y + h - ry * k, x + w - rx * k, y + h, x + w - rx, y + h);
        p.LineTo(x + rx, y + h);
        p.CubicTo(x + rx * k, y + h, x, y + h - ry * k, x, y + h - ry);
        p.LineTo(x, y + ry);
        p.CubicTo(x, y + ry * k, x + rx * k, y, x + rx, y);
    }
    p.AddSubpath(true);
    p.AddShape();
}

// Four quarter cubics starting at the rightmost point (cx+rx, cy), first through (cx, cy+ry), and
// back to the start as a closed subpath.
void BuildEllipse(SvgParser& p, float cx, float cy, float rx, float ry) {
    p.Reset();
    p.MoveTo(cx + rx, cy);
    p.CubicTo(cx + rx, cy + ry * kKappa, cx + rx * kKappa, cy + ry, cx, cy + ry);
    p.CubicTo(cx - rx * kKappa, cy + ry, cx - rx, cy + ry * kKappa, cx - rx, cy);
    p.CubicTo(cx - rx, cy - ry * kKappa, cx - rx * kKappa, cy - ry, cx, cy - ry);
    p.CubicTo(cx + rx * kKappa, cy - ry, cx + rx, cy - ry * kKappa, cx + rx, cy);
    p.AddSubpath(true);
    p.AddShape();
}

// Radii are taken by their absolute value; a radius of 0, or one not given, draws nothing.
void ReadCircle(SvgParser& p, const char** attr) {
    float cx = 0, cy = 0, r = 0;
    // The radius converts against the viewBox diagonal, so a percentage r follows both sides of
    // the view.
    ReadLengths(p, attr, {{"cx", LengthKind::X, &cx}, {"cy", LengthKind::Y, &cy}, {"r", LengthKind::Diagonal, &r}});
    r = std::fabs(r);
    NoteGeometry(p, {{"cx", cx}, {"cy", cy}, {"r", r}});
    if (r > 0.0f) BuildEllipse(p, cx, cy, r, r);
}

void ReadEllipse(SvgParser& p, const char** attr) {
    float cx = 0, cy = 0, rx = 0, ry = 0;
    ReadLengths(p, attr,
                {{"cx", LengthKind::X, &cx}, {"cy", LengthKind::Y, &cy}, {"rx", LengthKind::Width, &rx},
                 {"ry", LengthKind::Height, &ry}});
    // Negative radii draw as their absolute value, as with circles.
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // An ellipse without either radius draws nothing: so written, whatever the other one says.
    const bool drawn = rx > 0.0f && ry > 0.0f;
    NoteGeometry(p, {{"cx", cx}, {"cy", cy}, {"rx", drawn ? rx : 0.0f}, {"ry", drawn ? ry : 0.0f}});
    if (drawn) BuildEllipse(p, cx, cy, rx, ry);
}

void ReadLine(SvgParser& p, const char** attr) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ReadLengths(p, attr,
                {{"x1", LengthKind::X, &x1}, {"y1", LengthKind::Y, &y1}, {"x2", LengthKind::X, &x2},
                 {"y2", LengthKind::Y, &y2}});
    // A line is always added as an open subpath, even when its two ends coincide.
    NoteGeometry(p, {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
    p.Reset();
    p.MoveTo(x1, y1);
    p.LineTo(x2, y2);
    p.AddSubpath(false);
    p.AddShape();
}

void ReadPoly(SvgParser& p, const char** attr, bool closed) {
    // Without a points attribute, the shape is still added with no points.
    p.Reset();
    for (int i = 0; attr[i]; i += 2) {
        const char* n = attr[i];
        const char* v = attr[i + 1];
        if (ApplySvgAttribute(p, n, v)) continue;
        if (std::strcmp(n, "points") != 0) continue;
        // Each points attribute starts over, so the last one in the list wins.
        p.Reset();
        float pair[2];
        int have = 0, total = 0;
        const char* s = v;
        while (*s) {
            while (*s && (IsSpace(*s) || *s == ',')) ++s;
            if (!*s) break;
            float value = 0.0f;
            // A non-number character is stepped over and still takes a slot as 0. Example: "1,2 x
            // 3" gives MoveTo(1,2) and then LineTo(0,3).
            if (StartsNumber(*s)) {
                double number = 0.0;
                s = ScanSvgNumber(s, &number);
                value = (float)number;
            } else {
                ++s;
            }
            pair[have++] = value;
            // Points are taken in pairs. The first pair moves and later pairs draw lines; a
            // trailing odd number is dropped.
            if (have == 2) {
                if (total == 0) p.MoveTo(pair[0], pair[1]);
                else p.LineTo(pair[0], pair[1]);
                ++total;
                have = 0;
            }
        }
    }
    // Closed for polygon and open for polyline. Both still form a single subpath.
    p.AddSubpath(closed);
    p.AddShape();
}

// The viewBox: four plain numbers; false when the text ends before the fourth (the remaining
// attributes of the element are then not read).
bool ReadViewBox(SvgParser& p, const char* s) {
    // Starts from the current view, so entries the text never reaches keep their earlier values.
    float values[4] = {p.viewMinX, p.viewMinY, p.viewWidth, p.viewHeight};
    bool complete = true;
    for (int i = 0; i < 4; ++i) {
        while (*s && (IsSpace(*s) || *s == '%' || *s == ',')) ++s;
        if (!*s) {
            complete = false;
            break;
        }
        double value = 0.0;
        const char* next = ScanSvgNumber(s, &value);
        values[i] = (float)value;
        // When nothing could be scanned, one character is stepped over so the loop always moves
        // on.
        s = next == s ? s + 1 : next;
    }
    p.viewMinX = values[0];
    p.viewMinY = values[1];
    p.viewWidth = values[2];
    p.viewHeight = values[3];
    return complete;
}

void ReadSvgRoot(SvgParser& p, const char** attr) {
    for (int i = 0; attr[i]; i += 2) {
        const char* n = attr[i];
        const char* v = attr[i + 1];
        if (ApplySvgAttribute(p, n, v)) continue;
        if (std::strcmp(n, "width") == 0) {
            // Root width and height convert with reference 0. If they stay 0, FitSvgViewBox later
            // takes them from the view.
            p.image->width = Length(p, v, 0.0f);
        } else if (std::strcmp(n, "height") == 0) {
            p.image->height = Length(p, v, 0.0f);
        } else if (std::strcmp(n, "viewBox") == 0) {
            if (!ReadViewBox(p, v)) return;
        } else if (std::strcmp(n, "preserveAspectRatio") == 0) {
            // "none" anywhere lets each axis stretch on its own (alignType 0). Otherwise the x and
            // y keywords pick start, middle or end, and "slice" selects covering (2) over fitting
            // inside (1). An axis without a keyword keeps its previous alignment.
            if (std::strstr(v, "none")) {
                p.alignType = 0;
            } else {
                if (std::strstr(v, "xMin")) p.alignX = 0;
                else if (std::strstr(v, "xMid")) p.alignX = 1;
                else if (std::strstr(v, "xMax")) p.alignX = 2;
                if (std::strstr(v, "YMin")) p.alignY = 0;
                else if (std::strstr(v, "YMid")) p.alignY = 1;
                else if (std::strstr(v, "YMax")) p.alignY = 2;
                p.alignType = std::strstr(v, "slice") ? 2 : 1;
            }
        }
    }
}

bool IsGradientElement(const char* name) {
    return std::strcmp(name, "linearGradient") == 0 || std::strcmp(name, "radialGradient") == 0;
}

void StartElement(SvgParser& p, const char* name, const char** attr) {
    // The content of a shape element (descriptions, animations, stray shapes) is not drawn.
    if (p.shapeDepth > 0) {
        // Counts nested elements inside a shape, so EndElement knows when the shape's own end tag
        // arrives.
        ++p.shapeDepth;
        return;
    }
    if (IsGradientElement(name)) {
        // A level of its own: the gradient's presentation attributes reach its stops only. The
        // stop colour and opacity are not inherited: a gradient without them gives its stops
        // the initial ones, whatever encloses it.
        p.Push();
        SvgStyleState& st = p.Style();
        // Resets the stop state on the new level, so stops take only this gradient's presentation
        // attributes.
        st.stopColour = 0;
        st.stopAlpha = st.stopOpacity = 1.0f;
        st.stopCurrent = 0;
        ReadSvgGradientDef(p, attr, std::strcmp(name, "linearGradient") == 0 ? SvgPaintLinearGradient
                                                                            : SvgPaintRadialGradient);
        return;
    }
    // Stops and gradients are read before the defs test, so gradients count both inside and
    // outside defs.
    if (std::strcmp(name, "stop") == 0) {
        ReadSvgGradientStop(p, attr);
        return;
    }
    // Inside defs, groups, shapes and every other element are skipped.
    if (p.defs) return;
    if (std::strcmp(name, "g") == 0) {
        // A group pushes a style level set by its attributes. Its end tag pops it, so the style
        // reaches only its content.
        p.Push();
        for (int i = 0; attr[i]; i += 2) ApplySvgAttribute(p, attr[i], attr[i + 1]);
        return;
    }
    // The capture-free lambdas below convert to this plain function pointer.
    typedef void (*Reader)(SvgParser&, const char**);
    Reader reader = nullptr;
    if (std::strcmp(name, "path") == 0) reader = ReadPath;
    else if (std::strcmp(name, "rect") == 0) reader = ReadRect;
    else if (std::strcmp(name, "circle") == 0) reader = ReadCircle;
    else if (std::strcmp(name, "ellipse") == 0) reader = ReadEllipse;
    else if (std::strcmp(name, "line") == 0) reader = ReadLine;
    else if (std::strcmp(name, "polyline") == 0) reader = [](SvgParser& q, const char** a) { ReadPoly(q, a, false); };
    else if (std::strcmp(name, "polygon") == 0) reader = [](SvgParser& q, const char** a) { ReadPoly(q, a, true); };
    if (reader) {
        // The shape reads on a level of its own that is popped right after, so its attributes
        // never reach later siblings.
        p.Push();
        reader(p, attr);
        p.Pop();
        // A self-closing shape gets StartElement and then EndElement from ParseElement, which
        // takes the depth from 1 back to 0.
        p.shapeDepth = 1;
    } else if (std::strcmp(name, "defs") == 0) {
        p.defs = true;
    } else if (std::strcmp(name, "svg") == 0) {
        ReadSvgRoot(p, attr);
    }
}

void EndElement(SvgParser& p, const char* name) {
    // End tags inside a shape only count the depth down. The shape's own end tag brings it to
    // zero.
    if (p.shapeDepth > 0) {
        --p.shapeDepth;
        return;
    }
    // Only groups and gradients pushed a level, so only they pop one. A defs end leaves defs mode,
    // and any other end does nothing.
    if (std::strcmp(name, "g") == 0 || IsGradientElement(name)) p.Pop();
    else if (std::strcmp(name, "defs") == 0) p.defs = false;
}

// Works in place on the text between < and >. It writes NULs to end the name, the attribute names
// and the values, and the attr array points into that text.
void ParseElement(SvgParser& p, char* s) {
    while (IsSpace(*s)) ++s;
    bool start = true, end = false;
    if (*s == '/') {
        ++s;
        start = false;
        end = true;
    }
    // Declarations, comments and processing instructions (tags starting with ? or !) are skipped,
    // as are empty tags.
    if (!*s || *s == '?' || *s == '!') return;
    const char* name = s;
    while (*s && !IsSpace(*s)) ++s;
    if (*s) *s++ = 0;
    const char* attr[kMaxAttributes * 2 + 2];
    int n = 0;
    // Attributes are read only on start tags, up to kMaxAttributes pairs.
    while (!end && *s && n < kMaxAttributes * 2) {
        while (IsSpace(*s)) ++s;
        // A slash among the attributes marks a self-closing tag: the element is both started and
        // ended.
        if (*s == '/') {
            end = true;
            break;
        }
        if (!*s) break;
        const char* attrName = s;
        while (*s && !IsSpace(*s) && *s != '=') ++s;
        if (*s) *s++ = 0;
        while (*s && *s != '"' && *s != '\'') ++s;
        // An attribute with no quoted value ends the list; everything after it is ignored.
        if (!*s) break;
        char quote = *s++;
        const char* value = s;
        while (*s && *s != quote) ++s;
        if (*s) *s++ = 0;
        attr[n++] = attrName;
        attr[n++] = value;
    }
    // Two nulls end the list, so loops that step by pairs stop on attr[i] being null.
    attr[n] = nullptr;
    attr[n + 1] = nullptr;
    if (start) StartElement(p, name, attr);
    if (end) EndElement(p, name);
}

// Splits writable text at < and > into tags and writes NULs over both marks. Text between tags is
// ignored, and a tag never closed by > is never parsed.
void Tokenise(SvgParser& p, char* s) {
    char* mark = s;
    bool inTag = false;
    while (*s) {
        if (!inTag && *s == '<') {
            *s++ = 0;
            mark = s;
            inTag = true;
        } else if (inTag && *s == '>') {
            *s++ = 0;
            ParseElement(p, mark);
            mark = s;
            inTag = false;
        } else {
            ++s;
        }
    }
}

// ---- Gradients and the viewBox fit --------------------------------------------------------------

SvgGradientDef* FindGradient(SvgParser& p, const char* id) {
    // An empty id finds nothing. Otherwise the first definition in the list with that id is found.
    if (!*id) return nullptr;
    for (SvgGradientDef* def = p.gradients; def; def = def->next)
        if (std::strcmp(def->id, id) == 0) return def;
    return nullptr;
}

// The shape's box in its own coordinates as [minX, minY, maxX, maxY]. Points are mapped back
// through the inverse of the shape's transform, and each cubic (points i..i+3, stepping by 3) is
// boxed and merged in. A shape without cubics gets an all-zero box.
void LocalBounds(float* bounds, const SvgShape* shape) {
    float inverse[6];
    SvgXformInverse(inverse, shape->xform, 1e-6);
    bool first = true;
    for (const SvgSubpath* path = shape->paths; path; path = path->next) {
        for (int i = 0; i + 3 < path->pointCount; i += 3) {
            float curve[8], b[4];
            for (int k = 0; k < 4; ++k)
                SvgXformPoint(&curve[k * 2], &curve[k * 2 + 1], path->points[(i + k) * 2], path->points[(i + k) * 2 + 1],
                              inverse);
            SvgCubicBounds(b, curve);
            if (first) {
                std::memcpy(bounds, b, sizeof(b));
                first = false;
            } else {
                bounds[0] = std::fmin(bounds[0], b[0]);
                bounds[1] = std::fmin(bounds[1], b[1]);
                bounds[2] = std::fmax(bounds[2], b[2]);
                bounds[3] = std::fmax(bounds[3], b[3]);
            }
        }
    }
    if (first) bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0.0f;
}

// The definition with what it doesn't give itself taken through its xlink:href chain: units,
// transform and spread from any gradient, coordinates from gradients of its own kind, stops from
// the first one that has any.
SvgGradientDef EffectiveGradient(SvgParser& p, const SvgGradientDef* def) {
    SvgGradientDef eff = *def;
    const SvgGradientDef* walk = def;
    // Follows at most 32 references. It stops at a missing id, at a self-reference, or on
    // returning to the starting gradient.
    for (int hops = 0; hops < 32 && walk->href[0]; ++hops) {
        const SvgGradientDef* next = FindGradient(p, walk->href);
        if (!next || next == walk || next == def) break;
        // The bits the referenced gradient gives that the result doesn't have yet.
        const uint16_t missing = (uint16_t)~eff.given & next->given;
        if (missing & kSvgGradientHasUnits) eff.units = next->units;
        if (missing & kSvgGradientHasTransform) std::memcpy(eff.xform, next->xform, sizeof(eff.xform));
        if (missing & kSvgGradientHasSpread) eff.spread = next->spread;
        // Units, transform and spread come from a gradient of either kind.
        uint16_t taken = missing & (kSvgGradientHasUnits | kSvgGradientHasTransform | kSvgGradientHasSpread);
        // Coordinates come only from a gradient of the same kind. All missing bits are then
        // counted as taken.
        if (next->kind == def->kind) {
            for (int i = 0; i < 5; ++i) {
                if (missing & SvgGradientHasCoord(i)) eff.coords[i] = next->coords[i];
            }
            taken = missing;
        }
        // Taken attributes are marked given, so a gradient further along the chain can't override
        // a nearer one.
        eff.given |= taken;
        // Stops come whole from the first gradient in the chain that has any. They are never
        // merged.
        if (eff.stopCount == 0 && next->stopCount > 0) {
            eff.stops = next->stops;
            eff.stopCount = next->stopCount;
        }
        walk = next;
    }
    return eff;
}

// The coordinates of a gradient as its paints take them: linear x1, y1, x2, y2, radial cx, cy, r, fx,
// fy. In bounding-box units plain numbers are shares of the box and other lengths convert against
// the unit square; in user space percentages are shares of the viewBox.
void GradientCoordinates(const SvgParser& p, const SvgGradientDef& def, float (&c)[5]) {
    const bool box = def.units == 1;
    const float sw = box ? 1.0f : p.viewWidth, sh = box ? 1.0f : p.viewHeight;
    // Example: a 100×100 view gives sqrt(20000)/1.4142135 = 100, and box units give 1.
    const float diagonal = std::sqrt(sw * sw + sh * sh) / 1.4142135f;
    auto length = [&](const SvgLength& l, float reference) {
        // In box units a plain number is already a share of the box and is used as it stands.
        if (box && l.unit == SvgUnitUser) return l.value;
        return SvgLengthToPixels(p, l, 0.0f, reference);
    };
    const bool linear = def.kind == SvgPaintLinearGradient;
    // Reference per coordinate. Linear: x1 width, y1 height, x2 width, y2 height. Radial: cx
    // width, cy height, r diagonal, fx width, fy height.
    const float references[5] = {sw, sh, linear ? sw : diagonal, linear ? sh : sw, sh};
    for (int i = 0; i < 5; ++i) c[i] = length(def.coords[i], references[i]);
}

// Notes every gradient's coordinates and units as its paints take them, its own and those it
// takes through its references (a parse with a record attached).
void NoteGradients(SvgParser& p) {
    for (const SvgGradientDef* found = p.gradients; found; found = found->next) {
        // Gradients without an id are skipped; no paint can refer to them.
        if (!found->id[0]) continue;
        const SvgGradientDef def = EffectiveGradient(p, found);
        float c[5];
        GradientCoordinates(p, def, c);
        SvgResolvedValues::Gradient noted{found->id, {}};
        noted.values.push_back({"gradientUnits", def.units == 1 ? "objectBoundingBox" : "userSpaceOnUse"});
        static const char* const kLinear[] = {"x1", "y1", "x2", "y2"};
        static const char* const kRadial[] = {"cx", "cy", "r"};
        const bool linear = def.kind == SvgPaintLinearGradient;
        // Linear gradients note four coordinates and radial ones three; the focus isn't noted.
        for (int i = 0; i < (linear ? 4 : 3); ++i) {
            std::string text;
            AppendSvgNumber(text, c[i]);
            noted.values.push_back({linear ? kLinear[i] : kRadial[i], text});
        }
        p.resolved->gradients.push_back(std::move(noted));
    }
}

void ResolveSvgPaintGradient(SvgParser& p, SvgPaint& paint, const char* id, const float* localBounds,
                             const float* shapeXform, float opacity) {
    const SvgGradientDef* found = FindGradient(p, id);
    if (!found) return;
    const SvgGradientDef def = EffectiveGradient(p, found);
    // A chain without stops leaves the paint unresolved, so ResolveGradients uses the fallback
    // colour.
    if (def.stopCount == 0) return;

    // Bounding-box units: coordinates in the unit square of the box, which then maps onto the box;
    // a box without width or height can't hold a gradient (the paint falls back). User space:
    // percentages are shares of the viewBox.
    const bool box = def.units == 1;
    float boxMatrix[6] = {1, 0, 0, 1, 0, 0};
    if (box) {
        const float bw = localBounds[2] - localBounds[0], bh = localBounds[3] - localBounds[1];
        // The negated tests also reject NaN sizes.
        if (!(bw > 0.0f) || !(bh > 0.0f)) return;
        boxMatrix[0] = bw;
        boxMatrix[3] = bh;
        boxMatrix[4] = localBounds[0];
        boxMatrix[5] = localBounds[1];
    }
    float c[5];
    GradientCoordinates(p, def, c);
    // calloc leaves fx and fy at 0 for linear gradients.
    auto* grad = static_cast<SvgPaintGradient*>(std::calloc(1, sizeof(SvgPaintGradient)));
    if (!grad) return;
    grad->stops = static_cast<SvgPaintStop*>(std::malloc(sizeof(SvgPaintStop) * def.stopCount));
    if (!grad->stops) {
        std::free(grad);
        return;
    }
    // The fill or stroke opacity scales every stop's alpha.
    const float o = std::fmin(1.0f, std::fmax(0.0f, opacity));
    for (int i = 0; i < def.stopCount; ++i) {
        const uint32_t c = def.stops[i].colour;
        // The alpha in the top byte is scaled and rounded. Example: alpha 200 with opacity 0.5
        // gives 100.
        const uint32_t alpha = (uint32_t)std::lround((float)(c >> 24) * o);
        grad->stops[i] = {(c & 0x00FFFFFFu) | (alpha << 24), def.stops[i].offset};
    }
    grad->stopCount = def.stopCount;
    grad->spread = def.spread;
    // Maps the gradient's unit space: its second axis runs from (x1,y1) to (x2,y2), and the first
    // is perpendicular to it. Example: 0,0 to 10,0 gives (0,-10,10,0,0,0), which takes (0,1) to
    // (10,0).
    if (def.kind == SvgPaintLinearGradient) {
        const float x1 = c[0], y1 = c[1], x2 = c[2], y2 = c[3];
        float dx = x2 - x1, dy = y2 - y1;
        grad->xform[0] = dy;
        grad->xform[1] = -dx;
        grad->xform[2] = dx;
        grad->xform[3] = dy;
        grad->xform[4] = x1;
        grad->xform[5] = y1;
    } else {
        const float cx = c[0], cy = c[1], r = c[2], fx = c[3], fy = c[4];
        // The unit circle maps to a circle of radius r around (cx, cy). The focus is kept in units
        // of the radius.
        grad->xform[0] = r;
        grad->xform[1] = 0;
        grad->xform[2] = 0;
        grad->xform[3] = r;
        grad->xform[4] = cx;
        grad->xform[5] = cy;
        grad->fx = fx / r;
        grad->fy = fy / r;
    }
    // Joined in this order: the gradient's own transform, the bounding box (identity in user
    // space), then the shape's transform.
    SvgXformMultiply(grad->xform, def.xform);
    SvgXformMultiply(grad->xform, boxMatrix);
    SvgXformMultiply(grad->xform, shapeXform);
    // The paint becomes the gradient's kind and holds the new gradient.
    ResetSvgPaint(paint, (int8_t)def.kind);
    paint.gradient = grad;
}

// Resolves the fill and then the stroke of every shape, touching only paints still marked
// unresolved.
void ResolveGradients(SvgParser& p) {
    for (SvgShape* shape = p.image->shapes; shape; shape = shape->next) {
        for (int which = 0; which < 2; ++which) {
            SvgPaint& paint = which == 0 ? shape->fill : shape->stroke;
            const char* id = which == 0 ? shape->fillGradient : shape->strokeGradient;
            if (paint.kind != SvgPaintUnresolved) continue;
            if (id[0]) {
                float bounds[4];
                LocalBounds(bounds, shape);
                ResolveSvgPaintGradient(p, paint, id, bounds, shape->xform,
                                        which == 0 ? shape->fillOpacity : shape->strokeOpacity);
            }
            if (paint.kind == SvgPaintUnresolved) {
                // The fallback colour of "url(#id) colour", or nothing.
                const uint32_t fallback = which == 0 ? shape->fillFallback : shape->strokeFallback;
                // A fallback whose alpha byte is 0 becomes no paint; any other fallback becomes a
                // plain colour.
                paint.kind = fallback >> 24 ? SvgPaintColour : SvgPaintNone;
                paint.colour = fallback;
            }
        }
    }
}

uint8_t UnitFromName(const char* units) {
    static const char* kNames[] = {"px", "pt", "pc", "mm", "cm", "in", "%", "em", "ex"};
    // Each unit is its index plus one, so "px" is 1 and "ex" 9. An unknown or empty name gives
    // SvgUnitUser.
    for (int i = 0; i < 9; ++i)
        if (std::strcmp(units, kNames[i]) == 0) return (uint8_t)(i + 1);
    return SvgUnitUser;
}

// Offset of content inside its container: 0 at the start, half the spare room in the middle, all
// of it at the end. Example: 50 in 100 centred gives 25.
float Align(float content, float container, int align) {
    if (align == 1) return (container - content) * 0.5f;
    if (align == 2) return container - content;
    return 0.0f;
}

void FitSvgViewBox(SvgParser& p, const char* units) {
    SvgImage* image = p.image;
    float bounds[4] = {0, 0, 0, 0};
    bool first = true;
    // The union of every shape's bounds, used when neither the viewBox nor the image gives a side.
    for (SvgShape* shape = image->shapes; shape; shape = shape->next) {
        if (first) {
            std::memcpy(bounds, shape->bounds, sizeof(bounds));
            first = false;
        } else {
            bounds[0] = std::fmin(bounds[0], shape->bounds[0]);
            bounds[1] = std::fmin(bounds[1], shape->bounds[1]);
            bounds[2] = std::fmax(bounds[2], shape->bounds[2]);
            bounds[3] = std::fmax(bounds[3], shape->bounds[3]);
        }
    }
    // A view side that is missing takes the image's size, or else the extent of the drawn content.
    if (p.viewWidth == 0.0f) {
        if (image->width > 0.0f) {
            p.viewWidth = image->width;
        } else {
            p.viewMinX = bounds[0];
            p.viewWidth = bounds[2] - bounds[0];
        }
    }
    if (p.viewHeight == 0.0f) {
        if (image->height > 0.0f) {
            p.viewHeight = image->height;
        } else {
            p.viewMinY = bounds[1];
            p.viewHeight = bounds[3] - bounds[1];
        }
    }
    // An image side that is missing takes the view's size, so the scale defaults to 1.
    if (image->width == 0.0f) image->width = p.viewWidth;
    if (image->height == 0.0f) image->height = p.viewHeight;

    float tx = -p.viewMinX, ty = -p.viewMinY;
    // Scale per axis. A view side of 0 scales to 0, which happens only with no content and no
    // sizes.
    float sx = p.viewWidth > 0.0f ? image->width / p.viewWidth : 0.0f;
    float sy = p.viewHeight > 0.0f ? image->height / p.viewHeight : 0.0f;
    // Dividing by the pixels in one requested unit turns the output from pixels into that unit.
    float unitPixels = SvgLengthToPixels(p, SvgLength{1.0f, UnitFromName(units)}, 0.0f, 1.0f);
    float us = 1.0f / unitPixels;
    // Fitting inside takes the smaller scale, covering the larger. The alignment offset is divided
    // by the scale because tx is applied before scaling. Example: a 50×100 view in 100×100 with
    // xMid fit gives s=1 and tx += 25.
    if (p.alignType == 1 || p.alignType == 2) {
        float s = p.alignType == 1 ? std::fmin(sx, sy) : std::fmax(sx, sy);
        sx = sy = s;
        if (s != 0.0f) {
            tx += Align(p.viewWidth * sx, image->width, p.alignX) / sx;
            ty += Align(p.viewHeight * sy, image->height, p.alignY) / sy;
        }
    }
    sx *= us;
    sy *= us;
    // The even-case stroke scale: the mean of both axis scales.
    float avg = (sx + sy) / 2.0f;
    // The fit joins each shape's transform. One that stretches unevenly (preserveAspectRatio
    // "none") thereby stretches the stroke with the picture, as an uneven transform of the shape's
    // own does; the stroke lengths then follow the mean stretch of the joined transform.
    const bool uneven = sx != sy;
    const float fit[6] = {sx, 0, 0, sy, tx * sx, ty * sy};
    auto rowMean = [](const float* m) {
        return (std::sqrt(m[0] * m[0] + m[2] * m[2]) + std::sqrt(m[1] * m[1] + m[3] * m[3])) / 2.0f;
    };
    // Translates by the negated view origin, then scales.
    auto map = [&](float& x, float& y) {
        x = (x + tx) * sx;
        y = (y + ty) * sy;
    };
    for (SvgShape* shape = image->shapes; shape; shape = shape->next) {
        map(shape->bounds[0], shape->bounds[1]);
        map(shape->bounds[2], shape->bounds[3]);
        for (SvgSubpath* path = shape->paths; path; path = path->next) {
            map(path->bounds[0], path->bounds[1]);
            map(path->bounds[2], path->bounds[3]);
            for (int i = 0; i < path->pointCount; ++i) map(path->points[i * 2], path->points[i * 2 + 1]);
            for (PathNode* n = path->nodes; n; n = n->next) {
                map(n->x, n->y);
                // A handle marked absent on both coordinates stays absent and is not moved.
                if (!(n->inX == kSvgNoHandle && n->inY == kSvgNoHandle)) map(n->inX, n->inY);
                if (!(n->outX == kSvgNoHandle && n->outY == kSvgNoHandle)) map(n->outX, n->outY);
            }
        }
        // Gradient transforms are joined with the same translate and scale, then inverted, so they
        // are kept as the map from image coordinates back into the gradient's unit space.
        for (SvgPaint* paint : {&shape->fill, &shape->stroke}) {
            if (paint->kind != SvgPaintLinearGradient && paint->kind != SvgPaintRadialGradient) continue;
            float* m = paint->gradient->xform;
            const float translate[6] = {1, 0, 0, 1, tx, ty};
            const float scale[6] = {sx, 0, 0, sy, 0, 0};
            SvgXformMultiply(m, translate);
            SvgXformMultiply(m, scale);
            float inverse[6];
            SvgXformInverse(inverse, m, 1e-30);
            std::memcpy(m, inverse, sizeof(inverse));
        }
        // Example: an identity transform with the fit sx=2, sy=1 gives before 1 and after (2+1)/2
        // = 1.5, so strokes grow by 1.5.
        float strokeScale = avg;
        const float before = rowMean(shape->xform);
        SvgXformMultiply(shape->xform, fit);
        if (uneven) {
            const float after = rowMean(shape->xform);
            if (before > 0.0f && std::isfinite(after / before)) strokeScale = after / before;
        }
        shape->strokeWidth *= strokeScale;
        shape->strokeDashOffset *= strokeScale;
        for (int i = 0; i < shape->strokeDashCount; ++i) shape->strokeDashArray[i] *= strokeScale;
    }
}

}  // namespace

// The parser plus the unit name, kept to seven characters and a terminator.
struct SvgElementParse {
    SvgParser parser;
    char units[8];
};

namespace {

/// The parse block a thread used last, kept for its next parse: the block holds every style level
/// and each icon drawn takes one.
struct SpareParseBlock {
    SvgElementParse* block = nullptr;
    // The spare block is freed when its thread ends.
    ~SpareParseBlock() { std::free(block); }
};
// thread_local: each thread keeps its own spare, and no thread takes another's.
thread_local SpareParseBlock spareParseBlock;

SvgElementParse* TakeParseBlock() {
    SvgElementParse* block = spareParseBlock.block;
    spareParseBlock.block = nullptr;
    // A fresh block from malloc is uninitialised; BeginSvgElementParse clears what must start
    // zeroed.
    return block ? block : static_cast<SvgElementParse*>(std::malloc(sizeof(SvgElementParse)));
}

void GiveBackParseBlock(SvgElementParse* block) {
    // Keeps at most one spare per thread. A second block handed back is freed.
    if (spareParseBlock.block) std::free(block);
    else spareParseBlock.block = block;
}

}  // namespace

SvgElementParse* BeginSvgElementParse(const char* units, float dpi, bool withNodes) {
    // Style levels above the first are copied from the level below before they are read, so only
    // the first level and the rest of the state start zeroed (the 128 levels are most of it).
    SvgElementParse* parse = TakeParseBlock();
    if (!parse) return nullptr;
    SvgParser* parser = &parse->parser;
    std::memset(&parser->styles[0], 0, sizeof(SvgStyleState));
    // Zeroes everything from level to the end of SvgParser. This relies on the styles array lying
    // before level.
    std::memset(&parser->level, 0, sizeof(SvgParser) - offsetof(SvgParser, level));
    std::memset(parse->units, 0, sizeof parse->units);
    InitSvgStyleState(parser->styles[0]);
    parser->dpi = dpi;
    parser->withoutNodes = !withNodes;
    parser->image = NewSvgImage();
    if (!parser->image) {
        // On failure the block goes back to the spare slot, and null tells the caller to make no
        // further calls.
        GiveBackParseBlock(parse);
        return nullptr;
    }
    // Null units become empty text. Longer names are cut to fit.
    std::snprintf(parse->units, sizeof parse->units, "%s", units ? units : "");
    return parse;
}

// Attach before the first element so that every element is noted; passing null detaches the
// record.
void RecordSvgElementParse(SvgElementParse* parse, SvgResolvedValues* resolved) {
    if (parse) parse->parser.resolved = resolved;
}

// Copies the caller's list into a local, null-terminated array of at most kMaxAttributes pairs.
// Null values become empty strings, and a null list gives no attributes.
void StartSvgElement(SvgElementParse* parse, const char* name, const char* const* attributes) {
    if (!parse) return;
    const char* attr[kMaxAttributes * 2 + 2];
    int n = 0;
    for (; attributes && attributes[n] && n < kMaxAttributes * 2; n += 2) {
        attr[n] = attributes[n];
        attr[n + 1] = attributes[n + 1] ? attributes[n + 1] : "";
    }
    attr[n] = nullptr;
    attr[n + 1] = nullptr;
    StartElement(parse->parser, name, attr);
}

void EndSvgElement(SvgElementParse* parse, const char* name) {
    if (parse) EndElement(parse->parser, name);
}

// Gradients are noted and resolved against the shapes' unfitted coordinates before the fit, since
// the fit then rewrites each resolved gradient transform. The record's view and size are written
// after the fit has filled in defaults.
SvgImage* FinishSvgElementParse(SvgElementParse* parse) {
    if (!parse) return nullptr;
    SvgParser& parser = parse->parser;
    if (parser.resolved) NoteGradients(parser);
    ResolveGradients(parser);
    FitSvgViewBox(parser, parse->units);
    if (SvgResolvedValues* resolved = parser.resolved) {
        resolved->view[0] = parser.viewMinX;
        resolved->view[1] = parser.viewMinY;
        resolved->view[2] = parser.viewWidth;
        resolved->view[3] = parser.viewHeight;
        resolved->width = parser.image->width;
        resolved->height = parser.image->height;
    }
    // The image is taken before Release and passes to the caller. The block goes back for this
    // thread's next parse.
    SvgImage* image = parser.image;
    parser.Release();
    GiveBackParseBlock(parse);
    return image;
}

// The text must be writable, because Tokenise overwrites tag marks and attribute ends with NULs.
SvgImage* ParseSvgImage(char* text, const char* units, float dpi) {
    SvgElementParse* parse = BeginSvgElementParse(units, dpi);
    if (!parse) return nullptr;
    Tokenise(parse->parser, text);
    return FinishSvgElementParse(parse);
}

// Reads the whole file into a NUL-terminated buffer. A failed open, seek, tell, allocation or
// short read gives null, and an empty file gives an image without shapes.
SvgImage* ParseSvgImageFile(const char* path, const char* units, float dpi) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    SvgImage* image = nullptr;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            char* buffer = static_cast<char*>(std::malloc((size_t)size + 1));
            if (buffer) {
                if (std::fread(buffer, 1, (size_t)size, file) == (size_t)size) {
                    buffer[size] = 0;
                    image = ParseSvgImage(buffer, units, dpi);
                }
                std::free(buffer);
            }
        }
    }
    std::fclose(file);
    return image;
}
