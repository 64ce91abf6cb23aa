#include "library/PressToDrag.h"

#include <wx/event.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <cstdlib>

void PressToDrag::Press(wxWindow* window, const wxPoint& at, int index, int flags, bool changedSelection) {
    m_pressed = true;
    m_at = at;
    m_index = index;
    m_flags = flags;
    m_changedSelection = changedSelection;
    if (window && !window->HasCapture()) window->CaptureMouse();
}

bool PressToDrag::StartsDrag(wxWindow* window, const wxMouseEvent& motion) {
    if (!m_pressed || !motion.LeftIsDown() || !BeyondDragDistance(m_at, motion.GetPosition())) return false;
    Release(window);
    return true;
}

bool PressToDrag::Release(wxWindow* window) {
    const bool was = m_pressed;
    m_pressed = false;
    if (window && window->HasCapture()) window->ReleaseMouse();
    return was;
}

bool PressToDrag::BeyondDragDistance(const wxPoint& from, const wxPoint& to) {
    // The toolkit gives the size of the rectangle around the press; GTK's default is 8.
    int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X);
    int dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y);
    if (dx <= 0) dx = 8;
    if (dy <= 0) dy = 8;
    return std::abs(to.x - from.x) > dx / 2 || std::abs(to.y - from.y) > dy / 2;
}
