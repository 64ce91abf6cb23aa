/*
 * Builds the text that identifies one rendering of an icon, so that a change to any input of that
 * rendering yields a different key. Stamp supplies a file's size and modification time, Rgb
 * supplies a 24-bit colour, and BuildImageCacheKey appends every field followed by a space, with
 * numbers written as eight hex digits. The first run of fields is always written in the same way.
 * The inputs after it are added only when they apply, so keys of plain renderings keep the same
 * text.
 */
#include "svg/ImageCacheKey.h"

#include "svg/ColorPasses.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"

#include <wx/datetime.h>
#include <wx/filename.h>

#include <charconv>
#include <cstdint>

namespace {

/// Size (low 32 bits) and modification time (MS-DOS form, local time) of a file; both 0 for a
/// file that does not exist.
struct FileStamp {
    uint32_t size = 0;
    uint32_t time = 0;
};

// A missing file gives {0, 0}. An unreadable size or time leaves only that field at 0. Only the
// low 32 bits of the size are kept, so two sizes that differ by a multiple of 4 GiB give the same
// field.
FileStamp Stamp(const wxString& path) {
    FileStamp stamp;
    if (!FileExists(path)) return stamp;
    const wxFileName name(path);
    const wxULongLong size = name.GetSize();
    if (size != wxInvalidSize) stamp.size = size.GetLo();
    const wxDateTime time = name.GetModificationTime();
    if (time.IsValid()) stamp.time = static_cast<uint32_t>(time.GetAsDOS());
    return stamp;
}

wxString FullPath(const wxString& path) { return wxFileName(path).GetFullPath(); }

// Masks the value to 24 bits, so colours that differ only above the low three bytes give the same
// field.
unsigned Rgb(const wxColour& colour) { return static_cast<unsigned>(colour.GetRGB()) & 0xFFFFFFu; }

/// The shortest text that reads back as exactly this number.
wxString ExactNumber(double value) {
    char buffer[64];
    // std::to_chars writes the shortest text that round-trips, and 64 bytes hold any double. It
    // writes no terminator, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return wxString(buffer, result.ptr - buffer);
}

}  // namespace

wxString BuildImageCacheKey(int width, int height, const wxString& iconPath, const wxString& overlayPath,
                            const IconCompositionSettings& settings) {
    // A key begins, for example, "32 32 ", followed by the icon path and its stamp ("00000400" for
    // a 1024-byte file).
    wxString key = wxString::Format("%d %d ", width, height);
    const FileStamp icon = Stamp(iconPath);
    key += wxString::Format("%s %08X %08X ", FullPath(iconPath), icon.size, icon.time);
    // The colour counts only when colorize is on, so changing it while colorize is off keeps the
    // key.
    if (settings.colorize) key += wxString::Format("%08X ", Rgb(settings.colorizeColor));
    const bool hasOverlay = !overlayPath.empty();
    if (hasOverlay) {
        const FileStamp overlay = Stamp(overlayPath);
        key += wxString::Format("%s %08X %08X %d ", FullPath(overlayPath), overlay.size, overlay.time,
                                settings.overlayPosition);
        if (settings.colorizeOverlay) key += wxString::Format("%08X ", Rgb(settings.overlayColor));
    }
    key += wxString::Format("%d %d %d %d ", settings.colorizeMode, settings.opacity, settings.overlayOffset,
                            settings.darkMode);
    // The background switches and colour are read only in this mode.
    if (settings.colorizeMode == COLORIZE_MONOCHROME_BG)
        key += wxString::Format("%d %d %08X ", settings.backgroundShow ? 1 : 0, settings.backgroundColorize ? 1 : 0,
                                Rgb(settings.backgroundColor));
    if (settings.darkMode != 0) {
        // Covers only the pairs present in both lists. Only the target colours are written here;
        // the source colours follow under "D".
        for (size_t i = 0; i < settings.darkModeFromColors.size() && i < settings.darkModeToColors.size(); ++i)
            key += wxString::Format("%08X ", Rgb(settings.darkModeToColors[i]));
    }
    // Rounded to two decimals. A finer value is caught by the "S" field at the end.
    const wxString stroke = wxString::FromCDouble(settings.lineStroke, 2);
    key += stroke + " ";

    // Further inputs of the rendering, each only when it can matter, so that keys of plain
    // renderings keep the parts above alone.
    if (hasOverlay) {
        wxString cornerPath = overlayPath;
        // SetOverlayPositionSuffix rewrites cornerPath for the chosen corner. A corner file is
        // stamped only when that changed the path.
        SetOverlayPositionSuffix(cornerPath, settings.overlayPosition);
        if (cornerPath != overlayPath) {
            const FileStamp corner = Stamp(cornerPath);
            key += wxString::Format("O %08X %08X ", corner.size, corner.time);
        }
        // The mask is looked up beside the corner file, not beside the base overlay path.
        const wxString maskPath = GetMaskFilePath(cornerPath);
        if (FileExists(maskPath)) {
            const FileStamp mask = Stamp(maskPath);
            key += wxString::Format("M %08X %08X ", mask.size, mask.time);
        }
        // The variant belongs to the icon, yet it is keyed only when an overlay is drawn.
        const wxString variantPath = GetOverlayVariantFilePath(iconPath);
        if (FileExists(variantPath)) {
            const FileStamp variant = Stamp(variantPath);
            key += wxString::Format("V %08X %08X ", variant.size, variant.time);
        }
    }
    if (settings.darkMode != 0 && !settings.darkModeFromColors.empty()) {
        key += "D";
        // Each colour is exactly eight hex digits, so the values are joined with no separator and
        // still read back unambiguously.
        for (const wxColour& from : settings.darkModeFromColors) key += wxString::Format("%08X", Rgb(from));
        key += " ";
    }
    const bool monochrome = settings.colorizeMode == COLORIZE_MONOCHROME || settings.colorizeMode == COLORIZE_MONOCHROME_BG;
    // The global option counts only when some colorizing runs in one of the two monochrome modes.
    if ((settings.colorize || settings.colorizeOverlay) && monochrome)
        key += wxString::Format("T%d ", gCreateTransparentAreasWhenColorizing ? 1 : 0);
    double rounded = 0;
    // For example, a stroke of 1.5 writes "1.50", which reads back as 1.5, so nothing is added. A
    // stroke of 1.234 writes "1.23", which differs, so "S1.234 " is appended. A failed read-back
    // also appends it.
    if (!stroke.ToCDouble(&rounded) || rounded != settings.lineStroke) key += "S" + ExactNumber(settings.lineStroke) + " ";
    return key;
}
