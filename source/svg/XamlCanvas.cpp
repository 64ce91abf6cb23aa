#include "svg/XamlCanvas.h"

#include "svg/SvgNumber.h"
#include "svg/SvgPresentation.h"
#include "svg/SvgScale.h"
#include "svg/SvgShapeGraph.h"
#include "utilities/XmlText.h"

#include <wx/xml/xml.h>

#include <algorithm>

namespace {

wxXmlNode* NewElement(const wxString& name) {
    return new wxXmlNode(wxXML_ELEMENT_NODE, name);
}

wxString Pair(double x, double y, const wxString& separator = ",") {
    return FormatSvgNumber(x) + separator + FormatSvgNumber(y);
}

// x / size, with 0 for a zero size (a box without extent has no meaningful ratio).
double Ratio(double x, double size) {
    return size != 0.0 ? x / size : 0.0;
}

// A brush property element ("Path.Fill", "Ellipse.Stroke", ...) for a gradient reference, added
// only when the brush exists. A path's fill keeps its property element even without a brush.
// A gradient in user space takes the shape's coordinates at the output scale, from the corner
// the shape is placed at (an ellipse's or rectangle's Canvas.Left and Canvas.Top).
void AddGradientChild(wxXmlNode* element, const wxString& property, const wxString& id,
                      const SvgGradientList& gradients, bool keepEmpty, double scale, const wxString& opacity) {
    if (id.empty()) return;
    wxXmlNode* holder = NewElement(element->GetName() + "." + property);
    AppendXamlGradientBrush(holder, gradients, id, scale, ParseSvgNumber(element->GetAttribute(wxS("Canvas.Left"))),
                            ParseSvgNumber(element->GetAttribute(wxS("Canvas.Top"))), SvgOpacityValue(opacity));
    if (holder->GetChildren() || keepEmpty) {
        element->AddChild(holder);
    } else {
        delete holder;
    }
}

void AddTransform(wxXmlNode* element, const wxString& transform, double scale) {
    if (!transform.empty()) element->AddChild(CreateXamlRenderTransform(element->GetName(), transform, scale));
}

bool HasStroke(const SvgPresentation& p) {
    return (!p.stroke.empty() && p.stroke != wxS("none")) || !p.strokeGradientId.empty();
}

// The fill and stroke colours, each with its own opacity (handed down from the groups), and the
// stroke's settings; a shape with corners of any angle (a path, polygon or polyline) gets SVG's
// miter limit.
void AddPaint(wxXmlNode* element, const SvgPresentation& p, double scale, bool anyCorners) {
    if (!p.fill.empty() && p.fill != wxS("none"))
        element->AddAttribute(wxS("Fill"), XamlColourWithOpacity(p.fill, SvgOpacityValue(p.fillOpacity)));
    if (!p.stroke.empty() && p.stroke != wxS("none"))
        element->AddAttribute(wxS("Stroke"), XamlColourWithOpacity(p.stroke, SvgOpacityValue(p.strokeOpacity)));
    if (!p.strokeWidth.empty()) element->AddAttribute(wxS("StrokeThickness"), ScaleSvgLength(p.strokeWidth, scale));
    if (!p.lineCap.empty()) {
        element->AddAttribute(wxS("StrokeStartLineCap"), XamlLineCap(p.lineCap));
        element->AddAttribute(wxS("StrokeEndLineCap"), XamlLineCap(p.lineCap));
    }
    if (const wxString limit = HasStroke(p) && anyCorners ? XamlMiterLimit(p) : p.miterLimit; !limit.empty())
        element->AddAttribute(wxS("StrokeMiterLimit"), limit);
    if (!p.lineJoin.empty()) element->AddAttribute(wxS("StrokeLineJoin"), XamlLineJoin(p.lineJoin));
    double offset = 0.0;
    if (const std::vector<double> dashes = XamlDashes(p, offset); !dashes.empty()) {
        element->AddAttribute(wxS("StrokeDashArray"), XamlNumberList(dashes));
        if (offset != 0.0) element->AddAttribute(wxS("StrokeDashOffset"), FormatSvgNumber(offset));
        // Each dash ends as the line does (a shape's dashes end flat unless told).
        if (!p.lineCap.empty()) element->AddAttribute(wxS("StrokeDashCap"), XamlLineCap(p.lineCap));
    }
}

// The element's own opacity (a group's applies to its content as a whole).
void AddOpacity(wxXmlNode* element, const SvgPresentation& p) {
    if (!p.opacity.empty()) element->AddAttribute(wxS("Opacity"), p.opacity);
}

// Half the stroke width of a shape that has a stroke, else 0: WPF draws an ellipse's or a
// rectangle's stroke inside its box, SVG centres it on the outline, so the box grows by this much
// on each side (a shape without stroke keeps its box, whatever stroke width it inherits).
double HalfStrokeInBox(const SvgPresentation& p) {
    return HasStroke(p) ? (p.strokeWidth.empty() ? 1.0 : ParseSvgNumber(p.strokeWidth)) / 2.0 : 0.0;
}

// The box of a circle or ellipse, enlarged by half the stroke width, and its transform.
void AddEllipseBox(wxXmlNode* element, const wxXmlNode* child, const SvgPresentation& p, bool circle,
                   double scale) {
    const double cx = ParseSvgNumber(child->GetAttribute(wxS("cx")));
    const double cy = ParseSvgNumber(child->GetAttribute(wxS("cy")));
    const double half = HalfStrokeInBox(p);
    const double rx = ParseSvgNumber(child->GetAttribute(circle ? wxS("r") : wxS("rx"))) + half;
    const double ry = ParseSvgNumber(child->GetAttribute(circle ? wxS("r") : wxS("ry"))) + half;
    element->AddAttribute(wxS("Canvas.Left"), ScaleSvgLength(FormatSvgNumber(cx - rx), scale));
    element->AddAttribute(wxS("Canvas.Top"), ScaleSvgLength(FormatSvgNumber(cy - ry), scale));
    element->AddAttribute(wxS("Width"), ScaleSvgLength(FormatSvgNumber(2 * rx), scale));
    element->AddAttribute(wxS("Height"), ScaleSvgLength(FormatSvgNumber(2 * ry), scale));
    if (!p.transform.empty()) {
        AddTransform(element, p.transform, scale);
        element->AddAttribute(wxS("RenderTransformOrigin"), Pair(-Ratio(cx - rx, 2 * rx), -Ratio(cy - ry, 2 * ry), " "));
    }
}

void AddScaledAttribute(wxXmlNode* element, const wxChar* name, const wxXmlNode* child, const wxChar* svgName,
                        double scale) {
    const wxString value = child->GetAttribute(svgName);
    if (!value.empty()) element->AddAttribute(name, ScaleSvgLength(value, scale));
}

// The element for one child, or null when the child gives none.
wxXmlNode* ConvertChild(const wxXmlNode* child, double scale, const wxString& idSuffix,
                        const SvgGradientList& gradients, const SvgPresentation& inherited) {
    const wxString name = child->GetName();
    SvgPresentation p = InheritSvgPresentation(inherited, ReadSvgPresentation(child, idSuffix));
    wxXmlNode* element = nullptr;

    if (name == wxS("g")) {
        element = NewElement(wxS("Canvas"));
        AddTransform(element, p.transform, scale);
        SvgToXamlCanvas(child, element, scale, idSuffix, gradients, p);
        // A canvas has no fill or stroke of its own; its opacity applies to its content.
        AddOpacity(element, p);
        return element;
    }
    if (name == wxS("path")) {
        element = NewElement(wxS("Path"));
        const wxString d = child->GetAttribute(wxS("d"));
        if (!d.empty()) {
            element->AddAttribute(wxS("Data"), XamlPathData(d, p.fillRule, scale));
            AddGradientChild(element, wxS("Fill"), p.gradientId, gradients, true, scale, p.fillOpacity);
        }
        AddTransform(element, p.transform, scale);
    } else if (name == wxS("line")) {
        element = NewElement(wxS("Line"));
        AddScaledAttribute(element, wxS("X1"), child, wxS("x1"), scale);
        AddScaledAttribute(element, wxS("Y1"), child, wxS("y1"), scale);
        AddScaledAttribute(element, wxS("X2"), child, wxS("x2"), scale);
        AddScaledAttribute(element, wxS("Y2"), child, wxS("y2"), scale);
        AddTransform(element, p.transform, scale);
    } else if (name == wxS("polygon") || name == wxS("polyline")) {
        element = NewElement(name == wxS("polygon") ? "Polygon" : "Polyline");
        const wxString points = child->GetAttribute(wxS("points"));
        if (!points.empty()) element->AddAttribute(wxS("Points"), ScaleSvgPoints(points, scale));
        if (p.lineJoin.empty()) p.lineJoin = "miter";
        AddTransform(element, p.transform, scale);
    } else if (name == wxS("circle") || name == wxS("ellipse")) {
        const bool circle = name == wxS("circle");
        const wxChar* const required[] = {wxS("cx"), wxS("cy"), circle ? wxS("r") : wxS("rx"), circle ? wxS("r") : wxS("ry")};
        for (const wxChar* attribute : required) {
            if (child->GetAttribute(attribute).empty()) return nullptr;
        }
        element = NewElement(wxS("Ellipse"));
        AddEllipseBox(element, child, p, circle, scale);
    } else if (name == wxS("rect")) {
        element = NewElement(wxS("Rectangle"));
        const double half = HalfStrokeInBox(p);
        const auto grown = [&](const wxChar* name, const wxChar* svgName, double by) {
            const wxString value = child->GetAttribute(svgName);
            if (half == 0.0) AddScaledAttribute(element, name, child, svgName, scale);
            else if (!value.empty() || by < 0) element->AddAttribute(name, FormatSvgNumber((ParseSvgNumber(value) + by) * scale));
        };
        grown(wxS("Canvas.Left"), wxS("x"), -half);
        grown(wxS("Canvas.Top"), wxS("y"), -half);
        grown(wxS("Width"), wxS("width"), 2 * half);
        grown(wxS("Height"), wxS("height"), 2 * half);
        double rx = 0, ry = 0;
        SvgRectRadii(child->GetAttribute(wxS("rx")), child->GetAttribute(wxS("ry")), ParseSvgNumber(child->GetAttribute(wxS("width"))),
                     ParseSvgNumber(child->GetAttribute(wxS("height"))), rx, ry);
        // The radii round the outline the stroke is centred on, which WPF finds half a stroke
        // inside the box: they stay as they are.
        if (rx > 0 && ry > 0) {
            element->AddAttribute(wxS("RadiusX"), FormatSvgNumber(rx * scale));
            element->AddAttribute(wxS("RadiusY"), FormatSvgNumber(ry * scale));
        }
        if (!p.transform.empty()) {
            AddTransform(element, p.transform, scale);
            const double x = ParseSvgNumber(child->GetAttribute(wxS("x")));
            const double y = ParseSvgNumber(child->GetAttribute(wxS("y")));
            const double width = ParseSvgNumber(child->GetAttribute(wxS("width")));
            const double height = ParseSvgNumber(child->GetAttribute(wxS("height")));
            element->AddAttribute(wxS("RenderTransformOrigin"), Pair(-Ratio(x, width), -Ratio(y, height), " "));
        }
    } else {
        return nullptr;
    }
    if (name != wxS("path")) AddGradientChild(element, wxS("Fill"), p.gradientId, gradients, false, scale, p.fillOpacity);
    AddGradientChild(element, wxS("Stroke"), p.strokeGradientId, gradients, false, scale, p.strokeOpacity);
    AddPaint(element, p, scale, name == wxS("path") || name == wxS("polygon") || name == wxS("polyline"));
    AddOpacity(element, p);
    return element;
}

void AddGradientStops(wxXmlNode* brush, const SvgGradient& gradient) {
    for (const auto& stop : gradient.stops) {
        wxXmlNode* element = NewElement(wxS("GradientStop"));
        element->AddAttribute(wxS("Color"), XamlColour(stop->colour));
        element->AddAttribute(wxS("Offset"), FormatSvgNumber(stop->offset));
        brush->AddChild(element);
    }
}

}  // namespace

