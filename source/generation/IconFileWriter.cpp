/*
 * Writes each generation item's ICO and ICNS file. Each writer takes the item's nominal widths,
 * builds the format's entry list, keeps one entry per size and drops the sizes the format cannot
 * hold; those are collected for a step or noted once. It renders every entry through the icon-file
 * composition and writes the images to a temporary path that is committed whole. With
 * gBitmapHotAndDisabled the same images are copied, recoloured and written into "hot" and
 * "disabled" subfolders; a subfolder that cannot be made also sets gGenerationErrorCode to 1.
 */
#include "generation/IconFileWriter.h"

#include <wx/intl.h>

#include "generation/GenerationItem.h"
#include "generation/GenerationOptions.h"
#include "generation/GenerationReport.h"
#include "generation/ItemComposition.h"
#include "generation/OutputFiles.h"
#include "generation/RasterSizes.h"
#include "platform/Paths.h"
#include "utilities/BitmapEncoders.h"
#include "utilities/FileUtils.h"
#include "utilities/IconPaths.h"
#include "utilities/ImageOperations.h"

#include <algorithm>
#include <vector>

namespace {

using Encoder = bool (*)(const std::vector<wxImage>&, const wxString&);

// The encoder writes to the temporary path, and the file at path is replaced only on Commit;
// either failure is reported as one unwritten file.
bool WriteWhole(Encoder encoder, const std::vector<wxImage>& images, const wxString& path) {
    WholeFile file(path);
    if (!encoder(images, file.TemporaryPath()) || !file.Commit()) {
        ReportFailure(wxString::Format("File not written: %s", path));
        return false;
    }
    ReportFileWritten(path);
    return true;
}

// Without a name, the file is named after the large icon's file, joined by "-" with the overlay's
// when that file exists; the result is sanitized before the extension is added.
wxString IconFileName(const GenerationItem& item, const char* extension) {
    wxString name = item.name;
    if (name.empty()) {
        name = FileNamePart(item.largeIconPath);
        if (FileExists(item.largeOverlayPath)) name += "-" + FileNamePart(item.largeOverlayPath);
    }
    return SanitizeFileName(name) + extension;
}

/// The item's images for the entries; false (list emptied) when one fails.
bool ComposeAll(GenerationItem& item, const std::vector<RasterEntry>& entries, std::vector<wxImage>& images) {
    // All or nothing: the first size that cannot be rendered is reported and the images already
    // made are dropped, so no file gets a partial set of entries.
    images.clear();
    for (const RasterEntry& entry : entries) {
        wxImage image = RenderGenerationItemImage(item, entry.size, entry.small);
        if (!image.IsOk()) {
            ReportFailure(wxString::Format("%s: no image at %d pixels (the icon cannot be rendered)",
                                           item.name.empty() ? FileNamePart(item.largeIconPath) : item.name,
                                           int(entry.size)));
            images.clear();
            return false;
        }
        images.push_back(std::move(image));
    }
    return true;
}

/// Writes the hot and disabled copies beside the main file. ICO failures fail; ICNS ones do not.
bool WriteVariants(const GenerationItem& item, const std::vector<wxImage>& images, const wxString& folder,
                   const wxString& fileName, Encoder encoder, bool encoderFailureFails) {
    const bool dark = item.settings.darkMode != 0;
    bool ok = true;
    for (const bool hot : {true, false}) {
        const wxString variantFolder = platform::JoinPath(folder, hot ? "hot" : "disabled");
        // A folder that cannot be made ends the call with false whether or not encoder failures
        // count, and a failed hot folder also skips the disabled one.
        if (!EnsureDirectory(variantFolder)) {
            gGenerationErrorCode = 1;
            ReportFailure(wxString::Format("Folder cannot be created: %s", variantFolder));
            return false;
        }
        std::vector<wxImage> copies;
        copies.reserve(images.size());
        for (const wxImage& image : images) {
            // Copy gives each variant its own pixels, so recolouring leaves the shared images
            // unchanged for the other variant.
            wxImage copy = image.Copy();
            if (hot) dark ? MakeHotImageDark(copy) : MakeHotImage(copy);
            else dark ? MakeDisabledImageDark(copy) : MakeDisabledImage(copy);
            copies.push_back(std::move(copy));
        }
        // Both variants are attempted, so every file that could not be written is named.
        if (!WriteWhole(encoder, copies, platform::JoinPath(variantFolder, fileName)) && encoderFailureFails)
            ok = false;
    }
    return ok;
}

}  // namespace

