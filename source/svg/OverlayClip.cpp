#include "svg/OverlayClip.h"

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"
#include "svg/ClipProfile.h"
#include "svg/ColorPasses.h"
#include "svg/SvgMatrix.h"
#include "svg/SvgNumber.h"
#include "svg/SvgPresentation.h"
#include "svg/SvgScale.h"
#include "svg/SvgShapeGraph.h"

#include <algorithm>
#include <cmath>
#include <wx/log.h>
#include <utility>
#include <vector>
#include <wx/xml/xml.h>

namespace {

// Adds name = value when the value is not empty.
void AddPaint(wxXmlNode* element, const char* name, const wxString& value) {
    if (!value.empty()) element->AddAttribute(name, value);
}

void AddFillPaint(wxXmlNode* element, const SvgPresentation& p) {
    AddPaint(element, "fill", p.fill);
    AddPaint(element, "fill-rule", p.fillRule);
    AddPaint(element, "fill-opacity", p.fillOpacity);
    AddPaint(element, "opacity", p.opacity);
}

void AddStrokePaint(wxXmlNode* element, const SvgPresentation& p) {
    AddPaint(element, "fill", p.stroke);
    AddPaint(element, "fill-opacity", p.strokeOpacity);
    AddPaint(element, "opacity", p.opacity);
}

// Turns target into a copy of source (name and attributes), dropping its children, in place.
void Overwrite(wxXmlNode* target, std::unique_ptr<wxXmlNode> source) {
    target->SetName(source->GetName());
    while (wxXmlAttribute* attribute = target->GetAttributes()) target->DeleteAttribute(attribute->GetName());
    for (const wxXmlAttribute* a = source->GetAttributes(); a; a = a->GetNext())
        target->AddAttribute(a->GetName(), a->GetValue());
    while (wxXmlNode* child = target->GetChildren()) {
        target->RemoveChild(child);
        delete child;
    }
}

// The most geometry text (path data and point lists, plus a share per element) one cut takes on:
// the cut's work grows faster than its input, and icons stay far below this.
constexpr size_t kMaxCutGeometry = size_t(256) << 10;
constexpr size_t kElementGeometry = 64;

// The geometry text below node (node included), walked without recursion; stops counting once
// it is beyond the bound.
size_t GeometrySize(const wxXmlNode* node, size_t bound) {
    size_t size = 0;
    const wxXmlNode* const top = node;
    while (node && size <= bound) {
        if (node->GetType() == wxXML_ELEMENT_NODE) {
            size += kElementGeometry + node->GetAttribute("d").length() + node->GetAttribute("points").length();
            if (node->GetChildren()) {
                node = node->GetChildren();
                continue;
            }
        }
        while (node != top && !node->GetNext()) node = node->GetParent();
        node = node == top ? nullptr : node->GetNext();
    }
    return size;
}

// Glyph areas are computed on the grid of the font's em: FontForge draws the canvas's height to
// the em, and there the one-unit flattening tolerance of the shape areas is one font unit; finer
// work would only be rounded away in the font, costing time. Never coarser than ten times the
// canvas (the em of a font whose first item has this canvas), and never finer than 320 units
// across, the scale the outline's curve fitting is made for (a canvas of 2048 units at ten times
// would come back with its edges bulging): a canvas above 32 units is brought to 320.
constexpr double kGlyphWorkScale = 10.0;
constexpr double kGlyphWorkWidth = 320.0;

// The significant digits of the cut's new outlines: a canvas cut on a grid of a thousand units and
// more would lose up to half a unit with the usual four.
constexpr int kCutDigits = 6;

// The pieces a glyph outline's straight parts are cut into before the cubic fitting, in work units.
constexpr double kGlyphEvenStep = 0.1;

double GlyphWorkScale(const wxXmlNode* root, int em) {
    const std::vector<double> view = ParseSvgNumberList(root->GetAttribute("viewBox"), 4);
    if (view.size() != 4 || !(view[2] > 0) || !(view[3] > 0)) return kGlyphWorkScale;
    const double scale = em > 0 ? std::max(kGlyphWorkScale, em / view[3]) : kGlyphWorkScale;
    return std::min(scale, kGlyphWorkWidth / view[2]);
}

bool IsNearWhitePaint(const wxString& paint) {
    const wxColour c = ReadPaintColour(paint);
    return c.Red() >= 240 && c.Green() >= 240 && c.Blue() >= 240;
}

bool IsZero(const wxString& opacity) {
    return !opacity.empty() && !(ParseSvgNumber(opacity.Strip(wxString::both).BeforeFirst('%')) > 0.0);
}

wxString MatrixText(const float* m) {
    wxString text = "matrix(";
    for (int i = 0; i < 6; ++i) text += FormatSvgNumber(m[i]) + (i < 5 ? " " : ")");
    return text;
}

// Adds (white false) or cuts out (white true) one area of the glyph.
void CombineGlyphArea(PolygonGraph& glyph, bool& hasArea, PolygonGraph* area, bool white) {
    if (!area || area->PointCount() == 0) return;
    if (!hasArea) {
        if (white) return;
        glyph.CopyFrom(area);
        hasArea = true;
        return;
    }
    PolygonGraph operand;
    operand.CopyFrom(&glyph);
    glyph.Reset(0, 0);
    glyph.Boolean(&operand, area, white ? BoolDifference : BoolUnion, -1);
}

// The paint an element draws with below ancestors that hand down `inherited`: its own
// presentation, what it lacks taken from them, the fill and stroke opacities included (SVG hands
// those down too; the group opacity applies to the group as a whole and is not).
SvgPresentation InheritedPaint(const SvgPresentation& inherited, const wxXmlNode* element) {
    SvgPresentation p = InheritSvgPresentation(inherited, ReadSvgPaintTexts(element));
    if (p.fillOpacity.empty()) p.fillOpacity = inherited.fillOpacity;
    if (p.strokeOpacity.empty()) p.strokeOpacity = inherited.strokeOpacity;
    return p;
}

// Keeps the part of the glyph's area that lies on the canvas (the root's viewBox, at work scale).
void CutToCanvas(PolygonGraph& glyph, const wxXmlNode* root, double workScale) {
    const std::vector<double> view = ParseSvgNumberList(root->GetAttribute("viewBox"), 4);
    if (view.size() != 4 || !(view[2] > 0) || !(view[3] > 0)) return;
    std::unique_ptr<VectorPath> rect = RectToPath(float(view[0] * workScale), float(view[1] * workScale),
                                                  float(view[2] * workScale), float(view[3] * workScale), 0, 0);
    std::unique_ptr<PolygonGraph> canvas = StrokeOrFillPath(*rect, 1.0f, 0.0f, "", "", "");
    if (!canvas) return;
    PolygonGraph operand;
    operand.CopyFrom(&glyph);
    glyph.Reset(0, 0);
    glyph.Boolean(&operand, canvas.get(), BoolIntersection, -1);
}

}  // namespace

