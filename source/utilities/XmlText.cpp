#include "utilities/XmlText.h"

#include <wx/strconv.h>
#include <wx/xml/xml.h>

#include <expat.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

bool IsWhiteOnly(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// The parser's UTF-8 text as a string: ASCII (element and attribute names and nearly all values)
// widened directly, other text through the UTF-8 converter.
wxString FromParserText(const char* text) {
    const char* end = text;
    bool ascii = true;
    for (; *end; ++end) ascii = ascii && static_cast<unsigned char>(*end) < 0x80;
    if (!ascii) return wxString::FromUTF8(text, size_t(end - text));
    wxString out;
    out.reserve(size_t(end - text));
    for (const char* c = text; c != end; ++c) out.append(1, static_cast<wchar_t>(*c));
    return out;
}

// Builds the tree as the parser reports it. Children are linked behind the last child of their
// parent (the toolkit's AddChild walks the whole sibling list, which costs the square of the
// sibling count), and text runs are gathered and made into one node when they end.
class TreeBuilder {
public:
    explicit TreeBuilder(XML_Parser parser) : parser_(parser), document_(new wxXmlNode(wxXML_DOCUMENT_NODE, "")) {
        open_.push_back({document_.get(), nullptr});
    }

    wxXmlNode* Release() { return document_.release(); }

    void StartElement(const char* name, const char** attributes) {
        EndText();
        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, FromParserText(name), wxString(), Line());
        wxXmlAttribute* first = nullptr;
        wxXmlAttribute* last = nullptr;
        for (int i = 0; attributes[i]; i += 2) {
            auto* attribute = new wxXmlAttribute(FromParserText(attributes[i]), FromParserText(attributes[i + 1]));
            if (last) last->SetNext(attribute);
            else first = attribute;
            last = attribute;
        }
        element->SetAttributes(first);
        Append(element);
        open_.push_back({element, nullptr});
    }

    void EndElement() {
        EndText();
        if (open_.size() > 1) open_.pop_back();
    }

    void Text(const char* data, int length) { text_.append(data, size_t(length)); }

    void StartCdata() {
        EndText();
        inCdata_ = true;
    }

    void EndCdata() {
        Append(new wxXmlNode(wxXML_CDATA_SECTION_NODE, "cdata", wxString::FromUTF8(text_.data(), text_.size()), Line()));
        text_.clear();
        inCdata_ = false;
    }

    void Comment(const char* data) {
        EndText();
        Append(new wxXmlNode(wxXML_COMMENT_NODE, "comment", wxString::FromUTF8(data), Line()));
    }

    void Instruction(const char* target, const char* data) {
        EndText();
        Append(new wxXmlNode(wxXML_PI_NODE, wxString::FromUTF8(target), wxString::FromUTF8(data), Line()));
    }

private:
    struct Open {
        wxXmlNode* node;
        wxXmlNode* lastChild;
    };

    int Line() const { return int(XML_GetCurrentLineNumber(parser_)); }

    void Append(wxXmlNode* node) {
        Open& parent = open_.back();
        node->SetParent(parent.node);
        if (parent.lastChild) parent.lastChild->SetNext(node);
        else parent.node->SetChildren(node);
        parent.lastChild = node;
    }

    // A run of text that is not only whitespace becomes one text node.
    void EndText() {
        if (inCdata_ || text_.empty()) return;
        if (!IsWhiteOnly(text_))
            Append(new wxXmlNode(wxXML_TEXT_NODE, "text", wxString::FromUTF8(text_.data(), text_.size()), Line()));
        text_.clear();
    }

    XML_Parser parser_;
    std::unique_ptr<wxXmlNode> document_;
    std::vector<Open> open_;
    std::string text_;
    bool inCdata_ = false;
};

TreeBuilder& Builder(void* data) { return *static_cast<TreeBuilder*>(data); }

// Single-byte encodings other than those the parser knows, mapped through the toolkit's
// converters.
int UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    wxCSConv converter(wxString::FromUTF8(name));
    if (!converter.IsOk()) return XML_STATUS_ERROR;
    for (int i = 0; i < 256; ++i) {
        const char byte[2] = {char(i), 0};
        wchar_t wide[2] = {0, 0};
        info->map[i] = converter.MB2WC(wide, byte, 2) == 1 ? int(wide[0]) : -1;
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

bool ParseXmlText(const char* data, size_t length, wxXmlDocument& document, const char* encoding, wxString* error) {
    if (length > size_t(INT_MAX)) {
        if (error) *error = "the text is too long";
        return false;
    }
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(encoding));
    if (!parser) {
        if (error) *error = "out of memory";
        return false;
    }
    TreeBuilder builder(parser.get());
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(
        parser.get(), [](void* d, const char* name, const char** attributes) { Builder(d).StartElement(name, attributes); },
        [](void* d, const char*) { Builder(d).EndElement(); });
    XML_SetCharacterDataHandler(parser.get(), [](void* d, const char* text, int n) { Builder(d).Text(text, n); });
    XML_SetCdataSectionHandler(
        parser.get(), [](void* d) { Builder(d).StartCdata(); }, [](void* d) { Builder(d).EndCdata(); });
    XML_SetCommentHandler(parser.get(), [](void* d, const char* text) { Builder(d).Comment(text); });
    XML_SetProcessingInstructionHandler(
        parser.get(), [](void* d, const char* target, const char* text) { Builder(d).Instruction(target, text); });
    // With a default handler the parser passes entity references through instead of expanding
    // them, as the toolkit's loader does.
    XML_SetDefaultHandler(parser.get(), [](void*, const char*, int) {});
    XML_SetUnknownEncodingHandler(parser.get(), UnknownEncoding, nullptr);
    if (XML_Parse(parser.get(), data, int(length), 1) != XML_STATUS_OK) {
        if (error)
            *error = wxString::Format("%s at line %lu", XML_ErrorString(XML_GetErrorCode(parser.get())),
                                      static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())));
        return false;
    }
    document.SetDocumentNode(builder.Release());
    return true;
}

XmlChildAppender::XmlChildAppender(wxXmlNode* parent) : parent_(parent) {
    for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) last_ = child;
}

void XmlChildAppender::Append(wxXmlNode* child) {
    child->SetParent(parent_);
    child->SetNext(nullptr);
    if (last_) last_->SetNext(child);
    else parent_->SetChildren(child);
    last_ = child;
}

void MoveXmlDocument(wxXmlDocument& from, wxXmlDocument& to) {
    wxXmlNode* root = from.DetachRoot();
    to = wxXmlDocument();  // nothing of what it held stays, comments before the root included
    if (root) to.SetRoot(root);
    to.SetVersion(from.GetVersion());
    to.SetFileEncoding(from.GetFileEncoding());
    to.SetDoctype(from.GetDoctype());
}
