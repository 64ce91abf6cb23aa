#include "utilities/XmlTree.h"

#include "utilities/XmlText.h"

#include <wx/strconv.h>
#include <wx/xml/xml.h>

#include <expat.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

struct XmlTree::Block {
    Block* next;
};

namespace {

bool IsWhiteOnly(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Builds the tree as the parser reports it. Text runs are gathered and made into one node when
// they end; a run that is only whitespace is dropped.
class TreeBuilder {
public:
    TreeBuilder(XML_Parser parser, XmlTree& tree, int maxDepth)
        : parser_(parser), tree_(tree), maxDepth_(maxDepth) {
        open_.push_back(tree.Document());
    }

    bool TooDeep() const { return tooDeep_; }

    void StartElement(const char* name, const char** attributes) {
        if (tooDeep_) return;
        if (maxDepth_ > 0 && open_.size() > size_t(maxDepth_)) {
            tooDeep_ = true;
            XML_StopParser(parser_, XML_FALSE);
            return;
        }
        EndText();
        XmlNode* element = tree_.NewNode(XmlKind::kElement, name, std::string_view(), Line());
        for (int i = 0; attributes[i]; i += 2) tree_.AddAttribute(element, attributes[i], attributes[i + 1]);
        XmlTree::Append(open_.back(), element);
        open_.push_back(element);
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
        Add(XmlKind::kCdata, "cdata", text_);
        text_.clear();
        inCdata_ = false;
    }

    void Comment(const char* data) {
        EndText();
        Add(XmlKind::kComment, "comment", data);
    }

    void Instruction(const char* target, const char* data) {
        EndText();
        Add(XmlKind::kInstruction, target, data);
    }

private:
    int Line() const { return int(XML_GetCurrentLineNumber(parser_)); }

    void Add(XmlKind kind, std::string_view name, std::string_view content) {
        XmlTree::Append(open_.back(), tree_.NewNode(kind, name, content, Line()));
    }

    void EndText() {
        if (inCdata_ || text_.empty()) return;
        if (!IsWhiteOnly(text_)) Add(XmlKind::kText, "text", text_);
        text_.clear();
    }

    XML_Parser parser_;
    XmlTree& tree_;
    const int maxDepth_;
    bool tooDeep_ = false;
    std::vector<XmlNode*> open_;
    std::string text_;
    bool inCdata_ = false;
};

// Reads the plainest and commonest form of icon text without the XML parser: ASCII without
// carriage returns, character or entity references, CDATA sections, document types or processing
// instructions (an XML declaration naming UTF-8 or no encoding excepted). Builds the tree the
// parser's handlers build, line numbers included. Any other text, and any text whose
// well-formedness this reader does not check itself, is left to the parser: Read is false then
// (and the tree must be cleared).
class PlainReader {
public:
    PlainReader(const char* data, size_t length, XmlTree& tree, int maxDepth)
        : at_(data), end_(data + length), tree_(tree), maxDepth_(maxDepth), open_{tree.Document()} {}

    /// Whether Read stopped at an element nested deeper than the limit.
    bool TooDeep() const { return tooDeep_; }

    bool Read() {
        if (Starts("<?xml") && !Declaration()) return false;
        bool rootSeen = false;
        for (;;) {
            const char* text = at_;
            if (!SkipText()) return false;
            const std::string_view run(text, size_t(at_ - text));
            const bool white = IsWhite(run);
            if (open_.size() == 1 && !white) return false;  // text outside the root
            if (at_ == end_) return rootSeen && open_.size() == 1;
            const int line = line_;  // the markup's line, which the parser gives the text too
            if (!white) XmlTree::Append(open_.back(), tree_.NewNode(XmlKind::kText, "text", run, line));
            if (Starts("<!--")) {
                if (!Comment(line)) return false;
            } else if (Starts("</")) {
                if (!EndTag()) return false;
            } else {
                if (rootSeen && open_.size() == 1) return false;  // a second root
                if (!StartTag(line)) return false;
                rootSeen = true;
            }
        }
    }

private:
    static bool IsWhite(std::string_view text) {
        for (char c : text)
            if (c != ' ' && c != '\t' && c != '\n') return false;
        return true;
    }
    static bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
    static bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
    // A character this reader takes as it stands: printable ASCII, tab and line feed.
    static bool IsPlain(char c) { return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\n'; }
    // Printable ASCII other than the characters text and values look at.
    static constexpr std::array<bool, 256> kOrdinary = [] {
        std::array<bool, 256> table{};
        for (int c = 0x20; c < 0x7f; ++c) table[size_t(c)] = true;
        for (char c : {'<', '>', '&', '"', '\''}) table[static_cast<unsigned char>(c)] = false;
        return table;
    }();

    bool Starts(std::string_view prefix) const {
        return size_t(end_ - at_) >= prefix.size() && std::memcmp(at_, prefix.data(), prefix.size()) == 0;
    }
    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n')) {
            if (*at_ == '\n') ++line_;
            ++at_;
        }
    }
    // Moves to the next '<' (or the end) over plain character data ("]]>" is not).
    bool SkipText() {
        const char* start = at_;
        for (;;) {
            while (at_ != end_ && kOrdinary[static_cast<unsigned char>(*at_)]) ++at_;
            if (at_ == end_ || *at_ == '<') return true;
            const char c = *at_;
            if (c == '\n') ++line_;
            else if (c == '>' && at_ - start >= 2 && at_[-1] == ']' && at_[-2] == ']') return false;
            else if (!IsPlain(c) || c == '&') return false;
            ++at_;
        }
    }
    std::string_view Name() {
        const char* start = at_;
        if (at_ == end_ || !IsNameStart(*at_)) return std::string_view();
        while (at_ != end_ && IsNameChar(*at_)) ++at_;
        return std::string_view(start, size_t(at_ - start));
    }
    // A quoted value after '=', with tabs and line feeds turned into spaces as the parser does:
    // a view of the text itself, or of buffer when a character changed.
    bool Value(std::string& buffer, std::string_view& value) {
        if (at_ == end_ || (*at_ != '"' && *at_ != '\'')) return false;
        const char quote = *at_++;
        const char* start = at_;
        bool changed = false;
        for (;;) {
            while (at_ != end_ && kOrdinary[static_cast<unsigned char>(*at_)]) ++at_;
            if (at_ == end_ || *at_ == quote) break;
            const char c = *at_;
            if (!IsPlain(c) || c == '<' || c == '&') return false;
            if (c == '\n') ++line_;
            changed = changed || c == '\t' || c == '\n';
            ++at_;
        }
        if (at_ == end_) return false;
        value = std::string_view(start, size_t(at_ - start));
        ++at_;
        if (changed) {
            buffer.assign(value);
            for (char& c : buffer)
                if (c == '\t' || c == '\n') c = ' ';
            value = buffer;
        }
        return true;
    }
    bool Declaration() {
        at_ += 5;
        static constexpr std::string_view kNames[] = {"version", "encoding", "standalone"};
        size_t next = 0;
        std::string buffer;
        std::string_view value;
        for (;;) {
            const char* before = at_;
            SkipSpace();
            if (Starts("?>")) {
                at_ += 2;
                return next > 0;  // a version is required
            }
            if (at_ == before) return false;
            const std::string_view name = Name();
            if (next == 0 && name != "version") return false;
            while (next < 3 && kNames[next] != name) ++next;
            if (next == 3) return false;
            SkipSpace();
            if (at_ == end_ || *at_ != '=') return false;
            ++at_;
            SkipSpace();
            if (!Value(buffer, value)) return false;
            if (name == "version" && value != "1.0") return false;
            if (name == "encoding" && value != "UTF-8" && value != "utf-8") return false;
            if (name == "standalone" && value != "yes" && value != "no") return false;
            ++next;
        }
    }
    bool Comment(int line) {
        at_ += 4;
        const char* start = at_;
        for (; at_ != end_; ++at_) {
            const char c = *at_;
            if (!IsPlain(c)) return false;
            if (c == '\n') ++line_;
            if (c == '-' && at_ + 1 != end_ && at_[1] == '-') break;
        }
        // "--" may only close the comment.
        if (at_ == end_ || at_ + 2 == end_ || at_[2] != '>') return false;
        XmlTree::Append(open_.back(), tree_.NewNode(XmlKind::kComment, "comment",
                                                    std::string_view(start, size_t(at_ - start)), line));
        at_ += 3;
        return true;
    }
    bool StartTag(int line) {
        if (maxDepth_ > 0 && open_.size() > size_t(maxDepth_)) {
            tooDeep_ = true;
            return false;
        }
        ++at_;
        const std::string_view name = Name();
        if (name.empty()) return false;
        XmlNode* element = tree_.NewNode(XmlKind::kElement, name, std::string_view(), line);
        std::string buffer;
        std::string_view value;
        for (;;) {
            const char* before = at_;
            SkipSpace();
            if (at_ == end_) return false;
            if (*at_ == '>' || *at_ == '/') break;
            if (at_ == before) return false;  // attributes are apart
            const std::string_view attribute = Name();
            if (attribute.empty() || element->HasAttribute(attribute)) return false;
            SkipSpace();
            if (at_ == end_ || *at_ != '=') return false;
            ++at_;
            SkipSpace();
            if (!Value(buffer, value)) return false;
            tree_.AddAttribute(element, attribute, value);
        }
        XmlTree::Append(open_.back(), element);
        if (*at_ == '/') {
            if (end_ - at_ < 2 || at_[1] != '>') return false;
            at_ += 2;
            return true;
        }
        ++at_;
        open_.push_back(element);
        return true;
    }
    bool EndTag() {
        at_ += 2;
        const std::string_view name = Name();
        if (open_.size() < 2 || name != open_.back()->name) return false;
        SkipSpace();
        if (at_ == end_ || *at_ != '>') return false;
        ++at_;
        open_.pop_back();
        return true;
    }

    const char* at_;
    const char* end_;
    XmlTree& tree_;
    const int maxDepth_;
    bool tooDeep_ = false;
    std::vector<XmlNode*> open_;
    int line_ = 1;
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
using ParserPtr = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

/// Documents up to this size leave the calling thread's parser kept for the next one.
constexpr size_t kKeptParserText = size_t(1) << 20;

/// The calling thread's parser, reset for each document: a new parser allocates and fills its
/// tables again, which cost as much as reading a small icon. Reset keeps only the unknown-encoding
/// handler; every other handler and the user data are set again by the caller.
XML_Parser ThreadParser(ParserPtr& kept, const char* encoding) {
    if (kept && XML_ParserReset(kept.get(), encoding) == XML_TRUE) return kept.get();
    kept.reset(XML_ParserCreate(encoding));
    return kept.get();
}

// Text as a string, with the writer's pairs of characters XML cannot carry taken back
// (SaveXmlBytes); the pairs are looked for only in text that holds their mark.
wxString FromTreeUtf8(std::string_view text) {
    static constexpr std::string_view kMark = "\xF4\x8F\xBF\xBD";  // kXmlCharacterMark in UTF-8
    const wxString converted = wxString::FromUTF8(text.data(), text.size());
    return text.find(kMark) == std::string_view::npos ? converted : TakeBackXmlCharacterPairs(converted);
}

// Names and values as strings: ASCII (element and attribute names and nearly all values) widened
// directly, other text as FromTreeUtf8.
wxString FromTreeText(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return FromTreeUtf8(text);
    wxString out;
    out.reserve(text.size());
    for (char c : text) out.append(1, static_cast<wchar_t>(c));
    return out;
}

wxXmlNodeType ToolkitType(XmlKind kind) {
    switch (kind) {
        case XmlKind::kDocument: return wxXML_DOCUMENT_NODE;
        case XmlKind::kElement: return wxXML_ELEMENT_NODE;
        case XmlKind::kText: return wxXML_TEXT_NODE;
        case XmlKind::kCdata: return wxXML_CDATA_SECTION_NODE;
        case XmlKind::kComment: return wxXML_COMMENT_NODE;
        case XmlKind::kInstruction: return wxXML_PI_NODE;
    }
    return wxXML_ELEMENT_NODE;
}

// One node of the toolkit's tree, without its children.
wxXmlNode* ToolkitNode(const XmlNode* node) {
    switch (node->kind) {
        case XmlKind::kDocument: return new wxXmlNode(wxXML_DOCUMENT_NODE, wxString());
        case XmlKind::kElement: {
            auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, FromTreeText(node->name), wxString(), node->line);
            wxXmlAttribute* first = nullptr;
            wxXmlAttribute* last = nullptr;
            for (const XmlAttribute* a = node->attributes; a; a = a->next) {
                auto* attribute = new wxXmlAttribute(FromTreeText(a->name), FromTreeText(a->value));
                if (last) last->SetNext(attribute);
                else first = attribute;
                last = attribute;
            }
            element->SetAttributes(first);
            return element;
        }
        case XmlKind::kInstruction:
            return new wxXmlNode(wxXML_PI_NODE, wxString::FromUTF8(node->name.data(), node->name.size()),
                                 wxString::FromUTF8(node->content.data(), node->content.size()), node->line);
        default:
            return new wxXmlNode(ToolkitType(node->kind), FromTreeText(node->name), FromTreeUtf8(node->content),
                                 node->line);
    }
}

}  // namespace

