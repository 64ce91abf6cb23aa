// The main window's collection documents: the pages of the "documents" notebook, opening,
// saving and closing them, the recent files, and the clipboard's answer for pasting.
#include "MainFrame.h"

#include "controls/MessageBox.h"
#include "controls/ThemeColours.h"
#include "library/CollectionClipboard.h"
#include "library/CollectionFile.h"
#include "library/DocumentsNotebook.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

wxAuiNotebook* MainFrame::DocumentsNotebook() {
    wxAuiPaneInfo& pane = m_mgr.GetPane("documents");
    return pane.IsOk() ? dynamic_cast<wxAuiNotebook*>(pane.window) : nullptr;
}

VmIconCollectionView* MainFrame::GetActiveCollectionView() {
    return ::GetActiveCollectionView(DocumentsNotebook());
}

namespace {

/// The style of every thumbnail view: both scroll bars, no border, several items selectable.
constexpr long kCollectionViewStyle = wxVSCROLL | wxHSCROLL | wxBORDER_NONE | 0x70;

/// A collection view dressed as a documents page: margin, drop target, dark background.
VmIconCollectionView* MakeCollectionView(wxAuiNotebook* notebook) {
    auto* view = new VmIconCollectionView(notebook, cmd::kCollectionView, wxDefaultPosition, wxDefaultSize,
                                          kCollectionViewStyle);
    view->SetMargin(ScaleByDpi(15));
    view->RecalculateItemSize();
    return view;
}

void DressCollectionView(VmIconCollectionView* view) {
    view->SetDropTarget(new DnDQLText(view));
    view->SetDark(gInterfaceColorMode == 2);
}

VmIconCollectionView* CollectionPage(wxAuiNotebook* notebook, int& page) {
    if (!notebook) return nullptr;
    if (page < 0) page = notebook->GetSelection();
    if (page < 0 || size_t(page) >= notebook->GetPageCount()) return nullptr;
    return dynamic_cast<VmIconCollectionView*>(notebook->GetPage(size_t(page)));
}

/// "Velmora Icon Collection Projects (*.vmicp)|*.vmicp|All files (*)|*": every file is "*" here.
wxString CollectionFilter() {
    return wxString::Format(_("Velmora Icon Collection Projects (*.vmicp)|*.vmicp|All files (%s)|%s"),
                            wxFileSelectorDefaultWildcardStr, wxFileSelectorDefaultWildcardStr);
}

/// The file chosen in a file dialog, or empty when it was cancelled. The default extension picks
/// the filter that shows it and, when saving, completes a name typed without one.
wxString ChooseFile(wxWindow* parent, const wxString& title, const wxString& folder, const wxString& name,
                    const wxString& extension, long style) {
    wxFileDialog dialog(parent, title, folder, name, CollectionFilter(), style);
    if (!extension.empty()) dialog.SetFilterIndex(extension.Lower() == "vmicp" ? 0 : 1);
    if (dialog.ShowModal() != wxID_OK) return wxString();
    wxString path = dialog.GetPath();
    // A dialog answered without being shown keeps its path in the portable part only.
    if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
    if ((style & wxFD_SAVE) && !path.empty() && !extension.empty() && wxFileName(path).GetExt().empty())
        path += "." + extension;
    return path;
}

/// The document name of a path: its file name with the extension.
wxString DocumentNameOf(const wxString& path) { return wxFileName(path).GetFullName(); }

}  // namespace

void MainFrame::NewCollection() {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook) return;
    notebook->Freeze();
    const wxString name = wxString::Format(_("Collection %d"), ++m_collectionCounter);
    VmIconCollectionView* view = MakeCollectionView(notebook);
    view->SetDocumentName(name);
    DressCollectionView(view);
    const wxSize size(gScaledIconSize16, gScaledIconSize16);
    notebook->AddPage(view, name + " ", true, wxArtProvider::GetBitmapBundle(wxART_NORMAL_FILE, wxART_OTHER, size));
    notebook->SetPageToolTip(notebook->GetPageCount() - 1, name);
    notebook->Thaw();
}

