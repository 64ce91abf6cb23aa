/*
 * Reads the class rules of an SVG document's embedded style sheet into a map from class name to
 * declaration text, then walks every element below the root in document order and writes those
 * declarations, followed by the element's own "style" declarations, as plain attributes. The same
 * templates serve the toolkit's wxXmlNode tree and the compact XmlTree through overloaded
 * navigation functions and two attribute adapters of the same Get/Empty/Set/Delete shape. Rules
 * are all collected before the walk starts, so the walk only reads the map.
 */
#include "svg/SvgStyleSheet.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <wx/xml/xml.h>

#include "utilities/XmlTree.h"

namespace {

// The declarations of each class name (UTF-8), the first rule naming it winning.
using StyleRules = std::unordered_map<std::string, std::string>;

// The first text or CDATA child's content as UTF-8; any later text children are not read, and an
// element without one gives an empty string.
std::string TextContent(const wxXmlNode* element) {
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            return child->GetContent().utf8_string();
    }
    return std::string();
}

// The compact tree's version returns a view into the node's own content, valid only while that
// node is kept.
std::string_view TextContent(const XmlNode* element) {
    for (const XmlNode* child = element->children; child; child = child->next) {
        if (child->kind == XmlKind::kText || child->kind == XmlKind::kCdata) return child->content;
    }
    return std::string_view();
}

// The sheet without line breaks, tabs and /* ... */ comments (an unclosed comment ends it).
std::string CleanSheet(std::string_view sheet) {
    std::string out;
    out.reserve(sheet.size());
    for (size_t pos = 0; pos < sheet.size(); ++pos) {
        const char c = sheet[pos];
        if (c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '/' && pos + 1 < sheet.size() && sheet[pos + 1] == '*') {
            const size_t close = sheet.find("*/", pos + 2);
            if (close == std::string_view::npos) break;
            pos = close + 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Only spaces need trimming, since CleanSheet has already removed tabs and line breaks: "  .a "
// gives ".a".
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" ");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" ") + 1 - first);
}

// Reads the class rules of a sheet in one pass: each '{...}' block whose selector holds a '.'
// gives its declarations to every class name of the selector group ('.a, .b').
void ParseSheet(std::string_view text, StyleRules& rules) {
    const std::string sheet = CleanSheet(text);
    size_t pos = 0;
    for (;;) {
        const size_t open = sheet.find('{', pos);
        const size_t close = sheet.find('}', pos);
        if (open == std::string::npos || close == std::string::npos) break;
        if (close < open) {  // a stray '}' before the next rule
            pos = close + 1;
            continue;
        }
        // The dot is searched from the start of this rule, so only a '.' in the selector counts;
        // for "rect{opacity:0.5}" the dot lies after '{' and the block is skipped below.
        const size_t dot = sheet.find('.', pos);
        if (dot < open) {
            const std::string declarations = sheet.substr(open + 1, close - open - 1);
            // The selector text starts after the first dot, so "rect.a{...}" names class "a" and
            // ".a, .b " splits into "a" and " .b ", whose dot is removed below.
            const std::string selector = sheet.substr(dot + 1, open - dot - 1);
            size_t start = 0;
            // Using <= makes the loop read the piece after the last comma; start then becomes size
            // + 1 and the loop ends.
            while (start <= selector.size()) {
                size_t comma = selector.find(',', start);
                if (comma == std::string::npos) comma = selector.size();
                std::string name = Trimmed(selector.substr(start, comma - start));
                if (!name.empty() && name[0] == '.') name.erase(0, 1);
                // emplace never replaces an existing entry, so the first rule that names a class
                // keeps it.
                if (!name.empty()) rules.emplace(name, declarations);
                start = comma + 1;
            }
        } else if (dot == std::string::npos) {
            break;  // no class selector follows
        }
        pos = close + 1;
    }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Calls apply(name, value) for each 'name:value' of 'name:value;name:value' in turn, names and
// values trimmed, a trailing "!important" dropped, entries with an empty name or value skipped.
template <typename Apply>
void ForEachDeclaration(std::string_view declarations, Apply apply) {
    size_t start = 0;
    while (start < declarations.size()) {
        size_t end = declarations.find(';', start);
        if (end == std::string_view::npos) end = declarations.size();
        const std::string_view piece = declarations.substr(start, end - start);
        // A trailing ';' leaves start equal to the size, so it yields no empty extra piece.
        start = end + 1;
        const size_t colon = piece.find(':');
        const std::string_view name = Trim(piece.substr(0, colon));
        // A piece without a colon gets an empty value and is skipped below, as is ":red". For
        // "fill: red !important" the call gets "fill" and "red".
        std::string_view value = colon == std::string_view::npos ? std::string_view() : Trim(piece.substr(colon + 1));
        constexpr std::string_view kImportant = "!important";
        if (value.size() >= kImportant.size() && value.substr(value.size() - kImportant.size()) == kImportant) {
            value.remove_suffix(kImportant.size());
            while (!value.empty() && IsSpace(value.back())) value.remove_suffix(1);
        }
        if (!name.empty() && !value.empty()) apply(name, value);
    }
}

// Calls use(name) for each class name of a "class" attribute.
template <typename Use>
void ForEachClass(std::string_view classes, Use use) {
    // Runs of separators give empty pieces, skipped by the end > start test: "a  b" yields "a" and
    // "b".
    size_t start = 0;
    while (start < classes.size()) {
        size_t end = classes.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos) end = classes.size();
        if (end > start) use(classes.substr(start, end - start));
        start = end + 1;
    }
}

