// The requested appearance whatever desktop theme GTK_THEME names, with or without a variant, dark
// by its name or without a variant of the other look: dialogs take the requested look all the same, and the variable stays as the user set it. Without GTK_THEME
// the dark request holds once the web engine has loaded and shown a page.
#include "platform/Appearance.h"
#include "platform/SafeWebView.h"

#include "Settle.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/webview.h>

#include <cstdlib>
#include <string>

namespace {

/// The brightness (0..255) of the middle of a freshly shown empty dialog, as the X server shows it.
int DialogBrightness() {
    wxDialog dialog(nullptr, wxID_ANY, "appearance", wxPoint(0, 0), wxSize(240, 160));
    dialog.Show();
    Settle(300);
    GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(dialog.GetHandle()));
    int brightness = -1;
    if (GdkPixbuf* pixbuf = window ? gdk_pixbuf_get_from_window(window, 120, 80, 1, 1) : nullptr) {
        const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
        brightness = (p[0] + p[1] + p[2]) / 3;
        g_object_unref(pixbuf);
    }
    dialog.Hide();
    return brightness;
}

/// The brightness (0..255) of the pixel of a shown widget at (x, y) of its own area; negative x and
/// y count from its right and bottom edges. -1 when it cannot be read.
int WidgetBrightness(wxWindow* window, int x, int y) {
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    int atX = 0, atY = 0;
    if (!gtk_widget_translate_coordinates(widget, top, x < 0 ? area.width + x : x, y < 0 ? area.height + y : y, &atX,
                                          &atY))
        return -1;
    GdkWindow* gdkWindow = gtk_widget_get_window(top);
    int brightness = -1;
    if (GdkPixbuf* pixbuf = gdkWindow ? gdk_pixbuf_get_from_window(gdkWindow, atX, atY, 1, 1) : nullptr) {
        const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
        brightness = (p[0] + p[1] + p[2]) / 3;
        g_object_unref(pixbuf);
    }
    return brightness;
}

/// Sets or removes an environment variable for the scope, and puts its value back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        const char* before = std::getenv(name);
        m_had = before != nullptr;
        if (before) m_saved = before;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (m_had)
            setenv(m_name.c_str(), m_saved.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_saved;
    bool m_had = false;
};

}  // namespace

TEST(Appearance, DialogsFollowTheRequestWhateverGtkThemeTheDesktopNames) {
    // "Adwaita" pins the light variant, "Adwaita:dark" (a user who keeps a dark theme for other
    // programs) the dark one; "Adwaita-dark" and "HighContrastInverse" are dark themes without a
    // light variant, "HighContrast" a light one without a dark variant: each request wins over
    // every one of them.
    for (const char* named : {"Adwaita", "Adwaita:dark", "Adwaita-dark", "HighContrast", "HighContrastInverse"}) {
        const ScopedVariable theme("GTK_THEME", named);
        for (bool dark : {true, false, true, false}) {
            platform::RequestDarkAppearance(dark);
            const int brightness = DialogBrightness();
            ASSERT_GE(brightness, 0);
            if (dark) {
                EXPECT_LT(brightness, 100) << named << ": dark requested";
            } else {
                EXPECT_GT(brightness, 180) << named << ": light requested";
            }
            EXPECT_STREQ(std::getenv("GTK_THEME"), named) << "the variable is left as it was";
        }
    }
    platform::RequestDarkAppearance(false);
}

// Dark Theme chosen, no GTK_THEME and the web view on (the program's default): once the web engine
// has loaded and shown a page, the menu bar, the toolbar and dialogs stay dark.
TEST(Appearance, DarkRequestHoldsOnceTheWebViewHasShownAPage) {
    const ScopedVariable theme("GTK_THEME", nullptr);
    const ScopedVariable webView("QUILLORA_NO_WEBVIEW", nullptr);
    QUILLORA_SKIP_OR_FAIL_UNLESS(platform::WebViewWanted(), "no web engine (WebKitGTK) for the toolkit's web view");
    platform::RequestDarkAppearance(true);
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "web view", wxPoint(0, 0), wxSize(480, 360));
        auto* bar = new wxMenuBar;
        bar->Append(new wxMenu, "File");
        frame->SetMenuBar(bar);
        wxToolBar* tools = frame->CreateToolBar();
        tools->AddTool(wxID_ANY, "tool", wxBitmap(16, 16));
        tools->Realize();
        wxWebView* view = platform::CreateSafeWebView(frame, wxString(), wxDefaultSize);
        ASSERT_NE(view, nullptr);
        bool loaded = false;
        const wxEventTypeTag<wxWebViewEvent> loadedEvent(platform::WebViewEventType("wxEVT_WEBVIEW_LOADED"));
        view->Bind(loadedEvent, [&](wxWebViewEvent&) { loaded = true; });
        view->LoadURL("data:text/html,<p>page</p>");
        frame->Show();
        for (int i = 0; i < 600 && !loaded; ++i) Settle(50);
        ASSERT_TRUE(loaded) << "the web view shows no page";
        Settle(300);
        EXPECT_LT(WidgetBrightness(bar, -4, 2), 100) << "menu bar";
        EXPECT_LT(WidgetBrightness(tools, -4, 2), 100) << "toolbar";
        // A reset of GTK's preference by anything else in the program gives way to the request.
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE, nullptr);
        Settle(300);
        EXPECT_LT(WidgetBrightness(bar, -4, 2), 100) << "menu bar after a reset";
        frame->Destroy();
        Settle(50);
    }
    const int dialog = DialogBrightness();
    ASSERT_GE(dialog, 0);
    EXPECT_LT(dialog, 100) << "dialog";
    platform::RequestDarkAppearance(false);
}
