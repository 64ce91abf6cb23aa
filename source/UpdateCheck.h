#pragma once
// The update check without windows: reading the two files of the update server and deciding what
// to do with what they announce. The main window fetches the files, asks and posts the download
// (MainFrameUpdateCheck.cpp).
//
// Server files (below the update server's address):
//   application_version.txt  "major;minor", e.g. "2;11"; anything after a field's digits is
//                            ignored; without ";" the minor version is 0
//   iconset_versions.txt     one line per set: "family;set;archive;version;subversion"; lines with
//                            another number of fields, or an empty family, set or archive, are
//                            skipped
// In both files "\" directly before a separator keeps the separator in the field.

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

inline constexpr const char* kApplicationVersionPath = "/quillora/updates/application_version.txt";
inline constexpr const char* kIconSetVersionsPath = "/quillora/updates/iconset_versions.txt";

/// The number at the start of a field as "%d" reads it: leading blanks, a sign, then digits;
/// 0 when the field does not start with a number. Clamped to the range of int.
int ReadLeadingInteger(const wxString& field);

/// The application version the server offers.
struct ServerVersion {
    int major = 0;
    int minor = 0;
    /// major x 100 + minor, the form the program's own version kApplicationVersion has.
    int64_t Number() const { return int64_t(major) * 100 + minor; }
};

/// Reads application_version.txt.
ServerVersion ParseApplicationVersion(const wxString& text);

/// One icon set of iconset_versions.txt, its fields as the server wrote them.
struct IconSetVersion {
    wxString family;
    wxString set;
    wxString archive;
    int version = 0;
    int subversion = 0;
};

/// Reads iconset_versions.txt: the usable lines in the order of the file.
std::vector<IconSetVersion> ParseIconSetVersions(const wxString& text);

/// The sets to download: family + "\" + set and the archive name of every listed set for which
/// `isOlder(family, set, version, subversion)` holds (a set that is not installed counts as
/// older), in the order of the list.
struct IconSetUpdates {
    std::vector<wxString> folders;
    std::vector<wxString> archives;
};
using IconSetOlderTest = std::function<bool(const wxString&, const wxString&, int32_t, int32_t)>;
IconSetUpdates SelectIconSetUpdates(const std::vector<IconSetVersion>& sets, const IconSetOlderTest& isOlder);

/// What the check does once it knows what is new.
enum class UpdateAction {
    Nothing,   ///< end silently
    Download,  ///< download what the flags say, without asking
    Ask,       ///< ask `text`; only Yes downloads what the flags say
    UpToDate,  ///< tell the user that everything is up to date (`text`)
};

struct UpdateDecision {
    UpdateAction action = UpdateAction::Nothing;
    bool application = false;  ///< the application is to be downloaded
    bool iconSets = false;     ///< icon-set archives are to be downloaded
    wxString text;             ///< the question or message (translated)
    long style = 0;            ///< its message-box style
};

/// The decision: an automatic check with either auto-update option on downloads whatever is new
/// without asking; otherwise the user is asked (an automatic check asks only when icon sets are
/// new), and a manual check with nothing new says so. `iconSetCount` is the number of sets found.
UpdateDecision DecideUpdates(bool automatic, bool autoApplication, bool autoIconSets, const ServerVersion& server,
                             int iconSetCount);
