#pragma once
// Reading of XML text into the toolkit's document tree in one linear pass. The toolkit's own
// loader hands the text to the XML parser in small pieces, which makes the parser scan a long
// attribute or text run again for every piece, and it joins text pieces one at a time: a few
// megabytes then take minutes. This reader gives the parser the whole text at once and joins each
// text run once; the tree it builds is the one the toolkit's loader builds (elements with their
// attributes in order, text runs that are not only whitespace, CDATA sections, comments and
// processing instructions; entity references are not expanded).

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class wxXmlDocument;

/// Parses the text into document (replacing what it held). encoding names the text's encoding
/// when it is known ("UTF-8" for text decoded already); null follows the XML declaration, as a
/// file read from disk needs (UTF-8 without one; single-byte encodings the toolkit knows are
/// supported). False with the parser's message in error (when given) on a parse error, and when
/// an element nests deeper than kMaxXmlElementDepth (XmlTree.h), which stops the reading there;
/// the document must not be used then.
bool ParseXmlText(const char* data, size_t length, wxXmlDocument& document, const char* encoding = nullptr,
                  wxString* error = nullptr);

/// Reads the file and parses it with ParseXmlText, its encoding taken from its XML declaration
/// (UTF-8 without one), as the toolkit's file loader does but in one linear pass. False when the
/// file cannot be read, is larger than maxBytes (the message says so) or is not well-formed XML,
/// or when it has no root element; error (when given) then holds why.
bool LoadXmlFile(const wxString& path, wxXmlDocument& document, wxString* error = nullptr,
                 size_t maxBytes = size_t(256) << 20);

/// The document as the toolkit's Save writes it with indentStep (its declaration, then its
/// nodes), as UTF-8 bytes in utf8. The toolkit's string stream decodes every small piece it is
/// given and grows its string piece by piece, which takes seconds for a few megabytes; this
/// collects the bytes and leaves decoding to the caller. Text and attribute values may hold any
/// character: those XML 1.0 cannot carry are written as pairs (see kXmlCharacterMark), which
/// ParseXmlText and LoadXmlFile take back. False (utf8 empty) when saving fails, and when the
/// text could not be read back (a document only the toolkit writes, holding such a character).
bool SaveXmlBytes(const wxXmlDocument& document, std::string& utf8, int indentStep = 2);

/// The same text as a string, decoded once; empty when saving fails.
wxString SaveXmlText(const wxXmlDocument& document, int indentStep = 2);

/// How text holding characters XML 1.0 cannot carry at all (NUL and the other controls below
/// U+0020 except tab, line feed and carriage return; U+FFFE, U+FFFF; lone surrogates, which file
/// names of bytes that are not UTF-8 can hold) is written: each such character as this mark
/// followed by the character moved up into the last plane (U+100000 + its code), and the mark
/// itself as two marks. Text without them is written as before, and a file holding pairs is
/// still well-formed, so older readers open it and show the pairs as they stand.
constexpr uint32_t kXmlCharacterMark = 0x10FFFD;

/// A byte of a file name that is not UTF-8 is held in a string as U+100000 + the byte (the
/// file-name conversion, platform::UseFileNameConversion); it is written as the mark followed by
/// that character, the pair of the byte, so that it reads back as the byte and never as a
/// character of its own. True for such a character (U+100080 to U+1000FF).
bool IsHeldFileNameByte(uint32_t code);

/// True for a character XML 1.0 cannot carry, even as a character reference.
bool IsXmlForbiddenCharacter(uint32_t code);

/// The text with the writer's pairs (kXmlCharacterMark) taken back; a mark not followed by a
/// pair's second character stays as it is.
wxString TakeBackXmlCharacterPairs(const wxString& text);

class wxXmlNode;

/// Appends children to an element in constant time each; the toolkit's AddChild walks the whole
/// child list every time, which makes building a wide element quadratic. The element's existing
/// children are walked once, when the appender is made.
class XmlChildAppender {
public:
    explicit XmlChildAppender(wxXmlNode* parent);
    /// Appends child (owned by the parent from then on) after the last child.
    void Append(wxXmlNode* child);

private:
    wxXmlNode* parent_;
    wxXmlNode* last_ = nullptr;
};

/// Moves the root element, version, encoding and document type of one document into another,
/// replacing all it held, without copying (the toolkit's copy appends children one by one).
void MoveXmlDocument(wxXmlDocument& from, wxXmlDocument& to);
