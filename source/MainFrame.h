#pragma once
// The main window of Quillora.

#include <wx/frame.h>

/// The main window: parent of the dialogs and target of posted commands.
class MainFrame : public wxFrame {
public:
    MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
    ~MainFrame() override;

private:
    void OnClose(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};

/// The main window while it exists, else null.
extern MainFrame* gMainFrame;
