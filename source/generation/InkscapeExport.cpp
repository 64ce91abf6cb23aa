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

#include "svg/SvgNumber.h"
#include "svg/SvgScale.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/XmlText.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <vector>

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

/// The page of a composed SVG file in points, as StatePageInPoints gave it to Inkscape; false
/// when the file or its root's size cannot be read.
bool ComposedPageInPoints(const wxString& svgPath, double& width, double& height) {
    wxXmlDocument svg;
    {
        wxLogNull quiet;
        if (!LoadXmlFile(svgPath, svg) || !svg.GetRoot()) return false;
    }
    width = ParseSvgNumber(ScaleSvgLength(svg.GetRoot()->GetAttribute("width"), 0.75));
    height = ParseSvgNumber(ScaleSvgLength(svg.GetRoot()->GetAttribute("height"), 0.75));
    return width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height);
}

/// Puts the icon of a PostScript or EPS file Inkscape wrote on the page of its composed SVG, as
/// the PDF has it. Inkscape's PostScript surface rounds the page up to whole points (and a page
/// of exactly 15 points, reckoned in pixels and back, to 16), turns the drawing upside down about
/// that rounded height and clips it to the box of its ink: on a page of 10.5 points the icon sits
/// half a point too high, its bottom band empty, and on a 15-point page a point too high with its
/// top cut off. The drawing is turned about the page's own height instead and clipped to the
/// page; the page (its media and size) is the canvas's, the declared boxes are that page (the
/// icons of one set line up and keep their margins) rounded out to whole points, with the exact
/// box beside them (%%HiResBoundingBox). A file whose page setup is not in the form expected is
/// left as it is. False only when the placed file cannot be written (a full disk).
bool PlaceOnComposedPage(VectorExportKind kind, const wxString& svgPath, const wxString& path) {
    if (kind == VectorExportKind::Pdf) return true;
    double width = 0, height = 0;
    if (!ComposedPageInPoints(svgPath, width, height)) return true;
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // Only the comments, the prolog and the page's setup are read and changed: the drawing after
    // them may be long.
    const size_t setupEnd = text.find("%%EndPageSetup");
    if (setupEnd == std::string::npos) return true;
    std::string head = text.substr(0, std::min(text.size(), setupEnd + 256));
    // The drawing's setup: cairo clips to the ink's box, then turns the page.
    static const std::regex setup(R"((%%EndPageSetup\r?\n)(q [-\d.]+ [-\d.]+ [-\d.]+ [-\d.]+ rectclip\r?\n)?)"
                                  R"(1 0 0 -1 0 [-\d.]+ cm)");
    std::smatch found;
    if (!std::regex_search(head, found, setup)) return true;
    const size_t drawing = size_t(found.position(0) + found.length(0));
    const std::string w = FormatSvgNumber(width).utf8_string(), h = FormatSvgNumber(height).utf8_string();
    // Whole points that hold the page; a page that is a hair over a whole number is that number.
    const auto whole = [](double points) { return std::to_string(long(std::ceil(points - 1e-4))); };
    const std::string box = "0 0 " + whole(width) + " " + whole(height);
    head = head.substr(0, size_t(found.position(0))) + found[1].str() + "q 0 0 " + w + " " + h +
           " rectclip\n1 0 0 -1 0 " + h + " cm";

    // The comments that state the page and its boxes, and the page size the prolog sets.
    static const std::regex hiResBox(R"(\r?\n%%HiResBoundingBox:[^\r\n]*)");
    static const std::regex boundingBox(R"((^|\n)%%BoundingBox:[^\r\n]*)");
    static const std::regex pageBox(R"((^|\n)%%PageBoundingBox:[^\r\n]*)");
    static const std::regex media(R"((^|\n)(%%(Document|Page)Media: \S+) [-\d.]+ [-\d.]+)");
    static const std::regex pageSize(R"(\n[-\d.]+ [-\d.]+ cairo_set_page_size)");
    head = std::regex_replace(head, hiResBox, "");
    head = std::regex_replace(head, boundingBox, "$1%%BoundingBox: " + box + "\n%%HiResBoundingBox: 0 0 " + w + " " + h);
    head = std::regex_replace(head, pageBox, "$1%%PageBoundingBox: " + box);
    head = std::regex_replace(head, media, "$1$2 " + w + " " + h);
    head = std::regex_replace(head, pageSize, "\n" + w + " " + h + " cairo_set_page_size");
    text.replace(0, drawing, head);
    WholeFile placed(path);
    return placed.IsOk() && placed.Write(text.data(), text.size()) && placed.Commit();
}

