#include "utilities/XmlText.h"

#include "utilities/XmlTree.h"

#include <wx/xml/xml.h>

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
