/*
 * Owner-drawn flat buttons. A shared base handles mouse capture, keys, focus and repaint triggers,
 * and turns a completed click into a wxEVT_BUTTON sent through the button's own handler; the two
 * subclasses only size and paint. Hover is never stored: each paint asks IsHovered, which checks
 * the focus and the window under the pointer, and picks the normal or hover fill. Every enter,
 * leave, focus or capture change therefore only needs a repaint. An image is resampled once, when
 * set, to the scaled 16-pixel side.
 */
#include "controls/FlatButtons.h"

#include "controls/CaptionFonts.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "utilities/Dpi.h"
#include "utilities/ImageResample.h"

#include <memory>

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/utils.h>

namespace {

constexpr int kImageSize = 16;

wxBitmap ResizedImage(const wxBitmap& bitmap) {
    const int side = ScaleByDpi(kImageSize);
    // Depth 32 keeps the resampled image's alpha, so transparent parts of the picture show the
    // fill behind them.
    return wxBitmap(ResampleImage(bitmap.ConvertToImage(), side, side), 32);
}

/// Fills the whole context with the colour (the background around the shape).
void ClearTo(wxDC& dc, const wxColour& colour) {
    // Clearing covers the whole buffer, so the corners outside the rounded rectangle or circle
    // show this fill and not old buffer content.
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
}

}  // namespace

vmFlatButtonBase::vmFlatButtonBase(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                   const wxSize& size, long style, const wxValidator& validator,
                                   const wxString& name)
    : wxControl(parent, id, pos, size, style | wxBORDER_NONE, validator, name), m_background(gColourBackground) {
    SetLabel(label);
    // wxBG_STYLE_PAINT stops the toolkit from erasing first, which wxAutoBufferedPaintDC needs;
    // Draw covers every pixel anyway.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &vmFlatButtonBase::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &vmFlatButtonBase::OnLeftDown, this);
    // The second press of a double click arrives as a double-click event; binding it to OnLeftDown
    // lets that press also capture and end in a click.
    Bind(wxEVT_LEFT_DCLICK, &vmFlatButtonBase::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &vmFlatButtonBase::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &vmFlatButtonBase::OnKeyDown, this);
    // The hover look changes with the pointer and the focus: repaint on each change.
    Bind(wxEVT_ENTER_WINDOW, &vmFlatButtonBase::OnStateChange, this);
    Bind(wxEVT_LEAVE_WINDOW, &vmFlatButtonBase::OnStateChange, this);
    Bind(wxEVT_SET_FOCUS, &vmFlatButtonBase::OnStateChange, this);
    Bind(wxEVT_KILL_FOCUS, &vmFlatButtonBase::OnStateChange, this);
    // After a lost capture, OnLeftUp finds no capture and sends no click; the repaint drops a
    // stale hover look.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Refresh(); });
}

void vmFlatButtonBase::SetColours(wxColour normal, wxColour hover) {
    m_normal = normal;
    m_hover = hover;
}

void vmFlatButtonBase::SetBackgroundFill(wxColour colour) {
    m_background = colour;
}

void vmFlatButtonBase::SetButtonBitmap(wxBitmap bitmap) {
    if (bitmap.IsOk()) m_image = ResizedImage(bitmap);
}

bool vmFlatButtonBase::IsHovered() const {
    // Keyboard focus counts as hover, so a focused button shows the hover fill even with the
    // pointer elsewhere.
    if (HasFocus()) return true;
    // Walks up from the window under the pointer through its parents, so a pointer over a child of
    // the button counts too. The loop ends at once when the pointer is over none of the program's
    // windows.
    for (wxWindow* w = wxFindWindowAtPoint(wxGetMousePosition()); w; w = w->GetParent())
        if (w == this) return true;
    return false;
}

void vmFlatButtonBase::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void vmFlatButtonBase::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    // Capture keeps the mouse events coming while the pointer is outside, so a release there still
    // reaches OnLeftUp and is rejected there.
    if (!HasCapture()) CaptureMouse();
    event.Skip();
}

void vmFlatButtonBase::OnLeftUp(wxMouseEvent& event) {
    const bool captured = HasCapture();
    if (captured) ReleaseMouse();
    Refresh();
    // A click needs both a press captured here and a release inside the client area; dragging off
    // before releasing cancels it.
    if (captured && GetClientRect().Contains(event.GetPosition())) SendClick();
}

