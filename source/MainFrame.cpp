#include "MainFrame.h"

#include "platform/WebRequest.h"
#include "utilities/Globals.h"
#include "utilities/HttpTransfer.h"

MainFrame* gMainFrame = nullptr;

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CLOSE(MainFrame::OnClose)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, "frame"), m_startupTimer(this) {
    Bind(platform::EVT_WEB_REQUEST_STATE, &MainFrame::OnWebRequestState, this);
    Bind(wxEVT_TIMER, &MainFrame::OnStartupTimer, this, m_startupTimer.GetId());
    SetWebRequestReceiver(this);
    if (!gMainWindow) gMainWindow = this;
    m_startupTimer.Start(100);
}

MainFrame::~MainFrame() {
    m_startupTimer.Stop();
    if (GetWebRequestReceiver() == this) SetWebRequestReceiver(nullptr);
    if (gMainFrame == this) gMainFrame = nullptr;
    if (gMainWindow == this) gMainWindow = nullptr;
}

void MainFrame::OnWebRequestState(platform::WebRequestEvent& event) {
    HandleWebRequestStateEvent(event);
}

void MainFrame::OnStartupTimer(wxTimerEvent&) {
    UpdateDownloadProgress();
}

void MainFrame::OnClose(wxCloseEvent& event) {
    event.Skip();  // the default handler destroys the frame; the event loop then ends
}