// The two document trees: the toolkit's and the compact one, with what the passes below need.
const wxXmlNode* FirstChild(const wxXmlNode* node) { return node->GetChildren(); }
const wxXmlNode* NextSibling(const wxXmlNode* node) { return node->GetNext(); }
wxXmlNode* FirstChild(wxXmlNode* node) { return node->GetChildren(); }
wxXmlNode* NextSibling(wxXmlNode* node) { return node->GetNext(); }
bool IsElementNode(const wxXmlNode* node) { return node->GetType() == wxXML_ELEMENT_NODE; }
bool NameIs(const wxXmlNode* node, const char* name) { return node->GetName() == name; }
// The compact tree's accessors return mutable nodes even from a const node, so both passes use the
// same pair.
XmlNode* FirstChild(const XmlNode* node) { return node->children; }
XmlNode* NextSibling(const XmlNode* node) { return node->next; }
bool IsElementNode(const XmlNode* node) { return node->IsElement(); }
bool NameIs(const XmlNode* node, const char* name) { return node->name == name; }

// Only the children of element are searched, plus the children of any "defs" among them. The first
// "style" at a level is parsed and ends the search of that level, so later siblings there are not
// read.
template <typename Node>
void CollectSvgStyleRules(const Node* element, StyleRules& rules) {
    for (const Node* child = FirstChild(element); child; child = NextSibling(child)) {
        if (!IsElementNode(child)) continue;
        if (NameIs(child, "defs")) {
            CollectSvgStyleRules(child, rules);
        } else if (NameIs(child, "style")) {
            ParseSheet(TextContent(child), rules);
            return;
        }
    }
}

// Attribute access and change on the toolkit's tree, by UTF-8 names and values.
struct ToolkitAttributes {
    // Names compared for every element, made once (a wxString from 8-bit text goes through the
    // locale's converter each time).
    const wxString kStyle{L"style"}, kClass{L"class"}, kStroke{L"stroke"}, kStrokeWidth{L"stroke-width"};

    std::string Get(const wxXmlNode* element, const wxString& name) const {
        return element->GetAttribute(name).utf8_string();
    }
    bool Empty(const wxXmlNode* element, const wxString& name) const { return element->GetAttribute(name).empty(); }
    // Deleting before adding replaces any earlier value and moves the attribute to the end of the
    // element's list.
    void Set(wxXmlNode* element, std::string_view name, std::string_view value) const {
        const wxString key = wxString::FromUTF8(name.data(), name.size());
        element->DeleteAttribute(key);
        element->AddAttribute(key, wxString::FromUTF8(value.data(), value.size()));
    }
    // Takes the literal "1.0" together with a prebuilt wxString name, so no name is converted.
    void Set(wxXmlNode* element, const wxString& name, const char* value) const {
        element->DeleteAttribute(name);
        element->AddAttribute(name, value);
    }
    void Delete(wxXmlNode* element, const wxString& name) const { element->DeleteAttribute(name); }
};

