// The order of an installation over its modes: which follow-up steps run, the exit code and the
// installed-file list.

#include "core/CommandLine.h"
#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/Registry.h"
#include "core/RunLock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// Records the steps asked of it; the copy page "installs" one file or fails as told.
class RecordingSteps : public InstallSteps {
public:
    bool failCopy = false;
    bool cancelWizard = false;
    std::vector<std::string> calls;
    std::string launched;
    std::string reported;
    std::string shown; ///< what a window would show

    void RunWizard() override
    {
        calls.push_back("wizard");
        if (cancelWizard)
            gUserCancelled = true;
        else
            RunCopy();
    }
    void RunCopy() override
    {
        calls.push_back("copy:" + gTargetDir);
        if (failCopy)
            gInstallFailed = true;
        else
            gInstalledFiles.push_back(gTargetDir + "quillora");
    }
    void CreateDesktopShortcut() override { calls.push_back("shortcut"); }
    void ReportError(const std::string& text, const std::string& inWindow) override
    {
        reported += text;
        for (const char c : inWindow)
            shown += c == '\n' ? ' ' : c; // as one line, wherever it was wrapped
    }
    void LaunchApplication(const std::string& path) override
    {
        calls.push_back("launch");
        launched = path;
    }
};

class InstallRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (m_dir.path() / "config").c_str(), 1);
        gInstalledFiles.clear();
        gExitCode = 0;
    }
    void Start(const std::vector<std::string>& args)
    {
        ResetInstallDefaults();
        ReadInstallCommandLine(args);
        InitInstallTargetDir();
    }
    std::string Dir(const char* name) const { return (m_dir.path() / name).string(); }
    testsupport::TempDir m_dir;
};

TEST_F(InstallRunTest, ModesAndFollowUpSteps)
{
    struct Case {
        const char* label;
        std::vector<std::string> args;
        bool failCopy;
        bool cancel;
        std::vector<std::string> calls;
        int exitCode;
        bool fileList;
    };
    const std::string target = Dir("Apps/Quillora");
    fs::create_directories(Dir("Apps")); // the recorded folder lies on a disk that is there
    const std::vector<Case> cases = {
        {"wizard", {}, false, false, {"wizard", "copy:*", "shortcut", "launch"}, 0, true},
        {"wizard cancelled", {}, false, true, {"wizard"}, 1, false},
        {"wizard failed", {}, true, false, {"wizard", "copy:*"}, 1, false},
        {"quiet", {"-q", "-f", target}, false, false, {"copy:" + target + "/"}, 0, true},
        {"quiet with shortcut", {"-q", "-s", "-f", target}, false, false,
         {"copy:" + target + "/", "shortcut"}, 0, true},
        {"quiet failed", {"-q", "-s", "-f", target}, true, false, {"copy:" + target + "/"}, 1, false},
        {"repair", {"-r", target}, false, false, {"copy:" + target + "/"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteRegistryTree(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora\\Files");
        gInstalledFiles.clear();
        if (!c.args.empty() && c.args.front() == "-r") // a repair works on the recorded installation
            WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora", "InstallDir", target + "/");
        Start(c.args);
        RecordingSteps steps;
        steps.failCopy = c.failCopy;
        steps.cancelWizard = c.cancel;
        EXPECT_EQ(RunInstallation(steps), c.exitCode);
        ASSERT_EQ(steps.calls.size(), c.calls.size());
        for (size_t i = 0; i < c.calls.size(); ++i) {
            if (c.calls[i] != "copy:*") {
                EXPECT_EQ(steps.calls[i], c.calls[i]);
            }
        }
        std::string first;
        EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora\\Files",
                                     "File0000", first),
                  c.fileList);
        if (c.fileList) {
            EXPECT_EQ(first, gInstalledFiles.front());
        }
    }
}

TEST_F(InstallRunTest, LaunchFromInsideTheTargetFolder)
{
    Start({"-f", Dir("NoSlash")});
    RecordingSteps steps;
    steps.cancelWizard = false;
    EXPECT_EQ(RunInstallation(steps), 0);
    EXPECT_EQ(steps.launched, Dir("NoSlash") + "/quillora");
}

TEST_F(InstallRunTest, QuietIntoAFolderBlockedByAFile)
{
    std::ofstream(Dir("blocked")) << "x";
    Start({"-q", "-s", "-f", Dir("blocked") + "/Quillora"});
    RecordingSteps steps;
    EXPECT_EQ(RunInstallation(steps), 2);
    EXPECT_TRUE(steps.calls.empty()); // no copy, no shortcut, no file list
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora\\Files"));
    EXPECT_NE(steps.reported.find(Dir("blocked") + " is a file, not a folder"), std::string::npos) << steps.reported;
}

TEST_F(InstallRunTest, QuietRefusesAFolderOthersCanWrite)
{
    fs::create_directories(Dir("open/Quillora"));
    fs::permissions(Dir("open"), fs::perms(0777));
    for (const std::string& folder : {Dir("open/Quillora"), Dir("open/New/Quillora")}) {
        SCOPED_TRACE(folder);
        Start({"-q", "-s", "-f", folder});
        RecordingSteps steps;
        gExitCode = 0;
        EXPECT_EQ(RunInstallation(steps), 2);
        EXPECT_TRUE(steps.calls.empty()); // nothing copied, nothing recorded
        EXPECT_NE(steps.reported.find("other users can write in the folder " + Dir("open")), std::string::npos)
            << steps.reported;
    }
    EXPECT_FALSE(fs::exists(Dir("open/New")));
}

TEST_F(InstallRunTest, FilesInTheWayQuestionFitsTheScreen)
{
    // 170-character paths, and more files than the question names.
    const std::string deep = "/home/someone/" + std::string(140, 'p') + "/Velmora/Quillora";
    std::vector<std::string> files;
    for (int i = 0; i < 15; ++i)
        files.push_back(deep + "/file" + std::to_string(i) + ".html");
    const std::string question = ForeignFilesQuestion(files);
    std::istringstream lines(question);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 100u) << line;
    EXPECT_NE(question.find("/file0.html"), std::string::npos);
    EXPECT_NE(question.find("/file11.html"), std::string::npos);
    EXPECT_EQ(question.find("/file12.html"), std::string::npos);
    EXPECT_NE(question.find("(+3)"), std::string::npos);
}

