/*
 * Builds the shapes of a parsed image. MoveTo, LineTo and CubicTo fill a flat point buffer, always
 * as cubic segments, and optionally a parallel list of editor nodes. AddSubpath copies the buffer,
 * transformed by the current style level, into a subpath with bounds and takes the nodes with it.
 * AddShape then bundles the finished subpaths with the current style into a shape appended to the
 * image. The style stack is moved by Push and Pop, and Release frees whatever the parser still
 * owns.
 */
#include "svg/SvgParser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "svg/SvgMatrix.h"
#include "svg/SvgNumber.h"
#include "svg/SvgResolvedValues.h"

namespace {

// kSvgNoHandle in both coordinates marks a node side without a control handle.
bool NoHandle(float x, float y) { return x == kSvgNoHandle && y == kSvgNoHandle; }

// Bernstein form of one coordinate of a cubic at t.
double EvalCubic(double t, double p0, double p1, double p2, double p3) {
    double it = 1.0 - t;
    return it * it * it * p0 + 3.0 * it * it * t * p1 + 3.0 * it * t * t * p2 + t * t * t * p3;
}

void ExpandBounds(float* bounds, const float* other) {
    bounds[0] = std::fmin(bounds[0], other[0]);
    bounds[1] = std::fmin(bounds[1], other[1]);
    bounds[2] = std::fmax(bounds[2], other[2]);
    bounds[3] = std::fmax(bounds[3], other[3]);
}

}  // namespace

// Zeroing first leaves every field not set below at zero: no stroke, black colours, empty ids and
// gradient names.
void InitSvgStyleState(SvgStyleState& st) {
    std::memset(&st, 0, sizeof(st));
    SvgXformIdentity(st.xform);
    st.opacity = st.fillOpacity = st.strokeOpacity = 1.0f;
    st.strokeWidth = 1.0f;
    st.miterLimit = 4.0f;
    st.stopOpacity = 1.0f;
    st.colourAlpha = st.fillAlpha = st.strokeAlpha = st.stopAlpha = 1.0f;
    st.hasFill = 1;
    st.visible = 1;
}

void SvgCubicBounds(float* bounds, const float* curve) {
    const float* v0 = curve;
    const float* v1 = curve + 2;
    const float* v2 = curve + 4;
    const float* v3 = curve + 6;
    // Starts from the endpoints' box. A cubic lies inside its control points' hull, so if both
    // controls are inside the box it is final.
    bounds[0] = std::fmin(v0[0], v3[0]);
    bounds[1] = std::fmin(v0[1], v3[1]);
    bounds[2] = std::fmax(v0[0], v3[0]);
    bounds[3] = std::fmax(v0[1], v3[1]);
    if (v1[0] >= bounds[0] && v1[0] <= bounds[2] && v1[1] >= bounds[1] && v1[1] <= bounds[3] &&
        v2[0] >= bounds[0] && v2[0] <= bounds[2] && v2[1] >= bounds[1] && v2[1] <= bounds[3])
        return;
    for (int axis = 0; axis < 2; ++axis) {
        double p0 = v0[axis], p1 = v1[axis], p2 = v2[axis], p3 = v3[axis];
        // a t² + b t + c is the derivative of the cubic on this axis. Its roots inside (0, 1) are
        // the only interior extrema.
        double a = -3.0 * p0 + 9.0 * p1 - 9.0 * p2 + 3.0 * p3;
        double b = 6.0 * p0 - 12.0 * p1 + 6.0 * p2;
        double c = 3.0 * p1 - 3.0 * p0;
        double roots[2];
        int count = 0;
        if (std::fabs(a) < 1e-12) {
            // Degenerate quadratic: one linear root. Example: p0=0, p1=1, p2=1, p3=0 gives a=0,
            // b=-6, c=3, so t=0.5 and EvalCubic gives 0.75, the new maximum.
            if (std::fabs(b) > 1e-12) roots[count++] = -c / b;
        } else {
            double disc = b * b - 4.0 * a * c;
            if (disc > 1e-12) {
                double sq = std::sqrt(disc);
                roots[count++] = (-b + sq) / (2.0 * a);
                roots[count++] = (-b - sq) / (2.0 * a);
            }
        }
        for (int i = 0; i < count; ++i) {
            double t = roots[i];
            // Roots at or beyond the ends are skipped, because the endpoints are already in the
            // box.
            if (t > 1e-12 && t < 1.0 - 1e-12) {
                float v = (float)EvalCubic(t, p0, p1, p2, p3);
                bounds[axis] = std::fmin(bounds[axis], v);
                bounds[axis + 2] = std::fmax(bounds[axis + 2], v);
            }
        }
    }
}

