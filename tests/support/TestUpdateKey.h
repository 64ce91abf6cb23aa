#pragma once
// The update signing key of test programs: linked in place of the program's built-in key, so
// tests sign with throwaway key pairs of their own. Until a test sets one, no signature is valid.

#include "utilities/FileSignature.h"

#include <filesystem>
#include <string>

namespace testsupport {

/// Makes the key the update code checks signatures against.
void SetUpdatePublicKey(const SigningPublicKey& key);

/// A throwaway key pair; its public key becomes the update key. The secret key, as 128
/// hexadecimal digits, is what quillora-sign reads from QUILLORA_SIGNING_KEY.
std::string UseNewUpdateKey();

/// Signs `file` for publication under `name` (default: its own name) with quillora-sign and the
/// secret key, writing file + ".sig"; false when the tool failed.
bool SignWithTool(const std::filesystem::path& file, const std::string& secretKey, const std::string& name = {});

}  // namespace testsupport
