/*
 * Writes the raster files of one generation item. WriteRasterIconFiles reads the item's nominal
 * widths, takes its sizes from RasterEntries and calls WriteRasterIconFile once per size. Each
 * size is composed, named by RasterOutputName, given its folder, converted for the file kind and
 * then either saved as a file or placed into a strip (when gSaveAsImageStrips is set and
 * gImageStrips exists). With gBitmapHotAndDisabled the picture is also written recoloured into
 * "hot" and "disabled" sub-folders. Failures are reported as they happen and make the result
 * false.
 */
#include "generation/RasterWriter.h"

#include "generation/GenerationItem.h"
#include "generation/GenerationOptions.h"
#include "generation/GenerationReport.h"
#include "generation/ImageStrips.h"
#include "generation/ItemComposition.h"
#include "generation/OutputFiles.h"
#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/ImageOperations.h"

namespace {

struct KindInfo {
    int type;
    const char* extension;
};

// Both BMP kinds save as the BMP type and differ only in Converted; every other kind, PNG
// included, falls back to PNG.
KindInfo Kind(int kind) {
    switch (kind) {
    case kRasterBmp32:
    case kRasterBmp24: return {wxBITMAP_TYPE_BMP, "bmp"};
    case kRasterJpeg: return {wxBITMAP_TYPE_JPEG, "jpg"};
    default: return {wxBITMAP_TYPE_PNG, "png"};
    }
}

/// The image converted for the kind; variants flatten 24-bit BMP onto a fixed matte. Kinds that
/// keep the pixels share the image: saving and strips only read it.
wxImage Converted(const wxImage& image, int kind, bool variant) {
    // PNG and 32-bit BMP keep alpha, so the caller's image is returned without a copy.
    if (kind != kRasterBmp24 && kind != kRasterJpeg) return image;
    wxImage copy = image.Copy();
    if (kind == kRasterBmp24) {
        // Variants flatten onto a fixed light grey matte with a fixed threshold instead of the
        // user's matte and threshold; both use gColourBmp24Transparency.
        if (variant) FlattenAlphaWithThreshold(copy, gColourBmp24Transparency, wxColour(225, 225, 225), 64);
        else FlattenAlphaWithThreshold(copy, gColourBmp24Transparency, gColourBmp24Matte, gBmp24bppThreshold);
    } else if (kind == kRasterJpeg) {
        FlattenAlpha(copy, gColourJpgBackground);
    }
    return copy;
}

/// Saves one image as a file, or places it into its strip.
bool SaveOrPlace(const wxImage& converted, const wxString& folder, const wxString& fileName, const wxString& suffix,
                 const RasterEntry& entry, int kind, ImageStrips::Variant variant) {
    const KindInfo info = Kind(kind);
    // The suffix names the strip file, so each size (and each small or large split) gets its own
    // strip; Place's result is returned as it is and nothing is reported as written here.
    if (gSaveAsImageStrips && gImageStrips)
        return gImageStrips->Place(entry.slot, variant, converted,
                                   platform::JoinPath(folder, "image_strip" + suffix), info.extension, info.type,
                                   gDefaultSaveBitmapPPI);
    const wxString path = platform::JoinPath(folder, fileName + "." + info.extension);
    if (!SaveImageFileWhole(converted, path, info.type, gDefaultSaveBitmapPPI)) {
        ReportFailure(wxString::Format("File not written: %s", path));
        return false;
    }
    ReportFileWritten(path);
    return true;
}

bool MakeFolder(const wxString& folder) {
    if (EnsureDirectory(folder)) return true;
    // A folder failure also sets the run's error code to 1, which a file that fails to save does
    // not.
    gGenerationErrorCode = 1;
    ReportFailure(wxString::Format("Folder cannot be created: %s", folder));
    return false;
}

}  // namespace

