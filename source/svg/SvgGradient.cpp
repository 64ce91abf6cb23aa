/*
 * Turns the linearGradient and radialGradient elements of a wx XML tree into owned SvgGradient
 * records, and writes such records back as new elements. CollectSvgGradients first indexes every
 * gradient element that has an id, at any depth, so that href references can be followed.
 * Collector then walks the root's children, descending only into "g" and "defs", and builds one
 * record per gradient it meets there. Each record keeps the coordinates it could read, one bit per
 * coordinate given, and its stops, borrowed along the href chain when it has none.
 * CopySvgGradients writes back only the present coordinates of each record's kind.
 */
#include "svg/SvgGradient.h"

#include "svg/SvgNumber.h"
#include "svg/SvgScale.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <wx/xml/xml.h>

std::unique_ptr<SvgGradientStop> SvgGradientStop::Clone() const {
    return std::make_unique<SvgGradientStop>(*this);
}

// SvgGradient can't be copied as a whole because stops holds unique_ptrs, so the fields are
// assigned one by one and each stop is cloned; the copy then owns stops of its own.
std::unique_ptr<SvgGradient> SvgGradient::Clone() const {
    auto copy = std::make_unique<SvgGradient>();
    copy->kind = kind;
    copy->id = id;
    copy->units = units;
    copy->transform = transform;
    copy->x1 = x1, copy->y1 = y1, copy->x2 = x2, copy->y2 = y2;
    copy->cx = cx, copy->cy = cy, copy->r = r, copy->fx = fx, copy->fy = fy;
    copy->present = present;
    for (const auto& stop : stops) copy->stops.push_back(stop->Clone());
    return copy;
}

namespace {

// A coordinate: a plain number, or a percentage read as a fraction.
double ReadCoordinate(const wxString& text) {
    // Every '%' is removed before reading, so "50%" gives 50 / 100 = 0.5; text without one is read
    // as a plain number.
    if (text.Contains("%")) {
        wxString digits = text;
        digits.Replace("%", "");
        return ParseSvgNumber(digits) / 100.0;
    }
    return ParseSvgNumber(text);
}

// A stop's offset, a length against 1 as the picture reads it: a percentage gives a fraction, a
// unit converts as any length does ("0.002in" is 0.192), and the result lies between 0 and 1.
double ReadStopOffset(const wxString& text) {
    const double offset = text.Contains("%") ? ReadCoordinate(text) : ParseSvgNumber(ScaleSvgLength(text, 1.0));
    // A non-finite result becomes 0 and anything else is clamped, so "150%" reads as 1.5 and is
    // stored as 1.
    return std::isfinite(offset) ? std::clamp(offset, 0.0, 1.0) : 0.0;
}

// The value of one entry of a style text ('stop-color:red;stop-opacity:1'), trimmed.
wxString StyleEntry(const wxString& style, const wxString& name) {
    // Only the first "name:" counts, with no space allowed before the colon; the value runs to the
    // next ';' or the end. For 'stop-color:red;stop-opacity:1' and "stop-opacity" it is "1"; a
    // missing name gives empty text.
    const size_t at = style.find(name + ":");
    if (at == wxString::npos) return wxString();
    wxString value = style.substr(at + name.length() + 1).BeforeFirst(';');
    return value.Trim(true).Trim(false);
}

// The caller lowercases the name first, which makes the match case-insensitive.
bool IsGradientName(const wxString& lowerName) {
    return lowerName == wxS("lineargradient") || lowerName == wxS("radialgradient");
}

// Every element child is read as a stop, whatever its name. Attributes win over the style text, an
// absent offset gives 0, and a child with no colour in either place is skipped. Stops are
// appended, so this also adds borrowed stops to a record.
void ReadStops(const wxXmlNode* element, SvgGradient& gradient) {
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        auto stop = std::make_unique<SvgGradientStop>();
        const wxString offset = child->GetAttribute("offset");
        stop->offset = offset.empty() ? 0.0 : ReadStopOffset(offset);
        const wxString style = child->GetAttribute("style");
        stop->colour = child->GetAttribute("stop-color");
        if (stop->colour.empty()) stop->colour = StyleEntry(style, "stop-color");
        stop->opacity = child->GetAttribute("stop-opacity");
        if (stop->opacity.empty()) stop->opacity = StyleEntry(style, "stop-opacity");
        if (!stop->colour.empty()) gradient.stops.push_back(std::move(stop));
    }
}

// xlink:href is preferred over href. Only a local "#id" gives a target; anything else gives empty
// text, which never matches because empty ids are not indexed.
wxString HrefTarget(const wxXmlNode* element) {
    wxString href = element->GetAttribute("xlink:href");
    if (href.empty()) href = element->GetAttribute("href");
    return href.StartsWith("#") ? href.Mid(1) : wxString();
}

// Depth-first, in document order, through every element (gradients included), so an href reaches
// the first element carrying that id.
void IndexGradients(const wxXmlNode* element, std::map<wxString, const wxXmlNode*>& byId) {
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (IsGradientName(child->GetName().Lower())) {
            const wxString id = child->GetAttribute("id");
            if (!id.empty() && !byId.count(id)) byId[id] = child;
        }
        IndexGradients(child, byId);
    }
}

// The caller's list and suffix are held by reference and must outlive the collector; byId is
// filled before Visit runs.
struct Collector {
    SvgGradientList& list;
    const wxString& suffix;
    const ViewRect* view;
    std::map<wxString, const wxXmlNode*> byId;

