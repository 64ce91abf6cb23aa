#pragma once
// Composition of an icon, its overlay and background into XAML for WPF, in the canvas form (a
// "Viewbox" of "Canvas" panels) and the drawing form (a "DrawingImage" of drawing groups).

#include "svg/IconCompositionSettings.h"

#include <wx/string.h>

/// The canvas form (UTF-8 XML text, indented by 2, no document type): "Viewbox" > sized
/// "Canvas" > the icon canvas (moved by a "TranslateTransform" unless cut, clipped by the mask's
/// first path unless cut) and the overlay canvas. Empty when a file does not load.
wxString ComposeIconXamlCanvas(const wxString& iconPath, const wxString& overlayPath,
                               const IconCompositionSettings& settings, bool clipWithMask);

/// The drawing form: "DrawingImage" > "DrawingImage.Drawing" > "DrawingGroup" holding a
/// transparent bounds rectangle, the icon group (clip geometry, moved inner group) and the
/// overlay group. Empty when a file does not load.
wxString ComposeIconXamlDrawing(const wxString& iconPath, const wxString& overlayPath,
                                const IconCompositionSettings& settings, bool clipWithMask);

/// ComposeIconXamlCanvas of an icon and an overlay of the icon sets, resolved as for
/// GetComposedIconSvg. Empty when the icon is not found.
wxString GetComposedIconXaml(const wxString& iconFile, const wxString& overlayFile, const wxString& family,
                             const wxString& set, bool large, const IconCompositionSettings& settings);
