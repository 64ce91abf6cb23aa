/*
 * Builds SvgImage records from XML trees and works on them afterwards. Both parse functions walk
 * the tree without recursion. They feed each element to the element parser as a start call, with a
 * null-terminated name/value array, and a matching end call, then take the finished image. The
 * other functions copy an image deeply, move or scale all its coordinates in place, draw it into a
 * wxImage and test whether it paints anything. They also add editor markers (squares at anchors,
 * dots and lines at handles) as new shapes at the head of the shape list.
 */
#include "svg/SvgImageHelpers.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "svg/IconDocument.h"
#include "utilities/XmlTree.h"

#include "svg/SvgImageParser.h"
#include "svg/SvgResolvedValues.h"
#include "svg/SvgRasterizer.h"
#include "utilities/ImageOperations.h"

namespace {

// The usual factor for drawing a quarter circle as one cubic Bézier: the control points lie r ×
// 0.5523 from the ends, along the tangents.
constexpr float kKappa = 0.5522847493f;

// A handle exists when either coordinate differs from kSvgNoHandle.
bool IsHandle(float x, float y) { return x != kSvgNoHandle || y != kSvgNoHandle; }

// The prev and next links are rebuilt for the copy; if an allocation fails, the nodes copied so
// far are returned.
PathNode* CopyNodes(const PathNode* node) {
    PathNode* head = nullptr;
    PathNode* tail = nullptr;
    for (; node; node = node->next) {
        PathNode* copy = NewPathNode();
        if (!copy) break;
        *copy = *node;
        copy->prev = tail;
        copy->next = nullptr;
        if (tail) tail->next = copy;
        else head = copy;
        tail = copy;
    }
    return head;
}

// The assignment copies colour and none paints completely but would share a gradient. For gradient
// kinds dest is first set to none, so whenever the deep copy fails dest owns nothing and never
// points to src's gradient.
void CopyPaint(SvgPaint& dest, const SvgPaint& src) {
    dest = src;
    if (src.kind != SvgPaintLinearGradient && src.kind != SvgPaintRadialGradient) return;
    dest.gradient = nullptr;
    dest.kind = SvgPaintNone;
    if (!src.gradient) return;
    auto* grad = static_cast<SvgPaintGradient*>(std::malloc(sizeof(SvgPaintGradient)));
    if (!grad) return;
    *grad = *src.gradient;
    grad->stops = nullptr;
    if (src.gradient->stopCount > 0) {
        grad->stops = static_cast<SvgPaintStop*>(std::malloc(sizeof(SvgPaintStop) * src.gradient->stopCount));
        if (!grad->stops) {
            std::free(grad);
            return;
        }
        std::memcpy(grad->stops, src.gradient->stops, sizeof(SvgPaintStop) * src.gradient->stopCount);
    }
    dest.kind = src.kind;
    dest.gradient = grad;
}

// A new shape with a single subpath of the given points, put in front of the image's shapes.
SvgShape* AddMarkerShape(SvgImage* image, const float* points, int count, bool closed, const float* bounds) {
    SvgShape* shape = NewSvgShape();
    if (!shape) return nullptr;
    SvgSubpath* path = NewSvgSubpath();
    if (path) path->points = static_cast<float*>(std::malloc(sizeof(float) * 2 * count));
    if (!path || !path->points) {
        std::free(path);
        std::free(shape);
        return nullptr;
    }
    std::memcpy(path->points, points, sizeof(float) * 2 * count);
    path->pointCount = count;
    path->closed = closed ? 1 : 0;
    std::memcpy(path->bounds, bounds, sizeof(float) * 4);
    shape->paths = path;
    std::memcpy(shape->bounds, bounds, sizeof(float) * 4);
    shape->opacity = 1.0f;
    shape->flags = kSvgShapeVisible;
    shape->xform[0] = shape->xform[3] = 1.0f;
    shape->next = image->shapes;
    image->shapes = shape;
    return shape;
}

// Control points at one and two thirds of the way trace the straight segment as a cubic; (0, 0) to
// (3, 6) writes (1, 2), (2, 4), (3, 6), six floats in all.
void LineAsCubic(float* out, float x1, float y1, float x2, float y2) {
    float dx = (x2 - x1) / 3.0f, dy = (y2 - y1) / 3.0f;
    out[0] = x1 + dx;
    out[1] = y1 + dy;
    out[2] = x2 - dx;
    out[3] = y2 - dy;
    out[4] = x2;
    out[5] = y2;
}

// The no-handle sentinel is kept as is.
void ScaleCoordinate(float& v, double s) {
    if (v != kSvgNoHandle) v = (float)(v * s);
}

/// The text as UTF-8 into out, reusing out's storage: ASCII text (names and values of icons
/// nearly always are) is copied character by character without a converter.
void AssignUtf8(std::string& out, const wxString& text) {
    // On the first non-ASCII character the whole text is converted at once, replacing what was
    // pushed so far.
    out.clear();
    for (wxString::const_iterator c = text.begin(); c != text.end(); ++c) {
        const wxUniChar u = *c;
        if (u.GetValue() >= 0x80) {
            out = text.utf8_string();
            return;
        }
        out.push_back(static_cast<char>(u.GetValue()));
    }
}

}  // namespace

