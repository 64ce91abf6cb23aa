#pragma once
// The exit confirmation: asked when the user cancels the wizard before the installation.

#include <wx/dialog.h>

class ExitConfirmDialog : public wxDialog {
public:
    explicit ExitConfirmDialog(wxWindow* parent);

private:
    void FitParagraphsToText();
    void FitButtonsToLabels();
};

/// Shows the exit confirmation; true when the user chose to leave ("Exit Install" or closing).
bool ConfirmExit(wxWindow* owner);
