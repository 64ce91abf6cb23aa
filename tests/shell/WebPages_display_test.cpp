// The maker's web pages opened from the main window and the about box, on a (virtual) display,
// with a stand-in for xdg-open first on PATH: when no browser can be started, the user is told so
// and sees the address; a browser that starts brings no message. An icon family's introduction
// page (a file that came with the icon set) is shown, its links go to the browser, and its scripts
// never run.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/MessageBox.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/InfoPageDialogs.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include "ModalHook.h"
#include "Settle.h"
#include "WindowRun.h"

#include <wx/aui/auibar.h>
#include <wx/fileconf.h>
#include <wx/hyperlink.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Records the text of every message box and answers it with OK.
class RecordMessages : public wxExpectModalBase<vmMessageBoxDialog, RecordMessages> {
public:
    explicit RecordMessages(std::vector<wxString>& seen) : m_seen(seen) {}

protected:
    int OnInvoked(vmMessageBoxDialog* box) const override {
        m_seen.push_back(box->GetMessageText());
        return kMessageBoxOk;
    }

private:
    std::vector<wxString>& m_seen;
};

/// An xdg-open of the test's own, first on PATH: it writes the address it was given to a log and
/// ends with the status the test chose (3: "no browser", as xdg-open reports it).
class FakeOpener {
public:
    FakeOpener() : m_savedPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (m_dir.path().string() + ":" + m_savedPath).c_str(), 1);
        SetStatus(3);
    }
    ~FakeOpener() { setenv("PATH", m_savedPath.c_str(), 1); }
    void SetStatus(int status) {
        const fs::path script = m_dir / "xdg-open";
        testsupport::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Log().string() + "'\nexit " +
                                           std::to_string(status) + "\n");
        chmod(script.c_str(), 0755);
    }
    fs::path Log() const { return m_dir / "opened.log"; }
    std::string Opened() const { return fs::exists(Log()) ? testsupport::ReadFile(Log()) : std::string(); }

private:
    testsupport::TempDir m_dir;
    std::string m_savedPath;
};

/// The address as the stand-in logs it: one line.
std::string Line(const char* url) {
    std::string line = url;
    line += '\n';
    return line;
}

wxAuiToolBar* MainToolBar(wxWindow* frame) {
    for (wxWindow* child : frame->GetChildren())
        if (auto* bar = dynamic_cast<wxAuiToolBar*>(child)) return bar;
    return nullptr;
}

/// Clicks the image part of a toolbar tool (not its drop-down arrow).
void ClickTool(wxAuiToolBar* bar, int id) {
    const wxRect rect = bar->GetToolRect(id);
    wxUIActionSimulator sim;
    sim.MouseMove(bar->ClientToScreen(wxPoint(rect.x + rect.height / 2, rect.y + rect.height / 2)));
    Settle(50);
    sim.MouseClick();
}

wxHyperlinkCtrl* LinkLabelled(wxWindow* window, const wxString& label) {
    for (wxWindow* child : window->GetChildren())
        if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(child); link && link->GetLabel() == label) return link;
    return nullptr;
}

/// The top-level node of the icon set tree with that text.
wxTreeItemId TreeNode(const wxString& text) {
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = gIconSetTree->GetRootItem();
    for (wxTreeItemId item = gIconSetTree->GetFirstChild(root, cookie); item.IsOk();
         item = gIconSetTree->GetNextChild(root, cookie))
        if (gIconSetTree->GetItemText(item) == text) return item;
    return wxTreeItemId();
}

void ClickAt(wxWindow* window, const wxPoint& point) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    Settle(50);
    sim.MouseClick();
}

// An introduction page whose scripts, if they ran, would put their marker in the title: one
// writes it, one reads a file beside the page. The link fills the top of the page.
const char kIntroPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Intro shown</title></head>
<body style="margin:0">
<a href="https://example.org/quill-basics" style="display:block;height:300px;background:#39c">Quill Basics</a>
<script>document.title = "script ran";</script>
<script>
var request = new XMLHttpRequest();
request.open("GET", "private.txt", false);
request.send();
document.title = "script read: " + request.responseText;
</script>
</body></html>
)";

}  // namespace

