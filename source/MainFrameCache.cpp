// Thumbnail cache housekeeping of the main window: the timer starts a background trimming run of
// the cache folder now and then; the close handler stops a running one (MainFrame.cpp).
#include "MainFrame.h"

#include "library/DeleteCacheThread.h"
#include "platform/Folders.h"
#include "utilities/Globals.h"

namespace {

// Timer ticks (100 ms each) between two runs: about five minutes.
constexpr unsigned kTicksBetweenRuns = 3000;

}  // namespace

void MainFrame::LaunchCheckAndDeleteCacheFilesThread() {
    // Only the folder the program made for its cache is ever trimmed.
    if (gImageCacheFolder.empty() || gImageCacheFolder != platform::ImageCacheFolder()) return;
    CacheTrimSettings settings;
    settings.useCache = gUseImageCache;
    settings.spaceMegabytes = gImageCacheSpace;
    LaunchCacheTrimThread(m_cacheThread, m_cacheThreadLock, gImageCacheFolder, settings);
}

void MainFrame::CacheTimerTick() {
    if (m_timerTicks % kTicksBetweenRuns != 0 && !gCacheCheckRequested) return;
    gCacheCheckRequested = false;
    LaunchCheckAndDeleteCacheFilesThread();
}