void RasterOutputName(const wxString& folder, const wxString& baseName, const RasterEntry& entry, bool hasSmallIcon,
                      wxString& outFolder, wxString& outName, wxString& suffix) {
    // Example without sub-folders: a 48-pixel fixed size of "home" is named "home" + separator +
    // "48px", and a scale entry of an item with a small icon also gets "_large" or "_small" before
    // the separator. With sub-folders the suffix stays empty, and the size and then "small" or
    // "large" become folder levels.
    const wxString sizeText =
        entry.percent != 0 ? ScaleText(entry.percent) : wxString::Format("%dpx", int(entry.size));
    suffix.clear();
    outFolder = folder;
    if (gBitmapCreateSubdirs) {
        outFolder = platform::JoinPath(outFolder, sizeText);
        if (hasSmallIcon) outFolder = platform::JoinPath(outFolder, entry.small ? "small" : "large");
    } else {
        if (entry.percent != 0 && hasSmallIcon) suffix = entry.small ? "_small" : "_large";
        suffix += gIconFormatSeparatorChar + sizeText;
    }
    outName = baseName + suffix;
}

bool WriteRasterIconFile(GenerationItem& item, const RasterEntry& entry, const wxString& folder, int kind) {
    // In a strip every item is drawn at the size of the strip's cells, which its first picture
    // set: at a scale, items of other canvases would come out larger or smaller than their cell.
    int32_t side = entry.size;
    if (gSaveAsImageStrips && gImageStrips)
        if (const int cell = gImageStrips->CellSide(entry.slot); cell > 0) side = cell;
    CompositionPaths paths;
    const wxImage image = ComposeItemImage(item, CompositionMode::RasterFile, side, entry.small, entry.percent, &paths);
    if (!image.IsOk()) {
        ReportFailure(wxString::Format("%s: no image at %d pixels (the icon cannot be rendered)",
                                       item.name.empty() ? FileNamePart(item.largeIconPath) : item.name,
                                       int(entry.size)));
        return false;
    }
    wxString baseName = item.name;
    if (baseName.empty()) {
        // Without an item name, the file is named after the icon path with any overlay-variant
        // marker dropped. When the composition used an overlay, "-" and the large overlay's name
        // are added.
        baseName = FileNamePart(WithoutOverlayVariantMarker(paths.iconPath));
        if (!paths.overlayPath.empty()) baseName += "-" + FileNamePart(paths.largeOverlayPath);
    }
    baseName = SanitizeFileName(baseName);

    wxString outFolder, fileName, suffix;
    RasterOutputName(folder, baseName, entry, item.HasSmallVersion(), outFolder, fileName, suffix);
    if (!MakeFolder(outFolder)) return false;
    // The variants are attempted also when the main file failed, so a run on a full disk names
    // every file it could not write.
    bool ok = SaveOrPlace(Converted(image, kind, false), outFolder, fileName, suffix, entry, kind, ImageStrips::Normal);

    if (!gBitmapHotAndDisabled) return ok;
    const bool dark = item.settings.darkMode != 0;
    for (const ImageStrips::Variant variant : {ImageStrips::Hot, ImageStrips::Disabled}) {
        // Variant folders sit below the size folder, e.g. folder/48px/hot with sub-folders on. A
        // folder failure here returns at once and skips the remaining variant.
        const wxString variantFolder = platform::JoinPath(outFolder, variant == ImageStrips::Hot ? "hot" : "disabled");
        if (!MakeFolder(variantFolder)) return false;
        // Each variant recolours its own copy, so the disabled image is never built from the hot
        // one.
        wxImage copy = image.Copy();
        if (variant == ImageStrips::Hot) dark ? MakeHotImageDark(copy) : MakeHotImage(copy);
        else dark ? MakeDisabledImageDark(copy) : MakeDisabledImage(copy);
        if (!SaveOrPlace(Converted(copy, kind, true), variantFolder, fileName, suffix, entry, kind, variant))
            ok = false;
    }
    return ok;
}

bool WriteRasterIconFiles(GenerationItem& item, const wxString& folder, int kind) {
    int32_t width = 0, smallWidth = 0;
    if (!ItemNominalWidths(item, width, smallWidth)) {
        ReportFailure(wxString::Format("%s: the icon cannot be read", item.largeIconPath));
        return false;
    }
    bool ok = true;
    // Every entry is attempted even after one fails, and the result is false if any did.
    for (const RasterEntry& entry : RasterEntries(width, smallWidth))
        if (!WriteRasterIconFile(item, entry, folder, kind)) ok = false;
    return ok;
}
