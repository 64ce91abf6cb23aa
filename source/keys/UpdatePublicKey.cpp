// The public key of the update server's signatures, built into the program. The build sets it
// with -DQUILLORA_UPDATE_PUBLIC_KEY=<64 hexadecimal digits> (tools/signfile makes key pairs); the
// secret key never enters the tree. Tests link a key of their own in place of this file.
#include "UpdateDownload.h"

#include <cstddef>

#ifndef QUILLORA_UPDATE_PUBLIC_KEY
#error "QUILLORA_UPDATE_PUBLIC_KEY must name the update signing key"
#endif

namespace {

constexpr int Nibble(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

constexpr bool IsKeyText(const char* text) {
    for (size_t i = 0; i < 64; ++i)
        if (Nibble(text[i]) < 0) return false;
    return text[64] == '\0';
}

constexpr SigningPublicKey ParseKey(const char* text) {
    SigningPublicKey key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = uint8_t(Nibble(text[2 * i]) * 16 + Nibble(text[2 * i + 1]));
    return key;
}

constexpr char kKeyText[] = QUILLORA_UPDATE_PUBLIC_KEY;
static_assert(sizeof kKeyText == 65 && IsKeyText(kKeyText), "QUILLORA_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits");
constexpr SigningPublicKey kKey = ParseKey(kKeyText);

}  // namespace

const SigningPublicKey& UpdatePublicKey() { return kKey; }
