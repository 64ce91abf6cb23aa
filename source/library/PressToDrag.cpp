/*
 * Turns a left press on a thumbnail grid into either a click or a drag. SelectOnPress records the
 * pressed item, its modifier flags and whether the press changed the selection. Press then
 * captures the mouse. Afterwards either StartsDrag ends the press once the pointer moves far
 * enough, or Release ends it on button up. In both cases ClickPressedItem may then apply the
 * deferred click.
 */
#include "library/PressToDrag.h"

#include "controls/ThumbnailCtrl.h"

#include <wx/event.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <cstdlib>

bool PressToDrag::SelectOnPress(wxThumbnailCtrl& view, const wxMouseEvent& event) {
    view.SetFocus();
    // Any press left over from before is dropped, along with its capture, so a new press never
    // inherits an old one.
    Release(&view);
    m_index = -1;
    if (!view.HitTest(event.GetPosition(), m_index)) {
        m_index = -1;
        view.SelectWithFlags(-1, 0);
        return false;
    }
    m_at = event.GetPosition();
    m_flags = ThumbnailModifierFlags(event);
    // When the press has already selected the item, ClickPressedItem does nothing later, so the
    // item is not selected twice.
    m_changedSelection = !view.IsSelected(m_index);
    if (m_changedSelection) {
        view.EnsureVisible(m_index);
        view.SelectWithFlags(m_index, m_flags);
    }
    view.Refresh();
    view.Update();
    return true;
}

void PressToDrag::Press(wxWindow* window) {
    m_pressed = true;
    if (window && !window->HasCapture()) window->CaptureMouse();
}

void PressToDrag::ClickPressedItem(wxThumbnailCtrl& view) const {
    if (m_changedSelection || m_index < 0 || m_index >= view.GetCount()) return;
    view.EnsureVisible(m_index);
    view.SelectWithFlags(m_index, m_flags);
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
    // The test is strict and uses half of each metric. With the fallback 8×8, a move of 5 pixels
    // on either axis starts a drag, while a move of 4 does not.
    return std::abs(to.x - from.x) > dx / 2 || std::abs(to.y - from.y) > dy / 2;
}
