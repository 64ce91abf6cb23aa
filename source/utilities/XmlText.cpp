#include "utilities/XmlText.h"

#include "utilities/XmlTree.h"

#include <wx/stream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Where the second character of a pair starts (see kXmlCharacterMark).
constexpr uint32_t kPairBase = 0x100000;

// An output stream that appends what it is given to a byte string.
class ByteStringOutputStream : public wxOutputStream {
public:
    explicit ByteStringOutputStream(std::string& bytes) : bytes_(bytes) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        bytes_.append(static_cast<const char*>(buffer), size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(bytes_.size()); }

private:
    std::string& bytes_;
};

// Where the writer's characters go: UTF-8 bytes, a count of characters, or a wide string.
class Utf8Out {
public:
    explicit Utf8Out(std::string& out) : out_(out) {}
    void Ascii(const char* text) { out_ += text; }
    void Spaces(size_t count) { out_.append(count, ' '); }
    void Put(uint32_t code) {
        if (code < 0x80) {
            out_ += static_cast<char>(code);
        } else if (code < 0x800) {
            out_ += static_cast<char>(0xC0 | (code >> 6));
            out_ += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out_ += static_cast<char>(0xE0 | (code >> 12));
            out_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out_ += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out_ += static_cast<char>(0xF0 | (code >> 18));
            out_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out_ += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

private:
    std::string& out_;
};

class CountOut {
public:
    void Ascii(const char* text) { count += std::strlen(text); }
    void Spaces(size_t n) { count += n; }
    void Put(uint32_t) { ++count; }
    size_t count = 0;
};

// Characters gathered a piece at a time and appended to a string that has room for all of them
// (fresh memory is costly: a large text is not built twice or grown step by step).
class WideOut {
public:
    WideOut(wxString& out, size_t length) : out_(out) { out_.reserve(length); }
    ~WideOut() { Flush(); }
    void Ascii(const char* text) {
        for (; *text; ++text) Put(static_cast<unsigned char>(*text));
    }
    void Spaces(size_t n) {
        while (n--) Put(L' ');
    }
    void Put(uint32_t code) {
        piece_[used_++] = static_cast<wchar_t>(code);
        if (used_ == std::size(piece_)) Flush();
    }

private:
    void Flush() {
        out_.append(piece_, used_);
        used_ = 0;
    }
    wxString& out_;
    wchar_t piece_[4096];
    size_t used_ = 0;
};

// Writes a document of elements and text the way the toolkit's Save does, its characters into
// out: the toolkit converts every small piece through the character set library, under a lock,
// which dominates the time of saving a large document. Returns false, with nothing promised about
// the output, for documents it does not write itself (a document type, comments, processing
// instructions, CDATA, raw text, or characters the toolkit cannot encode); they go to the toolkit.
template <typename Out>
class XmlTextWriter {
public:
    explicit XmlTextWriter(Out& out) : out_(out) {}

    bool Document(const wxXmlDocument& document, int indentStep) {
        if (!document.IsOk() || !document.GetDoctype().GetRootName().empty() || document.GetVersion().empty() ||
            document.GetFileEncoding().empty())
            return false;
        out_.Ascii("<?xml version=\"");
        if (!Raw(document.GetVersion())) return false;
        out_.Ascii("\" encoding=\"");
        if (!Raw(document.GetFileEncoding())) return false;
        out_.Ascii("\"?>\n");
        const wxXmlNode* top = document.GetDocumentNode();
        for (const wxXmlNode* node = top ? top->GetChildren() : nullptr; node; node = node->GetNext()) {
            if (!Node(node, 0, indentStep)) return false;
            out_.Put('\n');
        }
        return true;
    }

private:
    // Passes the character on; false for one the toolkit cannot encode.
    bool Put(wxChar c) {
        const auto code = static_cast<uint32_t>(c);
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        out_.Put(code);
        return true;
    }

    bool Raw(const wxString& text) {
        for (wxString::const_iterator i = text.begin(); i != text.end(); ++i)
            if (!Put(*i)) return false;
        return true;
    }

    bool Escaped(const wxString& text, bool attribute) {
        for (wxString::const_iterator i = text.begin(); i != text.end(); ++i) {
            const wxChar c = *i;
            switch (c) {
                case L'<': out_.Ascii("&lt;"); break;
                case L'>': out_.Ascii("&gt;"); break;
                case L'&': out_.Ascii("&amp;"); break;
                case L'\r': out_.Ascii("&#xD;"); break;
                case L'"': out_.Ascii(attribute ? "&quot;" : "\""); break;
                case L'\t': out_.Ascii(attribute ? "&#x9;" : "\t"); break;
                case L'\n': out_.Ascii(attribute ? "&#xA;" : "\n"); break;
                default: {
                    const auto code = static_cast<uint32_t>(c);
                    if (code == kXmlCharacterMark) {
                        out_.Put(kXmlCharacterMark);
                        out_.Put(kXmlCharacterMark);
                    } else if (IsXmlForbiddenCharacter(code)) {
                        out_.Put(kXmlCharacterMark);
                        out_.Put(kPairBase + code);
                    } else if (IsHeldFileNameByte(code)) {
                        out_.Put(kXmlCharacterMark);
                        out_.Put(code);
                    } else if (!Put(c)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    void Indent(int indent) {
        out_.Put('\n');
        out_.Spaces(static_cast<size_t>(indent));
    }

    bool Node(const wxXmlNode* node, int indent, int indentStep) {
        if (node->GetType() == wxXML_TEXT_NODE) return !node->GetNoConversion() && Escaped(node->GetContent(), false);
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName().empty()) return false;
        out_.Put('<');
        if (!Raw(node->GetName())) return false;
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
            out_.Put(' ');
            if (!Raw(a->GetName())) return false;
            out_.Ascii("=\"");
            if (!Escaped(a->GetValue(), true)) return false;
            out_.Put('"');
        }
        if (!node->GetChildren()) {
            out_.Ascii("/>");
            return true;
        }
        out_.Put('>');
        const wxXmlNode* previous = nullptr;
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            if (indentStep >= 0 && child->GetType() != wxXML_TEXT_NODE) Indent(indent + indentStep);
            if (!Node(child, indent + indentStep, indentStep)) return false;
            previous = child;
        }
        if (indentStep >= 0 && previous && previous->GetType() != wxXML_TEXT_NODE) Indent(indent);
        out_.Ascii("</");
        Raw(node->GetName());
        out_.Put('>');
        return true;
    }

    Out& out_;
};

// Whether the document's file encoding is UTF-8, the only one written here.
bool WritesUtf8(const wxXmlDocument& document) {
    return document.GetFileEncoding().CmpNoCase(wxS("UTF-8")) == 0;
}

// The toolkit writes every character as it stands, the ones XML cannot carry too: what it wrote
// is read back before it is used.
bool SaveThroughToolkit(const wxXmlDocument& document, std::string& bytes, int indentStep) {
    bytes.clear();
    ByteStringOutputStream stream(bytes);
    XmlTree check;
    if (!document.Save(stream, indentStep) || !check.Parse(bytes.data(), bytes.size(), nullptr, nullptr)) {
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace

bool IsHeldFileNameByte(uint32_t code) { return code >= kPairBase + 0x80 && code <= kPairBase + 0xFF; }

bool IsXmlForbiddenCharacter(uint32_t code) {
    if (code < 0x20) return code != 0x09 && code != 0x0A && code != 0x0D;
    return (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF;
}

wxString TakeBackXmlCharacterPairs(const wxString& text) {
    const wxUniChar mark(kXmlCharacterMark);
    if (text.find(mark) == wxString::npos) return text;
    wxString out;
    out.reserve(text.length());
    for (wxString::const_iterator i = text.begin(); i != text.end(); ++i) {
        if (*i == mark) {
            const wxString::const_iterator next = i + 1;
            if (next != text.end()) {
                const auto second = static_cast<uint32_t>((*next).GetValue());
                if (second == kXmlCharacterMark) {
                    out.append(1, mark);
                    ++i;
                    continue;
                }
                if (second >= kPairBase && IsXmlForbiddenCharacter(second - kPairBase)) {
                    out.append(1, static_cast<wchar_t>(second - kPairBase));
                    ++i;
                    continue;
                }
                if (IsHeldFileNameByte(second)) {
                    out.append(1, *next);
                    ++i;
                    continue;
                }
            }
        }
        out.append(1, *i);
    }
    return out;
}

bool ParseXmlText(const char* data, size_t length, wxXmlDocument& document, const char* encoding, wxString* error) {
    XmlTree tree;
    std::string message;
    if (!tree.Parse(data, length, encoding, error ? &message : nullptr)) {
        if (error) *error = wxString::FromUTF8(message);
        return false;
    }
    tree.ToDocument(document);
    return true;
}

bool LoadXmlFile(const wxString& path, wxXmlDocument& document, wxString* error, size_t maxBytes) {
    const auto fail = [&](const wxString& why) {
        if (error) *error = why;
        return false;
    };
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("the file cannot be opened");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(wxString::Format("the file is larger than %zu bytes", maxBytes));
    }
    std::string bytes(size_t(st.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    if (done != bytes.size()) return fail("the file cannot be read");
    if (!ParseXmlText(bytes.data(), bytes.size(), document, nullptr, error)) return false;
    return document.GetRoot() != nullptr || fail("the file holds no root element");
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


bool SaveXmlBytes(const wxXmlDocument& document, std::string& utf8, int indentStep) {
    utf8.clear();
    Utf8Out out(utf8);
    if (WritesUtf8(document) && XmlTextWriter<Utf8Out>(out).Document(document, indentStep)) return true;
    return SaveThroughToolkit(document, utf8, indentStep);
}

wxString SaveXmlText(const wxXmlDocument& document, int indentStep) {
    wxString text;  // the one string returned (a large text is not copied on the way out)
    CountOut count;
    if (WritesUtf8(document) && XmlTextWriter<CountOut>(count).Document(document, indentStep)) {
        // Measured first, then written once into a string of that length.
        WideOut out(text, count.count);
        XmlTextWriter<WideOut>(out).Document(document, indentStep);
    } else {
        std::string bytes;
        if (SaveThroughToolkit(document, bytes, indentStep)) text = wxString::FromUTF8(bytes.data(), bytes.size());
    }
    return text;
}