SvgImage* ParseSvgDocument(const wxXmlDocument& document) {
    const wxXmlNode* root = document.GetRoot();
    if (!root) return nullptr;
    SvgElementParse* parse = BeginSvgElementParse("px", 96.0f);
    if (!parse) return nullptr;
    // Walks the elements in document order without recursion, so nesting depth costs no stack.
    // The texts keep their storage from element to element.
    std::vector<std::string> texts;
    std::vector<const char*> attributes;
    std::string name;
    const wxXmlNode* node = root;
    while (node) {
        if (node->GetType() == wxXML_ELEMENT_NODE) {
            size_t used = 0;
            for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
                // texts only grows, so its strings keep their buffers from element to element. The
                // c_str pointers are taken only after every text is assigned, since a resize may
                // move the strings.
                if (texts.size() < used + 2) texts.resize(used + 2);
                AssignUtf8(texts[used++], a->GetName());
                AssignUtf8(texts[used++], a->GetValue());
            }
            attributes.clear();
            for (size_t i = 0; i < used; ++i) attributes.push_back(texts[i].c_str());
            // Two nulls end the name/value pairs.
            attributes.push_back(nullptr);
            attributes.push_back(nullptr);
            AssignUtf8(name, node->GetName());
            StartSvgElement(parse, name.c_str(), attributes.data());
            // An element with children is ended later, when the walk climbs back out of it.
            if (node->GetChildren()) {
                node = node->GetChildren();
                continue;
            }
            EndSvgElement(parse, name.c_str());
        }
        // Up to the next sibling, ending every element left on the way.
        while (node && node != root && !node->GetNext()) {
            node = node->GetParent();
            if (node) {
                AssignUtf8(name, node->GetName());
                EndSvgElement(parse, name.c_str());
            }
        }
        // Climbing back to the root ends it and stops the walk; the root's siblings are never
        // visited. Non-element nodes are stepped over with neither a start nor an end call.
        node = node && node != root ? node->GetNext() : nullptr;
    }
    return FinishSvgElementParse(parse);
}

