#pragma once
// SHA-256 (FIPS 180-4) digests and the names of cached images built from them.

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>

using Sha256Digest = std::array<uint8_t, 32>;

/// The SHA-256 digest of the bytes.
Sha256Digest Sha256(const void* data, size_t length);

/// The SHA-256 digest of the text's UTF-8 bytes as 64 lower-case hexadecimal digits.
wxString Sha256Hex(const wxString& text);
