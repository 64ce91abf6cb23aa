// Installing icon-set archives and preparing the update program, without a server.
#include "UpdateDownload.h"
#include "platform/Paths.h"

#include "platform/Process.h"

#include "LogCapture.h"
#include "TestSupport.h"
#include "TestUpdateKey.h"
#include "ZipFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;
using testsupport::MakeZip;
using testsupport::TempDir;

namespace {

/// Every file and folder below root with its content ("/" after folders).
std::map<std::string, std::string> Tree(const fs::path& root) {
    // Keys are paths relative to root, so trees under different roots compare equal when their
    // contents match. The map sorts them, so the iterator's order does not matter.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = e.path().lexically_relative(root).string();
        // Folders get a trailing "/" so that an empty folder still appears, and a folder never
        // collides with a file of the same name.
        if (e.is_directory()) files[rel + "/"] = "";
        else files[rel] = testsupport::ReadFile(e.path());
    }
    return files;
}

// Goes through UTF-8 so that path names outside ASCII reach wxString unchanged.
wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

// Runs the system sha256sum, whose output starts with the 64 hex digits before the file name. On
// failure it returns an empty string, which the size check after the first call catches.
std::string Sha256Sum(const fs::path& file) {
    const auto result = testsupport::Run({"sha256sum", file.string()});
    return result.status == 0 ? result.output.substr(0, 64) : std::string();
}

}  // namespace

TEST(UpdateDownload, ServerNamesStayBelowTheStockRoot) {
    TempDir root;
    fs::create_directories(root / "Fam/Outline");
    struct Case {
        const char* folder;
        const char* archive;
        const char* expected;  // folder below the root, nullptr = refused
    } cases[] = {
        {"Fam\\Outline", "outline.zip", "Fam/Outline"},
        {"fam\\OUTLINE", "outline.zip", "Fam/Outline"},  // existing folders whatever the case
        {"Fam/New Set", "new.zip", "Fam/New Set"},
        {"..\\Outline", "a.zip", nullptr},
        {"Fam\\..", "a.zip", nullptr},
        {"Fam", "a.zip", nullptr},
        {"Fam\\Outline\\Deeper", "a.zip", nullptr},
        {"\\Fam\\Outline", "a.zip", nullptr},
        {"Fam\\Outline", "../a.zip", nullptr},
        {"Fam\\Outline", "sub\\a.zip", nullptr},
        {"Fam\\Outline", "..", nullptr},
        {"Fam\\Outline", "", nullptr},
        {"Fam\\Out\nline", "a.zip", nullptr},
    };
    // The folder may use either separator but must name exactly two levels below the root. The
    // archive must be a bare, non-empty file name. Anything else is refused.
    for (const Case& c : cases) {
        IconSetUpdatePaths paths;
        const bool ok = IconSetUpdateTarget(root.path().string(), c.folder, c.archive, paths);
        EXPECT_EQ(ok, c.expected != nullptr) << c.folder << " | " << c.archive;
        // The paths are only compared when the target was accepted; a refused case leaves them
        // unchecked.
        if (ok && c.expected) {
            EXPECT_EQ(paths.folder.utf8_string(), (root / c.expected).string()) << c.folder;
            EXPECT_EQ(paths.archive.utf8_string(), (root / c.expected / c.archive).string()) << c.folder;
        }
    }
}

