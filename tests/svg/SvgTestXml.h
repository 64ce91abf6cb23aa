#pragma once
// Small helpers of the SVG tests: parse XML text, write a node back, list attributes in order.

#include <string>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace svgtest {

inline bool Parse(wxXmlDocument& document, const std::string& text) {
    wxStringInputStream input(wxString::FromUTF8(text.c_str()));
    return document.Load(input, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES) && document.GetRoot();
}

/// "name=value name=value" of an element's attributes in their order.
inline std::string Attributes(const wxXmlNode* node) {
    std::string out;
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
        if (!out.empty()) out += ' ';
        out += a->GetName().utf8_string() + "=" + a->GetValue().utf8_string();
    }
    return out;
}

/// The n-th element child (0-based) of a node, or null.
inline wxXmlNode* Child(const wxXmlNode* node, int index) {
    for (wxXmlNode* c = node ? node->GetChildren() : nullptr; c; c = c->GetNext())
        if (c->GetType() == wxXML_ELEMENT_NODE && index-- == 0) return c;
    return nullptr;
}

/// The whole document as text, indented by two.
inline std::string Text(const wxXmlDocument& document) {
    wxStringOutputStream output;
    document.Save(output, 2);
    return output.GetString().utf8_string();
}

}  // namespace svgtest
