/*
 * Holds the two fixed palettes and decides between light and dark from desktop hints alone. None
 * of this needs the toolkit, so the decision can be tested with hand-made hints.
 */
#include "controls/ThemeChoice.h"

#include <algorithm>
#include <cctype>

const ThemePalette& PaletteForMode(int mode)
{
    // The values follow the field order of ThemePalette: background, text, title, edit, editText,
    // sheet, banner, frame, link, linkHover.
    static const ThemePalette light = {{245, 245, 245}, {30, 30, 30},    {40, 110, 181},
                                       {255, 255, 255}, {30, 30, 30},    {220, 220, 220},
                                       {96, 96, 96},    {128, 128, 128}, {40, 110, 181},
                                       {60, 130, 201}};
    static const ThemePalette dark = {{44, 44, 44},    {220, 220, 220}, {90, 175, 255},
                                      {20, 20, 20},    {220, 220, 220}, {35, 35, 35},
                                      {30, 30, 30},    {128, 128, 128}, {70, 160, 250},
                                      {90, 180, 255}};
    return mode == 1 ? light : dark;
}

namespace {

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 in the range std::tolower accepts.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool ThemeNameIsDark(const std::string& name)
{
    const std::string n = Lower(name);
    // Example: "Adwaita:Dark" lowers to "adwaita:dark" and ends with ":dark", so it is dark.
    // "Darkness" is not.
    return EndsWith(n, "-dark") || EndsWith(n, ":dark");
}

bool AppsUseLightTheme(const DesktopThemeHints& hints)
{
    // A set GTK_THEME decides alone: "Adwaita" gives light even when preferDark is 1.
    if (!hints.gtkThemeEnv.empty())
        return !ThemeNameIsDark(hints.gtkThemeEnv);
    // An unknown preference (−1) falls through to the theme name.
    if (hints.preferDark == 1)
        return false;
    if (ThemeNameIsDark(hints.gtkThemeName))
        return false;
    return !hints.toolkitDark;
}
