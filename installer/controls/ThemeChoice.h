#pragma once
// Which theme the installer takes, and its colours, without the toolkit.

#include <cstdint>
#include <string>

/// An RGB colour.
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

/// The colours of one theme mode (1 light, 2 dark).
struct ThemePalette {
    Rgb background;  ///< pages and dialogs
    Rgb text;        ///< labels
    Rgb title;       ///< page titles
    Rgb edit;        ///< edit fields and the formatted texts
    Rgb editText;    ///< text of the formatted texts
    Rgb sheet;       ///< the wizard sheet around the pages
    Rgb banner;      ///< the band across the top of the inner pages
    Rgb frame;       ///< frames around text boxes
    Rgb link;        ///< link text
    Rgb linkHover;   ///< link text under the mouse
};

/// The palette of `mode`: 1 is light, every other value dark.
const ThemePalette& PaletteForMode(int mode);

/// What the desktop says about dark themes. Unknown values stay empty/false.
struct DesktopThemeHints {
    int preferDark = -1;       ///< gtk-application-prefer-dark-theme: 1, 0, or -1 when unknown
    std::string gtkThemeName;  ///< gtk-theme-name ("Adwaita-dark", ...)
    std::string gtkThemeEnv;   ///< $GTK_THEME ("Adwaita:dark", ...)
    bool toolkitDark = false;  ///< the toolkit found a dark window background
};

/// True when a GTK theme name names a dark variant: "-dark" at its end or ":dark" as its variant,
/// in any case.
bool ThemeNameIsDark(const std::string& name);
/// True when the user's applications use the light theme. $GTK_THEME wins, then the preference
/// for dark applications, then the theme's name, then the toolkit's reading; a desktop that says
/// nothing at all is light.
bool AppsUseLightTheme(const DesktopThemeHints& hints);
/// 1 for light, 2 for dark.
inline int ThemeModeFor(bool appsUseLightTheme) { return appsUseLightTheme ? 1 : 2; }
