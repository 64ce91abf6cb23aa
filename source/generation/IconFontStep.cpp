#include "generation/IconFontStep.h"

#include <wx/intl.h>

#include "generation/EotFont.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "generation/GenerationReport.h"
#include "generation/IconFontFiles.h"
#include "generation/IconFontWeb.h"
#include "generation/InkscapeExport.h"
#include "generation/OutputFiles.h"
#include "generation/SfntTables.h"
#include "generation/WoffFont.h"
#include "generation/WorkFiles.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Signals.h"
#include "platform/TempFolder.h"
#include "svg/IconRender.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

/// The fonts of the step, each named written or not: FontForge's, then those made from the TTF.
const std::vector<wxString> kFontOutputs = {".ttf", ".otf", ".woff", ".woff2", ".eot", ".svg"};

/// True when a file FontForge wrote is whole: a TrueType or OpenType font whose tables all lie
/// inside the file with their checksums and whose CFF outlines are all there (sfnt::IsWholeFont),
/// the stated length of a WOFF or WOFF2 file its size, an SVG font or metrics file ending with its
/// closing line. FontForge may end normally after a write that failed, and builds a font's
/// directory from what it could write.
bool IsWholeFontOutput(const wxString& path, const wxString& extension) {
    std::string data;
    if (!sfnt::ReadFontFile(path, data)) return false;
    if (extension == ".ttf" || extension == ".otf") return sfnt::IsWholeFont(data);
    if (extension == ".woff" || extension == ".woff2")
        return data.size() >= 12 && data.compare(0, 3, "wOF") == 0 && sfnt::Be32(data, 8) == data.size();
    const size_t end = data.find_last_not_of(" \t\r\n");
    const std::string last = extension == ".svg" ? "</svg>" : extension == ".afm" ? "EndFontMetrics" : "";
    return end != std::string::npos && end + 1 >= last.size() && data.compare(end + 1 - last.size(), last.size(), last) == 0;
}

/// One FontForge run: its working folder and configuration, the outline file an import run
/// saves (empty for the others), the fonts a run from imported outlines generates, and how it
/// ended.
struct FontForgeRun {
    wxString folder, config, outlines;
    std::vector<wxString> fonts;
    platform::ProcessResult result;
};

/// What a FontForge run has reported beside its configuration: the glyphs it has imported, or,
/// for a run from imported outlines, its steps done (the outlines added, then each font).
size_t ReportedProgress(const FontForgeRun& run) {
    std::ifstream in((platform::JoinPath(run.folder, run.config) + ".progress").utf8_string());
    size_t done = 0;
    return in >> done ? done : 0;
}

/// Processor seconds of a run from imported outlines, measured with 2,000 glyphs (on a quiet
/// machine, its seconds too): the outlines added (an empty extension; 1.0-1.7 s, its start
/// included), then each font generated.
double FontRunSeconds(const wxString& extension) {
    if (extension == ".otf") return 5.4;  // the hints and subroutines of its outlines, 4.8-6.3 s
    if (extension == ".woff2") return 1.6;
    if (extension == ".ttf") return 0.3;
    if (extension == ".svg") return 0.2;
    return 1.3;
}

/// The share of a step done after `expected` times its expected processor time: as much up to
/// four fifths, then ever nearer to the whole without reaching it (a step may take longer).
double StepShareDone(double expected) {
    if (expected <= 0.8) return std::max(0.0, expected);
    return 1.0 - 0.2 * std::exp(-(expected - 0.8) / 0.2);
}

/// The seconds of the longest of the runs from imported outlines on a quiet machine.
double LongestFontRunSeconds(const std::vector<FontForgeRun>& runs) {
    double longest = 0;
    for (const FontForgeRun& run : runs) {
        double seconds = FontRunSeconds(wxString());
        for (const wxString& font : run.fonts) seconds += FontRunSeconds(font);
        longest = std::max(longest, seconds);
    }
    return longest;
}

/// For every run from imported outlines, the share of the time of all of them (running together,
/// as long as the longest) done once it has reported each of its steps. Only the longest runs
/// tell it: the fonts of the others slow unlike the OpenType font's on a busy machine (the
/// WOFF2 font's compression ended at 44 % of that time on a quiet machine, 70 % on a busy one).
std::vector<std::vector<double>> FontRunMarks(const std::vector<FontForgeRun>& runs) {
    std::vector<std::vector<double>> marks(runs.size());
    const double longest = LongestFontRunSeconds(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        double seconds = FontRunSeconds(wxString());
        marks[i].push_back(seconds);
        for (const wxString& font : runs[i].fonts) marks[i].push_back(seconds += FontRunSeconds(font));
        if (seconds < longest) marks[i].clear();
        for (double& mark : marks[i]) mark /= longest;
    }
    return marks;
}

