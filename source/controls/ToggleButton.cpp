/*
 * Draws an on/off switch as a caption-font label followed by one of two shared images, and flips
 * it on a left press. The press handler updates m_state and the bound option, repaints at once
 * through a client context, then sends wxEVT_BUTTON. Release and leaving the window only clear the
 * pressed flag and repaint. Motion, right press, wheel and key events go to empty handlers, so
 * they do nothing here.
 */
#include "controls/ToggleButton.h"

#include "controls/ArtProvider.h"
#include "controls/CaptionFonts.h"
#include "controls/ThemeColours.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"

#include <wx/dcclient.h>

namespace {

struct SwitchImages {
    wxBitmapBundle on, off;
};

/// The two images shared by every switch, loaded on first use; the off image follows the theme
/// in force at that moment.
const SwitchImages& Images() {
    static SwitchImages images;
    if (!images.on.IsOk()) {
        images.on = LoadSmallBitmapBundle("toggle_on", false);
        // Mode 2 picks the dark variant of the off image; the choice is fixed once the images are
        // loaded.
        images.off = LoadSmallBitmapBundle(gInterfaceColorMode == 2 ? "toggle_off_dark" : "toggle_off", false);
    }
    return images;
}

}  // namespace

wxBEGIN_EVENT_TABLE(vmToggleButton, wxWindow)
    EVT_LEFT_DOWN(vmToggleButton::OnLeftDown)
    EVT_LEFT_DCLICK(vmToggleButton::OnLeftDown)
    EVT_LEFT_UP(vmToggleButton::OnLeftUp)
    EVT_LEAVE_WINDOW(vmToggleButton::OnLeaveWindow)
    EVT_PAINT(vmToggleButton::OnPaint)
    EVT_MOTION(vmToggleButton::OnIgnoreMouse)
    EVT_RIGHT_DOWN(vmToggleButton::OnIgnoreMouse)
    EVT_KEY_DOWN(vmToggleButton::OnIgnoreKey)
    EVT_KEY_UP(vmToggleButton::OnIgnoreKey)
    EVT_MOUSEWHEEL(vmToggleButton::OnIgnoreMouse)
wxEND_EVENT_TABLE()

vmToggleButton::vmToggleButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint&,
                               const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel"), m_label(label), m_size(size) {
    SetMinSize(size);
    SetBackgroundColour(gColourBackground);
}

wxSize vmToggleButton::ImageSize() {
    // The height moves in steps rather than scaling 19 linearly: a scale of 1.5 gives 29, and 1.3
    // falls to the 1.25 step and gives 24. The width scales normally.
    const int height = gDpiScale >= 2 ? 38 : gDpiScale >= 1.5 ? 29 : gDpiScale >= 1.25 ? 24 : 19;
    return wxSize(ScaleByDpi(32), height);
}

void vmToggleButton::Redraw() {
    wxClientDC dc(this);
    Draw(dc);
}

void vmToggleButton::Draw(wxDC& dc) {
    const SwitchImages& images = Images();
    const wxSize imageSize = ImageSize();
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    // The whole client area is cleared first because Redraw paints through a client context with
    // no erase before it.
    dc.DrawRectangle(0, 0, size.x, size.y);

    dc.SetTextForeground(gColourText);
    dc.SetFont(GetMediumCaptionFont());
    int tw = 0;
    if (!m_label.empty()) {
        dc.GetTextExtent(m_label, &tw, nullptr);
        // The label box starts at x 0, is exactly the text width and sits one scaled pixel higher;
        // tw then shifts the image right of it.
        dc.DrawLabel(m_label, wxRect(0, -ScaleByDpi(1), tw, size.y), wxALIGN_CENTER);
    }
    const wxBitmap bitmap = (m_state ? images.on : images.off).GetBitmap(imageSize);
    // The image sits ScaleByDpi(6) right of the label and is centred vertically, one pixel high.
    // An invalid or empty bitmap is skipped.
    if (bitmap.IsOk() && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0)
        dc.DrawBitmap(bitmap, ScaleByDpi(6) + tw, (size.y - bitmap.GetHeight()) / 2 - 1, true);
}

void vmToggleButton::OnLeftDown(wxMouseEvent&) {
    m_state = !m_state;
    // The option is written before the event is sent, so handlers already read the new value.
    if (m_option) *m_option = m_state;
    m_pressed = true;
    Redraw();
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // Processed synchronously. As a command event, wxEVT_BUTTON also travels up to the parent
    // windows.
    GetEventHandler()->ProcessEvent(click);
}

void vmToggleButton::OnLeftUp(wxMouseEvent&) {
    m_pressed = false;
    Redraw();
}

void vmToggleButton::OnLeaveWindow(wxMouseEvent&) {
    if (!m_pressed) return;
    m_pressed = false;
    Redraw();
}

void vmToggleButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Draw(dc);
}

void vmToggleButton::OnIgnoreMouse(wxMouseEvent&) {}

void vmToggleButton::OnIgnoreKey(wxKeyEvent&) {}
