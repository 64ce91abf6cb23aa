#include "platform/Appearance.h"

#include <gtk/gtk.h>

#include <wx/menuitem.h>
#include <wx/window.h>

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

void ApplyRequest(GtkSettings* settings, bool dark) {
    gApplying = true;
    // A theme named in GTK_THEME pins its variant (none: the light one; "Adwaita:dark": the
    // dark one): GTK then ignores the preference. The requested variant is named while the theme
    // loads again (GTK reads the variable at each load), and the variable is put back for the
    // programs this one starts.
    const char* pinned = g_getenv("GTK_THEME");
    const std::string named = pinned ? pinned : "";
    const size_t colon = named.find(':');
    const std::string variant = colon == std::string::npos ? std::string() : named.substr(colon + 1);
    const bool rename = !named.empty() && (dark ? variant != "dark" : !variant.empty());
    if (rename) {
        g_setenv("GTK_THEME", (named.substr(0, colon) + (dark ? ":dark" : "")).c_str(), TRUE);
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? FALSE : TRUE, nullptr);
    }
    g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
    if (rename) g_setenv("GTK_THEME", named.c_str(), TRUE);
    gApplying = false;
}

/// The setting changed: a change the program did not make (the web engine's libraries, loaded
/// with the first web view, reset it) gives way to the program's request again.
void OnPreferenceChanged(GtkSettings* settings, GParamSpec*, gpointer) {
    if (gApplying || gRequestedDark < 0) return;
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
    if (bool(dark) != bool(gRequestedDark)) ApplyRequest(settings, gRequestedDark != 0);
}

}  // namespace

void RequestDarkAppearance(bool dark) {
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return;
    static bool watching = false;
    if (!watching) {
        g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(OnPreferenceChanged),
                         nullptr);
        watching = true;
    }
    gRequestedDark = dark ? 1 : 0;
    ApplyRequest(settings, dark);
}

void KeepRequestedAppearance() {
    if (GtkSettings* settings = gtk_settings_get_default()) OnPreferenceChanged(settings, nullptr, nullptr);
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
