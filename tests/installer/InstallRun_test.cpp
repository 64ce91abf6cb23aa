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
    void ReportError(const std::string& text, const std::string&) override { reported += text; }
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
    const struct {
        std::string folder;
        bool refused;
    } cases[] = {
        {Dir("Apps/Q\xe9"), true},             // Latin-1, not UTF-8
        {Dir("Apps/Q\xc3"), true},             // a cut UTF-8 sequence
        {Dir("Apps/Q\xed\xa0\x80"), true},     // a surrogate
        {Dir("Apps/Q\nExec=evil"), true},      // a control character
        {Dir("Apps/linked/Quillora"), true},   // through a link, into such a folder
        {Dir("Apps/Q \"x\" $y %z `w` \\ \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        Start({"-q", "-f", c.folder});
        gExitCode = 0;
        RecordingSteps steps;
        EXPECT_EQ(RunInstallation(steps), c.refused ? 2 : 0);
        EXPECT_EQ(steps.calls.empty(), c.refused);
        if (c.refused) {
            EXPECT_NE(steps.reported.find("is not UTF-8 text or holds control characters"), std::string::npos)
                << steps.reported;
            EXPECT_FALSE(fs::exists(c.folder + "/quillora"));
        }
    }
    EXPECT_FALSE(fs::exists(Dir("Apps/Q\xe9")));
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
