#include "AppInstance.h"

#include "MainFrame.h"
#include "controls/MessageBox.h"
#include "library/DocumentsNotebook.h"
#include "platform/SingleInstance.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

bool IsRegularFile(const wxString& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// What a second start tells its user when the running instance did not take its request: why,
/// and, with a document, that it was not opened and what to do.
wxString HandOverRefusal(platform::InstanceReply reply, int error, const wxString& document) {
    using platform::InstanceReply;
    const wxString reason = error ? wxString::FromUTF8(std::strerror(error)) : wxString();
    wxString why;
    switch (reply) {
        case InstanceReply::Accepted: return wxString();
        case InstanceReply::Busy: {
            why = _("The running Quillora is busy: a message waits for an answer there.");
            if (document.empty()) return why;
            return why + "\n" +
                   wxString::Format(_("\"%s\" was not opened. Answer the message, then open the document again."),
                                    document);
        }
        case InstanceReply::Refused: why = _("The running Quillora refused the request."); break;
        case InstanceReply::TooLong: why = _("The document's path is too long to hand to the running Quillora."); break;
        case InstanceReply::NotReached: why = wxString::Format(_("The running Quillora cannot be reached: %s."), reason); break;
        case InstanceReply::NoAnswer:
            why = _("The running Quillora did not answer in time: it may be stopped or hanging.");
            break;
        case InstanceReply::Failed:
            why = reason.empty() ? _("The running Quillora ended the exchange without an answer.")
                                 : wxString::Format(_("The request to the running Quillora failed: %s."), reason);
            break;
    }
    if (document.empty()) return why;
    return why + "\n" + wxString::Format(_("\"%s\" was not opened. Open it from the running Quillora."), document);
}

}  // namespace

void SayAtSecondStart(const wxString& text) {
    const wxScopedCharBuffer line = text.utf8_str();
    std::fprintf(stderr, "Quillora: %s\n", line.data());
    std::fflush(stderr);
    // The start ends before the program is configured: the message box's pictures need the
    // image handlers.
    wxInitAllImageHandlers();
    ShowMessageBox(text, wxOK | wxICON_INFORMATION, wxString(), wxString());
}

bool StartSingleInstance(platform::SingleInstance& instance, const wxString& document) {
    // The name is the program file's name (the toolkit's application name before it is set) and
    // the user's login name.
    const wxString name = (wxTheApp ? wxTheApp->GetAppName() : wxString("quillora")) + "-" + wxGetUserId();
    if (instance.Create(name) && instance.IsAnotherRunning()) {
        // The running instance has its own working folder: hand over an absolute path.
        wxFileName path(document);
        if (!document.empty()) path.MakeAbsolute();
        const wxString handed = document.empty() ? document : path.GetFullPath();
        int error = 0;
        const platform::InstanceReply reply = platform::SendToRunningInstance(handed, 3000, &error);
        if (reply != platform::InstanceReply::Accepted) SayAtSecondStart(HandOverRefusal(reply, error, handed));
        return false;
    }
    instance.Serve(OpenHandedOverDocument);
    return true;
}

void OpenHandedOverDocument(const wxString& document) {
    if (!gMainFrame) return;
    if (gMainFrame->IsIconized()) gMainFrame->Iconize(false);
    gMainFrame->Raise();
    if (document.empty()) return;
    // A relative path means nothing to this instance (its working folder differs): only an
    // absolute path to an existing regular file is opened.
    bool opened = false;
    wxString why;
    if (wxIsAbsolutePath(document) && IsRegularFile(document)) {
        wxAuiNotebook* notebook = gMainFrame->DocumentsNotebook();
        opened = (notebook && SelectDocumentByPath(notebook, document)) || gMainFrame->OpenCollection(document, &why);
        if (opened) gMainFrame->Manager().Update();
    }
    if (!opened) ShowMessageBox(UnreadableDocumentMessage(why), 0x204, wxString(), wxString(), gMainFrame);
}
