#pragma once
// The program's embedded artwork: PNG pictures rendered from the drawings under resources/ at
// build time, and a few SVG documents, found by name (without regard to case).

#include <cstddef>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/image.h>
#include <wx/string.h>

/// The bytes of one embedded resource; empty (null data) when there is none of that name.
struct ResourceData {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

/// The resource of that name ("sm_100_edit", "BUTTON_OK", "busy_strip"...); letter case is ignored.
ResourceData FindResource(const wxString& name);

/// The PNG resource decoded; an invalid image when it is missing or cannot be decoded.
wxImage LoadResourceImage(const wxString& name);
/// The PNG resource as a bitmap with its alpha plane; the null bitmap when missing or undecodable.
wxBitmap LoadResourceBitmap(const wxString& name);
/// A bundle of the PNG resource rescaled (high quality) to round(size x s) square for s = 1, 1.25,
/// 1.5 and 2; an empty bundle when the resource is missing.
wxBitmapBundle LoadResourceBitmapBundle(const wxString& name, int size);
/// The text of an embedded SVG document; empty when missing.
wxString LoadResourceText(const wxString& name);

/// The names of every embedded resource, in their stored order (the artwork sheet lists them).
wxArrayString ResourceNames();