TEST_F(InstallRunTest, AnotherRunAtWorkTouchesNothing)
{
    RunLock other;
    ASSERT_EQ(other.TakeFile(SettingsLockFile()), LockResult::Taken);
    Start({"-q", "-s", "-f", Dir("Apps/Quillora")});
    RecordingSteps steps;
    EXPECT_EQ(RunInstallation(steps), 1);
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_NE(steps.reported.find("another installation"), std::string::npos) << steps.reported;
    EXPECT_FALSE(fs::exists(Dir("Apps")));
    other.Release();
    gAnotherRunFound = false;
    gExitCode = 0;
    EXPECT_EQ(RunInstallation(steps), 0);
}

TEST_F(InstallRunTest, FileListReplacesTheEarlierOne)
{
    gInstalledFiles = {"/a", "/b", "/c"};
    ASSERT_TRUE(WriteInstalledFileList());
    gInstalledFiles = {"/z"};
    ASSERT_TRUE(WriteInstalledFileList());
    std::string text;
    ASSERT_TRUE(ReadRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora\\Files",
                                   "File0000", text));
    EXPECT_EQ(text, "/z");
    EXPECT_FALSE(ReadRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora\\Files",
                                    "File0001", text));
}

TEST_F(InstallRunTest, LanguagePreset)
{
    const struct {
        const char* locale;
        int stored; // 0: nothing stored
        int expected;
    } cases[] = {
        {"nl_NL.UTF-8", 0, 6}, {"de_AT", 0, 1}, {"ja_JP.UTF-8", 0, 2}, {"", 0, 2},
        {"nl_NL.UTF-8", 437, 5}, {"fr_FR", 1000, 4}, {"C", 764, 3},
    };
    for (const auto& c : cases) {
        fs::remove(m_dir.path() / "config/Velmora/Quillora.conf");
        if (c.stored) {
            ASSERT_TRUE(WriteRegistryDword(RegistryRoot::CurrentUser,
                                           "SOFTWARE\\Velmora\\Quillora\\Options",
                                           "ApplicationLanguage", c.stored));
        }
        PresetInstallLanguage(c.locale);
        EXPECT_EQ(gLanguageIndex, c.expected) << c.locale << " " << c.stored;
    }
    SetInstallLanguage(2);
}

