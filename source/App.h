#pragma once
// The application object: start-up and shut-down of Quillora.

#include <wx/app.h>

class MainFrame;

/// Quillora's application object. The toolkit creates it first, calls OnInit to start the
/// program and OnExit once the event loop has ended.
class QuilloraApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(QuilloraApp);

/// The application object, set once OnInit has started.
extern QuilloraApp* gApp;