TEST(WebPages, AFamilysIntroPageShowsWithItsLinksButItsScriptsDoNotRun) {
    FakeOpener opener;
    opener.SetStatus(0);
    testsupport::TempDir dir;
    const fs::path stock = dir / "Stock";
    fs::copy(testsupport::SampleStockRoot(), stock, fs::copy_options::recursive);
    const fs::path intro = stock / "Quill Basics/Overlays/intro";
    fs::create_directories(intro);
    ASSERT_TRUE(testsupport::WriteFile(intro / "main.html", kIntroPage));
    ASSERT_TRUE(testsupport::WriteFile(intro / "private.txt", "not for pages"));

    // The main window as the program makes it, with its web view.
    unsetenv("QUILLORA_NO_WEBVIEW");
    testsupport::ScopedEnv software("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
    ConfigureProgram(1);
    gConfig->Write("Folders/StockIconsRootPathname", wxString::FromUTF8(stock.string()));
    gConfig->Write("Folders/CurrentStockIcons", wxString::FromUTF8((stock / "Quill Basics/Line").string()));
    MainFrame* frame = CreateMainWindow();
    frame->SetSize(0, 0, 1200, 800);
    frame->Show();
    Settle(300);
    wxWebView* view = gIconPanelWebView;
    if (!view) StopMainWindow(frame);
    QUILLORA_SKIP_OR_FAIL_UNLESS(view, "no web engine");

    // The user clicks the family's node: its introduction page shows, as the file has it.
    ASSERT_TRUE(SettleUntil([] { return TreeNode("Quill Basics").IsOk(); }));
    wxRect node;
    ASSERT_TRUE(gIconSetTree->GetBoundingRect(TreeNode("Quill Basics"), node, true));
    ClickAt(gIconSetTree, node.GetPosition() + wxSize(node.width / 2, node.height / 2));
    const bool loaded = SettleUntil(
        [&] {
            return view->IsShownOnScreen() && view->GetCurrentURL().EndsWith("/intro/main.html") && !view->IsBusy() &&
                   !view->GetCurrentTitle().empty();
        },
        500);
    ASSERT_TRUE(loaded) << view->GetCurrentURL() << " " << view->IsShownOnScreen();
    Settle(500);  // a script would have run by now
    EXPECT_EQ(view->GetCurrentTitle().utf8_string(), "Intro shown") << "a script of the page ran";

    // Its link goes to the user's browser; the page stays.
    std::vector<wxString> seen;
    wxTEST_DIALOG(
        {
            ClickAt(view, wxPoint(100, 100));
            EXPECT_TRUE(SettleUntil([&] { return !opener.Opened().empty(); }, 250));
        },
        RecordMessages(seen).Optional());
    EXPECT_TRUE(seen.empty()) << seen[0];
    EXPECT_EQ(opener.Opened(), Line("https://example.org/quill-basics"));
    EXPECT_TRUE(view->GetCurrentURL().EndsWith("/intro/main.html")) << view->GetCurrentURL();
    StopMainWindow(frame);
}

TEST(WebPages, AFailedOpenShowsTheAddressAndASuccessfulOneNothing) {
    FakeOpener opener;
    MainFrame* frame = StartMainWindow();
    frame->SetSize(0, 0, 1800, 700);  // every tool in the toolbar itself, none in its overflow
    Settle(300);
    wxAuiToolBar* bar = MainToolBar(frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->GetToolFits(cmd::kSuggest));

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* url;
    };
    const Case cases[] = {
        {"F1",
         [&] {
             frame->Raise();
             frame->SetFocus();
             Settle(50);
             wxUIActionSimulator().Char(WXK_F1);
         },
         kOnlineHelpUrl},
        {"the Help tool's image", [&] { ClickTool(bar, cmd::kHelp); }, kOnlineHelpUrl},
        {"the Suggest tool", [&] { ClickTool(bar, cmd::kSuggest); }, kSuggestUrl},
    };
    for (const Case& c : cases) {
        fs::remove(opener.Log());
        std::vector<wxString> seen;
        wxTEST_DIALOG(
            {
                c.act();
                SettleUntil([&] { return !seen.empty(); }, 150);
            },
            RecordMessages(seen));
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_TRUE(seen[0].Contains("could not be opened")) << c.what << ": " << seen[0];
        EXPECT_TRUE(seen[0].Contains(c.url)) << c.what << ": the address is shown";
        EXPECT_EQ(opener.Opened(), Line(c.url)) << c.what;
    }

    // The licence link of the about box goes the same way.
    {
        fs::remove(opener.Log());
        vmAboutDialog about(frame);
        about.Show();
        Settle(200);
        wxHyperlinkCtrl* link = LinkLabelled(&about, "License Agreement");
        ASSERT_NE(link, nullptr);
        std::vector<wxString> seen;
        wxTEST_DIALOG(
            {
                wxUIActionSimulator sim;
                sim.MouseMove(link->GetScreenRect().GetPosition() + wxSize(5, link->GetSize().y / 2));
                Settle(50);
                sim.MouseClick();
                SettleUntil([&] { return !seen.empty(); }, 150);
            },
            RecordMessages(seen));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].Contains(kLicenceUrl)) << seen[0];
        EXPECT_EQ(opener.Opened(), Line(kLicenceUrl));
        about.Hide();
    }

    // A browser that opens: the address is handed over and nothing is said.
    opener.SetStatus(0);
    fs::remove(opener.Log());
    std::vector<wxString> seen;
    wxTEST_DIALOG(
        {
            ClickTool(bar, cmd::kSuggest);
            EXPECT_TRUE(SettleUntil([&] { return !opener.Opened().empty(); }, 150));
            Settle(300);  // a message would come with the opener's end
        },
        RecordMessages(seen).Optional());
    EXPECT_TRUE(seen.empty()) << seen[0];
    EXPECT_EQ(opener.Opened(), Line(kSuggestUrl));
    StopMainWindow(frame);
}

