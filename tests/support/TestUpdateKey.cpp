/*
 * Holds the update public key in one file-local value and replaces the program's own key lookup
 * with it. Tests install a fresh key pair's public half, then sign files by running the signing
 * tool with the secret half.
 */
#include "TestUpdateKey.h"

#include "TestSupport.h"
#include "UpdateDownload.h"

namespace {

SigningPublicKey gKey{};

}  // namespace

const SigningPublicKey& UpdatePublicKey() { return gKey; }

namespace testsupport {

void SetUpdatePublicKey(const SigningPublicKey& key) { gKey = key; }

std::string UseNewUpdateKey() {
    SigningPublicKey publicKey;
    SigningSecretKey secretKey;
    // On failure the update key is left unchanged and the empty string is returned.
    if (!MakeSigningKeyPair(publicKey, secretKey)) return std::string();
    SetUpdatePublicKey(publicKey);
    return HexBytes(secretKey.data(), secretKey.size()).utf8_string();
}

bool SignWithTool(const std::filesystem::path& file, const std::string& secretKey, const std::string& name) {
    // The secret key reaches the tool through its environment, not its arguments.
    ScopedEnv key("QUILLORA_SIGNING_KEY", secretKey);
    std::vector<std::string> argv = {std::string(QUILLORA_BINARY_DIR) + "/quillora-sign", "sign", file.string()};
    // An empty name adds no --name option.
    if (!name.empty()) argv.insert(argv.end(), {"--name", name});
    return Run(argv).status == 0;
}

}  // namespace testsupport