/// States the page of a composed SVG file in points ("12pt" for 16 pixels) before Inkscape reads
/// it. Inkscape turns a page in pixels into points by a factor that is not exact, so a page of 16
/// pixels becomes a hair more than 12 points; the PostScript surface rounds that up to a 13-point
/// page, draws the icon at its top and declares the 12-point page below it: PS and EPS files then
/// show the icon one point higher than the PDF, its top row cut off (PlaceOnComposedPage mends
/// what remains of that: a page of 15 points still becomes 16, and fractions of points are
/// rounded up). The viewBox keeps the drawing's numbers; a root without width and height
/// takes its viewBox's size, in pixels.
bool StatePageInPoints(const wxString& svgPath) {
    std::ifstream in(svgPath.utf8_string(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    static const std::regex root(R"(<svg\b[^>]*>)");
    std::smatch tag;
    if (!std::regex_search(text, tag, root)) return false;
    std::string element = tag.str();
    static const std::regex viewBox(R"(\sviewBox\s*=\s*["']([^"']*)["'])");
    std::smatch box;
    const std::vector<double> view = std::regex_search(element, box, viewBox)
                                         ? ParseSvgNumberList(wxString::FromUTF8(box[1].str()), 4)
                                         : std::vector<double>();
    for (const char* name : {"width", "height"}) {
        const std::regex attribute(std::string(R"(\s)") + name + R"(\s*=\s*["']([^"']*)["'])");
        std::smatch found;
        const bool given = std::regex_search(element, found, attribute);
        const size_t index = std::string(name) == "width" ? 2 : 3;
        const double pixels = given ? ParseSvgNumber(ScaleSvgLength(wxString::FromUTF8(found[1].str()), 1.0))
                                    : view.size() == 4 ? view[index] : 0.0;
        if (!(pixels > 0) || !std::isfinite(pixels)) return false;
        const std::string points = std::string(" ") + name + "=\"" + FormatSvgNumber(pixels * 0.75).utf8_string() + "pt\"";
        if (given) element.replace(size_t(found.position(0)), size_t(found.length(0)), points);
        else element.insert(4, points);
    }
    text.replace(size_t(tag.position(0)), size_t(tag.length(0)), element);
    const wxString written = wxString::FromUTF8(text.data(), text.size());
    return !written.empty() && WriteTextFileWhole(svgPath, written);
}

/// True when the file Inkscape wrote is whole. Inkscape ends normally after a write that failed
/// (a file-size limit, a full disk) and leaves the part it wrote: PostScript and EPS must end with
/// their trailer ("%%EOF"), a PDF with "startxref" leading to its cross-reference table or stream
/// inside the file, then "%%EOF".
bool IsWholeVectorExport(VectorExportKind kind, const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    const std::streamoff tailSize = std::min<std::streamoff>(size, 2048);
    std::string tail(size_t(tailSize), '\0');
    in.seekg(size - tailSize);
    if (!in.read(tail.data(), tailSize)) return false;
    const size_t end = tail.find_last_not_of(" \t\r\n");
    if (end == std::string::npos || end < 4 || tail.compare(end - 4, 5, "%%EOF") != 0) return false;
    if (kind != VectorExportKind::Pdf) return true;
    const size_t at = tail.rfind("startxref");
    if (at == std::string::npos) return false;
    const long long offset = std::atoll(tail.c_str() + at + 9);
    if (offset <= 0 || offset >= size) return false;
    std::string table(32, '\0');
    in.seekg(offset);
    in.read(table.data(), std::streamsize(table.size()));
    table.resize(size_t(in.gcount()));
    // A classic table, or a stream: "<number> <generation> obj".
    static const std::regex object(R"(^\s*(xref|\d+\s+\d+\s+obj))");
    return std::regex_search(table, object);
}

/// Names the converted file Inkscape left at the path, when it is not whole (and removes it), or
/// when there is none; true when it is whole.
bool CheckConverted(VectorExportKind kind, const wxString& converted, const wxString& target) {
    if (!NonEmptyFile(converted)) {
        ReportFailure(wxString::Format("Inkscape did not write %s", target));
        return false;
    }
    if (!IsWholeVectorExport(kind, converted)) {
        wxRemoveFile(converted);
        ReportFailure(wxString::Format("Inkscape did not write %s whole", target));
        return false;
    }
    return true;
}

