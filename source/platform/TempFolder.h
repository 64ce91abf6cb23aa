#pragma once
// A private work folder (mode 0700, made with mkdtemp) that is removed with everything in it
// when the object goes away.
//
// A run's work folder can be marked as the run's own: its name carries the process id and the
// folder stays locked (flock) while the object lives. A later run that finds such a folder whose
// process is gone and whose lock is free knows that its run was killed, and removes it with
// RemoveDeadRunFolders; the folders of live runs are never touched.

#include <wx/string.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

class TempFolder {
public:
    /// Makes parent/prefix + six random characters (with ownedByRun: parent/prefix + process id
    /// + "-" + six random characters, locked until the object goes away); the parent is created
    /// when missing. IsValid() tells whether that worked.
    TempFolder(const wxString& parent, const wxString& prefix, bool ownedByRun = false);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    /// The folder's path without a trailing separator; empty when it could not be made.
    const wxString& Path() const { return m_path; }

private:
    wxString m_path;
    int m_lock = -1;
};

/// Removes the folder with everything in it, links never followed, as quickly as the file system
/// allows; true when it is gone.
bool RemoveTree(const std::filesystem::path& folder);

/// Removes the run folders (TempFolder with ownedByRun) that killed runs left in the parent: a
/// folder of this user named prefix + process id + "-" + six characters whose process no longer
/// runs and whose lock nobody holds. Folders of the older form without a process id (prefix + six
/// characters) go once they are a day old and unlocked. Links are never followed. Returns how
/// many folders were removed.
size_t RemoveDeadRunFolders(const wxString& parent, const wxString& prefix);

/// The hidden work folders a run keeps in the folders it writes its output files to: one run
/// folder (TempFolder with ownedByRun, "<prefix><process id>-<six characters>") per folder, made
/// on first use after the folders that killed runs left there were removed (RemoveDeadRunFolders).
/// Output files are written inside it (TemporaryPlace::RunWorkFolder) and renamed into place on the
/// same file system, so what a run killed outright leaves behind carries its owner: the next run
/// into that folder removes it, and never what a live run is still writing.
///
/// While the object lives it is the process's current run (the first of several at once); its
/// folders go with it. In may be called from several threads.
class RunWorkFolders {
public:
    explicit RunWorkFolders(const wxString& prefix = ".quillora-");
    ~RunWorkFolders();
    RunWorkFolders(const RunWorkFolders&) = delete;
    RunWorkFolders& operator=(const RunWorkFolders&) = delete;

    /// The run's work folder in an existing folder (which is never created here), or the folder
    /// itself when it is one of the run's work folders; empty, with errno set, when the folder is
    /// missing or the work folder cannot be made.
    wxString In(const wxString& folder);

    /// The current run, nullptr when none lives.
    static RunWorkFolders* Current();

private:
    wxString m_prefix;
    std::mutex m_mutex;
    std::map<wxString, std::unique_ptr<TempFolder>> m_folders;
    bool m_current = false;
};

}  // namespace platform