/// Runs FontForge for every entry, as many at once as the machine has processors, and waits for
/// all of them while the run shows how many have ended. False when the run stopped them.
/// The share of the step's FontForge work done is `from` plus `part` times the share of these
/// runs' work done: of the glyphs to import (`glyphs` for each run), of the time of runs from
/// imported outlines (their steps), or, without either, of the runs ended. These runs are a stage
/// of the step's work of their own, whose pace the progress estimate measures apart.
bool RunFontForge(std::vector<FontForgeRun>& runs, StepEndProgress& progress, double from, double part,
                  const std::vector<size_t>& glyphs = {}) {
    const std::vector<wxString> program = {gFontForgeExePathname, "-lang=py", "-script", "svgtofonts"};
    std::vector<std::atomic<bool>> ended(runs.size());
    size_t total = 0;
    for (size_t g : glyphs) total += g;
    const bool fromOutlines =
        total == 0 && !runs.empty() && std::all_of(runs.begin(), runs.end(), [](const auto& r) { return !r.fonts.empty(); });
    const std::vector<std::vector<double>> marks = fromOutlines ? FontRunMarks(runs) : std::vector<std::vector<double>>();
    // A step of a run from imported outlines takes seconds and tells nothing until it ends: the
    // processor time the run has used in it tells how far it is (a busy machine shares the
    // processors, which that time leaves out). Past its expected time the step goes on ever more
    // slowly towards its end, which only the run's news reaches.
    std::vector<platform::ProcessTime> times(runs.size());
    std::vector<size_t> stepsSeen(runs.size(), 0);
    std::vector<double> stepBegan(runs.size(), 0.0);
    const double longest = fromOutlines ? LongestFontRunSeconds(runs) : 0.0;
    const auto share = [&] {
        double done = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (fromOutlines) {
                if (marks[i].empty()) continue;
                const size_t steps = ended[i] ? marks[i].size() : std::min(ReportedProgress(runs[i]), marks[i].size());
                const double used = times[i].Seconds();
                if (steps != stepsSeen[i]) {
                    stepsSeen[i] = steps;
                    stepBegan[i] = used;
                }
                double at = steps > 0 ? marks[i][steps - 1] : 0.0;
                if (steps < marks[i].size() && used > 0) {
                    const double step = marks[i][steps] - at;
                    at += step * StepShareDone((used - stepBegan[i]) / (step * longest));
                }
                done = std::max(done, at);
            } else if (total == 0) {
                done += ended[i] ? 1.0 / double(runs.size()) : 0.0;
            } else {
                done += double(ended[i] ? glyphs[i] : std::min(ReportedProgress(runs[i]), glyphs[i])) / double(total);
            }
        }
        // The share before them (FontForge's start, the glyphs' outlines made) counts from the
        // first news on.
        return done == 0 ? 0.0 : from + part * done;
    };
    progress.WorkStageBegins(from, from + part);
    return RunOutsideProgramJobs(runs.size(), GenerationWorkerCount(), progress, "FontForge",
                                 [&](size_t i, const platform::ProcessStop& stop) {
                                     std::vector<wxString> argv = program;
                                     argv.push_back(runs[i].config);
                                     runs[i].result = platform::RunProcess(argv, runs[i].folder, false, &stop, &times[i]);
                                     ended[i] = true;
                                 },
                                 share);
}

// Shares of the step's work after its items, measured with 2,000 icons on 6 processors, quiet
// and with twice as many busy processes as processors: the glyphs' outlines made 12-19 %,
// FontForge importing the glyphs apart 15-16 %, its runs generating the fonts 62-69 % (the
// OpenType font's run the longest), and making the EOT and WOFF fonts, moving the fonts and
// removing the work files the rest.
constexpr double kBeforeShare = 0.13, kImportShare = 0.15, kFontsShare = 0.68;

/// The fonts of the two runs that generate them from imported outlines: the OpenType font, whose
/// hints take longest, alone; the others together.
const std::vector<std::vector<wxString>> kFontRunOutputs = {{".otf"}, {".ttf", ".svg", ".woff2"}};