TEST_F(InstallRunTest, OneRecordedInstallationStaysRemovable)
{
    // An installation recorded in A, its uninstaller there.
    const std::string a = Dir("A");
    fs::create_directories(a);
    std::ofstream(a + "/quillora-uninstall") << "x";
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora", "InstallDir", a + "/"));
    // Without a folder, the wizard (its destination page) and a quiet run go where it is.
    Start({});
    EXPECT_EQ(gTargetDir, a);
    const struct {
        std::vector<std::string> args;
        int code;
        std::string says; ///< empty: it installs
    } cases[] = {
        {{"-q", "-s", "-f", Dir("B")}, 2, "installed in \"" + a + "/\"; a second installation elsewhere"},
        {{"-r", Dir("B")}, 1, "installed in \"" + a + "/\"; a repair can only go there"},
        {{"-q", "-f", Dir("A/../A")}, 0, ""},
        {{"-q"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        Start(c.args);
        gExitCode = 0;
        RecordingSteps steps;
        EXPECT_EQ(RunInstallation(steps), c.code) << steps.reported;
        if (c.says.empty()) {
            EXPECT_EQ(steps.calls, std::vector<std::string>{"copy:" + a + "/"});
        } else {
            EXPECT_TRUE(steps.calls.empty());
            EXPECT_NE(steps.reported.find(c.says), std::string::npos) << steps.reported;
            EXPECT_FALSE(fs::exists(Dir("B")));
        }
    }
    // Once nothing of it is left, another folder is free.
    fs::remove_all(a);
    Start({});
    EXPECT_EQ(gTargetDir, std::string(getenv("HOME")) + "/.local/opt/Velmora/Quillora");
    Start({"-q", "-f", Dir("B")});
    RecordingSteps steps;
    EXPECT_EQ(RunInstallation(steps), 0) << steps.reported;
}

TEST_F(InstallRunTest, RepairWithNothingRecordedIsRefused)
{
    Start({"-r", Dir("Q2")});
    RecordingSteps steps;
    EXPECT_EQ(RunInstallation(steps), 1);
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_NE(steps.reported.find("no installation of Velmora Quillora is recorded"), std::string::npos) << steps.reported;
    EXPECT_FALSE(fs::exists(Dir("Q2")));
}

TEST_F(InstallRunTest, AnUninstallationKilledAtItsEndIsFinishedFirst)
{
    // Killed after its record had gone: its uninstaller and its note stay.
    const std::string a = Dir("A");
    fs::create_directories(a);
    std::ofstream(a + "/quillora-uninstall") << "x";
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora Removal", "Folder", a));
    // An installation into another folder goes there, after finishing that removal.
    Start({"-q", "-f", Dir("B")});
    RecordingSteps steps;
    EXPECT_EQ(RunInstallation(steps), 0) << steps.reported;
    EXPECT_EQ(steps.calls, std::vector<std::string>{"copy:" + Dir("B") + "/"});
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora Removal"));
}

TEST_F(InstallRunTest, FolderNamesMenuEntriesCannotHoldAreRefused)
{
    fs::create_directories(Dir("Apps/real\xe9"));
    fs::create_symlink(Dir("Apps/real\xe9"), Dir("Apps/linked"));
    fs::create_directories(Dir("Apps/real%20x"));
    fs::create_symlink(Dir("Apps/real%20x"), Dir("Apps/linked2"));
    const std::string notText = "is not UTF-8 text or holds control characters";
    // The desktop's menus (GLib) load no entry whose program path holds "%", written as "%%" or not.
    const std::string percent = "holds \"%\", and the desktop's menus cannot start a program from such a folder";
    const struct {
        std::string folder;
        std::string says; ///< empty: installed
    } cases[] = {
        {Dir("Apps/Q\xe9"), notText},             // Latin-1, not UTF-8
        {Dir("Apps/Q\xc3"), notText},             // a cut UTF-8 sequence
        {Dir("Apps/Q\xed\xa0\x80"), notText},     // a surrogate
        {Dir("Apps/Q\nExec=evil"), notText},      // a control character
        {Dir("Apps/linked/Quillora"), notText},   // through a link, into such a folder
        {Dir("Apps/Q%20x"), percent},
        {Dir("Apps/Q%f"), percent},
        {Dir("Apps/Q%%"), percent},
        {Dir("Apps/linked2/Quillora"), percent},  // through a link, into such a folder
        {Dir("Apps/Q \"x\" 'y' $y `w` \\ ;=#[]~&*?()<>| \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 "), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        Start({"-q", "-f", c.folder});
        gExitCode = 0;
        RecordingSteps steps;
        EXPECT_EQ(RunInstallation(steps), c.says.empty() ? 0 : 2);
        EXPECT_EQ(steps.calls.empty(), !c.says.empty());
        if (!c.says.empty()) {
            EXPECT_NE(steps.reported.find(c.says), std::string::npos) << steps.reported;
            EXPECT_NE(steps.shown.find("contains characters that menu entries cannot hold"), std::string::npos)
                << steps.shown;
            EXPECT_FALSE(fs::exists(c.folder + "/quillora"));
        }
    }
    EXPECT_FALSE(fs::exists(Dir("Apps/Q\xe9")));
    EXPECT_FALSE(fs::exists(Dir("Apps/Q%20x")));
}

TEST_F(InstallRunTest, AnInstallationOutOfReachIsKeptAndSaysWhereItIs)
{
    const std::string key = "SOFTWARE\\Velmora\\Quillora";
    fs::create_directories(Dir("disk"));
    const std::string mounted = MountPointOf(Dir("disk"));
    ASSERT_TRUE(IsMountPoint(mounted)) << mounted;
    ASSERT_FALSE(IsMountPoint(Dir("disk")));
    const struct {
        const char* label;
        std::string folder;
        std::string mount; ///< recorded mount point; empty: a record made without one
        std::string missing; ///< what cannot be reached; empty: the installation was removed
    } cases[] = {
        {"its disk is not mounted", Dir("disk/Apps/Q"), Dir("disk"), Dir("disk") + "\" is not mounted"},
        {"its disk is not mounted, the mount point gone", Dir("media/DISK/Q"), Dir("media/DISK"),
         Dir("media/DISK") + "\" is missing"},
        {"an older record, the folders above it missing", Dir("gone/Apps/Q"), "", Dir("gone") + "\" is missing"},
        {"an older record, removed", Dir("disk/Q"), "", ""},
        {"removed from a file system that is mounted", Dir("disk/Q"), mounted, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteRegistryTree(RegistryRoot::LocalMachine, key);
        ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, key, "InstallDir", c.folder + "/"));
        if (!c.mount.empty()) {
            ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, key, "InstallMount", c.mount));
        }
        ASSERT_TRUE(WriteInstalledFileList({c.folder + "/quillora", c.folder + "/quillora-uninstall"}));
        // A second folder, the folder it goes to without -f, and a repair of it.
        const struct {
            std::vector<std::string> args;
            int refusedWith;
        } runs[] = {{{"-q", "-f", Dir("B")}, 2}, {{"-q"}, 2}, {{"-r", c.folder}, 1}};
        for (const auto& run : runs) {
            SCOPED_TRACE(run.args.back());
            Start(run.args);
            gExitCode = 0;
            RecordingSteps steps;
            const int code = RunInstallation(steps);
            if (c.missing.empty()) {
                EXPECT_EQ(code, 0) << steps.reported;
                continue;
            }
            EXPECT_EQ(code, run.refusedWith);
            EXPECT_TRUE(steps.calls.empty());
            for (const std::string& says :
                 {"installed in \"" + c.folder + "/\", which cannot be reached now: \"" + c.missing,
                  "remove it with \"" + c.folder + "/quillora-uninstall\"", "quillora-setup -r " + c.folder + "/",
                  "delete \"" + Dir("config") + "/Velmora/Installer/HKLM.ini\""})
                EXPECT_NE(steps.reported.find(says), std::string::npos) << steps.reported;
            std::string recorded;
            EXPECT_TRUE(ReadRegistryText(RegistryRoot::LocalMachine, key, "InstallDir", recorded));
            EXPECT_EQ(recorded, c.folder + "/");
            EXPECT_FALSE(fs::exists(Dir("B")));
        }
    }
}

