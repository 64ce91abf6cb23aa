// The main window's thumbnail cache housekeeping: a changed cache option starts a trimming run on
// the next timer tick, and closing the window stops a run that is going on.
#include <gtest/gtest.h>

#include "WindowRun.h"
#include "library/DeleteCacheThread.h"
#include "utilities/Globals.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

size_t CountFiles(const fs::path& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

void Fill(const fs::path& folder, int count, const char* extension) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) std::ofstream(folder / ("f" + std::to_string(i) + extension)) << "x";
}

}  // namespace

TEST(CacheHousekeeping, ChangedOptionsTrimOnTheNextTickAndClosingStopsARun) {
    MainFrame* frame = StartMainWindow();
    const fs::path cache = gImageCacheFolder.ToStdString();
    ASSERT_TRUE(cache.is_absolute());

    // The cache switched off: the next tick empties the folder of cache files, nothing else.
    Fill(cache, 30, ".v05");
    Fill(cache, 5, ".v02");
    std::ofstream(cache / "readme.txt") << "kept";
    gUseImageCache = false;
    gCacheCheckRequested = true;
    EXPECT_TRUE(SettleUntil([&] { return CountFiles(cache) == 1 && gCacheThreadRunning.load() == 0; }));
    EXPECT_FALSE(gCacheCheckRequested);
    EXPECT_TRUE(fs::exists(cache / "readme.txt"));

    // A large folder: the window closes while the run goes on, and the run stops early.
    constexpr int kFiles = 20000;
    Fill(cache, kFiles, ".v01");
    gCacheCheckRequested = true;
    ASSERT_TRUE(SettleUntil([&] { return !gCacheCheckRequested; }, 50));
    StopMainWindow(frame);
    EXPECT_EQ(gMainFrame, nullptr);
    EXPECT_EQ(gCacheThreadRunning.load(), 0);
    EXPECT_TRUE(DeleteCacheThread::LastResult().stopped);
    EXPECT_GT(CountFiles(cache), 1u);
    gUseImageCache = true;
}
