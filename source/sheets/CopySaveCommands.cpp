/*
 * Turns command ids from the icon property sheets' image pages and from the main window into a
 * CopySaveCommand. It then gathers an IconImageSource for either the generated icon or the single
 * selected collection item, and runs the command on that source. The id decoders only set command
 * fields. The Gather functions fill just the part of the source that the command's format needs.
 * RunCopySaveCommand then copies code as text, saves it, or renders a bitmap and copies or saves
 * that. The source is gathered from command.large, so a command must be run on a source gathered
 * with that same command.
 */
#include "sheets/CopySaveCommands.h"

#include "generation/SaveAs.h"
#include "library/GeneratedIcon.h"
#include "library/VmIconCollectionView.h"
#include "svg/IconComposition.h"
#include "svg/XamlComposition.h"
#include "utilities/FileUtils.h"
#include "utilities/IconPaths.h"
#include "svg/IconRender.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

// The largest bitmap side RenderIconBitmap produces; a larger request gives an invalid image
// instead of a huge allocation.
constexpr int kMaxBitmapSide = 16384;

/// The format and scale of a row of five (SVG, XAML, 1:1, 2:1, 10:1).
void SetRow(int row, CopySaveCommand& command) {
    // Indexed by row, which must be 0 to 4. Rows 0 and 1 are code formats and never render, so
    // only rows 2 to 4 use their scale.
    static constexpr int kScales[] = {1, 1, 1, 2, 10};
    command.format = row == 0 ? IconFormat::Svg : row == 1 ? IconFormat::Xaml : IconFormat::Bitmap;
    command.scale = kScales[row];
}

/// The icon's nominal width in pixels (vector icon files are drawn at ten times it).
int NominalIconWidth(const wxString& iconPath) {
    // No path gives width 0, which RenderIconBitmap treats as no size. Example: a VMVI file whose
    // width reads 320 gives 32.
    if (iconPath.empty()) return 0;
    const int width = GetSvgIconWidth(iconPath);
    return GetImageFileType(iconPath) == IMAGE_FILE_VMVI ? width / 10 : width;
}

/// The source of a main-window command from the icon's names and composition.
IconImageSource SourceFromNames(const wxString& iconFile, const wxString& overlayFile, const wxString& family,
                                const wxString& set, const IconCompositionSettings& settings,
                                const CopySaveCommand& command) {
    // Only the fields of the command's format are filled. For SVG or XAML the paths stay empty and
    // size stays 0; for a bitmap both code strings stay empty.
    IconImageSource source;
    source.settings = settings;
    if (command.format == IconFormat::Svg) {
        source.svgCode = GetComposedIconSvg(iconFile, overlayFile, family, set, command.large, settings);
    } else if (command.format == IconFormat::Xaml) {
        source.xamlCode = GetComposedIconXaml(iconFile, overlayFile, family, set, command.large, settings);
    } else {
        source.iconPath = GetIconFilePath(iconFile, family, set, command.large);
        source.overlayPath = GetOverlayFilePath(overlayFile, family, settings.overlayPosition, command.large);
        source.size = NominalIconWidth(source.iconPath);
    }
    return source;
}

}  // namespace

bool SheetCopySaveCommand(int id, CopySaveCommand& command) {
    // Example: id 1013 gives offset 7, which is large (7 < 10), save (odd) and row 7 / 2 = 3, a
    // 2:1 bitmap.
    if (id < 1006 || id > 1025) return false;
    const int offset = id - 1006;
    // Reset so that no field of an earlier command survives into this one.
    command = CopySaveCommand{};
    command.large = offset < 10;
    command.save = offset % 2 == 1;
    SetRow(offset % 10 / 2, command);
    return true;
}

bool MainCopySaveCommand(int id, CopySaveCommand& command) {
    // Example: id 6083 gives offset 27, which is a collection item, copy (27 % 20 = 7 < 10), small
    // (7 >= 5) and row 7 % 5 = 2, a 1:1 bitmap.
    if (id < 6056 || id > 6095) return false;
    const int offset = id - 6056;
    command = CopySaveCommand{};
    command.collectionItem = offset >= 20;
    command.save = offset % 20 >= 10;
    command.large = offset % 10 < 5;
    SetRow(offset % 5, command);
    return true;
}

wxImage RenderIconBitmap(const IconImageSource& source, int scale) {
    if (source.iconPath.empty() || source.size <= 0 || scale <= 0) return wxImage();
    // The product is taken in 64 bits so a huge size cannot overflow int before the check. Size 32
    // at scale 10 gives 320; size 2000 at scale 10 gives 20000 and is refused.
    if (int64_t(source.size) * scale > kMaxBitmapSide) return wxImage();
    return RenderIconImage(source.iconPath, source.overlayPath, source.size * scale, source.settings);
}

bool CopyTextToClipboard(const wxString& text) {
    if (text.empty()) return false;
    // The lock closes the clipboard when it leaves scope, on every return path.
    wxClipboardLocker lock;
    if (!lock) return false;
    wxTheClipboard->Clear();
    // SetData takes ownership of the new data object.
    const bool set = wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Flush();
    return set;
}

bool CopyImageToClipboard(const wxImage& image) {
    if (!image.IsOk()) return false;
    wxClipboardLocker lock;
    if (!lock) return false;
    wxTheClipboard->Clear();
    return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image, 32)));
}

bool RunCopySaveCommand(const CopySaveCommand& command, const IconImageSource& source, wxWindow* parent) {
    // Code formats ignore scale and never render; rendering needs iconPath and size, which only a
    // bitmap source carries.
    if (command.format != IconFormat::Bitmap) {
        const wxString& code = command.format == IconFormat::Svg ? source.svgCode : source.xamlCode;
        if (code.empty()) return false;
        if (!command.save) return CopyTextToClipboard(code);
        return command.format == IconFormat::Svg ? SaveSvgCodeAs(code, source.fileName, parent)
                                                 : SaveXamlCodeAs(code, source.fileName, parent);
    }
    const wxImage image = RenderIconBitmap(source, command.scale);
    if (!image.IsOk()) return false;
    return command.save ? SaveBitmapAs(image, source.fileName, parent) : CopyImageToClipboard(image);
}

bool GatherGeneratedIconSource(const CopySaveCommand& command, IconImageSource& source) {
    wxString iconFile, overlayFile, family, set;
    // False leaves source untouched.
    if (!GetCurrentGeneratedIconNames(iconFile, overlayFile, family, set)) return false;
    source = SourceFromNames(iconFile, overlayFile, family, set, GetCurrentCompositionSettings(), command);
    // Set after SourceFromNames, which returns a source without a file name.
    source.fileName = MakeExportFileName(iconFile, overlayFile);
    return true;
}

bool GatherCollectionItemSource(VmIconCollectionView* view, const CopySaveCommand& command, IconImageSource& source) {
    if (!view) return false;
    const std::vector<int> selection = view->GetSelections();
    // No selection or several selected items give false and leave source untouched.
    if (selection.size() != 1) return false;
    vmIconThumbnailItem* cell = view->GetCollectionItem(selection.front());
    if (!cell) return false;
    const CollectionItem& item = cell->GetData();
    IconCompositionSettings settings;
    // The drawing settings are derived from the large icon file even for a small command.
    item.GetDrawingSettings(settings, item.GetIconFilePath(true));
    source = SourceFromNames(item.iconFile, item.overlayName, item.family, item.set, settings, command);
    source.fileName = item.name;
    return true;
}