// Escape closes What's New wherever the keyboard is: after a click beside the page (the dialog
// itself has it), and after a click into its page has given the page the keyboard (the dialog has
// no Cancel button for the toolkit to press).
TEST(WebPages, EscapeClosesWhatsNewAlsoAfterAClickIntoItsPage) {
    unsetenv("QUILLORA_NO_WEBVIEW");
    testsupport::ScopedEnv software("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
    ConfigureProgram(1);
    std::string page = "<html><body style='background: #fafafb;'>";
    for (int i = 0; i < 40; ++i) page += "<p>A new thing, number " + std::to_string(i) + ".</p>";
    ASSERT_TRUE(testsupport::WriteFile(fs::path(gUserDataFolder.utf8_string()) / "whatsnew.html", page + "</body></html>"));
    for (const bool intoPage : {false, true}) {
        SCOPED_TRACE(intoPage ? "after a click into the page" : "after a click beside the page");
        vmWhatsNewDialog dialog(nullptr);
        wxWebView* view = dialog.GetWebView();
        if (!view) ShutDownProgram();
        QUILLORA_SKIP_OR_FAIL_UNLESS(view, "no web engine");
        // The user's steps, from a timer inside the dialog's loop; a last step ends a dialog that
        // would otherwise stay open, so that the test reports instead of waiting.
        int ticks = 0;
        bool clicked = false, pressed = false;
        wxTimer script;
        script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ++ticks;
            if (ticks > 400) {
                if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
                return;
            }
            if (!dialog.IsShownOnScreen() || view->IsBusy() || ticks < 10) return;
            wxUIActionSimulator sim;
            if (!clicked) {
                sim.MouseMove(intoPage ? view->ClientToScreen(wxPoint(view->GetClientSize().x / 2, view->GetClientSize().y / 2))
                                       : dialog.ClientToScreen(wxPoint(10, dialog.GetClientSize().y - 10)));
                sim.MouseClick();
                clicked = true;
                ticks = 10;
            } else if (!pressed && ticks > 30) {
                sim.Char(WXK_ESCAPE);
                pressed = true;
            }
        });
        script.Start(25);
        const int result = dialog.ShowModal();
        script.Stop();
        EXPECT_TRUE(pressed) << "Escape was never pressed";
        EXPECT_EQ(result, wxID_CANCEL) << (result == wxID_ABORT ? "the dialog stayed open" : "");
    }
    ShutDownProgram();
}
