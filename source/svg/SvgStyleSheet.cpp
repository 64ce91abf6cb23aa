#include "svg/SvgStyleSheet.h"

#include <string>
#include <unordered_map>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

namespace {

// The declarations of each class name, the first rule naming it winning.
using StyleRules = std::unordered_map<std::string, wxString>;

wxString TextContent(const wxXmlNode* element) {
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            return child->GetContent();
    }
    return wxString();
}

// The sheet without line breaks, tabs and /* ... */ comments (an unclosed comment ends it).
std::string CleanSheet(const std::string& sheet) {
    std::string out;
    out.reserve(sheet.size());
    for (size_t pos = 0; pos < sheet.size(); ++pos) {
        const char c = sheet[pos];
        if (c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '/' && pos + 1 < sheet.size() && sheet[pos + 1] == '*') {
            const size_t close = sheet.find("*/", pos + 2);
            if (close == std::string::npos) break;
            pos = close + 1;
            continue;
        }
        out += c;
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" ");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" ") + 1 - first);
}

// Reads the class rules of a sheet in one pass: each '{...}' block whose selector holds a '.'
// gives its declarations to every class name of the selector group ('.a, .b').
void ParseSheet(const wxString& text, StyleRules& rules) {
    const std::string sheet = CleanSheet(text.utf8_string());
    size_t pos = 0;
    for (;;) {
        const size_t open = sheet.find('{', pos);
        const size_t close = sheet.find('}', pos);
        if (open == std::string::npos || close == std::string::npos) break;
        if (close < open) {  // a stray '}' before the next rule
            pos = close + 1;
            continue;
        }
        const size_t dot = sheet.find('.', pos);
        if (dot < open) {
            const wxString declarations = wxString::FromUTF8(sheet.data() + open + 1, close - open - 1);
            const std::string selector = sheet.substr(dot + 1, open - dot - 1);
            size_t start = 0;
            while (start <= selector.size()) {
                size_t comma = selector.find(',', start);
                if (comma == std::string::npos) comma = selector.size();
                std::string name = Trimmed(selector.substr(start, comma - start));
                if (!name.empty() && name[0] == '.') name.erase(0, 1);
                if (!name.empty()) rules.emplace(name, declarations);
                start = comma + 1;
            }
        } else if (dot == std::string::npos) {
            break;  // no class selector follows
        }
        pos = close + 1;
    }
}

// Names compared for every element, made once (a wxString from 8-bit text goes through the
// locale's converter each time).
const wxString kDefs(L"defs"), kStyle(L"style"), kClass(L"class"), kStroke(L"stroke"), kStrokeWidth(L"stroke-width");

void CollectSvgStyleRules(const wxXmlNode* element, StyleRules& rules) {
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == kDefs) {
            CollectSvgStyleRules(child, rules);
        } else if (child->GetName() == kStyle) {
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
        const wxString classes = child->GetAttribute(kClass);
        if (!classes.empty()) {
            bool applied = false;
            wxStringTokenizer names(classes, " \t\r\n");
            while (names.HasMoreTokens()) {
                const auto rule = rules.find(names.GetNextToken().utf8_string());
                if (rule != rules.end() && !rule->second.empty()) {
                    ApplyDeclarations(child, rule->second);
                    applied = true;
                }
            }
            if (applied) child->DeleteAttribute(kClass);
        }
        const wxString style = child->GetAttribute(kStyle);
        if (!style.empty()) {
            ApplyDeclarations(child, style);
            child->DeleteAttribute(kStyle);
        }
        if (!child->GetAttribute(kStroke).empty() && child->GetAttribute(kStrokeWidth).empty())
            SetAttribute(child, kStrokeWidth, "1.0");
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
