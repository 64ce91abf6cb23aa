#include "platform/Appearance.h"

#include <gtk/gtk.h>

namespace platform {

void RequestDarkAppearance(bool dark) {
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

}  // namespace platform
