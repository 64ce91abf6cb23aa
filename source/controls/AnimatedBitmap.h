#pragma once
// A static picture cycling through frames cut from one SVG strip: square frames laid side by side,
// shown ten per second.

#include <vector>

#include <wx/bmpbndl.h>
#include <wx/statbmp.h>
#include <wx/timer.h>

class wxAnimatedBitmapCtrl : public wxStaticBitmap {
public:
    /// `size` is in device-independent pixels; its height is the frame height. An SVG that cannot
    /// be read, or a strip narrower than one frame, gives no frames: the picture stays empty.
    wxAnimatedBitmapCtrl(wxWindow* parent, wxWindowID id, const wxString& svg, const wxPoint& pos, const wxSize& size,
                         long style = 0, const wxString& name = "staticBitmap");
    ~wxAnimatedBitmapCtrl() override;

    size_t GetFrameCount() const { return m_frames.size(); }
    const wxBitmapBundle& GetFrame(size_t index) const { return m_frames[index]; }
    size_t GetFrameIndex() const { return m_index; }
    bool IsAnimating() const { return m_timer.IsRunning(); }

    /// Frames of the strip for a frame height in device-independent pixels: one bundle per square,
    /// each holding the square at the scales 1, 1.25, 1.5, 2 and 3.
    static std::vector<wxBitmapBundle> BuildFrames(const wxString& svg, int height);

private:
    void OnTimer(wxTimerEvent& event);

    wxTimer m_timer;
    std::vector<wxBitmapBundle> m_frames;
    wxSize m_frameSize;
    size_t m_index = 0;
};
