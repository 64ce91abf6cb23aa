/*
 * Runs an installation copy on a worker thread in two phases and undoes it on any failure. Start
 * resets the shared progress atomics and launches Work, which lists every cabinet and checks for
 * foreign files. ExtractAll then unpacks each part into a staging folder under a folder lock, and
 * PutInPlace moves each file to its destination while keeping any replaced file aside; an optional
 * transaction is prepared, completed and committed around these steps. The UI thread reads
 * progress through Poll and PercentDone and steers through Pause, Resume and RequestCancel, which
 * shares m_pauseMutex with TryCommit. On failure, RollBack, staging removal and removal of empty
 * created folders restore the earlier state.
 */
#include "core/CopyEngine.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Interruption.h"
#include "core/RunLock.h"
#include "core/TestHooks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

// 0 before a run, 1 while checking, 2 from extraction on, and 3 once finished.
std::atomic<int> gCopyPhase{0};
// Set by RequestCancel up to the commit, and cleared again by each Start.
std::atomic<bool> gAbortRequested{false};
// Bytes extracted so far and the listed total across all cabinets; PercentDone divides the first
// by the second.
std::atomic<uint64_t> gProgressDone{0};
std::atomic<uint64_t> gProgressTotal{0};

/// One file put in place: `backup` holds the file it replaced (empty when it was new).
struct CopyEngine::Move {
    std::string dest;
    std::string backup;
};

namespace {

std::string WithoutSlash(std::string folder)
{
    // For example, "/opt/x//" becomes "/opt/x", while "/" on its own stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Uses lstat, so a link at the destination counts as existing and is not followed.
bool Exists(const std::string& path, struct stat& st) { return lstat(path.c_str(), &st) == 0; }

} // namespace

CopyEngine::CopyEngine(std::vector<CopyPart> parts) : m_parts(std::move(parts)) {}

CopyEngine::~CopyEngine()
{
    // A running worker is told to cancel and then joined. After the commit the cancel is refused,
    // and the join simply waits for the worker to end normally.
    if (m_worker.joinable()) {
        RequestCancel();
        m_worker.join();
    }
}

void CopyEngine::Start()
{
    // Any previous worker is joined before its state is reset, so a restart never races the old
    // thread.
    Wait();
    gAbortRequested = false;
    gProgressDone = 0;
    gProgressTotal = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_currentFile.clear();
        m_currentFolder.clear();
        m_error.clear();
        m_result = 0;
    }
    m_installed.clear();
    m_createdFolders.clear();
    m_backupFolders.clear();
    m_leftovers.clear();
    m_ignoreAll = false;
    m_committed = false;
    // State and phase are set before the thread starts, so a Poll right after Start never sees the
    // end of an earlier run.
    m_state = CopyState::Checking;
    gCopyPhase = 1;
    m_worker = std::thread([this] { Work(); });
}

bool CopyEngine::RequestCancel()
{
    bool inTime = true;
    {
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        // Runs under the same mutex as TryCommit, so a cancel either lands before the commit or is
        // refused; a false result tells the caller the run will not be undone.
        inTime = !m_committed;
        if (inTime)
            gAbortRequested = true;
    }
    // Wakes a paused worker so that it sees the cancel at once.
    m_pauseChanged.notify_all();
    return inTime;
}

bool CopyEngine::Stopped() const
{
    return gAbortRequested.load() || Interrupted();
}

bool CopyEngine::TryCommit()
{
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    if (Stopped())
        return false;
    m_committed = true;
    return true;
}

void CopyEngine::Pause()
{
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    m_paused = true;
}

void CopyEngine::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        m_paused = false;
    }
    m_pauseChanged.notify_all();
}

bool CopyEngine::KeepGoing()
{
    std::unique_lock<std::mutex> lock(m_pauseMutex);
    // An interruption (a signal) cannot wake the wait; a paused worker looks at it every 100 ms.
    while (m_paused && !Stopped())
        m_pauseChanged.wait_for(lock, std::chrono::milliseconds(100));
    return !Stopped();
}

void CopyEngine::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

CopyStatus CopyEngine::Run()
{
    Start();
    Wait();
    return Poll();
}

CopyStatus CopyEngine::Poll() const
{
    CopyStatus s;
    // The atomics are read without the lock, while the strings and result are copied together
    // under m_mutex.
    s.state = m_state.load();
    s.done = gProgressDone.load();
    s.total = gProgressTotal.load();
    std::lock_guard<std::mutex> lock(m_mutex);
    s.currentFile = m_currentFile;
    s.currentFolder = m_currentFolder;
    s.result = m_result;
    s.error = m_error;
    return s;
}