/// The glyph ranges of the first FontForge runs that import a font's glyphs together; a single
/// range when one run is quicker (each run costs FontForge's start, the import of a glyph ~2 ms).
std::vector<std::pair<size_t, size_t>> ImportBatches(size_t glyphs, unsigned processors) {
    const size_t batches = processors < 2 || glyphs < 600 ? 1 : std::min<size_t>({processors, 4, glyphs / 150});
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t b = 0; b < batches; ++b) {
        const size_t first = glyphs * b / batches, last = glyphs * (b + 1) / batches;
        ranges.emplace_back(first, last - first);
    }
    return ranges;
}

class FontStep : public FormatStep {
public:
    explicit FontStep(bool openDemoPage) : m_openDemoPage(openDemoPage) {}

    bool IsEnabled() const override { return gVectorFontIcons && gFontForgeAvailable; }
    wxString Announcement() const override { return wxTRANSLATE("Icon Font..."); }
    wxString FolderName() const override { return "font"; }
    double ExpectedItemSeconds(int32_t) const override { return 0.0002; }
    OutsideProgram EndProgram() const override { return OutsideProgram::FontForge; }
    // Measured on a quiet machine: two starts of FontForge, then for each glyph its outline made
    // on the workers (4 ms on one), its import shared by up to four FontForge runs (2 ms), and
    // the fonts generated, the OpenType font by one run alone (3.4 ms).
    double ExpectedEndSeconds(size_t items, unsigned workers) const override {
        const double w = std::max(workers, 1u);
        return 1.0 + double(items) * (0.004 / w + 0.002 / std::min(w, 4.0) + 0.0034);
    }

    bool Begin(GenerationItemList& list, const wxString& folder) override {
        Reset();
        if (list.empty()) return true;
        m_fontName = gFontName.empty() ? wxString("Icons") : gFontName;
        m_fileName = SanitizeFileName(m_fontName);
        // One item with small icons gives the font its small form; the others lend it their large glyphs.
        m_two = std::any_of(list.begin(), list.end(), [](const auto& item) { return item->HasSmallVersion(); });
        m_outputs = {folder};
        if (m_two) m_outputs = {platform::JoinPath(folder, "large"), platform::JoinPath(folder, "small")};
        const int64_t first = ParseFirstCodePoint(gFontCharStartIndex);
        wxString error, advice;
        if (!CheckCodePointRange(first, list.size(), error, &advice)) return Fail(2, error);
        if (!advice.empty()) ReportNote(advice);
        m_first = uint32_t(first);
        m_hexadecimal = gFontCharStartIndex.StartsWith("x") || gFontCharStartIndex.StartsWith("X");

        // Work folders that killed runs left behind go first; those of live runs stay.
        const wxString scripts = platform::JoinPath(gUserDataFolder, "Script");
        platform::RemoveDeadRunFolders(scripts, "run-");
        m_work = std::make_unique<platform::TempFolder>(scripts, "run-", true);
        if (!m_work->IsValid()) return Fail(2, "The icon font's work folder cannot be created");
        const wxString w = m_work->Path();
        if (!WriteFontScript(platform::JoinPath(w, "svgtofonts")))
            return Fail(2, "The icon font's FontForge script cannot be written");

        const wxString firstIcon = list.front()->largeIconPath;
        const int64_t width = GetSvgIconWidth(firstIcon);
        m_em = FontEmSize(GetImageFileType(firstIcon) == IMAGE_FILE_VMVI ? width : width * 10);
        if (m_em <= 0) return Fail(2, wxString::Format("The first icon cannot be measured: %s", firstIcon));
        m_config = BeginFontConfig(platform::JoinPath(w, "default.json"), m_fontName, m_em);
        if (!m_config) return Fail(2, "The icon font's configuration cannot be written");
        return true;
    }

    void WriteItem(GenerationItem& item, const wxString&, size_t index, size_t) override {
        if (!m_config) return;
        const wxString name = UniqueGlyphName(item.name);
        const size_t before = m_unflattened.size();
        bool made;
        {
            // The glyph files are work files: a font without the glyph is named, with the item,
            // never the work file.
            WorkFileReport work;
            made = WriteGlyphSvgFiles(item, m_work->Path(), name, &m_unflattened, m_two);
            work.ForgetFailuresNaming(m_work->Path());
        }
        const wxString label = item.name.empty() ? FileNamePart(item.largeIconPath) : item.name;
        if (!made) m_missing.push_back(label);
        else m_glyphFiles.push_back({label, {m_unflattened.begin() + before, m_unflattened.end()}});
        for (size_t i = before; i < m_unflattened.size(); ++i) m_glyphItems[m_unflattened[i]] = label;
        const wxString glyph = item.largeOutputPath.empty() ? name : FileNamePart(item.largeOutputPath);
        m_config->AddGlyph(m_first + uint32_t(index), glyph, m_em);
        m_glyphs.push_back(item.largeOutputPath.empty() ? glyph + ".svg" : item.largeOutputPath);
    }