void SvgToXamlCanvas(const wxXmlNode* svgElement, wxXmlNode* xamlParent, double scale, const wxString& idSuffix,
                     const SvgGradientList& gradients, const SvgPresentation& inherited) {
    if (!svgElement || !xamlParent) return;
    XmlChildAppender children(xamlParent);
    for (const wxXmlNode* child = svgElement->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (wxXmlNode* element = ConvertChild(child, scale, idSuffix, gradients, inherited)) children.Append(element);
    }
}

void AppendXamlGradientBrush(wxXmlNode* parent, const SvgGradientList& gradients, const wxString& gradientId,
                             double absoluteScale, double originX, double originY, double opacity) {
    const SvgGradient* gradient = nullptr;
    for (const auto& g : gradients) {
        if (g->id == gradientId) {
            gradient = g.get();
            break;
        }
    }
    if (!parent || !gradient) return;

    const bool absolute = absoluteScale > 0.0 && gradient->units == wxS("userSpaceOnUse");
    const double s = absolute ? absoluteScale : 1.0;
    // Absolute points are the shape's own: from its origin, moved by the gradient's transform
    // when it has one, else directly.
    const bool moved = absolute && (originX != 0.0 || originY != 0.0);
    const double ox = moved && gradient->transform.empty() ? originX : 0.0;
    const double oy = moved && gradient->transform.empty() ? originY : 0.0;
    const auto At = [&](double x, double y) { return Pair(x - ox, y - oy); };
    const bool linear = gradient->kind != 2;
    const wxString name = linear ? "LinearGradientBrush" : "RadialGradientBrush";
    wxXmlNode* brush = NewElement(name);
    if (absolute) brush->AddAttribute(wxS("MappingMode"), "Absolute");
    if (opacity < 1.0) brush->AddAttribute(wxS("Opacity"), FormatSvgNumber(std::max(opacity, 0.0)));
    if (linear) {
        brush->AddAttribute(wxS("StartPoint"), At(gradient->x1 * s, gradient->y1 * s));
        brush->AddAttribute(wxS("EndPoint"), At(gradient->x2 * s, gradient->y2 * s));
    } else {
        // Absent centre and radius take the SVG defaults (50 %), an absent focus the centre.
        const double half = absolute ? 0.0 : 0.5;
        const double cx = gradient->present & SvgGradient::CX ? gradient->cx * s : half;
        const double cy = gradient->present & SvgGradient::CY ? gradient->cy * s : half;
        const double r = gradient->present & SvgGradient::R ? gradient->r * s : half;
        const double fx = gradient->present & SvgGradient::FX ? gradient->fx * s : cx;
        const double fy = gradient->present & SvgGradient::FY ? gradient->fy * s : cy;
        brush->AddAttribute(wxS("Center"), At(cx, cy));
        brush->AddAttribute(wxS("GradientOrigin"), At(fx, fy));
        brush->AddAttribute(wxS("RadiusX"), FormatSvgNumber(r));
        brush->AddAttribute(wxS("RadiusY"), FormatSvgNumber(r));
    }
    if (!gradient->transform.empty()) {
        wxXmlNode* holder = NewElement(name + ".Transform");
        wxXmlNode* matrix = NewElement(wxS("MatrixTransform"));
        wxString text = XamlMatrixText(gradient->transform, s, " ");
        if (std::vector<double> m = ParseSvgNumberList(text, 6); moved && m.size() == 6) {
            m[4] -= originX;
            m[5] -= originY;
            text = FormatSvgNumber(m[0]);
            for (size_t i = 1; i < 6; ++i) text += " " + FormatSvgNumber(m[i]);
        }
        matrix->AddAttribute(wxS("Matrix"), text);
        holder->AddChild(matrix);
        brush->AddChild(holder);
    }
    AddGradientStops(brush, *gradient);
    parent->AddChild(brush);
}

wxXmlNode* CreateXamlRenderTransform(const wxString& elementName, const wxString& transform, double scale) {
    wxXmlNode* holder = NewElement(elementName + ".RenderTransform");
    wxXmlNode* matrix = NewElement(wxS("MatrixTransform"));
    matrix->AddAttribute(wxS("Matrix"), XamlMatrixText(transform, scale, " "));
    holder->AddChild(matrix);
    return holder;
}
