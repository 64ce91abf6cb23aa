#pragma once
// The configuration store: a wxFileConfig over the user's file (UserConfigFile, created with
// mode 0600) with the machine-wide file (GlobalConfigFile) as a read-only fallback. Keys are
// group paths and value names joined by "/", e.g. "Options/ApplicationLanguage".
//
// The toolkit's store stops on a failed check at a value without a name, reports other lines it
// cannot read one by one, frees nested groups by recursion and reads a long file slowly; the
// files are looked at before it reads them, so a damaged file never stops a start.

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class wxFileConfig;

namespace platform {

/// Largest settings file read; a larger one is no settings file (real ones are a few kilobytes).
inline constexpr size_t kMaxConfigFile = size_t(1) << 20;
/// Deepest group path a settings line may name ("[a/b/c]" is 3 deep).
inline constexpr int kMaxConfigGroupDepth = 16;

/// Whether the store reads the line (no line break in it) as it stands: a blank or comment line,
/// a group line "[path]" whose path is at most kMaxConfigGroupDepth deep, followed by nothing but
/// spaces, tabs and a comment, or "name=value" with a value the store reads without a complaint
/// (no backslash at its end; between quotes, no quote before the last character) and a
/// name that is not empty once trimmed and unescaped.
bool IsReadableConfigLine(std::string_view line);

/// What CleanConfigText changed.
struct ConfigTextRepair {
    size_t droppedLines = 0;    ///< lines the store cannot read, left out
    size_t mergedGroups = 0;    ///< group lines naming a group named before: their lines joined the first
    size_t repeatedValues = 0;  ///< values named again later in their group: only the last is kept
    bool reencoded = false;     ///< the text was not UTF-8: it is taken as the store decodes it
    bool Changed() const { return droppedLines || mergedGroups || repeatedValues || reencoded; }
};

/// Makes text what the toolkit's store reads without a failed check or a complaint, judged as the
/// store reads the whole file: the text is decoded as the store decodes it (UTF-8, else by its
/// byte-order mark or as Latin-1) and kept in UTF-8; lines IsReadableConfigLine refuses, lines
/// holding a zero character or starting with a space beyond ASCII or a byte-order mark, group lines
/// with a "." or ".." part and values named "!..." or with a "/" in the name are left out; a group named again (names compare as the store
/// compares them, without regard to case) has its lines joined to its first section; of a value
/// named more than once in its group only the last, the one the store reads, is kept. Lines end at
/// "\n", "\r\n" or "\r"; when anything changed the text is rewritten with "\n".
ConfigTextRepair CleanConfigText(std::string& text);

/// Receives the message that the settings were not saved.
using UnsavedSettingsSink = std::function<void(const wxString& message)>;

/// A new configuration store; the caller owns it (the program keeps it in gConfig). The user's
/// configuration folder is created when missing. Write values the program stores "at once" and
/// then call Flush(). A user's file holding lines the store cannot read is rewritten without
/// them, the file as it was kept beside it with ".unreadable" added to its name (".unreadable-2",
/// ... where that name is taken: nothing kept aside is replaced); one larger than kMaxConfigFile,
/// or whose text as the store reads it (in UTF-8) would be, is renamed so and not read; a
/// machine-wide file that cannot be read as it stands is not used. problem (when given) receives a
/// message saying what was done, empty when nothing was. The store writes the user's file only
/// within kMaxConfigFile: the first Flush that would write more writes nothing and says so on
/// standard error and to sayUnsaved (when given), once.
wxFileConfig* CreateConfigStore(wxString* problem = nullptr, UnsavedSettingsSink sayUnsaved = {});

/// A store with the values of both files that writes nothing back: changes stay in memory
/// (command-line runs, which must leave the user's settings as they are). Lines the store cannot
/// read, and files larger than kMaxConfigFile (read as the store reads them), are left out;
/// problem (when given) says so.
wxFileConfig* CreateReadOnlyConfigStore(wxString* problem = nullptr);

}  // namespace platform
