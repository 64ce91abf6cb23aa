/*
 * Draws a check box from one six-cell picture strip, cut into bitmaps once per box size, with its
 * label to the right or left of the box, and can replace a stock toolkit check box in a dialog.
 * Mouse, key and focus handlers pass each event to m_state and repaint. m_state picks the cell to
 * draw, says whether focus shows and reports whether a release toggles the value. Only such a
 * toggle sends wxEVT_CHECKBOX, so SetValue and Attach change the value without an event.
 */
#include "controls/CheckBox.h"

#include "controls/SvgPicture.h"
#include "controls/Theme.h"
#include "controls/Fonts.h"
#include "core/UiScale.h"

#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include <map>

namespace {

constexpr int kStripCells = 6;
constexpr int kStripUnit = 13; // the strip's drawing is 6 cells of 13 units

/// The six cells of the strip at `boxSize` pixels, made once per size for the whole run.
const std::array<wxBitmap, 6>* StripCells(int boxSize)
{
    // Keyed by box size. A failed load is not stored, so a missing or too small strip is tried
    // again on the next call. Pointers into the map stay valid as other sizes are added.
    static std::map<int, std::array<wxBitmap, 6>> cache;
    if (auto it = cache.find(boxSize); it != cache.end())
        return &it->second;
    // The tiny addition keeps rounding in the division from leaving the strip a pixel short. For
    // example, a 13-pixel box needs a strip of at least 78 by 13 pixels.
    const auto strip = LoadSvgPicture("CHECKBOX", boxSize / double(kStripUnit) + 1e-9);
    if (!strip || strip->width < kStripCells * boxSize || strip->height < boxSize)
        return nullptr;
    std::array<wxBitmap, 6> cells;
    for (int i = 0; i < kStripCells; ++i)
        cells[i] = wxBitmap(RasterToImage(*strip, i * boxSize, 0, boxSize, boxSize));
    return &cache.emplace(boxSize, cells).first->second;
}

/// A frame of every other pixel on the edge of `r`. The toolkit's own focus frame is drawn inside
/// its rectangle by the theme's offset, which would put it across the label's text.
void DrawDottedFrame(wxDC& dc, const wxRect& r, const wxColour& colour)
{
    if (r.IsEmpty())
        return;
    dc.SetPen(wxPen(colour));
    // Top and bottom rows, corners included. Only pixels with an even x + y are drawn, so along a
    // straight edge every other pixel is set.
    for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
        for (const int y : {r.GetTop(), r.GetBottom()})
            if ((x + y) % 2 == 0)
                dc.DrawPoint(x, y);
    // The side columns skip the top and bottom rows, which the loop above already drew.
    for (int y = r.GetTop() + 1; y < r.GetBottom(); ++y)
        for (const int x : {r.GetLeft(), r.GetRight()})
            if ((x + y) % 2 == 0)
                dc.DrawPoint(x, y);
}

const wxFont& LabelFont(const wxWindow* w)
{
    // Returned by reference, and refilled with the window's font on each call that finds
    // gFontNormal unusable.
    static wxFont fallback;
    if (gFontNormal.IsOk())
        return gFontNormal;
    fallback = w->GetFont();
    return fallback;
}

} // namespace

// Alignment bits are removed from the style given to wxControl and kept only as m_labelRight.
// Double clicks go to OnLeftDown so a quick second click still counts as a press.
VmCheckBox::VmCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxControl(parent, id, pos, size, (style & ~wxALIGN_MASK) | wxBORDER_NONE),
      m_labelRight((style & wxALIGN_RIGHT) != 0), m_boxSize(gCheckBoxSize > 0 ? gCheckBoxSize : 13)
{
    SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // If the strip cannot be made, m_cells keeps unusable bitmaps and OnPaint draws only the
    // label.
    LoadStrip();
    Bind(wxEVT_PAINT, &VmCheckBox::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &VmCheckBox::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &VmCheckBox::OnLeftDown, this);
    Bind(wxEVT_MOTION, &VmCheckBox::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &VmCheckBox::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &VmCheckBox::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &VmCheckBox::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &VmCheckBox::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &VmCheckBox::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &VmCheckBox::OnFocus, this);
    SetInitialSize(size);
}

bool VmCheckBox::LoadStrip()
{
    const auto* cells = StripCells(m_boxSize);
    if (!cells)
        return false;
    m_cells = *cells;
    return true;
}

VmCheckBox* VmCheckBox::Attach(int controlId, wxWindow* dialog)
{
    // Returns null and leaves the stock control in place when the id is not a wxCheckBox or no
    // strip can be made at the current box size.
    auto* stock = dialog ? dynamic_cast<wxCheckBox*>(dialog->FindWindow(controlId)) : nullptr;
    if (!stock || !StripCells(gCheckBoxSize > 0 ? gCheckBoxSize : 13))
        return nullptr;
    const bool right = stock->HasFlag(wxALIGN_RIGHT);
    auto* box = new VmCheckBox(stock->GetParent(), controlId, stock->GetLabel(), stock->GetPosition(),
                               wxDefaultSize, right ? wxALIGN_RIGHT : 0);
    box->SetValue(stock->GetValue());
    if (!stock->IsEnabled())
        box->Enable(false);
    if (wxSizer* sizer = stock->GetContainingSizer())
        sizer->Replace(stock, box);
    box->MoveAfterInTabOrder(stock);
    stock->Destroy();
    box->RefreshTheme();
    return box;
}

