/*
 * Gives the test build hooks that act only when their environment variables are set. The installer
 * built without the test flag gets empty stubs. Step points count every call in gStepCount, log
 * their names, can send the process a signal at a chosen count, and can hold. Hold points only
 * hold. gHoldCount counts calls whose name matches the hold setting. gHeld allows at most one hold
 * per process across both kinds of point. Hold polls every 10 ms until the run is cancelled or
 * interrupted, the release file appears, or the time limit passes.
 */
#include "core/TestHooks.h"

#ifdef QUILLORA_SETUP_TEST_HOOKS
#include "core/CopyEngine.h"
#include "core/Interruption.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::atomic<int> gStepCount{0};
std::atomic<bool> gHeld{false};
std::atomic<int> gHoldCount{0};

/// True at the point `hold` ("NAME" or "NAME:N", the N-th point of that name) names.
bool HoldHere(const char* hold, const char* name)
{
    const char* colon = std::strchr(hold, ':');
    const size_t length = colon ? size_t(colon - hold) : std::strlen(hold);
    if (std::strlen(name) != length || std::strncmp(hold, name, length) != 0)
        return false;
    // Only matching names advance the count, so "copy:3" holds at the third "copy" point. A text
    // after the colon that is not a number gives atoi 0, which never matches.
    return ++gHoldCount == (colon ? std::atoi(colon + 1) : 1);
}

void AppendLine(const char* file, const char* text)
{
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const std::string line = std::string(text) + "\n";
        [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
        close(fd);
    }
}

/// Waits until the run is cancelled or interrupted (at most 60 s), or until the release file
/// appears (at most 300 s).
void Hold()
{
    const char* release = std::getenv("QUILLORA_SETUP_TEST_RELEASE");
    // An empty release setting counts as unset, which gives the 60 s limit.
    if (release && !*release)
        release = nullptr;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(release ? 300 : 60);
    while (!gAbortRequested && !Interrupted() && std::chrono::steady_clock::now() < until) {
        if (release && access(release, F_OK) == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

void TestStepPoint(const char* name)
{
    const char* log = std::getenv("QUILLORA_SETUP_TEST_STEPS");
    const char* signalAt = std::getenv("QUILLORA_SETUP_TEST_SIGNAL_AT");
    const char* holdAt = std::getenv("QUILLORA_SETUP_TEST_HOLD_AT");
    // With none of the variables set, nothing is counted.
    if (!log && !signalAt && !holdAt)
        return;
    // Every step point counts from 1 once any variable is set, and the signal setting is compared
    // with this count.
    const int n = ++gStepCount;
    if (log && *log)
        AppendLine(log, name);
    if (signalAt && std::atoi(signalAt) == n)
        kill(getpid(), std::strstr(signalAt, ":TERM") ? SIGTERM : SIGINT);
    // HoldHere runs before the gHeld check, so matching points still advance gHoldCount after a
    // hold has happened.
    if (holdAt && HoldHere(holdAt, name) && !gHeld.exchange(true))
        Hold();
}

void TestHoldPoint(const char* name)
{
    const char* holdAt = std::getenv("QUILLORA_SETUP_TEST_HOLD_AT");
    // Unlike a step point, the name is logged only when the point actually holds.
    if (!holdAt || !HoldHere(holdAt, name) || gHeld.exchange(true))
        return;
    if (const char* log = std::getenv("QUILLORA_SETUP_TEST_STEPS"); log && *log)
        AppendLine(log, name);
    Hold();
}

bool TestDiskFull(const char* place)
{
    const char* full = std::getenv("QUILLORA_SETUP_TEST_DISK_FULL");
    if (!full)
        return false;
    // Commas are wrapped around both sides so that whole names match. ",extract,move," contains
    // ",move," but not ",mov,".
    const std::string list = std::string(",") + full + ",";
    if (list.find(std::string(",") + place + ",") == std::string::npos)
        return false;
    // errno is set so that the caller can report this like a real write failure.
    errno = ENOSPC;
    return true;
}

#else

// The installer users get: no hook, whatever the environment says.
void TestStepPoint(const char*) {}
void TestHoldPoint(const char*) {}

bool TestDiskFull(const char*) { return false; }

#endif