XmlAttribute* XmlNode::FindAttribute(std::string_view attributeName) const {
    for (XmlAttribute* a = attributes; a; a = a->next)
        if (a->name == attributeName) return a;
    return nullptr;
}

std::string_view XmlNode::Attribute(std::string_view attributeName) const {
    const XmlAttribute* a = FindAttribute(attributeName);
    return a ? a->value : std::string_view();
}

XmlTree::XmlTree() { Clear(); }

XmlTree::~XmlTree() {
    while (blocks_) {
        Block* next = blocks_->next;
        std::free(blocks_);
        blocks_ = next;
    }
}

void XmlTree::Clear() {
    while (blocks_) {
        Block* next = blocks_->next;
        std::free(blocks_);
        blocks_ = next;
    }
    free_ = inline_;
    left_ = sizeof inline_;
    document_ = NewNode(XmlKind::kDocument, std::string_view(), std::string_view(), 0);
}

void* XmlTree::Allocate(size_t bytes) {
    bytes = (bytes + 15) & ~size_t(15);
    if (bytes > left_) {
        // Blocks grow with the document, so a large one takes few of them.
        size_t size = 16384;
        for (Block* b = blocks_; b && size < (size_t(1) << 24); b = b->next) size *= 2;
        if (size < bytes + 16) size = bytes + 16;
        auto* block = static_cast<Block*>(std::malloc(size));
        if (!block) throw std::bad_alloc();
        block->next = blocks_;
        blocks_ = block;
        free_ = reinterpret_cast<char*>(block) + 16;
        left_ = size - 16;
    }
    void* result = free_;
    free_ += bytes;
    left_ -= bytes;
    return result;
}