    bool End(GenerationItemList&, const wxString&, bool, StepEndProgress& progress) override {
        if (!m_config || platform::TerminationSignal() != 0) {
            Reset();
            return true;
        }
        const bool result = BuildFonts(progress);
        Reset();
        return result;
    }

private:
    /// The fonts cannot be made (no work folder, script or configuration can be written, a full
    /// disk): says why and names every output of the step as not written. The run goes on with
    /// the formats after it, which may well be written.
    bool Fail(int code, const wxString& message) {
        gGenerationErrorCode = code;
        ReportFailureReason(message);
        ReportNoFonts(m_outputs, "the icon font cannot be made");
        Reset();
        return true;
    }

    void Reset() {
        m_config.reset();
        m_work.reset();  // removes the work folder with everything in it
        m_glyphs.clear();
        m_glyphNames.clear();
        m_unflattened.clear();
        m_glyphFiles.clear();
        m_glyphItems.clear();
        m_missing.clear();
    }

    /// Names every output of the step as not written, and why (the output folder of each size).
    void ReportNoFonts(const std::vector<wxString>& outputs, const wxString& why) {
        for (const wxString& out : outputs) {
            for (const wxString& extension : kFontOutputs)
                ReportFailure(wxString::Format("File not written: %s (%s)", platform::JoinPath(out, m_fileName + extension), why));
            if (gCreateCss) ReportPagesNotWritten(out);
        }
    }

    /// Names the style sheet and the demo page of the folder as not written: no font they could
    /// link was written.
    void ReportPagesNotWritten(const wxString& out) {
        for (const char* page : {"-stylesheet.css", "-demo.html"})
            ReportFailure(wxString::Format("File not written: %s (no font was written)",
                                           platform::JoinPath(out, m_fileName + page)));
    }

    // The item's name made a file name, followed by "-2", "-3"... when an earlier glyph of the
    // font has it already (icons of different sets share names); compared ignoring case.
    wxString UniqueGlyphName(const wxString& itemName) {
        const wxString base = SanitizeFileName(itemName);
        wxString name = base;
        for (int n = 2; !m_glyphNames.insert(name.Lower()).second; ++n) name = wxString::Format("%s-%d", base, n);
        return name;
    }

