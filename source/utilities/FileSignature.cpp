/*
 * Signs and checks whole files with libsodium's pre-hashed Ed25519 calls. HashFile feeds a fixed
 * context line, the UTF-8 name, a newline and then the file in 64 KiB reads into one state.
 * SignFile finishes that state into a signature, and VerifyFileSignature checks the state against
 * a public key. Every entry point starts the library first. The hex helpers convert keys and
 * signatures to and from their text form.
 */
#include "utilities/FileSignature.h"

#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

// The key and signature arrays must match the library's sizes, since their data() is passed
// straight to it.
static_assert(sizeof(SigningPublicKey) == crypto_sign_PUBLICKEYBYTES);
static_assert(sizeof(SigningSecretKey) == crypto_sign_SECRETKEYBYTES);
static_assert(sizeof(FileSignature) == crypto_sign_BYTES);

namespace {

constexpr char kContext[] = "Quillora signed file 1\n";

// sodium_init returns 0 on first success and 1 when already started, and both are accepted, so
// calling it before each operation is harmless.
bool StartLibrary() { return sodium_init() >= 0; }

// -1 marks a non-hexadecimal character, which ParseHexBytes treats as failure.
int HexValue(wxUniChar c) {
    if (c >= '0' && c <= '9') return int(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f') return int(c.GetValue() - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c.GetValue() - 'A' + 10);
    return -1;
}

/// Feeds the context, the name and the file's bytes into the pre-hash state; false when the file
/// cannot be read to its end.
bool HashFile(crypto_sign_state& state, const wxString& path, const wxString& name) {
    crypto_sign_init(&state);
    const std::string utf8Name = name.utf8_string();
    // sizeof minus one leaves out the array's terminating zero.
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(kContext), sizeof kContext - 1);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(utf8Name.data()), utf8Name.size());
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>("\n"), 1);

    const int fd = ::open(path.utf8_string().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<unsigned char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            // An interrupted read is retried rather than taken as the end or an error.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        crypto_sign_update(&state, buffer.data(), size_t(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool ParseHexBytes(const wxString& text, uint8_t* bytes, size_t count) {
    // Too few digits fails before any byte is written; with count 0 only blanks are accepted. For
    // count 2, "0aFf\n" gives 0x0a and 0xff.
    if (text.length() < 2 * count) return false;
    for (size_t i = 0; i < count; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // For the digits 'F' and 'f': 15 x 16 + 15 = 255.
        bytes[i] = uint8_t(high * 16 + low);
    }
    for (size_t i = 2 * count; i < text.length(); ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
    return true;
}

wxString HexBytes(const uint8_t* bytes, size_t count) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * count);
    for (size_t i = 0; i < count; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return wxString::FromAscii(out.c_str());
}

bool ParseFileSignature(const wxString& text, FileSignature& signature) {
    return ParseHexBytes(text, signature.data(), signature.size());
}

SignatureCheck VerifyFileSignature(const wxString& path, const wxString& name, const FileSignature& signature,
                                   const SigningPublicKey& key) {
    if (!StartLibrary()) return SignatureCheck::Invalid;
    crypto_sign_state state;
    if (!HashFile(state, path, name)) return SignatureCheck::Unreadable;
    FileSignature copy = signature;  // the library takes a non-const pointer
    return crypto_sign_final_verify(&state, copy.data(), key.data()) == 0 ? SignatureCheck::Valid
                                                                          : SignatureCheck::Invalid;
}

bool SignFile(const wxString& path, const wxString& name, const SigningSecretKey& key, FileSignature& signature) {
    if (!StartLibrary()) return false;
    crypto_sign_state state;
    if (!HashFile(state, path, name)) return false;
    // The null length pointer skips reporting the length, which is always the fixed signature
    // size.
    return crypto_sign_final_create(&state, signature.data(), nullptr, key.data()) == 0;
}

bool MakeSigningKeyPair(SigningPublicKey& publicKey, SigningSecretKey& secretKey) {
    return StartLibrary() && crypto_sign_keypair(publicKey.data(), secretKey.data()) == 0;
}