std::vector<RasterEntry> OneEntryPerSize(const std::vector<RasterEntry>& entries, bool keepSmall32) {
    std::vector<RasterEntry> kept;
    for (const RasterEntry& entry : entries) {
        const bool small32 = keepSmall32 && entry.small && entry.size == 32;
        // Two entries match on equal size and equal small-32 status. With keepSmall32, a large 32
        // followed by a small 32 both stay; without it, the small 32 is dropped as a second 32.
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const RasterEntry& k) {
            return k.size == entry.size && (keepSmall32 && k.small && k.size == 32) == small32;
        });
        if (same == kept.end()) kept.push_back(entry);
    }
    if (!keepSmall32) return kept;
    // The small 32-pixel entry follows the large one, which the ICNS encoder pairs with it.
    const auto smallEntry =
        std::find_if(kept.begin(), kept.end(), [](const RasterEntry& k) { return k.small && k.size == 32; });
    const auto largeEntry =
        std::find_if(kept.begin(), kept.end(), [](const RasterEntry& k) { return !k.small && k.size == 32; });
    if (smallEntry != kept.end() && largeEntry != kept.end()) {
        const RasterEntry moved = *smallEntry;
        kept.erase(smallEntry);
        // The large entry is looked up again because the erase invalidated the iterators; for
        // example, [small 32, large 32, 64] becomes [large 32, small 32, 64].
        const auto at = std::find_if(kept.begin(), kept.end(), [](const RasterEntry& k) { return !k.small && k.size == 32; });
        kept.insert(at + 1, moved);
    }
    return kept;
}

wxImage RenderGenerationItemImage(GenerationItem& item, int size, bool small) {
    return ComposeItemImage(item, CompositionMode::IconFile, size, small, 0);
}

void ReportSizesLeftOut(bool ico, const std::set<int>& sizes, std::set<int>* collect) {
    if (sizes.empty()) return;
    if (collect) {
        collect->insert(sizes.begin(), sizes.end());
        return;
    }
    wxString list;
    for (int size : sizes) list += (list.empty() ? "" : ", ") + wxString::Format("%d", size);
    // ReportNoteOnce adds each distinct text only once, so items that leave out the same sizes add
    // a single note.
    ReportNoteOnce(ico ? wxString::Format(_("ICO files hold sizes up to %d pixels: %s pixels left out"), kMaxIcoEntrySize, list)
                       : wxString::Format(_("ICNS files hold sizes 16, 32, 48, 64, 128, 256, 512 and 1024 pixels: "
                                            "%s pixels left out"), list));
}

bool WriteIcoIconFile(GenerationItem& item, const wxString& folder, std::set<int>* sizesLeftOut) {
    int32_t width = 0, smallWidth = 0;
    if (!ItemNominalWidths(item, width, smallWidth)) {
        ReportFailure(wxString::Format("%s: the icon cannot be read", item.largeIconPath));
        return false;
    }
    std::vector<RasterEntry> entries;
    std::set<int> leftOut;
    for (const RasterEntry& entry : OneEntryPerSize(IcoEntries(width, smallWidth), false)) {
        if (entry.size <= kMaxIcoEntrySize) entries.push_back(entry);
        else leftOut.insert(entry.size);
    }
    ReportSizesLeftOut(true, leftOut, sizesLeftOut);
    const wxString fileName = IconFileName(item, ".ico");
    const wxString path = platform::JoinPath(folder, fileName);
    // When every selected size is above 256 the list is empty, and this counts as a failure; the
    // ICNS writer returns true in the same case.
    if (entries.empty()) {
        ReportFailure(wxString::Format("File not written (no size selected for ICO files): %s", path));
        return false;
    }
    std::vector<wxImage> images;
    if (!ComposeAll(item, entries, images)) return false;
    const bool written = WriteWhole(&WriteIcoFile, images, path);
    if (!gBitmapHotAndDisabled) return written;
    // WriteVariants runs first in the expression, so the variants are written even when the main
    // file failed; the result is false if either one failed.
    return WriteVariants(item, images, folder, fileName, &WriteIcoFile, true) && written;
}

bool WriteIcnsIconFile(GenerationItem& item, const wxString& folder, std::set<int>* sizesLeftOut) {
    int32_t width = 0, smallWidth = 0;
    if (!ItemNominalWidths(item, width, smallWidth)) {
        ReportFailure(wxString::Format("%s: the icon cannot be read", item.largeIconPath));
        return false;
    }
    std::vector<RasterEntry> entries;
    std::set<int> leftOut;
    for (const RasterEntry& entry : OneEntryPerSize(IcnsEntries(width, smallWidth, item.HasSmallVersion()), true)) {
        if (IsIcnsSize(entry.size)) entries.push_back(entry);
        else leftOut.insert(entry.size);
    }
    ReportSizesLeftOut(false, leftOut, sizesLeftOut);
    std::vector<wxImage> images;
    if (!ComposeAll(item, entries, images)) return false;
    if (images.empty()) return true;
    const wxString fileName = IconFileName(item, ".icns");
    // The main file's outcome does not affect the result; a failure appears only in the report.
    WriteWhole(&WriteIcnsFile, images, platform::JoinPath(folder, fileName));
    if (!gBitmapHotAndDisabled) return true;
    // ICNS encoder failures are reported but do not make the result false; only a variant folder
    // that cannot be made does.
    return WriteVariants(item, images, folder, fileName, &WriteIcnsFile, false);
}
