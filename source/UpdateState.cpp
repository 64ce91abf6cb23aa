/*
 * Holds the update check's findings as plain globals, resets them between runs, and turns a
 * configured server address into the host and scheme the request helpers take. A non-empty
 * environment value overrides the configured server.
 */
#include "UpdateState.h"

#include <cstdlib>

bool gUpdateApplication = false;
bool gUpdateIconSets = false;
int gIconSetUpdateCount = 0;
std::vector<wxString> gIconSetUpdateFolders;
std::vector<wxString> gIconSetUpdateArchives;
wxString gUpdateServer = kDefaultUpdateServer;

void ResetUpdateState() {
    gUpdateApplication = false;
    gUpdateIconSets = false;
    gIconSetUpdateCount = 0;
    gIconSetUpdateFolders.clear();
    gIconSetUpdateArchives.clear();
}

UpdateServerAddress ParseUpdateServer(const wxString& address) {
    UpdateServerAddress result;
    wxString rest = wxString(address).Trim().Trim(false);
    const int scheme = rest.Find("://");
    if (scheme != wxNOT_FOUND) {
        const wxString name = rest.Left(scheme).Lower();
        if (name != "https" && name != "http") return result;
        result.https = name == "https";
        rest = rest.Mid(scheme + 3);
    }
    if (rest.EndsWith("/")) rest.RemoveLast();
    // Only one trailing slash is dropped. Anything left that holds a path, user details, query,
    // fragment or blank leaves the host empty.
    if (rest.empty() || rest.find_first_of("/\\@?# \t") != wxString::npos) return result;
    result.host = rest;
    return result;
}

wxString UpdateServerInEffect() {
    // An empty environment value counts as unset and falls through to gUpdateServer.
    if (const char* value = std::getenv("QUILLORA_UPDATE_SERVER"); value && *value) return wxString::FromUTF8(value);
    return gUpdateServer;
}