bool MainFrame::OpenCollection(const wxString& path, wxString* why) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook || path.empty()) return false;
    // A document already open is brought to the front rather than opened twice: two pages of one
    // file would overwrite each other's changes.
    if (SelectDocumentByPath(notebook, path)) {
        if (VmIconCollectionView* open = ::GetActiveCollectionView(notebook)) open->SetFocus();
        return true;
    }
    const wxString name = DocumentNameOf(path);
    VmIconCollectionView* view = MakeCollectionView(notebook);
    view->Hide();
    wxBusyCursor busy;
    // Taken before reading, so a change made while the file is read counts as a change on disk.
    const DocumentFileStamp stamp = ReadDocumentFileStamp(path);
    if (!LoadCollectionFile(view->GetModel(), path, why)) {
        view->Destroy();
        return false;
    }
    view->GetModel().SetFileStamp(stamp);
    view->SetFilePath(path);
    view->SetDocumentName(name);
    view->SetModified(false);
    if (view->GetCount() > 0) view->Select(0);
    DressCollectionView(view);
    notebook->Freeze();
    notebook->AddPage(view, name + " ", true);
    notebook->SetPageToolTip(notebook->GetPageCount() - 1, path);
    notebook->Thaw();
    m_mgr.Update();
    view->SetFocus();
    if (m_fileHistory) m_fileHistory->AddFileToHistory(path);
    return true;
}

bool MainFrame::SaveCollection(int page) {
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view) return false;
    wxString path = view->GetFilePath();
    if (path.empty()) {
        path = ChooseFile(this, _("Save Velmora Icon Collection Project..."), gCurrentOpenSaveDir,
                          view->GetDocumentName(), wxString(),
                          wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR | wxFD_PREVIEW);
        if (path.empty()) return false;
        gCurrentOpenSaveDir = wxFileName(path).GetPath();
    }
    return SaveCollectionAs(page, path);
}

bool MainFrame::SaveCollectionAs(int page, const wxString& path) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    VmIconCollectionView* view = CollectionPage(notebook, page);
    if (!view) return false;
    const wxString previous = view->GetFilePath();
    // A link to the document stays a link: the file it points to is replaced.
    const wxString target = ResolveDocumentSaveTarget(path);
    // Only the document's own file is compared with what was seen of it; a save under another
    // name was confirmed in the file dialog.
    const DocumentFileStamp known = path == previous ? view->GetModel().GetFileStamp() : DocumentFileStamp();
    switch (CheckDocumentSave(target, known)) {
    case DocumentSaveCheck::Allowed: break;
    case DocumentSaveCheck::ReadOnly:
        ShowMessageBox(wxString::Format(_("\"%s\" is read-only and was not changed. Save the collection under "
                                          "another name."),
                                        path),
                       wxOK | wxICON_ERROR, wxString(), wxString());
        return false;
    case DocumentSaveCheck::OtherOwner:
        ShowMessageBox(wxString::Format(_("\"%s\" belongs to another user and was not changed. Save the "
                                          "collection under another name."),
                                        path),
                       wxOK | wxICON_ERROR, wxString(), wxString());
        return false;
    case DocumentSaveCheck::NotAFile:
        ShowMessageBox(wxString::Format(_("Cannot create file \"%s\"."), path), 0x204, wxString(), wxString());
        return false;
    case DocumentSaveCheck::ChangedOnDisk:
        if (ShowMessageBox(wxString::Format(_("\"%s\" was changed by another program since it was opened. "
                                              "Replace it with this collection?"),
                                            path),
                           wxYES_NO | wxICON_WARNING, wxString(), wxString()) != kMessageBoxYes)
            return false;
        break;
    }
    // The file's Name is taken from the path the collection is saved under.
    view->SetFilePath(path);
    bool written;
    {
        wxBusyCursor busy;
        written = SaveCollectionFile(view->GetModel(), target);
    }
    if (!written) {
        view->SetFilePath(previous);
        // The document keeps its name, path and changes; the user learns that nothing was written.
        ShowMessageBox(wxString::Format(_("Cannot create file \"%s\"."), path), 0x204, wxString(), wxString());
        return false;
    }
    view->GetModel().SetFileStamp(ReadDocumentFileStamp(target));
    view->SetDocumentName(DocumentNameOf(path));
    view->SetModified(false);
    notebook->SetPageText(size_t(page), view->GetDocumentName());
    notebook->SetPageToolTip(size_t(page), path);
    if (m_fileHistory) m_fileHistory->AddFileToHistory(path);
    return true;
}

