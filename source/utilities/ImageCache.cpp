/*
 * Stores and reloads rendered images as PNG files in gImageCacheFolder under names from
 * GetCacheFileName. Both load and save resolve a name through CachePath, which keeps it inside
 * that folder.
 */
#include "utilities/ImageCache.h"

#include "platform/Paths.h"
#include "platform/TempFile.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/Sha256.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// Empty when no cache folder is set or the name is not a single path component, so no name reaches
// outside the folder.
wxString CachePath(const wxString& name) {
    if (gImageCacheFolder.empty() || !platform::IsSinglePathComponent(name)) return wxString();
    return platform::JoinPath(gImageCacheFolder, name);
}

}  // namespace

wxString GetCacheFileName(const wxString& key) { return Sha256Hex(key).Left(32) + ".v05"; }

bool LoadCachedImage(wxImage& image, const wxString& name) {
    const wxString path = CachePath(name);
    if (!FileExists(path)) return false;
    wxLogNull quiet;
    wxImage loaded;
    // Decoded into a local image so the caller's image is left as it was on failure.
    if (!loaded.LoadFile(path, wxBITMAP_TYPE_PNG) || !loaded.IsOk()) return false;
    image = loaded;
    return true;
}

bool SaveCachedImage(const wxImage& image, const wxString& name) {
    const wxString path = CachePath(name);
    if (path.empty() || !image.IsOk() || !EnsureDirectory(gImageCacheFolder)) return false;
    wxLogNull quiet;
    wxMemoryOutputStream png;
    if (!image.SaveFile(png, wxBITMAP_TYPE_PNG)) return false;
    // A new file under a name no one can plant a link at beforehand, renamed into place.
    platform::TemporaryFile file(path);
    return file.IsOk() && file.Write(png.GetOutputStreamBuffer()->GetBufferStart(), png.GetLength()) &&
           file.Commit(0644);
}