int CopyEngine::PercentDone() const
{
    const uint64_t total = gProgressTotal.load();
    // With no bytes listed there is nothing to divide by, so the result is 100 once done and 0
    // before that.
    if (total == 0)
        return m_state.load() == CopyState::Done ? 100 : 0;
    // For example, 3 of 8 bytes gives 37.5, truncated to 37; the clamp keeps a done count above
    // the total at 100.
    const double percent = static_cast<double>(gProgressDone.load()) * 100.0 /
                           static_cast<double>(total);
    return std::clamp(static_cast<int>(percent), 0, 100);
}

void CopyEngine::SetCurrent(const std::string& path)
{
    std::string folder, name;
    SplitPath(path, folder, name);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_currentFile = name;
    m_currentFolder = folder;
}

void CopyEngine::Finish(CopyState state, int result, const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = result;
        m_error = error;
    }
    // Folder locks are released before the final state is stored, so a caller that sees the end
    // can start another run in the same folders.
    m_folderLocks.clear();
    gCopyPhase = 3;
    m_state = state; // last: a poller that sees the end sees everything above
}

void CopyEngine::Work()
{
    // Phase 1: every cabinet is read and every name checked before anything is written.
    uint64_t total = 0;
    std::vector<std::vector<CabinetEntry>> listed(m_parts.size());
    for (size_t i = 0; i < m_parts.size(); ++i) {
        std::string error;
        if (const int r = ListCabinet(m_parts[i].cabinet, listed[i], &error); r != kCabinetOk)
            return Finish(CopyState::Failed, r, error);
        for (const CabinetEntry& e : listed[i])
            total += e.size;
    }
    gProgressTotal = total;
    TestStepPoint("listed");
    if (Stopped())
        return Finish(CopyState::Aborted, kCabinetCopyFailed, "cancelled");
    // Another program's files of the same names are not replaced without the user's word.
    if (const std::vector<std::string> foreign = ForeignFiles(listed); !foreign.empty()) {
        // Without an m_onForeign callback, the files are not replaced and the run fails.
        const bool replace = m_onForeign && m_onForeign(foreign);
        if (Stopped())
            return Finish(CopyState::Aborted, kCabinetCopyFailed, "cancelled");
        if (!replace) {
            std::string names;
            for (const std::string& file : foreign)
                names += "\n  " + file;
            return Finish(CopyState::Failed, kCabinetCopyFailed,
                          "files that no recorded installation lists are in the way and were not replaced:" + names);
        }
    }

    // Phase 2: extract into staging folders, record what is coming, put every file in place,
    // complete the registration, and only then commit.
    gCopyPhase = 2;
    m_state = CopyState::Extracting;
    std::vector<std::vector<std::string>> names(m_parts.size());
    std::vector<std::string> staging;
    std::vector<Move> moves;
    bool prepared = false;
    int r = ExtractAll(names, staging);
    TestStepPoint("extracted");
    // A cancel during extraction, or a pause followed by one, is honoured before anything is moved
    // into place.
    if (r == kCabinetOk && !KeepGoing())
        r = kCabinetCopyFailed;
    if (r == kCabinetOk && m_transaction) {
        std::vector<std::string> planned;
        for (size_t i = 0; i < m_parts.size(); ++i)
            for (const std::string& name : names[i])
                planned.push_back(WithoutSlash(m_parts[i].folder) + "/" + name);
        std::string error;
        // Set before Prepare, so that a Prepare which fails part-way is rolled back too.
        prepared = true;
        if (!m_transaction->Prepare(planned, error)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = error;
            r = kCabinetCopyFailed;
        }
        TestStepPoint("prepared");
    }
    if (r == kCabinetOk)
        r = PutInPlace(names, staging, moves);
    if (r == kCabinetOk) {
        m_state = CopyState::Finishing;
        // Raised to at least the total, so PercentDone reads 100 from here on.
        gProgressDone = std::max(gProgressDone.load(), gProgressTotal.load());
        // Published before Complete; the failure path below clears it again.
        gInstalledFiles = m_installed;
        std::string error;
        if (m_transaction && !m_transaction->Complete([this] { return KeepGoing(); }, error)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = error;
            r = kCabinetCopyFailed;
        }
        TestStepPoint("completed");
    }
    // The last point at which a cancel takes effect. Once TryCommit succeeds, RequestCancel
    // returns false and the run finishes.
    if (r == kCabinetOk && !TryCommit())
        r = kCabinetCopyFailed;
    if (r != kCabinetOk) {
        // Undone in reverse of the setup: first the transaction, then the moved files, the staging
        // folders and finally the created folders, deepest first.
        if (prepared)
            m_transaction->RollBack();
        RollBack(moves);
        gInstalledFiles.clear(); // nothing of this run is left for the clean-up at exit to remove
        for (const std::string& s : staging)
            RemoveRunWorkFolder(s);
        for (auto it = m_createdFolders.rbegin(); it != m_createdFolders.rend(); ++it)
            rmdir(it->c_str()); // only when empty: never anything of someone else
        std::string error;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            error = m_error;
        }
        TestStepPoint("rolled-back");
        // A stop is reported as interrupted or cancelled rather than with the last recorded error.
        return Finish(Stopped() ? CopyState::Aborted : CopyState::Failed, r,
                      Stopped() ? std::string(Interrupted() ? "interrupted" : "cancelled") : error);
    }
    if (m_transaction)
        m_transaction->Commit();
    for (const std::string& s : staging)
        RemoveRunWorkFolder(s);
    // Backups held the replaced files until the commit, and only now are they removed.
    for (const std::string& s : m_backupFolders)
        RemoveRunWorkFolder(s);
    Finish(CopyState::Done, kCabinetOk, {});
}

