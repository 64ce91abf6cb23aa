#pragma once
// Recovery copies: when the program is asked to end (end of session, kill) while collections hold
// unsaved changes, each is written as a copy into a private folder of the user's data folder,
// never over the user's files; the next start offers to reopen them.

#include <wx/string.h>

#include <vector>

class IconCollection;

/// One recovered document: its copy, the file it belongs to (empty for a document never saved)
/// and the name its page showed.
struct RecoveryEntry {
    wxString copyPath;
    wxString originalPath;
    wxString documentName;
};

/// The folder of the copies: gUserDataFolder + "Recovery".
wxString RecoveryFolder();

/// Writes a copy of each collection into the folder (made 0700 when missing) under a new name and
/// adds it to the folder's list, after entries already there. Returns how many were written.
size_t WriteRecoveryCopies(const std::vector<const IconCollection*>& collections, const wxString& folder);

/// The entries of the folder's list whose copies exist, in the order they were written.
std::vector<RecoveryEntry> ReadRecoveryList(const wxString& folder);

/// Removes the copies of the list and the list.
void RemoveRecoveryCopies(const wxString& folder);