TEST(UpdateDownload, ArchiveReplacesTheSetOnlyWhenComplete) {
    TempDir root;
    const fs::path set = root / "Fam/Outline";
    fs::create_directories(set / "large");
    testsupport::WriteFile(set / "large/old.svg", "<svg/>");
    testsupport::WriteFile(set / "_iconset", "Version=1");
    // Entries read "name=content", and a name ending in "/" is a folder, matching the keys Tree
    // produces.
    MakeZip(set / "outline.zip", {"_iconset=Version=2", "large/", "large/new.svg=<svg id='n'/>", "small/", "small/a.svg=s"});

    EXPECT_TRUE(InstallIconSetArchive((set / "outline.zip").string(), set.string()));
    const std::map<std::string, std::string> want = {{"_iconset", "Version=2"},
                                                     {"large/", ""},
                                                     {"large/new.svg", "<svg id='n'/>"},
                                                     {"small/", ""},
                                                     {"small/a.svg", "s"}};
    // Neither large/old.svg nor outline.zip is expected, so the folder's whole content is replaced
    // by the archive's, not merged into it.
    EXPECT_EQ(Tree(set), want);
    EXPECT_EQ(fs::status(set).permissions() & fs::perms::all, fs::perms(0755));
    // No staging or old folder is left beside the set.
    EXPECT_EQ(Tree(root / "Fam").size(), want.size() + 1);

    // Damaged, hostile or missing archives leave the set as it was and write nothing elsewhere.
    struct Bad {
        const char* what;
        std::vector<std::string> entries;
    } bad[] = {
        {"climbs out", {"ok.svg=x", "../../evil.svg=e"}},
        {"absolute", {"ok.svg=x", "/tmp/quillora-evil.svg=e"}},
        {"no archive", {}},
    };
    // Each case must fail and leave the snapshot of the whole temporary root unchanged.
    for (const Bad& b : bad) {
        const fs::path zip = set / "update.zip";
        // The "no archive" case writes nothing, so the install gets a path that does not exist.
        if (!b.entries.empty()) MakeZip(zip, b.entries);
        testsupport::LogCapture log;
        const auto before = Tree(root.path());
        EXPECT_FALSE(InstallIconSetArchive(zip.string(), set.string())) << b.what;
        EXPECT_EQ(Tree(root.path()), before) << b.what;
        // This place lies above the temporary root, outside what the Tree snapshot can see.
        EXPECT_FALSE(fs::exists(root.path().parent_path() / "evil.svg")) << b.what;
        EXPECT_FALSE(fs::exists("/tmp/quillora-evil.svg")) << b.what;
        // The zip is removed before the next case, so the last case ("no archive") really finds
        // none.
        fs::remove(zip);
    }
}

TEST(UpdateDownload, PublishedDigests) {
    const std::string hex = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {hex, true},
        {hex + "  update_linux_x64\n", true},
        {hex + "\n", true},
        {hex.substr(0, 63), false},
        {hex + "0", false},
        {"g" + hex.substr(1), false},
        {"", false},
    };
    // An accepted text yields the digest in lower case. A text with too few or too many digits, a
    // non-hex digit or nothing at all yields an empty string. A blank-separated name or a line
    // break may follow the 64 digits.
    for (const Case& c : cases) {
        const wxString digest = ParsePublishedDigest(wxString::FromUTF8(c.text));
        EXPECT_EQ(digest, c.ok ? wxString(hex).Lower() : wxString()) << c.text;
    }
}

/// The signature quillora-sign wrote beside the file.
FileSignature SignatureOf(const fs::path& file) {
    // Value-initialised, so a failed parse leaves an all-zero signature that later verification is
    // expected to reject.
    FileSignature signature{};
    EXPECT_TRUE(ParseFileSignature(wxString::FromUTF8(testsupport::ReadFile(file.string() + ".sig")), signature));
    return signature;
}

