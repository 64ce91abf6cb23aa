#pragma once
// The pictures the thumbnail grid shows for items without an image and on failed items: the
// placeholders "default_thumbnail" and "default_thumbnail_dark", the error badges "circle_error"
// and "circle_error_dark" and the edit badges "edit_overlay" and "edit_overlay_sel".

#include <wx/image.h>
#include <wx/string.h>

/// The embedded art resource of that name scaled to side x side; an invalid image when the
/// program has no picture of that name.
wxImage LoadThumbnailArt(const wxString& name, int side);
