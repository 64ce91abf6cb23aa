#pragma once
// Names and files of generated output: item names made safe as file names, XML escaping, the
// scale texts of raster names, and files that appear whole or not at all (written under a
// temporary name beside their place and renamed).

#include <wx/image.h>
#include <wx/string.h>

/// The name as one safe file-name component: separators ("/" and "\\") and control characters
/// become "_", every ".." becomes "_.", a name of only dots or an empty name becomes "_", and
/// the result is cut to 180 characters.
wxString SanitizeFileName(const wxString& name);

/// The text escaped for XML content and attribute values (& < > " ').
wxString EscapeXml(const wxString& text);

/// The file name of a path without its folder and its last extension.
wxString FileNamePart(const wxString& path);

/// The path with the overlay-variant marker removed: ".o.vmvi" -> ".vmvi", ".o.svg" -> ".svg",
/// ".o.png" -> ".png".
wxString WithoutOverlayVariantMarker(const wxString& path);

/// The scale text of a percentage: 100 "1x", 125 "1.25x", 150 "1.5x", 1000 "10x".
wxString ScaleText(int percent);

/// Saves the image (type 1 BMP, 15 PNG, 17 JPEG) at the resolution in pixels per inch under a
/// temporary name and renames it into place; false (nothing left behind) on any failure.
bool SaveImageFileWhole(const wxImage& image, const wxString& path, int type, int ppi);

/// Writes UTF-8 text (no byte-order mark) the same way.
bool WriteTextFileWhole(const wxString& path, const wxString& text);

/// A file written under a temporary name and moved to its place by Commit; removed when the
/// object goes away uncommitted.
class WholeFile {
public:
    explicit WholeFile(wxString path);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    const wxString& TemporaryPath() const { return m_temporary; }
    const wxString& Path() const { return m_path; }
    /// Renames the temporary file to the path (replacing a file there); true on success.
    bool Commit();

private:
    wxString m_path;
    wxString m_temporary;
    bool m_done = false;
};
