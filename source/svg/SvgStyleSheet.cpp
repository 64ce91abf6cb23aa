#include "svg/SvgStyleSheet.h"

#include <vector>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

namespace {

struct StyleRules {
    std::vector<wxString> selectors;
    std::vector<wxString> declarations;
};

wxString TextContent(const wxXmlNode* element) {
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            return child->GetContent();
    }
    return wxString();
}

// Removes /* ... */ comments of a sheet.
wxString StripComments(const wxString& sheet) {
    wxString out;
    size_t pos = 0;
    while (pos < sheet.length()) {
        const size_t open = sheet.find("/*", pos);
        if (open == wxString::npos) {
            out += sheet.substr(pos);
            break;
        }
        out += sheet.substr(pos, open - pos);
        const size_t close = sheet.find("*/", open + 2);
        if (close == wxString::npos) break;
        pos = close + 2;
    }
    return out;
}

void ParseSheet(wxString sheet, StyleRules& rules) {
    sheet.Replace("\t", "");
    sheet.Replace("\r", "");
    sheet.Replace("\n", "");
    sheet = StripComments(sheet);
    while (true) {
        const size_t dot = sheet.find('.');
        const size_t open = sheet.find('{');
        const size_t close = sheet.find('}');
        if (dot == wxString::npos || open == wxString::npos || close == wxString::npos) break;
        if (close < open) {  // a stray '}' before the next rule
            sheet = sheet.substr(close + 1);
            continue;
        }
        const wxString selector =
            dot < open ? sheet.substr(dot + 1, open - dot - 1) : sheet.substr(dot + 1);
        const wxString declarations = sheet.substr(open + 1, close - open - 1);
        // A group of selectors ('.a, .b') gives one rule per class name.
        wxStringTokenizer names(selector, ",");
        while (names.HasMoreTokens()) {
            wxString name = names.GetNextToken().Strip(wxString::both);
            if (name.StartsWith(".")) name.Remove(0, 1);
            rules.selectors.push_back(name);
            rules.declarations.push_back(declarations);
        }
        sheet = sheet.substr(close + 1);
    }
}

void CollectSvgStyleRules(const wxXmlNode* element, StyleRules& rules) {
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == "defs") {
            CollectSvgStyleRules(child, rules);
        } else if (child->GetName() == "style") {
            ParseSheet(TextContent(child), rules);
            return;
        }
    }
}

void SetAttribute(wxXmlNode* element, const wxString& name, const wxString& value) {
    element->DeleteAttribute(name);
    element->AddAttribute(name, value);
}

// Applies 'name:value;name:value' to an element; names and values are trimmed.
void ApplyDeclarations(wxXmlNode* element, const wxString& declarations) {
    wxStringTokenizer pieces(declarations, ";", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens()) {
        const wxString piece = pieces.GetNextToken();
        wxString name = piece.BeforeFirst(':');
        wxString value = piece.AfterFirst(':');
        name.Trim(true).Trim(false);
        value.Trim(true).Trim(false);
        if (value.EndsWith("!important")) value = value.Left(value.length() - 10).Trim(true);
        if (!name.empty() && !value.empty()) SetAttribute(element, name, value);
    }
}

void ApplySvgStyleRules(wxXmlNode* element, const StyleRules& rules) {
    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString classes = child->GetAttribute("class");
        if (!classes.empty()) {
            bool applied = false;
            wxStringTokenizer names(classes, " \t\r\n");
            while (names.HasMoreTokens()) {
                const wxString name = names.GetNextToken();
                for (size_t i = 0; i < rules.selectors.size(); ++i) {
                    if (rules.selectors[i] != name) continue;
                    if (!rules.declarations[i].empty()) {
                        ApplyDeclarations(child, rules.declarations[i]);
                        applied = true;
                    }
                    break;
                }
            }
            if (applied) child->DeleteAttribute("class");
        }
        const wxString style = child->GetAttribute("style");
        if (!style.empty()) {
            ApplyDeclarations(child, style);
            child->DeleteAttribute("style");
        }
        if (!child->GetAttribute("stroke").empty() && child->GetAttribute("stroke-width").empty())
            SetAttribute(child, "stroke-width", "1.0");
        if (child->GetChildren()) ApplySvgStyleRules(child, rules);
    }
}

}  // namespace

void InlineSvgStyleSheet(wxXmlDocument& document) {
    wxXmlNode* root = document.GetRoot();
    if (!root) return;
    StyleRules rules;
    CollectSvgStyleRules(root, rules);
    ApplySvgStyleRules(root, rules);
}
