/*
 * Converts an SVG element tree into WPF drawing elements, one level at a time. SvgToXamlDrawing
 * walks an element's children and merges each child's own presentation into the one inherited from
 * its ancestors. A group recurses into a new DrawingGroup; any other child becomes a
 * GeometryDrawing, with geometry from AddGeometry and brush and pen from AddBrushAndPen. Gradient
 * fills and strokes are looked up by id in the shared gradient list. A part that cannot be built
 * is left out while the rest of the conversion goes on.
 */
#include "svg/XamlDrawing.h"

#include "svg/SvgNumber.h"
#include "svg/SvgPresentation.h"
#include "svg/SvgScale.h"
#include "svg/SvgShapeGraph.h"
#include "svg/XamlCanvas.h"
#include "utilities/XmlText.h"

#include <string>

#include <wx/xml/xml.h>

namespace {

// The new node has no owner until it is added to a parent.
wxXmlNode* NewElement(const wxString& name) {
    return new wxXmlNode(wxXML_ELEMENT_NODE, name);
}

// Appends a chain of elements, each the only child of the one before; returns the last.
wxXmlNode* AppendChain(wxXmlNode* parent, std::initializer_list<const wxChar*> names) {
    for (const wxChar* name : names) {
        wxXmlNode* element = NewElement(name);
        parent->AddChild(element);
        parent = element;
    }
    return parent;
}

// A missing line or rect coordinate counts as 0 in SVG, so that value is scaled instead of an
// empty string.
wxString AttributeOrZero(const wxXmlNode* child, const wxChar* name) {
    const wxString value = child->GetAttribute(name);
    return value.empty() ? wxString("0") : value;
}

// The geometry of one shape, added to the drawing; nothing for shapes without usable geometry.
void AddGeometry(wxXmlNode* drawing, const wxXmlNode* child, double scale) {
    const wxString name = child->GetName();
    // Every length goes through ScaleSvgLength with the same scale.
    auto length = [&](const wxString& text) { return ScaleSvgLength(text, scale); };
    if (name == wxS("path")) {
        const wxString d = child->GetAttribute(wxS("d"));
        // The fill rule is read from the element itself and handed to XamlPathData with the data;
        // an empty d adds no geometry.
        if (!d.empty()) drawing->AddAttribute(wxS("Geometry"), XamlPathData(d, ReadSvgPresentation(child, "").fillRule, scale));
    } else if (name == wxS("line")) {
        wxXmlNode* line = AppendChain(drawing, {wxS("GeometryDrawing.Geometry"), wxS("GeometryGroup"), wxS("LineGeometry")});
        line->AddAttribute(wxS("StartPoint"), length(AttributeOrZero(child, wxS("x1"))) + wxS(",") +
                                             length(AttributeOrZero(child, wxS("y1"))));
        line->AddAttribute(wxS("EndPoint"), length(AttributeOrZero(child, wxS("x2"))) + wxS(",") +
                                           length(AttributeOrZero(child, wxS("y2"))));
    } else if (name == wxS("polygon") || name == wxS("polyline")) {
        // The first pair starts the figure, the remaining pairs are its segment's points.
        const std::string points = child->GetAttribute(wxS("points")).utf8_string();
        std::string x, y;
        // ReadSvgPointPair takes the first x,y pair and returns the rest: "0,0 10,0 10,10" gives
        // start 0,0 and remaining "10,0 10,10".
        const char* rest = ReadSvgPointPair(points.c_str(), x, y);
        const wxString remaining = wxString::FromUTF8(rest).Trim();
        // A figure needs a start point and at least one more point for its segment; otherwise no
        // geometry is added.
        if (x.empty() || y.empty() || remaining.empty()) return;
        wxXmlNode* figure = AppendChain(drawing, {wxS("GeometryDrawing.Geometry"), wxS("GeometryGroup"), wxS("PathGeometry"),
                                                  wxS("PathGeometry.Figures"), wxS("PathFigure")});
        figure->AddAttribute(wxS("StartPoint"), ScaleSvgPoints(wxString::FromUTF8(x + "," + y), scale));
        // Only a polygon closes back to its start; a polyline stays open.
        if (name == wxS("polygon")) figure->AddAttribute(wxS("IsClosed"), "True");
        wxXmlNode* segment = AppendChain(figure, {wxS("PathFigure.Segments"), wxS("PolyLineSegment")});
        segment->AddAttribute(wxS("Points"), ScaleSvgPoints(remaining, scale));
    } else if (name == wxS("circle") || name == wxS("ellipse")) {
        const bool circle = name == wxS("circle");
        const wxString cx = child->GetAttribute(wxS("cx")), cy = child->GetAttribute(wxS("cy"));
        const wxString rx = child->GetAttribute(circle ? wxS("r") : wxS("rx"));
        const wxString ry = child->GetAttribute(circle ? wxS("r") : wxS("ry"));
        // A circle reads r for both radii; if any centre or radius attribute is missing, no
        // geometry is added.
        if (cx.empty() || cy.empty() || rx.empty() || ry.empty()) return;
        wxXmlNode* ellipse =
            AppendChain(drawing, {wxS("GeometryDrawing.Geometry"), wxS("GeometryGroup"), wxS("EllipseGeometry")});
        ellipse->AddAttribute(wxS("Center"), length(cx) + wxS(",") + length(cy));
        ellipse->AddAttribute(wxS("RadiusX"), length(rx));
        ellipse->AddAttribute(wxS("RadiusY"), length(ry));
    } else if (name == wxS("rect")) {
        wxXmlNode* rect = AppendChain(drawing, {wxS("GeometryDrawing.Geometry"), wxS("GeometryGroup"), wxS("RectangleGeometry")});
        // x and y default to 0, while width and height are scaled as given.
        rect->AddAttribute(wxS("Rect"), length(AttributeOrZero(child, wxS("x"))) + wxS(",") + length(AttributeOrZero(child, wxS("y"))) +
                                       wxS(",") + length(child->GetAttribute(wxS("width"))) + wxS(",") +
                                       length(child->GetAttribute(wxS("height"))));
        double rx = 0, ry = 0;
        // SvgRectRadii settles the two corner radii from rx, ry and the rect's size in unscaled
        // units; they are multiplied by scale only when written.
        SvgRectRadii(child->GetAttribute(wxS("rx")), child->GetAttribute(wxS("ry")), ParseSvgNumber(child->GetAttribute(wxS("width"))),
                     ParseSvgNumber(child->GetAttribute(wxS("height"))), rx, ry);
        // A corner rounded on only one axis is written as a square corner.
        if (rx > 0 && ry > 0) {
            rect->AddAttribute(wxS("RadiusX"), FormatSvgNumber(rx * scale));
            rect->AddAttribute(wxS("RadiusY"), FormatSvgNumber(ry * scale));
        }
    }
}

// Adds the brush of the gradient id as "GeometryDrawing.Brush"; false when the list has no such
// record.
bool AddGradientBrush(wxXmlNode* drawing, const wxString& id, const SvgGradientList& gradients, double scale,
                      double opacity) {
    // Without an id there is no gradient fill, and the caller falls back to the plain fill colour.
    if (id.empty()) return false;
    // The holder is built detached and attached only once it holds a brush, so a missing gradient
    // record leaves no empty property element behind.
    wxXmlNode* holder = NewElement(wxS("GeometryDrawing.Brush"));
    AppendXamlGradientBrush(holder, gradients, id, scale, 0.0, 0.0, opacity);
    if (!holder->GetChildren()) {
        delete holder;
        return false;
    }
    drawing->AddChild(holder);
    return true;
}

// The brush and pen of a shape: its fill and stroke, each with its own opacity (handed down from
// the groups) times the shape's opacity; a shape with corners of any angle (a path, polygon or
// polyline) gets SVG's miter limit.
void AddBrushAndPen(wxXmlNode* drawing, const SvgPresentation& p, double scale, const SvgGradientList& gradients,
                    bool anyCorners) {
    // Opacities multiply: opacity 0.5 with fill-opacity 0.4 paints the fill at 0.2, while the
    // stroke gets 0.5 times its own opacity.
    const double opacity = SvgOpacityValue(p.opacity);
    const double fillOpacity = opacity * SvgOpacityValue(p.fillOpacity);
    const double strokeOpacity = opacity * SvgOpacityValue(p.strokeOpacity);

    // A named gradient that is not found falls back to the plain fill, black when unset; "none"
    // writes no Brush, so the shape is not filled.
    if (!AddGradientBrush(drawing, p.gradientId, gradients, scale, fillOpacity)) {
        const wxString fill = p.fill.empty() ? wxString("#000000") : p.fill;
        if (fill != wxS("none")) drawing->AddAttribute(wxS("Brush"), XamlColourWithOpacity(fill, fillOpacity));
    }

    // A stroke is drawn by a pen: with its colour, or with the brush of the gradient it names.
    wxXmlNode* strokeBrush = nullptr;
    if (!p.strokeGradientId.empty()) {
        strokeBrush = NewElement(wxS("Pen.Brush"));
        AppendXamlGradientBrush(strokeBrush, gradients, p.strokeGradientId, scale, 0.0, 0.0, strokeOpacity);
        // A named stroke gradient missing from the list means no pen at all, not a plain-coloured
        // one.
        if (!strokeBrush->GetChildren()) {
            delete strokeBrush;
            return;
        }
    } else if (p.stroke.empty() || p.stroke == wxS("none")) {
        return;
    }
    wxXmlNode* pen = AppendChain(drawing, {wxS("GeometryDrawing.Pen"), wxS("Pen")});
    if (strokeBrush) {
        pen->AddChild(strokeBrush);
    } else {
        pen->AddAttribute(wxS("Brush"), XamlColourWithOpacity(p.stroke, strokeOpacity));
    }
    // Without a stroke width no Thickness is written, and the pen keeps WPF's default.
    if (!p.strokeWidth.empty()) pen->AddAttribute(wxS("Thickness"), ScaleSvgLength(p.strokeWidth, scale));
    if (!p.lineCap.empty()) {
        // SVG has one line cap, so it is written for both ends.
        pen->AddAttribute(wxS("StartLineCap"), XamlLineCap(p.lineCap));
        pen->AddAttribute(wxS("EndLineCap"), XamlLineCap(p.lineCap));
    }
    // Shapes with corners take their value from XamlMiterLimit; other shapes copy only an explicit
    // miter limit.
    if (const wxString limit = anyCorners ? XamlMiterLimit(p) : p.miterLimit; !limit.empty())
        pen->AddAttribute(wxS("MiterLimit"), limit);
    if (!p.lineJoin.empty()) pen->AddAttribute(wxS("LineJoin"), XamlLineJoin(p.lineJoin));
    double offset = 0.0;
    // XamlDashes returns the pattern and sets offset; an empty pattern means a solid line with no
    // DashStyle.
    if (const std::vector<double> dashes = XamlDashes(p, offset); !dashes.empty()) {
        // Each dash ends as the line does (a pen's dashes end square unless told).
        pen->AddAttribute(wxS("DashCap"), XamlLineCap(p.lineCap));
        wxXmlNode* style = AppendChain(pen, {wxS("Pen.DashStyle"), wxS("DashStyle")});
        style->AddAttribute(wxS("Dashes"), XamlNumberList(dashes));
        if (offset != 0.0) style->AddAttribute(wxS("Offset"), FormatSvgNumber(offset));
    }
}

}  // namespace

