/*
 * Computes SHA-256 with GLib's checksum object, feeding the bytes in bounded pieces, and renders
 * the digest of a text's UTF-8 bytes as 64 lower-case hexadecimal digits.
 */
#include "utilities/Sha256.h"

#include <glib.h>

Sha256Digest Sha256(const void* data, size_t length) {
    Sha256Digest digest{};
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    const auto* bytes = static_cast<const guchar*>(data);
    // g_checksum_update takes a signed length: feed very large inputs in pieces.
    while (length > 0) {
        // Pieces are at most 2^30 bytes, inside gssize's positive range even where it is 32 bits;
        // a 3 GiB input goes in three calls.
        const size_t piece = length > (size_t(1) << 30) ? (size_t(1) << 30) : length;
        g_checksum_update(checksum, bytes, gssize(piece));
        bytes += piece;
        length -= piece;
    }
    // The call reads the buffer's capacity from size; 32 bytes is exactly a SHA-256 digest.
    gsize size = digest.size();
    g_checksum_get_digest(checksum, digest.data(), &size);
    g_checksum_free(checksum);
    return digest;
}

wxString Sha256Hex(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const Sha256Digest digest = Sha256(utf8.data(), utf8.length());
    static const char digits[] = "0123456789abcdef";
    wxString hex;
    hex.reserve(64);
    for (uint8_t byte : digest) {
        // High nibble first: byte 0x3A becomes "3a".
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}
