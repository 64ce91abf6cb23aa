#pragma once
// The export dialog: before a generation run the user picks the destination folder (folder tree,
// path field, new folder, hidden folders) and every generation setting (vector and raster
// formats, scales, fixed and custom sizes, raster variants, forced colours, dark mode). The
// controls show the generation option globals; OK copies them back, checks the font fields and
// the folder (offering to create it) and ends with wxID_OK. The custom sizes and the two colours
// change their globals at once.

#include "dialogs/ExportRules.h"

#include <wx/dialog.h>

#include <map>

class wxCheckBox;
class wxColourPickerEvent;
class wxGenericDirCtrl;
class wxListBox;
class wxButton;
class wxBitmapButton;
class wxStaticText;
class wxVmTextCtrl;
class wxTreeEvent;

class vmDlgExportTo : public wxDialog {
public:
    vmDlgExportTo() = default;
    /// Builds the dialog; defaultPath "~" is the home folder, "." the working folder.
    vmDlgExportTo(wxWindow* parent, const wxString& title, const wxString& defaultPath,
                  long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    bool Create(wxWindow* parent, const wxString& title, const wxString& defaultPath,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    /// Writes the stored path into the path field, then runs the modal loop (wxID_OK or
    /// wxID_CANCEL).
    int ShowModal() override;
    /// Selects the path in the tree and stores it.
    void SetPath(const wxString& path);
    /// The stored path (set by OK from the path field).
    wxString GetPath() const { return m_path; }

    /// Applies the enable rules to the controls.
    void UpdateControls();
    /// Refills the custom-size list from gBitmapCustomSizes ("%dx%d" rows).
    void FillCustomSizeList();
    /// The control of an id of the dialog's table (tests).
    wxWindow* Control(int id) const;

private:
    void OnOK(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnTreeSelected(wxTreeEvent& event);
    void OnShowHidden(wxCommandEvent& event);
    void OnAddCustomSize(wxCommandEvent& event);
    void OnRemoveCustomSize(wxCommandEvent& event);
    void OnColourChanged(wxColourPickerEvent& event);
    bool Checked(int id) const;
    /// Ends the modal loop with the code (only records it when the dialog is not modal).
    void Finish(int code);
    wxCheckBox* AddCheck(wxWindow* parent, int id, const wxString& label, bool value);

    std::map<int, wxWindow*> m_controls;
    std::map<int, bool*> m_bindings;  ///< check box id -> option global
    wxGenericDirCtrl* m_tree = nullptr;
    wxVmTextCtrl* m_pathField = nullptr;
    wxListBox* m_customList = nullptr;
    wxString m_path;
    bool m_openedAtTop = false;  ///< the scrolled content went back to its top once shown
};

/// The title of a collection run's dialog: "Create Collection Icon Files (%s) - %d icons" (singular for one).
wxString CollectionExportTitle(const wxString& collectionName, size_t items);
/// The title of a selection run's dialog: "Create Generated Icon Files - %d icons", n = icons x
/// overlays with more than one overlay, else icons.
wxString SelectionExportTitle(size_t icons, size_t overlays);
