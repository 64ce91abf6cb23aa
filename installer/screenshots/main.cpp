// quillora-setup-screenshots: saves a picture of every page of the installation wizard and of its
// dialogs, as the screen shows them.
//
//   quillora-setup-screenshots OUTDIR [--theme light|dark] [--lang en|de|...]
//
// Without --theme or --lang it runs itself once for each theme and for English and German.
// Pictures are named LANG-THEME-NAME.png. With --check-layout (and --theme and --lang) it takes no
// pictures but reports every cut text of each window ("cut text: NAME [LANG]: ...").

#include "ControlsShots.h"
#include "LayoutCheck.h"
#include "controls/Theme.h"
#include "core/FileUtils.h"
#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/StringTable.h"
#include "core/WizardFlow.h"
#include "wizard/CopyErrorDialog.h"
#include "wizard/CopyJob.h"
#include "wizard/ExitConfirmDialog.h"
#include "wizard/InstallFonts.h"
#include "wizard/Questions.h"
#include "wizard/WizardSheet.h"
#include "controls/Theme.h"

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Exit status of this process: 2 for a missing argument or an output folder that cannot be made,
// and 1 for a picture that cannot be saved, a cut text, or a child run that failed. main prefers
// it to wxEntry's result.
int gResult = 0;

// Spins both the wx and the GTK event processing in 10 ms steps until at least ms milliseconds
// have passed. Because it is a do-while, even Settle(0) runs one round.
void Settle(int ms)
{
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    do {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        // Drains the pending GTK events without blocking (false), so the loop returns to the time
        // check.
        while (gtk_events_pending())
            gtk_main_iteration_do(false);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    } while (wxGetLocalTimeMillis() < end);
}

/// Saves what the screen shows of the top-level window as PNG.
bool Capture(wxWindow* top, const wxString& path)
{
    GtkWidget* widget = static_cast<GtkWidget*>(top->GetHandle());
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return false;
    int x = 0, y = 0;
    // The origin is given in root-window coordinates, which is what gdk_pixbuf_get_from_window on
    // the root window expects.
    gdk_window_get_origin(window, &x, &y);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y,
                                                   gdk_window_get_width(window), gdk_window_get_height(window));
    if (!pixbuf)
        return false;
    GError* error = nullptr;
    const bool ok = gdk_pixbuf_save(pixbuf, path.utf8_str(), "png", &error, nullptr);
    // The error text is printed and freed; the result still comes from gdk_pixbuf_save's return
    // value.
    if (error) {
        std::fprintf(stderr, "quillora-setup-screenshots: %s\n", error->message);
        g_error_free(error);
    }
    // The pixbuf is released whether the save succeeded or not.
    g_object_unref(pixbuf);
    return ok;
}

/// A copy that stays at 40 % on one file, for the copy page's picture.
class StillCopyJob : public CopyJob {
public:
    void Start() override {}
    State Poll() override { return State::Running; }
    int PercentDone() const override { return 40; }
    bool CurrentFile(std::string& name, std::string& folder) const override
    {
        name = "quillora.mo";
        folder = gTargetDir + "de";
        return true;
    }
    void Pause() override {}
    void Resume() override {}
    bool Abort() override { return true; }
    bool CopyErrorPending() const override { return false; }
    void AnswerCopyError(int) override {}
};

