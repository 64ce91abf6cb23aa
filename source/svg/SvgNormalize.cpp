/*
 * Copies the drawable shapes of an SVG element tree into a destination node, with lengths scaled
 * and presentation values flattened into plain attributes. NormalizeSvgShapes walks the element
 * children of source and keeps g, path, line, polygon, polyline, circle, ellipse and rect,
 * recursing into g. For each one it builds a new element with scaled geometry, then writes the
 * presentation fields gathered from attributes and style, in Field order. Non-element nodes, other
 * element names and anything with display none are not copied.
 */
#include "svg/SvgNormalize.h"

#include "svg/SvgScale.h"
#include "utilities/XmlText.h"

#include <wx/tokenzr.h>
#include <wx/wxcrt.h>
#include <wx/xml/xml.h>

namespace {

// The presentation attributes kept, in the order they are written.
enum Field {
    // Field order is the order in which the attributes are written at the end. ReadStyle starts at
    // kFillRule, so a style entry can never set kId.
    kId, kFillRule, kFill, kStroke, kStrokeWidth, kLineCap, kMiterLimit, kLineJoin,
    kOpacity, kFillOpacity, kStrokeOpacity, kDashArray, kDashOffset, kTransform, kFieldCount
};
// Indexed by Field, so the entries must stay in enum order.
const wxString kFieldNames[kFieldCount] = {
    wxS("id"), wxS("fill-rule"), wxS("fill"), wxS("stroke"), wxS("stroke-width"), wxS("stroke-linecap"),
    wxS("stroke-miterlimit"), wxS("stroke-linejoin"), wxS("opacity"), wxS("fill-opacity"), wxS("stroke-opacity"),
    wxS("stroke-dasharray"), wxS("stroke-dashoffset"), wxS("transform")};

// Drops the duplicate-name suffix drawing programs append to ids: 'b_1_' becomes 'b'.
wxString CleanId(const wxString& id) {
    // Only ids with exactly two underscores are changed. 'b_1_' has its first '_' at 1 followed by
    // the digit '1', so Left(1) gives 'b'. 'a_b_' and 'b_1' are returned as they are.
    if (id.Freq('_') != 2) return id;
    const size_t first = id.find('_');
    if (first + 1 < id.length() && wxIsdigit(id[first + 1])) return id.Left(first);
    return id;
}

// Reads the style's presentation entries into the fields, and its "display" entry, which wins
// over the attribute.
void ReadStyle(const wxString& style, wxString (&fields)[kFieldCount], wxString& display) {
    // Entries are read up to the first empty one; names are compared in lower case.
    wxStringTokenizer entries(style, ";", wxTOKEN_RET_EMPTY_ALL);
    // Each matching entry overwrites the attribute value read before it, and a later entry with
    // the same name overwrites an earlier one.
    while (entries.HasMoreTokens()) {
        const wxString entry = entries.GetNextToken();
        if (entry.empty()) break;
        wxString name = entry.BeforeFirst(':').Trim(true).Trim(false).Lower();
        wxString value = entry.AfterFirst(':').Trim(true).Trim(false);
        // Values holding a url reference keep their case, so the referenced id is not altered.
        if (!value.Contains(wxS("url("))) value.MakeLower();
        for (int i = kFillRule; i < kFieldCount; ++i) {
            if (name == kFieldNames[i]) fields[i] = value;
        }
        if (name == wxS("display")) display = value;
    }
}

// Every ')' becomes the suffix and one ')' is added back. Example: "url(#g1)" with suffix "_2"
// gives "url(#g1_2)". An empty suffix or a paint without "url(#" is returned unchanged.
wxString AddSuffix(const wxString& paint, const wxString& suffix) {
    if (suffix.empty() || !paint.Contains(wxS("url(#"))) return paint;
    wxString result = paint;
    result.Replace(wxS(")"), suffix);
    return result + ")";
}

// names ends with a null pointer. Absent or empty attributes are not written, so the copy gains no
// value that the source lacked.
void AddScaled(wxXmlNode* element, const wxXmlNode* source, const wxChar* const* names, double scale) {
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
        if (name != wxS("g") && name != wxS("path") && name != wxS("line") && name != wxS("polygon") && name != wxS("polyline") &&
            name != wxS("circle") && name != wxS("ellipse") && name != wxS("rect"))
            continue;

        // Attribute values come first so that ReadStyle can override them.
        wxString fields[kFieldCount];
        for (int i = 0; i < kFieldCount; ++i) fields[i] = child->GetAttribute(kFieldNames[i]);
        fields[kId] = CleanId(fields[kId]);
        // An element that is not displayed draws nothing, its content included (a hidden layer).
        wxString display = child->GetAttribute(wxS("display")).Strip(wxString::both);
        ReadStyle(child->GetAttribute(wxS("style")), fields, display);
        // Skipping here, before any node is created, drops the whole hidden subtree.
        if (display == wxS("none")) continue;
        fields[kFill] = AddSuffix(fields[kFill], idSuffix);
        fields[kStroke] = AddSuffix(fields[kStroke], idSuffix);

        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
        if (name == wxS("g")) {
            // The group gets its children normalized with the same scale and suffix, and its own
            // presentation fields are still written below.
            NormalizeSvgShapes(child, element, scale, idSuffix);
        } else if (name == wxS("path")) {
            const wxString d = child->GetAttribute(wxS("d"));
            if (!d.empty()) element->AddAttribute(wxS("d"), ScaleSvgPathData(d, scale));
        } else if (name == wxS("line")) {
            static const wxChar* const names[] = {wxS("x1"), wxS("y1"), wxS("x2"), wxS("y2"), nullptr};
            AddScaled(element, child, names, scale);
        } else if (name == wxS("polygon") || name == wxS("polyline")) {
            const wxString points = child->GetAttribute(wxS("points"));
            if (!points.empty()) element->AddAttribute(wxS("points"), ScaleSvgPoints(points, scale));
            // Polygons and polylines with no line join from attribute or style get "miter" written
            // explicitly.
            if (fields[kLineJoin].empty()) fields[kLineJoin] = wxS("miter");
        } else if (name == wxS("circle")) {
            static const wxChar* const names[] = {wxS("cx"), wxS("cy"), wxS("r"), nullptr};
            AddScaled(element, child, names, scale);
        } else if (name == wxS("ellipse")) {
            static const wxChar* const names[] = {wxS("cx"), wxS("cy"), wxS("rx"), wxS("ry"), nullptr};
            AddScaled(element, child, names, scale);
        } else {  // rect, corner radii included
            static const wxChar* const names[] = {wxS("x"), wxS("y"), wxS("width"), wxS("height"), wxS("rx"), wxS("ry"), nullptr};
            AddScaled(element, child, names, scale);
        }

        // An element without an id may get one from its fill. This compares against the exact
        // upper-case text, so a style fill, which was lower-cased, never matches.
        if (fields[kId].empty()) {
            if (fields[kFill] == wxS("#FFFFFF")) fields[kId] = wxS("b");
            else if (fields[kFill] == wxS("#212121")) fields[kId] = wxS("c1");
        }
        for (int i = 0; i < kFieldCount; ++i) {
            if (fields[i].empty()) continue;
            wxString value = fields[i];
            // Widths, dash offsets and dash arrays are scaled along with the geometry. A transform
            // goes through ScaleSvgTransform only when the scale differs from 1, and is otherwise
            // written as read.
            if (i == kStrokeWidth || i == kDashOffset) value = ScaleSvgLength(value, scale);
            else if (i == kDashArray) value = ScaleSvgDashArray(value, scale);
            else if (i == kTransform && scale != 1.0) value = ScaleSvgTransform(value, scale);
            element->AddAttribute(kFieldNames[i], value);
        }
        // Elements are appended in source order, so the destination keeps the painting order of
        // the source.
        children.Append(element);
    }
}
