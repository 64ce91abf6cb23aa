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

/// Removes the run folders (TempFolder with ownedByRun) that killed runs left in the parent: a
/// folder of this user named prefix + process id + "-" + six characters whose process no longer
/// runs and whose lock nobody holds. Folders of the older form without a process id (prefix + six
/// characters) go once they are a day old and unlocked. Links are never followed. Returns how
/// many folders were removed.
size_t RemoveDeadRunFolders(const wxString& parent, const wxString& prefix);

}  // namespace platform
