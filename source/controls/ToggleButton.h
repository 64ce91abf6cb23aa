#pragma once
// An on/off switch with a label on its left, optionally bound to a program option: a click flips
// the state and the bound flag, then sends wxEVT_BUTTON with the switch's id.

#include <wx/window.h>

class wxDC;

class vmToggleButton : public wxWindow {
public:
    /// The position is not used (sizers place the switch); the size becomes the minimum size. The
    /// background is the current gColourBackground.
    vmToggleButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size);

    /// Paints the switch at once.
    void Redraw();
    /// Paints the switch onto the context at the client size (what the paint handler draws).
    void Draw(wxDC& dc);

    /// On (true) or off.
    bool m_state = false;
    /// The option flag that follows the state; may be null. The switch never reads it back.
    bool* m_option = nullptr;

    /// Pixel size of the switch images at the current screen scale (ScaleByDpi(32) wide).
    static wxSize ImageSize();

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnIgnoreMouse(wxMouseEvent& event);  ///< taken, no action
    void OnIgnoreKey(wxKeyEvent& event);

    bool m_pressed = false;
    wxString m_label;
    wxSize m_size;

    wxDECLARE_EVENT_TABLE();
};
