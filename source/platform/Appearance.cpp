#include "platform/Appearance.h"

#include <gtk/gtk.h>

#include <wx/menuitem.h>
#include <wx/window.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

/// Where a widget keeps the style rules given to it, so that a later call can take them back.
constexpr const char* kRulesKey = "quillora-control-style-rules";

void ReplaceRules(GtkWidget* widget, GtkCssProvider* provider) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    if (auto* old = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), kRulesKey)))
        gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(old));
    if (provider) {
        // Above the toolkit's own colour rules, which sit at the application priority.
        gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
        g_object_set_data_full(G_OBJECT(widget), kRulesKey, g_object_ref(provider), g_object_unref);
    } else {
        g_object_set_data(G_OBJECT(widget), kRulesKey, nullptr);
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) { ReplaceRules(child, static_cast<GtkCssProvider*>(data)); },
            provider);
}

/// What the program asked for: -1 nothing yet, 0 light, 1 dark.
int gRequestedDark = -1;
/// The request is being applied: changes of the setting meanwhile are its own.
bool gApplying = false;
/// The theme that gave the requested look last time, and the desktop theme it stood in for.
struct Loaded {
    std::string desktop;
    std::string name;
    bool darkVariant = false;
    int forDark = -1;
};
Loaded gLoaded;

/// The desktop theme's name: GTK_THEME's without its variant, else GTK's theme setting.
std::string DesktopTheme(GtkSettings* settings) {
    const char* named = g_getenv("GTK_THEME");
    if (named && *named) {
        const std::string theme = named;
        return theme.substr(0, theme.find(':'));
    }
    gchar* setting = nullptr;
    g_object_get(settings, "gtk-theme-name", &setting, nullptr);
    const std::string theme = setting && *setting ? setting : "Adwaita";
    g_free(setting);
    return theme;
}

/// True when the theme GTK has loaded is a dark one: its window text is light.
bool LoadedThemeIsDark() {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkStyleContext* context = gtk_widget_get_style_context(window);
    GdkRGBA text{};
    gtk_style_context_get_color(context, GTK_STATE_FLAG_NORMAL, &text);
    gtk_widget_destroy(window);
    return 0.299 * text.red + 0.587 * text.green + 0.114 * text.blue > 0.5;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// The themes to try, in order, for the requested look: the desktop theme's own variant first;
/// where that theme has only one look (a theme whose name says dark, such as "Adwaita-dark" or
/// "HighContrastInverse", or a light one without a dark variant), its counterpart of the same
/// family; the toolkit's own theme last. Each entry: theme name and whether its dark variant.
std::vector<std::pair<std::string, bool>> ThemeCandidates(const std::string& name, bool dark) {
    std::vector<std::pair<std::string, bool>> candidates{{name, dark}};
    const auto add = [&](const std::string& theme, bool variant) {
        if (theme.empty()) return;
        for (const auto& known : candidates)
            if (known.first == theme && known.second == variant) return;
        candidates.emplace_back(theme, variant);
    };
    std::string family = name;
    for (const char* mark : {"-dark", "-Dark", "_dark", "Dark", "Inverse", "-light", "-Light", "Light"})
        if (EndsWith(family, mark)) {
            family.resize(family.size() - std::string(mark).size());
            break;
        }
    if (dark) {
        for (const char* mark : {"-dark", "-Dark", "Inverse"}) add(family + mark, false);
        add(family, true);
        add("Adwaita", true);
    } else {
        add(family, false);
        for (const char* mark : {"-light", "-Light"}) add(family + mark, false);
        add("Adwaita", false);
    }
    return candidates;
}

/// Makes GTK load the theme now, named in GTK_THEME while it loads (GTK reads the variable at each
/// load, before its theme setting); the variable is put back after for the programs this one starts.
/// GTK's preference ends as `preferDark`, what the program asked for, for the program's own
/// windows and the libraries that read it.
void LoadTheme(GtkSettings* settings, const std::string& name, bool darkVariant, bool preferDark) {
    const char* before = g_getenv("GTK_THEME");
    const std::string saved = before ? before : "";
    g_setenv("GTK_THEME", (name + (darkVariant ? ":dark" : "")).c_str(), TRUE);
    // A change of the preference makes GTK load its theme again.
    g_object_set(settings, "gtk-application-prefer-dark-theme", preferDark ? FALSE : TRUE, nullptr);
    g_object_set(settings, "gtk-application-prefer-dark-theme", preferDark ? TRUE : FALSE, nullptr);
    if (before)
        g_setenv("GTK_THEME", saved.c_str(), TRUE);
    else
        g_unsetenv("GTK_THEME");
}

void ApplyRequest(GtkSettings* settings, bool dark) {
    gApplying = true;
    // The theme that gave this look last time first, then the candidates of the desktop theme;
    // where none gives it, the desktop theme's own variant stays.
    const std::string desktop = DesktopTheme(settings);
    std::vector<std::pair<std::string, bool>> candidates = ThemeCandidates(desktop, dark);
    const std::pair<std::string, bool> own = candidates.front();
    if (gLoaded.desktop == desktop && gLoaded.forDark == int(dark))
        candidates.insert(candidates.begin(), {gLoaded.name, gLoaded.darkVariant});
    candidates.push_back(own);
    for (const auto& [name, variant] : candidates) {
        LoadTheme(settings, name, variant, dark);
        if (LoadedThemeIsDark() == dark) {
            gLoaded = Loaded{desktop, name, variant, int(dark)};
            break;
        }
    }
    gApplying = false;
}

/// The setting changed: a change the program did not make (the web engine's libraries, loaded
/// with the first web view, reset it; a desktop that changes its theme) gives way to the program's
/// request again.
void OnThemeSettingChanged(GtkSettings* settings, GParamSpec*, gpointer) {
    if (gApplying || gRequestedDark < 0) return;
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
    if (bool(dark) != bool(gRequestedDark) || LoadedThemeIsDark() != bool(gRequestedDark))
        ApplyRequest(settings, gRequestedDark != 0);
}

}  // namespace

