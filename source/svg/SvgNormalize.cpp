#include "svg/SvgNormalize.h"

#include "svg/SvgScale.h"
#include "utilities/XmlText.h"

#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

namespace {

// The presentation attributes kept, in the order they are written.
enum Field {
    kId, kFillRule, kFill, kStroke, kStrokeWidth, kLineCap, kMiterLimit, kLineJoin,
    kOpacity, kFillOpacity, kStrokeOpacity, kTransform, kFieldCount
};
const char* const kFieldNames[kFieldCount] = {
    "id", "fill-rule", "fill", "stroke", "stroke-width", "stroke-linecap", "stroke-miterlimit",
    "stroke-linejoin", "opacity", "fill-opacity", "stroke-opacity", "transform"};

// Drops the duplicate-name suffix drawing programs append to ids: 'b_1_' becomes 'b'.
wxString CleanId(const wxString& id) {
    if (id.Freq('_') != 2) return id;
    const size_t first = id.find('_');
    if (first + 1 < id.length() && wxIsdigit(id[first + 1])) return id.Left(first);
    return id;
}

void ReadStyle(const wxString& style, wxString (&fields)[kFieldCount]) {
    // Entries are read up to the first empty one; names are compared in lower case.
    wxStringTokenizer entries(style, ";", wxTOKEN_RET_EMPTY_ALL);
    while (entries.HasMoreTokens()) {
        const wxString entry = entries.GetNextToken();
        if (entry.empty()) break;
        wxString name = entry.BeforeFirst(':').Trim(true).Trim(false).Lower();
        wxString value = entry.AfterFirst(':').Trim(true).Trim(false);
        if (!value.Contains("url(")) value.MakeLower();
        for (int i = kFillRule; i < kFieldCount; ++i) {
            if (name == kFieldNames[i]) fields[i] = value;
        }
    }
}

wxString AddSuffix(const wxString& paint, const wxString& suffix) {
    if (suffix.empty() || !paint.Contains("url(#")) return paint;
    wxString result = paint;
    result.Replace(")", suffix);
    return result + ")";
}

void AddScaled(wxXmlNode* element, const wxXmlNode* source, const char* const* names, double scale) {
    for (; *names; ++names) {
        const wxString value = source->GetAttribute(*names);
        if (!value.empty()) element->AddAttribute(*names, ScaleSvgLength(value, scale));
    }
}

}  // namespace

void NormalizeSvgShapes(const wxXmlNode* source, wxXmlNode* destination, double scale, const wxString& idSuffix) {
    XmlChildAppender children(destination);
    for (const wxXmlNode* child = source->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString name = child->GetName();
        if (name != "g" && name != "path" && name != "line" && name != "polygon" && name != "polyline" &&
            name != "circle" && name != "ellipse" && name != "rect")
            continue;

        wxString fields[kFieldCount];
        for (int i = 0; i < kFieldCount; ++i) fields[i] = child->GetAttribute(kFieldNames[i]);
        fields[kId] = CleanId(fields[kId]);
        ReadStyle(child->GetAttribute("style"), fields);
        fields[kFill] = AddSuffix(fields[kFill], idSuffix);
        fields[kStroke] = AddSuffix(fields[kStroke], idSuffix);

        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
        if (name == "g") {
            NormalizeSvgShapes(child, element, scale, idSuffix);
        } else if (name == "path") {
            const wxString d = child->GetAttribute("d");
            if (!d.empty()) element->AddAttribute("d", ScaleSvgPathData(d, scale));
        } else if (name == "line") {
            static const char* const names[] = {"x1", "y1", "x2", "y2", nullptr};
            AddScaled(element, child, names, scale);
        } else if (name == "polygon" || name == "polyline") {
            const wxString points = child->GetAttribute("points");
            if (!points.empty()) element->AddAttribute("points", ScaleSvgPoints(points, scale));
            if (fields[kLineJoin].empty()) fields[kLineJoin] = "miter";
        } else if (name == "circle") {
            static const char* const names[] = {"cx", "cy", "r", nullptr};
            AddScaled(element, child, names, scale);
        } else if (name == "ellipse") {
            static const char* const names[] = {"cx", "cy", "rx", "ry", nullptr};
            AddScaled(element, child, names, scale);
        } else {  // rect, corner radii included
            static const char* const names[] = {"x", "y", "width", "height", "rx", "ry", nullptr};
            AddScaled(element, child, names, scale);
        }

        if (fields[kId].empty()) {
            if (fields[kFill] == "#FFFFFF") fields[kId] = "b";
            else if (fields[kFill] == "#212121") fields[kId] = "c1";
        }
        for (int i = 0; i < kFieldCount; ++i) {
            if (fields[i].empty()) continue;
            wxString value = fields[i];
            if (i == kStrokeWidth) value = ScaleSvgLength(value, scale);
            else if (i == kTransform && scale != 1.0) value = ScaleSvgTransform(value, scale);
            element->AddAttribute(kFieldNames[i], value);
        }
        children.Append(element);
    }
}