TEST_F(InstallRunTest, TheInstallationsOwnFoldersAreNoProgramFolder)
{
    testsupport::ScopedEnv data("XDG_DATA_HOME", Dir("share"));
    fs::create_directories(Dir("share/Velmora/Quillora"));
    fs::create_symlink(Dir("share/Velmora"), Dir("linked"));
    const struct {
        std::string folder;
        std::string own; ///< empty: installed
    } cases[] = {
        {Dir("share/Velmora/Quillora"), Dir("share/Velmora/Quillora")},
        {Dir("linked/Quillora/"), Dir("share/Velmora/Quillora")},
        {Dir("share/Velmora/Quillora/bin"), Dir("share/Velmora/Quillora")},
        {Dir("share/icons/hicolor/Quillora"), Dir("share/icons/hicolor")},
        {Dir("share/applications"), Dir("share/applications")},
        {Dir("share/mime/Quillora"), Dir("share/mime")},
        {Dir("config/Velmora/Quillora"), Dir("config/Velmora")},
        {Dir("share/Velmora/Other"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        Start({"-q", "-f", c.folder});
        gExitCode = 0;
        RecordingSteps steps;
        EXPECT_EQ(RunInstallation(steps), c.own.empty() ? 0 : 2) << steps.reported;
        if (!c.own.empty()) {
            EXPECT_TRUE(steps.calls.empty());
            EXPECT_NE(steps.reported.find(" the folder " + c.own + ", where the installation keeps its own files"),
                      std::string::npos)
                << steps.reported;
            EXPECT_EQ(steps.reported.find("another installation"), std::string::npos) << steps.reported;
        }
    }
}

TEST_F(InstallRunTest, FoldersTheInstallationWritesInAreCheckedInEveryMode)
{
    fs::create_directories(Dir("open"));
    fs::permissions(Dir("open"), fs::perms(0777));
    fs::create_directories(Dir("shared"));
    fs::permissions(Dir("shared"), fs::perms(01777)); // as /tmp: others may make folders of their own there
    const struct {
        const char* variable;
        std::string value;
        bool refused;
    } places[] = {
        {"XDG_DATA_HOME", Dir("open"), true},
        {"XDG_DATA_HOME", Dir("open/deeper/share"), true},
        {"XDG_CONFIG_HOME", Dir("open"), true},
        {"XDG_DATA_HOME", Dir("shared/mine"), false},
    };
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora", "InstallDir",
                                    Dir("Q") + "/")); // for the repair
    for (const auto& place : places) {
        testsupport::ScopedEnv variable(place.variable, place.value);
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"-q", "-s", "-f", Dir("Q")}, {"-f", Dir("Q")}, {"-r", Dir("Q")}}) {
            SCOPED_TRACE(std::string(place.variable) + "=" + place.value + " " + args.front());
            Start(args);
            gExitCode = 0;
            RecordingSteps steps;
            const int code = RunInstallation(steps);
            if (!place.refused) {
                EXPECT_EQ(code, 0) << steps.reported;
                continue;
            }
            EXPECT_EQ(code, 2);
            EXPECT_TRUE(steps.calls.empty());
            EXPECT_NE(steps.reported.find("not safe: other users can write in the folder " + Dir("open")),
                      std::string::npos)
                << steps.reported;
            EXPECT_TRUE(fs::is_empty(Dir("open"))) << "something was made in the open folder";
        }
    }
}

