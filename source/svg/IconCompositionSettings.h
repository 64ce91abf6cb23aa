#pragma once
// How one icon is composed: overlay corner, recolouring of icon and overlay, dark-mode colour
// map, line stroke and background. Held by value by every place that shows or writes a composed
// icon; the renderers and compositions only read it.

#include "utilities/IconSetInfo.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>

class IconCompositionSettings {
public:
    int32_t overlayPosition = 0;  ///< 0 none, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
    bool colorize = false;
    wxColour colorizeColor{0, 0, 0};
    bool colorizeOverlay = false;
    wxColour overlayColor{0, 0, 0};
    /// 0 monochrome, 1 hue and saturation, 2 flat colour on chromatic paints, 3 monochrome with
    /// background; -1 the icon set's own Colorization; other values run no colour pass.
    int32_t colorizeMode = 0;
    int32_t opacity = 255;
    int32_t overlayOffset = 0;  ///< icon/overlay separation in nominal pixels
    int32_t darkMode = 0;       ///< non-zero: the dark-mode colour map applies
    double lineStroke = 0.0;    ///< stroke width in nominal pixels; 0 keeps the document's widths
    bool forceClipping = false; ///< set by callers only, never stored
    ColorList darkModeFromColors;
    ColorList darkModeToColors;
    bool backgroundShow = true;
    bool backgroundColorize = false;
    wxColour backgroundColor{255, 255, 255};

    IconCompositionSettings() { Reset(); }
    /// Note the order: the three background arguments come before lineStroke. forceClipping is
    /// false and both dark-mode lists are empty afterwards.
    IconCompositionSettings(int32_t overlayPosition, bool colorize, wxColour colorizeColor, bool colorizeOverlay,
                            wxColour overlayColor, int32_t colorizeMode, int32_t opacity, int32_t overlayOffset,
                            int32_t darkMode, bool backgroundShow, bool backgroundColorize, wxColour backgroundColor,
                            double lineStroke);

    /// Every field back to its default; both lists emptied.
    void Reset();

    /// Replaces both dark-mode lists by copies of the given ones.
    void SetDarkModeColors(const ColorList& from, const ColorList& to);

    /// Replaces both dark-mode lists by the map of the icon file's set (IconSetInfo::
    /// LoadInfoForIconFile); when the set does not load, the lists stay as they were.
    void SetDarkModeColorsFromIconFile(const wxString& iconFilePath);
};

/// Empties the target and appends a copy of each colour of the source, in order.
ColorList& CopyColorList(ColorList& target, const ColorList& source);
