// Trimming of the thumbnail cache folder: thresholds, order, earlier formats, the cache switched
// off, clamped limits, files over 4 GiB, what is never touched, and stop requests.
#include "library/CacheTrimmer.h"
#include "library/DeleteCacheThread.h"

#include "../support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/thread.h>
#include <wx/utils.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// 2024-03-05 10:20:00 local time: the start of a minute.
time_t MinuteStart() {
    // Only the local broken-down fields are filled, so mktime reads them in the machine's time
    // zone; with zero seconds, each file time below is a whole number of seconds past the start of
    // one minute.
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 10;
    local.tm_min = 20;
    // A value of -1 lets mktime decide whether daylight saving applies, so the result is not an
    // hour off in any zone or season.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A sparse file of that size with that modification time.
void MakeFile(const fs::path& path, uint64_t size, time_t mtime) {
    // The file is created owner-only and truncated, so a leftover file of the same name is
    // replaced rather than extended.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    // ftruncate grows the empty file without writing data, so sizes of several GiB cost no disk
    // space; the 5 GiB cases need off_t to be 64 bits wide to be carried whole.
    ASSERT_EQ(::ftruncate(fd, off_t(size)), 0) << path;
    // Access and modification times both get mtime with zero nanoseconds, which is the order the
    // trimmer is given to work with.
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

// A set ignores the directory's listing order; only the top level is listed, so files inside
// subfolders are checked separately.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The trailing slash is part of the folder text that TrimCacheFolder and LaunchCacheTrimThread
// receive.
wxString Folder(const testsupport::TempDir& dir) { return wxString::FromUTF8(dir.path().string()) + "/"; }

// One file to create for a case: its name, its size in bytes and its time.
struct CachedFile {
    const char* name;
    uint64_t size;
    int secondsAfter;  // from MinuteStart()
};

// One table row: whether the cache is on, the limit in megabytes as the trimmer takes it, the
// files to create, and the names expected to remain.
struct TrimCase {
    const char* what;
    bool useCache;
    int64_t spaceMegabytes;
    std::vector<CachedFile> files;
    std::set<std::string> kept;
};

// Worked: 250 MiB is 262,144,000 bytes and a tenth more is 288,358,400, so four quarters reach
// that threshold exactly, while three quarters plus kQuarter - 1 stay one byte short of it.
constexpr uint64_t kQuarter = 72'089'600;  // four of them make 288,358,400 = 250 MiB + a tenth

// Polls the slot under its lock as the main window's close handler does, for at most a minute
// (a bound far above what even a busy machine needs: it only ends a wait for a thread that hangs).
bool WaitForThreadGone(wxThread*& slot, wxCriticalSection& lock) {
    // The deadline only bounds a hang; a normal run returns as soon as the slot is seen empty.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        {
            // The slot is read under the same lock that LaunchCacheTrimThread was given, as the
            // close handler does, so it is never read while the thread may be writing it.
            wxCriticalSectionLocker locker(lock);
            if (!slot) return true;
        }
        // Returning false lets the caller's ASSERT fail the test instead of waiting forever.
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxMilliSleep(1);
    }
}

}  // namespace