void vmFlatButtonBase::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_SPACE:
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: SendClick(); break;
        // Other keys are skipped so that Tab navigation and shortcuts still work.
        default: event.Skip();
    }
}

void vmFlatButtonBase::OnStateChange(wxEvent& event) {
    Refresh();
    event.Skip();
}

void vmFlatButtonBase::SendClick() {
    // Disabled buttons still receive keys and mouse releases, so this check keeps them silent.
    if (!IsEnabled()) return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // Processes the event through this window's handlers; being a command event, it then
    // propagates to the parents, so a parent's EVT_BUTTON for this id receives it.
    HandleWindowEvent(click);
}

vmBitmapButton::vmBitmapButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : vmFlatButtonBase(parent, id, label, pos, size, style, validator, name) {
    // With wxDefaultSize, the missing sides come from DoGetBestSize.
    SetInitialSize(size);
}

void vmBitmapButton::SetButtonBitmapResource(wxString name) {
    if (name.empty()) return;
    SetButtonBitmap(LoadResourceBitmap(name));
}

wxSize vmBitmapButton::DoGetBestSize() const {
    const wxString label = GetLabelText();
    int tw = 0;
    if (!label.empty()) GetTextExtent(label, &tw, nullptr, nullptr, nullptr, &GetSemiboldCaptionFont());
    // Example at scale 1: a 50-pixel label with an image gives 50 + 22 + 36 = 108 by 29. With no
    // label and no image, the size is 36 by 29.
    const int content = tw + (m_image.IsOk() ? ScaleByDpi(22) : 0);
    return wxSize(content + ScaleByDpi(36), ScaleByDpi(29));
}

void vmBitmapButton::Draw(wxDC& dc) {
    ClearTo(dc, GetBackgroundFill());
    // A graphics context draws antialiased curves. If none can be made, only the background fill
    // is shown.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc) return;
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(CurrentFill()));
    gc->DrawRoundedRectangle(0, 0, w, h, ScaleByDpi(14));

    const wxString label = GetLabelText();
    const wxFont& font = GetSemiboldCaptionFont();
    gc->SetFont(font, *wxWHITE);
    wxDouble tw = 0, th = 0;
    if (!label.empty()) gc->GetTextExtent(label, &tw, &th);
    const int textWidth = int(tw);
    const int image = ScaleByDpi(kImageSize);
    int textX;
    if (m_image.IsOk()) {
        // Image and text are centred as one block. Example: w 108 and text 50 give start (108 -
        // 72) / 2 = 18, the image at 18 and the text at 40.
        const int start = (w - (textWidth + ScaleByDpi(22))) / 2;
        // With no label, the image alone is centred.
        const int imageX = label.empty() ? w / 2 - image / 2 : start;
        gc->DrawBitmap(m_image, imageX, h / 2 - image / 2, image, image);
        textX = start + ScaleByDpi(22);
    } else {
        textX = (w - textWidth) / 2;
    }
    // th comes from the same measurement, so the text is centred vertically by its own height.
    if (textWidth > 0) gc->DrawText(label, textX, (h - th) / 2);
}

vmCircleButton::vmCircleButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxValidator& validator, const wxString& name)
    : vmFlatButtonBase(parent, id, wxEmptyString, pos, size, style, validator, name) {
    SetInitialSize(size);
}

wxSize vmCircleButton::DoGetBestSize() const {
    // The size is fixed at 32 scaled pixels square whatever the image.
    return wxSize(ScaleByDpi(32), ScaleByDpi(32));
}

void vmCircleButton::Draw(wxDC& dc) {
    ClearTo(dc, GetBackgroundFill());
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc) return;
    const wxSize size = GetClientSize();
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(CurrentFill()));
    // The ellipse spans the whole client area, so a non-square size set by the caller gives an
    // oval.
    gc->DrawEllipse(0, 0, size.x, size.y);
    if (m_image.IsOk()) {
        const int image = ScaleByDpi(kImageSize);
        gc->DrawBitmap(m_image, (size.x - image) / 2, (size.y - image) / 2, image, image);
    }
}