std::string_view XmlTree::Keep(std::string_view text) {
    auto* copy = static_cast<char*>(Allocate(text.size() + 1));
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return std::string_view(copy, text.size());
}

XmlNode* XmlTree::NewNode(XmlKind kind, std::string_view name, std::string_view content, int line) {
    auto* node = static_cast<XmlNode*>(Allocate(sizeof(XmlNode)));
    *node = XmlNode{kind, line, Keep(name), Keep(content), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return node;
}

void XmlTree::Append(XmlNode* parent, XmlNode* node) {
    node->parent = parent;
    node->next = nullptr;
    if (parent->lastChild) parent->lastChild->next = node;
    else parent->children = node;
    parent->lastChild = node;
}

XmlNode* XmlTree::Root() const {
    XmlNode* node = document_->children;
    while (node && !node->IsElement()) node = node->next;
    return node;
}

void XmlTree::AddAttribute(XmlNode* element, std::string_view name, std::string_view value) {
    auto* attribute = static_cast<XmlAttribute*>(Allocate(sizeof(XmlAttribute)));
    *attribute = XmlAttribute{Keep(name), Keep(value), nullptr};
    if (element->lastAttribute) element->lastAttribute->next = attribute;
    else element->attributes = attribute;
    element->lastAttribute = attribute;
}

bool XmlTree::DeleteAttribute(XmlNode* element, std::string_view name) {
    XmlAttribute* previous = nullptr;
    for (XmlAttribute* a = element->attributes; a; previous = a, a = a->next) {
        if (a->name != name) continue;
        if (previous) previous->next = a->next;
        else element->attributes = a->next;
        if (element->lastAttribute == a) element->lastAttribute = previous;
        return true;
    }
    return false;
}

void XmlTree::SetAttribute(XmlNode* element, std::string_view name, std::string_view value) {
    DeleteAttribute(element, name);
    AddAttribute(element, name, value);
}

bool XmlTree::Parse(const char* data, size_t length, const char* encoding, std::string* error, int maxDepth) {
    Clear();
    tooDeep_ = false;
    if (maxDepth <= 0 || maxDepth > kMaxXmlElementDepth) maxDepth = kMaxXmlElementDepth;
    if (length > size_t(INT_MAX)) {
        if (error) *error = "the text is too long";
        return false;
    }
    const auto tooDeep = [&] {
        tooDeep_ = true;
        if (error) *error = "elements are nested more than " + std::to_string(maxDepth) + " levels deep";
        return false;
    };
    if (!encoding || std::strcmp(encoding, "UTF-8") == 0) {
        PlainReader reader(data, length, *this, maxDepth);
        if (reader.Read()) return true;
        if (reader.TooDeep()) return tooDeep();
        Clear();
    }
    static thread_local ParserPtr kept;
    XML_Parser parser = ThreadParser(kept, encoding);
    if (!parser) {
        if (error) *error = "out of memory";
        return false;
    }
    // A large document's buffers are not kept.
    struct Release {
        ParserPtr& kept;
        bool large;
        ~Release() {
            if (large) kept.reset();
        }
    } release{kept, length > kKeptParserText};
    TreeBuilder builder(parser, *this, maxDepth);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(
        parser, [](void* d, const char* name, const char** attributes) { Builder(d).StartElement(name, attributes); },
        [](void* d, const char*) { Builder(d).EndElement(); });
    XML_SetCharacterDataHandler(parser, [](void* d, const char* text, int n) { Builder(d).Text(text, n); });
    XML_SetCdataSectionHandler(
        parser, [](void* d) { Builder(d).StartCdata(); }, [](void* d) { Builder(d).EndCdata(); });
    XML_SetCommentHandler(parser, [](void* d, const char* text) { Builder(d).Comment(text); });
    XML_SetProcessingInstructionHandler(
        parser, [](void* d, const char* target, const char* text) { Builder(d).Instruction(target, text); });
    // With a default handler the parser passes entity references through instead of expanding
    // them, as the toolkit's loader does.
    XML_SetDefaultHandler(parser, [](void*, const char*, int) {});
    XML_SetUnknownEncodingHandler(parser, UnknownEncoding, nullptr);
    if (XML_Parse(parser, data, int(length), 1) != XML_STATUS_OK) {
        if (builder.TooDeep()) return tooDeep();
        if (error)
            *error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                     std::to_string(static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)));
        return false;
    }
    return true;
}

void XmlTree::ToDocument(wxXmlDocument& document) const {
    wxXmlNode* top = ToolkitNode(document_);
    // Copies the nodes in document order without recursion; each entry is a node of this tree
    // whose copy gets the children, with the copy's last child so far.
    struct Open {
        const XmlNode* source;
        wxXmlNode* copy;
        wxXmlNode* lastChild;
    };
    std::vector<Open> open = {{document_, top, nullptr}};
    std::vector<const XmlNode*> next = {document_->children};
    while (!open.empty()) {
        const XmlNode* node = next.back();
        if (!node) {
            open.pop_back();
            next.pop_back();
            continue;
        }
        next.back() = node->next;
        Open& parent = open.back();
        wxXmlNode* copy = ToolkitNode(node);
        copy->SetParent(parent.copy);
        if (parent.lastChild) parent.lastChild->SetNext(copy);
        else parent.copy->SetChildren(copy);
        parent.lastChild = copy;
        if (node->children) {
            open.push_back({node, copy, nullptr});
            next.push_back(node->children);
        }
    }
    document.SetDocumentNode(top);
}