bool MainFrame::OfferToSave(int page, const wxString& shownName) {
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view || !view->IsModified()) return true;
    const wxString message = wxString::Format(_("Do you want to save the changes to \"%s\"?"),
                                              shownName.empty() ? view->GetDocumentName() : shownName);
    const int answer = ShowMessageBox(message, 0x11A, wxString(), wxString());
    if (answer == 16) return false;
    if (answer == 2) return SaveCollection(page);
    return true;
}

void MainFrame::OnOpenCollection(wxCommandEvent&) {
    const wxString path = ChooseFile(this, _("Open Velmora Icon Collection Project..."), gCurrentOpenSaveDir,
                                     wxString(), m_openExtension, wxFD_OPEN | wxFD_CHANGE_DIR | wxFD_PREVIEW);
    if (path.empty()) return;
    const wxFileName chosen(path);
    m_openExtension = chosen.GetExt();
    gCurrentOpenSaveDir = chosen.GetPath();
    wxString why;
    if (!OpenCollection(path, &why)) ShowMessageBox(UnreadableDocumentMessage(why), 0x204, wxString(), wxString());
}

void MainFrame::OnRecentFile(wxCommandEvent& event) {
    if (!m_fileHistory) return;
    const size_t index = size_t(event.GetId() - cmd::kRecentFirst);
    if (index >= m_fileHistory->GetCount()) return;
    const wxString path = m_fileHistory->GetHistoryFile(index);
    if (path.empty()) return;
    wxString why;
    if (!OpenCollection(path, &why)) ShowMessageBox(UnreadableDocumentMessage(why), 0x204, wxString(), wxString());
}

void MainFrame::OnSaveCollection(wxCommandEvent&) {
    SaveCollection(-1);
    m_mgr.Update();
}

void MainFrame::OnSaveCollectionAs(wxCommandEvent&) {
    int page = -1;
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view || !GetActiveCollectionView()) return;
    const wxString path = ChooseFile(this, _("Save Velmora Icon Collection Project..."), wxString(),
                                     view->GetDocumentName(), "vmicp",
                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR | wxFD_PREVIEW);
    if (!path.empty()) SaveCollectionAs(page, path);
    m_mgr.Update();
}

void MainFrame::OnCloseCollection(wxCommandEvent&) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook || notebook->GetSelection() < 0 || !GetActiveCollectionView()) return;
    const int page = notebook->GetSelection();
    if (!OfferToSave(page, notebook->GetPageText(size_t(page)))) return;
    notebook->DeletePage(size_t(page));
    m_mgr.Update();
}

void MainFrame::OnNotebookPageClose(wxAuiNotebookEvent& event) {
    // The page that goes is the event's (a middle click can close a page that is not selected):
    // the question and the save concern that page.
    wxAuiNotebook* notebook = DocumentsNotebook();
    const int page = event.GetSelection();
    if (!notebook || page < 0 || size_t(page) >= notebook->GetPageCount()) return;
    if (!OfferToSave(page, notebook->GetPageText(size_t(page)))) event.Veto();
}

void MainFrame::OnNotebookPageClosed(wxAuiNotebookEvent& event) {
    if (wxAuiNotebook* notebook = DocumentsNotebook(); notebook && notebook->GetPageCount() > 0 &&
                                                       (notebook->GetSelection() < 0 ||
                                                        size_t(notebook->GetSelection()) >= notebook->GetPageCount()))
        notebook->SetSelection(notebook->GetPageCount() - 1);
    event.Skip();
}

void MainFrame::OnNewCollection(wxCommandEvent&) {
    NewCollection();
    m_mgr.Update();
}

void MainFrame::OnClipboardChecked(wxClipboardEvent& event) {
    m_clipboardAsked = false;
    m_clipboardHasIcons = event.SupportsFormat(GetIconDataFormat());
}
