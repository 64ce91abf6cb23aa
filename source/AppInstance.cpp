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

namespace {

bool IsRegularFile(const wxString& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// The running instance refused the hand-over because one of its dialogs waits for an answer.
void TellRunningInstanceBusy(const wxString& document) {
    const wxString busy = _("The running Quillora is busy: a message waits for an answer there.");
    SayAtSecondStart(document.empty() ? busy
                                      : busy + "\n" +
                                            wxString::Format(_("\"%s\" was not opened. Answer the message, then "
                                                               "open the document again."),
                                                             document));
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
        if (platform::SendToRunningInstance(handed) == platform::InstanceReply::Busy) TellRunningInstanceBusy(handed);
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
