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
#include <iterator>
#include <string>

namespace {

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

// Writes a document of elements and text the way the toolkit's Save does, straight into UTF-8
// bytes: the toolkit converts every small piece through the character set library, under a lock,
// which dominates the time of saving a large document. Returns false, with nothing promised about
// the bytes, for documents it does not write itself (a document type, comments, processing
// instructions, CDATA, raw text, or characters the toolkit cannot encode); they go to the toolkit.
class XmlTextWriter {
public:
    explicit XmlTextWriter(std::string& out) : out_(out) {}

    bool Document(const wxXmlDocument& document, int indentStep) {
        if (!document.IsOk() || !document.GetDoctype().GetRootName().empty() || document.GetVersion().empty() ||
            document.GetFileEncoding().empty())
            return false;
        out_ += "<?xml version=\"";
        if (!Raw(document.GetVersion())) return false;
        out_ += "\" encoding=\"";
        if (!Raw(document.GetFileEncoding())) return false;
        out_ += "\"?>\n";
        const wxXmlNode* top = document.GetDocumentNode();
        for (const wxXmlNode* node = top ? top->GetChildren() : nullptr; node; node = node->GetNext()) {
            if (!Node(node, 0, indentStep)) return false;
            out_ += '\n';
        }
        return true;
    }

private:
    // Appends the character in UTF-8; false for one the toolkit cannot encode.
    bool Put(wxChar c) {
        const auto code = static_cast<uint32_t>(c);
        if (code < 0x80) {
            if (code == 0) return false;
            out_ += static_cast<char>(code);
        } else if (code < 0x800) {
            out_ += static_cast<char>(0xC0 | (code >> 6));
            out_ += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            if (code >= 0xD800 && code <= 0xDFFF) return false;
            out_ += static_cast<char>(0xE0 | (code >> 12));
            out_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out_ += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            if (code > 0x10FFFF) return false;
            out_ += static_cast<char>(0xF0 | (code >> 18));
            out_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out_ += static_cast<char>(0x80 | (code & 0x3F));
        }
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
                case L'<': out_ += "&lt;"; break;
                case L'>': out_ += "&gt;"; break;
                case L'&': out_ += "&amp;"; break;
                case L'\r': out_ += "&#xD;"; break;
                case L'"': out_ += attribute ? "&quot;" : "\""; break;
                case L'\t': out_ += attribute ? "&#x9;" : "\t"; break;
                case L'\n': out_ += attribute ? "&#xA;" : "\n"; break;
                default:
                    if (!Put(c)) return false;
            }
        }
        return true;
    }

    void Indent(int indent) {
        out_ += '\n';
        out_.append(static_cast<size_t>(indent), ' ');
    }

    bool Node(const wxXmlNode* node, int indent, int indentStep) {
        if (node->GetType() == wxXML_TEXT_NODE) return !node->GetNoConversion() && Escaped(node->GetContent(), false);
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName().empty()) return false;
        out_ += '<';
        if (!Raw(node->GetName())) return false;
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
            out_ += ' ';
            if (!Raw(a->GetName())) return false;
            out_ += "=\"";
            if (!Escaped(a->GetValue(), true)) return false;
            out_ += '"';
        }
        if (!node->GetChildren()) {
            out_ += "/>";
            return true;
        }
        out_ += '>';
        const wxXmlNode* previous = nullptr;
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            if (indentStep >= 0 && child->GetType() != wxXML_TEXT_NODE) Indent(indent + indentStep);
            if (!Node(child, indent + indentStep, indentStep)) return false;
            previous = child;
        }
        if (indentStep >= 0 && previous && previous->GetType() != wxXML_TEXT_NODE) Indent(indent);
        out_ += "</";
        Raw(node->GetName());
        out_ += '>';
        return true;
    }

    std::string& out_;
};

// The string of UTF-8 bytes that are known to be valid, decoded a piece at a time into a string
// that has room for all of it (fresh memory is costly: the text is not built twice).
wxString DecodeValidUtf8(const std::string& utf8) {
    size_t length = 0;
    for (const char byte : utf8) length += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    wxString text;
    text.reserve(length);
    wchar_t piece[4096];
    size_t used = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        uint32_t code = *p++;
        if (code >= 0xF0) {
            code = (code & 0x07) << 18 | (p[0] & 0x3Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            p += 3;
        } else if (code >= 0xE0) {
            code = (code & 0x0F) << 12 | (p[0] & 0x3Fu) << 6 | (p[1] & 0x3Fu);
            p += 2;
        } else if (code >= 0xC0) {
            code = (code & 0x1F) << 6 | (p[0] & 0x3Fu);
            p += 1;
        }
        piece[used++] = static_cast<wchar_t>(code);
        if (used == std::size(piece)) {
            text.append(piece, used);
            used = 0;
        }
    }
    text.append(piece, used);
    return text;
}

// Whether the document's file encoding is UTF-8, the only one written here.
bool WritesUtf8(const wxXmlDocument& document) {
    return document.GetFileEncoding().CmpNoCase(wxS("UTF-8")) == 0;
}

bool SaveThroughToolkit(const wxXmlDocument& document, std::string& bytes, int indentStep) {
    bytes.clear();
    ByteStringOutputStream stream(bytes);
    if (!document.Save(stream, indentStep)) {
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace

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
    const int fd = ::open(path.utf8_string().c_str(), O_RDONLY | O_CLOEXEC);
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
    if (WritesUtf8(document) && XmlTextWriter(utf8).Document(document, indentStep)) return true;
    return SaveThroughToolkit(document, utf8, indentStep);
}

wxString SaveXmlText(const wxXmlDocument& document, int indentStep) {
    std::string bytes;
    if (WritesUtf8(document) && XmlTextWriter(bytes).Document(document, indentStep)) return DecodeValidUtf8(bytes);
    if (!SaveThroughToolkit(document, bytes, indentStep)) return wxString();
    return wxString::FromUTF8(bytes.data(), bytes.size());
}