/// The file of the kind the icon of the item becomes in the folder.
wxString TargetPath(VectorExportKind kind, const GenerationItem& item, const wxString& iconPath,
                    const wxString& overlayPath, const wxString& folder) {
    return platform::JoinPath(folder, VectorIconFileBase(item, item.name, iconPath, overlayPath) + VectorExportExtension(kind));
}

/// Names the file a conversion would have written when its composed SVG could not be written
/// (a full disk): the SVG was a work file, the converted file is what the user misses, and only
/// that is named (a failure of the composition itself, which names the item, stays).
bool ReportTargetNotWritten(VectorExportKind kind, const wxString& svgPath, const wxString& folder,
                            WorkFileReport* inner = nullptr) {
    if (svgPath.empty()) return false;
    if (inner) inner->ForgetFailuresNaming(svgPath);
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
        ReportFailure(wxString::Format("File not written: %s (no work folder can be made beside it)",
                                       TargetPath(kind, item, iconPath, overlayPath, folder)));
        return false;
    }
    wxString svgPath;
    {
        WorkFileReport inner;
        if (!WriteSvgIconFile(item, item.name, iconPath, overlayPath, work.Path(), &svgPath,
                              gApplyOverlaysWithoutMasks))
            return ReportTargetNotWritten(kind, svgPath, folder, &inner);
    }
    StatePageInPoints(svgPath);
    const wxString fileName = FileNamePart(svgPath) + VectorExportExtension(kind);
    const wxString converted = platform::JoinPath(work.Path(), fileName);
    const wxString target = platform::JoinPath(folder, fileName);
    if (!ConvertSvgFile(kind, svgPath, converted)) {
        const bool cut = NonEmptyFile(converted);
        if (cut) wxRemoveFile(converted);
        ReportFailure(wxString::Format(cut ? "Inkscape did not write %s whole" : "Inkscape did not write %s", target));
        return false;
    }
    if (!MoveFileWhole(converted, target)) {
        ReportFailure(wxString::Format("File not written: %s", target));
        return false;
    }
    ReportFileWritten(target);
    return true;
}

/// Files converted ahead for the steps still to come. The first Inkscape step of a run has its
/// composed SVG files converted into every kind the run writes (Inkscape reads and lays out each
/// file once for all of them); the later steps take their files from its work folders.
struct SharedConversions {
    struct Place {
        std::unique_ptr<platform::TempFolder> folder;
        std::vector<wxString> svgFiles;
        std::vector<wxString> notComposed;  // the SVG names of items that could not be composed
    };
    std::vector<VectorExportKind> pending;  // kinds converted ahead and not yet taken
    std::map<wxString, Place> places;       // by place in the step's folder: "", "large" or "small"
};

