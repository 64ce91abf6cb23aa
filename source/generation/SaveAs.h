#pragma once
// Saving one composed icon outside a generation run: as a PNG, BMP or JPEG bitmap, or as its SVG
// or XAML code. Each save dialog remembers its last folder in the configuration store
// ("Folders/SaveAsBitmap", "Folders/SaveAsSvg", "Folders/SaveAsXaml"). The dialogs ask before
// replacing a file, add the extension of the chosen type when the user typed none, and report a
// file that cannot be written with "Cannot create file "%s"." themselves.

#include <wx/image.h>
#include <wx/string.h>

class wxFileDialog;
class wxWindow;

/// The three save dialogs.
enum class SaveAsKind { Bitmap, Svg, Xaml };

/// The save dialog of the kind, not yet shown: its translated title ("Save as Bitmap", "Save as
/// SVG", "Save as XAML") and file types, the remembered folder and the proposed name; it asks
/// before replacing a file. A null parent means the main window. The caller owns the dialog.
wxFileDialog* CreateSaveAsDialog(SaveAsKind kind, const wxString& proposedName, wxWindow* parent);

/// The icon's file name without folder and last extension, followed by "-" and the overlay's
/// when there is an overlay: "home.vmvi" + "add.vmvi" gives "home-add". No extension is added.
wxString MakeExportFileName(const wxString& iconPath, const wxString& overlayPath);

/// The toolkit's bitmap type for a file path, from its extension compared without case: ".bmp"
/// BMP, ".jpg" and ".jpeg" JPEG, anything else PNG.
int BitmapTypeForPath(const wxString& path);

/// The path as typed, or with ".extension" added when its file name has no extension at all.
wxString WithDefaultExtension(const wxString& path, const wxString& extension);

/// Writes the image in the type its path asks for (BitmapTypeForPath) at gDefaultSaveBitmapPPI; a
/// JPEG is first flattened onto gColourJpgBackground. The caller's image is not changed.
bool WriteBitmapFile(const wxImage& image, const wxString& path);
/// Writes the text as UTF-8 without byte-order mark, replacing the file.
bool WriteCodeFile(const wxString& text, const wxString& path);

/// "Save as Bitmap": true when the file was written; false when cancelled or not written (then
/// reported). A null parent means the main window.
bool SaveBitmapAs(const wxImage& image, const wxString& proposedName, wxWindow* parent);
/// "Save as SVG" and "Save as XAML" for a code text.
bool SaveSvgCodeAs(const wxString& text, const wxString& proposedName, wxWindow* parent);
bool SaveXamlCodeAs(const wxString& text, const wxString& proposedName, wxWindow* parent);
