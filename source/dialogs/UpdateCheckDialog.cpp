/*
 * Builds the spinner strip once into gUpdateSpinnerSvg from ring and arc paths computed point by
 * point, then shows it in a modeless dialog with a bold message. ShowWhileChecking starts a
 * one-shot timer that closes the window after m_maxShownMs; closing stops that timer and lets the
 * window hide. UpdateCheckWaitScope creates and shows the dialog in its constructor and destroys
 * it in its destructor. It holds the dialog through a weak reference, which is null if the window
 * is already gone.
 */
#include "dialogs/UpdateCheckDialog.h"

#include "controls/AnimatedBitmap.h"
#include "utilities/Fonts.h"
#include "utilities/Theme.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>
#include <numbers>

wxString gUpdateSpinnerSvg;

namespace {

// Twelve frames of 80 units fill the 960-wide viewBox, and 360 / 12 gives the 30-degree turn per
// frame.
constexpr int kFrames = 12;
constexpr double kFrameSize = 80;

// Point at the radius and the angle (degrees clockwise from twelve o'clock) around the centre.
wxString PointAt(double cx, double cy, double radius, double degrees) {
    // SVG y grows downwards, so y subtracts the cosine; 90 degrees gives (cx + r, cy), written to
    // two decimals.
    const double radians = degrees * std::numbers::pi / 180.0;
    return wxString::FromCDouble(cx + radius * std::sin(radians), 2) + "," +
           wxString::FromCDouble(cy - radius * std::cos(radians), 2);
}

// A full ring between the two radii: two circles, the inner one drawn the other way round.
wxString RingPath(double cx, double cy, double outer, double inner) {
    const wxString o = wxString::FromCDouble(outer, 2), i = wxString::FromCDouble(inner, 2);
    // An arc from a point back to itself draws nothing, so each circle is made of two half arcs.
    // The inner circle's sweep flag 0 winds it the other way, which cuts a hole under the default
    // nonzero fill rule.
    return "M" + PointAt(cx, cy, outer, 0) + "A" + o + "," + o + " 0 1,1 " + PointAt(cx, cy, outer, 180) + "A" + o +
           "," + o + " 0 1,1 " + PointAt(cx, cy, outer, 360) + "Z" + "M" + PointAt(cx, cy, inner, 0) + "A" + i + "," +
           i + " 0 1,0 " + PointAt(cx, cy, inner, 180) + "A" + i + "," + i + " 0 1,0 " + PointAt(cx, cy, inner, 360) +
           "Z";
}

// A band between the radii spanning the angles (degrees clockwise from twelve o'clock).
wxString ArcPath(double cx, double cy, double outer, double inner, double from, double to) {
    const wxString o = wxString::FromCDouble(outer, 2), i = wxString::FromCDouble(inner, 2);
    // The outer edge runs clockwise, a line goes inwards, and the inner edge runs back. Large-arc
    // flag 0 suits spans under 180 degrees, such as the 70 used here.
    return "M" + PointAt(cx, cy, outer, from) + "A" + o + "," + o + " 0 0,1 " + PointAt(cx, cy, outer, to) + "L" +
           PointAt(cx, cy, inner, to) + "A" + i + "," + i + " 0 0,0 " + PointAt(cx, cy, inner, from) + "Z";
}

}  // namespace

wxString BuildUpdateSpinnerSvg() {
    wxString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 960 80\" xml:space=\"preserve\">";
    for (int frame = 0; frame < kFrames; ++frame) {
        // Frame 3 has its centre at x = 40 + 240 = 280, and its arc runs from 55 to 125 degrees.
        const double cx = kFrameSize / 2 + kFrameSize * frame, cy = kFrameSize / 2;
        const double middle = 30.0 * frame;
        // The coloured band is slightly wider than the faint ring on both edges, so it covers the
        // ring.
        svg += "<path fill=\"#000000\" opacity=\".15\" d=\"" + RingPath(cx, cy, 38.6, 34.1) + "\"/>";
        svg += "<path fill=\"#238bcb\" d=\"" + ArcPath(cx, cy, 39.3, 33.8, middle - 35, middle + 35) + "\"/>";
    }
    return svg + "</svg>";
}

CheckForUpdateProgressDialog::CheckForUpdateProgressDialog(wxWindow* parent, int maxShownMs)
    : wxDialog(parent, wxID_ANY, wxGetTranslation("Checking for Updates..."), wxDefaultPosition, wxSize(500, 250),
               wxCAPTION | wxSYSTEM_MENU),
      m_timeLimit(this), m_maxShownMs(maxShownMs) {
    SetSize(FromDIP(wxSize(500, 250)));
    m_text = new wxStaticText(this, wxID_ANY, wxGetTranslation("Checking for Updates, Please Wait..."),
                              wxDefaultPosition, FromDIP(wxSize(480, 35)), wxALIGN_CENTRE_HORIZONTAL);
    wxFont bold = GetFont();
    SetUiFontFace(bold);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_text->SetFont(bold);

    if (gUpdateSpinnerSvg.empty()) gUpdateSpinnerSvg = BuildUpdateSpinnerSvg();
    AdaptSvgColoursToTheme(gUpdateSpinnerSvg);
    m_animation = new wxAnimatedBitmapCtrl(this, wxID_ANY, gUpdateSpinnerSvg, wxDefaultPosition, wxSize(84, 84), 0,
                                           "staticBitmap");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(FromDIP(20));
    column->Add(m_animation, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    column->AddSpacer(FromDIP(20));
    column->Add(m_text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    column->AddSpacer(FromDIP(20));
    SetSizerAndFit(column);

    Bind(wxEVT_CLOSE_WINDOW, &CheckForUpdateProgressDialog::OnClose, this);
    // The timer was made with the dialog as its owner, so its event reaches this handler by the
    // timer's id.
    Bind(wxEVT_TIMER, &CheckForUpdateProgressDialog::OnTimeLimit, this, m_timeLimit.GetId());
}

void CheckForUpdateProgressDialog::ShowWhileChecking() {
    CentreOnParent(wxBOTH);
    Show();
    // A limit of zero or less shows the window with no time limit.
    if (m_maxShownMs > 0) m_timeLimit.StartOnce(m_maxShownMs);
}

void CheckForUpdateProgressDialog::OnClose(wxCloseEvent& event) {
    // The toolkit's close handling hides a dialog that is not modal; it stays as a hidden child.
    m_timeLimit.Stop();
    event.Skip();
}

void CheckForUpdateProgressDialog::OnTimeLimit(wxTimerEvent&) {
    // A window that is already hidden is not closed a second time.
    if (IsShown()) Close();
}

UpdateCheckWaitScope::UpdateCheckWaitScope(wxWindow* parent) : m_dialog(new CheckForUpdateProgressDialog(parent)) {
    m_dialog->ShowWhileChecking();
}

UpdateCheckWaitScope::~UpdateCheckWaitScope() {
    // Closed and gone: a hidden wait window kept per check would pile up under the main window.
    if (m_dialog) m_dialog->Destroy();
}
