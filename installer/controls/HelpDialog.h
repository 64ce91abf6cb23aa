#pragma once
// The command-line help dialog: the help text in a read-only HTML view, with Print and Close.

#include <wx/dialog.h>

class wxHtmlWindow;

/// Control ids of the dialog.
enum HelpDialogIds { kHelpTitleId = 1013, kHelpTextId = 1011, kHelpPrintId = 3 };

class CommandLineHelpDialog : public wxDialog {
public:
    /// Builds the dialog over `parent` (may be null) in the current theme, centred on the screen.
    explicit CommandLineHelpDialog(wxWindow* parent);
    wxHtmlWindow* TextBox() const { return m_text; }

private:
    void OnPaint(wxPaintEvent&);

    wxHtmlWindow* m_text = nullptr;
};

/// Shows the help dialog modally; its result is 1.
int ShowCommandLineHelp(wxWindow* parent);