void FlattenGlyphShapes(wxXmlNode* root, int em) {
    if (!root) return;
    // The merge costs what the cut costs: beyond the same bound the shapes stay as they are.
    if (GeometrySize(root, kMaxCutGeometry) > kMaxCutGeometry) {
        wxLogMessage("The icon is too detailed to merge into one glyph outline; its shapes are kept as they are.");
        return;
    }
    PolygonGraph glyph;
    bool hasArea = false;
    const double workScale = GlyphWorkScale(root, em);
    float start[6] = {(float)workScale, 0, 0, (float)workScale, 0, 0};
    // Each level: the next child to visit, the matrix of its parent and the paint it hands down.
    struct Level {
        wxXmlNode* next;
        std::vector<float> matrix;
        SvgPresentation inherited;
    };
    std::vector<Level> pending;
    pending.push_back({root->GetChildren(), std::vector<float>(start, start + 6), InheritedPaint({}, root)});
    while (!pending.empty()) {
        Level& level = pending.back();
        wxXmlNode* node = level.next;
        if (!node) {
            pending.pop_back();
            continue;
        }
        level.next = node->GetNext();
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString name = node->GetName();
        if (name == "defs" || name == "clipPath" || name == "mask" || name == "linearGradient" ||
            name == "radialGradient" || name == "style" || name == "title" || name == "desc")
            continue;
        const SvgPresentation p = InheritedPaint(level.inherited, node);
        if (IsZero(p.opacity) || node->GetAttribute("display") == "none") continue;
        // This element's matrix: its own transform, then its parent's.
        float matrix[6];
        SvgXformIdentity(matrix);
        if (!p.transform.empty()) {
            const SvgMatrix own = ParseSvgMatrix(p.transform);
            std::copy(own.begin(), own.end(), matrix);
        }
        SvgXformMultiply(matrix, level.matrix.data());
        if (name == "g" || name == "svg") {
            pending.push_back({node->GetChildren(), std::vector<float>(matrix, matrix + 6), p});
            continue;
        }
        wxXmlNode shape(*node);
        shape.DeleteAttribute("transform");
        shape.DeleteAttribute("style");
        // The paint the style gave or the groups handed down is kept as attributes (the style is
        // gone with the transform in it).
        const auto keep = [&](const char* attribute, const wxString& value) {
            shape.DeleteAttribute(attribute);
            if (!value.empty()) shape.AddAttribute(attribute, value);
        };
        keep("fill", p.fill);
        keep("stroke", p.stroke);
        // The shape's path is mapped through the matrix before it is stroked: the width is scaled here.
        const double widthScale = std::sqrt(std::fabs(matrix[0] * matrix[3] - matrix[1] * matrix[2]));
        keep("stroke-width", ScaleSvgLength(p.strokeWidth.empty() ? wxString("1") : p.strokeWidth, widthScale));
        keep("stroke-dasharray", ScaleSvgDashArray(p.dashArray, widthScale));
        keep("stroke-dashoffset", ScaleSvgLength(p.dashOffset, widthScale));
        keep("stroke-linecap", p.lineCap);
        keep("stroke-linejoin", p.lineJoin);
        keep("stroke-miterlimit", p.miterLimit);
        keep("fill-rule", p.fillRule);
        shape.AddAttribute("transform", MatrixText(matrix));
        std::unique_ptr<PolygonGraph> stroke, fill;
        SvgElementToGraphs(&shape, 0, 0, stroke, fill);
        const bool fillPaints = fill && !IsZero(p.fillOpacity);
        const bool strokePaints = stroke && !IsZero(p.strokeOpacity);
        if (fillPaints) CombineGlyphArea(glyph, hasArea, fill.get(), IsNearWhitePaint(p.fill.empty() ? "#000000" : p.fill));
        if (strokePaints) CombineGlyphArea(glyph, hasArea, stroke.get(), IsNearWhitePaint(p.stroke));
    }
    while (wxXmlNode* child = root->GetChildren()) {
        root->RemoveChild(child);
        delete child;
    }
    // A glyph shows its canvas and nothing beyond it, as every other output does.
    if (hasArea) CutToCanvas(glyph, root, workScale);
    if (!hasArea || glyph.PointCount() == 0) return;
    const wxString d = GraphToSvgPathData(&glyph, kGlyphEvenStep, 1.0);
    if (d.empty()) return;
    auto* path = new wxXmlNode(wxXML_ELEMENT_NODE, "path");
    path->AddAttribute("d", ScaleSvgPathData(d, 1.0 / workScale));
    path->AddAttribute("fill", "#000000");
    root->AddChild(path);
}

