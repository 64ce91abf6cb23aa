#include "wizard/InstallApp.h"

#include "core/FileUtils.h"
#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/Interruption.h"
#include "core/Sizes.h"
#include "core/StringTable.h"
#include "wizard/InstallFonts.h"
#include "controls/Theme.h"
#include "wizard/Questions.h"
#include "wizard/WizardSheet.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

/// The sheets of the windowed run, with the follow-up steps of the program.
class GuiSteps : public InstallSteps {
public:
    GuiSteps(InstallSteps& base, wxWindow* owner) : m_base(base), m_owner(owner) {}
    void RunWizard() override { RunInstallWizardSheet(m_owner); }
    void RunCopy() override
    {
        if (gQuietMode)
            m_base.RunCopy();
        else
            RunRepairSheet(m_owner);
    }
    void CreateDesktopShortcut() override { m_base.CreateDesktopShortcut(); }
    /// Also in a window: a run started from a file manager has no terminal to read.
    void ReportError(const std::string& text, const std::string& shown) override
    {
        m_base.ReportError(text, shown);
        wxString message = wxString::FromUTF8(shown.empty() ? text : shown);
        if (!message.empty())
            message[0] = wxToupper(message[0]);
        ShowMessage(nullptr, wxString::FromUTF8(Wrapped(message.utf8_string())), wxICON_ERROR);
    }
    /// Starts the installed program without waiting for it, with no shell in between.
    void LaunchApplication(const std::string& path) override
    {
        if (!IsRegularFile(path) || access(path.c_str(), X_OK) != 0)
            return;
        const wxString program = wxString::FromUTF8(path);
        const wchar_t* argv[] = {program.wc_str(), nullptr};
        wxExecute(argv, wxEXEC_ASYNC);
    }

private:
    InstallSteps& m_base;
    wxWindow* m_owner;
};

/// The hidden main frame: never shown; it runs the installation once its loop has started.
class InstallFrame : public wxFrame {
public:
    explicit InstallFrame(InstallSteps& steps)
        : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(GetField(LoadResourceText(1), 0, '\n')), wxPoint(0, 2048),
                  wxSize(1, 1), wxFRAME_NO_TASKBAR),
          m_steps(steps), m_watch(this)
    {
        Bind(wxEVT_TIMER, &InstallFrame::OnWatch, this);
        m_watch.Start(100);
        CallAfter(&InstallFrame::RunInstall);
    }

private:
    void RunInstall()
    {
        RunInstallation(*MakeGuiSteps(m_steps, this));
        CallAfter([this] { Destroy(); });
    }

    /// Ctrl-C or kill: the running copy rolls itself back (it watches for the signal too); the
    /// wizard's windows close as after a confirmed cancel. Modal dialogs end from the innermost
    /// out, one per tick: a dialog's loop only ends while it is the running one, so an outer
    /// dialog (the sheet under its exit question) waits until the inner loop has returned.
    void OnWatch(wxTimerEvent&)
    {
        if (!Interrupted())
            return;
        gUserCancelled = true;
        // A dialog of GTK's own (a native message box, the print dialog) runs a loop the toolkit
        // does not see; answered Cancel through GTK, its loop ends, and the dialogs below it end
        // on the next ticks.
        bool native = false;
        GList* tops = gtk_window_list_toplevels();
        for (GList* it = tops; it && !native; it = it->next)
            if (GTK_IS_DIALOG(it->data) && gtk_widget_get_visible(GTK_WIDGET(it->data))
                && gtk_window_get_modal(GTK_WINDOW(it->data))) {
                gtk_dialog_response(GTK_DIALOG(it->data), GTK_RESPONSE_CANCEL);
                native = true;
            }
        g_list_free(tops);
        if (native)
            return;
        if (m_ending && wxEventLoopBase::GetActive() == m_ending)
            return;
        m_ending = nullptr;
        for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
            if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog->IsModal()) {
                m_ending = wxEventLoopBase::GetActive();
                dialog->EndModal(wxID_CANCEL);
                return;
            }
    }

    InstallSteps& m_steps;
    wxTimer m_watch;
    /// The loop that was running when the last dialog was ended, until it has returned.
    wxEventLoopBase* m_ending = nullptr;
};

class InstallApp : public wxApp {
public:
    explicit InstallApp(InstallSteps& steps) : m_steps(steps) {}

    bool OnInit() override
    {
        // No command-line parsing of the toolkit: the installer has read its own arguments.
        SetAppName("quillora-setup");
        SetAppDisplayName(wxString::FromUTF8(LoadResourceText(57344)));
        wxInitAllImageHandlers();
        CreateInstallFonts();
        SetupTheme();
        new InstallFrame(m_steps);
        return true;
    }

    int OnRun() override
    {
        wxApp::OnRun();
        return gExitCode;
    }

private:
    InstallSteps& m_steps;
};

} // namespace

std::unique_ptr<InstallSteps> MakeGuiSteps(InstallSteps& base, wxWindow* owner)
{
    return std::make_unique<GuiSteps>(base, owner);
}

bool DisplayAvailable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int RunInstallerGui(int argc, char** argv, InstallSteps& steps)
{
    const int code = DisplayAvailable() ? (wxApp::SetInstance(new InstallApp(steps)), wxEntry(argc, argv)) : -1;
    if (code < 0) {
        // The toolkit could not start (no display): nothing was installed.
        std::fprintf(stderr, "quillora-setup: cannot open a window; use -q for an installation without one\n");
        gInstallFailed = true;
        gExitCode = 1;
        return 1;
    }
    return code;
}
