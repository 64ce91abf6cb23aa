// quillora-screenshots: opens every registered window and control of the program under the
// current X display (Xvfb in practice) and saves a PNG of each, in the light and the dark theme.
//
//   quillora-screenshots OUTDIR [--theme light|dark] [--only TEXT] [--lang de|es|fr|it|nl|pt]
//   quillora-screenshots --list           print the registered names, one a line
//   quillora-screenshots OUTDIR --theme light [--lang de] --check-layout
//                                         takes no pictures: reports every cut text instead
//
// Without --theme the program runs itself once per theme (the theme is decided once per run, as
// in Quillora itself). --only keeps the entries whose name contains TEXT. --lang shows the
// windows in that interface language, as the program's language setting does. Exit code 0 when
// every picture was written, 1 otherwise. A logged error or warning, or a failed toolkit
// assertion, goes to standard error (never to a message box waiting for a click) and fails the
// picture being taken, naming it. Not part of the product.

#include "Screenshots.h"

#include "LayoutCheck.h"
#include "../../tests/support/UnattendedLog.h"

#include "controls/ArtProvider.h"
#include "controls/DialogEnds.h"
#include "controls/ThemeColours.h"
#include "platform/Appearance.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace shots {

std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

namespace {
std::function<bool()> gReadyCheck;
wxString gRunFolder;
}  // namespace

const wxString& RunFolder() {
    if (gRunFolder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillora-shots.XXXXXX";
        if (mkdtemp(pattern.data()))
            gRunFolder = wxString::FromUTF8(pattern);
        else
            std::fprintf(stderr, "screenshots: no temporary folder can be made as %s: %s\n", pattern.c_str(),
                         std::strerror(errno));
    }
    return gRunFolder;
}

void SetReadyCheck(std::function<bool()> ready) { gReadyCheck = std::move(ready); }

void ReadyWhenLoaded(wxWebView* view) {
    if (!view) {
        std::fprintf(stderr, "screenshots: no web view could be made (a web engine is needed for this picture)\n");
        return;
    }
    auto loaded = std::make_shared<bool>(false);
    view->Bind(wxEVT_WEBVIEW_LOADED, [loaded](wxWebViewEvent& event) {
        *loaded = true;
        event.Skip();
    });
    view->Bind(wxEVT_WEBVIEW_ERROR, [loaded](wxWebViewEvent& event) {
        *loaded = true;  // the engine's error page is what the user would see
        event.Skip();
    });
    SetReadyCheck([loaded] { return *loaded; });
}

}  // namespace shots

namespace {

/// The exit code: 0 when every picture was written. Kept outside the application object, which
/// is gone when wxEntry returns.
int gShotResult = 0;

/// The first error, warning or failed assertion since the last picture, or empty.
wxString gFault;

void NoteFault(const wxString& what) {
    if (gFault.empty()) gFault = what;
}

/// Runs pending events and idle handlers for about `ms` milliseconds.
void Settle(int ms) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    do {
        if (loop) loop->YieldFor(wxEVT_CATEGORY_ALL);
        while (wxTheApp->ProcessIdle()) {
            if (wxGetLocalTimeMillis() > end) break;
        }
        wxMilliSleep(10);
    } while (wxGetLocalTimeMillis() < end);
}

/// Runs events until the window manager has placed the shown window (at most 10 s).
void WaitUntilPlaced(wxWindow* top) {
    const wxLongLong end = wxGetLocalTimeMillis() + 10000;
    int held = 0;
    while (held < 2 && wxGetLocalTimeMillis() < end) {
        Settle(20);
        held = layoutcheck::WindowPlaced(top) ? held + 1 : 0;
    }
}

/// Saves what the X server shows of the top-level window as PNG.
bool CaptureWindow(wxWindow* top, const wxString& path) {
    GtkWidget* widget = static_cast<GtkWidget*>(top->GetHandle());
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window) return false;
    const int w = gdk_window_get_width(window), h = gdk_window_get_height(window);
    // Read from the screen, so that a pop-up menu open over the window is in the picture too.
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, w, h);
    if (!pixbuf) return false;
    GError* error = nullptr;
    const bool ok = gdk_pixbuf_save(pixbuf, path.utf8_str(), "png", &error, nullptr);
    if (error) {
        std::fprintf(stderr, "screenshots: %s: %s\n", static_cast<const char*>(path.utf8_str()), error->message);
        g_error_free(error);
    }
    g_object_unref(pixbuf);
    return ok;
}

