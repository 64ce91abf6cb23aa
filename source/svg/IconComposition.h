#pragma once
// Composition of an icon, its overlay and background into one SVG document, and the preparation
// of icon, overlay and mask documents that the SVG and XAML compositions share.

#include "svg/IconCompositionSettings.h"
#include "svg/SvgGradient.h"

#include <wx/string.h>
#include <wx/xml/xml.h>

/// The documents and measures of one composition, prepared for writing. Working documents are at
/// ten times the output size; shift and view are in output units.
struct PreparedComposition {
    wxXmlDocument icon;     ///< recoloured, at working scale, cut when `cut` is set
    wxXmlDocument overlay;  ///< recoloured; loaded only when hasOverlay
    wxXmlDocument mask;     ///< loaded only when hasMask
    SvgGradientList gradients;  ///< the icon's (no suffix), then the overlay's ("_OV")
    double dx = 0, dy = 0;      ///< shift of the icon away from the overlay's corner
    double x = 0, y = 0, width = 32, height = 32;  ///< the view
    bool hasOverlay = false;
    bool hasMask = false;
    bool cut = false;  ///< the icon was cut geometrically (the shift is part of its geometry)
};

/// The output scale of the compositions: working documents hold ten times the output size.
inline constexpr double kCompositionOutputScale = 0.1;

/// Loads, recolours and prepares icon, overlay (its corner suffix set from the settings) and mask
/// into parts: the icon's overlay variant replaces it when there is an overlay; plain SVG icons
/// are brought to the working scale; the icon is cut under the mask when clipWithMask is set and
/// there are an overlay and a mask, or when the settings force clipping. Gradients in user space
/// are at the working scale too. False when the icon, an existing overlay or an existing mask
/// does not load.
bool PrepareIconComposition(const wxString& iconPath, const wxString& overlayPath,
                            const IconCompositionSettings& settings, bool clipWithMask, PreparedComposition& parts);

/// The SVG 1.1 text (UTF-8, indented by 2) of the icon composed with its overlay: the icon in a
/// group "icon" (moved, clipped by the mask or cut), the overlay in a group "overlay", both in a
/// group "main" when there is an overlay; gradients in "defs". Every id is used once: an element
/// of the copied drawings whose id an earlier element has gets that id with "_2", "_3", ...
/// Empty when a file does not load.
wxString ComposeIconSvg(const wxString& iconPath, const wxString& overlayPath, const IconCompositionSettings& settings,
                        bool clipWithMask);

/// The paths of an icon file and an overlay file of the icon sets (large or small folders; the
/// overlay at the settings' corner, empty when it does not exist). False when the icon is not
/// found.
bool ResolveComposedIconPaths(const wxString& iconFile, const wxString& overlayFile, const wxString& family,
                              const wxString& set, bool large, const IconCompositionSettings& settings,
                              wxString& iconPath, wxString& overlayPath);

/// ComposeIconSvg of an icon and an overlay of the stock or custom icon sets (large or small
/// folders), cutting the icon under masks when gApplyOverlaysWithoutMasks is set. Empty when the
/// icon is not found.
wxString GetComposedIconSvg(const wxString& iconFile, const wxString& overlayFile, const wxString& family,
                            const wxString& set, bool large, const IconCompositionSettings& settings);