class ShotsApp : public wxApp {
public:
    // Takes OUTDIR, then options in pairs. --check-layout is a single word: --i followed by the
    // loop's i += 2 advances by one. For example, "OUT --check-layout --theme dark" reads the flag
    // at index 2, then "--theme" at index 3 with "dark" at index 4. Unknown options are skipped in
    // pairs, and a final option without a value ends the loop.
    bool OnInit() override
    {
        if (argc < 2) {
            std::fprintf(stderr, "usage: quillora-setup-screenshots OUTDIR [--theme light|dark] [--lang CODE]\n");
            gResult = 2;
            return false;
        }
        m_out = argv[1];
        for (int i = 2; i < argc; i += 2) {
            if (argv[i] == "--check-layout") {
                m_checkLayout = true;
                --i;
                continue;
            }
            if (i + 1 >= argc)
                break;
            if (argv[i] == "--theme")
                m_theme = argv[i + 1];
            else if (argv[i] == "--lang")
                m_lang = argv[i + 1];
        }
        // wxPATH_MKDIR_FULL also creates any missing parent folders; the call succeeds when the
        // folder already exists.
        if (!wxFileName::Mkdir(m_out, 0755, wxPATH_MKDIR_FULL)) {
            gResult = 2;
            return false;
        }
        // When the theme or the language is missing, the program does not take pictures itself. It
        // runs one child per combination and returns false, so no main loop starts; gResult holds
        // the children's result.
        if (m_theme.empty() || m_lang.empty()) {
            gResult = RunChildren();
            return false;
        }
        // Sets GTK's dark-theme preference as well as the installer's own theme mode: 2 for
        // "dark", 1 for anything else.
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", m_theme == "dark", nullptr);
        SetThemeMode(m_theme == "dark" ? 2 : 1);
        // Only a code found in InstallLanguages changes the language; an unknown code leaves the
        // language as it was.
        for (const InstallLanguage& l : InstallLanguages())
            if (m_lang == l.code)
                SetInstallLanguage(l.index);
        wxInitAllImageHandlers();
        CreateInstallFonts();
        SetThemeMode(m_theme == "dark" ? 2 : 1);
        ResetInstallDefaults();
        // Fixed values that the pages and messages show, so every picture has the same target
        // folder and size.
        gTargetDir = "/home/user/.local/opt/Velmora/Quillora/";
        gTotalBytes = 125000000;
        gProductDisplayName = LoadResourceText(5006);
        gEditionLine = LoadResourceText(8004);
        // Every copy job the wizard creates from now on is a StillCopyJob, which keeps the copy
        // page frozen.
        SetCopyJobFactory([] { return std::make_unique<StillCopyJob>(); });
        // TakeAll is queued to run once the main loop is running, so the windows it makes get a
        // live event loop.
        CallAfter(&ShotsApp::TakeAll);
        return true;
    }

    // Returns gResult instead of the loop's own result, so a failed picture makes the exit status
    // nonzero.
    int OnRun() override
    {
        wxApp::OnRun();
        return gResult;
    }

private:
    // Starts this program again, synchronously, for each theme and language pair. With neither
    // option given, that is four runs: light and dark, each in English and German. Any child that
    // ends with a nonzero status makes the result 1. The children are not passed --check-layout.
    int RunChildren()
    {
        const wxString self = wxStandardPaths::Get().GetExecutablePath();
        std::vector<wxString> themes = m_theme.empty() ? std::vector<wxString>{"light", "dark"}
                                                       : std::vector<wxString>{m_theme};
        std::vector<wxString> langs = m_lang.empty() ? std::vector<wxString>{"en", "de"}
                                                     : std::vector<wxString>{m_lang};
        int rc = 0;
        for (const wxString& theme : themes)
            for (const wxString& lang : langs) {
                wxString a[7] = {self, m_out, "--theme", theme, "--lang", lang};
                // The wide-string pointers stay valid because the strings they come from live in
                // a[] until wxExecute returns; the list ends with nullptr as wxExecute requires.
                const wchar_t* wargs[] = {a[0].wc_str(), a[1].wc_str(), a[2].wc_str(), a[3].wc_str(),
                                          a[4].wc_str(), a[5].wc_str(), nullptr};
                if (wxExecute(const_cast<wchar_t**>(wargs), wxEXEC_SYNC) != 0)
                    rc = 1;
            }
        return rc;
    }

