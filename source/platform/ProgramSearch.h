#pragma once
// Where outside programs are looked for: the folders of PATH in their order, then the usual
// install places /usr/local/bin, /usr/bin and /snap/bin, then the launchers exported by Flatpak
// (the user's and the system's).

#include <wx/string.h>

#include <vector>

namespace platform {

/// True when an executable regular file is at the path (symbolic links followed).
bool IsExecutableFile(const wxString& path);

/// The folders searched, in order, without duplicates.
std::vector<wxString> ProgramSearchFolders();

/// The first executable file named like one of the names (tried in the given order within each
/// folder), searching the folders in order; empty when there is none.
wxString FindProgram(const std::vector<wxString>& names);

}  // namespace platform