namespace {

// ParseSvgTree, with `noted` (when given) called after each element's start handler with what the
// parser noted for it in `resolved`.
SvgImage* ParseTree(const XmlTree& tree, bool withNodes, SvgResolvedValues* resolved,
                    const std::function<void(XmlNode&)>* noted) {
    XmlNode* root = tree.Root();
    if (!root) return nullptr;
    SvgElementParse* parse = BeginSvgElementParse("px", 96.0f, withNodes);
    if (!parse) return nullptr;
    RecordSvgElementParse(parse, resolved);
    // The names and values are NUL-terminated UTF-8 already: the parser reads them in place.
    std::vector<const char*> attributes;
    XmlNode* node = root;
    while (node) {
        if (node->IsElement()) {
            attributes.clear();
            for (const XmlAttribute* a = node->attributes; a; a = a->next) {
                attributes.push_back(a->name.data());
                attributes.push_back(a->value.data());
            }
            attributes.push_back(nullptr);
            attributes.push_back(nullptr);
            // Cleared before each start call, so noted sees only what was recorded for this
            // element.
            if (resolved) resolved->element.clear();
            StartSvgElement(parse, node->name.data(), attributes.data());
            // noted runs after the start handler and before any child is parsed.
            if (noted) (*noted)(*node);
            if (node->children) {
                node = node->children;
                continue;
            }
            EndSvgElement(parse, node->name.data());
        }
        // Up to the next sibling, ending every element left on the way.
        while (node && node != root && !node->next) {
            node = node->parent;
            if (node) EndSvgElement(parse, node->name.data());
        }
        node = node && node != root ? node->next : nullptr;
    }
    return FinishSvgElementParse(parse);
}

}  // namespace

SvgImage* ParseSvgTree(const XmlTree& tree, bool withNodes) { return ParseTree(tree, withNodes, nullptr, nullptr); }

// withNodes is false on this path.
SvgImage* ParseSvgTreeNoting(XmlTree& tree, SvgResolvedValues& resolved, const std::function<void(XmlNode&)>& noted) {
    return ParseTree(tree, false, &resolved, &noted);
}

SvgImage* LoadSvgImage(const wxString& path) {
    // A missing file gives null without an attempt to load it.
    if (!wxFileName::FileExists(path)) return nullptr;
    XmlTree tree;
    if (!LoadIconTree(path, tree)) return nullptr;
    return ParseSvgTree(tree);
}

namespace {

bool PaintShows(const SvgPaint& paint) {
    // Alpha is the top byte of the RGBA colour. A gradient shows when any stop has nonzero alpha;
    // none and unresolved paints never show.
    if (paint.kind == SvgPaintColour) return (paint.colour >> 24) != 0;
    if (paint.kind != SvgPaintLinearGradient && paint.kind != SvgPaintRadialGradient) return false;
    for (int i = 0; i < paint.gradient->stopCount; ++i)
        if (paint.gradient->stops[i].colour >> 24) return true;
    return false;
}

}  // namespace

// A shape counts when visible with opacity above 0 (NaN fails that test). Its fill counts only
// with bounds of positive width and height, its stroke only with a positive width, so a horizontal
// line can count only by its stroke.
bool SvgImagePaintsAnything(const SvgImage* image) {
    if (!image) return false;
    for (const SvgShape* shape = image->shapes; shape; shape = shape->next) {
        if (!(shape->flags & kSvgShapeVisible) || !(shape->opacity > 0.0f)) continue;
        const bool area = shape->bounds[2] > shape->bounds[0] && shape->bounds[3] > shape->bounds[1];
        if (area && PaintShows(shape->fill)) return true;
        if (shape->strokeWidth > 0.0f && PaintShows(shape->stroke)) return true;
    }
    return false;
}

