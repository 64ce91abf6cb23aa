#include "svg/SvgReaderForm.h"

#include "svg/SvgAttributes.h"
#include "svg/SvgImageHelpers.h"
#include "svg/SvgImageParser.h"
#include "svg/SvgNumber.h"
#include "svg/SvgParser.h"
#include "svg/SvgResolvedValues.h"
#include "utilities/XmlTree.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <wx/string.h>

namespace {

bool IsShapeName(std::string_view name) {
    return name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
           name == "polyline" || name == "polygon";
}

// Elements the parser reads for what they are; any other is read through, its content drawn where
// it stands.
bool IsReadElement(std::string_view name) {
    return name == "g" || name == "defs" || name == "svg" || name == "linearGradient" || name == "radialGradient" ||
           name == "stop" || name == "style" || IsShapeName(name);
}

// Whether a shape stands below the node outside "defs" (what a read-through element draws).
bool ContainsShape(const XmlNode& node) {
    for (const XmlNode* child = node.children; child; child = child->next)
        if (child->IsElement() && child->name != "defs" && (IsShapeName(child->name) || ContainsShape(*child)))
            return true;
    return false;
}

void MakeGroup(XmlTree& tree, XmlNode& node) {
    node.name = tree.Keep("g");
    node.attributes = node.lastAttribute = nullptr;
}

// The canvas attributes a nested svg element overwrites the root's with, as the parser reads them.
constexpr std::string_view kCanvasAttributes[] = {"width", "height", "viewBox", "preserveAspectRatio"};

// Gives the elements below node the structure the parser draws: read-through elements and nested
// svg elements become groups. Nothing inside "defs" or a shape is drawn, and nothing there changes.
void Restructure(XmlTree& tree, XmlNode& root, XmlNode& node) {
    for (XmlNode* child = node.children; child; child = child->next) {
        if (!child->IsElement()) continue;
        const std::string_view name = child->name;
        if (name == "defs" || IsShapeName(name)) continue;
        if (name == "svg") {
            for (std::string_view canvas : kCanvasAttributes) {
                const XmlAttribute* given = child->FindAttribute(canvas);
                if (given) tree.SetAttribute(&root, canvas, given->value);
                tree.DeleteAttribute(child, canvas);
            }
            // Its place is not read: its content stands in the root's canvas.
            tree.DeleteAttribute(child, "x");
            tree.DeleteAttribute(child, "y");
            child->name = tree.Keep("g");
        } else if (!IsReadElement(name) && ContainsShape(*child)) {
            MakeGroup(tree, *child);
        }
        Restructure(tree, root, *child);
    }
}

// True when the text is wholly a plain number (no unit) of the value the parser noted.
bool SamePlainNumber(std::string_view raw, const std::string& noted) {
    SvgLength length;
    if (!ReadSvgLength(std::string(raw).c_str(), &length) || length.unit != SvgUnitUser) return false;
    const double value = ParseSvgNumber(noted.c_str());
    return std::fabs(double(length.value) - value) <= 1e-5 * std::fmax(1.0, std::fabs(value));
}

bool IsGeometryName(std::string_view name) {
    static constexpr std::string_view kNames[] = {"x",  "y",  "width", "height", "rx", "ry", "cx",
                                                  "cy", "r",  "x1",    "y1",     "x2", "y2"};
    for (std::string_view known : kNames)
        if (name == known) return true;
    return false;
}

// Writes the values noted for an element into it: in place of the attributes that gave them, and,
// for a shape's geometry, added where the attribute was absent but the value is not its default 0.
void WriteNoted(XmlTree& tree, XmlNode& node, const std::vector<SvgResolvedValue>& values, bool shape) {
    for (const SvgResolvedValue& value : values) {
        XmlAttribute* attribute = node.FindAttribute(value.name);
        if (attribute) {
            if (!SamePlainNumber(attribute->value, value.text)) tree.SetValue(attribute, value.text);
        } else if (shape && IsGeometryName(value.name) && ParseSvgNumber(value.text.c_str()) != 0) {
            tree.AddAttribute(&node, value.name, value.text);
        }
    }
}

void WriteGradients(XmlTree& tree, XmlNode& node, const SvgResolvedValues& resolved) {
    for (XmlNode* child = node.children; child; child = child->next) {
        if (!child->IsElement()) continue;
        if (child->name == "linearGradient" || child->name == "radialGradient") {
            const std::string_view id = child->Attribute("id");
            for (const SvgResolvedValues::Gradient& gradient : resolved.gradients) {
                if (gradient.id != id) continue;
                for (const SvgResolvedValue& value : gradient.values) {
                    XmlAttribute* attribute = child->FindAttribute(value.name);
                    if (!attribute) tree.AddAttribute(child, value.name, value.text);
                    else if (attribute->value != value.text && !SamePlainNumber(attribute->value, value.text))
                        tree.SetValue(attribute, value.text);
                }
                break;
            }
        }
        WriteGradients(tree, *child, resolved);
    }
}

bool HasWholeViewBox(const XmlNode& root) {
    return ParseSvgNumberList(wxString::FromUTF8(root.Attribute("viewBox").data()), 4).size() == 4;
}

struct ImageDeleter {
    void operator()(SvgImage* image) const { DeleteSvgImage(image); }
};

}  // namespace

void WriteSvgReaderForm(XmlTree& tree) {
    XmlNode* root = tree.Root();
    if (!root || root->name != "svg") return;
    Restructure(tree, *root, *root);

    auto resolved = std::make_unique<SvgResolvedValues>();
    const std::function<void(XmlNode&)> noted = [&tree, &resolved, root](XmlNode& node) {
        if (&node == root || resolved->element.empty()) return;
        WriteNoted(tree, node, resolved->element, IsShapeName(node.name));
    };
    std::unique_ptr<SvgImage, ImageDeleter> image(ParseSvgTreeNoting(tree, *resolved, noted));
    if (!image) return;
    WriteGradients(tree, *root, *resolved);

    // The canvas: the size the root states, in plain numbers, and the viewBox it was fitted to.
    for (const auto& [name, value] : {std::pair<const char*, float>{"width", resolved->width}, {"height", resolved->height}}) {
        XmlAttribute* attribute = root->FindAttribute(name);
        std::string text;
        AppendSvgNumber(text, value);
        if (attribute && value > 0 && !SamePlainNumber(attribute->value, text)) tree.SetValue(attribute, text);
    }
    if (!HasWholeViewBox(*root) && resolved->view[2] > 0 && resolved->view[3] > 0) {
        std::string view;
        for (int i = 0; i < 4; ++i) {
            if (i > 0) view += ' ';
            AppendSvgNumber(view, resolved->view[i]);
        }
        tree.SetAttribute(root, "viewBox", view);
    }
}
