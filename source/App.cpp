#include "App.h"

#include "MainFrame.h"

#include "platform/Signals.h"

#include <wx/image.h>

QuilloraApp* gApp = nullptr;

bool QuilloraApp::OnInit() {
    gApp = this;
    wxInitAllImageHandlers();
    // A termination request (end of session, kill) closes the main window the same way the
    // user would, so the program ends cleanly with exit code 0.
    platform::OnTerminationRequest([] {
        if (gMainFrame)
            gMainFrame->Close(true);
        else if (wxTheApp)
            wxTheApp->ExitMainLoop();
        wxWakeUpIdle();  // the frame is destroyed in idle time; make sure idle time comes
    });

    gMainFrame = new MainFrame(nullptr, wxID_ANY, "Velmora Quillora", wxDefaultPosition, wxSize(800, 600),
                               wxDEFAULT_FRAME_STYLE | wxSUNKEN_BORDER);
    SetTopWindow(gMainFrame);
    gMainFrame->Show();
    return true;
}

int QuilloraApp::OnExit() {
    gMainFrame = nullptr;
    return wxApp::OnExit();
}