    // First waits until WindowPlaced holds on two checks in a row, 20 ms apart; any false check
    // resets the count. After 10 s it goes on anyway. A further settle lets the window finish
    // drawing. The picture path is then OUTDIR/LANG-THEME-NAME.png, for example
    // "out/de-dark-104-copy.png".
    void Save(wxWindow* top, const char* name)
    {
        // Once the window manager has placed the window (at most 10 s).
        const wxLongLong end = wxGetLocalTimeMillis() + 10000;
        for (int held = 0; held < 2 && wxGetLocalTimeMillis() < end;) {
            Settle(20);
            held = layoutcheck::WindowPlaced(top) ? held + 1 : 0;
        }
        Settle(m_checkLayout ? 150 : 400);
        // In check-layout mode, each cut text is reported on standard output and marks the run as
        // failed; no picture is saved.
        if (m_checkLayout) {
            for (const std::string& fault : layoutcheck::FindCutText(top)) {
                std::printf("cut text: %s [%s]: %s\n", name, static_cast<const char*>(m_lang.utf8_str()), fault.c_str());
                gResult = 1;
            }
            return;
        }
        const wxString path = wxString::Format("%s/%s-%s-%s.png", m_out, m_lang, m_theme, name);
        if (Capture(top, path))
            std::printf("%s\n", static_cast<const char*>(path.utf8_str()));
        else {
            std::fprintf(stderr, "quillora-setup-screenshots: cannot save %s\n", static_cast<const char*>(path.utf8_str()));
            gResult = 1;
        }
    }

    // The sheet is destroyed and the events are settled for 50 ms before the next page is built.
    void ShootPage(SheetMode mode, int page, const char* name, std::function<void(WizardSheet&)> prepare = {})
    {
        auto* sheet = new WizardSheet(nullptr, mode);
        sheet->Show();
        sheet->ShowPage(page);
        if (prepare)
            prepare(*sheet);
        Save(sheet, name);
        sheet->Destroy();
        Settle(50);
    }

