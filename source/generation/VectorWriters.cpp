#include "generation/VectorWriters.h"

#include "generation/GenerationItem.h"
#include "generation/GenerationOptions.h"
#include "generation/GenerationReport.h"
#include "generation/OutputFiles.h"
#include "platform/Paths.h"
#include "svg/IconComposition.h"
#include "svg/XamlComposition.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"

#include <wx/log.h>

#include <map>
#include <memory>

VectorComposers gVectorComposers{&ComposeIconSvg, &ComposeIconXamlCanvas, &ComposeIconXamlDrawing};

namespace {

const char kPresentationNamespace[] = "xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\"";
const char kXamlNamespace[] = "xmlns:x=\"http://schemas.microsoft.com/winfx/2006/xaml\"";
const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

/// A dictionary being written: a temporary file moved into place when it is closed, unless a
/// write to it failed.
struct OpenDictionary {
    std::unique_ptr<WholeFile> file;
    bool whole = true;
};
std::map<wxString, OpenDictionary> gOpenDictionaries;

bool MakeSizeFolder(const wxString& folder) {
    if (EnsureDirectory(folder)) return true;
    gGenerationErrorCode = 1;
    ReportFailure(wxString::Format("Folder cannot be created: %s", folder));
    return false;
}

wxString ItemLabel(const GenerationItem& item) {
    return item.name.empty() ? FileNamePart(item.largeIconPath) : item.name;
}

bool WriteComposedFile(GenerationItem& item, IconComposer composer, const char* kindName, const char* extension,
                       const wxString& name, const wxString& iconPath, const wxString& overlayPath,
                       const wxString& folder, wxString* outputPath, bool clipGeometrically) {
    if (!composer) {
        ReportFailure(wxString::Format("%s: %s composition is not available", ItemLabel(item), kindName));
        return false;
    }
    const wxString text = composer(iconPath, overlayPath, item.settings, clipGeometrically);
    if (text.empty()) {
        ReportFailure(wxString::Format("%s: the icon cannot be composed as %s (%s)", ItemLabel(item), kindName,
                                       iconPath));
        return false;
    }
    const wxString path = platform::JoinPath(folder, VectorIconFileBase(item, name, iconPath, overlayPath) + extension);
    if (outputPath) *outputPath = path;
    if (!WriteTextFileWhole(path, text)) {
        ReportFailure(wxString::Format("File not written: %s", path));
        return false;
    }
    ReportFileWritten(path);
    return true;
}

wxString DictionaryPath(const wxString& folder, bool large) {
    return platform::JoinPath(folder, large ? "icons.large.resource.dictionary.xaml" : "icons.small.resource.dictionary.xaml");
}

/// Opens (or finds) the dictionary at the path; a new one gets its two opening lines.
OpenDictionary* Dictionary(const wxString& path) {
    auto found = gOpenDictionaries.find(path);
    if (found != gOpenDictionaries.end()) return &found->second;
    OpenDictionary dictionary;
    dictionary.file = std::make_unique<WholeFile>(path);
    if (!dictionary.file->IsOk()) return nullptr;
    const wxString header = wxString("<ResourceDictionary ") + kPresentationNamespace + "\n" + wxString(' ', 20) +
                            "xmlns:x=\"http://schemas.microsoft.com/winfx/2006/xaml\">\n";
    const wxScopedCharBuffer utf8 = header.utf8_str();
    if (!dictionary.file->Write(utf8.data(), utf8.length())) return nullptr;
    auto inserted = gOpenDictionaries.emplace(path, std::move(dictionary));
    return &inserted.first->second;
}

/// One dictionary entry of one size; large selects the item's large paths.
bool WriteDictionaryEntry(GenerationItem& item, const wxString& folder, bool large) {
    const bool hasSmall = item.HasSmallVersion();
    const wxString path = DictionaryPath(folder, large);
    const IconComposer composer = gVectorXamlGeometry ? gVectorComposers.xamlDrawing : gVectorComposers.xamlCanvas;
    if (!composer) {
        ReportFailure(wxString::Format("%s: XAML composition is not available", ItemLabel(item)));
        return false;
    }
    wxString text = composer(large ? item.largeIconPath : item.smallIconPath,
                             large ? item.largeOverlayPath : item.smallOverlayPath, item.settings,
                             gApplyOverlaysWithoutMasks);
    if (text.empty()) {
        ReportFailure(wxString::Format("%s: the icon cannot be composed as XAML", ItemLabel(item)));
        return false;
    }
    wxString entryName = item.name;
    if (entryName.empty()) {
        entryName = FileNamePart(WithoutOverlayVariantMarker(item.largeIconPath));
        if (!item.largeOverlayPath.empty()) entryName += "-" + FileNamePart(item.largeOverlayPath);
    }
    // The key is the name as its own file would be named: keys differ as the run's file names do,
    // and hold no character XML cannot carry.
    entryName = SanitizeFileName(entryName);
    if (hasSmall) entryName += large ? "-large" : "-small";
    const wxString key = "x:Key=\"" + EscapeXml(entryName) + "\"";
    text.Replace("\n", "\n    ");
    text.Replace(kXmlDeclaration, "");
    // The drawing form's key names the entry and the dictionary's root declares the namespaces,
    // so declarations of its own are dropped; the canvas form gets its key in place of its
    // namespace declaration.
    if (text.Replace("x:Key=\"icon\"", key) > 0) {
        text.Replace(wxString(" ") + kPresentationNamespace, "");
        text.Replace(wxString(" ") + kXamlNamespace, "");
    } else {
        text.Replace(kPresentationNamespace, key);
    }

    OpenDictionary* out = Dictionary(path);
    if (!out) {
        ReportFailure(wxString::Format("File not written: %s", path));
        return false;
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (!out->whole || !out->file->Write(utf8.data(), utf8.length())) {
        out->whole = false;
        ReportFailure(wxString::Format("%s: entry not written to %s", ItemLabel(item), path));
        return false;
    }
    return true;
}

void AbandonXamlDictionaries() { gOpenDictionaries.clear(); }

}  // namespace

wxString VectorIconBaseName(const wxString& name, const wxString& iconPath, const wxString& overlayPathWithCorner) {
    if (!name.empty()) return SanitizeFileName(name);
    wxString base = FileNamePart(WithoutOverlayVariantMarker(iconPath));
    if (FileExists(overlayPathWithCorner)) base += "-" + FileNamePart(overlayPathWithCorner);
    return SanitizeFileName(base);
}

wxString VectorIconFileBase(const GenerationItem& item, const wxString& name, const wxString& iconPath,
                            wxString overlayPath) {
    SetOverlayPositionSuffix(overlayPath, item.settings.overlayPosition);
    return VectorIconBaseName(name, iconPath, overlayPath);
}

bool WriteSvgIconFile(GenerationItem& item, const wxString& name, const wxString& iconPath, wxString overlayPath,
                      const wxString& folder, wxString* outputPath, bool clipGeometrically) {
    return WriteComposedFile(item, gVectorComposers.svg, "SVG", ".svg", name, iconPath, overlayPath, folder,
                             outputPath, clipGeometrically);
}

bool WriteSvgIconFiles(GenerationItem& item, const wxString& folder) {
    const bool hasSmall = item.HasSmallVersion();
    const wxString largeFolder = hasSmall ? platform::JoinPath(folder, "large") : folder;
    // Each size is attempted, so a run on a full disk names every file it could not write.
    const bool large = (!hasSmall || MakeSizeFolder(largeFolder)) &&
                       WriteSvgIconFile(item, item.name, item.largeIconPath, item.largeOverlayPath, largeFolder,
                                        &item.largeOutputPath, gApplyOverlaysWithoutMasks);
    if (!hasSmall) return large;
    const wxString smallFolder = platform::JoinPath(folder, "small");
    const bool small = MakeSizeFolder(smallFolder) &&
                       WriteSvgIconFile(item, item.name, item.smallIconPath, item.smallOverlayPath, smallFolder,
                                        &item.smallOutputPath, gApplyOverlaysWithoutMasks);
    return large && small;
}

bool WriteXamlIconFile(GenerationItem& item, const wxString& name, const wxString& iconPath, wxString overlayPath,
                       const wxString& folder) {
    return WriteComposedFile(item, gVectorComposers.xamlCanvas, "XAML", ".xaml", name, iconPath, overlayPath, folder,
                             nullptr, gApplyOverlaysWithoutMasks);
}

bool WriteXamlIconFiles(GenerationItem& item, const wxString& folder, size_t index, size_t count) {
    const bool hasSmall = item.HasSmallVersion();
    const wxString largeFolder = hasSmall ? platform::JoinPath(folder, "large") : folder;
    const wxString smallFolder = platform::JoinPath(folder, "small");
    bool ok = !hasSmall || MakeSizeFolder(largeFolder);
    if (index == 0 && gVectorXamlDictionary) {
        // The first item begins the run's dictionaries of its sizes, even when its own entry then
        // fails; items of the other kind begin theirs when they first come.
        AbandonXamlDictionaries();
        if (ok) Dictionary(DictionaryPath(largeFolder, true));
        if (ok && hasSmall && MakeSizeFolder(smallFolder)) Dictionary(DictionaryPath(smallFolder, false));
    }
    if (ok && !gVectorXamlDictionary) {
        // Each size is attempted, so every file that could not be written is named.
        ok = WriteXamlIconFile(item, item.name, item.largeIconPath, item.largeOverlayPath, largeFolder);
        if (hasSmall)
            ok = MakeSizeFolder(smallFolder) &&
                 WriteXamlIconFile(item, item.name, item.smallIconPath, item.smallOverlayPath, smallFolder) && ok;
    } else if (ok) {
        ok = WriteDictionaryEntry(item, largeFolder, true);
        if (hasSmall) ok = MakeSizeFolder(smallFolder) && WriteDictionaryEntry(item, smallFolder, false) && ok;
    }
    // The last item closes what the run began, also when its own entry failed.
    if (gVectorXamlDictionary && index + 1 >= count) CloseXamlDictionaries();
    return ok;
}

void CloseXamlDictionaries() {
    for (auto& [path, dictionary] : gOpenDictionaries) {
        // A dictionary that misses an entry is not put in place: a file with holes would pass for
        // the whole collection.
        const char closing[] = "\n</ResourceDictionary>\n";
        const bool ok = dictionary.whole && dictionary.file->Write(closing, sizeof closing - 1);
        if (ok && dictionary.file->Commit()) ReportFileWritten(path);
        else ReportFailure(wxString::Format("File not written: %s", path));
    }
    gOpenDictionaries.clear();
}
