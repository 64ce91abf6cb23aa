#include "svg/IconDocument.h"

#include "platform/Text.h"
#include "svg/SvgColour.h"
#include "svg/SvgStyleSheet.h"
#include "utilities/FileUtils.h"
#include "utilities/XmlText.h"
#include "utilities/ZlibBlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <wx/filename.h>
#include <utility>
#include <vector>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace {

// The whole of a regular file of at most kMaxIconDocument bytes (a larger one is refused with a
// warning naming it); false when it cannot be opened or read.
bool ReadPlainFile(const wxString& path, std::string& data) {
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              !IconDocumentTooLarge(path, static_cast<unsigned long long>(st.st_size));
    if (ok) {
        data.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        for (;;) {
            if (got == data.size()) data.resize(data.size() + 4096);  // the file grew meanwhile
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += size_t(n);
        }
        data.resize(got);
    }
    ::close(fd);
    return ok;
}

// Names the passes compare for every element, made once: a wxString made from 8-bit text goes
// through the locale's converter each time, which cost more than the rest of the passes.
const wxString kFill(L"fill"), kStroke(L"stroke"), kStyle(L"style"), kColor(L"color"), kNone(L"none");
const wxString kFillEntry(L"fill:"), kStrokeEntry(L"stroke:");

// Presentation attributes that children inherit from the root.
const wxString kInheritedPaint[] = {L"fill",           L"fill-rule",         L"fill-opacity",
                                    L"stroke",         L"stroke-width",      L"stroke-linecap",
                                    L"stroke-linejoin", L"stroke-miterlimit", L"stroke-opacity"};

}  // namespace

void HandDownRootPaint(wxXmlNode* root) {
    for (const wxString& name : kInheritedPaint) {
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
    static const wxString shapes[] = {L"rect", L"circle", L"ellipse", L"line", L"polyline",
                                      L"polygon", L"path", L"text", L"image"};
    for (const wxString& shape : shapes)
        if (lowerName == shape) return true;
    return false;
}

bool HasPaint(const wxString& value) { return !value.empty() && value != kNone; }

// Visits the elements below parent in document order without recursion, handing each the state its
// parent's visit returned (start for parent's children): visit(element, inherited) -> own state.
template <typename State, typename Visit>
void WalkElements(wxXmlNode* parent, State start, Visit visit) {
    std::vector<std::pair<wxXmlNode*, State>> pending;
    pending.emplace_back(parent->GetChildren(), std::move(start));
    while (!pending.empty()) {
        wxXmlNode* node = pending.back().first;
        if (!node) {
            pending.pop_back();
            continue;
        }
        pending.back().first = node->GetNext();
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        State own = visit(node, pending.back().second);
        if (node->GetChildren()) pending.emplace_back(node->GetChildren(), std::move(own));
    }
}

}  // namespace

void AddDefaultFills(wxXmlNode* element) {
    // What a shape inherits: whether an ancestor set a fill (any value, "none" included) or a
    // visible stroke. Walked with an explicit stack so that deep nesting cannot exhaust the stack.
    struct Inherited {
        bool fillSet;
        bool stroke;
    };
    auto paintOf = [](const wxXmlNode* node, Inherited inherited) {
        const wxString style = node->GetAttribute(kStyle).Lower();
        inherited.fillSet = inherited.fillSet || node->HasAttribute(kFill) || style.Contains(kFillEntry);
        inherited.stroke = inherited.stroke || HasPaint(node->GetAttribute(kStroke).Lower()) ||
                           style.Contains(kStrokeEntry);
        return inherited;
    };
    WalkElements(element, Inherited{false, false}, [&](wxXmlNode* node, const Inherited& parent) {
        const Inherited own = paintOf(node, parent);
        // A shape whose fill is "none" keeps it (an invisible frame stays invisible), and so does
        // one inside a group that paints it.
        if (IsShape(node->GetName().Lower()) && !own.fillSet && !own.stroke) node->AddAttribute("fill", "#000000");
        return own;
    });
}

void ResolveCurrentColour(wxXmlNode* root) {
    static const wxString kPaints[] = {L"fill", L"stroke", L"stop-color", L"flood-color", L"lighting-color"};
    static const size_t kCurrentColourLength = std::strlen("currentcolor");
    // The colour text an element's "color" property gives.
    const auto colourOf = [](const wxXmlNode* node, const wxString& inherited) {
        const wxString value = node->GetAttribute(kColor);
        uint32_t rgb = 0;
        float alpha = 1.0f;
        if (value.empty() || !ReadSvgColour(value.utf8_str(), &rgb, &alpha)) return inherited;
        if (alpha < 1.0f) return value.Strip(wxString::both);
        return wxString::Format("#%02x%02x%02x", rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255);
    };
    const auto resolve = [](wxXmlNode* node, const wxString& colour) {
        for (const wxString& name : kPaints) {
            wxXmlAttribute* attribute = node->GetAttributes();
            for (; attribute; attribute = attribute->GetNext())
                if (attribute->GetName() == name) break;
            // Shorter values cannot name the current colour.
            if (attribute && attribute->GetValue().length() >= kCurrentColourLength &&
                IsSvgCurrentColour(attribute->GetValue().utf8_str()))
                attribute->SetValue(colour);
        }
    };
    const wxString rootColour = colourOf(root, "#000000");
    resolve(root, rootColour);
    WalkElements(root, rootColour, [&](wxXmlNode* node, const wxString& inherited) {
        const wxString own = colourOf(node, inherited);
        resolve(node, own);
        return own;
    });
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

int IconElementDepth(const wxXmlNode* root, int limit) {
    if (!root) return 0;
    int deepest = 1;
    // Each entry: the next sibling to visit at that depth.
    std::vector<const wxXmlNode*> pending = {root->GetChildren()};
    while (!pending.empty()) {
        const wxXmlNode* node = pending.back();
        if (!node) {
            pending.pop_back();
            continue;
        }
        pending.back() = node->GetNext();
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        const int depth = int(pending.size()) + 1;
        deepest = std::max(deepest, depth);
        if (deepest > limit) return deepest;
        if (node->GetChildren()) pending.push_back(node->GetChildren());
    }
    return deepest;
}

bool LoadIconDocument(const wxString& path, wxXmlDocument& document) {
    const bool vmvi = GetImageFileType(path) == IMAGE_FILE_VMVI;
    if (vmvi && !FileExists(path)) return false;
    if (vmvi) {
        std::string data;
        {
            wxLogNull quiet;
            if (!ReadVmviFile(path, data) || data.empty()) return false;
        }
        if (IconDocumentTooLarge(path, data.size())) return false;
        if (!ParseIconText(data.data(), data.size(), document)) return false;
    } else {
        // The path is converted to the file system's form once: open, then size and kind from
        // the open file.
        std::string data;
        if (!ReadPlainFile(path, data)) return false;
        if (!ParseXmlText(data.data(), data.size(), document) || !document.GetRoot()) return false;
    }
    wxXmlNode* root = document.GetRoot();
    if (root->GetName() != "svg") return false;
    // The passes below and the writers walk the tree; no icon nests anywhere near this deep.
    if (IconElementDepth(root, kMaxIconElementDepth) > kMaxIconElementDepth) {
        wxLogWarning("The icon '%s' is nested too deeply to draw (more than %d levels).", path, kMaxIconElementDepth);
        return false;
    }
    HandDownRootPaint(root);
    InlineSvgStyleSheet(document);
    ResolveCurrentColour(root);
    AddDefaultFills(root);
    return true;
}
