#pragma once
// The work of the copy page without a window: the payload cabinets are extracted on a worker
// thread, each into a private staging folder inside its destination, and only when every file of
// every cabinet is there are they moved into place. Files they replace are kept aside until the
// end, so a run that fails or is cancelled removes what it created, puts back what it replaced and
// leaves an earlier installation working. The wizard's copy page and the quiet mode both start the
// engine and poll it.

#include "core/Cabinet.h"
#include "core/RunLock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// 0 before the copy page first runs, 1 while the cabinets are checked, 2 while they are
/// extracted and moved into place, 3 when the work has finished (or failed).
extern std::atomic<int> gCopyPhase;
/// The user asked to abort; the worker stops at the next file or write.
extern std::atomic<bool> gAbortRequested;
/// Bytes extracted so far and the amount that counts as 100 %.
extern std::atomic<uint64_t> gProgressDone;
extern std::atomic<uint64_t> gProgressTotal;

/// One cabinet and the folder it is extracted into.
struct CopyPart {
    CabinetSource cabinet;
    std::string folder;
    /// Folders below `folder` may be links the user set up in their home (UserOwnLink).
    bool followOwnLinks = false;
};

/// What an installation records around the moment its files go into place. The engine calls
/// Prepare before it moves the first file (the record then already names every file the run may
/// leave, so an uninstallation finds them whenever the run stops), Complete once every file is
/// in place (uninstaller, registration, menu entries, final record), then Commit; after a failure
/// or a cancel at any point it calls RollBack, which undoes what Prepare and Complete did. Prepare
/// and Complete return false (with `error`) when the installation cannot be recorded.
class InstallTransaction {
public:
    virtual ~InstallTransaction() = default;
    virtual bool Prepare(const std::vector<std::string>& files, std::string& error) = 0;
    /// `keepGoing` is false once the run was cancelled; Complete then stops between its steps.
    virtual bool Complete(const std::function<bool()>& keepGoing, std::string& error) = 0;
    virtual void Commit() = 0;
    virtual void RollBack() = 0;
    /// The files any earlier installation recorded; a file in the way that is not among them
    /// belongs to someone else and is replaced only when the user agrees.
    virtual std::vector<std::string> EarlierFiles() { return {}; }
    /// The files the installation writes beside the payload (its uninstaller, menu and desktop
    /// entries, document type): like the payload's, one of them found in the way that no earlier
    /// installation recorded is someone else's.
    virtual std::vector<std::string> OwnFiles() { return {}; }
};

enum class CopyState { Idle, Checking, Extracting, Finishing, Done, Failed, Aborted };

/// What the caller decides when an extracted file cannot be put in place.
enum class CopyErrorChoice { Retry, Abort, Ignore, IgnoreAll };

/// A snapshot for the page's timer and the quiet mode.
struct CopyStatus {
    CopyState state = CopyState::Idle;
    uint64_t done = 0;
    uint64_t total = 0;
    std::string currentFile;   ///< name of the file being extracted
    std::string currentFolder; ///< its destination folder
    int result = 0;            ///< a CabinetResult once the state is Failed or Aborted
    std::string error;         ///< what went wrong, for the log or the error page
};

class CopyEngine {
public:
    /// Asked on the worker thread when the extracted file `file` cannot be put into `folder`.
    /// Without a handler the run fails (quiet mode: nothing half-installed, exit code 1).
    using ErrorHandler = std::function<CopyErrorChoice(const std::string& file,
                                                       const std::string& folder)>;

    /// Asked on the worker thread, before anything is written, with the existing files the run
    /// would replace that no earlier installation recorded (only with a transaction): true
    /// replaces them. Without a handler the run fails naming them.
    using ForeignFilesHandler = std::function<bool(const std::vector<std::string>& files)>;

    explicit CopyEngine(std::vector<CopyPart> parts);
    /// Asks a running worker to stop and waits for it.
    ~CopyEngine();
    CopyEngine(const CopyEngine&) = delete;
    CopyEngine& operator=(const CopyEngine&) = delete;

    /// The recording of the installation, run on the worker thread (see InstallTransaction).
    void SetTransaction(std::shared_ptr<InstallTransaction> transaction) { m_transaction = std::move(transaction); }
    void SetErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }
    void SetForeignFilesHandler(ForeignFilesHandler handler) { m_onForeign = std::move(handler); }

    /// Clears gAbortRequested and the progress, then starts the worker thread.
    void Start();
    /// Sets gAbortRequested; the worker rolls back and ends in the Aborted state. False when it
    /// came too late: the installation had already been completed and is kept.
    bool RequestCancel();
    /// Holds the worker at its next file or write (while the page asks whether to abort) and lets
    /// it go on; a cancel request also releases it.
    void Pause();
    void Resume();
    /// Waits for the worker (also before any clean-up of the caller).
    void Wait();
    /// Start and Wait; returns the final status.
    CopyStatus Run();

    CopyStatus Poll() const;
    /// Done of total in per cent, clamped to 0..100.
    int PercentDone() const;
    /// The files put in place by a successful run (also copied into gInstalledFiles).
    const std::vector<std::string>& InstalledFiles() const { return m_installed; }
    /// The work folders of killed runs that this run removed (read once the worker has ended).
    const std::vector<std::string>& RemovedLeftovers() const { return m_leftovers; }

private:
    struct Move;
    void Work();
    /// Existing files at the destinations of `entries` (per part) and at the transaction's own
    /// files that no earlier installation recorded.
    std::vector<std::string> ForeignFiles(const std::vector<std::vector<CabinetEntry>>& entries) const;
    int ExtractAll(std::vector<std::vector<std::string>>& names, std::vector<std::string>& staging);
    int PutInPlace(const std::vector<std::vector<std::string>>& names,
                   const std::vector<std::string>& staging, std::vector<Move>& moves);
    void RollBack(std::vector<Move>& moves);
    void SetCurrent(const std::string& path);
    void Finish(CopyState state, int result, const std::string& error);
    bool Stopped() const;
    /// Under the cancel lock: false when a cancel arrived; otherwise the run is committed and a
    /// later cancel is refused.
    bool TryCommit();
    /// Waits while paused; false once a cancel was requested.
    bool KeepGoing();

    std::vector<CopyPart> m_parts;
    std::shared_ptr<InstallTransaction> m_transaction;
    ErrorHandler m_onError;
    ForeignFilesHandler m_onForeign;
    std::thread m_worker;
    std::atomic<CopyState> m_state{CopyState::Idle};
    mutable std::mutex m_mutex; // guards the texts below
    std::string m_currentFile;
    std::string m_currentFolder;
    std::string m_error;
    int m_result = 0;
    std::vector<std::string> m_installed;
    std::vector<std::string> m_createdFolders; // in creation order
    std::vector<std::string> m_backupFolders;  // files replaced by this run, until it succeeds
    std::vector<std::string> m_leftovers;
    std::vector<std::unique_ptr<RunLock>> m_folderLocks; // the destination folders, while it works
    bool m_ignoreAll = false;
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseChanged;
    bool m_paused = false;
    bool m_committed = false;
};
