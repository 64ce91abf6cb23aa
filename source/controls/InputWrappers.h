#pragma once
// Themed wrappers around the toolkit's floating-point spin control and text control: a thin
// rounded border in the theme's colours around the borderless inner control. The wrappers re-send
// the inner control's events under their own id, with themselves as the event object.

#include <wx/control.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

/// The drawing shared by both wrappers: the rounded background and border.
class vmInputWrapperBase : public wxControl {
public:
    const wxColour& GetWrapperBackground() const { return m_background; }
    const wxColour& GetBorderColour() const { return m_border; }
    int GetBorderWidth() const { return m_borderWidth; }

protected:
    vmInputWrapperBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const wxString& name);
    /// Lays out the inner control inside the border (`topSpace` above it, `bottomSpace` below).
    void LayOut(wxWindow* inner, int topSpace, int bottomSpace);
    void SetWrapperColours(const wxColour& background, const wxColour& border);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxColour m_background;
    wxColour m_border;
    int m_borderWidth = 1;
};

class wxVmSpinCtrlDouble : public vmInputWrapperBase {
public:
    wxVmSpinCtrlDouble(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxEmptyString,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxSP_ARROW_KEYS, double min = 0, double max = 100, double initial = 0,
                       double increment = 1, const wxString& name = "wxSpinCtrlDouble");

    double GetValue() const { return m_inner->GetValue(); }
    /// Sets the value without any event.
    void SetValue(double value) { m_inner->SetValue(value); }
    wxString GetTextValue() const { return m_inner->GetTextValue(); }
    void SetDigits(unsigned digits) { m_inner->SetDigits(digits); }
    wxSpinCtrlDouble* GetInner() const { return m_inner; }

private:
    void OnSpin(wxSpinDoubleEvent& event);

    wxSpinCtrlDouble* m_inner;
};

class wxVmTextCtrl : public vmInputWrapperBase {
public:
    wxVmTextCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxEmptyString,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                 const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);

    wxString GetValue() const { return m_inner->GetValue(); }
    /// Sets the text; the change reaches the parent as a text event of the wrapper.
    void SetValue(const wxString& value) { m_inner->SetValue(value); }
    /// Selects a range (-1, -1 selects everything).
    void SetSelection(long from, long to) { m_inner->SetSelection(from, to); }
    wxTextCtrl* GetInner() const { return m_inner; }

private:
    void OnText(wxCommandEvent& event);

    wxTextCtrl* m_inner;
};
