#include "App.h"

#include "CommandLine.h"
#include "AppInstance.h"
#include "MainFrame.h"
#include "generation/CommandLineRun.h"
#include "Options.h"
#include "platform/Appearance.h"
#include "platform/ConfigStore.h"
#include "platform/FileNameConversion.h"
#include "platform/Signals.h"
#include "platform/SingleInstance.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"
#include "utilities/Theme.h"

#include <wx/cmdline.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

QuilloraApp* gApp = nullptr;
wxString gExecutablePath;
int gScreenWidth = 0;
int gScreenHeight = 0;
wxString gSettingsProblem;

void ConfigureProgram(int colorMode) {
    gScreenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    gScreenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    if (wxTheApp) {
        wxTheApp->SetAppName("Quillora");
        wxTheApp->SetVendorName("Velmora");
    }
    wxInitAllImageHandlers();

    // The toolkit's window persistence uses this store, and never one it would make on its own.
    wxConfigBase::DontCreateOnDemand();
    // What the store could not save is said by the main window as what it did to a damaged file.
    if (!gConfig)
        gConfig = platform::CreateConfigStore(&gSettingsProblem, [](const wxString& message) {
            gSettingsProblem += (gSettingsProblem.empty() ? "" : "\n\n") + message;
        });
    wxConfigBase::Set(gConfig);
    LoadOptions(*gConfig);
    ChooseInterfaceLanguage(*gConfig);
    LocateExternalTools(*gConfig);

    if (colorMode == 1 || colorMode == 2)
        gInterfaceColorMode = colorMode;
    else if (gInterfaceColorRequestedMode != 0)
        gInterfaceColorMode = gInterfaceColorRequestedMode;
    else
        gInterfaceColorMode = IsSystemDarkTheme() ? 2 : 1;
    platform::RequestDarkAppearance(gInterfaceColorMode == 2);
}

MainFrame* CreateMainWindow() {
    auto* frame = new MainFrame(nullptr, wxID_ANY, "Velmora Quillora", wxDefaultPosition, wxSize(800, 600),
                                wxDEFAULT_FRAME_STYLE | wxSUNKEN_BORDER);
    gMainFrame = frame;
    return frame;
}

void ShutDownProgram() {
    if (!gConfig) return;
    WriteOptionsAtExit(*gConfig);
    if (wxConfigBase::Get(false) == gConfig) wxConfigBase::Set(nullptr);
    delete gConfig;
    gConfig = nullptr;
}

void InstallTerminationHandler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // A termination request (end of session, kill) ends the program cleanly with exit code 0:
    // unsaved collections become recovery copies, open dialogs end, and the main window closes
    // once the program is back in its main loop.
    platform::OnTerminationRequest([] {
        if (gMainFrame)
            gMainFrame->RequestTermination();
        else if (wxTheApp)
            wxTheApp->ExitMainLoop();
        wxWakeUpIdle();  // the frame is destroyed in idle time; make sure idle time comes
    });
}

QuilloraApp::QuilloraApp() = default;
QuilloraApp::~QuilloraApp() = default;

bool QuilloraApp::OnInit() {
    wxLog::EnableLogging(false);
    if (!wxApp::OnInit()) return false;
    // The window system set a conversion of its own, which follows the locale.
    platform::UseFileNameConversion();
    gApp = this;
    gExecutablePath = wxStandardPaths::Get().GetExecutablePath();
    gProgramFolder = wxFileName(gExecutablePath).GetPath(wxPATH_GET_SEPARATOR);

    InstallTerminationHandler();

    if (gCommandLineMode) {
        // Normally taken by main() before the toolkit starts; the same run when it gets here.
        if (gShowCommandLineUsage) {
            wxMessageOutput::Get()->Output(CommandLine::Usage());
            m_commandLineExitCode = 0;
        } else {
            m_commandLineExitCode = RunCommandLineWithStore();
        }
        return true;
    }
    // One running instance per user: a later start hands its document over and ends.
    m_instance = std::make_unique<platform::SingleInstance>();
    if (!StartSingleInstance(*m_instance, gStartupDocuments.empty() ? wxString() : gStartupDocuments.front())) {
        m_instance.reset();
        // What could not be handed over is said here, by the start that was given it.
        for (const wxString& shown : gUnreadableArguments) SayAtSecondStart(CommandLine::UnreadableArgumentMessage(shown));
        return false;
    }
    ConfigureProgram();
    MainFrame* frame = CreateMainWindow();
    SetTopWindow(frame);
    frame->Show();
    frame->SetFocus();
    frame->Raise();
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, cmd::kStartupCommand));
    return true;
}

int QuilloraApp::OnRun() {
    if (m_commandLineExitCode >= 0) return m_commandLineExitCode;
    return wxApp::OnRun();
}

void QuilloraApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    CommandLine::Describe(parser);
}

bool QuilloraApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    wxApp::OnCmdLineParsed(parser);
    CommandLine::Store(parser);
    return true;
}

bool QuilloraApp::OnCmdLineHelp(wxCmdLineParser&) {
    CommandLine::StoreHelp();
    return true;
}

int QuilloraApp::OnExit() {
    EndInterfaceLanguage();
    m_instance.reset();
    ShutDownProgram();
    gMainFrame = nullptr;
    return wxApp::OnExit();
}
