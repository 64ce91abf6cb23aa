#pragma once
// Temporary files nothing planted beforehand can redirect: every one is created new and private
// (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600) under a name no one can predict, and a file that
// replaces a target does so in one rename, so the target is always the old file or the new one.

#include <wx/string.h>

#include <cstddef>

namespace platform {

/// Creates a new file in the folder named prefix + 12 random letters and digits + suffix,
/// exclusively and without following links (mode 0600); a name that is taken is never opened, a
/// new one is drawn. Returns the open descriptor (the caller closes it) and stores the path, or
/// -1 with errno set.
int CreateExclusiveFile(const wxString& folder, const wxString& prefix, const wxString& suffix, wxString& path);

/// True when fileName is a name TemporaryFile gives to the temporary files of targetName:
/// "." + targetName + "." + 12 letters and digits + ".part".
bool IsTemporaryNameOf(const wxString& fileName, const wxString& targetName);

/// Removes what earlier writes of the target left behind when they were killed: the regular
/// files of this user beside it that carry its temporary names (links are removed, never
/// followed). Returns how many were removed.
size_t RemoveLeftoverTemporaries(const wxString& target);

/// Where a TemporaryFile is made.
enum class TemporaryPlace {
    /// Beside the target (documents, caches: their next save removes what a killed one left).
    BesideTarget,
    /// A run's output: inside the current run's work folder in the target's folder
    /// (RunWorkFolders::In), where the next run finds it when the run was killed; beside the
    /// target when no run lives.
    RunWorkFolder,
};

/// A file that replaces a target whole: made with CreateExclusiveFile beside the target (or in the
/// run's work folder next to it), written, then renamed over the target in one step by Commit.
/// Removed when the object goes away uncommitted.
class TemporaryFile {
public:
    /// Makes the temporary file; IsOk() tells whether that worked (Error() holds errno if not).
    /// With syncToDisk, Commit flushes the data and the rename to disk (for documents).
    explicit TemporaryFile(const wxString& target, bool syncToDisk = false,
                           TemporaryPlace place = TemporaryPlace::BesideTarget);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    /// The open descriptor, -1 once closed or when the file could not be made.
    int Descriptor() const { return m_fd; }
    /// The temporary file's path; empty when it could not be made.
    const wxString& Path() const { return m_path; }
    const wxString& Target() const { return m_target; }
    /// The errno of the last failure (0 when none).
    int Error() const { return m_error; }

    /// Writes every byte through the descriptor; false on a short write or error.
    bool Write(const void* data, size_t size);
    /// Closes the descriptor, for files that are then written by name (by another library or
    /// program); the file stays this object's and is still removed unless committed.
    bool CloseDescriptor();
    /// Closes the file, gives it the mode (kKeepMode: the target's permission bits when the
    /// target exists, else 0666 less the umask) and renames it over the target. False, target
    /// untouched and the temporary file removed, on any failure.
    static constexpr int kKeepMode = -1;
    bool Commit(int mode = kKeepMode);

private:
    bool Fail(int error);

    wxString m_target;
    wxString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_sync = false;
    bool m_committed = false;
};

/// Renames the file to its name with the suffix added ("x.conf" -> "x.conf.unreadable"), or,
/// where a file of that name is there already, with "-2", "-3", ... after the suffix: a file kept
/// aside is never replaced. Returns the new path; empty (errno set) when the file stays where it
/// is.
wxString SetAsideFile(const wxString& path, const wxString& suffix);

/// The process's file-creation mask, read without changing it (so it is safe beside threads).
unsigned CurrentUmask();

}  // namespace platform
