/*
 * Defines the grid's event class and its seven event types, and turns the modifier keys held
 * during an event into the flag bits it carries.
 */
#include "controls/ThumbnailEvent.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxThumbnailEvent, wxNotifyEvent);

wxDEFINE_EVENT(wxEVT_THUMBNAIL_ITEM_SELECTED, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_ITEM_DESELECTED, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_LEFT_CLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_MIDDLE_CLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_RIGHT_CLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_LEFT_DCLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_RETURN, wxThumbnailEvent);

// Each held key sets its own bit, so Shift with Ctrl gives 3.
int ThumbnailModifierFlags(const wxKeyboardState& state) {
    int flags = 0;
    if (state.ShiftDown()) flags |= kThumbnailShift;
    if (state.ControlDown()) flags |= kThumbnailCtrl;
    if (state.AltDown()) flags |= kThumbnailAlt;
    return flags;
}
