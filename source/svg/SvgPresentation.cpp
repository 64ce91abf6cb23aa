/*
 * Gathers the presentation texts of SVG elements and turns them into XAML values.
 * ReadSvgPaintTexts reads the attributes and then the style declarations, both through one table.
 * ReadSvgPresentation also separates gradient references from the paints. InheritSvgPresentation
 * fills a child's gaps from its ancestors. The Xaml functions convert single texts: colours,
 * dashes, miter limits, path data, caps, joins and matrices.
 */
#include "svg/SvgPresentation.h"

#include "svg/SvgAttributes.h"
#include "svg/SvgColour.h"
#include "svg/SvgMatrix.h"
#include "svg/SvgNumber.h"
#include "svg/SvgScale.h"
#include "utilities/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <wx/xml/xml.h>

namespace {

// Pairs a property name with the member it sets, so attributes and style declarations are read by
// the same table.
struct Field {
    const wxChar* name;
    wxString SvgPresentation::*text;
};

const Field kFields[] = {
    {wxS("fill-rule"), &SvgPresentation::fillRule},
    {wxS("fill"), &SvgPresentation::fill},
    {wxS("stroke"), &SvgPresentation::stroke},
    {wxS("stroke-width"), &SvgPresentation::strokeWidth},
    {wxS("stroke-linecap"), &SvgPresentation::lineCap},
    {wxS("stroke-miterlimit"), &SvgPresentation::miterLimit},
    {wxS("stroke-linejoin"), &SvgPresentation::lineJoin},
    {wxS("fill-opacity"), &SvgPresentation::fillOpacity},
    {wxS("stroke-opacity"), &SvgPresentation::strokeOpacity},
    {wxS("opacity"), &SvgPresentation::opacity},
    {wxS("stroke-dasharray"), &SvgPresentation::dashArray},
    {wxS("stroke-dashoffset"), &SvgPresentation::dashOffset},
    {wxS("transform"), &SvgPresentation::transform},
};

}  // namespace

SvgPresentation ReadSvgPaintTexts(const wxXmlNode* element) {
    SvgPresentation p;
    if (!element) return p;
    // An absent attribute gives an empty text.
    for (const Field& f : kFields) p.*f.text = element->GetAttribute(f.name);

    const wxString style = element->GetAttribute(wxS("style"));
    // Declarations are taken in turn until the first empty one, so "fill:red;;stroke:blue" never
    // reaches the stroke.
    for (int n = 0; !style.empty(); ++n) {
        const wxString declaration = GetDelimitedField(style, n, ';').Lower();
        if (declaration.empty()) break;
        wxString name, value;
        SplitAtFirst(declaration, ':', name, value);
        for (const Field& f : kFields) {
            // Unknown names are ignored. A later declaration of the same name overwrites an
            // earlier one.
            if (name == f.name) p.*f.text = value;
        }
    }
    return p;
}

namespace {

void TakeGradientReference(wxString& paint, wxString& id, const wxString& idSuffix) {
    // Texts shorter than "url(#" or without it leave the paint and the id unchanged.
    if (paint.length() < 5 || !paint.Contains(wxS("url(#"))) return;
    id = paint;
    // Removes every "url(#" and ")". Example: "url(#g1)" with suffix "_2" gives the id "g1_2" and
    // an empty paint.
    id.Replace(wxS("url(#"), "");
    id.Replace(wxS(")"), "");
    id += idSuffix;
    paint.clear();
}

}  // namespace

SvgPresentation ReadSvgPresentation(const wxXmlNode* element, const wxString& idSuffix) {
    SvgPresentation p = ReadSvgPaintTexts(element);
    TakeGradientReference(p.fill, p.gradientId, idSuffix);
    TakeGradientReference(p.stroke, p.strokeGradientId, idSuffix);
    return p;
}

SvgPresentation InheritSvgPresentation(const SvgPresentation& inherited, const SvgPresentation& own) {
    SvgPresentation p = own;
    // A paint is inherited only when the element has neither a colour nor a gradient of its own.
    if (p.fill.empty() && p.gradientId.empty()) {
        p.fill = inherited.fill;
        p.gradientId = inherited.gradientId;
    }
    if (p.stroke.empty() && p.strokeGradientId.empty()) {
        p.stroke = inherited.stroke;
        p.strokeGradientId = inherited.strokeGradientId;
    }
    for (auto field : {&SvgPresentation::strokeWidth, &SvgPresentation::lineCap, &SvgPresentation::lineJoin,
                       &SvgPresentation::miterLimit, &SvgPresentation::fillRule, &SvgPresentation::fillOpacity,
                       &SvgPresentation::strokeOpacity, &SvgPresentation::dashArray, &SvgPresentation::dashOffset}) {
        if ((p.*field).empty()) p.*field = inherited.*field;
    }
    return p;
}

double SvgOpacityValue(const wxString& opacity) {
    if (opacity.empty()) return 1.0;
    const double value = ParseSvgNumber(opacity);
    // Example: "1.5" gives 1, "-0.2" gives 0, and text without a number reads as 0.
    return value >= 1.0 ? 1.0 : value > 0.0 ? value : 0.0;
}