wxImage RasterizeSvgImage(const SvgImage* image, int width, int height) {
    if (!image) return wxImage();
    // A side of 0 takes the image's own size, truncated. A negative, NaN or huge size becomes -1
    // and is rejected below; the 1e9 bound keeps the int cast in range.
    if (width == 0) width = image->width >= 0.0f && image->width < 1e9f ? (int)image->width : -1;
    if (height == 0) height = image->height >= 0.0f && image->height < 1e9f ? (int)image->height : -1;
    if (width <= 0 || height <= 0 || width > kMaxSvgRasterSide || height > kMaxSvgRasterSide) return wxImage();
    SvgRasterizer* rasterizer = CreateSvgRasterizer();
    if (!rasterizer) return wxImage();
    // The rasteriser writes the image's planes itself.
    wxImage result = AllocateImageWithAlpha(width, height);
    // The scale comes from the width alone and applies to both axes: an image 32 wide drawn at 64
    // × 48 is scaled by 2.
    const float scale = (float)((double)width / (double)image->width);
    const bool drawn = result.IsOk() && RasterizeSvgImagePlanes(rasterizer, image, 0.0f, 0.0f, scale, result.GetData(),
                                                                result.GetAlpha(), width, height);
    // The rasteriser is released whether drawing succeeded or not; a failure gives an empty image.
    DeleteSvgRasterizer(rasterizer);
    return drawn ? result : wxImage();
}

// Shapes and subpaths keep their order. A record whose allocation fails is skipped, and a subpath
// whose points can't be allocated gets a point count of 0, so the copy may hold less than the
// image.
SvgImage* CopySvgImage(const SvgImage* image) {
    if (!image) return nullptr;
    SvgImage* copy = NewSvgImage();
    if (!copy) return nullptr;
    copy->width = image->width;
    copy->height = image->height;
    SvgShape* last = nullptr;
    for (const SvgShape* shape = image->shapes; shape; shape = shape->next) {
        SvgShape* s = NewSvgShape();
        if (!s) continue;
        *s = *shape;
        s->next = nullptr;
        s->paths = nullptr;
        CopyPaint(s->fill, shape->fill);
        CopyPaint(s->stroke, shape->stroke);
        SvgSubpath* lastPath = nullptr;
        for (const SvgSubpath* path = shape->paths; path; path = path->next) {
            SvgSubpath* p = NewSvgSubpath();
            if (!p) continue;
            *p = *path;
            p->next = nullptr;
            p->points = nullptr;
            p->nodes = CopyNodes(path->nodes);
            if (path->points && path->pointCount > 0) {
                p->points = static_cast<float*>(std::malloc(sizeof(float) * 2 * path->pointCount));
                if (p->points) std::memcpy(p->points, path->points, sizeof(float) * 2 * path->pointCount);
                else p->pointCount = 0;
            } else {
                p->pointCount = 0;
            }
            if (lastPath) lastPath->next = p;
            else s->paths = p;
            lastPath = p;
        }
        if (last) last->next = s;
        else copy->shapes = s;
        last = s;
    }
    return copy;
}

// Moves shape bounds, subpath points and bounds, and node anchors; a handle coordinate holding
// kSvgNoHandle is left as is, so it still means no handle. True for any non-null image.
bool TranslateSvgImage(SvgImage* image, float dx, float dy) {
    if (!image) return false;
    for (SvgShape* shape = image->shapes; shape; shape = shape->next) {
        shape->bounds[0] += dx;
        shape->bounds[1] += dy;
        shape->bounds[2] += dx;
        shape->bounds[3] += dy;
        for (SvgSubpath* path = shape->paths; path; path = path->next) {
            for (int i = 0; i < path->pointCount; ++i) {
                path->points[i * 2] += dx;
                path->points[i * 2 + 1] += dy;
            }
            path->bounds[0] += dx;
            path->bounds[1] += dy;
            path->bounds[2] += dx;
            path->bounds[3] += dy;
            for (PathNode* n = path->nodes; n; n = n->next) {
                n->x += dx;
                n->y += dy;
                if (n->inX != kSvgNoHandle) n->inX += dx;
                if (n->inY != kSvgNoHandle) n->inY += dy;
                if (n->outX != kSvgNoHandle) n->outX += dx;
                if (n->outY != kSvgNoHandle) n->outY += dy;
            }
        }
    }
    return true;
}