bool ClipIconByOverlayMask(wxXmlDocument* iconDocument, const wxXmlDocument* maskDocument, int type, int iconDx,
                           int iconDy, int maskDx, int maskDy, double step, float tolerance, double scale) {
    if (!iconDocument || !maskDocument || !iconDocument->GetRoot()) return false;
    const size_t geometry = GeometrySize(iconDocument->GetRoot(), kMaxCutGeometry) +
                            GeometrySize(maskDocument->GetRoot(), kMaxCutGeometry);
    if (geometry > kMaxCutGeometry) {
        wxLogMessage("The icon is too detailed to cut along the overlay's mask; the mask clips it instead.");
        return false;
    }
    MaskGraphList masks;
    if (const wxXmlNode* root = maskDocument->GetRoot()) {
        for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
            std::unique_ptr<PolygonGraph> stroke, fill;
            SvgElementToGraphs(child, maskDx, maskDy, stroke, fill, tolerance);
            if (stroke) masks.push_back(std::move(stroke));
            if (fill) masks.push_back(std::move(fill));
        }
    }
    return ClipSvgElements(iconDocument->GetRoot(), masks, type, iconDx, iconDy, step, tolerance, scale);
}

namespace {

// Path data mapped through the matrix.
wxString MapPathData(const wxString& d, const float* matrix) {
    VectorPath path;
    ParseSvgPathData(path, d.utf8_str());
    SvgMatrix m;
    std::copy(matrix, matrix + 6, m.begin());
    ApplySvgMatrix(&path, m);
    return wxString::FromUTF8(path.ToSvgPathData(kCutDigits));
}

// placed := the element's own transform, then the parent's matrix.
void PlaceBy(float* placed, const wxString& transform, const float* parent) {
    SvgXformIdentity(placed);
    if (!transform.empty()) {
        const SvgMatrix own = ParseSvgMatrix(transform);
        std::copy(own.begin(), own.end(), placed);
    }
    SvgXformMultiply(placed, parent);
}

// ClipSvgElements below ancestors that hand down `inherited` and place their content by `matrix`
// (the groups' transforms): the mask lies on the canvas, so each shape is cut where the groups
// place it, and its new paths are mapped back into the group's own units.
void ClipElementsBelow(wxXmlNode* parent, const SvgPresentation& inherited, const float* matrix,
                       const MaskGraphList& masks, int type, int dx, int dy, double step, float tolerance) {
    wxXmlNode* next = nullptr;
    for (wxXmlNode* child = parent->GetChildren(); child; child = next) {
        next = child->GetNext();
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const SvgPresentation p = InheritedPaint(inherited, child);
        if (child->GetName() == "g") {
            float groupMatrix[6];
            PlaceBy(groupMatrix, p.transform, matrix);
            ClipElementsBelow(child, p, groupMatrix, masks, type, dx, dy, step, tolerance);
            continue;
        }
        // A shape is cut with the paint it draws with, its groups' included.
        wxXmlNode shape(*child);
        const auto keep = [&shape](const char* attribute, const wxString& value) {
            if (value.empty()) return;
            shape.DeleteAttribute(attribute);
            shape.AddAttribute(attribute, value);
        };
        keep("fill", p.fill);
        keep("stroke", p.stroke);
        keep("stroke-linecap", p.lineCap);
        keep("stroke-linejoin", p.lineJoin);
        keep("stroke-miterlimit", p.miterLimit);
        keep("fill-rule", p.fillRule);
        // The shape is placed by its own transform and its groups'; its stroke's width and dashes
        // are scaled with it.
        float placed[6];
        PlaceBy(placed, p.transform, matrix);
        const double widthScale = std::sqrt(std::fabs(double(placed[0]) * placed[3] - double(placed[1]) * placed[2]));
        keep("stroke-width", ScaleSvgLength(p.strokeWidth.empty() ? wxString("1") : p.strokeWidth, widthScale));
        keep("stroke-dasharray", ScaleSvgDashArray(p.dashArray, widthScale));
        keep("stroke-dashoffset", ScaleSvgLength(p.dashOffset, widthScale));
        shape.DeleteAttribute("style");
        shape.DeleteAttribute("transform");
        shape.AddAttribute("transform", MatrixText(placed));
        std::unique_ptr<PolygonGraph> stroke, fill;
        SvgElementToGraphs(&shape, dx, dy, stroke, fill, tolerance);
        if (!stroke && !fill) continue;  // not a shape, or no geometry: left as it is

        std::unique_ptr<wxXmlNode> strokePath(stroke ? ClipGraphToPathElement(stroke.get(), masks, type, step) : nullptr);
        std::unique_ptr<wxXmlNode> fillPath(fill ? ClipGraphToPathElement(fill.get(), masks, type, step) : nullptr);
        // The new paths are filled areas: a stroke or opacity a group hands down must not reach them.
        const bool groupStroke = !inherited.stroke.empty() && inherited.stroke != "none";
        float back[6];
        SvgXformInverse(back, matrix, 1e-12);
        const bool mapBack = !(matrix[0] == 1 && matrix[1] == 0 && matrix[2] == 0 && matrix[3] == 1 &&
                               matrix[4] == 0 && matrix[5] == 0);
        for (wxXmlNode* made : {strokePath.get(), fillPath.get()}) {
            if (!made) continue;
            if (mapBack) {
                const wxString d = MapPathData(made->GetAttribute("d"), back);
                made->DeleteAttribute("d");
                made->AddAttribute("d", d);
            }
            if (made == strokePath.get()) AddStrokePaint(made, p);
            else AddFillPaint(made, p);
            if (made == strokePath.get() && p.strokeOpacity.empty() && !inherited.fillOpacity.empty())
                made->AddAttribute("fill-opacity", "1");
            if (groupStroke) made->AddAttribute("stroke", "none");
        }

        if (strokePath) {
            Overwrite(child, std::move(strokePath));
            // The fill is painted under the stroke.
            if (fillPath) parent->InsertChild(fillPath.release(), child);
        } else if (fillPath) {
            Overwrite(child, std::move(fillPath));
        } else {
            parent->RemoveChild(child);
            delete child;
        }
    }
}

}  // namespace

