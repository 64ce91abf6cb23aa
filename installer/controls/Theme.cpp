/*
 * Holds the current theme mode and colours as globals that the pages read. ReadDesktopThemeHints
 * gathers the GTK_THEME environment variable, the GTK settings and the toolkit's appearance, and
 * SetupTheme turns those into a mode and copies that palette into the globals. StyleProgressBar
 * and ApplyPageColours read the globals, so they give the chosen theme only after SetupTheme or
 * SetThemeMode has run. ApplyPageColours walks a window's children recursively.
 */
#include "controls/Theme.h"

#include "controls/Hyperlink.h"

#include <gtk/gtk.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <cstdlib>
#include <string>

// These start as the light palette's values, so anything drawn before SetupTheme looks light.
int gThemeMode = 1;
wxColour gBackgroundColour(245, 245, 245);
wxColour gTextColour(30, 30, 30);
wxColour gTitleColour(40, 110, 181);
wxColour gEditColour(255, 255, 255);

const ThemePalette& CurrentPalette() { return PaletteForMode(gThemeMode); }

DesktopThemeHints ReadDesktopThemeHints()
{
    DesktopThemeHints hints;
    if (const char* env = std::getenv("GTK_THEME"))
        hints.gtkThemeEnv = env;
    if (GtkSettings* settings = gtk_settings_get_default()) {
        gboolean preferDark = FALSE;
        gchar* name = nullptr;
        // The two properties are read in one call; the theme name comes back as a newly allocated
        // string.
        g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name",
                     &name, nullptr);
        // With GTK settings present, preferDark becomes 0 or 1. Without them it stays −1, and the
        // theme name stays empty.
        hints.preferDark = preferDark ? 1 : 0;
        if (name)
            hints.gtkThemeName = name;
        g_free(name);
    }
    hints.toolkitDark = wxSystemSettings::GetAppearance().IsDark();
    return hints;
}

bool IsAppsLightTheme() { return AppsUseLightTheme(ReadDesktopThemeHints()); }

void SetThemeMode(int mode)
{
    // Any mode other than 1 becomes dark.
    gThemeMode = mode == 1 ? 1 : 2;
    // The dark GTK variant is requested before the colours are copied; its result is not checked.
    if (gThemeMode == 2)
        InitDarkMode();
    const ThemePalette& p = CurrentPalette();
    gBackgroundColour = ToColour(p.background);
    gTextColour = ToColour(p.text);
    gTitleColour = ToColour(p.title);
    gEditColour = ToColour(p.edit);
}

void SetupTheme() { SetThemeMode(ThemeModeFor(IsAppsLightTheme())); }

bool InitDarkMode()
{
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings)
        return false;
    g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
    return true;
}

namespace {

std::string CssColour(Rgb c)
{
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

} // namespace

void StyleProgressBar(wxWindow* gauge)
{
    GtkWidget* widget = gauge ? static_cast<GtkWidget*>(gauge->GetHandle()) : nullptr;
    if (!widget || !GTK_IS_PROGRESS_BAR(widget))
        return;
    const ThemePalette& p = CurrentPalette();
    // The height follows the window's scale, for example 16px at 2×.
    const std::string height = std::to_string(gauge->FromDIP(8)) + "px";
    // The trough: a fifth of the way from the page colour to the text colour.
    const auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * 4 + b) / 5); };
    // Light theme: (245 × 4 + 30) / 5 = 202 for each channel. Dark theme: (44 × 4 + 220) / 5 = 79.
    const Rgb trough = {mix(p.background.r, p.text.r), mix(p.background.g, p.text.g), mix(p.background.b, p.text.b)};
    // The widget name carries the mode, so light and dark rules use different selectors and can
    // both be loaded.
    const std::string name = "vm-progress-" + std::to_string(gThemeMode);
    const std::string css = "#" + name + " trough { min-height: " + height + "; background-color: " +
                            CssColour(trough) + "; background-image: none; border-color: " + CssColour(trough) +
                            "; }\n#" + name + " progress { min-height: " + height + "; background-color: " +
                            CssColour(p.title) + "; background-image: none; border-color: " + CssColour(p.title) +
                            "; }\n";
    gtk_widget_set_name(widget, name.c_str());
    // Every rule added to the screen so far is kept. An identical rule is not added again, while a
    // different height or mode adds a new one.
    static std::string loaded;
    if (loaded.find(css) != std::string::npos)
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    if (gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr)) {
        // Above the page colours the toolkit gives every control.
        gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(widget), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_USER);
        // Only CSS that parsed is recorded, so a failed load is tried again on the next call.
        loaded += css;
    }
    // Drops this function's own reference to the provider.
    g_object_unref(provider);
}

namespace {

void ColourChildren(wxWindow* window, int pageId)
{
    for (wxWindow* child : window->GetChildren()) {
        // Windows owned by the page but shown on their own, such as dialogs, keep their own
        // colours.
        if (child->IsTopLevel())
            continue;
        // Text fields and HTML views take the edit colours. Their children are not visited.
        if (dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxHtmlWindow*>(child)) {
            child->SetBackgroundColour(gEditColour);
            child->SetForegroundColour(gTextColour);
            continue;
        }
        child->SetBackgroundColour(gBackgroundColour);
        // Links get the page background but keep their foreground colour.
        if (IsHyperlink(child))
            continue; // keeps its link colour
        // The title id 1013 is checked first, so it wins on every page. The red colour for 1026
        // applies only on page 122.
        if (child->GetId() == 1013)
            child->SetForegroundColour(gTitleColour);
        else if (pageId == 122 && child->GetId() == 1026)
            child->SetForegroundColour(wxColour(220, 80, 80));
        else
            child->SetForegroundColour(gTextColour);
        // Nested panels are coloured too, with the same pageId passed down.
        ColourChildren(child, pageId);
    }
}

} // namespace

void ApplyPageColours(wxWindow* window, int pageId)
{
    if (!window)
        return;
    window->SetBackgroundColour(gBackgroundColour);
    window->SetForegroundColour(gTextColour);
    ColourChildren(window, pageId);
}
