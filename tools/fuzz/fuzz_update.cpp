// The update check's replies: the text as application_version.txt, as iconset_versions.txt (each
// set to update must name a folder inside the stock icons root), as a published digest and as an
// update server address.
// fuzz-libs: quillora_shell quillora_release_key

#include "FuzzSupport.h"
#include "UpdateCheck.h"
#include "UpdateDownload.h"
#include "UpdateState.h"

#include <wx/filename.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool Inside(const wxString& path, const wxString& root) {
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath().StartsWith(root + "/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 14)) return 0;
    const fs::path stock = fuzzsupport::Root() / "stock";
    fs::create_directories(stock / "Fam" / "Set");
    const wxString root = wxString::FromUTF8(stock.string());
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);

    ReadLeadingInteger(text);
    const ServerVersion version = ParseApplicationVersion(text);
    version.Number();
    const std::vector<IconSetVersion> sets = ParseIconSetVersions(text);
    const IconSetUpdates updates =
        SelectIconSetUpdates(sets, [](const wxString&, const wxString&, int32_t v, int32_t) { return v % 2 == 0; });
    if (updates.folders.size() != updates.archives.size()) std::abort();
    for (size_t i = 0; i < updates.folders.size(); ++i) {
        IconSetUpdatePaths paths;
        if (IconSetUpdateTarget(root, updates.folders[i], updates.archives[i], paths) &&
            (!Inside(paths.folder, root) || !Inside(paths.archive, paths.folder)))
            std::abort();
    }
    const wxString digest = ParsePublishedDigest(text);
    if (!digest.empty() && (digest.length() != 64 || digest.find_first_not_of("0123456789abcdef") != wxString::npos))
        std::abort();
    ParseUpdateServer(text);
    return 0;
}
