#pragma once
// Look-ups over the main window's documents notebook, whose pages are collection views: the
// active collection, which part of the window has the keyboard focus, a page by file path, and
// the page titles ("name" or "name*" while modified). The main window forwards to these.

#include <wx/string.h>

class VmIconCollectionView;
class wxAuiNotebook;
class wxWindow;

/// Selects the first page whose view has this file path (both compared in their absolute,
/// normalised form; case counts); false when none has (or there is no notebook).
bool SelectDocumentByPath(wxAuiNotebook* notebook, const wxString& path);

/// "File not found or Error while parsing the document." (translated), with why on a line of its
/// own when given.
wxString UnreadableDocumentMessage(const wxString& why);

/// The view of the selected page; null without notebook, pages or selection.
VmIconCollectionView* GetActiveCollectionView(wxAuiNotebook* notebook);

/// The parts of the main window GetFocusedView asks about; any may be null.
struct FocusParts {
    wxWindow* iconsView = nullptr;
    wxWindow* overlaysView = nullptr;
    wxWindow* generationPreview = nullptr;
    wxAuiNotebook* notebook = nullptr;
    wxWindow* iconSetTree = nullptr;
    /// The window that stands for the keyboard focus: while a context menu of a view is open the
    /// toolkit reports the window the menu popped up on, so the main window names the view the
    /// menu belongs to. Null asks the toolkit.
    wxWindow* focus = nullptr;
};

/// Which part has the keyboard focus: 1 icons view, 2 overlays view, 3 generation preview,
/// 4 collection view, 5 icon-set tree, 0 none. Once the first three are ruled out, view (when
/// given) receives the active collection view, also when the focus is elsewhere.
int GetFocusedView(const FocusParts& parts, VmIconCollectionView** view);

/// Sets the text of the view's page to its document name, with "*" while it is modified; no
/// change when the view is on no page.
void UpdateDocumentTitle(wxAuiNotebook* notebook, VmIconCollectionView* view);
