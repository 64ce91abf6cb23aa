#include "generation/InkscapeExport.h"

#include <wx/intl.h>

#include "generation/ExternalPrograms.h"
#include "generation/GenerationItem.h"
#include "generation/GenerationOptions.h"
#include "generation/GenerationReport.h"
#include "generation/OutputFiles.h"
#include "generation/VectorWriters.h"
#include "generation/WorkFiles.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Signals.h"
#include "platform/TempFolder.h"

#include <atomic>
#include <thread>
#include "svg/SvgNumber.h"
#include "svg/SvgScale.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>

namespace {

/// The hidden work folders in the output folders: "<prefix><process id>-<six characters>".
const char kWorkFolderPrefix[] = ".quillora-";

const char* KindName(VectorExportKind kind) {
    switch (kind) {
        case VectorExportKind::Ps: return "ps";
        case VectorExportKind::Eps: return "eps";
        case VectorExportKind::Pdf: return "pdf";
    }
    return "pdf";
}

// Inkscape's EPS files declare the box of the ink drawn, which differs from icon to icon of one
// set: the declared box becomes the icon's page (the SVG's width and height in points).
void SetEpsPageBox(VectorExportKind kind, const wxString& svgPath, const wxString& epsPath) {
    if (kind != VectorExportKind::Eps) return;
    wxXmlDocument svg;
    {
        wxLogNull quiet;
        if (!svg.Load(svgPath) || !svg.GetRoot()) return;
    }
    const double width = ParseSvgNumber(ScaleSvgLength(svg.GetRoot()->GetAttribute("width"), 0.75));
    const double height = ParseSvgNumber(ScaleSvgLength(svg.GetRoot()->GetAttribute("height"), 0.75));
    if (!(width > 0) || !(height > 0)) return;
    std::ifstream in(epsPath.utf8_string(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const std::string box = "0 0 " + std::to_string((long)std::ceil(width)) + " " + std::to_string((long)std::ceil(height));
    const std::string hiRes = "0 0 " + FormatSvgNumber(width).utf8_string() + " " + FormatSvgNumber(height).utf8_string();
    bool changed = false;
    for (const auto& [key, value] : {std::pair{"%%BoundingBox:", box}, std::pair{"%%HiResBoundingBox:", hiRes},
                                     std::pair{"%%PageBoundingBox:", box}}) {
        const std::string search = std::string("\n") + key;
        for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + 1)) {
            const size_t end = text.find('\n', at + 1);
            if (end == std::string::npos) break;
            text.replace(at + 1, end - at - 1, std::string(key) + " " + value);
            changed = true;
        }
    }
    if (changed) WriteTextFileWhole(epsPath, wxString::From8BitData(text.data(), text.size()));
}

/// Names the file a conversion would have written when its composed SVG could not be written
/// (a full disk): the SVG was a work file, the converted file is what the user misses.
bool ReportTargetNotWritten(VectorExportKind kind, const wxString& svgPath, const wxString& folder) {
    if (!svgPath.empty())
        ReportFailure(wxString::Format("File not written: %s",
                                       platform::JoinPath(folder, FileNamePart(svgPath) + VectorExportExtension(kind))));
    return false;
}

/// One icon: composed into a private folder inside the output folder, converted there and moved
/// into place.
bool WriteOneExport(VectorExportKind kind, GenerationItem& item, const wxString& iconPath,
                    const wxString& overlayPath, const wxString& folder) {
    platform::TempFolder work(folder, kWorkFolderPrefix, true);
    if (!work.IsValid()) {
        ReportFailure(wxString::Format("Work folder cannot be created in %s", folder));
        return false;
    }
    wxString svgPath;
    {
        WorkFileReport inner;
        if (!WriteSvgIconFile(item, item.name, iconPath, overlayPath, work.Path(), &svgPath,
                              gApplyOverlaysWithoutMasks))
            return ReportTargetNotWritten(kind, svgPath, folder);
    }
    const wxString fileName = FileNamePart(svgPath) + VectorExportExtension(kind);
    const wxString converted = platform::JoinPath(work.Path(), fileName);
    const wxString target = platform::JoinPath(folder, fileName);
    if (!ConvertSvgFile(kind, svgPath, converted)) {
        ReportFailure(wxString::Format("Inkscape did not write %s", target));
        return false;
    }
    if (!MoveFileWhole(converted, target)) {
        ReportFailure(wxString::Format("File not written: %s", target));
        return false;
    }
    ReportFileWritten(target);
    return true;
}

/// The steps convert in batches: the item's SVG files are composed into a private folder inside
/// each output folder and one Inkscape process converts many of them when the step ends, which
/// saves Inkscape's start-up time per icon. The older command form converts one file at a time.
class InkscapeStep : public FormatStep {
public:
    explicit InkscapeStep(VectorExportKind kind) : m_kind(kind) {}
    bool IsEnabled() const override {
        const bool wanted = m_kind == VectorExportKind::Ps    ? gVectorPsIcons
                            : m_kind == VectorExportKind::Eps ? gVectorEpsIcons
                                                              : gVectorPdfIcons;
        return wanted && !gInkscapeExePathname.empty();
    }
    wxString Announcement() const override {
        return m_kind == VectorExportKind::Ps    ? wxTRANSLATE("PostScript Icons...")
               : m_kind == VectorExportKind::Eps ? wxTRANSLATE("EPS Icons...")
                                                 : wxTRANSLATE("PDF Icons...");
    }
    wxString FolderName() const override { return KindName(m_kind); }
    bool Begin(GenerationItemList&, const wxString&) override {
        m_work.clear();
        // The form is detected on every run: Inkscape may have been replaced since start-up.
        InkscapeCommandForm form = InkscapeCommandForm::Modern;
        m_usable = DetectInkscapeCommandForm(gInkscapeExePathname, form);
        if (m_usable) gInkscapeNewCommandLine = form == InkscapeCommandForm::Modern;
        else ReportFailure(wxString::Format("Inkscape cannot be run: %s", gInkscapeExePathname));
        return true;
    }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t, size_t) override {
        if (!m_usable) return;
        // Work folders that killed runs left in these folders go first; those of live runs stay.
        if (m_cleaned.insert(folder).second)
            for (const wxString& place : {folder, platform::JoinPath(folder, "large"), platform::JoinPath(folder, "small")})
                platform::RemoveDeadRunFolders(place, kWorkFolderPrefix);
        if (!gInkscapeNewCommandLine || kBatchSize <= 1) {
            WriteVectorExportFiles(m_kind, item, folder);
            return;
        }
        const bool hasSmall = item.HasSmallVersion();
        const wxString largeFolder = hasSmall ? platform::JoinPath(folder, "large") : folder;
        // Each size is attempted, so a run on a full disk names every file it could not write.
        if (MakeOutputFolder(largeFolder)) Compose(item, item.largeIconPath, item.largeOverlayPath, largeFolder);
        if (hasSmall) {
            const wxString smallFolder = platform::JoinPath(folder, "small");
            if (MakeOutputFolder(smallFolder)) Compose(item, item.smallIconPath, item.smallOverlayPath, smallFolder);
        }
    }
    double ExpectedItemSeconds(int32_t) const override { return 0.04; }
    bool End(GenerationItemList&, const wxString&, bool) override {
        for (auto& [folder, work] : m_work)
            if (platform::TerminationSignal() == 0) ConvertPending(folder, work);
        m_work.clear();  // removes the work folders with everything in them
        m_cleaned.clear();
        return true;
    }

private:
    static constexpr size_t kBatchSize = 50;