void SvgParser::Push() {
    // The new level starts as a copy of the current one, which is how children inherit. At the top
    // level Push leaves level unchanged.
    if (level < kSvgStyleLevels - 1) {
        std::memcpy(&styles[level + 1], &styles[level], sizeof(SvgStyleState));
        ++level;
    }
}

const SvgStyleState& SvgParser::ParentStyle() const {
    if (level > 0) return styles[level - 1];
    // Built once, on first use.
    static const SvgStyleState initial = [] {
        SvgStyleState st;
        InitSvgStyleState(st);
        return st;
    }();
    return initial;
}

void SvgParser::Pop() {
    if (level > 0) --level;
}

void SvgParser::Reset() {
    pointCount = 0;
    DeletePathNodes(nodes);
    nodes = lastNode = nullptr;
}

namespace {

bool AddPoint(SvgParser& p, float x, float y) {
    // Capacity starts at 8 points and doubles. If realloc fails, the buffer and count stay as they
    // were and false is returned.
    if (p.pointCount + 1 > p.pointCapacity) {
        int capacity = p.pointCapacity ? p.pointCapacity * 2 : 8;
        auto* grown = static_cast<float*>(std::realloc(p.points, sizeof(float) * 2 * capacity));
        if (!grown) return false;
        p.points = grown;
        p.pointCapacity = capacity;
    }
    p.points[p.pointCount * 2] = x;
    p.points[p.pointCount * 2 + 1] = y;
    ++p.pointCount;
    return true;
}

void AppendNode(SvgParser& p, float x, float y, float inX, float inY) {
    // Drawing-only parses build no nodes. A failed allocation silently leaves the node out.
    if (p.withoutNodes) return;
    PathNode* node = NewPathNode();
    if (!node) return;
    node->x = x;
    node->y = y;
    node->inX = inX;
    node->inY = inY;
    node->outX = node->outY = kSvgNoHandle;
    // Nodes form a doubly linked list in path order, with lastNode as its tail.
    node->prev = p.lastNode;
    if (p.lastNode) p.lastNode->next = node;
    else p.nodes = node;
    p.lastNode = node;
}

void SetOutgoing(SvgParser& p, float x, float y) {
    // Sets the outgoing handle of the last node. With no node it does nothing.
    if (p.lastNode) {
        p.lastNode->outX = x;
        p.lastNode->outY = y;
    }
}

// A shape's paint from a style level's state: none, a colour with its opacity in the alpha byte,
// or a gradient still to be resolved.
SvgPaint StylePaint(uint8_t state, uint32_t colour, float opacity) {
    // The zero-initialised paint is what the gradient case returns apart from its kind.
    SvgPaint paint{};
    if (state == 0) {
        paint.kind = SvgPaintNone;
    } else if (state == 1) {
        paint.kind = SvgPaintColour;
        // Colours use only the low 24 bits, so opacity, truncated to a byte, goes into the top
        // byte. Example: opacity 0.5 gives 127, so 0x7F000000 is ORed in.
        paint.colour = colour | ((uint32_t)(int)(opacity * 255.0f) << 24);
    } else {
        paint.kind = SvgPaintUnresolved;
    }
    return paint;
}

}  // namespace

void SvgParser::MoveTo(float x, float y) {
    if (!AddPoint(*this, x, y)) return;
    // A starting node has no incoming handle.
    AppendNode(*this, x, y, kSvgNoHandle, kSvgNoHandle);
}