// The same on the compact tree.
struct TreeAttributes {
    // Changes go through the tree's own SetAttribute and DeleteAttribute rather than through the
    // node.
    XmlTree& tree;
    static constexpr std::string_view kStyle = "style", kClass = "class", kStroke = "stroke",
                                      kStrokeWidth = "stroke-width";

    std::string_view Get(const XmlNode* element, std::string_view name) const { return element->Attribute(name); }
    bool Empty(const XmlNode* element, std::string_view name) const { return element->Attribute(name).empty(); }
    void Set(XmlNode* element, std::string_view name, std::string_view value) const {
        tree.SetAttribute(element, name, value);
    }
    void Delete(XmlNode* element, std::string_view name) const { tree.DeleteAttribute(element, name); }
};

// Applies the rules and style attributes to every element below element, in document order.
template <typename Node, typename Attributes>
void ApplySvgStyleRules(Node* element, const StyleRules& rules, const Attributes& attributes) {
    // Builds a callback bound to one node, in the shape ForEachDeclaration calls.
    const auto setter = [&](Node* node) {
        return [&attributes, node](std::string_view name, std::string_view value) { attributes.Set(node, name, value); };
    };
    for (Node* child = FirstChild(element); child; child = NextSibling(child)) {
        if (!IsElementNode(child)) continue;
        // The toolkit adapter yields a std::string and the compact one a std::string_view into the
        // tree.
        const auto classes = attributes.Get(child, attributes.kClass);
        if (!classes.empty()) {
            bool applied = false;
            ForEachClass(classes, [&](std::string_view name) {
                const auto rule = rules.find(std::string(name));
                // Each later class overwrites properties set by an earlier one, so class="a b"
                // with a{fill:red} and b{fill:blue} ends with fill blue. A class whose rule is
                // empty is not counted as applied.
                if (rule != rules.end() && !rule->second.empty()) {
                    ForEachDeclaration(rule->second, setter(child));
                    applied = true;
                }
            });
            if (applied) attributes.Delete(child, attributes.kClass);
        }
        // Inline declarations are written after the class rules, so a property set in both takes
        // the inline value.
        const auto style = attributes.Get(child, attributes.kStyle);
        if (!style.empty()) {
            ForEachDeclaration(style, setter(child));
            attributes.Delete(child, attributes.kStyle);
        }
        // Runs after both passes, so a stroke set only by a rule or a style also receives the
        // default width.
        if (!attributes.Empty(child, attributes.kStroke) && attributes.Empty(child, attributes.kStrokeWidth))
            attributes.Set(child, attributes.kStrokeWidth, "1.0");
        // The root itself is never changed, because each call works on the children of the element
        // it is given.
        if (FirstChild(child)) ApplySvgStyleRules(child, rules, attributes);
    }
}

}  // namespace

// Does nothing for a document without a root; the rules are collected in full before any element
// is changed.
void InlineSvgStyleSheet(wxXmlDocument& document) {
    wxXmlNode* root = document.GetRoot();
    if (!root) return;
    StyleRules rules;
    CollectSvgStyleRules<wxXmlNode>(root, rules);
    ApplySvgStyleRules(root, rules, ToolkitAttributes());
}

// Same steps on the compact tree, its attribute changes made through the tree.
void InlineSvgStyleSheet(XmlTree& tree) {
    XmlNode* root = tree.Root();
    if (!root) return;
    StyleRules rules;
    CollectSvgStyleRules<XmlNode>(root, rules);
    ApplySvgStyleRules(root, rules, TreeAttributes{tree});
}
