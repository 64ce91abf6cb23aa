#include "svg/OverlayClip.h"

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"
#include "svg/ClipProfile.h"
#include "svg/SvgPresentation.h"
#include "svg/SvgShapeGraph.h"

#include <cmath>
#include <wx/log.h>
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

}  // namespace

bool ClipIconByOverlayMask(wxXmlDocument* iconDocument, const wxXmlDocument* maskDocument, int type, int iconDx,
                           int iconDy, int maskDx, int maskDy) {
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
            SvgElementToGraphs(child, maskDx, maskDy, stroke, fill);
            if (stroke) masks.push_back(std::move(stroke));
            if (fill) masks.push_back(std::move(fill));
        }
    }
    return ClipSvgElements(iconDocument->GetRoot(), masks, type, iconDx, iconDy);
}

bool ClipSvgElements(wxXmlNode* parent, const MaskGraphList& masks, int type, int dx, int dy) {
    if (!parent) return true;
    wxXmlNode* next = nullptr;
    for (wxXmlNode* child = parent->GetChildren(); child; child = next) {
        next = child->GetNext();
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == "g") {
            ClipSvgElements(child, masks, type, dx, dy);
            continue;
        }
        std::unique_ptr<PolygonGraph> stroke, fill;
        SvgElementToGraphs(child, dx, dy, stroke, fill);
        if (!stroke && !fill) continue;  // not a shape, or no geometry: left as it is
        const SvgPresentation p = ReadSvgPaintTexts(child);

        std::unique_ptr<wxXmlNode> strokePath(stroke ? ClipGraphToPathElement(stroke.get(), masks, type) : nullptr);
        std::unique_ptr<wxXmlNode> fillPath(fill ? ClipGraphToPathElement(fill.get(), masks, type) : nullptr);
        if (strokePath) AddStrokePaint(strokePath.get(), p);
        if (fillPath) AddFillPaint(fillPath.get(), p);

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
    return true;
}

wxXmlNode* ClipGraphToPathElement(PolygonGraph* graph, const MaskGraphList& masks, int type) {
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
    const wxString d = GraphToSvgPathData(&result, 0.25, 1.0);
    if (d.empty()) return nullptr;
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "path");
    element->AddAttribute("d", d);
    return element;
}

wxString GraphToSvgPathData(PolygonGraph* graph, double tolerance, double threshold) {
    if (!graph) return wxString();
    VectorPath path;
    {
        ClipStageTimer timer(&ClipProfile::flatten);
        graph->ToPath(&path);
        if (path.commands.empty()) return wxString();
        path.SetBackData(true);
        path.FlattenWithBackData(tolerance);
        if (threshold != 0.0 || std::isnan(threshold)) path.FlattenEvenly(0.1);
    }
    ClipStageTimer timer(&ClipProfile::simplify);
    if (threshold != 0.0 || std::isnan(threshold)) path.Simplify(threshold);
    return wxString::FromUTF8(path.ToSvgPathData());
}
