/*
 * Builds and resets the settings that describe how one icon is composed, and copies the dark-mode
 * colour lists in from given lists or from the icon file's set information.
 */
#include "svg/IconCompositionSettings.h"

IconCompositionSettings::IconCompositionSettings(int32_t overlayPosition_, bool colorize_, wxColour colorizeColor_,
                                                 bool colorizeOverlay_, wxColour overlayColor_, int32_t colorizeMode_,
                                                 int32_t opacity_, int32_t overlayOffset_, int32_t darkMode_,
                                                 bool backgroundShow_, bool backgroundColorize_,
                                                 wxColour backgroundColor_, double lineStroke_) {
    // Reset runs first so that forceClipping and both dark-mode lists, which have no arguments
    // here, start from their defaults.
    Reset();
    overlayPosition = overlayPosition_;
    colorize = colorize_;
    colorizeColor = colorizeColor_;
    colorizeOverlay = colorizeOverlay_;
    overlayColor = overlayColor_;
    colorizeMode = colorizeMode_;
    opacity = opacity_;
    overlayOffset = overlayOffset_;
    darkMode = darkMode_;
    backgroundShow = backgroundShow_;
    backgroundColorize = backgroundColorize_;
    backgroundColor = backgroundColor_;
    lineStroke = lineStroke_;
}

void IconCompositionSettings::Reset() {
    overlayPosition = 0;
    colorize = false;
    colorizeColor.Set(0, 0, 0, 255);
    colorizeOverlay = false;
    overlayColor.Set(0, 0, 0, 255);
    colorizeMode = 0;
    opacity = 255;
    overlayOffset = 0;
    darkMode = 0;
    lineStroke = 0.0;
    forceClipping = false;
    darkModeFromColors.clear();
    darkModeToColors.clear();
    // Unlike the other flags, the background is shown by default.
    backgroundShow = true;
    backgroundColorize = false;
    backgroundColor.Set(255, 255, 255, 255);
}

void IconCompositionSettings::SetDarkModeColors(const ColorList& from, const ColorList& to) {
    CopyColorList(darkModeFromColors, from);
    CopyColorList(darkModeToColors, to);
}

void IconCompositionSettings::SetDarkModeColorsFromIconFile(const wxString& iconFilePath) {
    IconSetInfo info;
    // When the set information does not load, the lists keep their earlier contents instead of
    // being emptied.
    if (info.LoadInfoForIconFile(iconFilePath)) SetDarkModeColors(info.DarkModeFromColors, info.DarkModeToColors);
}

ColorList& CopyColorList(ColorList& target, const ColorList& source) {
    // The guard is needed because assigning a vector from iterators into itself is undefined, so
    // copying a list onto itself leaves it unchanged.
    if (&target != &source) target.assign(source.begin(), source.end());
    return target;
}
