#include "svg/IconDocument.h"

#include "platform/Text.h"
#include "svg/SvgStyleSheet.h"
#include "utilities/FileUtils.h"
#include "utilities/XmlText.h"
#include "utilities/ZlibBlock.h"

#include <string>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace {

// Reads the rest of an open file.
bool ReadFileToEnd(wxFile& file, std::string& data) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = file.Read(buffer, sizeof buffer);
        if (got == wxInvalidOffset) return false;
        if (got == 0) return true;
        data.append(buffer, size_t(got));
    }
}

// Presentation attributes that children inherit from the root.
const char* const kInheritedPaint[] = {"fill",           "fill-rule",         "fill-opacity",
                                       "stroke",         "stroke-width",      "stroke-linecap",
                                       "stroke-linejoin", "stroke-miterlimit", "stroke-opacity"};

}  // namespace

void HandDownRootPaint(wxXmlNode* root) {
    for (const char* name : kInheritedPaint) {
        const wxString value = root->GetAttribute(name);
        if (value.empty()) continue;
        for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() == wxXML_ELEMENT_NODE && !child->HasAttribute(name))
                child->AddAttribute(name, value);
        }
    }
}

namespace {

bool IsShape(const wxString& lowerName) {
    static const char* const shapes[] = {"rect", "circle", "ellipse", "line", "polyline",
                                         "polygon", "path", "text", "image"};
    for (const char* shape : shapes)
        if (lowerName == shape) return true;
    return false;
}

bool HasPaint(const wxString& value) { return !value.empty() && value != "none"; }

}  // namespace

void AddDefaultFills(wxXmlNode* element) {
    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (IsShape(child->GetName().Lower())) {
            const wxString fill = child->GetAttribute("fill").Lower();
            const wxString stroke = child->GetAttribute("stroke").Lower();
            const wxString style = child->GetAttribute("style").Lower();
            bool hasFill = HasPaint(fill);
            bool hasStroke = HasPaint(stroke);
            if (!style.empty()) {
                hasFill = hasFill || style.Contains("fill:");
                hasStroke = hasStroke || style.Contains("stroke:");
            }
            // A shape whose fill is "none" keeps it (an invisible frame stays invisible).
            if (!hasFill && !hasStroke && !child->HasAttribute("fill")) child->AddAttribute("fill", "#000000");
        }
        if (child->GetChildren()) AddDefaultFills(child);
    }
}

bool ParseIconText(const char* data, size_t length, wxXmlDocument& document) {
    wxString text = platform::DecodeText(data, length);
    // The bytes are decoded already: drop the declaration so its encoding is not applied again.
    wxString trimmed = text;
    trimmed.Trim(false);
    if (trimmed.StartsWith("<?xml")) {
        const size_t end = trimmed.find("?>");
        if (end == wxString::npos) return false;
        text = trimmed.Mid(end + 2);
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return ParseXmlText(utf8.data(), utf8.length(), document, "UTF-8") && document.GetRoot();
}

bool IconDocumentTooLarge(const wxString& path, unsigned long long size) {
    if (size <= kMaxIconDocument) return false;
    wxLogWarning("The icon '%s' is too large to draw (%s; at most %s).", path,
                 wxFileName::GetHumanReadableSize(wxULongLong(size)),
                 wxFileName::GetHumanReadableSize(wxULongLong(kMaxIconDocument)));
    return true;
}

bool LoadIconDocument(const wxString& path, wxXmlDocument& document) {
    if (!FileExists(path)) return false;
    if (GetImageFileType(path) == IMAGE_FILE_VMVI) {
        std::string data;
        {
            wxLogNull quiet;
            if (!ReadVmviFile(path, data) || data.empty()) return false;
        }
        if (IconDocumentTooLarge(path, data.size())) return false;
        if (!ParseIconText(data.data(), data.size(), document)) return false;
    } else {
        const wxULongLong size = wxFileName::GetSize(path);
        if (size == wxInvalidSize || IconDocumentTooLarge(path, size.GetValue())) return false;
        std::string data;
        {
            wxLogNull quiet;
            wxFile file;
            if (!file.Open(path) || !ReadFileToEnd(file, data)) return false;
        }
        if (!ParseXmlText(data.data(), data.size(), document) || !document.GetRoot()) return false;
    }
    wxXmlNode* root = document.GetRoot();
    if (root->GetName() != "svg") return false;
    HandDownRootPaint(root);
    InlineSvgStyleSheet(document);
    AddDefaultFills(root);
    return true;
}
