#pragma once
// Ed25519 signatures (libsodium) over whole files, bound to the name the file is published
// under, so a signed file cannot be passed off under another name. What is signed is the
// pre-hashed Ed25519 message "Quillora signed file 1\n" + name + "\n" + the file's bytes,
// read in pieces (files of any size are checked without holding them in memory).
//
// A signature is published as text: 128 hexadecimal digits, optionally followed by blanks or
// a line break. Keys are written the same way (64 digits for a public key, 128 for a secret key).

#include <wx/string.h>

#include <array>
#include <cstdint>

using SigningPublicKey = std::array<uint8_t, 32>;
using SigningSecretKey = std::array<uint8_t, 64>;
using FileSignature = std::array<uint8_t, 64>;

/// Reads `count` bytes written as 2 x `count` hexadecimal digits (either case), optionally followed
/// by blanks or line breaks only. False for anything else.
bool ParseHexBytes(const wxString& text, uint8_t* bytes, size_t count);
/// The bytes as lower-case hexadecimal digits.
wxString HexBytes(const uint8_t* bytes, size_t count);

/// Reads a published signature (see above); false when the text is not one.
bool ParseFileSignature(const wxString& text, FileSignature& signature);

/// What VerifyFileSignature found.
enum class SignatureCheck { Valid, Unreadable, Invalid };

/// Checks the signature of the file's content published under `name` against the public key.
SignatureCheck VerifyFileSignature(const wxString& path, const wxString& name, const FileSignature& signature,
                                   const SigningPublicKey& key);

/// Signs the file's content for publication under `name`; false when it cannot be read.
bool SignFile(const wxString& path, const wxString& name, const SigningSecretKey& key, FileSignature& signature);

/// A new key pair from the system's random source; false when the library cannot start.
bool MakeSigningKeyPair(SigningPublicKey& publicKey, SigningSecretKey& secretKey);
