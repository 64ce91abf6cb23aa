/*
 * Builds each of the three save dialogs from its SaveKind and writes what the user chose.
 * AskSavePath shows a dialog made by NewSaveDialog, settles the extension from the chosen filter
 * and stores the folder. SaveBitmapAs and SaveCode then write with WriteBitmapFile or
 * WriteCodeFile and show an error box when the write fails, while a cancelled dialog returns false
 * without a message. CreateSaveAsDialog hands out an unshown dialog to callers that run it
 * themselves.
 */
#include "generation/SaveAs.h"

#include "controls/DialogEnds.h"
#include "controls/MessageBox.h"
#include "generation/GenerationOptions.h"
#include "platform/Appearance.h"
#include "utilities/BitmapEncoders.h"
#include "utilities/Globals.h"
#include "utilities/ImageOperations.h"

#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cstdio>
#include <memory>

namespace {

/// One kind of save dialog: its remembered folder, title and file types (one extension each).
struct SaveKind {
    // Configuration key under which the dialog's last folder is read and written.
    const char* key;
    const char* title;
    const char* filter;
    // One extension per filter entry, in filter order. Unused slots are null, and AskSavePath
    // turns a null slot into the first type.
    const char* extensions[3];
};

// Titles and filters are translated when the dialog opens; a translated filter keeps the patterns.
constexpr SaveKind kBitmapKind{
    "Folders/SaveAsBitmap", wxTRANSLATE("Save as Bitmap"),
    wxTRANSLATE("PNG images (*.png)|*.png|BMP images (*.bmp)|*.bmp|JPEG images (*.jpg)|*.jpg"), {"png", "bmp", "jpg"}};
constexpr SaveKind kSvgKind{"Folders/SaveAsSvg", wxTRANSLATE("Save as SVG"), wxTRANSLATE("SVG files (*.svg)|*.svg"),
                            {"svg", nullptr, nullptr}};
constexpr SaveKind kXamlKind{"Folders/SaveAsXaml", wxTRANSLATE("Save as XAML"),
                             wxTRANSLATE("XAML files (*.xaml)|*.xaml"), {"xaml", nullptr, nullptr}};

/// Shows the save dialog of the kind; the chosen path (with the extension of the chosen type when
/// none was typed), or empty when cancelled. The folder is remembered once a path was chosen.
const SaveKind& KindOf(SaveAsKind kind) {
    // An unlisted value falls through to the bitmap kind as well.
    switch (kind) {
        case SaveAsKind::Svg: return kSvgKind;
        case SaveAsKind::Xaml: return kXamlKind;
        case SaveAsKind::Bitmap: break;
    }
    return kBitmapKind;
}

wxFileDialog* NewSaveDialog(const SaveKind& kind, const wxString& proposedName, wxWindow* parent) {
    wxString folder;
    // Without a configuration store, no folder is proposed.
    if (gConfig) gConfig->Read(kind.key, &folder);
    auto* dialog = new wxFileDialog(parent ? parent : gMainWindow, wxGetTranslation(kind.title), folder, proposedName,
                                    wxGetTranslation(kind.filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // The chooser would take a size of its own from the font, past the edges of a small screen.
    platform::KeepNativeDialogWithin(dialog, DialogWidthRoom(dialog), DialogHeightRoom(dialog));
    return dialog;
}

wxString AskSavePath(const SaveKind& kind, const wxString& proposedName, wxWindow* parent) {
    std::unique_ptr<wxFileDialog> owned(NewSaveDialog(kind, proposedName, parent));
    wxFileDialog& dialog = *owned;
    if (dialog.ShowModal() != wxID_OK) return wxString();
    int type = dialog.GetFilterIndex();
    // Example: the SVG dialog has one filter, so an index of 1 finds a null extension and falls
    // back to 0, "svg".
    if (type < 0 || type > 2 || !kind.extensions[type]) type = 0;
    wxString chosen = dialog.GetPath();
    // Some choosers report the path only through its folder and name until they were mapped.
    if (chosen.empty() && !dialog.GetFilename().empty())
        chosen = wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
    if (chosen.empty()) return wxString();
    // A typed extension wins over the chosen filter. "icon.bmp" saved with the PNG filter stays
    // .bmp, and WriteBitmapFile then writes BMP because of that extension.
    const wxString path = WithDefaultExtension(chosen, kind.extensions[type]);
    if (gConfig) {
        // Only the folder is remembered. Flushing writes it to the store at once, so it is kept
        // even if the save that follows fails.
        gConfig->Write(kind.key, wxFileName(path).GetPath());
        gConfig->Flush();
    }
    return path;
}

void ReportCannotCreate(const wxString& path) {
    ShowMessageBox(wxString::Format(_("Cannot create file \"%s\"."), path), wxOK | wxICON_ERROR, wxString(),
                   wxString());
}

bool SaveCode(const SaveKind& kind, const wxString& text, const wxString& proposedName, wxWindow* parent) {
    const wxString path = AskSavePath(kind, proposedName, parent);
    if (path.empty()) return false;
    if (WriteCodeFile(text, path)) return true;
    ReportCannotCreate(path);
    return false;
}

}  // namespace

wxFileDialog* CreateSaveAsDialog(SaveAsKind kind, const wxString& proposedName, wxWindow* parent) {
    return NewSaveDialog(KindOf(kind), proposedName, parent);
}

wxString MakeExportFileName(const wxString& iconPath, const wxString& overlayPath) {
    // Both separators: paths read from older documents may still hold backslashes.
    const auto stem = [](const wxString& path) {
        wxString name = path.AfterLast('/').AfterLast('\\');
        // Only the last dot counts: "home.dark.vmvi" gives "home.dark", and a name without a dot
        // is kept whole.
        const int dot = name.Find('.', true);
        return dot == wxNOT_FOUND ? name : name.Left(dot);
    };
    wxString name = stem(iconPath);
    if (!overlayPath.empty()) name += "-" + stem(overlayPath);
    return name;
}

int BitmapTypeForPath(const wxString& path) {
    // Lowercased, so "ICON.JPG" also maps to JPEG.
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "bmp") return wxBITMAP_TYPE_BMP;
    if (extension == "jpg" || extension == "jpeg") return wxBITMAP_TYPE_JPEG;
    return wxBITMAP_TYPE_PNG;
}

wxString WithDefaultExtension(const wxString& path, const wxString& extension) {
    // The path is returned unchanged when either argument is empty or the name already has any
    // extension.
    if (path.empty() || extension.empty() || wxFileName(path).HasExt()) return path;
    return path + "." + extension;
}

bool WriteBitmapFile(const wxImage& image, const wxString& path) {
    if (!image.IsOk()) return false;
    const int type = BitmapTypeForPath(path);
    if (type == wxBITMAP_TYPE_JPEG) {
        // JPEG has no alpha, so a copy is flattened; PNG and BMP get the image as it is, alpha
        // included.
        wxImage flat = image.Copy();
        FlattenAlpha(flat, gColourJpgBackground);
        return SaveImageFile(flat, path, type, gDefaultSaveBitmapPPI);
    }
    return SaveImageFile(image, path, type, gDefaultSaveBitmapPPI);
}

bool WriteCodeFile(const wxString& text, const wxString& path) {
    // The path is passed as UTF-8 bytes, and "wb" truncates an existing file and writes the text's
    // line ends unchanged.
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file) return false;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const bool written = std::fwrite(utf8.data(), 1, utf8.length(), file) == utf8.length();
    // fclose runs before written is tested, so the file is closed even after a short write, and a
    // failed close also counts as a failure.
    return std::fclose(file) == 0 && written;
}

bool SaveBitmapAs(const wxImage& image, const wxString& proposedName, wxWindow* parent) {
    const wxString path = AskSavePath(kBitmapKind, proposedName, parent);
    if (path.empty()) return false;
    if (WriteBitmapFile(image, path)) return true;
    ReportCannotCreate(path);
    return false;
}

bool SaveSvgCodeAs(const wxString& text, const wxString& proposedName, wxWindow* parent) {
    return SaveCode(kSvgKind, text, proposedName, parent);
}

bool SaveXamlCodeAs(const wxString& text, const wxString& proposedName, wxWindow* parent) {
    return SaveCode(kXamlKind, text, proposedName, parent);
}
