#include "svg/XamlDrawing.h"

#include "svg/SvgNumber.h"
#include "svg/SvgPresentation.h"
#include "svg/SvgScale.h"
#include "svg/SvgShapeGraph.h"
#include "svg/XamlCanvas.h"
#include "utilities/TextUtils.h"
#include "utilities/XmlText.h"

#include <string>

#include <wx/xml/xml.h>

namespace {

wxXmlNode* NewElement(const wxString& name) {
    return new wxXmlNode(wxXML_ELEMENT_NODE, name);
}

// Appends a chain of elements, each the only child of the one before; returns the last.
wxXmlNode* AppendChain(wxXmlNode* parent, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        wxXmlNode* element = NewElement(name);
        parent->AddChild(element);
        parent = element;
    }
    return parent;
}

wxString AttributeOrZero(const wxXmlNode* child, const char* name) {
    const wxString value = child->GetAttribute(name);
    return value.empty() ? wxString("0") : value;
}

// 255 for an empty text, else the opacity times 255, truncated and limited to 0..255.
int Alpha(const wxString& opacity) {
    const double value = ParseSvgNumber(opacity) * 255.0;
    if (value >= 255.0) return 255;
    if (!(value > 0.0)) return 0;
    return static_cast<int>(value);
}

wxString WithAlpha(const wxString& svgColour, int alpha) {
    const wxString colour = XamlColour(svgColour);
    if (alpha == 255) return colour;
    if (colour.length() == 9 && colour[0] == '#') {  // "#AARRGGBB": the colour's own alpha times the opacity
        unsigned long own = 255;
        colour.Mid(1, 2).ToULong(&own, 16);
        return wxString::Format("#%02X", (int)(own * alpha / 255)) + colour.Mid(3);
    }
    wxString result = ExpandShortHexColour(colour);
    result.Replace("#", wxString::Format("#%02X", alpha));
    return result;
}

// The geometry of one shape, added to the drawing; nothing for shapes without usable geometry.
void AddGeometry(wxXmlNode* drawing, const wxXmlNode* child, double scale) {
    const wxString name = child->GetName();
    auto length = [&](const wxString& text) { return ScaleSvgLength(text, scale); };
    if (name == "path") {
        const wxString d = child->GetAttribute("d");
        if (!d.empty()) drawing->AddAttribute("Geometry", XamlPathData(d, ReadSvgPresentation(child, "").fillRule, scale));
    } else if (name == "line") {
        wxXmlNode* line = AppendChain(drawing, {"GeometryDrawing.Geometry", "GeometryGroup", "LineGeometry"});
        line->AddAttribute("StartPoint", length(AttributeOrZero(child, "x1")) + "," +
                                             length(AttributeOrZero(child, "y1")));
        line->AddAttribute("EndPoint", length(AttributeOrZero(child, "x2")) + "," +
                                           length(AttributeOrZero(child, "y2")));
    } else if (name == "polygon" || name == "polyline") {
        // The first pair starts the figure, the remaining pairs are its segment's points.
        const std::string points = child->GetAttribute("points").utf8_string();
        std::string x, y;
        const char* rest = ReadSvgPointPair(points.c_str(), x, y);
        const wxString remaining = wxString::FromUTF8(rest).Trim();
        if (x.empty() || y.empty() || remaining.empty()) return;
        wxXmlNode* figure = AppendChain(drawing, {"GeometryDrawing.Geometry", "GeometryGroup", "PathGeometry",
                                                  "PathGeometry.Figures", "PathFigure"});
        figure->AddAttribute("StartPoint", ScaleSvgPoints(wxString::FromUTF8(x + "," + y), scale));
        if (name == "polygon") figure->AddAttribute("IsClosed", "True");
        wxXmlNode* segment = AppendChain(figure, {"PathFigure.Segments", "PolyLineSegment"});
        segment->AddAttribute("Points", ScaleSvgPoints(remaining, scale));
    } else if (name == "circle" || name == "ellipse") {
        const bool circle = name == "circle";
        const wxString cx = child->GetAttribute("cx"), cy = child->GetAttribute("cy");
        const wxString rx = child->GetAttribute(circle ? "r" : "rx");
        const wxString ry = child->GetAttribute(circle ? "r" : "ry");
        if (cx.empty() || cy.empty() || rx.empty() || ry.empty()) return;
        wxXmlNode* ellipse =
            AppendChain(drawing, {"GeometryDrawing.Geometry", "GeometryGroup", "EllipseGeometry"});
        ellipse->AddAttribute("Center", length(cx) + "," + length(cy));
        ellipse->AddAttribute("RadiusX", length(rx));
        ellipse->AddAttribute("RadiusY", length(ry));
    } else if (name == "rect") {
        wxXmlNode* rect = AppendChain(drawing, {"GeometryDrawing.Geometry", "GeometryGroup", "RectangleGeometry"});
        rect->AddAttribute("Rect", length(AttributeOrZero(child, "x")) + "," + length(AttributeOrZero(child, "y")) +
                                       "," + length(child->GetAttribute("width")) + "," +
                                       length(child->GetAttribute("height")));
        double rx = 0, ry = 0;
        SvgRectRadii(child->GetAttribute("rx"), child->GetAttribute("ry"), ParseSvgNumber(child->GetAttribute("width")),
                     ParseSvgNumber(child->GetAttribute("height")), rx, ry);
        if (rx > 0 && ry > 0) {
            rect->AddAttribute("RadiusX", FormatSvgNumber(rx * scale));
            rect->AddAttribute("RadiusY", FormatSvgNumber(ry * scale));
        }
    }
}

