#pragma once
// The program's options in the configuration store: the option table (key, global, kind, default,
// when it is written), loading at start-up, the external tools, the folders the main window sets
// up, the recent colours, and writing everything back at exit.
//
// Storage forms: booleans and integers as numbers, text as text, a colour as the integer
// red + green x 256 + blue x 65536 (alpha is not stored; a colour read back is opaque).
// Reading never changes a global when the key is missing or does not hold the wanted type.

#include <wx/colour.h>
#include <wx/string.h>

#include <variant>
#include <vector>

class wxConfigBase;

/// Where an option lives while the program runs.
using OptionGlobal = std::variant<bool*, int*, wxString*, wxColour*>;
/// The default an option is given before its key is read; monostate: no default, the global
/// keeps what it holds.
using OptionDefault = std::variant<std::monostate, bool, int, wxString, wxColour>;

/// One row of the option table.
struct OptionEntry {
    const char* key;  ///< e.g. "Options/IconDisplaySize"
    OptionGlobal global;
    OptionDefault defaultValue;
    bool writtenAtExit;  ///< false for the options only the preferences store
};

/// The options in the order they are read at start-up (the tool paths are not in it; see
/// LocateExternalTools).
const std::vector<OptionEntry>& OptionTable();

/// The keys written at exit, in the order they are written (options, then tool paths).
const std::vector<const char*>& ExitWriteOrder();

/// A colour in its stored form, and back (opaque).
long ColourToStoredInt(const wxColour& colour);
wxColour ColourFromStoredInt(long value);

/// Gives every option of the table its default and then reads its stored value.
void LoadOptions(wxConfigBase& config);

/// Reads the stored tool paths; a path that does not name an existing file is searched again.
/// Fills the availability flags, the editor lists and the default editor.
void LocateExternalTools(wxConfigBase& config);

/// Sets up the folder globals (collections, local and user data, palettes, image cache, stock and
/// custom icon roots), creates the folders that are derived, and writes "Folders/ImageCache" and
/// the icon roots that were derived. A stored icon root is used as it stands.
void SetUpProgramFolders(wxConfigBase& config);

/// Reads "Persistent_Options/RecentColors/..." into gRecentColors (appended); an entry that is
/// missing or unreadable is kept as an invalid colour so that the numbering holds.
void ReadRecentColours(wxConfigBase& config);

/// Writes the option of the table with that key from its global and flushes the store; false for
/// a key the table does not hold.
bool WriteOptionNow(wxConfigBase& config, const char* key);

/// Writes the options, the tool paths, the three folders and the recent colours, in this order,
/// and flushes the store.
void WriteOptionsAtExit(wxConfigBase& config);
