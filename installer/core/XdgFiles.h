#pragma once
// The freedesktop.org forms of the installer's shell integration: desktop entries (menu entries
// and the desktop shortcut), the shared-mime-info package of the collection document type, the
// standard XDG folders they go to, and the helper programs that refresh the user's databases.
// Helper programs are started with an argument vector, never through a shell; a missing one is
// not an error.

#include <string>
#include <vector>

/// The MIME type of collection documents (".vmicp").
extern const char* const kCollectionMimeType;

/// What a desktop entry starts: either a program with its arguments or an address opened with
/// the user's browser.
struct DesktopEntry {
    std::string name;
    std::string comment;
    std::vector<std::string> command; ///< program path and arguments; "%f" stays a field code
    std::string workingFolder;
    std::string icon;                 ///< absolute path or theme name; empty for none
    std::string categories;           ///< "Graphics;" ...
    std::string mimeType;             ///< "type/subtype;" or empty
    bool terminal = false;
};

/// One argument of an Exec line: always double-quoted, with the characters the desktop entry
/// format reserves escaped, "%" doubled unless the argument is a field code such as "%f".
std::string QuoteExecArgument(const std::string& argument);
/// The text of a desktop entry file (UTF-8, one [Desktop Entry] group).
std::string FormatDesktopEntry(const DesktopEntry& entry);
/// The shared-mime-info package that declares kCollectionMimeType with its pattern and root element.
std::string FormatCollectionMimePackage(const std::string& description);

/// Writes `text` as the whole of `path` with `mode` (see ReplaceFileWhole: the old file or the new one,
/// never a part; a final link is replaced, not followed).
bool WriteTextFile(const std::string& path, const std::string& text, unsigned mode);

/// $XDG_DATA_HOME/applications (where the menu entries go).
std::string ApplicationsFolder();
/// $XDG_DATA_HOME/mime/packages (where the user's MIME packages go).
std::string MimePackagesFolder();
/// $XDG_DATA_HOME/icons/hicolor (where the program's and its document type's icons go).
std::string IconThemeFolder();
/// The name of the program's icon in the icon theme.
extern const char* const kApplicationIconName;
/// The path of the collection document type's MIME package.
std::string CollectionMimePackagePath();
/// The user's desktop folder as `xdg-user-dir DESKTOP` reports it, else $HOME/Desktop; empty when
/// that folder does not exist.
std::string DesktopFolder();

/// Runs `argv` (argv[0] searched in PATH) with no input and waits for it. Its standard output is
/// stored in `output` when given, else discarded; standard error is discarded. The exit status, or
/// -1 when the program cannot be started.
int RunTool(const std::vector<std::string>& argv, std::string* output = nullptr);
/// Rebuilds the user's MIME database (update-mime-database) and the desktop entries' MIME cache
/// (update-desktop-database) after entries were added or removed.
void RefreshDesktopDatabases();
