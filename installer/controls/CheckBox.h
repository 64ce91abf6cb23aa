#pragma once
// VmCheckBox: a check box drawn by the installer in its theme colours from a strip of six box
// images (CheckBoxState), at the check-box size of the screen scale (gCheckBoxSize). It sends
// wxEVT_CHECKBOX like a stock check box and answers GetValue/SetValue.

#include "controls/CheckBoxState.h"

#include <wx/bitmap.h>
#include <wx/control.h>

#include <array>

class wxCheckBox;

class VmCheckBox : public wxControl {
public:
    /// `style` wxALIGN_RIGHT puts the box at the right end, the label right-aligned before it.
    VmCheckBox(wxWindow* parent, wxWindowID id, const wxString& label,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = 0);

    /// Replaces the stock check box `controlId` of `dialog` by a VmCheckBox with the same id,
    /// label, state, alignment and place (also in a sizer); the stock one is destroyed. Null (and
    /// the stock box stays) when there is no such check box or the box images cannot be made.
    static VmCheckBox* Attach(int controlId, wxWindow* dialog);

    bool GetValue() const { return m_state.Checked(); }
    bool IsChecked() const { return GetValue(); }
    /// Sets the state without sending an event.
    void SetValue(bool checked);
    /// Re-reads the label and takes the current theme colours.
    void RefreshTheme();
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return IsEnabled(); }

    const CheckBoxState& State() const { return m_state; }
    /// The label's rectangle, around which the focus frame is drawn (control coordinates).
    wxRect FocusRect() const { return m_focusRect; }
    /// True when the box stands at the right of the label.
    bool LabelRight() const { return m_labelRight; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent&);
    void OnLeftDown(wxMouseEvent&);
    void OnMotion(wxMouseEvent&);
    void OnLeftUp(wxMouseEvent&);
    void OnCaptureLost(wxMouseCaptureLostEvent&);
    void OnKeyDown(wxKeyEvent&);
    void OnKeyUp(wxKeyEvent&);
    void OnFocus(wxFocusEvent&);
    void Changed(bool toggled);
    bool Inside(const wxPoint& p) const { return wxRect(GetClientSize()).Contains(p); }
    bool LoadStrip();

    CheckBoxState m_state;
    bool m_labelRight = false;
    int m_boxSize = 13;
    std::array<wxBitmap, 6> m_cells;
    wxRect m_focusRect;
};