    /// Shows a question the way the wizard does (modal) and saves its picture once it is up.
    void ShootQuestion(const char* name, const std::function<void()>& ask)
    {
        wxTimer timer;
        bool shot = false;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal() && !shot) {
                    // The flag is set before Save because Save settles events, and the timer can
                    // fire again during that time; without the flag, a second tick would save the
                    // same dialog again.
                    shot = true;
                    Save(dialog, name);
                    dialog->EndModal(wxID_CANCEL);
                    return;
                }
        });
        timer.Start(100);
        ask();
        timer.Stop();
    }

    void TakeAll()
    {
        ShootPage(SheetMode::Wizard, kPageWelcome, "108-welcome");
        ShootPage(SheetMode::Wizard32, kPageWelcome32, "122-welcome-32bit");
        ShootPage(SheetMode::Wizard, kPageInformation, "103-information");
        ShootPage(SheetMode::Wizard, kPageAgreement, "100-agreement");
        ShootPage(SheetMode::Wizard, kPageDestination, "102-destination");
        ShootPage(SheetMode::Wizard, kPageCopy, "104-copy");
        ShootPage(SheetMode::Wizard, kPageFinish, "105-finish");
        ShootPage(SheetMode::Repair, kPageRepairEnd, "110-repair-end");
        ShootPage(SheetMode::Wizard, kPageError, "106-error");
        ShootPage(SheetMode::Wizard, kPageAborted, "107-aborted");
        {
            // The dialog is shown modelessly, so Save can wait for it directly without the timer.
            auto* dialog = new ExitConfirmDialog(nullptr);
            dialog->Show();
            Save(dialog, "111-exit-confirmation");
            dialog->Destroy();
        }
        {
            // These are set before the dialog is built, because its constructor fills in its texts
            // once, through ExpandedPageText.
            gCopyFile = "quillora.mo";
            gCopyDir = gTargetDir + "de";
            auto* dialog = new CopyErrorDialog(nullptr);
            dialog->Show();
            Save(dialog, "101-copy-error");
            dialog->Destroy();
        }
        // The questions, with paths as long as a deep home folder gives.
        const std::string deep = "/home/a-user-with-a-long-name/Projects/2026/customers/a-customer-with-a-long-name/"
                                 "tools/graphics/Velmora/Quillora";
        const std::vector<std::string> inTheWay = {
            deep + "/usage.html", deep + "/de/quillora.mo", deep + "/quillora-uninstall",
            "/home/a-user-with-a-long-name/Desktop/Velmora Quillora.desktop",
            "/home/a-user-with-a-long-name/.local/share/applications/Velmora Software/Velmora Quillora Help.desktop",
            "/home/a-user-with-a-long-name/.local/share/mime/packages/velmora-quillora.xml"};
        // The answer to the question is thrown away; only the picture of the dialog matters.
        const auto ask = [](const std::string& text, long icon) { AskYesNo(nullptr, wxString::FromUTF8(text), icon); };
        ShootQuestion("113-files-in-the-way", [&] { ask(ForeignFilesQuestion(inTheWay), wxICON_WARNING); });
        ShootQuestion("114-folder-of-another-user",
                      [&] { ask(FolderTrustQuestion({FolderTrust::OthersWrite, deep, 0}), wxICON_WARNING); });
        ShootQuestion("115-abort-question", [&] { ask(LoadResourceText(8000), wxICON_QUESTION); });
        ShootQuestion("116-another-run", [] {
            ShowMessage(nullptr, wxString::FromUTF8(Wrapped(ExpandedText(LoadResourceText(8016)))), wxICON_ERROR);
        });
        ShootQuestion("117-installed-elsewhere", [&] {
            const ProgramFolderCheck check{ProgramFolderCheck::InstalledElsewhere, deep, {}};
            ShowMessage(nullptr, wxString::FromUTF8(ProgramFolderCheckMessage(check, deep + "2")), wxICON_ERROR);
        });
        ShootQuestion("118-folder-name", [&] {
            const ProgramFolderCheck check{ProgramFolderCheck::NotText, {}, {}};
            ShowMessage(nullptr, wxString::FromUTF8(ProgramFolderCheckMessage(check, deep + "\xe9")), wxICON_ERROR);
        });
        ShootQuestion("119-installed-out-of-reach", [&] {
            const ProgramFolderCheck check{ProgramFolderCheck::Unreachable, "/media/a-user-with-a-long-name/A-DISK" + deep,
                                           "/media/a-user-with-a-long-name/A-DISK"};
            ShowMessage(nullptr, wxString::FromUTF8(ProgramFolderCheckMessage(check, deep)), wxICON_ERROR);
        });
        ShootQuestion("120-folder-of-the-installation", [&] {
            const ProgramFolderCheck check{ProgramFolderCheck::OwnFolder,
                                           "/home/a-user-with-a-long-name/.local/share/Velmora/Quillora", {}};
            ShowMessage(nullptr, wxString::FromUTF8(ProgramFolderCheckMessage(check, check.installed)), wxICON_ERROR);
        });
        ShootQuestion("121-data-folders-of-another-user", [&] {
            const FolderTrust trust{FolderTrust::OtherOwner, "/home/a-user-with-a-long-name/shared-with-others/data", 1001};
            ShowMessage(nullptr, wxString::FromUTF8(InstallationFoldersMessage(trust)), wxICON_ERROR);
        });
        ShootQuestion("123-repair-elsewhere", [&] {
            std::string text = ExpandedText(LoadResourceText(8027));
            text.replace(text.find("%s"), 2, deep + "/");
            ShowMessage(nullptr, wxString::FromUTF8(Wrapped(text)), wxICON_ERROR);
        });
        ShootQuestion("124-repair-nothing-recorded", [] {
            ShowMessage(nullptr, wxString::FromUTF8(Wrapped(ExpandedText(LoadResourceText(8026)))), wxICON_ERROR);
        });
        // The control pictures go through the same Save, so they follow check-layout mode and the
        // naming as well.
        ShootInstallerControls([this](wxWindow* top, const char* name) { Save(top, name); });
        Settle(50);
        // Ends the main loop that OnRun is running; OnRun then returns gResult.
        ExitMainLoop();
    }

    wxString m_out, m_theme, m_lang;
    bool m_checkLayout = false;
};

} // namespace

// Only the application class is declared here, because main below is written by hand.
wxIMPLEMENT_APP_NO_MAIN(ShotsApp);

int main(int argc, char** argv)
{
    const int rc = wxEntry(argc, argv);
    // A nonzero gResult wins. Otherwise, a negative return from wxEntry, as when OnInit returned
    // false after running the children, becomes 0.
    return gResult != 0 ? gResult : rc < 0 ? 0 : rc;
}
