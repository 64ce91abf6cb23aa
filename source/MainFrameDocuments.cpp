// The main window's collection documents: the pages of the "documents" notebook, opening,
// saving and closing them, and the clipboard's answer for pasting.
#include "MainFrame.h"

#include "controls/MessageBox.h"
#include "library/CollectionClipboard.h"
#include "library/CollectionFile.h"
#include "library/DocumentsNotebook.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

wxAuiNotebook* MainFrame::DocumentsNotebook() {
    wxAuiPaneInfo& pane = m_mgr.GetPane("documents");
    return pane.IsOk() ? wxDynamicCast(pane.window, wxAuiNotebook) : nullptr;
}

VmIconCollectionView* MainFrame::GetActiveCollectionView() {
    return ::GetActiveCollectionView(DocumentsNotebook());
}

void MainFrame::NewCollection() {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook) return;
    auto* view = new VmIconCollectionView(notebook, cmd::kCollectionView);
    view->SetDocumentName(wxString::Format(_("Collection %d"), ++m_collectionCounter));
    notebook->AddPage(view, view->GetDocumentName(), true);
    UpdateDocumentTitle(notebook, view);
}

namespace {

VmIconCollectionView* CollectionPage(wxAuiNotebook* notebook, int& page) {
    if (!notebook) return nullptr;
    if (page < 0) page = notebook->GetSelection();
    if (page < 0 || size_t(page) >= notebook->GetPageCount()) return nullptr;
    return wxDynamicCast(notebook->GetPage(size_t(page)), VmIconCollectionView);
}

const char* kCollectionFilter = wxTRANSLATE("Velmora Icon Collection Projects (*.vmicp)|*.vmicp");

}  // namespace

bool MainFrame::SaveCollection(int page) {
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view) return false;
    wxString path = view->GetFilePath();
    if (path.empty()) {
        wxFileDialog dialog(this, _("Save Velmora Icon Collection Project..."), gCurrentOpenSaveDir,
                            view->GetDocumentName() + ".vmicp", wxGetTranslation(kCollectionFilter),
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath();
    }
    return SaveCollectionAs(page, path);
}

bool MainFrame::SaveCollectionAs(int page, const wxString& path) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    VmIconCollectionView* view = CollectionPage(notebook, page);
    if (!view) return false;
    // The file's Name is taken from the path the collection is saved under.
    const wxString previous = view->GetFilePath();
    view->SetFilePath(path);
    if (!SaveCollectionFile(view->GetModel(), path)) {
        view->SetFilePath(previous);
        ShowMessageBox(wxString::Format(_("Cannot create file \"%s\"."), path), 0x204, wxString(), wxString());
        return false;
    }
    view->SetDocumentName(wxFileName(path).GetName());
    view->SetModified(false);
    UpdateDocumentTitle(notebook, view);
    gCurrentOpenSaveDir = wxFileName(path).GetPath();
    if (m_fileHistory) m_fileHistory->AddFileToHistory(path);
    return true;
}

bool MainFrame::OpenCollection(const wxString& path) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook) return false;
    auto* view = new VmIconCollectionView(notebook, cmd::kCollectionView);
    view->Hide();
    if (!LoadCollectionFile(view->GetModel(), path)) {
        view->Destroy();
        return false;
    }
    view->SetFilePath(path);
    if (view->GetDocumentName().empty()) view->SetDocumentName(wxFileName(path).GetName());
    view->SetModified(false);
    notebook->AddPage(view, view->GetDocumentName(), true);
    UpdateDocumentTitle(notebook, view);
    gCurrentOpenSaveDir = wxFileName(path).GetPath();
    if (m_fileHistory) m_fileHistory->AddFileToHistory(path);
    return true;
}

bool MainFrame::OfferToSave(int page) {
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view || !view->IsModified()) return true;
    const wxString message = wxString::Format(_("Want to save your changes to \"%s\"?"), view->GetDocumentName());
    const int answer = ShowMessageBox(message, 0x11A, wxString(), wxString());
    if (answer == 16) return false;
    if (answer == 2) return SaveCollection(page);
    return true;
}

void MainFrame::OnOpenCollection(wxCommandEvent&) {
    wxFileDialog dialog(this, _("Open Velmora Icon Collection Project..."), gCurrentOpenSaveDir, wxString(),
                        wxString::Format(_("Velmora Icon Collection Projects (*.vmicp)|*.vmicp|All files (%s)|%s"),
                                         wxFileSelectorDefaultWildcardStr, wxFileSelectorDefaultWildcardStr),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    if (!OpenCollection(dialog.GetPath()))
        ShowMessageBox(_("File not found or Error while parsing the document."), 0x204, wxString(), wxString());
    m_mgr.Update();
}

void MainFrame::OnRecentFile(wxCommandEvent& event) {
    if (!m_fileHistory) return;
    const size_t index = size_t(event.GetId() - cmd::kRecentFirst);
    if (index >= m_fileHistory->GetCount()) return;
    const wxString path = m_fileHistory->GetHistoryFile(index);
    if (wxAuiNotebook* notebook = DocumentsNotebook(); notebook && SelectDocumentByPath(notebook, path)) return;
    if (!OpenCollection(path))
        ShowMessageBox(_("File not found or Error while parsing the document."), 0x204, wxString(), wxString());
}

void MainFrame::OnSaveCollection(wxCommandEvent&) {
    SaveCollection(-1);
    m_mgr.Update();
}

void MainFrame::OnSaveCollectionAs(wxCommandEvent&) {
    int page = -1;
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view) return;
    wxFileDialog dialog(this, _("Save Velmora Icon Collection Project..."), gCurrentOpenSaveDir,
                        view->GetDocumentName() + ".vmicp", wxGetTranslation(kCollectionFilter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    SaveCollectionAs(page, dialog.GetPath());
}

void MainFrame::OnCloseCollection(wxCommandEvent&) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook || notebook->GetSelection() < 0) return;
    const int page = notebook->GetSelection();
    if (!OfferToSave(page)) return;
    notebook->DeletePage(size_t(page));
}

void MainFrame::OnNotebookPageClose(wxAuiNotebookEvent& event) {
    if (!OfferToSave(event.GetSelection())) event.Veto();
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