std::vector<std::string> CopyEngine::ForeignFiles(const std::vector<std::vector<CabinetEntry>>& entries) const
{
    std::vector<std::string> foreign;
    // Without a transaction there is no record of earlier files, so nothing is treated as foreign.
    if (!m_transaction)
        return foreign;
    const std::vector<std::string> earlier = m_transaction->EarlierFiles();
    const auto check = [&](const std::string& dest) {
        struct stat st {};
        // A path counts as foreign when it exists, is not a folder, is not listed by the earlier
        // installation, and has not already been reported.
        if (Exists(dest, st) && !S_ISDIR(st.st_mode) && std::find(earlier.begin(), earlier.end(), dest) == earlier.end()
            && std::find(foreign.begin(), foreign.end(), dest) == foreign.end())
            foreign.push_back(dest);
    };
    for (size_t i = 0; i < m_parts.size(); ++i)
        for (const CabinetEntry& e : entries[i])
            check(WithoutSlash(m_parts[i].folder) + "/" + e.name);
    // The transaction's own files are checked as well as the cabinets' destinations.
    for (const std::string& own : m_transaction->OwnFiles())
        check(own);
    return foreign;
}

int CopyEngine::ExtractAll(std::vector<std::vector<std::string>>& names,
                           std::vector<std::string>& staging)
{
    CabinetHooks hooks;
    hooks.keepGoing = [this] { return KeepGoing(); };
    hooks.bytesWritten = [](size_t n) { gProgressDone += n; };
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const CopyPart& part = m_parts[i];
        const std::string root = WithoutSlash(part.folder);
        // Captures root by value, because the same hooks object is reused for every part with
        // fileStarted replaced each time.
        hooks.fileStarted = [this, root](const CabinetEntry& e, const std::string&) {
            SetCurrent(root + "/" + e.name);
            TestStepPoint("extract");
        };
        // Folders made here are recorded, so that a failed run removes them again.
        if (!CreateFolderPath(root, &m_createdFolders)) {
            // errno is saved at once, before locking and building the message can change it.
            const int e = errno;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = "the folder " + root + " cannot be made: " + WriteErrorText(e);
            return kCabinetCopyFailed;
        }
        // One run at a time in a folder: another would take away or undo this one's files.
        auto folderLock = std::make_unique<RunLock>();
        if (const LockResult held = folderLock->TakeFolder(root); held != LockResult::Taken) {
            const int e = errno;
            std::lock_guard<std::mutex> lock(m_mutex);
            // Busy means another run holds the folder, which is reported and flagged in
            // gAnotherRunFound.
            if (held == LockResult::Busy) {
                gAnotherRunFound = true;
                m_error = "another installation is running in " + root + "; try again when it has finished";
            } else {
                m_error = "the folder " + root + " cannot be used: " + WriteErrorText(e);
            }
            return kCabinetCopyFailed;
        }
        // Held until Finish clears m_folderLocks, so the lock covers the moves and any rollback.
        m_folderLocks.push_back(std::move(folderLock));
        // What a run killed outright left here (its own work folders) goes now.
        for (std::string& left : RemoveDeadRunWorkFolders(root, true))
            m_leftovers.push_back(std::move(left));
        const std::string work = MakeRunWorkFolder(root, kStagingPrefix);
        // An empty path means no work folder could be made, and errno holds the reason.
        if (work.empty()) {
            const int e = errno;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = "no files can be written in " + root + ": " + WriteErrorText(e);
            return kCabinetCopyFailed;
        }
        staging.push_back(work);
        std::string error;
        // names[i] receives each relative name in cabinet order, and PutInPlace then walks those
        // names.
        if (const int r = ExtractCabinet(part.cabinet, work, hooks, names[i], &error);
            r != kCabinetOk) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = error;
            return r;
        }
    }
    return kCabinetOk;
}