wxString XamlColour(const wxString& svgColour) {
    const wxString text = svgColour.Strip(wxString::both);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    uint32_t rgb = 0;
    float alpha = 1.0f;
    // currentColor is tested first because it is not a colour ReadSvgColour resolves here.
    if (IsSvgCurrentColour(utf8.data())) return "#000000";
    if (!ReadSvgColour(utf8.data(), &rgb, &alpha)) return svgColour;
    const bool shortHex = text.StartsWith(wxS("#")) && (text.length() == 4 || text.length() == 7);
    // Keywords containing "grey" are written out as hex even when the lookup knows them.
    const bool knownKeyword = LookupSvgColourKeyword(utf8.data(), &rgb) && !text.Lower().Contains(wxS("grey"));
    if (shortHex || knownKeyword) return svgColour;
    // Alpha is rounded here. Example: rgb(255,0,0) at alpha 0.5 gives 128, so "#80FF0000"; at
    // alpha 1 it gives "#FF0000".
    const int a = (int)std::lround(alpha * 255.0f);
    // Red is the lowest byte of rgb, so the bytes are taken low to high for RRGGBB.
    const wxString hex = wxString::Format("%02X%02X%02X", rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255);
    return a == 255 ? "#" + hex : wxString::Format("#%02X", a) + hex;
}

std::vector<double> XamlDashes(const SvgPresentation& p, double& offset) {
    offset = 0.0;
    std::vector<double> dashes = ParseSvgNumberList(p.dashArray, 64);
    const double width = p.strokeWidth.empty() ? 1.0 : ParseSvgNumber(p.strokeWidth);
    double total = 0.0;
    for (double dash : dashes) {
        // One negative or non-finite entry makes the whole stroke solid.
        if (dash < 0.0 || !std::isfinite(dash)) return {};
        total += dash;
    }
    if (!(total > 0.0) || !(width > 0.0)) return {};
    // An odd list is doubled. Example: "3 1 2" at width 2 becomes 3 1 2 3 1 2, then 1.5 0.5 1 1.5
    // 0.5 1.
    if (dashes.size() % 2) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    for (double& dash : dashes) {
        dash /= width;
        if (!std::isfinite(dash)) return {};  // a width too thin to measure by
    }
    // An empty offset reads as 0.
    offset = ParseSvgNumber(p.dashOffset) / width;
    if (!std::isfinite(offset)) offset = 0.0;
    return dashes;
}

wxString XamlMiterLimit(const SvgPresentation& p) {
    if (!p.miterLimit.empty()) return p.miterLimit;
    // The join text is mapped first, so any unknown join counts as mitred and gets "4".
    return XamlLineJoin(p.lineJoin) == wxS("Miter") ? wxString("4") : wxString();
}

wxString XamlNumberList(const std::vector<double>& numbers) {
    wxString text;
    // Each number goes through FormatSvgNumber, so the list never depends on the locale.
    for (double number : numbers) text += (text.empty() ? "" : " ") + FormatSvgNumber(number);
    return text;
}

wxString XamlColourWithOpacity(const wxString& svgColour, double opacity) {
    if (opacity >= 1.0) return XamlColour(svgColour);
    const wxString text = svgColour.Strip(wxString::both);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    uint32_t rgb = 0;
    float alpha = 1.0f;
    // currentColor leaves rgb at 0 and alpha at 1, which gives black. Unreadable text falls back
    // to XamlColour, which returns it unchanged.
    if (!IsSvgCurrentColour(utf8.data()) && !ReadSvgColour(utf8.data(), &rgb, &alpha)) return XamlColour(svgColour);
    // Truncated, as WPF's byte of a colour read back from a fraction would be.
    const int a = std::clamp(int(double(alpha) * std::max(opacity, 0.0) * 255.0), 0, 255);
    return wxString::Format("#%02X%02X%02X%02X", a, rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255);
}

wxString XamlPathData(const wxString& d, const wxString& fillRule, double scale) {
    const wxString data = ScaleSvgPathData(d, scale);
    // The check trims and lower-cases, so " EvenOdd " also counts as even-odd.
    return fillRule.Strip(wxString::both).Lower() == wxS("evenodd") ? data : "F1 " + data;
}

wxString XamlLineCap(const wxString& cap) {
    if (cap == wxS("round")) return "Round";
    if (cap == wxS("square")) return "Square";
    return "Flat";
}

wxString XamlLineJoin(const wxString& join) {
    if (join == wxS("bevel")) return "Bevel";
    if (join == wxS("round")) return "Round";
    return "Miter";
}

wxString XamlMatrixText(const wxString& transform, double scale, const wxString& separator) {
    float m[6];
    ParseSvgTransform(m, transform.utf8_str());
    wxString text;
    for (int i = 0; i < 6; ++i) {
        if (i) text += separator;
        // Only e and f, the translation, are scaled. The linear part is independent of the output
        // size.
        text += FormatSvgNumber(i >= 4 ? m[i] * scale : m[i]);
    }
    return text;
}