    struct Work {
        std::unique_ptr<platform::TempFolder> folder;
        std::vector<wxString> svgFiles;
    };

    bool Compose(GenerationItem& item, const wxString& iconPath, const wxString& overlayPath, const wxString& folder) {
        Work& work = m_work[folder];
        if (!work.folder) work.folder = std::make_unique<platform::TempFolder>(folder, kWorkFolderPrefix, true);
        if (!work.folder->IsValid()) {
            ReportFailure(wxString::Format("Work folder cannot be created in %s", folder));
            return false;
        }
        wxString svgPath;
        WorkFileReport inner;
        if (!WriteSvgIconFile(item, item.name, iconPath, overlayPath, work.folder->Path(), &svgPath,
                              gApplyOverlaysWithoutMasks))
            return ReportTargetNotWritten(m_kind, svgPath, folder);
        work.svgFiles.push_back(svgPath);
        return true;
    }

    void ConvertPending(const wxString& folder, Work& work) {
        std::vector<std::vector<wxString>> batches;
        for (size_t start = 0; start < work.svgFiles.size(); start += kBatchSize) {
            const size_t end = std::min(work.svgFiles.size(), start + kBatchSize);
            batches.emplace_back(work.svgFiles.begin() + ptrdiff_t(start), work.svgFiles.begin() + ptrdiff_t(end));
        }
        // Inkscape processes convert several batches at once, one per processor; each writes only
        // the files of its own batch, which are then checked and moved in list order.
        std::atomic<size_t> next{0};
        const auto convert = [&] {
            for (size_t b; (b = next++) < batches.size();) ConvertSvgFilesTogether(m_kind, batches[b]);
        };
        const size_t threads = std::min<size_t>(batches.size(), GenerationWorkerCount());
        std::vector<std::thread> pool;
        for (size_t t = 1; t < threads; ++t) pool.emplace_back(convert);
        convert();
        for (std::thread& thread : pool) thread.join();
        if (platform::TerminationSignal() != 0) return;  // Inkscape was stopped; nothing is moved
        for (const std::vector<wxString>& batch : batches) {
            for (const wxString& svg : batch) {
                const wxString fileName = FileNamePart(svg) + VectorExportExtension(m_kind);
                const wxString converted = platform::JoinPath(work.folder->Path(), fileName);
                const wxString target = platform::JoinPath(folder, fileName);
                if (NonEmptyFile(converted)) SetEpsPageBox(m_kind, svg, converted);
                if (!NonEmptyFile(converted)) ReportFailure(wxString::Format("Inkscape did not write %s", target));
                else if (!MoveFileWhole(converted, target))
                    ReportFailure(wxString::Format("File not written: %s", target));
                else ReportFileWritten(target);
            }
        }
    }

