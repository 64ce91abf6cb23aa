// Work folders of runs: a later run removes those whose run was killed (its process gone and its
// lock free) and never touches those of live runs, links, or folders of other names; a run's
// output files are written inside its work folder in their folder; a termination request stops a
// waited-for program at once.
#include "platform/Process.h"
#include "platform/Signals.h"
#include "platform/TempFile.h"
#include "platform/TempFolder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

/// The id of a process that has ended (and was reaped), so no process of it runs.
long DeadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return long(child);
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(RunFolders, AFolderGoesWithEverythingInItButWhatItsLinksPointAt) {
    // Few files (removed one by one) and many (removed on several threads), each with links to
    // a file and a folder outside and to nothing; a folder that is not there is gone already.
    for (const int files : {3, 700}) {
        TempDir dir;
        const fs::path outside = dir.path() / "outside", tree = dir.path() / "tree";
        fs::create_directories(outside / "kept");
        WriteFile(outside / "kept.txt", "kept");
        for (const char* sub : {"sub0", "sub1", "sub2"}) fs::create_directories(tree / sub);
        for (int i = 0; i < files; ++i)
            ASSERT_TRUE(WriteFile(tree / ("sub" + std::to_string(i % 3)) / (std::to_string(i) + ".svg"), "<svg/>"));
        fs::create_symlink(outside / "kept.txt", tree / "file-link");
        fs::create_directory_symlink(outside / "kept", tree / "sub1" / "folder-link");
        fs::create_symlink(dir.path() / "missing", tree / "dangling");
        EXPECT_TRUE(platform::RemoveTree(tree)) << files;
        EXPECT_FALSE(fs::exists(fs::symlink_status(tree))) << files;
        EXPECT_EQ(ReadFile(outside / "kept.txt"), "kept") << files;
        EXPECT_TRUE(fs::is_directory(outside / "kept")) << files;
        EXPECT_TRUE(platform::RemoveTree(tree)) << files;
    }
}

TEST(RunFolders, DeadRunsFoldersGoAndLiveOnesStay) {
    TempDir dir;
    const fs::path parent = dir / "Script";
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    ASSERT_TRUE(WriteFile(outside / "keep.txt", "precious"));

    // A live run of this process: its folder carries the process id and stays locked.
    platform::TempFolder live(W(parent), "run-", true);
    ASSERT_TRUE(live.IsValid());
    const std::string liveName = fs::path(live.Path().utf8_string()).filename().string();
    EXPECT_EQ(liveName.rfind("run-" + std::to_string(::getpid()) + "-", 0), 0u) << liveName;

    const std::string dead = std::to_string(DeadProcessId());
    const std::string running = std::to_string(long(::getppid()));
    struct Case {
        std::string name;
        enum Kind { Folder, LockedFolder, LinkOut, OldFolder, File } kind;
        bool removed;
    } cases[] = {
        {"run-" + dead + "-a1B2c3", Case::Folder, true},           // killed run
        {"run-" + dead + "-Zz9Yy8", Case::LockedFolder, false},    // a run of another process namespace
        {"run-" + running + "-q1w2e3", Case::Folder, false},       // its process still runs
        {"run-" + dead + "-l1n2k3", Case::LinkOut, false},         // a link is never followed
        {"run-" + dead + "-f1l2e3", Case::File, false},            // not a folder
        {"run-x7Y8z9", Case::OldFolder, true},                     // older form, two days old
        {"run-n3w4e5", Case::Folder, false},                       // older form, fresh
        {"run-" + dead + "-toolong1", Case::Folder, false},        // other names stay
        {"other-" + dead + "-a1B2c3", Case::Folder, false},
        {"run-notes", Case::Folder, false},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        const fs::path path = parent / c.name;
        switch (c.kind) {
        case Case::LinkOut: fs::create_directory_symlink(outside, path); break;
        case Case::File: ASSERT_TRUE(WriteFile(path, "x")); break;
        default:
            fs::create_directories(path / "inner");
            ASSERT_TRUE(WriteFile(path / "inner" / "work.svg", "<svg/>"));
        }
        if (c.kind == Case::OldFolder) {
            const utimbuf old{::time(nullptr) - 2 * 24 * 3600, ::time(nullptr) - 2 * 24 * 3600};
            ASSERT_EQ(::utime(path.c_str(), &old), 0);
        }
        if (c.kind == Case::LockedFolder) {
            // Opened anew, the lock conflicts with this process's own check as with another's.
            const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            locks.push_back(fd);
        }
    }

    size_t expected = 0;
    for (const Case& c : cases) expected += c.removed;
    EXPECT_EQ(platform::RemoveDeadRunFolders(W(parent), "run-"), expected);
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(fs::symlink_status(parent / c.name)), c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(live.Path().utf8_string())) << "the live run's folder stays";
    EXPECT_EQ(ReadFile(outside / "keep.txt"), "precious");
    EXPECT_EQ(Names(outside), (std::set<std::string>{"keep.txt"}));
    for (int fd : locks) ::close(fd);

    // Once its owner lets go, the folder of a run whose process is gone goes too.
    EXPECT_EQ(platform::RemoveDeadRunFolders(W(parent), "run-"), 1u);
    EXPECT_FALSE(fs::exists(parent / cases[1].name));

    // A run's folder goes with its object.
    fs::path gonePath;
    {
        platform::TempFolder gone(W(parent), "run-", true);
        ASSERT_TRUE(gone.IsValid());
        gonePath = gone.Path().utf8_string();
        ASSERT_TRUE(WriteFile(gonePath / "work.json", "{}"));
    }
    EXPECT_FALSE(fs::exists(gonePath));
}