void VmCheckBox::SetValue(bool checked)
{
    m_state.SetCheck(checked);
    Refresh(false);
}

void VmCheckBox::RefreshTheme()
{
    SetBackgroundColour(gBackgroundColour);
    InvalidateBestSize();
    Refresh(false);
}

bool VmCheckBox::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    // m_state is told only when its disabled flag disagrees with the request; the repaint happens
    // either way.
    if (enable == m_state.Disabled())
        m_state.Enable(enable);
    Refresh(false);
    return changed;
}

wxSize VmCheckBox::DoGetBestSize() const
{
    wxClientDC dc(const_cast<VmCheckBox*>(this));
    dc.SetFont(LabelFont(this));
    const wxSize text = dc.GetTextExtent(GetLabelText());
    // The text height of the label font plus 1, as every label of the pages.
    const int height = std::max(m_boxSize, dc.GetTextExtent("Dummy").y + 1);
    // Box, a 6-pixel gap, the text and 2 spare pixels: a 13-pixel box and a 60-pixel label give
    // 81.
    return wxSize(m_boxSize + 6 + text.x + 2, height);
}

void VmCheckBox::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(gBackgroundColour));
    dc.Clear();
    const int image = m_state.Image();
    const int boxX = m_labelRight ? client.x - m_boxSize : 0;
    // A 20-pixel-high client with a 13-pixel box puts the box at y 3.
    const int boxY = (client.y - m_boxSize) / 2;
    if (m_cells[image].IsOk())
        dc.DrawBitmap(m_cells[image], boxX, boxY, true);

    dc.SetFont(LabelFont(this));
    wxRect rect(0, 0, client.x, client.y - 1);
    if (m_labelRight)
        rect.width -= m_boxSize + 6;
    else {
        rect.x += m_boxSize + 5;
        rect.width -= m_boxSize + 5;
    }
    // Cells 4 and up count as disabled; their label is grey and shifted one pixel right and down.
    const bool disabled = image >= 4;
    if (disabled)
        rect.Offset(1, 1);
    dc.SetTextForeground(disabled ? wxColour(128, 128, 128) : gTextColour);
    const int align = wxALIGN_CENTER_VERTICAL | (m_labelRight ? wxALIGN_RIGHT : wxALIGN_LEFT);
    const wxString label = GetLabelText();
    dc.DrawLabel(label, rect, align);
    const wxSize text = dc.GetTextExtent(label);
    // The frame goes around the text's whole line (descenders included) with a column to spare
    // at either end, where antialiased strokes can reach.
    m_focusRect = wxRect(m_labelRight ? rect.GetRight() + 1 - text.x : rect.x,
                         rect.y + (rect.height - text.y) / 2, text.x, text.y);
    m_focusRect.Inflate(2, 0);
    m_focusRect.Intersect(wxRect(client));
    // m_focusRect is recomputed on every paint and drawn only while m_state shows focus and the
    // window really has it.
    if (m_state.Focused() && HasFocus())
        DrawDottedFrame(dc, m_focusRect, disabled ? wxColour(128, 128, 128) : gTextColour);
}

void VmCheckBox::Changed(bool toggled)
{
    Refresh(false);
    // Presses, hovering and releases without a toggle only repaint. A toggle sends wxEVT_CHECKBOX
    // carrying 1 when checked and 0 when not.
    if (!toggled)
        return;
    wxCommandEvent event(wxEVT_CHECKBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(m_state.Checked() ? 1 : 0);
    ProcessWindowEvent(event);
}

void VmCheckBox::OnLeftDown(wxMouseEvent&)
{
    SetFocus();
    m_state.LeftDown();
    // Capture makes the release reach this control even outside it, so m_state can end the press.
    if (!HasCapture() && IsShownOnScreen())
        CaptureMouse();
    Changed(false);
}

void VmCheckBox::OnMotion(wxMouseEvent& event)
{
    m_state.MouseMove(Inside(event.GetPosition()));
    Refresh(false);
}

void VmCheckBox::OnLeftUp(wxMouseEvent& event)
{
    // Capture is released before Changed, so handlers of the event run without it.
    if (HasCapture())
        ReleaseMouse();
    Changed(m_state.LeftUp(Inside(event.GetPosition())));
}

void VmCheckBox::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Ends the press as a release outside; the result is dropped, so no event is sent.
    m_state.LeftUp(false);
    Refresh(false);
}

void VmCheckBox::OnKeyDown(wxKeyEvent& event)
{
    const bool space = event.GetKeyCode() == WXK_SPACE;
    m_state.KeyDown(space);
    Refresh(false);
    if (!space)
        event.Skip(); // Tab, Enter and Escape keep working
}

void VmCheckBox::OnKeyUp(wxKeyEvent& event)
{
    const bool space = event.GetKeyCode() == WXK_SPACE;
    Changed(m_state.KeyUp(space));
    if (!space)
        event.Skip();
}

void VmCheckBox::OnFocus(wxFocusEvent& event)
{
    if (event.GetEventType() == wxEVT_SET_FOCUS)
        m_state.SetFocus();
    else
        m_state.KillFocus();
    Refresh(false);
    event.Skip();
}
