// The installer's run locks and the work folders of killed runs: a second holder is turned away,
// and only the folders whose run is gone are removed (what a killed run had taken away is put back).

#include "core/RunLock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RunLockTest, ASecondHolderIsTurnedAwayAndTheFileGoesWithTheFirst)
{
    testsupport::TempDir dir;
    const std::string file = (dir / "config/Velmora/setup.lock").string();
    RunLock first, second, folder, otherFolder;
    ASSERT_EQ(first.TakeFile(file), LockResult::Taken);
    EXPECT_EQ(second.TakeFile(file), LockResult::Busy);
    first.Release();
    // The lock file and the folders made for it are gone again.
    EXPECT_FALSE(fs::exists(dir / "config"));
    EXPECT_EQ(second.TakeFile(file), LockResult::Taken);

    EXPECT_EQ(folder.TakeFolder(dir.path().string()), LockResult::Taken);
    EXPECT_EQ(otherFolder.TakeFolder(dir.path().string()), LockResult::Busy);
    EXPECT_EQ(otherFolder.TakeFolder((dir / "missing").string()), LockResult::Failed);
}

TEST(RunLockTest, OnlyTheWorkFoldersOfEndedRunsGo)
{
    testsupport::TempDir dir;
    const fs::path root = dir.path();
    // No process has an id above the system's largest one.
    const std::string dead = "4194305-";
    const std::string live = MakeRunWorkFolder(root.string(), kStagingPrefix);
    ASSERT_FALSE(live.empty());
    const fs::path staging = root / (std::string(kStagingPrefix) + dead + "abc123");
    const fs::path backup = root / (std::string(kBackupPrefix) + dead + "xyz789");
    const fs::path held = root / (std::string(kStagingPrefix) + dead + "HELD00");
    const fs::path recentOldForm = root / (std::string(kStagingPrefix) + "Qw3rty");
    const fs::path otherName = root / ".setup-newer";
    for (const fs::path& f : {staging, backup / "sub", held, recentOldForm, otherName})
        fs::create_directories(f);
    std::ofstream(staging / "quillora") << "half";
    std::ofstream(backup / "sub/taken.txt") << "earlier";   // its place is empty: put back
    std::ofstream(backup / "replaced.txt") << "earlier";    // its place holds the new file
    fs::create_directories(root / "sub");
    std::ofstream(root / "replaced.txt") << "new";
    // A run of another process namespace: no process to see, but its lock is held.
    const int heldLock = open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(heldLock, LOCK_EX), 0);

    const auto removed = RemoveDeadRunWorkFolders(root.string(), true);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(ReadAll(root / "sub/taken.txt"), "earlier");
    EXPECT_EQ(ReadAll(root / "replaced.txt"), "new");
    for (const fs::path& kept : {fs::path(live), held, recentOldForm, otherName})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    close(heldLock);

    RemoveRunWorkFolder(live);
    EXPECT_FALSE(fs::exists(live));
    EXPECT_EQ(RemoveDeadRunWorkFolders(root.string(), false).size(), 1u); // the one no longer held
}

} // namespace