void SvgParser::LineTo(float x, float y) {
    // Without a starting MoveTo there is no current point, so the segment is dropped.
    if (pointCount <= 0) return;
    float px = points[(pointCount - 1) * 2];
    float py = points[(pointCount - 1) * 2 + 1];
    // A line becomes a cubic with controls at its thirds. Example: from (0,0) to (3,6) the
    // controls are (1,2) and (2,4).
    float dx = (x - px) / 3.0f;
    float dy = (y - py) / 3.0f;
    CubicTo(px + dx, py + dy, x - dx, y - dy, x, y);
}

void SvgParser::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (pointCount <= 0) return;
    // The three points go in together so the count stays of the form 1 + 3k.
    if (pointCount + 3 > pointCapacity) {
        int capacity = pointCapacity ? pointCapacity : 8;
        while (capacity < pointCount + 3) capacity *= 2;
        auto* grown = static_cast<float*>(std::realloc(points, sizeof(float) * 2 * capacity));
        if (!grown) return;
        points = grown;
        pointCapacity = capacity;
    }
    AddPoint(*this, c1x, c1y);
    AddPoint(*this, c2x, c2y);
    AddPoint(*this, x, y);
    // The first control is the previous node's outgoing handle. The second is the new node's
    // incoming one.
    SetOutgoing(*this, c1x, c1y);
    AppendNode(*this, x, y, c2x, c2y);
}

void SvgParser::AddSubpath(bool closed) {
    // A lone point is kept when closed ('M x y z'): a dot where caps are round or square.
    if (pointCount < 4 && !(closed && pointCount == 1)) return;
    // Closing adds a straight segment back to the first point. For a lone point this makes one
    // zero-length segment of 4 points.
    if (closed) LineTo(points[0], points[1]);
    // Only whole cubic segments form a subpath.
    if ((pointCount - 1) % 3 != 0) return;
    SvgSubpath* path = NewSvgSubpath();
    if (!path) return;
    path->points = static_cast<float*>(std::malloc(sizeof(float) * 2 * pointCount));
    if (!path->points) {
        std::free(path);
        return;
    }
    path->pointCount = pointCount;
    path->closed = closed ? 1 : 0;
    // Points and nodes are stored already transformed by the current level's matrix, and the
    // bounds are computed after that.
    const float* m = Style().xform;
    for (int i = 0; i < pointCount; ++i)
        SvgXformPoint(&path->points[i * 2], &path->points[i * 2 + 1], points[i * 2], points[i * 2 + 1], m);
    // The subpath takes ownership of the pending nodes. Clearing the fields keeps Reset from
    // freeing them. The point buffer itself is not emptied here.
    path->nodes = nodes;
    nodes = lastNode = nullptr;
    for (PathNode* n = path->nodes; n; n = n->next) {
        SvgXformPoint(&n->x, &n->y, n->x, n->y, m);
        if (!NoHandle(n->inX, n->inY)) SvgXformPoint(&n->inX, &n->inY, n->inX, n->inY, m);
        if (!NoHandle(n->outX, n->outY)) SvgXformPoint(&n->outX, &n->outY, n->outX, n->outY, m);
    }
    // Bounds are the union of every segment's bounds, extrema included.
    for (int i = 0; i + 3 < pointCount; i += 3) {
        float curve[4];
        SvgCubicBounds(curve, &path->points[i * 2]);
        if (i == 0) std::memcpy(path->bounds, curve, sizeof(curve));
        else ExpandBounds(path->bounds, curve);
    }
    // Prepended, so subpaths end up newest first.
    path->next = subpaths;
    subpaths = path;
}

