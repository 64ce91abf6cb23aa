/*
 * Queries over the documents notebook whose pages are collection views. Pages are found by
 * dynamic_cast, so pages of other kinds yield null and are skipped. Selection by path compares raw
 * strings first and falls back to absolute, normalised forms. The focus query checks fixed parts
 * in priority order, and titles are rewritten from the view's name and modified state.
 */
#include "library/DocumentsNotebook.h"

#include "library/VmIconCollectionView.h"

#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace {

VmIconCollectionView* PageView(wxAuiNotebook* notebook, size_t page) {
    return dynamic_cast<VmIconCollectionView*>(notebook->GetPage(page));
}

/// Whether two paths name the same file: compared in their absolute, normalised form, so that
/// "./a.vmicp" or "x/../a.vmicp" find the page of "a.vmicp".
bool SamePath(const wxString& a, const wxString& b) {
    // Equal strings need no normalisation. MakeAbsolute resolves relative paths against the
    // current working directory, so relative inputs compare by that directory.
    if (a == b) return true;
    wxFileName fa(a), fb(b);
    fa.MakeAbsolute();
    fb.MakeAbsolute();
    fa.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    fb.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return fa.GetFullPath() == fb.GetFullPath();
}

}  // namespace

wxString UnreadableDocumentMessage(const wxString& why) {
    const wxString message = _("File not found or Error while parsing the document.");
    return why.empty() ? message : message + "\n" + why;
}

bool SelectDocumentByPath(wxAuiNotebook* notebook, const wxString& path) {
    if (!notebook) return false;
    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        const VmIconCollectionView* view = PageView(notebook, page);
        // A view with an empty path is skipped, so it never matches any path.
        if (view && !view->GetFilePath().empty() && SamePath(view->GetFilePath(), path)) {
            notebook->SetSelection(page);
            return true;
        }
    }
    return false;
}

VmIconCollectionView* GetActiveCollectionView(wxAuiNotebook* notebook) {
    if (!notebook || notebook->GetPageCount() == 0) return nullptr;
    const int selected = notebook->GetSelection();
    if (selected < 0) return nullptr;
    return PageView(notebook, size_t(selected));
}

int GetFocusedView(const FocusParts& parts, VmIconCollectionView** view) {
    // An explicit focus, set while a view's context menu is open, takes precedence over the
    // toolkit's answer.
    const wxWindow* focus = parts.focus ? parts.focus : wxWindow::FindFocus();
    const auto HasFocus = [focus](const wxWindow* window) { return window && focus == window; };
    if (HasFocus(parts.iconsView)) return 1;
    if (HasFocus(parts.overlaysView)) return 2;
    if (HasFocus(parts.generationPreview)) return 3;
    // The active view is written out before its own focus test, so callers also get it when the
    // result is 5 or 0.
    VmIconCollectionView* active = GetActiveCollectionView(parts.notebook);
    if (active) {
        if (view) *view = active;
        if (HasFocus(active)) return 4;
    }
    if (HasFocus(parts.iconSetTree)) return 5;
    return 0;
}

void UpdateDocumentTitle(wxAuiNotebook* notebook, VmIconCollectionView* view) {
    if (!notebook || !view) return;
    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        if (notebook->GetPage(page) != view) continue;
        notebook->SetPageText(page, view->GetDocumentName() + (view->IsModified() ? "*" : ""));
        return;
    }
}