    VectorExportKind m_kind;
    bool m_usable = false;
    std::map<wxString, Work> m_work;
    std::set<wxString> m_cleaned;  // output folders cleared of dead runs' work folders
};

}  // namespace

wxString VectorExportExtension(VectorExportKind kind) {
    return wxString(".") + KindName(kind);
}

bool DetectInkscapeCommandForm(const wxString& executable, InkscapeCommandForm& form) {
    const platform::ProcessResult result = platform::RunProcess({executable, "--version"}, wxString(), true);
    if (!result.started) return false;
    static const std::regex version(R"(Inkscape\s+(\d+)\.(\d+))");
    std::smatch match;
    if (!std::regex_search(result.output, match, version)) return false;
    form = std::stoi(match[1].str()) >= 1 ? InkscapeCommandForm::Modern : InkscapeCommandForm::Legacy;
    return true;
}

std::vector<wxString> InkscapeExportArguments(VectorExportKind kind, InkscapeCommandForm form,
                                              const wxString& executable, const wxString& svgPath,
                                              const wxString& outputPath) {
    // The page area, not the drawing's ink box: icons of one set line up and keep their margins.
    if (form == InkscapeCommandForm::Modern)
        return {executable, svgPath, wxString("--export-type=") + KindName(kind), "--export-area-page",
                "--export-filename=" + outputPath};
    return {executable, "-f", svgPath, "--export-area-page", wxString("--export-") + KindName(kind), outputPath};
}

bool ConvertSvgFile(VectorExportKind kind, const wxString& svgPath, const wxString& outputPath) {
    if (gInkscapeExePathname.empty() || !FileExists(svgPath)) return false;
    const InkscapeCommandForm form = gInkscapeNewCommandLine ? InkscapeCommandForm::Modern : InkscapeCommandForm::Legacy;
    const platform::ProcessResult result =
        platform::RunProcess(InkscapeExportArguments(kind, form, gInkscapeExePathname, svgPath, outputPath));
    if (!result.Succeeded() || !NonEmptyFile(outputPath)) return false;
    SetEpsPageBox(kind, svgPath, outputPath);
    return true;
}

static bool ConvertBeside(VectorExportKind kind, const wxString& svgPath) {
    wxString folder, name;
    SplitFolderAndName(svgPath, folder, name);
    return ConvertSvgFile(kind, svgPath, platform::JoinPath(folder, FileNamePart(svgPath) + VectorExportExtension(kind)));
}

bool ConvertSvgToPs(const wxString& svgPath) { return ConvertBeside(VectorExportKind::Ps, svgPath); }
bool ConvertSvgToEps(const wxString& svgPath) { return ConvertBeside(VectorExportKind::Eps, svgPath); }
bool ConvertSvgToPdf(const wxString& svgPath) { return ConvertBeside(VectorExportKind::Pdf, svgPath); }

bool ConvertSvgFilesTogether(VectorExportKind kind, const std::vector<wxString>& svgPaths) {
    if (gInkscapeExePathname.empty() || svgPaths.empty()) return false;
    std::vector<wxString> argv = {gInkscapeExePathname, wxString("--export-type=") + KindName(kind),
                                  "--export-area-page"};
    argv.insert(argv.end(), svgPaths.begin(), svgPaths.end());
    return platform::RunProcess(argv).Succeeded();
}

bool WriteVectorExportFiles(VectorExportKind kind, GenerationItem& item, const wxString& folder) {
    const bool hasSmall = item.HasSmallVersion();
    const wxString largeFolder = hasSmall ? platform::JoinPath(folder, "large") : folder;
    // Each size is attempted, so a run on a full disk names every file it could not write.
    const bool large = MakeOutputFolder(largeFolder) &&
                       WriteOneExport(kind, item, item.largeIconPath, item.largeOverlayPath, largeFolder);
    if (!hasSmall) return large;
    const wxString smallFolder = platform::JoinPath(folder, "small");
    return MakeOutputFolder(smallFolder) &&
           WriteOneExport(kind, item, item.smallIconPath, item.smallOverlayPath, smallFolder) && large;
}

bool WritePsIconFiles(GenerationItem& item, const wxString& folder) {
    return WriteVectorExportFiles(VectorExportKind::Ps, item, folder);
}
bool WriteEpsIconFiles(GenerationItem& item, const wxString& folder) {
    return WriteVectorExportFiles(VectorExportKind::Eps, item, folder);
}
bool WritePdfIconFiles(GenerationItem& item, const wxString& folder) {
    return WriteVectorExportFiles(VectorExportKind::Pdf, item, folder);
}

void AddInkscapeSteps(FormatStepSet& steps) {
    steps[size_t(FormatSlot::Ps)] = std::make_unique<InkscapeStep>(VectorExportKind::Ps);
    steps[size_t(FormatSlot::Eps)] = std::make_unique<InkscapeStep>(VectorExportKind::Eps);
    steps[size_t(FormatSlot::Pdf)] = std::make_unique<InkscapeStep>(VectorExportKind::Pdf);
}