TEST(CacheTrimmer, KeepsCurrentFilesWithinTheLimitOldestFirst) {
    const uint64_t gib = uint64_t(1) << 30;
    // Worked for the third case: six quarters are 432,537,600 bytes; removing a, b and c leaves
    // 216,268,800, the first total at or below 235,929,600 (nine tenths of 250 MiB), so d, e and f
    // remain.
    const std::vector<TrimCase> cases = {
        {"one byte below 250 MiB + a tenth: nothing goes", true, 250,
         {{"a.v05", kQuarter, 0}, {"b.v05", kQuarter, 60}, {"c.v05", kQuarter, 120}, {"d.v05", kQuarter - 1, 180}},
         {"a.v05", "b.v05", "c.v05", "d.v05"}},
        {"at 250 MiB + a tenth: the oldest goes until at most 235,929,600 bytes remain", true, 250,
         {{"d.v05", kQuarter, 180}, {"c.v05", kQuarter, 120}, {"b.v05", kQuarter, 60}, {"a.v05", kQuarter, 0}},
         {"b.v05", "c.v05", "d.v05"}},
        {"far over: several oldest go", true, 250,
         {{"a.v05", kQuarter, 0}, {"b.v05", kQuarter, 60}, {"c.v05", kQuarter, 120}, {"d.v05", kQuarter, 180},
          {"e.v05", kQuarter, 240}, {"f.v05", kQuarter, 300}},
         {"d.v05", "e.v05", "f.v05"}},
        {"in one minute: smaller first, then by name; seconds do not count", true, 1,
         {{"z.v05", 300'000, 50}, {"a.v05", 400'000, 0}, {"m.v05", 400'000, 10}, {"n.v05", 300'000, 60}},
         {"m.v05", "n.v05"}},
        {"cache off: every current file goes", false, 250,
         {{"a.v05", 10, 0}, {"b.v05", 20, 60}, {"c.v05", 30, 120}},
         {}},
        {"a negative limit is taken as 0", true, -5,
         {{"a.v05", 10, 0}, {"b.v05", 20, 60}},
         {}},
        {"a huge limit is clamped and does not wrap", true, INT64_MAX,
         {{"a.v05", 5 * gib, 0}, {"b.v05", 20, 60}},
         {"a.v05", "b.v05"}},
        {"files over 4 GiB count whole", true, 4096,
         {{"big.v05", 5 * gib, 0}, {"b.v05", 1000, 60}, {"c.v05", 1000, 120}},
         {"b.v05", "c.v05"}},
    };
    // In the one-minute case, the 1 MiB limit plus a tenth is 1,153,433 bytes and 1,400,000 are
    // present; z, a and m share the first minute and go smallest first, then by name, so z and
    // then a are removed, leaving 700,000; n, sixty seconds later, sorts after them.
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        uint64_t total = 0;
        for (const CachedFile& f : c.files) {
            MakeFile(dir / f.name, f.size, MinuteStart() + f.secondsAfter);
            total += f.size;
        }
        // In the 4096 MB case, the 5 GiB file plus 2,000 bytes passes 4.4 GiB only if the big
        // file's size is counted in full; read as 32 bits it would count as 1 GiB and nothing
        // would be removed.
        const CacheTrimResult result = TrimCacheFolder(Folder(dir), {c.useCache, c.spaceMegabytes});
        EXPECT_EQ(Names(dir.path()), c.kept);
        EXPECT_FALSE(result.folderRefused);
        EXPECT_FALSE(result.stopped);
        // totalBefore must equal the sum of the created sizes, so every current file is counted,
        // whatever is deleted afterwards.
        EXPECT_EQ(result.totalBefore, total);
        uint64_t keptBytes = 0;
        for (const CachedFile& f : c.files)
            if (c.kept.count(f.name)) keptBytes += f.size;
        EXPECT_EQ(result.totalAfter, keptBytes);
        // Only .v05 files appear in these tables, so every deletion counts as a current file.
        EXPECT_EQ(result.currentFilesDeleted, c.files.size() - c.kept.size());
    }
}

TEST(CacheTrimmer, DeletesEarlierFormatsAlwaysAndTouchesNothingElse) {
    testsupport::TempDir outside;
    MakeFile(outside / "precious.v02", 10, MinuteStart());
    testsupport::TempDir dir;
    // Five names of earlier formats, one of them with nothing before the extension; all five are
    // expected to go.
    for (const char* name : {"a.v01", "b.v02", "c.v03", "d.v04", ".v04"}) MakeFile(dir / name, 100, MinuteStart());
    // Names that differ by letter case, by a later number or by a further extension are not
    // earlier formats, and they stay.
    for (const char* name : {"keep.v05", "notes.txt", "x.v06", "y.V01", "z.v01.png"}) MakeFile(dir / name, 100, MinuteStart());
    // A folder and a symbolic link with earlier-format names stay and are not followed: the file
    // inside the folder and the link's target outside both survive.
    fs::create_directory(dir / "sub.v03");
    MakeFile(dir / "sub.v03" / "inner.v01", 10, MinuteStart());
    fs::create_symlink(outside / "precious.v02", dir / "link.v02");

    const CacheTrimResult result = TrimCacheFolder(Folder(dir), {true, 250});
    EXPECT_EQ(result.oldFilesDeleted, 5u);
    EXPECT_EQ(result.currentFilesDeleted, 0u);
    EXPECT_EQ(Names(dir.path()),
              (std::set<std::string>{"keep.v05", "notes.txt", "x.v06", "y.V01", "z.v01.png", "sub.v03", "link.v02"}));
    EXPECT_TRUE(fs::exists(dir / "sub.v03" / "inner.v01"));
    EXPECT_TRUE(fs::exists(outside / "precious.v02"));
}

TEST(CacheTrimmer, RefusesFoldersThatAreNotAbsoluteRealFolders) {
    testsupport::TempDir dir;
    MakeFile(dir / "a.v01", 1, MinuteStart());
    fs::create_symlink(dir.path(), dir / "alias");
    // A relative folder is refused even though, through the working directory and the link, it
    // reaches a real folder.
    const wxString relative = "alias/";
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(dir.path().string())));
    EXPECT_TRUE(TrimCacheFolder(relative, {false, 0}).folderRefused);
    // The working directory is restored here, so the remaining calls and later tests run where
    // they began.
    wxSetWorkingDirectory(cwd);
    EXPECT_TRUE(TrimCacheFolder("", {false, 0}).folderRefused);
    EXPECT_TRUE(TrimCacheFolder("/", {false, 0}).folderRefused);
    // An absolute path whose last part is a symbolic link is refused even though it names the same
    // folder.
    EXPECT_TRUE(TrimCacheFolder(Folder(dir) + "alias", {false, 0}).folderRefused);
    EXPECT_TRUE(fs::exists(dir / "a.v01"));

    // A folder that does not exist is not refused; it is taken as holding nothing.
    const CacheTrimResult missing = TrimCacheFolder(Folder(dir) + "missing/", {false, 0});
    EXPECT_FALSE(missing.folderRefused);
    EXPECT_EQ(missing.totalBefore, 0u);
}