void SvgParser::AddShape() {
    // An element without finished subpaths makes no shape.
    if (!subpaths) return;
    SvgShape* shape = NewSvgShape();
    if (!shape) return;
    const SvgStyleState& st = Style();
    std::memcpy(shape->id, st.id, sizeof(shape->id));
    std::memcpy(shape->fillGradient, st.fillGradient, sizeof(shape->fillGradient));
    std::memcpy(shape->strokeGradient, st.strokeGradient, sizeof(shape->strokeGradient));
    std::memcpy(shape->xform, st.xform, sizeof(shape->xform));
    const float* m = st.xform;
    // Stroke lengths are scaled by the mean of the two axis scales of the matrix. Example:
    // scale(2,3) gives (2 + 3) / 2 = 2.5, so a width of 1 becomes 2.5.
    float scale = (std::sqrt(m[0] * m[0] + m[2] * m[2]) + std::sqrt(m[1] * m[1] + m[3] * m[3])) / 2.0f;
    shape->strokeWidth = st.strokeWidth * scale;
    shape->strokeDashOffset = st.strokeDashOffset * scale;
    shape->strokeDashCount = (int8_t)st.strokeDashCount;
    for (int i = 0; i < st.strokeDashCount; ++i) shape->strokeDashArray[i] = st.strokeDashArray[i] * scale;
    shape->strokeLineJoin = st.strokeLineJoin;
    shape->strokeLineCap = st.strokeLineCap;
    shape->miterLimit = st.miterLimit;
    shape->fillRule = st.fillRule;
    shape->opacity = st.opacity;
    // The shape takes the subpath list, and clearing subpaths hands over ownership.
    shape->paths = subpaths;
    subpaths = nullptr;
    std::memcpy(shape->bounds, shape->paths->bounds, sizeof(shape->bounds));
    for (SvgSubpath* path = shape->paths->next; path; path = path->next) ExpandBounds(shape->bounds, path->bounds);
    // With currentColor the "color" property and its alpha are used, otherwise the paint's own
    // colour. Both are multiplied into the paint opacity.
    shape->fill = st.fillCurrent ? StylePaint(st.hasFill, st.colour, st.fillOpacity * st.colourAlpha)
                                 : StylePaint(st.hasFill, st.fillColour, st.fillOpacity * st.fillAlpha);
    shape->stroke = st.strokeCurrent ? StylePaint(st.hasStroke, st.colour, st.strokeOpacity * st.colourAlpha)
                                     : StylePaint(st.hasStroke, st.strokeColour, st.strokeOpacity * st.strokeAlpha);
    // A gradient paint keeps its opacity and fallback colour until the gradient is resolved.
    shape->fillOpacity = st.fillOpacity;
    shape->strokeOpacity = st.strokeOpacity;
    // A fallback colour is kept only for gradient paints that name one, with the same currentColor
    // and alpha rules as a plain colour.
    if (st.hasFill == 2 && st.fillFallback)
        shape->fillFallback = StylePaint(1, st.fillCurrent ? st.colour : st.fillColour,
                                         st.fillOpacity * (st.fillCurrent ? st.colourAlpha : st.fillAlpha)).colour;
    if (st.hasStroke == 2 && st.strokeFallback)
        shape->strokeFallback =
            StylePaint(1, st.strokeCurrent ? st.colour : st.strokeColour,
                       st.strokeOpacity * (st.strokeCurrent ? st.colourAlpha : st.strokeAlpha)).colour;
    shape->flags = st.visible ? kSvgShapeVisible : 0;
    // Appended at the tail, so shapes keep document order.
    if (lastShape) lastShape->next = shape;
    else image->shapes = shape;
    lastShape = shape;
}

void SvgParser::Release() {
    // Frees pending nodes, finished subpaths not yet in a shape, every gradient definition with
    // its stops, and the point buffer. The image and its shapes stay.
    Reset();
    DeleteSvgSubpaths(subpaths);
    subpaths = nullptr;
    while (gradients) {
        SvgGradientDef* next = gradients->next;
        std::free(gradients->stops);
        std::free(gradients);
        gradients = next;
    }
    std::free(points);
    points = nullptr;
    pointCapacity = 0;
}

void SvgParser::Resolved(const char* name, double value) {
    // Without an attached record this does nothing.
    if (resolved) resolved->Set(name, value);
}

void SvgResolvedValues::Set(const char* name, double value) {
    std::string text;
    // Stored as the same text FormatSvgNumber would give.
    AppendSvgNumber(text, value);
    SetText(name, std::move(text));
}

void SvgResolvedValues::SetText(const char* name, std::string text) {
    // An entry already holding name gets its text replaced. Otherwise a new entry is appended, so
    // each name appears at most once.
    for (SvgResolvedValue& value : element)
        if (value.name == name) {
            value.text = std::move(text);
            return;
        }
    element.push_back({name, std::move(text)});
}