// Adds the brush of the gradient id as "GeometryDrawing.Brush"; false when the list has no such
// record.
bool AddGradientBrush(wxXmlNode* drawing, const wxString& id, const SvgGradientList& gradients, double scale) {
    if (id.empty()) return false;
    wxXmlNode* holder = NewElement("GeometryDrawing.Brush");
    AppendXamlGradientBrush(holder, gradients, id, scale);
    if (!holder->GetChildren()) {
        delete holder;
        return false;
    }
    drawing->AddChild(holder);
    return true;
}

void AddBrushAndPen(wxXmlNode* drawing, const SvgPresentation& p, double scale, const SvgGradientList& gradients) {
    int fillAlpha = 255, strokeAlpha = 255;
    if (!p.opacity.empty()) {
        fillAlpha = strokeAlpha = Alpha(p.opacity);
    } else if (!p.fillOpacity.empty()) {
        fillAlpha = Alpha(p.fillOpacity);
    } else if (!p.strokeOpacity.empty()) {
        strokeAlpha = Alpha(p.strokeOpacity);
    }

    if (!AddGradientBrush(drawing, p.gradientId, gradients, scale)) {
        const wxString fill = p.fill.empty() ? wxString("#000000") : p.fill;
        if (fill != "none") drawing->AddAttribute("Brush", WithAlpha(fill, fillAlpha));
    }

    // A stroke is drawn by a pen: with its colour, or with the brush of the gradient it names.
    wxXmlNode* strokeBrush = nullptr;
    if (!p.strokeGradientId.empty()) {
        strokeBrush = NewElement("Pen.Brush");
        AppendXamlGradientBrush(strokeBrush, gradients, p.strokeGradientId, scale);
        if (!strokeBrush->GetChildren()) {
            delete strokeBrush;
            return;
        }
    } else if (p.stroke.empty() || p.stroke == "none") {
        return;
    }
    wxXmlNode* pen = AppendChain(drawing, {"GeometryDrawing.Pen", "Pen"});
    if (strokeBrush) {
        pen->AddChild(strokeBrush);
    } else {
        pen->AddAttribute("Brush", WithAlpha(p.stroke, strokeAlpha));
    }
    if (!p.strokeWidth.empty()) pen->AddAttribute("Thickness", ScaleSvgLength(p.strokeWidth, scale));
    if (!p.lineCap.empty()) {
        pen->AddAttribute("StartLineCap", XamlLineCap(p.lineCap));
        pen->AddAttribute("EndLineCap", XamlLineCap(p.lineCap));
    }
    if (!p.miterLimit.empty()) pen->AddAttribute("MiterLimit", p.miterLimit);
    if (!p.lineJoin.empty()) pen->AddAttribute("LineJoin", XamlLineJoin(p.lineJoin));
}

}  // namespace

void SvgToXamlDrawing(const wxXmlNode* svgElement, wxXmlNode* xamlParent, double scale, const wxString& idSuffix,
                      const SvgGradientList& gradients, const SvgPresentation& inherited) {
    if (!svgElement || !xamlParent) return;
    XmlChildAppender children(xamlParent);
    for (const wxXmlNode* child = svgElement->GetChildren(); child; child = child->GetNext()) {
        // Text between elements is not a child drawing.
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE) continue;
        const SvgPresentation p = InheritSvgPresentation(inherited, ReadSvgPresentation(child, idSuffix));
        const wxString transform = p.transform.empty() ? wxString() : XamlMatrixText(p.transform, scale, ",");

        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "g") {
            wxXmlNode* group = NewElement("DrawingGroup");
            if (!transform.empty()) group->AddAttribute("Transform", transform);
            SvgToXamlDrawing(child, group, scale, idSuffix, gradients, p);
            const wxString& opacity = EffectiveOpacityText(p);
            if (!opacity.empty()) group->AddAttribute("Opacity", opacity);
            children.Append(group);
            continue;
        }

        wxXmlNode* drawing = NewElement("GeometryDrawing");
        if (child->GetType() == wxXML_ELEMENT_NODE) AddGeometry(drawing, child, scale);
        AddBrushAndPen(drawing, p, scale, gradients);
        if (transform.empty()) {
            children.Append(drawing);
        } else {
            wxXmlNode* group = NewElement("DrawingGroup");
            group->AddAttribute("Transform", transform);
            group->AddChild(drawing);
            children.Append(group);
        }
    }
}
