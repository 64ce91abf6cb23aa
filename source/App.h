#pragma once
// The application object: start-up and shut-down of Quillora.

#include <wx/app.h>

#include <memory>

class MainFrame;
namespace platform {
class SingleInstance;
}

/// Quillora's application object. The toolkit creates it first, calls OnInit to start the
/// program and OnExit once the event loop has ended.
class QuilloraApp : public wxApp {
public:
    QuilloraApp();
    ~QuilloraApp() override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    /// The command line (CommandLine.h).
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;

private:
    int m_commandLineExitCode = -1;  ///< a command-line run's exit code once it ran
    /// The instance lock and the server of the single running instance.
    std::unique_ptr<platform::SingleInstance> m_instance;
};

wxDECLARE_APP(QuilloraApp);

/// The application object, set once OnInit has started.
extern QuilloraApp* gApp;
/// The running program file.
extern wxString gExecutablePath;
/// The screen's size in pixels.
extern int gScreenWidth;
extern int gScreenHeight;

/// The start-up steps every window relies on, in their order: program and vendor names, the
/// configuration store (gConfig), the interface language, the options and the external tools,
/// and the theme. colorMode 1 or 2 forces the light or dark theme (the screenshot tool); 0
/// follows "Options/InterfaceColorRequestedMode" and the desktop.
void ConfigureProgram(int colorMode = 0);

/// What the configuration store said of a damaged settings file it mended or set aside while
/// ConfigureProgram made it, and later that the settings were not saved (empty when nothing); the
/// main window shows it once it is up, and when it closes.
extern wxString gSettingsProblem;

/// Builds the main window ("Velmora Quillora", 800 x 600 until its stored geometry is applied);
/// gMainFrame points to it. Not shown.
MainFrame* CreateMainWindow();

/// Writes the options back and closes the configuration store (nothing without one).
void ShutDownProgram();

/// Makes termination requests (SIGTERM, SIGINT, SIGHUP) end the program cleanly from its main
/// loop: the main window writes recovery copies and closes (MainFrame::RequestTermination), or
/// the loop ends when there is no window. Installed once; later calls do nothing.
void InstallTerminationHandler();