bool ClipSvgElements(wxXmlNode* parent, const MaskGraphList& masks, int type, int dx, int dy, double step,
                     float tolerance, double scale) {
    float drawn[6];
    SvgXformIdentity(drawn);
    drawn[0] = drawn[3] = static_cast<float>(scale);
    if (parent) ClipElementsBelow(parent, InheritedPaint({}, parent), drawn, masks, type, dx, dy, step, tolerance);
    return true;
}

wxXmlNode* ClipGraphToPathElement(PolygonGraph* graph, const MaskGraphList& masks, int type, double step) {
    if (!graph) return nullptr;
    const int op = type == 1 ? BoolIntersection : type == 3 ? BoolSlice : BoolDifference;
    PolygonGraph result;
    result.CopyFrom(graph);
    {
        ClipStageTimer timer(&ClipProfile::boolean);
        for (const auto& mask : masks) {
            PolygonGraph operand;
            operand.CopyFrom(&result);
            result.Reset(0, 0);
            result.Boolean(&operand, mask.get(), op, -1);
        }
    }
    if (result.PointCount() == 0) return nullptr;
    const wxString d = GraphToSvgPathData(&result, step, 1.0, kCutDigits);
    if (d.empty()) return nullptr;
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "path");
    element->AddAttribute("d", d);
    return element;
}

wxString GraphToSvgPathData(PolygonGraph* graph, double step, double threshold, int digits) {
    if (!graph) return wxString();
    VectorPath path;
    {
        ClipStageTimer timer(&ClipProfile::flatten);
        graph->ToPath(&path);
        if (path.commands.empty()) return wxString();
        path.SetBackData(true);
        if (threshold != 0.0 || std::isnan(threshold)) path.FlattenEvenly(step);
    }
    ClipStageTimer timer(&ClipProfile::simplify);
    if (threshold != 0.0 || std::isnan(threshold)) path.Simplify(threshold);
    return wxString::FromUTF8(path.ToSvgPathData(digits));
}
