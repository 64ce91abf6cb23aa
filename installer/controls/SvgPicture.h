#pragma once
// The installer's pictures on screen: drawing a raster with its transparency, and VmPicture, a
// control that shows a compiled-in SVG (optionally an animation of frames laid side by side) in
// place of a placeholder label.

#include "controls/SvgRaster.h"

#include <wx/bitmap.h>
#include <wx/iconbndl.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <optional>
#include <string_view>

class wxDC;

/// The rectangle (sx, sy, w, h) of `raster` as an image with alpha; the alpha is scaled by
/// opacity / 255 when opacity is below 255.
wxImage RasterToImage(const Raster& raster, int sx, int sy, int w, int h, int opacity = 255);
/// Draws the source rectangle of `raster` at (x, y) with its per-pixel transparency. A width or
/// height of 0 takes the source's, then the raster's. False when there is nothing to draw.
bool AlphaBlendDib(wxDC& dc, int x, int y, int width, int height, const Raster& raster, int sx,
                   int sy, int sw, int sh, int opacity = 255);

/// The compiled-in SVG resource `name` (a square drawing) as window icons of 16 to 256 pixels; an
/// empty bundle when it is missing.
wxIconBundle LoadSvgIconBundle(std::string_view name);

/// A picture control. Still pictures are drawn over the parent's background colour; animations
/// over the theme background, one frame every period milliseconds from their first paint. The
/// control belongs to its parent window like any child, which destroys it with the dialog.
class VmPicture : public wxWindow {
public:
    /// A control showing the SVG resource `name` (loaded at once at gUiScale) cut into
    /// `frameCount` frames, changing every `period` ms (0: still).
    VmPicture(wxWindow* parent, wxWindowID id, const wxString& name, int frameCount, int period,
              const wxPoint& pos = wxDefaultPosition);

    /// Replaces the label `controlId` of `dialog`, whose text is a placeholder
    /// ("IMAGE|ok|1|frames|period|first"), by a picture control with the same id and left edge,
    /// its top made odd; the label is destroyed. Null when there is no such child.
    static VmPicture* ReplacePlaceholder(wxWindow* dialog, int controlId);

    /// Rasterises the picture and sizes the control to one frame; starts the animation timer.
    /// False (and the control keeps its size and draws nothing) when the resource is missing.
    bool LoadSvgResource();

    bool HasPicture() const { return m_picture.has_value(); }
    int CurrentFrame() const { return m_currentFrame; }
    void SetCurrentFrame(int frame);
    int FrameWidth() const { return m_frameWidth; }
    int FrameCount() const { return m_frameCount; }
    bool IsAnimated() const { return m_timer.IsRunning(); }
    /// One animation step: the next frame, wrapping to 0; nothing before the first paint.
    void AdvanceFrame();

private:
    void OnPaint(wxPaintEvent&);
    void OnTimer(wxTimerEvent&);

    wxString m_name;
    int m_frameCount;
    int m_period;
    std::optional<Raster> m_picture;
    int m_currentFrame = 0;
    int m_frameWidth = 0;
    bool m_painted = false;
    bool m_loaded = false;
    wxTimer m_timer;
};
