// quillora-sign: signs the files of the update server.
//
//   quillora-sign keygen SECRET_KEY_FILE
//       Makes a key pair, writes the secret key (128 hexadecimal digits) to SECRET_KEY_FILE, which
//       must not exist yet (created 0600), and prints the public key (64 digits) on standard
//       output: give it to the build as -DQUILLORA_UPDATE_PUBLIC_KEY=<digits>.
//   quillora-sign sign FILE [--name NAME] [--key-file SECRET_KEY_FILE]
//       Writes FILE.sig, the signature of FILE as published under NAME (by default FILE's own
//       name). The secret key comes from --key-file or else from the environment variable
//       QUILLORA_SIGNING_KEY (never from an argument: arguments are visible to other users).
//   quillora-sign verify FILE PUBLIC_KEY [--name NAME]
//       Checks FILE.sig; exit status 0 when it is valid.
//
// Exit status: 0 success, 1 failure (with a message on standard error), 2 wrong usage.
#include "utilities/FileSignature.h"

#include <wx/init.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fputs("usage: quillora-sign keygen SECRET_KEY_FILE\n"
               "       quillora-sign sign FILE [--name NAME] [--key-file SECRET_KEY_FILE]\n"
               "       quillora-sign verify FILE PUBLIC_KEY [--name NAME]\n",
               stderr);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "quillora-sign: %s\n", message.c_str());
    return 1;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

/// Writes text to a new file (never through an existing file or link) with the given mode.
bool WriteNewFile(const std::string& path, const std::string& text, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && ok;
}

/// Replaces the file with the text: written beside it, then renamed over it.
bool ReplaceFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (!WriteNewFile(temporary, text, 0644)) return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

int KeyGen(const std::string& secretFile) {
    SigningPublicKey publicKey;
    SigningSecretKey secretKey;
    if (!MakeSigningKeyPair(publicKey, secretKey)) return Fail("the cryptography library could not start");
    const std::string secret = HexBytes(secretKey.data(), secretKey.size()).utf8_string() + "\n";
    if (!WriteNewFile(secretFile, secret, 0600))
        return Fail("cannot create " + secretFile + " (it must not exist yet)");
    std::printf("%s\n", HexBytes(publicKey.data(), publicKey.size()).utf8_string().c_str());
    return 0;
}

int Sign(const std::string& file, const std::string& name, const std::string& keyFile) {
    std::string keyText;
    if (!keyFile.empty()) {
        if (!ReadText(keyFile, keyText)) return Fail("cannot read " + keyFile);
    } else if (const char* env = std::getenv("QUILLORA_SIGNING_KEY"); env && *env) {
        keyText = env;
    } else {
        return Fail("no secret key: give --key-file or set QUILLORA_SIGNING_KEY");
    }
    SigningSecretKey key;
    if (!ParseHexBytes(wxString::FromUTF8(keyText), key.data(), key.size()))
        return Fail("the secret key is not 128 hexadecimal digits");
    FileSignature signature;
    if (!SignFile(wxString::FromUTF8(file), wxString::FromUTF8(name), key, signature))
        return Fail("cannot read " + file);
    if (!ReplaceFile(file + ".sig", HexBytes(signature.data(), signature.size()).utf8_string() + "\n"))
        return Fail("cannot write " + file + ".sig");
    return 0;
}

int Verify(const std::string& file, const std::string& name, const std::string& publicText) {
    SigningPublicKey key;
    if (!ParseHexBytes(wxString::FromUTF8(publicText), key.data(), key.size()))
        return Fail("the public key is not 64 hexadecimal digits");
    std::string signatureText;
    FileSignature signature;
    if (!ReadText(file + ".sig", signatureText) || !ParseFileSignature(wxString::FromUTF8(signatureText), signature))
        return Fail(file + ".sig is missing or not a signature");
    switch (VerifyFileSignature(wxString::FromUTF8(file), wxString::FromUTF8(name), signature, key)) {
        case SignatureCheck::Valid:
            std::puts("valid");
            return 0;
        case SignatureCheck::Unreadable:
            return Fail("cannot read " + file);
        default:
            return Fail("the signature is not valid");
    }
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    std::vector<std::string> positional;
    std::string name, keyFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--name" || arg == "--key-file") && i + 1 < argc)
            (arg == "--name" ? name : keyFile) = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            return Usage();
        else
            positional.push_back(arg);
    }
    if (positional.size() == 2 && positional[0] == "keygen") return KeyGen(positional[1]);
    if (positional.size() == 2 && positional[0] == "sign")
        return Sign(positional[1], name.empty() ? BaseName(positional[1]) : name, keyFile);
    if (positional.size() == 3 && positional[0] == "verify")
        return Verify(positional[1], name.empty() ? BaseName(positional[1]) : name, positional[2]);
    return Usage();
}