void SvgToXamlDrawing(const wxXmlNode* svgElement, wxXmlNode* xamlParent, double scale, const wxString& idSuffix,
                      const SvgGradientList& gradients, const SvgPresentation& inherited) {
    // A null source or target converts nothing.
    if (!svgElement || !xamlParent) return;
    // Each converted child is handed to the appender in document order, which adds it under
    // xamlParent.
    XmlChildAppender children(xamlParent);
    for (const wxXmlNode* child = svgElement->GetChildren(); child; child = child->GetNext()) {
        // Text between elements is not a child drawing.
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE) continue;
        // The merged presentation is used here and also passed down to a group's children, because
        // drawing groups hand no paint down themselves.
        const SvgPresentation p = InheritSvgPresentation(inherited, ReadSvgPresentation(child, idSuffix));
        // The transform is scaled along with the coordinates, so its translation stays in output
        // units.
        const wxString transform = p.transform.empty() ? wxString() : XamlMatrixText(p.transform, scale, ",");

        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == wxS("g")) {
            wxXmlNode* group = NewElement(wxS("DrawingGroup"));
            if (!transform.empty()) group->AddAttribute(wxS("Transform"), transform);
            // The group's children are converted before its Opacity is added; the DrawingGroup
            // applies that opacity to all of them as a whole.
            SvgToXamlDrawing(child, group, scale, idSuffix, gradients, p);
            if (!p.opacity.empty()) group->AddAttribute(wxS("Opacity"), p.opacity);
            children.Append(group);
            continue;
        }

        wxXmlNode* drawing = NewElement(wxS("GeometryDrawing"));
        // Only element nodes get geometry; the brush and pen are added either way.
        if (child->GetType() == wxXML_ELEMENT_NODE) AddGeometry(drawing, child, scale);
        const wxString name = child->GetType() == wxXML_ELEMENT_NODE ? child->GetName() : wxString();
        // Paths, polygons and polylines can have corners of any angle, so their pen takes its
        // miter limit from XamlMiterLimit.
        AddBrushAndPen(drawing, p, scale, gradients, name == wxS("path") || name == wxS("polygon") || name == wxS("polyline"));
        if (transform.empty()) {
            children.Append(drawing);
        } else {
            // A GeometryDrawing has no Transform of its own, so a transformed shape is wrapped in
            // a DrawingGroup that carries it.
            wxXmlNode* group = NewElement(wxS("DrawingGroup"));
            group->AddAttribute(wxS("Transform"), transform);
            group->AddChild(drawing);
            children.Append(group);
        }
    }
}