void ScaleSvgShape(SvgShape* shape, double sx, double sy) {
    if (!shape) return;
    shape->bounds[0] = (float)(shape->bounds[0] * sx);
    shape->bounds[1] = (float)(shape->bounds[1] * sy);
    shape->bounds[2] = (float)(shape->bounds[2] * sx);
    shape->bounds[3] = (float)(shape->bounds[3] * sy);
    // Stroke lengths take the mean of the two factors: with sx 2 and sy 1 a width of 1 becomes
    // 1.5. Dash entries are scaled only when positive.
    double s = (sx + sy) / 2.0;
    shape->strokeDashOffset = (float)(shape->strokeDashOffset * s);
    shape->strokeWidth = (float)(shape->strokeWidth * s);
    for (float& dash : shape->strokeDashArray)
        if (dash > 0.0f) dash = (float)(dash * s);
    for (SvgSubpath* path = shape->paths; path; path = path->next) {
        for (int i = 0; i < path->pointCount; ++i) {
            path->points[i * 2] = (float)(path->points[i * 2] * sx);
            path->points[i * 2 + 1] = (float)(path->points[i * 2 + 1] * sy);
        }
        path->bounds[0] = (float)(path->bounds[0] * sx);
        path->bounds[1] = (float)(path->bounds[1] * sy);
        path->bounds[2] = (float)(path->bounds[2] * sx);
        path->bounds[3] = (float)(path->bounds[3] * sy);
        for (PathNode* n = path->nodes; n; n = n->next) {
            n->x = (float)(n->x * sx);
            n->y = (float)(n->y * sy);
            ScaleCoordinate(n->inX, sx);
            ScaleCoordinate(n->inY, sy);
            ScaleCoordinate(n->outX, sx);
            ScaleCoordinate(n->outY, sy);
        }
    }
    for (SvgPaint* paint : {&shape->fill, &shape->stroke}) {
        if ((paint->kind != SvgPaintLinearGradient && paint->kind != SvgPaintRadialGradient) || !paint->gradient)
            continue;
        float* m = paint->gradient->xform;
        m[0] = (float)(m[0] * sx);
        m[2] = (float)(m[2] * sx);
        m[4] = (float)(m[4] * sx);
        m[1] = (float)(m[1] * sy);
        m[3] = (float)(m[3] * sy);
        m[5] = (float)(m[5] * sy);
    }
}

bool ScaleSvgImage(SvgImage* image, double width, double height) {
    // A size that is zero, negative or NaN fails these tests and leaves the image unchanged.
    if (!image || !(image->width > 0.0f) || !(image->height > 0.0f)) return false;
    // New size over old: 32 to 64 gives 2.
    double sx = width / image->width;
    double sy = height / image->height;
    image->width = (float)width;
    image->height = (float)height;
    for (SvgShape* shape = image->shapes; shape; shape = shape->next) ScaleSvgShape(shape, sx, sy);
    return true;
}

SvgShape* AddMarkerDot(SvgImage* image, float cx, float cy, float r, uint32_t colour) {
    if (!image) return nullptr;
    // The 13 points are one start and four quarter arcs of three points each, starting and ending
    // at (cx + r, cy).
    const float k = r * kKappa;
    const float points[26] = {cx + r, cy,
                              cx + r, cy + k, cx + k, cy + r, cx, cy + r,
                              cx - k, cy + r, cx - r, cy + k, cx - r, cy,
                              cx - r, cy - k, cx - k, cy - r, cx, cy - r,
                              cx + k, cy - r, cx + r, cy - k, cx + r, cy};
    const float bounds[4] = {cx - r, cy - r, cx + r, cy + r};
    SvgShape* shape = AddMarkerShape(image, points, 13, true, bounds);
    if (!shape) return nullptr;
    shape->fill.kind = SvgPaintColour;
    shape->fill.colour = colour;
    shape->stroke.kind = SvgPaintNone;
    shape->strokeWidth = 0.0f;
    return shape;
}

