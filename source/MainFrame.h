#pragma once
// The main window of Quillora.

#include <wx/frame.h>
#include <wx/timer.h>

namespace platform {
class WebRequestEvent;
}

/// The main window: parent of the dialogs and target of posted commands.
class MainFrame : public wxFrame {
public:
    MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
    ~MainFrame() override;

    /// State changes of web requests: completion stores the text or moves the downloaded file into
    /// place, failure is logged, and the helper waiting for the request is released.
    void OnWebRequestState(platform::WebRequestEvent& event);

private:
    void OnClose(wxCloseEvent& event);
    /// Every 100 ms: the progress of a running download.
    void OnStartupTimer(wxTimerEvent& event);

    wxTimer m_startupTimer;

    wxDECLARE_EVENT_TABLE();
};

/// The main window while it exists, else null.
extern MainFrame* gMainFrame;
