#pragma once
// Decoding of 8-bit text read from files: UTF-8 when the bytes are valid UTF-8, otherwise
// Windows-1252 (the code page older icon data was written in). Text is always written as UTF-8.

#include <wx/string.h>

#include <cstddef>

namespace platform {

/// The bytes as text: UTF-8 when valid, else Windows-1252 (every byte maps to a character).
wxString DecodeText(const char* data, size_t length);

/// The bytes of Windows-1252 text as text, whatever they are.
wxString DecodeWindows1252(const char* data, size_t length);

}  // namespace platform