/// The steps convert in batches: the item's SVG files are composed into a private folder inside
/// each output folder and one Inkscape process converts many of them when the step ends, which
/// saves Inkscape's start-up time per icon. The older command form converts one file at a time.
class InkscapeStep : public FormatStep {
public:
    InkscapeStep(VectorExportKind kind, std::shared_ptr<SharedConversions> shared)
        : m_kind(kind), m_shared(std::move(shared)) {}
    static bool IsWanted(VectorExportKind kind) {
        const bool wanted = kind == VectorExportKind::Ps    ? gVectorPsIcons
                            : kind == VectorExportKind::Eps ? gVectorEpsIcons
                                                            : gVectorPdfIcons;
        return wanted && !gInkscapeExePathname.empty();
    }
    bool IsEnabled() const override { return IsWanted(m_kind); }
    wxString Announcement() const override {
        return m_kind == VectorExportKind::Ps    ? wxTRANSLATE("PostScript Icons...")
               : m_kind == VectorExportKind::Eps ? wxTRANSLATE("EPS Icons...")
                                                 : wxTRANSLATE("PDF Icons...");
    }
    wxString FolderName() const override { return KindName(m_kind); }
    bool Begin(GenerationItemList&, const wxString&) override {
        m_work.clear();
        m_taking = std::find(m_shared->pending.begin(), m_shared->pending.end(), m_kind) != m_shared->pending.end();
        if (m_taking) {
            // An earlier step of this run detected the form and converted this kind's files.
            m_usable = true;
            return true;
        }
        // The form is detected on every run: Inkscape may have been replaced since start-up.
        InkscapeCommandForm form = InkscapeCommandForm::Modern;
        m_usable = DetectInkscapeCommandForm(gInkscapeExePathname, form);
        if (m_usable) gInkscapeNewCommandLine = form == InkscapeCommandForm::Modern;
        else ReportFailureReason(wxString::Format("Inkscape cannot be run: %s", gInkscapeExePathname));
        return true;
    }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t, size_t) override {
        if (!m_usable) {
            // Each file the step would have written is named, after the reason said once.
            const bool hasSmall = item.HasSmallVersion();
            const wxString large = hasSmall ? platform::JoinPath(folder, "large") : folder;
            ReportFailure(wxString::Format("File not written: %s (Inkscape cannot be run)",
                                           TargetPath(m_kind, item, item.largeIconPath, item.largeOverlayPath, large)));
            if (hasSmall)
                ReportFailure(wxString::Format("File not written: %s (Inkscape cannot be run)",
                                               TargetPath(m_kind, item, item.smallIconPath, item.smallOverlayPath,
                                                          platform::JoinPath(folder, "small"))));
            return;
        }
        // Work folders that killed runs left in these folders go first; those of live runs stay.
        if (m_cleaned.insert(folder).second)
            for (const wxString& place : {folder, platform::JoinPath(folder, "large"), platform::JoinPath(folder, "small")})
                platform::RemoveDeadRunFolders(place, kWorkFolderPrefix);
        if (!gInkscapeNewCommandLine && !m_taking) {
            WriteVectorExportFiles(m_kind, item, folder);
            return;
        }
        const bool hasSmall = item.HasSmallVersion();
        const wxString largeFolder = hasSmall ? platform::JoinPath(folder, "large") : folder;
        // Each size is attempted, so a run on a full disk names every file it could not write.
        // A step whose files were converted ahead only makes the folders they go into.
        if (MakeOutputFolder(largeFolder) && !m_taking)
            Compose(item, item.largeIconPath, item.largeOverlayPath, largeFolder, hasSmall ? "large" : "");
        if (hasSmall) {
            const wxString smallFolder = platform::JoinPath(folder, "small");
            if (MakeOutputFolder(smallFolder) && !m_taking)
                Compose(item, item.smallIconPath, item.smallOverlayPath, smallFolder, "small");
        }
    }
    // Composing an item's SVG file is quick (a step that takes the files an earlier step
    // converted composes none); Inkscape converts them all when the step ends. The form is only
    // detected when the step begins, after the run's expectations are made: they assume the
    // modern form, which converts in batches. A step that takes them moves the converted files
    // at its end: work of its own, counted with its items, not Inkscape's.
    double ExpectedItemSeconds(int32_t) const override { return EarlierStepConverts(true) ? 0.00021 : 0.0002; }
    OutsideProgram EndProgram() const override {
        return EarlierStepConverts(true) ? OutsideProgram::None : OutsideProgram::Inkscape;
    }
    double ExpectedEndSeconds(size_t items, unsigned workers) const override {
        if (items == 0 || EarlierStepConverts(true)) return 0.0;
        const std::vector<VectorExportKind> kinds = KindsConvertedHere(true);
        const std::vector<size_t> batches = BatchSizes(items, workers);
        // The batches run a round at a time, one per processor; each further kind adds a
        // quarter to the time of a file.
        const size_t at = std::max(workers, 1u);
        const double rounds = double((batches.size() + at - 1) / at);
        const double file = kInkscapeFileSeconds * (1.0 + 0.25 * double(kinds.size() - 1));
        return rounds * (kInkscapeStartSeconds + double(batches.back()) * file);
    }
    bool End(GenerationItemList&, const wxString& folder, bool cancelled, StepEndProgress& progress) override {
        // A run cancelled during the items converts nothing: Inkscape would keep the user waiting
        // after the cancel, so the step writes none of its files, as a raster step writes none of
        // its strips.
        if (m_taking) {
            TakeConverted(folder);
        } else if (!cancelled) {
            const std::vector<VectorExportKind> kinds = KindsConvertedHere(gInkscapeNewCommandLine);
            // Stopped (cancelled while Inkscape worked, or the process asked to terminate):
            // nothing is moved into place, and the work folders go with what Inkscape wrote.
            const bool converted = ConvertPending(kinds, progress) && platform::TerminationSignal() == 0;
            if (converted)
                for (auto& [output, work] : m_work)
                    if (work.shared.folder) MoveConverted(work.shared.svgFiles, *work.shared.folder, output);
            if (converted && m_usable && kinds.size() > 1) {
                // The work folders, with the other kinds' files, go to the later steps.
                m_shared->pending.assign(kinds.begin() + 1, kinds.end());
                for (auto& [output, work] : m_work) m_shared->places[work.place] = std::move(work.shared);
            }
        }
        m_work.clear();  // removes the work folders with everything in them
        m_cleaned.clear();
        return true;
    }

    /// The sizes of the batches the files are converted in: Inkscape's start costs as much as
    /// converting a hundred icons, so each processor gets one batch of its share, unless the
    /// batches would be small (then fewer processes) or their command lines long (then more).
    /// The files are shared evenly between the batches.
    static std::vector<size_t> BatchSizes(size_t files, unsigned workers) {
        const size_t processors = std::max(workers, 1u);
        const size_t count = std::max<size_t>(std::clamp<size_t>(files / kMinBatch, 1, processors),
                                              (files + kMaxBatch - 1) / kMaxBatch);
        std::vector<size_t> sizes;
        for (size_t b = 0; b < count; ++b) sizes.push_back(files * (b + 1) / count - files * b / count);
        return sizes;
    }

