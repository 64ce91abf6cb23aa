#include "MainFrame.h"

MainFrame* gMainFrame = nullptr;

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CLOSE(MainFrame::OnClose)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, "frame") {}

MainFrame::~MainFrame() {
    if (gMainFrame == this) gMainFrame = nullptr;
}

void MainFrame::OnClose(wxCloseEvent& event) {
    event.Skip();  // the default handler destroys the frame; the event loop then ends
}