void RequestDarkAppearance(bool dark) {
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return;
    static bool watching = false;
    if (!watching) {
        for (const char* property : {"notify::gtk-application-prefer-dark-theme", "notify::gtk-theme-name"})
            g_signal_connect(settings, property, G_CALLBACK(OnThemeSettingChanged), nullptr);
        watching = true;
    }
    gRequestedDark = dark ? 1 : 0;
    ApplyRequest(settings, dark);
}

void KeepRequestedAppearance() {
    if (GtkSettings* settings = gtk_settings_get_default()) OnThemeSettingChanged(settings, nullptr, nullptr);
}

namespace {

struct DialogRoom {
    int width, height;
};

void ResizeIntoRoom(GtkWidget* window, gpointer data) {
    const auto* room = static_cast<const DialogRoom*>(data);
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    if (width > room->width || height > room->height)
        gtk_window_resize(GTK_WINDOW(window), std::min(width, room->width), std::min(height, room->height));
}

void DeleteRoom(gpointer data, GClosure*) { delete static_cast<DialogRoom*>(data); }

}  // namespace

void KeepNativeDialogWithin(wxWindow* dialog, int maxWidth, int maxHeight) {
    GtkWidget* widget = dialog ? static_cast<GtkWidget*>(dialog->GetHandle()) : nullptr;
    if (!widget || !GTK_IS_WINDOW(widget)) return;
    // The chooser sets its size while it maps: the room is applied once that is done.
    g_signal_connect_data(widget, "map", G_CALLBACK(ResizeIntoRoom),
                          new DialogRoom{std::max(1, maxWidth), std::max(1, maxHeight)}, DeleteRoom, G_CONNECT_AFTER);
}

void AlwaysShowMenuItemImage(wxMenuItem* item) {
    GtkWidget* widget = item ? item->GetMenuItem() : nullptr;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (widget && GTK_IS_IMAGE_MENU_ITEM(widget))
        gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(widget), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

bool SetControlStyleRules(wxWindow* window, const std::string& css) {
    GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    if (!widget) return false;
    if (css.empty()) {
        ReplaceRules(widget, nullptr);
        return true;
    }
    GtkCssProvider* provider = gtk_css_provider_new();
    GError* error = nullptr;
    const bool parsed = gtk_css_provider_load_from_data(provider, css.c_str(), -1, &error);
    if (error) g_error_free(error);
    if (parsed) ReplaceRules(widget, provider);
    g_object_unref(provider);
    return parsed;
}

}  // namespace platform
