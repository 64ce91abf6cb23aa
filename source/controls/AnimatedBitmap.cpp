/*
 * Renders an SVG strip once at three times the frame size, scales that render to five screen
 * scales, and cuts each scaled strip into squares. The squares at the same position are packed
 * into one bitmap bundle. The control shows the first bundle and steps through the rest on a 100
 * ms timer, wrapping back to the start.
 */
#include "controls/AnimatedBitmap.h"

#include "utilities/Bitmaps.h"
#include "utilities/Dpi.h"

#include <cmath>

std::vector<wxBitmapBundle> wxAnimatedBitmapCtrl::BuildFrames(const wxString& svg, int height) {
    std::vector<wxBitmapBundle> frames;
    const std::string text = svg.utf8_string();
    double docWidth = 0, docHeight = 0;
    if (height <= 0 || !GetSvgDocumentSize(text, &docWidth, &docHeight)) return frames;
    const int H = height;
    // W keeps the document's aspect ratio at frame height H. For example, a 400 x 100 document at
    // height 20 gives W 80.
    const int W = int(std::lround(docWidth * H / docHeight));
    // Rendering at triple size means every scale from 1 to 3 is reached by scaling down or keeping
    // the size, never by enlarging.
    const wxBitmap rendered = RenderSvgBitmap(text, 3 * W, 3 * H);
    if (!rendered.IsOk()) return frames;
    const wxImage strip = rendered.ConvertToImage();

    std::vector<wxBitmap> scaled;
    for (double s : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        const int w = int(std::lround(W * s)), h = int(std::lround(H * s));
        if (w <= 0 || h <= 0) continue;
        wxBitmap bitmap(strip.Scale(w, h, wxIMAGE_QUALITY_HIGH), 32);
        if (bitmap.IsOk()) scaled.push_back(bitmap);
    }
    // The frame count is the render's width over its height, rounded. For example, a 240 x 60
    // render gives 4 frames.
    const int count = int(std::lround(float(rendered.GetWidth()) / float(rendered.GetHeight())));
    for (int i = 0; i < count; ++i) {
        wxVector<wxBitmap> squares;
        for (const wxBitmap& s : scaled) {
            const int hs = s.GetHeight();
            const wxRect square(i * hs, 0, hs, hs);
            // GetRight is the last column, so a square is kept only when it fits wholly inside the
            // scaled strip. Rounding can leave the last square short at some scales.
            if (square.GetRight() < s.GetWidth()) squares.push_back(s.GetSubBitmap(square));
        }
        if (!squares.empty()) frames.push_back(wxBitmapBundle::FromBitmaps(squares));
    }
    return frames;
}

wxAnimatedBitmapCtrl::wxAnimatedBitmapCtrl(wxWindow* parent, wxWindowID id, const wxString& svg, const wxPoint& pos,
                                           const wxSize& size, long style, const wxString& name)
    : wxStaticBitmap(parent, id, wxBitmapBundle(), pos, wxSize(ScaleByDpi(size.x), ScaleByDpi(size.y)), style, name),
      m_timer(this), m_frameSize(size) {
    m_frames = BuildFrames(svg, size.y);
    if (!m_frames.empty()) SetBitmap(m_frames[0]);
    Bind(wxEVT_TIMER, &wxAnimatedBitmapCtrl::OnTimer, this, m_timer.GetId());
    // A single frame is shown without starting the timer.
    if (m_frames.size() >= 2 && !m_timer.IsRunning()) m_timer.Start(100);
}

wxAnimatedBitmapCtrl::~wxAnimatedBitmapCtrl() {
    m_timer.Stop();
}

void wxAnimatedBitmapCtrl::OnTimer(wxTimerEvent&) {
    if (m_frames.empty()) return;
    // The index wraps to 0 after the last frame.
    m_index = (m_index + 1) % m_frames.size();
    SetBitmap(m_frames[m_index]);
}
