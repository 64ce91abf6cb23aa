#pragma once
// Compact one-line form of an XML element tree for the XAML and composition tests:
// Name{attr=value attr=value}(Child{...} Child{...}).

#include "SvgTestXml.h"

#include <string>
#include <wx/xml/xml.h>

namespace svgtest {

inline std::string Tree(const wxXmlNode* node) {
    if (!node) return "<null>";
    std::string out = node->GetName().utf8_string();
    const std::string attributes = Attributes(node);
    if (!attributes.empty()) out += "{" + attributes + "}";
    std::string children;
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
        if (c->GetType() != wxXML_ELEMENT_NODE) continue;
        if (!children.empty()) children += ' ';
        children += Tree(c);
    }
    if (!children.empty()) out += "(" + children + ")";
    return out;
}

/// The trees of all element children of a node, separated by blanks.
inline std::string Children(const wxXmlNode* node) {
    std::string out;
    for (const wxXmlNode* c = node ? node->GetChildren() : nullptr; c; c = c->GetNext()) {
        if (c->GetType() != wxXML_ELEMENT_NODE) continue;
        if (!out.empty()) out += ' ';
        out += Tree(c);
    }
    return out;
}

}  // namespace svgtest
