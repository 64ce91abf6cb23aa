#pragma once
// Rendered thumbnails kept as PNG files in gImageCacheFolder, named after the SHA-256 of a key
// text that describes what was rendered.

#include <wx/string.h>

class wxImage;

/// The cache file name of a key: the first 32 hexadecimal digits of Sha256Hex(key) and ".v05".
wxString GetCacheFileName(const wxString& key);

/// Loads gImageCacheFolder + name as PNG into the image; false (image untouched) when there is no
/// such file or it does not load. Nothing is logged.
bool LoadCachedImage(wxImage& image, const wxString& name);

/// Saves the image as PNG at gImageCacheFolder + name, replacing a file of that name (written
/// whole or not at all; the folder is created when missing). Nothing is logged.
bool SaveCachedImage(const wxImage& image, const wxString& name);
