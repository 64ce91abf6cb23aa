/*
 * Paints and drives the colour picker's small views. The hue strip and the saturation/brightness
 * square share GradientDragPanel's press, drag and release handling; each turns a mouse position
 * into values, repaints, and sends wxEVT_SLIDER to the dialog through SendToParent, whose handler
 * runs before the call returns. Their gradients come from MakeHueBarBitmap and MakeSatValBitmap,
 * which keep one cached bitmap each for every picker of the run and remake it only when the size,
 * or for the square the hue, changes. The preview reads the dialog's two colours each time it
 * paints, and a swatch forwards a click as wxEVT_BUTTON.
 */
#include "dialogs/ColourPickerViews.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>

#include "dialogs/ColourPickerDialog.h"
#include "utilities/ColorSpace.h"
#include "utilities/Dpi.h"

namespace {

int Round(double value) { return static_cast<int>(std::round(value)); }

// A cached gradient and the key it was made for; hue -1 matches no real hue, and a bitmap that is
// not Ok forces the first build.
struct GradientCache {
    wxBitmap bitmap;
    int hue = -1;
    int width = 0;
    int height = 0;
};

/// The two caches, shared by every picker of the run.
GradientCache& HueCache() {
    // Function statics are created on first use and outlive every dialog, so a picker opened again
    // at the same size reuses the bitmap.
    static GradientCache cache;
    return cache;
}
GradientCache& SatValCache() {
    static GradientCache cache;
    return cache;
}

// Writes one RGB colour into a block of the image's 3-byte-per-pixel data, cut at the right and
// bottom edges: with width 285 and step 2, the block at x 284 fills only column 284. x and y must
// lie inside the image.
void FillBlock(wxImage& image, int x, int y, int width, int height, const RgbValues& colour) {
    unsigned char* data = image.GetData();
    const int right = std::min(x + width, image.GetWidth());
    const int bottom = std::min(y + height, image.GetHeight());
    for (int row = y; row < bottom; ++row) {
        unsigned char* p = data + (size_t(row) * image.GetWidth() + x) * 3;
        for (int column = x; column < right; ++column) {
            *p++ = static_cast<unsigned char>(colour.red);
            *p++ = static_cast<unsigned char>(colour.green);
            *p++ = static_cast<unsigned char>(colour.blue);
        }
    }
}

/// Sends a command event to the parent's handler and lets it run before returning.
void SendToParent(wxWindow* window, wxEventType type, int integer) {
    wxCommandEvent event(type, window->GetId());
    event.SetEventObject(window);
    event.SetInt(integer);
    if (wxWindow* parent = window->GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

bool MakeHueBarBitmap(wxDC& dc, const wxRect& rect, int step) {
    GradientCache& cache = HueCache();
    bool made = false;
    // Only the size decides whether the strip is remade; a zero or negative size draws nothing and
    // returns false.
    if (rect.width != cache.width || rect.height != cache.height || !cache.bitmap.IsOk()) {
        if (rect.width <= 0 || rect.height <= 0) return false;
        step = std::max(step, 1);
        wxImage image(rect.width, rect.height, false);
        // At least 1, so a one-row strip does not divide by zero.
        const double span = std::max(rect.height - 1, 1);
        for (int row = 0; row < rect.height; row += step) {
            // Row 0 gets hue 360 and the last row 0; with height 285, row 142 gets 180.
            const int hue = Round(((rect.height - 1) - row) * 360.0 / span);
            FillBlock(image, 0, row, rect.width, step, HsvToRgb(hue, 100, 100));
        }
        cache.bitmap = wxBitmap(image);
        cache.width = rect.width;
        cache.height = rect.height;
        made = true;
    }
    // The cached bitmap is drawn on every call, remade or not.
    dc.DrawBitmap(cache.bitmap, rect.GetTopLeft(), false);
    return made;
}

bool MakeSatValBitmap(wxDC& dc, const wxRect& rect, int hue, int step) {
    GradientCache& cache = SatValCache();
    bool made = false;
    // Any change of hue remakes the whole square, so dragging on the strip rebuilds it once for
    // each new hue.
    if (hue != cache.hue || rect.width != cache.width || rect.height != cache.height || !cache.bitmap.IsOk()) {
        if (rect.width <= 0 || rect.height <= 0) return false;
        step = std::max(step, 1);
        wxImage image(rect.width, rect.height, false);
        const double width = std::max(rect.width - 1, 1);
        const double height = std::max(rect.height - 1, 1);
        for (int y = 0; y < rect.height; y += step) {
            // The top row has brightness 100 and the bottom row 0, while saturation runs from 0 at
            // the left to 100 at the right; each step x step block takes the colour of its
            // top-left pixel.
            const int brightness = Round((1.0 - y / height) * 100.0);
            for (int x = 0; x < rect.width; x += step)
                FillBlock(image, x, y, step, step, HsvToRgb(hue, Round(x / width * 100.0), brightness));
        }
        cache.bitmap = wxBitmap(image);
        cache.hue = hue;
        cache.width = rect.width;
        cache.height = rect.height;
        made = true;
    }
    dc.DrawBitmap(cache.bitmap, rect.GetTopLeft(), false);
    return made;
}

// ---- GradientDragPanel ----

GradientDragPanel::GradientDragPanel(wxWindow* parent, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxBORDER_SIMPLE | wxCLIP_CHILDREN) {
    // wxBG_STYLE_PAINT leaves all background drawing to the paint handlers, as
    // wxAutoBufferedPaintDC needs.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_LEFT_DOWN, &GradientDragPanel::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &GradientDragPanel::OnLeftUp, this);
    Bind(wxEVT_MOTION, &GradientDragPanel::OnMotion, this);
    // Capture can be lost without a release; this handler ends the drag then, and wxWidgets
    // requires the event to be handled while the mouse is captured.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &GradientDragPanel::OnCaptureLost, this);
}

void GradientDragPanel::OnLeftDown(wxMouseEvent& event) {
    // The press alone already sets values; the capture keeps motion and release arriving when the
    // pointer leaves the panel, and SetFromMouse clamps such positions.
    SetFromMouse(event.GetX(), event.GetY());
    if (!HasCapture()) CaptureMouse();
    m_dragging = true;
}

void GradientDragPanel::OnMotion(wxMouseEvent& event) {
    if (m_dragging) SetFromMouse(event.GetX(), event.GetY());
}

void GradientDragPanel::OnLeftUp(wxMouseEvent&) {
    if (!m_dragging) return;
    m_dragging = false;
    if (HasCapture()) ReleaseMouse();
}

void GradientDragPanel::OnCaptureLost(wxMouseCaptureLostEvent&) { m_dragging = false; }

// ---- HueBar ----

wxBEGIN_EVENT_TABLE(HueBar, wxPanel)
wxEND_EVENT_TABLE()

HueBar::HueBar(wxWindow* parent) : GradientDragPanel(parent, wxSize(ScaleByDpi(25), ScaleByDpi(285))) {
    Bind(wxEVT_PAINT, &HueBar::OnPaint, this);
}

void HueBar::SetHueFromY(int y) {
    const int height = GetClientSize().y;
    y = std::clamp(y, 0, std::max(height - 1, 0));
    // With height 285, y 0 gives hue 359, y 284 gives 0, and y 142 gives 359 - 180 = 179.
    m_hue = 359 - Round(double(y) / std::max(height - 1, 1) * 359.0);
    Refresh();
    SendToParent(this, wxEVT_SLIDER, m_hue);
}

void HueBar::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxRect rect(wxPoint(0, 0), size);
    MakeHueBarBitmap(dc, rect, 1);
    // The inverse of SetHueFromY: hue 359 draws at y 0 and hue 0 on the last row.
    const int e = Round(m_hue / 359.0 * (size.y - 1));
    const int y = rect.y + size.y - e - 1;
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(rect.x, y, rect.x + size.x, y);
}

// ---- SatValBox ----

wxBEGIN_EVENT_TABLE(SatValBox, wxPanel)
wxEND_EVENT_TABLE()

SatValBox::SatValBox(wxWindow* parent) : GradientDragPanel(parent, wxSize(ScaleByDpi(285), ScaleByDpi(285))) {
    Bind(wxEVT_PAINT, &SatValBox::OnPaint, this);
}

void SatValBox::SetFromPosition(int x, int y) {
    const wxSize size = GetClientSize();
    x = std::clamp(x, 0, std::max(size.x - 1, 0));
    y = std::clamp(y, 0, std::max(size.y - 1, 0));
    // With a 285-pixel square, x 142 gives saturation 50 and y 0 gives brightness 100.
    m_saturation = Round(double(x) / std::max(size.x - 1, 1) * 100.0);
    m_brightness = Round((1.0 - double(y) / std::max(size.y - 1, 1)) * 100.0);
    Refresh();
    // Both values are at most 100, so each fits in one byte of the packed integer that the dialog
    // unpacks.
    SendToParent(this, wxEVT_SLIDER, m_saturation * 256 + m_brightness);
}

void SatValBox::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxRect rect(wxPoint(0, 0), size);
    // Blocks of 2 x 2 pixels cut the HsvToRgb calls to a quarter whenever the square is remade.
    MakeSatValBitmap(dc, rect, m_hue, 2);
    const int cx = Round(m_saturation / 100.0 * (size.x - 1));
    const int cy = Round((1.0 - m_brightness / 100.0) * (size.y - 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    // A white disc with a black outline, centred on the current saturation and brightness.
    dc.DrawEllipse(rect.x + cx - 5, rect.y + cy - 5, 10, 10);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawEllipse(rect.x + cx - 4, rect.y + cy - 4, 8, 8);
}

// ---- PreviewPanel ----

PreviewPanel::PreviewPanel(VmColorPickerDialog* dialog)
    : wxPanel(dialog, wxID_ANY, wxDefaultPosition, wxSize(ScaleByDpi(95), ScaleByDpi(80)), wxBORDER_SIMPLE),
      m_dialog(dialog) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PreviewPanel::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &PreviewPanel::OnLeftUp, this);
}

void PreviewPanel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // An odd height gives the extra row to the lower half: 81 rows split into 40 and 41.
    const int half = size.y / 2;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_dialog->GetCurrentColour()));
    dc.DrawRectangle(0, 0, size.x, half);
    dc.SetBrush(wxBrush(m_dialog->GetInitialColour()));
    dc.DrawRectangle(0, half, size.x, size.y - half);
}

