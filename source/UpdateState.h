#pragma once
// What the update check found and decided, read by the update download after the check has
// posted its command; and where the update server is. Everything here lives on the GUI thread.
// The automatic-check flag gAutoUpdateCheck is declared in Startup.h: the start-up command sets
// it, the check clears it when it ends without posting, the download when it ends.

#include <vector>

#include <wx/string.h>

/// The application's own version, major x 100 + minor: 2.10.
inline constexpr int kApplicationVersion = 210;

/// The application's update program is to be downloaded.
extern bool gUpdateApplication;
/// Icon-set archives are to be downloaded.
extern bool gUpdateIconSets;
/// The number of entries in each of the two lists below.
extern int gIconSetUpdateCount;
/// family + "\" + set of every icon set to update, relative to the stock icons root, in the order
/// of the server's list. The server's text as it stands: check it before it names a folder.
extern std::vector<wxString> gIconSetUpdateFolders;
/// The archive file name of every icon set to update, parallel to gIconSetUpdateFolders.
extern std::vector<wxString> gIconSetUpdateArchives;

/// Clears both flags, the count and the lists.
void ResetUpdateState();

/// The update server as "Options/UpdateServer" holds it: scheme, host and an optional port, e.g.
/// "https://www.velmora.com" (the default) or "https://127.0.0.1:8443" in tests.
extern wxString gUpdateServer;
inline constexpr const char* kDefaultUpdateServer = "https://www.velmora.com";

/// The parts of an update server address the request helpers take.
struct UpdateServerAddress {
    wxString host;      ///< host, or host:port; empty when the address is not usable
    bool https = true;  ///< false only for an explicit "http://"
};

/// Splits an address "[scheme://]host[:port][/]": no scheme means https; a scheme other than
/// https and http, a path, user details or an empty host give an empty host.
UpdateServerAddress ParseUpdateServer(const wxString& address);

/// The update server in effect: the environment value QUILLORA_UPDATE_SERVER when it is set (the
/// test launcher points it at a closed local port, so no test reaches the outside), otherwise
/// gUpdateServer. Peers are verified the same way whichever address is used.
wxString UpdateServerInEffect();
