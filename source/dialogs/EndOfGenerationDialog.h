#pragma once
// The dialog that ends a successful interactive generation run: a check-mark picture, "Icon
// Creation Complete", a "don't show again" box, "Open Folder..." (the run's destination, opened
// with the desktop's file manager) and "Close". Every way of closing it stores the box into
// gShowInfoEndOfGeneration. Notes of the run (sizes an icon format cannot hold, split strips)
// are listed under the message, as the command line prints them.

#include <wx/dialog.h>

#include <functional>
#include <vector>

class wxCheckBox;

class vmInfoEndOfGenerationDialog : public wxDialog {
public:
    /// `notes`: the run's notes, listed under the message (at most kMaxNotesShown, then "...").
    explicit vmInfoEndOfGenerationDialog(wxWindow* parent, const std::vector<wxString>& notes = {});

    static constexpr size_t kMaxNotesShown = 8;

    /// What "Open Folder..." calls with gExportFolder (default: the desktop's default
    /// application through an argument vector, never a shell). Tests replace it.
    static std::function<void(const wxString& folder)>& FolderOpener();

private:
    void OnClose(wxCommandEvent& event);
    void OnOpenFolder(wxCommandEvent& event);
    /// Ends with 4 (only records it when the dialog is not modal).
    void Finish();

    wxCheckBox* m_check = nullptr;
};

/// Shows the dialog modally (parent, or the main window when null) unless the user turned it off
/// or the program runs a command-line run. `notes` are the run's notes, listed in the dialog.
void ShowEndOfGenerationDialog(wxWindow* parent, const std::vector<wxString>& notes = {});
