// The steps after the extraction and their undoing: the registration read back from the registry
// files, the packed uninstaller, desktop entries checked by desktop-file-validate and GLib, the
// document type in the user's MIME database, the uninstaller's removal, and the clean-up at exit.

#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/PostInstall.h"
#include "core/Registry.h"
#include "core/Shortcuts.h"
#include "core/Uninstall.h"
#include "core/XdgFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ReadFile;

using testsupport::WriteFile;

namespace {

// Keys shared by the registration and uninstall tests. The registration writes them, the
// uninstaller must remove them, and foreign values beside them must survive.
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
const std::string kAppKey = "SOFTWARE\\Velmora\\Quillora";
const std::string kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillora (64-bit)";
const std::string kClassKey = "SOFTWARE\\Classes\\Velmora.Quillora.1.Collection";

// Builds a resource as the unpacker reads it: 4 magic bytes, the uncompressed size as 4
// little-endian bytes, then a zlib stream at level 9. A 23-byte program gives size bytes 23,0,0,0.
// The default `announced` of UINT32_MAX means "the real size", and `magic` must hold at least 4
// characters.
std::vector<unsigned char> Packed(const std::string& program, const char* magic = "VMZB",
                                  uint32_t announced = UINT32_MAX)
{
    // compressBound gives the worst-case output size, so the buffer is large enough. compress2
    // then sets `size` to the real length, and the resize trims the buffer to it.
    uLongf size = compressBound(static_cast<uLong>(program.size()));
    std::vector<unsigned char> out(8 + size);
    compress2(out.data() + 8, &size, reinterpret_cast<const Bytef*>(program.data()),
              static_cast<uLong>(program.size()), 9);
    out.resize(8 + size);
    const uint32_t n = announced == UINT32_MAX ? static_cast<uint32_t>(program.size()) : announced;
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(magic[i]);
        out[4 + i] = static_cast<unsigned char>(n >> (8 * i));
    }
    return out;
}

// Maps a failed read to "<missing>", so absent values can be compared in the same string tables as
// present ones.
std::string Text(RegistryRoot root, const std::string& key, const std::string& value)
{
    std::string text;
    return ReadRegistryText(root, key, value, text) ? text : "<missing>";
}

/// A user's home with its XDG folders, and a program folder whose name needs quoting.
class PostInstall : public ::testing::Test {
protected:
    // Resets every global the post-install steps read or append to. Each test starts with an empty
    // file list, no uninstaller resource and no program folder base.
    void SetUp() override
    {
        ResetInstallDefaults();
        gInstalledFiles.clear();
        SetUninstallerResource(nullptr, 0);
        gProgramFolderBase.clear();
        // The folder name holds a quote, "$1" and spaces, so registry commands and desktop Exec
        // lines must quote it correctly. The trailing slash matches the other tests' form.
        gTargetDir = (m_home.path() / "opt/Velmora/Quillora \"$1\" 2/").string();
        fs::create_directories(gTargetDir);
        gAppDataDir = (m_home.path() / ".local/share/Velmora/Quillora/").string();
        gInstallerPath = (m_home.path() / "Downloads/quillora-setup").string();
    }
    fs::path Home() const { return m_home.path(); }
    /// Puts a file where the extraction would, and lists it.
    void Extract(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        WriteFile(path, "payload");
        // Listing the file copies what extraction records; the uninstall list and the clean-up at
        // exit both work from gInstalledFiles.
        gInstalledFiles.push_back(path.string());
    }

    // m_home is declared before the ScopedEnv members, so it is built first and its path exists
    // when they are built. In reverse order, the variables are restored before the folder goes.
    testsupport::TempDir m_home;
    testsupport::ScopedEnv m_homeEnv{"HOME", m_home.path().string()};
    testsupport::ScopedEnv m_config{"XDG_CONFIG_HOME", (m_home.path() / ".config").string()};
    testsupport::ScopedEnv m_data{"XDG_DATA_HOME", (m_home.path() / ".local/share").string()};
    // The system config directories are pointed inside the temporary home, so no folder outside it
    // takes part.
    testsupport::ScopedEnv m_dirs{"XDG_CONFIG_DIRS", (m_home.path() / "none").string()};
};

