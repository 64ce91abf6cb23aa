#pragma once
// A compact XML document tree of UTF-8 text, for readers that walk and edit a document once and
// throw it away (loading an icon to draw it). The nodes and every text live in one arena owned by
// the tree: reading a document costs a handful of allocations instead of several per element and
// attribute, and names and values reach the caller as NUL-terminated UTF-8 without conversion.
// The tree holds what the toolkit's document tree holds (see ParseXmlText) and is turned into one
// by ToDocument.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class wxXmlDocument;

/// Deepest nesting of elements a document read by Parse (and so by ParseXmlText and LoadXmlFile)
/// may have, the root counting as 1. The toolkit's tree frees its nodes, and the program's passes
/// walk them, by recursion: a deeper document would exhaust the stack. The reading stops at the
/// first element deeper than this, closed or not, so a refused document costs little.
inline constexpr int kMaxXmlElementDepth = 256;

enum class XmlKind : uint8_t { kDocument, kElement, kText, kCdata, kComment, kInstruction };

/// An attribute; name and value are NUL-terminated (data()[size()] == 0).
struct XmlAttribute {
    std::string_view name;
    std::string_view value;
    XmlAttribute* next;
};

/// A node of an XmlTree; names and contents are NUL-terminated.
struct XmlNode {
    XmlKind kind;
    int line;                  // line of the text the node was read from
    std::string_view name;     // element name or instruction target
    std::string_view content;  // text of text, CDATA, comment and instruction nodes
    XmlNode* parent;
    XmlNode* children;
    XmlNode* lastChild;
    XmlNode* next;
    XmlAttribute* attributes;
    XmlAttribute* lastAttribute;

    bool IsElement() const { return kind == XmlKind::kElement; }
    /// The first attribute of that name, or null.
    XmlAttribute* FindAttribute(std::string_view attributeName) const;
    /// The value of the first attribute of that name; empty when there is none.
    std::string_view Attribute(std::string_view attributeName) const;
    bool HasAttribute(std::string_view attributeName) const { return FindAttribute(attributeName) != nullptr; }
};

class XmlTree {
public:
    XmlTree();
    ~XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    /// Parses the text, replacing what the tree held, with the rules of ParseXmlText (encoding
    /// names the text's encoding when known, null follows the XML declaration). False with the
    /// parser's message in error (when given) on a parse error; the tree must not be used then.
    /// An element nested deeper than maxDepth (the root being at depth 1) ends the reading there
    /// as a failure, with a message saying so, and TooDeep() tells so; maxDepth is at most
    /// kMaxXmlElementDepth (a larger or non-positive one counts as that).
    bool Parse(const char* data, size_t length, const char* encoding = nullptr, std::string* error = nullptr,
               int maxDepth = kMaxXmlElementDepth);
    /// Whether the last Parse stopped at an element nested deeper than its limit.
    bool TooDeep() const { return tooDeep_; }

    /// The document node (holding the root and any comments or instructions beside it).
    XmlNode* Document() const { return document_; }
    /// The first element child of the document node, or null.
    XmlNode* Root() const;

    /// A NUL-terminated copy of text that lives as long as the tree.
    std::string_view Keep(std::string_view text);
    /// Appends an attribute (name and value copied) after the element's others.
    void AddAttribute(XmlNode* element, std::string_view name, std::string_view value);
    /// Removes the first attribute of that name; false when there is none.
    bool DeleteAttribute(XmlNode* element, std::string_view name);
    /// Removes the attribute of that name and appends it anew with the value.
    void SetAttribute(XmlNode* element, std::string_view name, std::string_view value);
    /// Replaces the value of an attribute in place (the value is copied).
    void SetValue(XmlAttribute* attribute, std::string_view value) { attribute->value = Keep(value); }

    /// Builds the toolkit's tree of the same nodes into document (replacing what it held).
    void ToDocument(wxXmlDocument& document) const;

    /// Used while parsing: a new node of the kind, not yet linked.
    XmlNode* NewNode(XmlKind kind, std::string_view name, std::string_view content, int line);
    /// Used while parsing: links node as the last child of parent.
    static void Append(XmlNode* parent, XmlNode* node);

private:
    void* Allocate(size_t bytes);
    void Clear();

    struct Block;
    Block* blocks_ = nullptr;  // newest first; the first block is inline
    char* free_ = nullptr;
    size_t left_ = 0;
    XmlNode* document_ = nullptr;
    bool tooDeep_ = false;
    alignas(16) char inline_[8192];
};
