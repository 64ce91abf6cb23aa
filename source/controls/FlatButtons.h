#pragma once
// Flat, owner-drawn push buttons: vmBitmapButton, a rounded rectangle with an optional 16-pixel
// image and a white label, and vmCircleButton, a round button with an image only. They draw
// themselves, take the keyboard focus and send wxEVT_BUTTON on a click and on Space or Enter. The
// hover look (pointer over the button, or keyboard focus) is decided each time they are painted.

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/colour.h>
#include <wx/control.h>

class wxDC;

/// What the two buttons share: the click and key handling, the colours and the hover state.
class vmFlatButtonBase : public wxControl {
public:
    /// Replaces the fill colours (normal and hover); shown at the next paint.
    void SetColours(wxColour normal, wxColour hover);
    /// Replaces the colour painted around the button's shape; shown at the next paint.
    void SetBackgroundFill(wxColour colour);
    /// Stores a copy of a valid bitmap resized to ScaleByDpi(16) square; an invalid one is ignored.
    void SetButtonBitmap(wxBitmap bitmap);

    /// True when the button has the keyboard focus or the pointer is over it (or a child of it).
    bool IsHovered() const;
    /// Paints the button onto the context at the client size (what the paint handler draws).
    virtual void Draw(wxDC& dc) = 0;

    bool AcceptsFocus() const override { return true; }

    const wxColour& GetNormalColour() const { return m_normal; }
    const wxColour& GetHoverColour() const { return m_hover; }
    const wxColour& GetBackgroundFill() const { return m_background; }
    const wxBitmap& GetButtonBitmap() const { return m_image; }

protected:
    vmFlatButtonBase(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                     long style, const wxValidator& validator, const wxString& name);
    /// The fill of the shape for the current hover state.
    const wxColour& CurrentFill() const { return IsHovered() ? m_hover : m_normal; }

    wxBitmap m_image;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnStateChange(wxEvent& event);
    void SendClick();

    wxColour m_normal{75, 127, 219};
    wxColour m_hover{66, 115, 186};
    wxColour m_background;
};

/// A rounded-rectangle button (corner radius ScaleByDpi(14)) with an optional image left of a
/// white label in the semibold caption font; image and label are centred as one block.
class vmBitmapButton : public vmFlatButtonBase {
public:
    vmBitmapButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = wxButtonNameStr);

    /// Loads the embedded picture of that name (ignored when empty or missing) as the image.
    void SetButtonBitmapResource(wxString name);
    void Draw(wxDC& dc) override;

protected:
    wxSize DoGetBestSize() const override;
};

/// A round button showing its image in the middle; outside the circle the background fill.
class vmCircleButton : public vmFlatButtonBase {
public:
    vmCircleButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = "button");

    void Draw(wxDC& dc) override;

protected:
    wxSize DoGetBestSize() const override;
};
