#pragma once
// Raster rendering of icons: one vector icon file to an RGB-plus-alpha image with the colour
// passes of its composition settings, any icon file (vector or raster) at a size, and an icon
// composed with its overlay in one of the four corners, the overlay's mask and the icon's
// overlay variant. An invalid (empty) image is the failure result; nothing is reported.

#include "svg/IconCompositionSettings.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>

/// Largest side, in pixels, of any image the renderer makes; larger requests fail.
inline constexpr int kMaxRenderSide = 16384;

/// Renders a ".vmvi" or ".svg" icon at width x height (0 = the document's own size). The
/// settings, when given, bring dark mode, line stroke and background; with colorize the colour
/// pass of settings->colorizeMode (without settings: the icon set's own colorization) recolours
/// the icon. Icons drawn smaller than their document size are rasterised at that size (at most
/// 4 x the requested size or 512 pixels, whichever is larger, so a huge declared size costs no
/// more than a small one) and resampled down (with trim: cut to their visible square first);
/// larger ones are rasterised directly at the size with scale x (width / document width).
wxImage RenderSvgIconImage(const wxString& path, int width, int height, double scale, bool trim, bool colorize,
                           const wxColour& colour, const IconCompositionSettings* settings);

/// Any icon file at a size: vector icons through RenderSvgIconImage (size x size, no trim),
/// raster files through the toolkit's loader, shrunk (nearest neighbour, aspect kept) when larger
/// than the size. Colour and settings apply to vector icons only.
wxImage LoadIconImage(const wxString& path, int size, double scale, bool colorize, const wxColour& colour,
                      const IconCompositionSettings* settings);

/// The width in pixels of the icon's SVG document at 96 dpi (".vmvi" files hold ten times their
/// nominal size); 0 when the file cannot be read or parsed.
int32_t GetSvgIconWidth(const wxString& path);

/// The size in pixels an icon file states: its document width at 96 dpi (the SVG's width, else its
/// viewBox), a tenth of it for ".vmvi" files; 0 when the file cannot be read or parsed.
int32_t GetIconNominalSize(const wxString& path);

/// True when the file is a vector icon that loads but whose picture paints nothing (no shape the
/// raster draws: empty, hidden, or made only of elements it does not draw, such as "use").
bool IconDrawsNothing(const wxString& path);

/// Overlay and mask images and icon widths of files that have not changed since an earlier
/// call with the same inputs are taken from a small memo of earlier results; this forgets them.
void ForgetRememberedRenderings();

/// The icon composed with its overlay at size x size. The icon is drawn at the largest whole
/// multiple k of its nominal size that fits and centred; with an overlay (its corner suffix set
/// from settings.overlayPosition) the icon's overlay variant, when it exists, replaces the icon,
/// the icon moves k x overlayOffset away from the overlay's corner (".vmvi" icons), the overlay's
/// mask cuts the icon and the overlay is blended on top. Optional outputs: the icon's size as
/// rendered, the point at which it was pasted into its canvas, the overlay variant's path when
/// it was used. Sizes below the nominal size render at that size, shrunk to fit.
wxImage RenderIconImage(const wxString& iconPath, wxString overlayPath, int size, const IconCompositionSettings& settings,
                        wxSize* iconSize = nullptr, wxPoint* iconOffset = nullptr, wxString* usedIconPath = nullptr);
