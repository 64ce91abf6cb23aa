// The dark appearance where GTK_THEME names the desktop theme without a variant: dialogs take the
// theme's dark variant all the same, and the variable stays as the user set it.
#include "platform/Appearance.h"

#include "Settle.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/dialog.h>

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

}  // namespace

TEST(Appearance, DialogsFollowTheDarkRequestWhereGtkThemeNamesNoVariant) {
    const char* before = std::getenv("GTK_THEME");
    const std::string saved = before ? before : "";
    setenv("GTK_THEME", "Adwaita", 1);
    const struct {
        bool dark;
        bool darkDialog;
    } cases[] = {{true, true}, {false, false}, {true, true}};
    for (const auto& c : cases) {
        platform::RequestDarkAppearance(c.dark);
        const int brightness = DialogBrightness();
        ASSERT_GE(brightness, 0);
        if (c.darkDialog) {
            EXPECT_LT(brightness, 100) << "dark requested";
        } else {
            EXPECT_GT(brightness, 180) << "light requested";
        }
        EXPECT_STREQ(std::getenv("GTK_THEME"), "Adwaita") << "the variable is left as it was";
    }
    platform::RequestDarkAppearance(false);
    if (before)
        setenv("GTK_THEME", saved.c_str(), 1);
    else
        unsetenv("GTK_THEME");
}