TEST(UpdateDownload, ProgramStartsOnlyWithItsPublishedDigest) {
    TempDir home;
    const std::string secret = testsupport::UseNewUpdateKey();
    const UpdateProgramFiles files = UpdateProgramFilesIn(home.path().string());
    ASSERT_TRUE(platform::MakePrivateFolder(files.folder));
    EXPECT_EQ(fs::status(files.folder.utf8_string()).permissions() & fs::perms::all, fs::perms(0700));

    const fs::path log = home / "argv.log";
    // The script prints $0 and then each argument on its own line into a ".part" file and renames
    // it when done. The polling loop below therefore never reads a half-written log.
    const std::string program = "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                log.string() + ".part' && mv '" + log.string() + ".part' '" + log.string() + "'\n";
    const fs::path downloaded = files.downloaded.utf8_string();
    const fs::path started = files.started.utf8_string();

    // A wrong digest: nothing is left to run.
    testsupport::WriteFile(downloaded, program);
    const std::string right = Sha256Sum(downloaded);
    ASSERT_EQ(right.size(), 64u);
    // A copy of the same bytes under the published program name, because the signature covers the
    // name as well as the bytes.
    const fs::path published = home / kUpdateProgramName;
    testsupport::WriteFile(published, program);
    ASSERT_TRUE(testsupport::SignWithTool(published, secret));
    const FileSignature signature = SignatureOf(published);
    std::string wrong = right;
    // Changing the first digit to '1' if it is '0', and to '0' otherwise, always yields a digest
    // different from the right one.
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    EXPECT_EQ(PrepareUpdateProgram(files, wxString(wrong), signature), UpdateProgramCheck::DigestMismatch);
    EXPECT_FALSE(fs::exists(started));
    EXPECT_FALSE(fs::exists(downloaded));
    // The failed check above deleted the download, so the right digest now finds nothing to read.
    EXPECT_EQ(PrepareUpdateProgram(files, wxString(right), signature), UpdateProgramCheck::Unreadable);

    // The right digest but a signature of other bytes, or of the same bytes under another name.
    testsupport::WriteFile(published.string() + "-other", program + "\n");
    ASSERT_TRUE(testsupport::SignWithTool(published.string() + "-other", secret, kUpdateProgramName));
    // This re-signs published under another name and overwrites its ".sig". The signature taken
    // earlier stays in `signature`, while the loop below reads the new, wrongly named one.
    ASSERT_TRUE(testsupport::SignWithTool(published, secret, "update_other"));
    for (const FileSignature& bad : {SignatureOf(published.string() + "-other"), SignatureOf(published)}) {
        // Each rejection deletes the download, so every bad signature needs a fresh copy.
        testsupport::WriteFile(downloaded, program);
        EXPECT_EQ(PrepareUpdateProgram(files, wxString(right), bad), UpdateProgramCheck::SignatureInvalid);
        EXPECT_FALSE(fs::exists(started));
        EXPECT_FALSE(fs::exists(downloaded));
    }

    // The right digest replaces a read-only copy of an earlier update.
    testsupport::WriteFile(started, "old");
    fs::permissions(started, fs::perms::owner_read);
    testsupport::WriteFile(downloaded, program);
    // The digest is passed in upper case, so the comparison must ignore case. The earlier
    // read-only copy must be replaced rather than block the update.
    ASSERT_EQ(PrepareUpdateProgram(files, wxString(right).Upper(), signature), UpdateProgramCheck::Ready);
    EXPECT_FALSE(fs::exists(downloaded));
    EXPECT_EQ(Sha256Sum(started), right);
    EXPECT_EQ(fs::status(started).permissions() & fs::perms::all, fs::perms(0700));

    const wxString self = "/opt/Quillora Folder/quillora \"x\"";
    // The path holds a space and quotes, to show each argument reaches the program as one word,
    // without shell quoting.
    const std::vector<wxString> argv = UpdateProgramArguments(files, self);
    ASSERT_TRUE(platform::StartDetachedProcess(argv));
    // Waits at most 500 × 20 ms = 10 s for the detached program to write its log.
    for (int i = 0; i < 500 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The started copy must run as argv[0], and the program's own path must be its only argument.
    EXPECT_EQ(testsupport::ReadFile(log), started.string() + "\n" + self.utf8_string() + "\n");
}

TEST(UpdateDownload, PrivateFolderRefusesALink) {
    TempDir home;
    fs::create_directories(home / "elsewhere");
    // A symlink named like the folder must be refused, even though it points to a real folder.
    fs::create_directory_symlink(home / "elsewhere", home / "updates");
    EXPECT_FALSE(platform::MakePrivateFolder((home / "updates").string()));
    fs::create_directories(home / "open");
    // A folder that already exists with open permissions is accepted and tightened to 0700.
    fs::permissions(home / "open", fs::perms(0777));
    EXPECT_TRUE(platform::MakePrivateFolder((home / "open").string()));
    EXPECT_EQ(fs::status(home / "open").permissions() & fs::perms::all, fs::perms(0700));
}

// The signing tool and the program's check agree; a secret key never comes from an argument,
// and keygen never writes through an existing file.
TEST(FileSignature, ToolSignsWhatTheProgramAccepts) {
    TempDir dir;
    const std::string tool = std::string(QUILLORA_BINARY_DIR) + "/quillora-sign";
    const fs::path secretFile = dir / "secret.key";
    // keygen writes the secret to the file (mode 0600) and prints the public key in hex.
    const auto made = testsupport::Run({tool, "keygen", secretFile.string()});
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(fs::status(secretFile).permissions() & fs::perms::all, fs::perms(0600));
    SigningPublicKey key;
    ASSERT_TRUE(ParseHexBytes(wxString::FromUTF8(made.output), key.data(), key.size())) << made.output;
    // A second keygen on the same path must fail rather than overwrite the secret.
    EXPECT_NE(testsupport::Run({tool, "keygen", secretFile.string()}).status, 0);  // exists already

    const fs::path file = dir / "set.zip";
    std::string bytes;
    // Multiplication binds before the shift, so byte i is (i*31)>>3 truncated to char; i = 10
    // gives 310 >> 3 = 38. 300000 bytes span several read pieces.
    for (int i = 0; i < 300000; ++i) bytes += char(i * 31 >> 3);  // several read pieces
    testsupport::WriteFile(file, bytes);
    ASSERT_EQ(testsupport::Run({tool, "sign", file.string(), "--key-file", secretFile.string()}).status, 0);
    const FileSignature signature = SignatureOf(file);
    EXPECT_EQ(VerifyFileSignature(W(file), "set.zip", signature, key), SignatureCheck::Valid);
    // The first 64 characters of keygen's output are the 32-byte public key in hex.
    EXPECT_EQ(testsupport::Run({tool, "verify", file.string(), made.output.substr(0, 64)}).status, 0);

    struct Case {
        const char* what;
        std::string content;
        const char* name;
    } cases[] = {
        {"one byte changed", std::string(bytes).replace(123456, 1, "!"), "set.zip"},
        {"cut short", bytes.substr(0, bytes.size() - 1), "set.zip"},
        {"another name", bytes, "other.zip"},
    };
    for (const Case& c : cases) {
        testsupport::WriteFile(dir / "check.bin", c.content);
        EXPECT_EQ(VerifyFileSignature(W(dir / "check.bin"), c.name, signature, key), SignatureCheck::Invalid) << c.what;
    }
    SigningPublicKey otherKey;
    SigningSecretKey otherSecret;
    // A freshly made key pair that never signed the file, so the signature must not verify under
    // it.
    ASSERT_TRUE(MakeSigningKeyPair(otherKey, otherSecret));
    EXPECT_EQ(VerifyFileSignature(W(file), "set.zip", signature, otherKey), SignatureCheck::Invalid);
    // A file that cannot be read is reported as Unreadable, kept apart from Invalid.
    EXPECT_EQ(VerifyFileSignature(W(dir / "missing"), "set.zip", signature, key), SignatureCheck::Unreadable);
    EXPECT_NE(testsupport::Run({tool, "verify", file.string(), HexBytes(otherKey.data(), 32).utf8_string()}).status, 0);

    // Without --key-file or QUILLORA_SIGNING_KEY there is nothing to sign with.
    testsupport::ScopedEnv none("QUILLORA_SIGNING_KEY", "");
    const auto refused = testsupport::Run({tool, "sign", file.string()});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("secret key"), std::string::npos) << refused.output;

    // Published signatures: 128 digits, then only blanks and line breaks.
    FileSignature parsed;
    // 64 signature bytes become 128 hex digits.
    const std::string digits = HexBytes(signature.data(), signature.size()).utf8_string();
    EXPECT_TRUE(ParseFileSignature(wxString(digits + "  \r\n"), parsed));
    EXPECT_EQ(parsed, signature);
    // Rejected in turn: 127 digits, 129 digits, a non-hex first character, and an empty text.
    for (const std::string& bad : {digits.substr(0, 127), digits + "0", "x" + digits.substr(1), std::string()})
        EXPECT_FALSE(ParseFileSignature(wxString(bad), parsed)) << bad;
}
