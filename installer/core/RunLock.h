#pragma once
// What keeps installer runs apart: a lock one run holds while it works (two runs for the same
// user, or into the same folder, would undo each other's files), and the hidden work folders a run
// keeps beside the folders it installs into. A work folder's name carries the id of the process
// that made it and the folder stays locked (flock) while that process lives, so a later run that
// finds one whose process is gone and whose lock is free knows that its run was killed and removes
// it; the folders of a live run are never touched. The system lets go of every lock when a process
// ends in any way, a hard kill included.

#include <atomic>
#include <string>
#include <vector>

enum class LockResult { Taken, Busy, Failed };

/// One lock of a run, released when the object goes away.
class RunLock {
public:
    RunLock() = default;
    ~RunLock() { Release(); }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    /// Takes the lock file `file`, making it and its missing folders; Busy when another run holds
    /// it. The file and the folders made for it are removed again on Release.
    LockResult TakeFile(const std::string& file);
    /// Locks the existing folder `folder` itself; Busy when another run holds it.
    LockResult TakeFolder(const std::string& folder);
    bool Held() const { return m_fd >= 0; }
    void Release();

private:
    int m_fd = -1;
    std::string m_file;
    std::vector<std::string> m_createdFolders; ///< outermost first
};

/// Set when this run found another one at work and stopped without touching anything.
extern std::atomic<bool> gAnotherRunFound;

/// The lock file that keeps two installations of one user (one settings folder) apart.
std::string SettingsLockFile();

/// A new work folder "<parent>/<prefix><process id>-XXXXXX" (mode 0700), locked until it is
/// removed with RemoveRunWorkFolder or the process ends; empty (errno set) when it cannot be made.
std::string MakeRunWorkFolder(const std::string& parent, const char* prefix);
/// Removes a folder MakeRunWorkFolder made, with everything in it (links are not followed), and
/// lets go of its lock.
void RemoveRunWorkFolder(const std::string& folder);
/// Lets go of the lock of a work folder that stays (what it holds could not be put back); a later
/// run puts back what it can and removes it.
void ReleaseRunWorkFolder(const std::string& folder);

/// The prefixes of the installer's work folders: files being extracted, and files kept aside while
/// they are replaced.
extern const char* const kStagingPrefix;
extern const char* const kBackupPrefix;

/// Removes from `parent` the installer's work folders whose run is gone: a folder of this user
/// named kStagingPrefix or kBackupPrefix + process id + "-" + six characters whose process no longer
/// runs and whose lock nobody holds, or one of the older form without a process id once it is a
/// day old and unlocked. With `putBack`, a file kept aside in a backup folder whose place is empty
/// is first moved back there (the file a killed run had taken away and not yet replaced). Links are
/// never followed. Returns the folders removed.
std::vector<std::string> RemoveDeadRunWorkFolders(const std::string& parent, bool putBack);
/// What a run tells the user about a work folder of a killed run that it removed.
std::string LeftoverRemovedText(const std::string& folder);