    void Gradient(const wxXmlNode* element, int kind) {
        auto gradient = std::make_unique<SvgGradient>();
        gradient->kind = kind;
        gradient->id = element->GetAttribute("id") + suffix;
        gradient->units = element->GetAttribute("gradientUnits");
        gradient->transform = element->GetAttribute("gradientTransform");
        // Index i pairs names[i] with values[i] and with bit 1 << i of present, the order of the
        // SvgGradient::Coordinate bits (x1 = 1 up to fy = 256).
        static const char* const names[9] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
        double* values[9] = {&gradient->x1, &gradient->y1, &gradient->x2, &gradient->y2, &gradient->cx,
                             &gradient->cy, &gradient->r,  &gradient->fx, &gradient->fy};
        for (int i = 0; i < 9; ++i) {
            const wxString text = element->GetAttribute(names[i]);
            if (text.empty()) continue;
            *values[i] = ReadCoordinate(text);
            gradient->present |= 1u << i;
        }
        // Bounding-box coordinates are fractions already.
        if (view && gradient->units == "userSpaceOnUse") {
            // A zero view side falls back to 1 to avoid division by zero. With a view 32 wide, x1
            // = 16 becomes 0.5; r and fx go over the width, fy over the height.
            const double width = view->width ? view->width : 1.0;
            const double height = view->height ? view->height : 1.0;
            gradient->x1 /= width, gradient->x2 /= width, gradient->cx /= width;
            gradient->r /= width, gradient->fx /= width;
            gradient->y1 /= height, gradient->y2 /= height, gradient->cy /= height, gradient->fy /= height;
        }
        ReadStops(element, *gradient);
        // A gradient without stops of its own borrows those of the gradient it refers to.
        const wxXmlNode* source = element;
        // At most eight href steps, which also bounds a cycle of references. The walk stops when
        // the target is not indexed or is the element itself; otherwise it reads the target's
        // stops and continues from there.
        for (int depth = 0; gradient->stops.empty() && depth < 8; ++depth) {
            auto found = byId.find(HrefTarget(source));
            if (found == byId.end() || found->second == source) break;
            source = found->second;
            ReadStops(source, *gradient);
        }
        if (!gradient->stops.empty()) list.push_back(std::move(gradient));
    }

    // Gradients outside "g" and "defs" are not collected, though IndexGradients still finds them
    // as href targets.
    void Visit(const wxXmlNode* element) {
        for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE) continue;
            const wxString name = child->GetName().Lower();
            if (name == wxS("g") || name == wxS("defs")) Visit(child);
            else if (name == wxS("lineargradient")) Gradient(child, 1);
            else if (name == wxS("radialgradient")) Gradient(child, 2);
        }
    }
};

}  // namespace

void CollectSvgGradients(const wxXmlDocument& document, SvgGradientList& list, const wxString& idSuffix,
                         const ViewRect* view) {
    const wxXmlNode* root = document.GetRoot();
    if (!root) return;
    Collector collector{list, idSuffix, view, {}};
    IndexGradients(root, collector.byId);
    collector.Visit(root);
}

// The factor applies only to user-space records, and the transform is rewritten only when the
// scale is not 1.
void CopySvgGradients(wxXmlNode* parent, const SvgGradientList& list, double scale) {
    for (const auto& gradient : list) {
        const bool userSpace = gradient->units == "userSpaceOnUse";
        const double factor = userSpace ? scale : 1.0;
        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, gradient->kind == 2 ? "radialGradient" : "linearGradient");
        element->AddAttribute("id", gradient->id);
        if (!gradient->units.empty()) element->AddAttribute("gradientUnits", gradient->units);
        if (!gradient->transform.empty())
            element->AddAttribute("gradientTransform", userSpace && scale != 1.0
                                                           ? ScaleSvgTransform(gradient->transform, scale)
                                                           : gradient->transform);
        struct Field {
            const char* name;
            double value;
            unsigned bit;
        };
        const Field linear[] = {{"x1", gradient->x1, SvgGradient::X1}, {"y1", gradient->y1, SvgGradient::Y1},
                                {"x2", gradient->x2, SvgGradient::X2}, {"y2", gradient->y2, SvgGradient::Y2}};
        const Field radial[] = {{"cx", gradient->cx, SvgGradient::CX}, {"cy", gradient->cy, SvgGradient::CY},
                                {"r", gradient->r, SvgGradient::R},    {"fx", gradient->fx, SvgGradient::FX},
                                {"fy", gradient->fy, SvgGradient::FY}};
        // Only the record's own kind of coordinates is written, and only those whose bit is set,
        // so an absent coordinate stays absent.
        if (gradient->kind == 2) {
            for (const Field& field : radial)
                if (gradient->present & field.bit)
                    element->AddAttribute(field.name, FormatSvgNumber(field.value * factor));
        } else {
            for (const Field& field : linear)
                if (gradient->present & field.bit)
                    element->AddAttribute(field.name, FormatSvgNumber(field.value * factor));
        }
        for (const auto& stop : gradient->stops) {
            auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "stop");
            node->AddAttribute("offset", FormatSvgNumber(stop->offset));
            node->AddAttribute("stop-color", stop->colour);
            if (!stop->opacity.empty()) node->AddAttribute("stop-opacity", stop->opacity);
            element->AddChild(node);
        }
        // The element is attached only once it is complete; AddChild hands the new nodes to the
        // tree.
        parent->AddChild(element);
    }
}
