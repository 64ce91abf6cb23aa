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
/// adds it to the folder's list, after entries already there; the list is changed under a lock, so
/// instances ending at once keep each other's entries. Nothing is written into a folder that is a
/// link, belongs to another user or others may write into. Returns how many were written.
size_t WriteRecoveryCopies(const std::vector<const IconCollection*>& collections, const wxString& folder);

/// The entries of the folder's list whose copies exist, in the order they were written. Only copies
/// named as the program names them, regular files of the user, count; a folder refused as by
/// WriteRecoveryCopies has none. A list that cannot be read (damaged, or refused as any XML
/// document nested too deeply) is renamed to "recovery.xml.unreadable" in the folder (numbered,
/// "recovery.xml.unreadable-2" ..., where one is kept already), so that it stops no later start; setAside (when given) then receives a message saying so and why, and
/// there are no entries.
/// When no instance is writing copies, the copies no list names (and temporary files of copies
/// and of the list) are removed first: an end killed while it wrote them left them behind.
std::vector<RecoveryEntry> ReadRecoveryList(const wxString& folder, wxString* setAside = nullptr);

/// Renames the entry's copy, which cannot be opened, to its name with ".unreadable" added (or
/// numbered, as platform::SetAsideFile does, where that name is taken), where
/// no start opens or removes it and the user can still look at it; its line of the list goes with
/// the others (RemoveRecoveryCopies). Returns the new path, empty when the copy could not be
/// renamed (it then stays in the list).
wxString SetAsideRecoveryCopy(const RecoveryEntry& entry);

/// Removes the given entries' copies and their lines of the list (the list with its last line);
/// entries added since they were read stay.
void RemoveRecoveryCopies(const wxString& folder, const std::vector<RecoveryEntry>& entries);