void PreviewPanel::OnLeftUp(wxMouseEvent& event) {
    // Clicks in the upper half do nothing, matching the painted split at height / 2.
    if (event.GetY() < GetClientSize().y / 2) return;
    const wxColour& initial = m_dialog->GetInitialColour();
    const HsbValues hsb = RgbToHsv(initial.Red(), initial.Green(), initial.Blue());
    // kSourceNone rewrites every view of the dialog, and ShowColour refreshes this preview too.
    m_dialog->SetColourFromHsv(hsb.hue, hsb.saturation, hsb.brightness, VmColorPickerDialog::kSourceNone);
}

// ---- ColourSwatch ----

ColourSwatch::ColourSwatch(wxWindow* parent, wxWindowID id, const wxColour& colour)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(ScaleByDpi(24), ScaleByDpi(24)), wxBORDER_SIMPLE) {
    // An unset recent colour shows as white; the panel's background is the whole swatch.
    SetBackgroundColour(colour.IsOk() ? colour : *wxWHITE);
    Bind(wxEVT_LEFT_UP, &ColourSwatch::OnLeftUp, this);
}

void ColourSwatch::OnLeftUp(wxMouseEvent&) {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    // Processed at once by the parent's handlers, where the dialog's binding over the swatch id
    // range receives it.
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}