TEST_F(PostInstall, RegistrationWritesEveryEntryFreshAndKeepsForeignValues)
{
    // What an older version left behind.
    WriteRegistryString(kMachine, kClassKey + "\\shell\\Print\\command", "", "old");
    WriteRegistryString(kMachine, kUninstallKey, "Obsolete", "old");
    // A key whose name differs only by a trailing space is a separate key; the registration
    // removes it whole, as checked after the table.
    WriteRegistryString(kMachine, kUninstallKey + " ", "DisplayName", "old");
    WriteRegistryString(kMachine, kAppKey, "Foreign", "keep");
    // Index 4 selects French, which the verb and "Comments" values below expect.
    gLanguageIndex = 4;

    WriteInstallRegistry();

    const std::string program = gTargetDir + "quillora";
    const std::string uninstall = gTargetDir + "quillora-uninstall ";
    const std::string verb = kClassKey + "\\shell\\Open.Quillora";
    const struct {
        std::string key, value, data;
    } cases[] = {
        {kAppKey, "InstallDir", gTargetDir},
        {kAppKey, "AppDataDir", gAppDataDir},
        {kAppKey, "RepairFile", gInstallerPath},
        {kAppKey, "Foreign", "keep"},
        {"SOFTWARE\\RegisteredApplications", "Velmora Quillora", kAppKey + "\\Capabilities"},
        {kAppKey + "\\Capabilities", "ApplicationName", "Velmora Quillora"},
        {kAppKey + "\\Capabilities\\FileAssociations", ".vmicp", "Velmora.Quillora.1.Collection"},
        {kClassKey, "", "Velmora Quillora Collection"},
        {kClassKey + "\\DefaultIcon", "", "\"" + program + "\",1"},
        {kClassKey + "\\shell", "", "Open.Quillora"},
        {verb, "", "Ouvrir avec Velmora Quillora"},
        {verb + "\\command", "", "\"" + program + "\" \"%1\""},
        {kClassKey + "\\shell\\Edit\\command", "", "\"" + program + "\" \"%1\""},
        {kClassKey + "\\shell\\Print\\command", "", "<missing>"},
        {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillora", "", program},
        {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillora", "Path",
         gTargetDir.substr(0, gTargetDir.size() - 1)},
        {kUninstallKey, "DisplayName", "Velmora Quillora 2.10 (64-bit)"},
        {kUninstallKey, "UninstallString", uninstall},
        {kUninstallKey, "ModifyPath", uninstall},
        {kUninstallKey, "RepairPath", uninstall},
        {kUninstallKey, "Comments", "Velmora Quillora 2.10 - Édition gratuite"},
        {kUninstallKey, "Obsolete", "<missing>"},
        {kUninstallKey + " ", "DisplayName", "<missing>"},
    };
    // The table shows old values under the class and uninstall keys removed (Print command,
    // Obsolete), while the foreign value in the application key is kept.
    for (const auto& c : cases)
        EXPECT_EQ(Text(kMachine, c.key, c.value), c.data) << c.key << " / " << c.value;
    EXPECT_EQ(ReadRegistryDword(kMachine, kUninstallKey, "NoModify"), 1);
    EXPECT_FALSE(RegistryKeyExists(kMachine, kUninstallKey + " "));

    // Quillora reads its interface language with its own configuration reader.
    const struct {
        // Index 9 has no language of its own and gets 177, the same code as index 2.
        int index, code;
    } languages[] = {{4, 302}, {1, 387}, {2, 177}, {6, 163}, {9, 177}};
    for (const auto& l : languages) {
        gLanguageIndex = l.index;
        WriteInstallRegistry();
        // A fresh reader each round sees the value written by that round's registration, not one
        // cached from an earlier round.
        wxFileConfig conf("", "", (Home() / ".config/Velmora/Quillora.conf").string(), "",
                          wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(conf.ReadLong("Options/ApplicationLanguage", -1), l.code) << "index " << l.index;
    }
}

TEST_F(PostInstall, DocumentTypeIsKnownToTheUsersMimeDatabase)
{
    QUILLORA_REQUIRE_PROGRAM("update-mime-database");
    QUILLORA_REQUIRE_PROGRAM("gio");
    WriteInstallRegistry();
    // The MIME package is listed among the installed files, so the uninstaller removes it with the
    // rest.
    const std::string package = CollectionMimePackagePath();
    EXPECT_NE(std::find(gInstalledFiles.begin(), gInstalledFiles.end(), package), gInstalledFiles.end());
    WriteFile(Home() / "set.vmicp", "<?xml version=\"1.0\"?>\n<VelmoraIconCollection/>\n");
    const auto r = testsupport::Run({"gio", "info", "-a", "standard::content-type", (Home() / "set.vmicp").string()});
    // gio reports the content type the user's MIME database now assigns to a .vmicp file.
    EXPECT_NE(r.output.find(std::string("content-type: ") + kCollectionMimeType), std::string::npos) << r.output;
}

TEST_F(PostInstall, UninstallerIsUnpackedOnlyFromASoundResource)
{
    const std::string program = "#!/bin/sh\necho removed\n";
    const struct {
        const char* name;
        std::vector<unsigned char> resource;
        bool written;
    } cases[] = {
        {"sound", Packed(program), true},
        {"magic in lower case", Packed(program, "vmzb"), true},
        {"wrong magic", Packed(program, "VMZX"), false},
        {"size announced too small", Packed(program, "VMZB", 4), false},
        {"damaged stream", [&] { auto r = Packed(program); r.resize(r.size() - 6); return r; }(), false},
        {"header only", std::vector<unsigned char>{'V', 'M', 'Z', 'B'}, false},
    };
    for (const auto& c : cases) {
        const fs::path out = Home() / "UnInstall";
        // Removed before each case, so fs::exists reflects only this case's outcome.
        fs::remove(out);
        EXPECT_EQ(UnpackVmzbResource(c.resource.data(), c.resource.size(), out.string()), c.written) << c.name;
        EXPECT_EQ(fs::exists(out), c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(ReadFile(out), program) << c.name;
            EXPECT_EQ(testsupport::Run({out.string()}).output, "removed\n") << c.name; // executable as written
        }
    }
    // A link planted at the destination is replaced, never written through.
    const fs::path victim = Home() / "victim";
    WriteFile(victim, "mine");
    fs::create_symlink(victim, Home() / "planted");
    const auto sound = Packed(program);
    // The destination here is a link to the victim file; the unpack still reports success.
    EXPECT_TRUE(UnpackVmzbResource(sound.data(), sound.size(), (Home() / "planted").string()));
    EXPECT_FALSE(fs::is_symlink(Home() / "planted"));
    EXPECT_EQ(ReadFile(Home() / "planted"), program);
    EXPECT_EQ(ReadFile(victim), "mine");

    // Through the post-install order the written uninstaller is listed with the installed files.
    SetUninstallerResource(sound.data(), sound.size());
    WriteUninstaller();
    // The uninstaller is the only listed file and is named "quillora-uninstall" inside the target
    // folder.
    ASSERT_EQ(gInstalledFiles, std::vector<std::string>{gTargetDir + "quillora-uninstall"});
}

TEST_F(PostInstall, EntriesPassTheValidatorAndStartTheInstalledProgram)
{
    QUILLORA_REQUIRE_PROGRAM("desktop-file-validate");
    fs::create_directories(Home() / "Desktop");
    for (const char* program : {"quillora", "quillora-uninstall"}) {
        // Both programs exist and are executable before the entries that start them are written.
        WriteFile(fs::path(gTargetDir) / program, "#!/bin/sh\n");
        fs::permissions(fs::path(gTargetDir) / program, fs::perms::owner_all);
    }
    CreateStartMenuShortcuts();
    CreateDesktopShortcut();
    const fs::path menu = Home() / ".local/share/applications/Velmora Software";
    // Start-menu entries are listed before the desktop entry, in the order they are created.
    const std::vector<std::string> expected = {
        (menu / "Velmora Quillora (64-bit).desktop").string(),
        (menu / "Velmora Quillora Help.desktop").string(),
        (menu / "Uninstall or repair Velmora Quillora.desktop").string(),
        (Home() / "Desktop/Velmora Quillora.desktop").string(),
    };
    ASSERT_EQ(gInstalledFiles, expected);
    for (const std::string& entry : expected) {
        const auto r = testsupport::Run({"desktop-file-validate", entry});
        // Both the exit status and the empty output are required, so a validator warning also
        // fails the test.
        EXPECT_EQ(r.status, 0) << entry << ": " << r.output;
        EXPECT_EQ(r.output, "") << entry;
        struct stat st {};
        ASSERT_EQ(stat(entry.c_str(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR) << entry;
    }
    // GLib reads the Exec lines back into the real program paths, quotes and all.
    const std::string script =
        "import sys, gi\ngi.require_version('Gio', '2.0')\nfrom gi.repository import Gio, GLib\n"
        "for f in sys.argv[1:]:\n"
        "    line = Gio.DesktopAppInfo.new_from_filename(f).get_commandline()\n"
        "    print(GLib.shell_parse_argv(line.replace(' %f', '').replace('%%', '%'))[1][0])\n";
    // The check runs only when Python can import gi.
    if (testsupport::Run({"/usr/bin/python3", "-c", "import gi"}).status == 0) {
        // The main entry, the uninstall entry and the desktop entry are parsed; the help entry is
        // not.
        const auto r = testsupport::Run({"/usr/bin/python3", "-c", script, expected[0], expected[2], expected[3]});
        EXPECT_EQ(r.output, gTargetDir + "quillora\n" + gTargetDir + "quillora-uninstall\n" + gTargetDir
                                + "quillora\n");
    }

    // The option off, or no desktop folder: no entry and nothing listed.
    gInstalledFiles.clear();
    gCreateDesktopShortcut = false;
    CreateDesktopShortcut();
    gCreateDesktopShortcut = true;
    fs::remove_all(Home() / "Desktop");
    CreateDesktopShortcut();
    // Neither the option turned off nor a missing Desktop folder adds anything to the list.
    EXPECT_TRUE(gInstalledFiles.empty());
}

TEST_F(PostInstall, UninstallRemovesWhatWasInstalledAndNothingElse)
{
    const fs::path target = gTargetDir;
    const fs::path data = gAppDataDir;
    gProgramFolderBase = Home().string(); // "opt/Velmora" was made by the installation
    Extract(target / "quillora");
    Extract(target / "de/quillora.mo");
    Extract(data / "Stock Icons/Sample/large/a.svg");
    fs::create_directories(Home() / "Desktop");
    // The full post-install order runs, then the desktop entry, so the list holds every kind of
    // installed file before it is recorded.
    RunPostInstallSteps();
    CreateDesktopShortcut();
    // Paths no installation of ours would list: outside its folders, or reached through a link.
    const fs::path outside = Home() / "Documents/victim.txt";
    fs::create_directories(Home() / "Documents");
    WriteFile(outside, "mine");
    fs::create_directory_symlink(Home() / "Documents", target / "docs");
    // The third path resolves lexically to opt/Velmora/victim, outside the target, and no file
    // exists there.
    for (const fs::path& p : {outside, target / "docs/victim.txt", target / "../Quillora/x/../../victim"})
        gInstalledFiles.push_back(p.string());
    ASSERT_TRUE(WriteInstalledFileList());
    fs::remove(target / "docs");
    fs::create_directory_symlink(Home() / "Documents", target / "docs");
    // The user's own files and settings, and another program's registration.
    WriteFile(target / "my notes.txt", "mine");
    fs::create_directories(data / "Color Palettes");
    WriteFile(data / "Color Palettes/mine.vmpal", "mine");
    WriteRegistryString(kMachine, "SOFTWARE\\RegisteredApplications", "Other", "keep");
    WriteRegistryDword(RegistryRoot::CurrentUser, kAppKey + "\\Options", "Zoom", 3);
    // A copy taken before uninstalling, used to check which paths survive each run.
    const std::vector<std::string> listed = gInstalledFiles;

    // Run from another folder, the uninstaller touches nothing.
    EXPECT_EQ(UninstallRecordedInstallation(Home().string()).code, 2);
    for (const std::string& file : listed)
        EXPECT_TRUE(fs::exists(file) || file.find("victim") != std::string::npos) << file;

    // The unnormalised "de/.." form still names the recorded target folder.
    const UninstallResult result = UninstallRecordedInstallation((target / "de/..").string());
    EXPECT_EQ(result.code, 1); // listed files were left behind: never reported as a success
    EXPECT_TRUE(result.kept.empty());
    // Exactly the two existing paths outside the installation are refused, in list order.
    EXPECT_EQ(result.refused, (std::vector<std::string>{outside.string(), (target / "docs/victim.txt").string()}));
    for (const std::string& file : listed)
        EXPECT_TRUE(file.find("victim") != std::string::npos || !fs::exists(file)) << file;
    EXPECT_EQ(ReadFile(outside), "mine");
    EXPECT_EQ(ReadFile(target / "my notes.txt"), "mine");
    fs::remove(target / "my notes.txt");
    fs::remove(target / "docs");
    // Once the user's file is gone, the emptied folders go up to where the installation began.
    WriteFile(target / "quillora", "payload");
    WriteRegistryString(kMachine, kAppKey, "InstallDir", gTargetDir);
    WriteRegistryString(kMachine, kAppKey, "ProgramFolderBase", Home().string());
    WriteRegistryString(kMachine, kAppKey + "\\Files", "File0000", (target / "quillora").string());
    // With nothing left to refuse, the run succeeds with code 0. Emptied folders are removed up to
    // the recorded base, the home, so "opt" goes too.
    EXPECT_EQ(UninstallRecordedInstallation(target.string()).code, 0);
    EXPECT_FALSE(fs::exists(Home() / "opt"));
    EXPECT_EQ(ReadFile(data / "Color Palettes/mine.vmpal"), "mine");
    EXPECT_FALSE(fs::exists(target / "de"));
    EXPECT_FALSE(fs::exists(data / "Stock Icons"));
    EXPECT_FALSE(fs::exists(Home() / ".local/share/applications/Velmora Software"));
    // The shared Desktop folder stays, even though the desktop entry in it was removed.
    EXPECT_TRUE(fs::is_directory(Home() / "Desktop"));
    for (const std::string& key : {kAppKey, kClassKey, kUninstallKey,
                                   std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillora")})
        EXPECT_FALSE(RegistryKeyExists(kMachine, key)) << key;
    EXPECT_EQ(Text(kMachine, "SOFTWARE\\RegisteredApplications", "Velmora Quillora"), "<missing>");
    EXPECT_EQ(Text(kMachine, "SOFTWARE\\RegisteredApplications", "Other"), "keep");
    // The user's own options key survives. It still holds the language code written at
    // installation, 177, which the earlier table gives for index 2.
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::CurrentUser, kAppKey + "\\Options", "Zoom"), 3);
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::CurrentUser, kAppKey + "\\Options", "ApplicationLanguage"), 177);
    // Nothing recorded any more: a second run finds no installation.
    EXPECT_EQ(UninstallRecordedInstallation(target.string()).code, 2);
}

TEST_F(PostInstall, CleanupAtExitUndoesOnlyAFailedRun)
{
    // Each round rebuilds the same extraction, first for a successful run and then for a failed
    // one.
    for (const bool failed : {false, true}) {
        gInstalledFiles.clear();
        const fs::path target = Home() / "opt/Q";
        gTargetDir = target.string() + "/";
        Extract(target / "quillora");
        Extract(target / "de/quillora.mo");
        Extract(fs::path(gAppDataDir) / "Stock Icons/a.svg");
        const fs::path mainCab = Home() / "inst0001.tmp", dataCab = Home() / "inst0002.tmp";
        WriteFile(mainCab, "MSCF");
        WriteFile(dataCab, "MSCF");
        gInstallFailed = failed;
        // The two temporary cabinets are deleted in both rounds. Only a failed run also removes
        // the listed files, the target folder and the emptied data folders.
        DeleteTempCabinets(mainCab.string(), dataCab.string(), gTargetDir);
        EXPECT_FALSE(fs::exists(mainCab) || fs::exists(dataCab));
        for (const std::string& file : gInstalledFiles)
            EXPECT_EQ(fs::exists(file), !failed) << file;
        EXPECT_EQ(fs::exists(target), !failed);
        EXPECT_EQ(fs::exists(Home() / ".local/share/Velmora"), !failed);
        EXPECT_TRUE(fs::exists(Home() / "opt")); // it was there before the run
    }
    // A drive root keeps its "/" as the working folder.
    gTargetDir = "/";
    // The trailing slash is dropped from the working folder, except when the target is the root,
    // which would otherwise become empty.
    EXPECT_EQ(ShortcutWorkingFolder(), "/");
    gTargetDir = "/opt/Q/";
    EXPECT_EQ(ShortcutWorkingFolder(), "/opt/Q");
}

} // namespace
