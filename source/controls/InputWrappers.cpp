/*
 * Themed input wrappers. The base paints a rounded background and border over its whole client
 * area, and a sizer lays one borderless inner control inside that border. Each subclass creates
 * its inner toolkit control as its own child, chooses colours from gInterfaceColorMode, and
 * forwards the inner control's change event under the wrapper's id. The spin wrapper and the text
 * wrapper deliver that event by different routes.
 */
#include "controls/InputWrappers.h"

#include "utilities/Dpi.h"
#include "utilities/Globals.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

vmInputWrapperBase::vmInputWrapperBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       const wxString& name)
    : wxControl(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator, name) {
    Bind(wxEVT_PAINT, &vmInputWrapperBase::OnPaint, this);
    Bind(wxEVT_SIZE, &vmInputWrapperBase::OnSize, this);
}

void vmInputWrapperBase::LayOut(wxWindow* inner, int topSpace, int bottomSpace) {
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxBoxSizer(wxVERTICAL);
    // The margin of m_borderWidth around the box keeps the inner control off the painted border
    // line.
    outer->Add(box, 1, wxEXPAND | wxALL, m_borderWidth);
    box->AddSpacer(topSpace);
    // GTK's borderless entries have no inner margin: keep the text off the rounded border.
    box->Add(inner, 1, wxEXPAND | wxLEFT | wxRIGHT, ScaleByDpi(3));
    // A bottomSpace of 0 adds no spacer.
    if (bottomSpace) box->AddSpacer(bottomSpace);
    SetSizer(outer);
}

void vmInputWrapperBase::SetWrapperColours(const wxColour& background, const wxColour& border) {
    m_background = background;
    m_border = border;
    // Repaints at once, so new colours show without waiting for a resize.
    Refresh();
}

void vmInputWrapperBase::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_background));
    // Fill first, then outline with the same radius 2 and a pen of m_borderWidth, so the border is
    // drawn over the edge of the fill.
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 2);
    dc.SetPen(wxPen(m_border, m_borderWidth, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 2);
}

void vmInputWrapperBase::OnSize(wxSizeEvent& event) {
    // The border follows the full client size, so the whole area is repainted on every resize.
    Refresh();
    event.Skip();  // the sizer lays the inner control out
}

wxVmSpinCtrlDouble::wxVmSpinCtrlDouble(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                       const wxSize& size, long style, double min, double max, double initial,
                                       double increment, const wxString& name)
    : vmInputWrapperBase(parent, id, pos, size, name) {
    m_inner = new wxSpinCtrlDouble(this, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, style | wxBORDER_NONE, min,
                                   max, initial, increment, name);
    // One pixel of space above and below the spin control.
    LayOut(m_inner, 1, 1);
    m_inner->Bind(wxEVT_SPINCTRLDOUBLE, &wxVmSpinCtrlDouble::OnSpin, this);
    // Mode 2 selects the dark colours; any other mode gets the light ones.
    const bool dark = gInterfaceColorMode == 2;
    m_inner->SetBackgroundColour(dark ? wxColour(30, 30, 30) : wxColour(250, 250, 250));
    m_inner->SetForegroundColour(dark ? wxColour(255, 255, 255) : wxColour(0, 0, 0));
    SetWrapperColours(dark ? wxColour(10, 10, 10) : wxColour(250, 250, 250),
                      dark ? wxColour(140, 140, 140) : wxColour(160, 160, 160));
    SetInitialSize(size);
}

void wxVmSpinCtrlDouble::OnSpin(wxSpinDoubleEvent& event) {
    // A new event carries the wrapper's id and the value read back from the inner control.
    wxSpinDoubleEvent resent(event.GetEventType(), GetId(), m_inner->GetValue());
    resent.SetEventObject(this);
    // Delivered straight to the parent's handler, so handlers bound on the wrapper itself never
    // see it. With no parent, the change is not reported. Because OnSpin does not skip, the inner
    // event stops here.
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(resent);
    // The inner control's own event ends here.
}

wxVmTextCtrl::wxVmTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                           const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : vmInputWrapperBase(parent, id, pos, size, name) {
    m_inner = new wxTextCtrl(this, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, style | wxBORDER_NONE,
                             validator, name);
    // Two pixels above the text and no spacer below.
    LayOut(m_inner, 2, 0);
    m_inner->Bind(wxEVT_TEXT, &wxVmTextCtrl::OnText, this);
    const bool dark = gInterfaceColorMode == 2;
    // Both colours, so that the text stays readable whatever the desktop theme's own text colour.
    m_inner->SetBackgroundColour(dark ? wxColour(10, 10, 10) : wxColour(250, 250, 250));
    m_inner->SetForegroundColour(dark ? wxColour(255, 255, 255) : wxColour(0, 0, 0));
    SetWrapperColours(dark ? wxColour(10, 10, 10) : wxColour(250, 250, 250),
                      dark ? wxColour(140, 140, 140) : wxColour(120, 120, 120));
    SetInitialSize(size);
}

void wxVmTextCtrl::OnText(wxCommandEvent& event) {
    wxCommandEvent resent(wxEVT_TEXT, GetId());
    resent.SetEventObject(this);
    resent.SetString(event.GetString());
    // Unlike the spin event, this goes through the wrapper's own handler. Handlers on the wrapper
    // see it, and as a command event it propagates on to the parent. The inner event is not
    // skipped, so the parent receives the change once.
    GetEventHandler()->ProcessEvent(resent);
}
