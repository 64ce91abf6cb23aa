#pragma once
// The small windows the colour picker dialog is built from: the vertical hue strip, the
// saturation/brightness square, the old/new colour preview and the swatches of recent colours,
// with the two gradient bitmaps they paint, cached for the whole run.

#include <wx/panel.h>

class VmColorPickerDialog;
class wxDC;
class wxMouseCaptureLostEvent;

/// The mouse handling shared by the strip and the square: a press sets the values from the
/// position and captures the mouse, motion while dragging sets them again, the release (or a lost
/// capture) ends the drag.
class GradientDragPanel : public wxPanel {
public:
    bool IsDragging() const { return m_dragging; }

protected:
    GradientDragPanel(wxWindow* parent, const wxSize& size);
    /// Sets the values from a mouse position, repaints and tells the parent.
    virtual void SetFromMouse(int x, int y) = 0;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    bool m_dragging = false;
};

/// The vertical hue strip: hue 359 at the top, 0 at the bottom. A press or a drag sets the hue and
/// sends wxEVT_SLIDER (the window's id, the hue as its integer) to the parent at once.
class HueBar : public GradientDragPanel {
public:
    explicit HueBar(wxWindow* parent);

    int GetHue() const { return m_hue; }
    /// Sets the hue without an event (the caller repaints).
    void SetHue(int hue) { m_hue = hue; }
    /// The hue of a y position (clamped to the strip), repaint and wxEVT_SLIDER.
    void SetHueFromY(int y);

private:
    void SetFromMouse(int, int y) override { SetHueFromY(y); }
    void OnPaint(wxPaintEvent& event);

    int m_hue = 214;
    wxDECLARE_EVENT_TABLE();
};

/// The saturation/brightness square of one hue: saturation grows to the right, brightness to the
/// top. A press or a drag sends wxEVT_SLIDER with saturation x 256 + brightness.
class SatValBox : public GradientDragPanel {
public:
    explicit SatValBox(wxWindow* parent);

    int GetHue() const { return m_hue; }
    int GetSaturation() const { return m_saturation; }
    int GetBrightness() const { return m_brightness; }
    /// Set without an event (the caller repaints).
    void SetHue(int hue) { m_hue = hue; }
    void SetSaturation(int saturation) { m_saturation = saturation; }
    void SetBrightness(int brightness) { m_brightness = brightness; }
    /// Saturation and brightness of a position (clamped to the square), repaint and wxEVT_SLIDER.
    void SetFromPosition(int x, int y);

private:
    void SetFromMouse(int x, int y) override { SetFromPosition(x, y); }
    void OnPaint(wxPaintEvent& event);

    int m_hue = 214;
    int m_saturation = 65;
    int m_brightness = 86;
    wxDECLARE_EVENT_TABLE();
};

/// The new colour above the colour the dialog opened with; a click in the lower half takes the
/// initial colour again.
class PreviewPanel : public wxPanel {
public:
    explicit PreviewPanel(VmColorPickerDialog* dialog);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    VmColorPickerDialog* m_dialog;
};

/// One recent colour, 24 x 24; releasing the left button over it sends wxEVT_BUTTON with its id.
class ColourSwatch : public wxPanel {
public:
    ColourSwatch(wxWindow* parent, wxWindowID id, const wxColour& colour);

private:
    void OnLeftUp(wxMouseEvent& event);
};

/// Draws the hue strip gradient (rows of `step` pixels, hue 360 at the top to 0 at the bottom) at
/// the rectangle's corner, made again only when the size changed. True when it was made again.
bool MakeHueBarBitmap(wxDC& dc, const wxRect& rect, int step);
/// Draws the saturation/brightness square of the hue (blocks of step x step pixels), made again
/// only when the hue or the size changed. True when it was made again.
bool MakeSatValBitmap(wxDC& dc, const wxRect& rect, int hue, int step);
