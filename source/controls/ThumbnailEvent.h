#pragma once
// The notify event of the thumbnail grid, its seven event types and the modifier flags it
// carries.

#include <wx/event.h>

/// Modifier flags of mouse and key actions on the grid (events, SelectWithFlags, NavigateByKey).
enum ThumbnailModifier : int {
    kThumbnailShift = 1,  ///< extend from the anchor
    kThumbnailCtrl = 2,   ///< toggle one item
    kThumbnailAlt = 4,    ///< only passed on in events
};

/// The modifier flags of the keys held down during a mouse or key event (Shift 1, Ctrl 2, Alt 4).
int ThumbnailModifierFlags(const wxKeyboardState& state);

/// What the user did on a thumbnail grid: the item (-1 none) and the modifier flags. Sent
/// synchronously through the grid's handler chain, so it reaches the parents like a command event.
class wxThumbnailEvent : public wxNotifyEvent {
public:
    explicit wxThumbnailEvent(wxEventType type = wxEVT_NULL, int winid = 0) : wxNotifyEvent(type, winid) {}
    wxThumbnailEvent(const wxThumbnailEvent& event) = default;

    int GetIndex() const { return m_itemIndex; }
    void SetIndex(int index) { m_itemIndex = index; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }

    wxEvent* Clone() const override { return new wxThumbnailEvent(*this); }

private:
    int m_itemIndex = -1;
    int m_flags = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxThumbnailEvent);
};

/// An item became (or stayed) selected by a user selection; index = the item, flags 0.
wxDECLARE_EVENT(wxEVT_THUMBNAIL_ITEM_SELECTED, wxThumbnailEvent);
/// An item lost its selection by a user selection; index = the item, flags 0.
wxDECLARE_EVENT(wxEVT_THUMBNAIL_ITEM_DESELECTED, wxThumbnailEvent);
/// Left button pressed on an item (after its selection events).
wxDECLARE_EVENT(wxEVT_THUMBNAIL_LEFT_CLICK, wxThumbnailEvent);
/// Middle button pressed on an item.
wxDECLARE_EVENT(wxEVT_THUMBNAIL_MIDDLE_CLICK, wxThumbnailEvent);
/// Right button pressed on an item (the item becomes the focus item).
wxDECLARE_EVENT(wxEVT_THUMBNAIL_RIGHT_CLICK, wxThumbnailEvent);
/// Left double click on an item.
wxDECLARE_EVENT(wxEVT_THUMBNAIL_LEFT_DCLICK, wxThumbnailEvent);
/// Return pressed; index -1.
wxDECLARE_EVENT(wxEVT_THUMBNAIL_RETURN, wxThumbnailEvent);

typedef void (wxEvtHandler::*wxThumbnailEventFunction)(wxThumbnailEvent&);
#define wxThumbnailEventHandler(func) wxEVENT_HANDLER_CAST(wxThumbnailEventFunction, func)

// Static event table entries, by window id.
#define EVT_THUMBNAIL_ITEM_SELECTED(id, fn) wx__DECLARE_EVT1(wxEVT_THUMBNAIL_ITEM_SELECTED, id, wxThumbnailEventHandler(fn))
#define EVT_THUMBNAIL_ITEM_DESELECTED(id, fn) wx__DECLARE_EVT1(wxEVT_THUMBNAIL_ITEM_DESELECTED, id, wxThumbnailEventHandler(fn))
#define EVT_THUMBNAIL_LEFT_CLICK(id, fn) wx__DECLARE_EVT1(wxEVT_THUMBNAIL_LEFT_CLICK, id, wxThumbnailEventHandler(fn))
#define EVT_THUMBNAIL_MIDDLE_CLICK(id, fn) wx__DECLARE_EVT1(wxEVT_THUMBNAIL_MIDDLE_CLICK, id, wxThumbnailEventHandler(fn))
#define EVT_THUMBNAIL_RIGHT_CLICK(id, fn) wx__DECLARE_EVT1(wxEVT_THUMBNAIL_RIGHT_CLICK, id, wxThumbnailEventHandler(fn))
#define EVT_THUMBNAIL_LEFT_DCLICK(id, fn) wx__DECLARE_EVT1(wxEVT_THUMBNAIL_LEFT_DCLICK, id, wxThumbnailEventHandler(fn))
#define EVT_THUMBNAIL_RETURN(id, fn) wx__DECLARE_EVT1(wxEVT_THUMBNAIL_RETURN, id, wxThumbnailEventHandler(fn))
