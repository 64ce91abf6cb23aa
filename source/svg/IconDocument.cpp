#include "svg/IconDocument.h"

#include "platform/Text.h"
#include "svg/SvgColour.h"
#include "svg/SvgReaderForm.h"
#include "svg/SvgStyleSheet.h"
#include "utilities/FileUtils.h"
#include "utilities/XmlTree.h"
#include "utilities/ZlibBlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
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
    // An ASCII path is its own file-system form; others go through the file-name converter
    // (which costs more than reading a small icon).
    char ascii[512];
    size_t n = 0;
    for (wxString::const_iterator c = path.begin(); c != path.end() && n < sizeof ascii; ++c, ++n) {
        const wxUniChar u = *c;
        if (u.GetValue() == 0 || u.GetValue() >= 0x80) break;
        ascii[n] = static_cast<char>(u.GetValue());
    }
    const bool plain = n == path.length() && n < sizeof ascii;
    if (plain) ascii[n] = 0;
    const int fd = plain ? ::open(ascii, O_RDONLY | O_CLOEXEC) : ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              !IconDocumentTooLarge(path, static_cast<unsigned long long>(st.st_size));
    if (ok) {
        const size_t expected = static_cast<size_t>(st.st_size);
        data.resize(expected);
        size_t got = 0;
        for (;;) {
            // A file read to the size it had is whole: no further call to see its end. Files that
            // say they are empty (some virtual ones) are read to their end.
            if (got == expected && expected > 0) break;
            if (got == data.size()) {  // the file grew meanwhile, or says it is empty
                if (IconDocumentTooLarge(path, data.size() + 4096)) {
                    ok = false;
                    break;
                }
                data.resize(data.size() + 4096);
            }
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

/// Largest text buffer a thread keeps for the next icon.
constexpr size_t kKeptTextBytes = size_t(1) << 20;

// Presentation attributes that children inherit from the root.
constexpr std::string_view kInheritedPaint[] = {"fill",           "fill-rule",         "fill-opacity",
                                                "stroke",         "stroke-width",      "stroke-linecap",
                                                "stroke-linejoin", "stroke-miterlimit", "stroke-opacity"};

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The text in lower case: ASCII directly, other text through the toolkit's case mapping (which
// also maps some letters outside ASCII to ASCII ones).
std::string Lowered(std::string_view text) {
    if (!IsAscii(text)) return std::string(wxString::FromUTF8(text.data(), text.size()).Lower().utf8_str());
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool IsShape(std::string_view name) {
    static constexpr std::string_view shapes[] = {"rect",    "circle", "ellipse", "line", "polyline",
                                                  "polygon", "path",   "text",    "image"};
    const std::string lower = Lowered(name);
    for (std::string_view shape : shapes)
        if (lower == shape) return true;
    return false;
}

// A paint that shows something: neither empty nor "none" in any case.
bool HasPaint(std::string_view value) { return !value.empty() && Lowered(value) != "none"; }


// Visits the elements below parent in document order without recursion, handing each the state its
// parent's visit returned (start for parent's children): visit(element, inherited) -> own state.
template <typename State, typename Visit>
void WalkElements(XmlNode* parent, State start, Visit visit) {
    std::vector<std::pair<XmlNode*, State>> pending;
    pending.emplace_back(parent->children, std::move(start));
    while (!pending.empty()) {
        XmlNode* node = pending.back().first;
        if (!node) {
            pending.pop_back();
            continue;
        }
        pending.back().first = node->next;
        if (!node->IsElement()) continue;
        State own = visit(node, pending.back().second);
        if (node->children) pending.emplace_back(node->children, std::move(own));
    }
}

// Hands the root's paint down to its element children (see HandDownRootPaint).
void HandDownTreeRootPaint(XmlTree& tree, XmlNode* root) {
    for (std::string_view name : kInheritedPaint) {
        const std::string_view value = root->Attribute(name);
        if (value.empty()) continue;
        for (XmlNode* child = root->children; child; child = child->next) {
            if (child->IsElement() && !child->HasAttribute(name)) tree.AddAttribute(child, name, value);
        }
    }
}

}  // namespace

void HandDownRootPaint(wxXmlNode* root) {
    for (std::string_view name : kInheritedPaint) {
        const wxString key = wxString::FromAscii(name.data(), name.size());
        const wxString value = root->GetAttribute(key);
        if (value.empty()) continue;
        for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() == wxXML_ELEMENT_NODE && !child->HasAttribute(key)) child->AddAttribute(key, value);
        }
    }
}

void AddDefaultFills(XmlTree& tree, XmlNode* element) {
    // What a shape inherits: whether an ancestor set a fill (any value, "none" included) or a
    // visible stroke. Walked with an explicit stack so that deep nesting cannot exhaust the stack.
    struct Inherited {
        bool fillSet;
        bool stroke;
    };
    auto paintOf = [](const XmlNode* node, Inherited inherited) {
        const std::string_view style = node->Attribute("style");
        const std::string lowerStyle = style.empty() ? std::string() : Lowered(style);
        inherited.fillSet = inherited.fillSet || node->HasAttribute("fill") || lowerStyle.find("fill:") != std::string::npos;
        inherited.stroke = inherited.stroke || HasPaint(node->Attribute("stroke")) ||
                           lowerStyle.find("stroke:") != std::string::npos;
        return inherited;
    };
    WalkElements(element, Inherited{false, false}, [&](XmlNode* node, const Inherited& parent) {
        const Inherited own = paintOf(node, parent);
        // A shape whose fill is "none" keeps it (an invisible frame stays invisible), and so does
        // one inside a group that paints it.
        if (!own.fillSet && !own.stroke && IsShape(node->name)) tree.AddAttribute(node, "fill", "#000000");
        return own;
    });
}

