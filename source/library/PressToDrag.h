#pragma once
// A left press on an item of a grid that becomes a drag only once the pointer has travelled the
// system's drag distance with the button held, so that clicks and double clicks stay clicks. The
// window captures the mouse while the press lasts.
//
// The press selects an item that was not selected at once; an item that was already selected
// keeps the whole selection for a drag, and becomes the selection only when the press ends
// without one (ClickPressedItem).

#include <wx/gdicmn.h>

class wxMouseEvent;
class wxThumbnailCtrl;
class wxWindow;

class PressToDrag {
public:
    /// The selection part of a left press on the grid: focus, then the item under the pointer
    /// selected with the modifier flags unless it was selected, or everything deselected on empty
    /// space (false). True when the press is on an item; Press may follow.
    bool SelectOnPress(wxThumbnailCtrl& view, const wxMouseEvent& event);
    /// Starts the press noted by SelectOnPress: the window captures the mouse.
    void Press(wxWindow* window);
    /// The selection click of a press on an item that was already selected.
    void ClickPressedItem(wxThumbnailCtrl& view) const;
    /// True, once, when the motion turns the press into a drag; the press is over then.
    bool StartsDrag(wxWindow* window, const wxMouseEvent& motion);
    /// Ends the press; true when one was under way (the caller then treats it as a click).
    bool Release(wxWindow* window);
    /// The mouse capture was taken away: the press is forgotten.
    void Lost() { m_pressed = false; }

    int Index() const { return m_index; }
    int Flags() const { return m_flags; }
    bool ChangedSelection() const { return m_changedSelection; }

    /// Whether the pointer has left the system's drag distance around `from`.
    static bool BeyondDragDistance(const wxPoint& from, const wxPoint& to);

private:
    bool m_pressed = false;
    wxPoint m_at;
    int m_index = -1;
    int m_flags = 0;
    bool m_changedSelection = false;
};