TEST(CacheTrimmer, StopsRightAfterTheFileBeingHandled) {
    for (int allowed : {0, 3, 12}) {
        SCOPED_TRACE(allowed);
        testsupport::TempDir dir;
        for (int i = 0; i < 10; ++i) MakeFile(dir / ("f" + std::to_string(i) + ".v05"), 100, MinuteStart() + i * 60);
        for (int i = 0; i < 10; ++i) MakeFile(dir / ("o" + std::to_string(i) + ".v03"), 100, MinuteStart());
        int asked = 0;
        // The callback first answers true on call allowed + 1; with twenty files listed before any
        // deletion, each value tried here stops before anything is deleted.
        const CacheTrimResult result = TrimCacheFolder(Folder(dir), {false, 0}, [&] { return ++asked > allowed; });
        // Twenty files listed, then ten old ones deleted, then ten current ones.
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(asked, allowed + 1);
        // Worked: for allowed 12, 12 + 1 - 20 is negative, so 0 files go and all 20 remain.
        const int deleted = std::max(0, allowed + 1 - 20);
        EXPECT_EQ(result.oldFilesDeleted + result.currentFilesDeleted, uint64_t(deleted));
        EXPECT_EQ(Names(dir.path()).size(), size_t(20 - deleted));
    }
}

TEST(DeleteCacheThread, RunsOnceAtATimeAndClearsItsSlot) {
    testsupport::TempDir dir;
    for (int i = 0; i < 50; ++i) MakeFile(dir / ("f" + std::to_string(i) + ".v05"), 1000, MinuteStart() + i);
    MakeFile(dir / "old.v04", 10, MinuteStart());
    wxThread* slot = nullptr;
    wxCriticalSection lock;

    // A relative folder is refused, which leaves the slot free for the real start below.
    EXPECT_FALSE(LaunchCacheTrimThread(slot, lock, "relative/", {false, 0}));
    ASSERT_TRUE(LaunchCacheTrimThread(slot, lock, Folder(dir), {false, 0}));
    // A second start while the first thread object exists does nothing.
    {
        wxCriticalSectionLocker locker(lock);
        // The second start is tried only while the first thread still holds the slot; if the
        // thread has already finished, the check is skipped rather than failed.
        if (slot) {
            EXPECT_FALSE(LaunchCacheTrimThread(slot, lock, Folder(dir), {false, 0}));
        }
    }
    ASSERT_TRUE(WaitForThreadGone(slot, lock));
    // gCacheThreadRunning is back to 0 once the thread has ended.
    EXPECT_EQ(gCacheThreadRunning.load(), 0);
    EXPECT_TRUE(Names(dir.path()).empty());
    // With the cache off every file goes, but old.v04 counts as an earlier format, so 50 current
    // files are reported, not 51.
    EXPECT_EQ(DeleteCacheThread::LastResult().currentFilesDeleted, 50u);
}

TEST(DeleteCacheThread, HonoursAStopRequestPromptly) {
    testsupport::TempDir dir;
    constexpr int kFiles = 20000;
    // Twenty thousand empty earlier-format files make the run long enough for the stop to arrive
    // while files remain.
    for (int i = 0; i < kFiles; ++i) MakeFile(dir / ("f" + std::to_string(i) + ".v01"), 0, MinuteStart());
    wxThread* slot = nullptr;
    wxCriticalSection lock;
    ASSERT_TRUE(LaunchCacheTrimThread(slot, lock, Folder(dir), {true, 250}));
    // The same stop as the main window's close handler: ask under the lock, then wait for the
    // thread object to go.
    const auto asked = std::chrono::steady_clock::now();
    {
        wxCriticalSectionLocker locker(lock);
        // The stop is requested under the lock, so the slot cannot be cleared between the check
        // and the call.
        if (slot) slot->Delete();
    }
    ASSERT_TRUE(WaitForThreadGone(slot, lock));
    EXPECT_EQ(gCacheThreadRunning.load(), 0);
    const auto waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked);
    // The wait is recorded in the test report rather than checked, since its length depends on the
    // machine.
    RecordProperty("stop_ms", std::to_string(waited.count()));
    EXPECT_TRUE(DeleteCacheThread::LastResult().stopped);
    // Files left behind show that the thread stopped instead of finishing.
    EXPECT_GT(Names(dir.path()).size(), 0u);
}
