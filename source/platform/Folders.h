#pragma once
// The program's folders after the XDG base directory rules, set explicitly (the toolkit's
// standard paths are not used). XDG_DATA_HOME, XDG_CACHE_HOME, XDG_CONFIG_HOME and
// XDG_DOCUMENTS_DIR are honoured when they hold absolute paths.

#include <wx/string.h>

namespace platform {

/// The user's home folder ($HOME, else the password database).
wxString HomeFolder();

/// Per-user data folder: $XDG_DATA_HOME/Velmora/Quillora/ (default ~/.local/share), ends with '/'.
wxString UserDataFolder();

/// Thumbnail image cache: $XDG_CACHE_HOME/Velmora/Quillora/ImageCache/ (default ~/.cache), ends
/// with '/'.
wxString ImageCacheFolder();

/// The user's documents folder: $XDG_DOCUMENTS_DIR, else its entry in
/// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents. No trailing separator.
wxString DocumentsFolder();

/// The user's configuration file: $XDG_CONFIG_HOME/Velmora/Quillora.conf (default ~/.config).
wxString UserConfigFile();

/// The machine-wide configuration file, read only: /etc/xdg/Velmora/Quillora.conf.
wxString GlobalConfigFile();

}  // namespace platform