    /// Builds the fonts and moves them into the output folder. Stopped by the run, it moves
    /// nothing and returns true: the work folder goes with what FontForge wrote.
    bool BuildFonts(StepEndProgress& progress) {
        const wxString w = m_work->Path();
        // The glyphs' outlines are made together, on several threads.
        std::vector<wxString> notFlattened;
        FlattenGlyphFiles(
            m_unflattened, &notFlattened, [&](double done) { progress.WorkDone(kBeforeShare * done); }, m_em);
        for (const wxString& file : notFlattened)
            if (std::find(m_missing.begin(), m_missing.end(), m_glyphItems[file]) == m_missing.end())
                m_missing.push_back(m_glyphItems[file]);
        m_unflattened.clear();
        const std::vector<wxString> outputs = m_outputs;
        if (!m_missing.empty()) {
            // A font is built from every item it should hold, or not at all.
            wxString items;
            for (size_t i = 0; i < m_missing.size(); ++i)
                items += (i == 0 ? "" : i + 1 == m_missing.size() ? " and " : ", ") + ("\"" + m_missing[i] + "\"");
            ReportNoFonts(outputs, wxString::Format(m_missing.size() == 1 ? "the glyph of %s cannot be made"
                                                                           : "the glyphs of %s cannot be made",
                                                    items));
            return true;
        }
        // A glyph that draws nothing would stand in the font as a blank: the item is named.
        for (const auto& [item, files] : m_glyphFiles)
            if (!std::all_of(files.begin(), files.end(), GlyphFileHasOutline))
                ReportFailure(wxString::Format("The icon font's glyph for \"%s\" is empty", item));
        m_glyphFiles.clear();
        // Several FontForge runs import the glyphs together and save their outlines; then one run
        // generates the OpenType font (its hinting takes longest) while another makes the others.
        const auto batches = ImportBatches(m_config->GlyphCount(), std::thread::hardware_concurrency());
        std::vector<wxString> importConfigs, fontConfigs, outlines;
        if (batches.size() > 1) {
            // Any configuration that cannot be written leaves the font to one run of the whole.
            bool written = true;
            for (size_t b = 0; b < batches.size() && written; ++b) {
                FontConfigPart part;
                part.first = batches[b].first;
                part.count = batches[b].second;
                part.outlines = wxString::Format("part-%zu.outlines", b + 1);
                outlines.push_back(part.outlines);
                importConfigs.push_back(wxString::Format("part-%zu.json", b + 1));
                written = WriteFontConfigPart(*m_config, m_fontName, platform::JoinPath(w, importConfigs.back()), part);
            }
            for (size_t f = 0; f < kFontRunOutputs.size() && written; ++f) {
                FontConfigPart part;
                part.parts = outlines;
                for (const wxString& extension : kFontRunOutputs[f]) part.outputs.push_back(m_fileName + extension);
                fontConfigs.push_back(wxString::Format("fonts-%zu.json", f + 1));
                written = WriteFontConfigPart(*m_config, m_fontName, platform::JoinPath(w, fontConfigs.back()), part);
            }
            if (!written) {
                importConfigs.clear();
                fontConfigs.clear();
                outlines.clear();
            }
        }
        if (!EndFontConfig(std::move(m_config), m_fontName))
            return Fail(2, "The icon font's configuration cannot be written");
        std::vector<wxString> sizes = {wxString()};
        std::vector<wxString> workFiles = {"svgtofonts", "default.json"};
        if (!importConfigs.empty()) {
            workFiles.insert(workFiles.end(), importConfigs.begin(), importConfigs.end());
            workFiles.insert(workFiles.end(), fontConfigs.begin(), fontConfigs.end());
        }
        if (m_two) {
            sizes = {"large", "small"};
            for (const wxString& size : sizes) {
                const wxString dir = platform::JoinPath(w, size);
                bool copied = EnsureDirectory(dir);
                for (const wxString& file : workFiles)
                    copied = copied && wxCopyFile(platform::JoinPath(w, file), platform::JoinPath(dir, file), true);
                if (!copied) return Fail(2, "The icon font's work files cannot be written");
            }
        }
        // FontForge runs first for every size, so that nothing is moved when it cannot start.
        std::vector<FontForgeRun> runs;
        const auto folder = [&](const wxString& size) { return size.empty() ? w : platform::JoinPath(w, size); };
        for (const wxString& size : sizes)
            for (size_t b = 0; b < importConfigs.size(); ++b)
                runs.push_back({folder(size), importConfigs[b], outlines[b], {}, {}});
        std::vector<size_t> glyphs;
        for (size_t s = 0; s < sizes.size(); ++s)
            for (const auto& batch : batches)
                if (!importConfigs.empty()) glyphs.push_back(batch.second);
        const double imports = kBeforeShare + (runs.empty() ? 0.0 : kImportShare);
        if (!RunFontForge(runs, progress, kBeforeShare, imports - kBeforeShare, glyphs) ||
            platform::TerminationSignal() != 0)
            return true;
        std::vector<FontForgeRun> fontRuns;
        for (const wxString& size : sizes) {
            // A size whose glyphs could not all be imported apart is built by one run of the
            // whole configuration.
            bool imported = !importConfigs.empty();
            for (const FontForgeRun& run : runs)
                if (run.folder == folder(size) &&
                    (!run.result.Succeeded() || !NonEmptyFile(platform::JoinPath(run.folder, run.outlines))))
                    imported = false;
            if (imported)
                for (size_t f = 0; f < fontConfigs.size(); ++f)
                    fontRuns.push_back({folder(size), fontConfigs[f], {}, kFontRunOutputs[f], {}});
            else
                fontRuns.push_back({folder(size), "default.json", {}, {}, {}});
        }
        // A single run of the whole imports the glyphs too: its glyphs tell its progress.
        std::vector<size_t> whole;
        for (const FontForgeRun& run : fontRuns) whole.push_back(run.config == "default.json" ? m_glyphs.size() : 0);
        if (std::count(whole.begin(), whole.end(), 0) > 0) whole.clear();
        if (!RunFontForge(fontRuns, progress, imports, kBeforeShare + kImportShare + kFontsShare - imports, whole) ||
            platform::TerminationSignal() != 0)
            return true;
        for (const FontForgeRun& run : fontRuns)
            if (!run.result.started)
                return Fail(gGenerationErrorCode, wxString::Format("FontForge cannot be started: %s", gFontForgeExePathname));
        for (size_t z = 0; z < sizes.size(); ++z) {
            const wxString dir = folder(sizes[z]);
            const wxString& out = outputs[z];
            const wxString base = platform::JoinPath(dir, m_fileName);
            const auto target = [&](const wxString& extension) { return platform::JoinPath(out, m_fileName + extension); };
            // How FontForge ended, for the fonts it did not write.
            wxString why;
            for (const FontForgeRun& run : fontRuns)
                if (run.folder == dir && !run.result.Succeeded())
                    why = run.result.signalled ? wxString(" (FontForge ended abnormally)")
                                               : wxString::Format(" (FontForge ended with status %d)", run.result.exitStatus);
            // A file FontForge could not finish (a full disk) is removed, never moved into place.
            for (const wxString& extension : FontForgeOutputExtensions()) {
                if (!NonEmptyFile(base + extension)) {
                    ReportFailure(wxString::Format("FontForge did not write %s%s", target(extension), why));
                } else if (!IsWholeFontOutput(base + extension, extension)) {
                    wxRemoveFile(base + extension);
                    ReportFailure(wxString::Format("FontForge did not write %s whole", target(extension)));
                }
            }
            // EOT and WOFF are made from the TrueType font.
            const bool trueType = NonEmptyFile(base + ".ttf");
            for (const auto& [extension, write] : {std::pair{".eot", &WriteEotFile}, std::pair{".woff", &WriteWoffFile}}) {
                if (!trueType)
                    ReportFailure(wxString::Format("File not written: %s (it is made from the TrueType font, which "
                                                   "was not written)", target(extension)));
                else if (!write(base + ".ttf", base + extension))
                    ReportFailure(wxString::Format("File not written: %s", target(extension)));
            }
            if (!MakeOutputFolder(out)) continue;
            std::vector<wxString> written;
            for (const wxString& extension : kFontOutputs) {
                const wxString from = base + extension;
                if (!NonEmptyFile(from)) continue;
                if (MoveFileWhole(from, target(extension))) {
                    ReportFileWritten(target(extension));
                    written.push_back(extension);
                } else {
                    ReportFailure(wxString::Format("File not written: %s", target(extension)));
                }
            }
            if (!gCreateCss) continue;
            // The pages link only the fonts written; without any, they are not written.
            if (!HasWebFont(written)) {
                ReportPagesNotWritten(out);
                continue;
            }
            const wxString css = target("-stylesheet.css");
            const wxString demo = target("-demo.html");
            if (WriteFontStylesheet(css, m_fontName, m_glyphs, m_first, written)) ReportFileWritten(css);
            else ReportFailure(wxString::Format("File not written: %s", css));
            if (WriteFontDemoPage(demo, m_fontName, m_glyphs, m_first, m_hexadecimal, written)) {
                ReportFileWritten(demo);
                if (m_openDemoPage && platform::HaveDisplay()) platform::OpenWithDefaultApplication(demo);
            } else {
                ReportFailure(wxString::Format("File not written: %s", demo));
            }
        }
        return true;
    }

    bool m_openDemoPage;
    std::unique_ptr<platform::TempFolder> m_work;
    std::unique_ptr<FontConfig> m_config;
    std::vector<wxString> m_glyphs;
    std::set<wxString> m_glyphNames;  // lower-case work-file names given so far
    std::vector<wxString> m_unflattened;  // glyph files written as composed
    std::vector<std::pair<wxString, std::vector<wxString>>> m_glyphFiles;  // item, its glyph files
    std::map<wxString, wxString> m_glyphItems;  // glyph file -> the item it is made for
    std::vector<wxString> m_missing;  // items whose glyph could not be made
    wxString m_fontName, m_fileName;
    std::vector<wxString> m_outputs;  // the folder of the fonts of each size
    uint32_t m_first = 0;
    int m_em = 0;
    bool m_hexadecimal = true;
    bool m_two = false;
};

}  // namespace

void AddFontStep(FormatStepSet& steps, bool openDemoPage) {
    steps[size_t(FormatSlot::Font)] = std::make_unique<FontStep>(openDemoPage);
}

void AddExternalProgramSteps(FormatStepSet& steps, bool openDemoPage) {
    AddInkscapeSteps(steps);
    AddFontStep(steps, openDemoPage);
}