private:
    static constexpr size_t kMinBatch = 100, kMaxBatch = 400;
    // Inkscape 1.2, one process per processor, 16-pixel icons: under a second to start and 3 ms a
    // file into one format, measured over batches of 100 to 400 files on a quiet machine.
    static constexpr double kInkscapeStartSeconds = 0.8, kInkscapeFileSeconds = 0.003;

    /// The composed files of one output folder: the place in the step's folder ("", "large" or
    /// "small") and the work folder with the SVG files, which later steps may take over.
    struct Work {
        wxString place;
        SharedConversions::Place shared;
    };

    /// True when an earlier Inkscape step of the run converts this step's files (modern form).
    bool EarlierStepConverts(bool modern) const {
        for (VectorExportKind kind : {VectorExportKind::Ps, VectorExportKind::Eps, VectorExportKind::Pdf})
            if (kind < m_kind && IsWanted(kind)) return modern;
        return false;
    }

    /// The kinds this step converts its own files into: its own, and those of the later Inkscape
    /// steps of the run when it is the first of them.
    std::vector<VectorExportKind> KindsConvertedHere(bool modern) const {
        std::vector<VectorExportKind> kinds = {m_kind};
        if (!modern || EarlierStepConverts(modern)) return kinds;
        for (VectorExportKind kind : {VectorExportKind::Pdf, VectorExportKind::Eps, VectorExportKind::Ps})
            if (kind > m_kind && IsWanted(kind)) kinds.insert(kinds.begin() + 1, kind);
        return kinds;
    }

    bool Compose(GenerationItem& item, const wxString& iconPath, const wxString& overlayPath, const wxString& folder,
                 const wxString& place) {
        Work& work = m_work[folder];
        work.place = place;
        auto& shared = work.shared;
        if (!shared.folder) shared.folder = std::make_unique<platform::TempFolder>(folder, kWorkFolderPrefix, true);
        if (!shared.folder->IsValid()) {
            // Every kind of the run misses the file; the later steps name theirs.
            const wxString target = TargetPath(m_kind, item, iconPath, overlayPath, folder);
            shared.notComposed.push_back(platform::JoinPath(shared.folder->Path(), FileNamePart(target) + ".svg"));
            ReportFailure(wxString::Format("File not written: %s (no work folder can be made beside it)", target));
            return false;
        }
        wxString svgPath;
        WorkFileReport inner;
        if (!WriteSvgIconFile(item, item.name, iconPath, overlayPath, shared.folder->Path(), &svgPath,
                              gApplyOverlaysWithoutMasks)) {
            shared.notComposed.push_back(svgPath);
            return ReportTargetNotWritten(m_kind, svgPath, folder, &inner);
        }
        StatePageInPoints(svgPath);
        shared.svgFiles.push_back(svgPath);
        return true;
    }

    /// Moves this step's files, converted by an earlier step, into place, in list order.
    void TakeConverted(const wxString& folder) {
        if (platform::TerminationSignal() == 0)
            for (auto& [place, converted] : m_shared->places) {
                const wxString target = place.empty() ? folder : platform::JoinPath(folder, place);
                for (const wxString& svg : converted.notComposed) ReportTargetNotWritten(m_kind, svg, target);
                if (converted.folder) MoveConverted(converted.svgFiles, *converted.folder, target);
            }
        m_shared->pending.erase(std::remove(m_shared->pending.begin(), m_shared->pending.end(), m_kind),
                                m_shared->pending.end());
        if (m_shared->pending.empty()) m_shared->places.clear();
    }

    /// Checks each converted file of the SVG files and moves it from the work folder into the
    /// output folder, in list order.
    void MoveConverted(const std::vector<wxString>& svgFiles, const platform::TempFolder& work, const wxString& folder) {
        for (const wxString& svg : svgFiles) {
            const wxString fileName = FileNamePart(svg) + VectorExportExtension(m_kind);
            const wxString converted = platform::JoinPath(work.Path(), fileName);
            const wxString target = platform::JoinPath(folder, fileName);
            if (!CheckConverted(m_kind, converted, target)) continue;
            if (!PlaceOnComposedPage(m_kind, svg, converted) || !MoveFileWhole(converted, target))
                ReportFailure(wxString::Format("File not written: %s", target));
            else ReportFileWritten(target);
        }
    }

    /// Converts the composed files of every output folder into the kinds. Inkscape processes
    /// convert several batches at once, one per processor, each writing only the files of its own
    /// batch, while the run shows how many have ended. False when the run stopped them.
    bool ConvertPending(const std::vector<VectorExportKind>& kinds, StepEndProgress& progress) {
        std::vector<std::vector<wxString>> batches;
        for (auto& [output, work] : m_work) {
            const std::vector<wxString>& svgFiles = work.shared.svgFiles;
            size_t start = 0;
            for (size_t size : BatchSizes(svgFiles.size(), GenerationWorkerCount())) {
                if (size > 0)
                    batches.emplace_back(svgFiles.begin() + ptrdiff_t(start),
                                         svgFiles.begin() + ptrdiff_t(start + size));
                start += size;
            }
        }
        // The share done: the files Inkscape has written, each batch in its order.
        size_t files = 0;
        for (const auto& batch : batches) files += batch.size();
        std::vector<size_t> written(batches.size(), 0);
        const auto share = [&] {
            size_t done = 0;
            for (size_t b = 0; b < batches.size(); ++b) {
                while (written[b] < batches[b].size() &&
                       FileExists(wxFileName(batches[b][written[b]]).GetPathWithSep() +
                                  FileNamePart(batches[b][written[b]]) + VectorExportExtension(kinds.front())))
                    ++written[b];
                done += written[b];
            }
            return files == 0 ? 1.0 : double(done) / double(files);
        };
        return RunOutsideProgramJobs(batches.size(), GenerationWorkerCount(), progress, "Inkscape",
                                     [&](size_t b, const platform::ProcessStop& stop) {
                                         ConvertSvgFilesTogether(kinds, batches[b], &stop);
                                     },
                                     share);
    }

    VectorExportKind m_kind;
    std::shared_ptr<SharedConversions> m_shared;
    bool m_taking = false;  // this step's files were converted by an earlier step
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
    return result.Succeeded() && IsWholeVectorExport(kind, outputPath) && PlaceOnComposedPage(kind, svgPath, outputPath);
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
    return ConvertSvgFilesTogether(std::vector<VectorExportKind>{kind}, svgPaths);
}

bool ConvertSvgFilesTogether(const std::vector<VectorExportKind>& kinds, const std::vector<wxString>& svgPaths,
                             const platform::ProcessStop* stop) {
    if (gInkscapeExePathname.empty() || svgPaths.empty() || kinds.empty()) return false;
    wxString types;
    for (VectorExportKind kind : kinds) types += (types.empty() ? "" : ",") + wxString(KindName(kind));
    std::vector<wxString> argv = {gInkscapeExePathname, "--export-type=" + types, "--export-area-page"};
    argv.insert(argv.end(), svgPaths.begin(), svgPaths.end());
    return platform::RunProcess(argv, wxString(), false, stop).Succeeded();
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
    const auto shared = std::make_shared<SharedConversions>();
    steps[size_t(FormatSlot::Ps)] = std::make_unique<InkscapeStep>(VectorExportKind::Ps, shared);
    steps[size_t(FormatSlot::Eps)] = std::make_unique<InkscapeStep>(VectorExportKind::Eps, shared);
    steps[size_t(FormatSlot::Pdf)] = std::make_unique<InkscapeStep>(VectorExportKind::Pdf, shared);
}
