#include "utilities/XmlText.h"

#include "utilities/XmlTree.h"

#include <wx/xml/xml.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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