TEST_F(InstallRunTest, RefusalsNameTheWayOutInTheInterfaceLanguage)
{
    const std::string a = Dir("A");
    fs::create_directories(a);
    std::ofstream(a + "/quillora") << "x";
    std::ofstream(a + "/quillora-uninstall") << "x";
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora", "InstallDir", a + "/"));
    ASSERT_TRUE(WriteInstalledFileList({a + "/quillora", a + "/quillora-uninstall"}));
    SetInstallLanguage(1);
    const struct {
        const char* label;
        std::vector<std::string> args;
        bool uninstaller; ///< A keeps its uninstaller
        std::string says, shows;
    } cases[] = {
        {"a second folder", {"-q", "-f", Dir("B")}, true,
         "or uninstall it first with \"" + a + "/quillora-uninstall\" (or repair it with \"quillora-setup -r " + a + "/\")",
         "ist bereits im Ordner"},
        {"a second folder, the uninstaller deleted", {"-q", "-f", Dir("B")}, false,
         "as its uninstaller \"" + a + "/quillora-uninstall\" is missing, repair it with \"quillora-setup -r " + a + "/\"",
         "dessen Deinstallationsprogramm fehlt"},
        {"a repair of another folder", {"-r", Dir("B")}, true,
         "installed in \"" + a + "/\"; a repair can only go there. Repair that folder (quillora-setup -r \"" + a + "/\")",
         "Eine Reparatur ist nur dort möglich"},
        {"a repair without a folder", {"-r"}, true, "installed in \"" + a + "/\"; a repair can only go there",
         "Eine Reparatur ist nur dort möglich"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.uninstaller)
            fs::remove(a + "/quillora-uninstall");
        Start(c.args);
        gExitCode = 0;
        RecordingSteps steps;
        EXPECT_NE(RunInstallation(steps), 0);
        EXPECT_NE(steps.reported.find(c.says), std::string::npos) << steps.reported;
        EXPECT_NE(steps.shown.find(c.shows), std::string::npos) << steps.shown;
    }
    // Nothing recorded: a repair with or without a folder.
    DeleteRegistryTree(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"-r"}, {"-r", Dir("Q2")}}) {
        SCOPED_TRACE(args.size());
        Start(args);
        gExitCode = 0;
        RecordingSteps steps;
        EXPECT_EQ(RunInstallation(steps), 1);
        EXPECT_EQ(steps.reported.find("\"\""), std::string::npos) << steps.reported;
        EXPECT_NE(steps.reported.find(args.size() == 1 ? "Install with the installer (-q -f FOLDER, or without -r)"
                                                       : "Install into \"" + Dir("Q2") + "\""),
                  std::string::npos)
            << steps.reported;
        EXPECT_NE(steps.shown.find("Es ist keine Installation von Velmora Quillora verzeichnet."), std::string::npos)
            << steps.shown;
    }
    SetInstallLanguage(2);
}

