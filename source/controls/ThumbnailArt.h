#pragma once
// The pictures the thumbnail grid shows for items without an image and on failed items: the
// placeholders "default_thumbnail" and "default_thumbnail_dark", the error badges "circle_error"
// and "circle_error_dark" and the edit badges "edit_overlay" and "edit_overlay_sel".

#include <wx/image.h>
#include <wx/string.h>

/// The art resource of that name scaled to side x side. A plain drawing of the same meaning
/// stands in for a resource the program does not have.
wxImage LoadThumbnailArt(const wxString& name, int side);