class ScreenshotApp : public wxApp {
public:
    bool OnInit() override {
        testsupport::UnattendedLog::Install(NoteFault);
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                              const wxString& msg) {
            const wxString text = wxString::Format("assertion failed at %s:%d: %s %s", file, line, cond, msg);
            std::fprintf(stderr, "screenshots: %s\n", static_cast<const char*>(text.utf8_str()));
            NoteFault(text);
        });
        // No wxApp command-line parsing: the arguments are ours.
        if (argc < 2) {
            gShotResult = 2;
            std::fprintf(stderr, "usage: quillora-screenshots OUTDIR [--theme light|dark] [--only TEXT]\n");
            return false;
        }
        m_outDir = argv[1];
        for (int i = 2; i < argc; i += 2) {
            const wxString key = argv[i];
            if (key == "--check-layout") {
                m_checkLayout = true;
                --i;
                continue;
            }
            if (i + 1 >= argc) break;
            if (key == "--theme")
                m_theme = argv[i + 1];
            else if (key == "--only")
                m_only = argv[i + 1];
            else if (key == "--lang" || key == "--language")
                m_language = argv[i + 1];
        }
        if (!wxFileName::Mkdir(m_outDir, 0755, wxPATH_MKDIR_FULL)) {
            gShotResult = 2;
            return false;
        }
        if (m_theme.empty()) {
            gShotResult = RunThemesInChildren();
            if (!gFault.empty()) {
                std::fprintf(stderr, "screenshots: %s\n", static_cast<const char*>(gFault.utf8_str()));
                gShotResult = 1;
            }
            return false;  // nothing more to do in this process; OnRun is not called
        }
        if (shots::RunFolder().empty()) {
            gShotResult = 2;
            return false;
        }
        wxInitAllImageHandlers();
        // The program's folder is where the build keeps the program: its pages ("usage.html",
        // "whatsnew.html") and the catalogues of every language are there, as beside an installed
        // Quillora, whatever the working folder.
        gProgramFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_SEPARATOR);
        if (!m_language.empty()) {
            const wxLanguageInfo* info = wxLocale::FindLanguageInfo(m_language);
            const int stored = info ? WxToStoredLanguage(info->Language) : kLanguageUnknown;
            if (stored == kLanguageUnknown || ChooseInterfaceLanguageIn(stored, gProgramFolder) != stored) {
                std::fprintf(stderr, "screenshots: no catalogue for language %s\n",
                             static_cast<const char*>(m_language.utf8_str()));
                gShotResult = 2;
                return false;
            }
            gApplicationLanguage = stored;
            // Windows that start the program's configuration anew choose the language from the
            // environment, as on a first start in that language.
            unsetenv("LC_ALL");
            // A locale name of the language as spoken in its own country ("de" is none: "de_DE" is).
            const wxString locale = info->CanonicalName.Contains("_")
                                        ? info->CanonicalName
                                        : info->CanonicalName + "_" + info->CanonicalName.Upper();
            setenv("LC_MESSAGES", (locale + ".UTF-8").utf8_str(), 1);
        }
        const bool dark = m_theme == "dark";
        platform::RequestDarkAppearance(dark);
        gInterfaceColorMode = dark ? 2 : 1;
        // The UI kit's theme colours and bitmaps, as the main window sets them up.
        ApplyThemeColours(gInterfaceColorMode);
        wxArtProvider::Push(new VelmoraArtProvider);
        FillThemeBitmaps();
        FillUiFonts(nullptr);
        CallAfter(&ScreenshotApp::TakeAll);
        return true;
    }

    int OnRun() override {
        wxApp::OnRun();
        return gShotResult;
    }