void ResolveCurrentColour(XmlTree& tree, XmlNode* root) {
    static constexpr std::string_view kPaints[] = {"fill", "stroke", "stop-color", "flood-color", "lighting-color"};
    static constexpr size_t kCurrentColourLength = std::string_view("currentcolor").size();
    // The colour text an element's "color" property gives.
    const auto colourOf = [&tree](const XmlNode* node, std::string_view inherited) {
        std::string_view value = node->Attribute("color");
        uint32_t rgb = 0;
        float alpha = 1.0f;
        if (value.empty() || !ReadSvgColour(value.data(), &rgb, &alpha)) return inherited;
        if (alpha < 1.0f) {
            const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
            while (!value.empty() && space(value.front())) value.remove_prefix(1);
            while (!value.empty() && space(value.back())) value.remove_suffix(1);
            return tree.Keep(value);
        }
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255);
        return tree.Keep(text);
    };
    const auto resolve = [&tree](XmlNode* node, std::string_view colour) {
        for (std::string_view name : kPaints) {
            XmlAttribute* attribute = node->FindAttribute(name);
            // Shorter values cannot name the current colour.
            if (attribute && attribute->value.size() >= kCurrentColourLength && IsSvgCurrentColour(attribute->value.data()))
                tree.SetValue(attribute, colour);
        }
    };
    const std::string_view rootColour = colourOf(root, "#000000");
    resolve(root, rootColour);
    WalkElements(root, rootColour, [&](XmlNode* node, std::string_view inherited) {
        const std::string_view own = colourOf(node, inherited);
        resolve(node, own);
        return own;
    });
}

namespace {

// Warns that the icon at path nests its elements deeper than kMaxIconElementDepth; false.
bool NestedTooDeeply(const wxString& path) {
    wxLogWarning("The icon '%s' is nested too deeply to draw (more than %d levels).", path, kMaxIconElementDepth);
    return false;
}

// The 8-bit text of a vector icon file as UTF-8 without its XML declaration: the bytes are
// decoded already, so the declaration's encoding must not be applied again. False when the
// declaration does not end.
bool DecodedIconText(const char* data, size_t length, std::string& utf8) {
    wxString text = platform::DecodeText(data, length);
    wxString trimmed = text;
    trimmed.Trim(false);
    if (trimmed.StartsWith("<?xml")) {
        const size_t end = trimmed.find("?>");
        if (end == wxString::npos) return false;
        text = trimmed.Mid(end + 2);
    }
    utf8 = text.utf8_string();
    return true;
}

}  // namespace

bool ParseIconText(const char* data, size_t length, XmlTree& tree, const wxString& path) {
    std::string utf8;
    if (!DecodedIconText(data, length, utf8)) return false;
    if (!tree.Parse(utf8.data(), utf8.size(), "UTF-8", nullptr, kMaxIconElementDepth))
        return tree.TooDeep() ? NestedTooDeeply(path) : false;
    return tree.Root() != nullptr;
}

bool ParseIconText(const char* data, size_t length, wxXmlDocument& document, const wxString& path) {
    XmlTree tree;
    if (!ParseIconText(data, length, tree, path)) return false;
    tree.ToDocument(document);
    return true;
}

bool IconDocumentTooLarge(const wxString& path, unsigned long long size) {
    if (size <= kMaxIconDocument) return false;
    wxLogWarning("The icon '%s' is too large to draw (%s; at most %s).", path,
                 wxFileName::GetHumanReadableSize(wxULongLong(size)),
                 wxFileName::GetHumanReadableSize(wxULongLong(kMaxIconDocument)));
    return true;
}

bool ReadVmviIconText(const wxString& path, std::string& data) {
    size_t stated = 0;
    bool read;
    {
        wxLogNull quiet;
        read = ReadVmviFile(path, data, kMaxIconDocument, &stated);
    }
    if (!read) {
        if (stated > kMaxIconDocument) IconDocumentTooLarge(path, stated);
        return false;
    }
    return !data.empty() && !IconDocumentTooLarge(path, data.size());
}

bool LoadIconTree(const wxString& path, XmlTree& tree) {
    const bool vmvi = GetImageFileType(path) == IMAGE_FILE_VMVI;
    if (vmvi && !FileExists(path)) return false;
    if (vmvi) {
        std::string data;
        if (!ReadVmviIconText(path, data)) return false;
        if (!ParseIconText(data.data(), data.size(), tree, path)) return false;
    } else {
        // The path is converted to the file system's form once: open, then size and kind from
        // the open file. The text is needed only while the tree is built, so one buffer per
        // thread serves every icon (a large one is given back). The passes below and the writers
        // walk the tree, and no icon nests anywhere near the depth limit: reading stops there,
        // before a deep or unclosed nesting has cost its tree.
        static thread_local std::string data;
        const bool read = ReadPlainFile(path, data) &&
                          tree.Parse(data.data(), data.size(), nullptr, nullptr, kMaxIconElementDepth) && tree.Root();
        if (data.capacity() > kKeptTextBytes) std::string().swap(data);
        if (!read) return tree.TooDeep() ? NestedTooDeeply(path) : false;
    }
    XmlNode* root = tree.Root();
    if (root->name != "svg") return false;
    HandDownTreeRootPaint(tree, root);
    InlineSvgStyleSheet(tree);
    ResolveCurrentColour(tree, root);
    AddDefaultFills(tree, root);
    return true;
}

bool LoadIconDocument(const wxString& path, wxXmlDocument& document) {
    XmlTree tree;
    if (!LoadIconTree(path, tree)) return false;
    WriteSvgReaderForm(tree);
    tree.ToDocument(document);
    return true;
}