SvgShape* AddMarkerLine(SvgImage* image, float x1, float y1, float x2, float y2, uint32_t colour) {
    if (!image) return nullptr;
    float points[8] = {x1, y1};
    LineAsCubic(points + 2, x1, y1, x2, y2);
    // The bounds are padded by 1 on every side of the line's end points.
    const float bounds[4] = {std::min(x1, x2) - 1.0f, std::min(y1, y2) - 1.0f, std::max(x1, x2) + 1.0f,
                             std::max(y1, y2) + 1.0f};
    SvgShape* shape = AddMarkerShape(image, points, 4, false, bounds);
    if (!shape) return nullptr;
    shape->fill.kind = SvgPaintNone;
    shape->stroke.kind = SvgPaintColour;
    shape->stroke.colour = colour;
    shape->strokeWidth = 1.0f;
    shape->strokeLineJoin = SvgJoinMiter;
    shape->strokeLineCap = SvgCapButt;
    shape->miterLimit = 0.0f;
    shape->strokeDashCount = 0;
    return shape;
}

void AddPointMarkers(SvgImage* image, const wxColour& colour, int8_t strokeKind, bool showAnchors, bool showHandles) {
    if (!image) return;
    // Packed as RGBA with red in the lowest byte and full alpha.
    uint32_t c = (uint32_t)colour.Red() | ((uint32_t)colour.Green() << 8) | ((uint32_t)colour.Blue() << 16) | 0xFF000000u;
    // Markers are put in front of the list, so walks from the original head never meet them.
    SvgShape* original = image->shapes;
    // Every original shape loses its fill and gets a 1.5-wide stroke of the colour, or none,
    // leaving only outlines.
    for (SvgShape* shape = original; shape; shape = shape->next) {
        ResetSvgPaint(shape->fill, SvgPaintNone);
        // Only a colour can be given here: a gradient kind without its gradient would be unpaintable.
        ResetSvgPaint(shape->stroke, strokeKind == SvgPaintNone ? SvgPaintNone : SvgPaintColour);
        if (strokeKind != SvgPaintNone) shape->stroke.colour = c;
        shape->strokeWidth = 1.5f;
    }
    if (!showAnchors) return;
    for (SvgShape* shape = original; shape; shape = shape->next) {
        for (SvgSubpath* path = shape->paths; path; path = path->next) {
            for (PathNode* n = path->nodes; n; n = n->next) {
                // h is half the side, so each anchor gets a filled 7 × 7 square.
                const float x = n->x, y = n->y, h = 3.5f;
                float square[13 * 2];
                square[0] = x - h;
                square[1] = y - h;
                // Three edges are written as cubics (10 points); the closed flag supplies the
                // fourth, back to the first corner.
                LineAsCubic(square + 2, x - h, y - h, x + h, y - h);
                LineAsCubic(square + 8, x + h, y - h, x + h, y + h);
                LineAsCubic(square + 14, x + h, y + h, x - h, y + h);
                const float bounds[4] = {x - h, y - h, x + h, y + h};
                SvgShape* mark = AddMarkerShape(image, square, 10, true, bounds);
                if (mark) {
                    mark->fill.kind = SvgPaintColour;
                    mark->fill.colour = c;
                    mark->stroke.kind = SvgPaintNone;
                }
                // With handles shown, each present handle gets a dot of radius 2.5 and a line from
                // its anchor.
                if (!showHandles) continue;
                if (IsHandle(n->inX, n->inY)) {
                    AddMarkerDot(image, n->inX, n->inY, 2.5f, c);
                    AddMarkerLine(image, x, y, n->inX, n->inY, c);
                }
                if (IsHandle(n->outX, n->outY)) {
                    AddMarkerDot(image, n->outX, n->outY, 2.5f, c);
                    AddMarkerLine(image, x, y, n->outX, n->outY, c);
                }
            }
        }
    }
}