private:
    int RunThemesInChildren() {
        const wxString self = wxStandardPaths::Get().GetExecutablePath();
        int rc = 0;
        for (const char* theme : {"light", "dark"}) {
            std::vector<wxString> args{self, m_outDir, "--theme", theme};
            if (!m_only.empty()) {
                args.push_back("--only");
                args.push_back(m_only);
            }
            if (!m_language.empty()) {
                args.push_back("--lang");
                args.push_back(m_language);
            }
            std::vector<const wchar_t*> argv;
            for (const wxString& a : args) argv.push_back(a.wc_str());
            argv.push_back(nullptr);
            if (wxExecute(argv.data(), wxEXEC_BLOCK) != 0) rc = 1;
        }
        return rc;
    }

    void TakeAll() {
        auto entries = shots::Registry();
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        int written = 0;
        if (!gFault.empty()) {
            std::fprintf(stderr, "screenshots: before the first picture: %s\n",
                         static_cast<const char*>(gFault.utf8_str()));
            gShotResult = 1;
        }
        for (const shots::Entry& entry : entries) {
            if (!m_only.empty() && !entry.name.Contains(m_only)) continue;
            gFault.clear();
            bool ok = TakeOne(entry);
            if (!gFault.empty()) {
                std::fprintf(stderr, "screenshots: %s: failed: %s\n", static_cast<const char*>(entry.name.utf8_str()),
                             static_cast<const char*>(gFault.utf8_str()));
                ok = false;
            }
            if (ok)
                ++written;
            else
                gShotResult = 1;
        }
        std::printf("screenshots: %d pictures (%s theme) in %s\n", written, static_cast<const char*>(m_theme.utf8_str()),
                    static_cast<const char*>(m_outDir.utf8_str()));
        ExitMainLoop();
    }

    bool TakeOne(const shots::Entry& entry) {
        auto* host = new wxFrame(nullptr, wxID_ANY, entry.name, wxPoint(0, 0));
        wxWindow* made = entry.make(host);
        if (!made) {
            std::fprintf(stderr, "screenshots: %s: nothing made\n", static_cast<const char*>(entry.name.utf8_str()));
            host->Destroy();
            return false;
        }
        wxWindow* top = wxGetTopLevelParent(made);
        if (top == host) {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(made, 1, wxEXPAND);
            host->SetSizer(sizer);
            // The entry's size, grown where the control needs more (a longer translation).
            const wxSize best = made->GetBestSize();
            host->SetClientSize(entry.size.IsFullySpecified()
                                    ? wxSize(std::max(entry.size.x, best.x), std::max(entry.size.y, best.y))
                                    : best);
        } else if (entry.size.IsFullySpecified()) {
            // Never larger than the screen leaves a window with its title bar: a user's screen shows
            // no more of it.
            top->SetClientSize(wxSize(std::min(entry.size.x, DialogWidthRoom(top)),
                                      std::min(entry.size.y, DialogHeightRoom(top))));
        }
        top->Move(0, 0);
        top->Show();
        top->Raise();
        if (shots::gReadyCheck) {
            // A bound far above what a busy machine needs: it only ends a wait for a window
            // that never gets ready.
            const wxLongLong end = wxGetLocalTimeMillis() + 60000;
            while (!shots::gReadyCheck() && wxGetLocalTimeMillis() < end) Settle(50);
            if (!shots::gReadyCheck())
                std::fprintf(stderr, "screenshots: %s: not ready after 60 s\n",
                             static_cast<const char*>(entry.name.utf8_str()));
            shots::gReadyCheck = nullptr;
        }
        WaitUntilPlaced(top);
        // The layout is done once the window shows; an entry that finishes its window later (a
        // longer settling time) gets its whole time.
        Settle(m_checkLayout && entry.settleMs <= 400 ? 150 : entry.settleMs);
        if (m_checkLayout) return CheckLayout(entry, top, host);
        const wxString language = m_language.empty() ? wxString() : m_language + "-";
        const wxString path = m_outDir + "/" + entry.name + "-" + language + m_theme + ".png";
        const bool ok = CaptureWindow(top, path);
        if (!ok) std::fprintf(stderr, "screenshots: %s: not captured\n", static_cast<const char*>(entry.name.utf8_str()));
        if (top != host) {
            if (auto* dialog = dynamic_cast<wxDialog*>(top)) dialog->Hide();
            top->Destroy();
        }
        host->Destroy();
        Settle(50);
        return ok;
    }

    /// Reports each cut text of the entry's window on standard output; true when there is none.
    bool CheckLayout(const shots::Entry& entry, wxWindow* top, wxFrame* host) {
        // A control shown in a frame of this program's own is checked inside that frame, which has
        // the picture's size, not a window's.
        const std::vector<std::string> faults = layoutcheck::FindCutText(top, top == host);
        for (const std::string& fault : faults)
            std::printf("cut text: %s [%s]: %s\n", static_cast<const char*>(entry.name.utf8_str()),
                        m_language.empty() ? "en" : static_cast<const char*>(m_language.utf8_str()), fault.c_str());
        std::fflush(stdout);
        if (top != host) {
            if (auto* dialog = dynamic_cast<wxDialog*>(top)) dialog->Hide();
            top->Destroy();
        }
        host->Destroy();
        Settle(20);
        return faults.empty();
    }

    wxString m_outDir, m_theme, m_only, m_language;
    bool m_checkLayout = false;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(ScreenshotApp);

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {  // needs no display
        std::vector<wxString> names;
        for (const shots::Entry& entry : shots::Registry()) names.push_back(entry.name);
        std::sort(names.begin(), names.end());
        for (const wxString& name : names) std::printf("%s\n", static_cast<const char*>(name.utf8_str()));
        return 0;
    }
    // WebKit's accelerated compositing draws web pages where reading the X server's screen does
    // not see them (Xvfb): the pages are drawn in software, so the pictures show them.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    const int rc = wxEntry(argc, argv);
    if (!shots::gRunFolder.empty()) {  // made by a run that took pictures
        std::error_code ignored;
        std::filesystem::remove_all(shots::gRunFolder.utf8_string(), ignored);
    }
    // wxEntry returns what OnRun returned, or -1 when OnInit ended the run (the themes ran in
    // child processes, or the arguments were wrong).
    return rc == -1 ? gShotResult : rc;
}