TEST(RunFolders, AKilledRunsFolderGoesWhileAProgramItStartedStillWritesInIt) {
    TempDir dir;
    const fs::path folder = dir / "out" / (".quillora-" + std::to_string(DeadProcessId()) + "-w1r2t3");
    fs::create_directories(folder);
    // The killed run's program writes file after file for a while (its batch), until the
    // folder is gone.
    std::thread program([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
            const int fd = ::open((folder / ("icon-" + std::to_string(i) + ".pdf")).c_str(),
                                  O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) return;
            ::close(fd);
        }
    });
    // Once it has begun.
    while (fs::is_empty(folder)) std::this_thread::yield();
    EXPECT_EQ(platform::RemoveDeadRunFolders(W(dir / "out"), ".quillora-"), 1u);
    EXPECT_FALSE(fs::exists(folder));
    program.join();
}

TEST(RunFolders, OutputFilesAreWrittenInTheRunsWorkFolderAndKilledRunsFilesGo) {
    TempDir dir;
    const fs::path out = dir / "out";
    const fs::path outside = dir / "outside";
    fs::create_directories(out);
    fs::create_directories(outside);
    ASSERT_TRUE(WriteFile(outside / "keep.txt", "precious"));
    const std::string dead = std::to_string(DeadProcessId());
    const std::string running = std::to_string(long(::getppid()));
    // What runs into the folder before left there: a killed run's half-written file, a run that
    // still writes (another process, and one holding its lock), and a link named like a run folder.
    const fs::path killed = out / (".quillora-" + dead + "-k1L2d3");
    const fs::path alive = out / (".quillora-" + running + "-a1L2v3");
    const fs::path locked = out / (".quillora-" + dead + "-l0C4k5");
    fs::create_directories(killed);
    fs::create_directories(alive);
    fs::create_directories(locked);
    ASSERT_TRUE(WriteFile(killed / ".a.svg.AbCdEfGhIjKl.part", "<svg"));
    ASSERT_TRUE(WriteFile(alive / ".a.svg.MnOpQrStUvWx.part", "<svg"));
    ASSERT_TRUE(WriteFile(locked / ".a.svg.YzAbCdEfGhIj.part", "<svg"));
    const int lock = ::open(locked.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    fs::create_directory_symlink(outside, out / (".quillora-" + dead + "-s1M2l3"));

    // Without a run, and for files that are not a run's output, temporary files are made beside
    // the target as before.
    EXPECT_EQ(platform::RunWorkFolders::Current(), nullptr);
    {
        platform::TemporaryFile file(W(out / "a.svg"), false, platform::TemporaryPlace::RunWorkFolder);
        ASSERT_TRUE(file.IsOk());
        EXPECT_EQ(fs::path(file.Path().utf8_string()).parent_path(), out);
    }

    fs::path workFolder;
    {
        platform::RunWorkFolders run;
        ASSERT_EQ(platform::RunWorkFolders::Current(), &run);
        {
            platform::RunWorkFolders nested;
            EXPECT_EQ(platform::RunWorkFolders::Current(), &run) << "the first run stays the current one";
        }
        ASSERT_EQ(platform::RunWorkFolders::Current(), &run);
        {
            platform::TemporaryFile beside(W(out / "doc.vmicp"));
            ASSERT_TRUE(beside.IsOk());
            EXPECT_EQ(fs::path(beside.Path().utf8_string()).parent_path(), out);
        }
        std::set<std::string> names;
        for (int i = 0; i < 3; ++i) {
            platform::TemporaryFile file(W(out / "a.svg"), false, platform::TemporaryPlace::RunWorkFolder);
            ASSERT_TRUE(file.IsOk()) << file.Error();
            const fs::path path = file.Path().utf8_string();
            workFolder = path.parent_path();
            EXPECT_EQ(workFolder.parent_path(), out);
            EXPECT_EQ(workFolder.filename().string().rfind(".quillora-" + std::to_string(::getpid()) + "-", 0), 0u)
                << workFolder;
            EXPECT_TRUE(platform::IsTemporaryNameOf(wxString::FromUTF8(path.filename().string()), "a.svg")) << path;
            EXPECT_TRUE(names.insert(path.filename().string()).second) << "a name came twice: " << path;
            ASSERT_TRUE(file.Write("<svg/>", 6));
            if (i == 2) {
                ASSERT_TRUE(file.Commit());
            }
        }
        EXPECT_EQ(ReadFile(out / "a.svg"), "<svg/>");
        EXPECT_TRUE(fs::is_empty(workFolder)) << "committed and abandoned files leave nothing";
        {
            // A writer that writes its temporary file by name replaces it through another.
            platform::TemporaryFile inner(W(workFolder / "b.ico"), false, platform::TemporaryPlace::RunWorkFolder);
            ASSERT_TRUE(inner.IsOk());
            EXPECT_EQ(fs::path(inner.Path().utf8_string()).parent_path(), workFolder) << "no work folder in a work folder";
        }

        // The killed run's folder went when the run first wrote there; the others stay.
        EXPECT_FALSE(fs::exists(killed));
        EXPECT_TRUE(fs::exists(alive / ".a.svg.MnOpQrStUvWx.part"));
        EXPECT_TRUE(fs::exists(locked / ".a.svg.YzAbCdEfGhIj.part"));
        EXPECT_TRUE(fs::is_symlink(out / (".quillora-" + dead + "-s1M2l3")));
        EXPECT_EQ(Names(outside), (std::set<std::string>{"keep.txt"}));

        // A missing folder is not made for a temporary file.
        platform::TemporaryFile missing(W(out / "no" / "b.svg"), false, platform::TemporaryPlace::RunWorkFolder);
        EXPECT_FALSE(missing.IsOk());
        EXPECT_EQ(missing.Error(), ENOENT);
        EXPECT_FALSE(fs::exists(out / "no"));
    }
    EXPECT_EQ(platform::RunWorkFolders::Current(), nullptr);
    EXPECT_FALSE(fs::exists(workFolder)) << "the run's work folder goes with the run";
    EXPECT_TRUE(fs::exists(locked)) << "a folder whose lock is held stays";
    ::close(lock);
}

TEST(RunFoldersDeathTest, TerminationRequestStopsAWaitedProgramAndIsRecorded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child process of its own: the catcher changes the process's signal handling for good.
    EXPECT_EXIT(
        {
            platform::CatchTerminationSignals();
            if (platform::TerminationSignal() != 0 || platform::TerminationWakeDescriptor() < 0) ::_exit(2);
            // The request comes while the program runs: it is stopped, and the run learns why.
            const pid_t self = ::getpid();
            const pid_t notifier = ::fork();
            if (notifier == 0) {
                ::usleep(300 * 1000);
                ::kill(self, SIGTERM);
                ::_exit(0);
            }
            const auto start = std::chrono::steady_clock::now();
            const platform::ProcessResult result = platform::RunProcess({"/bin/sleep", "30"});
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ::waitpid(notifier, nullptr, 0);
            if (platform::TerminationSignal() != SIGTERM) ::_exit(3);
            if (!result.started || !result.signalled || seconds > 10) ::_exit(4);
            // A program started after the request does not run on.
            const platform::ProcessResult late = platform::RunProcess({"/bin/sleep", "30"});
            if (!late.signalled) ::_exit(5);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RunFoldersDeathTest, AnInterruptedProgramEndsByItsSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::CatchTerminationSignals();
            ::raise(SIGINT);
            if (platform::TerminationSignal() != SIGINT) ::_exit(3);
            platform::EndBySignal(platform::TerminationSignal());
        },
        ::testing::KilledBySignal(SIGINT), "");
}