TEST_F(InstallRunTest, FolderProblemSeesThroughLinks)
{
    fs::create_directories(Dir("real"));
    std::ofstream(Dir("real/file")) << "x";
    fs::create_symlink(Dir("real"), Dir("linked"));
    fs::create_symlink(Dir("nowhere"), Dir("dangling"));
    const struct {
        std::string folder;
        int error;
        std::string says;
    } cases[] = {
        {Dir("linked/Q"), EROFS, "cannot be made in " + Dir("linked") + ": the disk is read-only"},
        {Dir("linked/Q/R"), EACCES, "cannot be made in " + Dir("linked") + ": permission denied"},
        {Dir("linked/file/Q"), ENOTDIR, Dir("linked/file") + " is a file, not a folder"},
        {Dir("dangling/Q"), ENOENT, Dir("dangling") + " is a link that leads to no folder"},
    };
    for (const auto& c : cases)
        EXPECT_NE(FolderProblem(c.folder, c.error).find(c.says), std::string::npos) << FolderProblem(c.folder, c.error);
}

TEST_F(InstallRunTest, DefaultTargetFolder)
{
    Start({});
    EXPECT_EQ(gTargetDir, std::string(getenv("HOME")) + "/.local/opt/Velmora/Quillora");
    // A relative folder is taken from the working folder: every recorded path is absolute.
    Start({"--folder=relative/dir"});
    EXPECT_EQ(gTargetDir, (fs::current_path() / "relative/dir").string());
}

} // namespace