int CopyEngine::PutInPlace(const std::vector<std::vector<std::string>>& names,
                           const std::vector<std::string>& staging, std::vector<Move>& moves)
{
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const std::string root = WithoutSlash(m_parts[i].folder);
        // Made on the first file of this part that replaces something, and only once per part.
        std::string backupFolder;
        for (const std::string& name : names[i]) {
            const std::string from = staging[i] + "/" + name;
            const std::string dest = root + "/" + name;
            // Each pass makes one attempt, and a Retry from the callback loops back here after
            // checking for a cancel again.
            for (;;) {
                TestStepPoint("move");
                if (!KeepGoing())
                    return kCabinetCopyFailed;
                std::string problem, why;
                const size_t slash = name.rfind('/');
                struct stat st {};
                if (slash != std::string::npos &&
                    !CreateFoldersBelow(root, name.substr(0, slash), &m_createdFolders,
                                        m_parts[i].followOwnLinks, &why)) {
                    problem = "its folder cannot be made: " + why;
                } else if (Exists(dest, st) && S_ISDIR(st.st_mode)) {
                    problem = "a folder of that name is in the way";
                } else {
                    Move move{dest, {}};
                    bool ok = true;
                    if (Exists(dest, st)) {
                        // The earlier file is kept aside until the whole run has succeeded.
                        if (backupFolder.empty()) {
                            backupFolder = MakeRunWorkFolder(root, kBackupPrefix);
                            if (!backupFolder.empty())
                                m_backupFolders.push_back(backupFolder);
                        }
                        move.backup = backupFolder.empty() ? std::string()
                                                           : backupFolder + "/" + name;
                        // The earlier file is moved aside before the new one takes its place. When
                        // no backup folder could be made, the replacement is refused.
                        ok = !move.backup.empty() && CreateParentFolders(move.backup) &&
                             MoveFile(dest, move.backup);
                    }
                    if (ok && MoveFile(from, dest)) {
                        moves.push_back(move);
                        m_installed.push_back(dest);
                        break;
                    }
                    // errno is taken before the backup is moved back, since that move could change
                    // it.
                    const int e = errno;
                    // When the new file could not be moved in, the earlier file goes back to its
                    // place.
                    if (ok && !move.backup.empty())
                        MoveFile(move.backup, dest);
                    problem = "it cannot be replaced: " + WriteErrorText(e);
                }
                std::string folder, file;
                SplitPath(dest, folder, file);
                CopyErrorChoice choice = CopyErrorChoice::Abort;
                // After IgnoreAll the user is not asked again, and without an error callback the
                // choice stays Abort.
                if (m_ignoreAll)
                    choice = CopyErrorChoice::IgnoreAll;
                else if (m_onError)
                    choice = m_onError(file, folder);
                if (choice == CopyErrorChoice::Retry)
                    continue;
                if (choice == CopyErrorChoice::Abort) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_error = dest + " cannot be written: " + problem;
                    return kCabinetCopyFailed;
                }
                m_ignoreAll = m_ignoreAll || choice == CopyErrorChoice::IgnoreAll;
                break; // skipped: counted, not listed
            }
        }
    }
    return kCabinetOk;
}

void CopyEngine::RollBack(std::vector<Move>& moves)
{
    bool restored = true;
    // Undone in reverse order of the moves: each new file is removed, and its earlier file, if
    // there was one, is moved back.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        unlink(it->dest.c_str());
        if (!it->backup.empty() && !MoveFile(it->backup, it->dest))
            restored = false;
    }
    moves.clear();
    m_installed.clear();
    // A file that could not be put back stays in its backup folder rather than being lost; the
    // next run puts it back when its place is still empty.
    for (const std::string& s : m_backupFolders)
        restored ? RemoveRunWorkFolder(s) : ReleaseRunWorkFolder(s);
}
