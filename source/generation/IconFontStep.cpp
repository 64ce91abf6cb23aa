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
#include <set>
#include <thread>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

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
/// saves (empty for the others), and how it ended.
struct FontForgeRun {
    wxString folder, config, outlines;
    platform::ProcessResult result;
};

/// Runs FontForge for every entry, as many at once as the machine has processors, and waits for
/// all of them while the run shows how many have ended. False when the run stopped them.
bool RunFontForge(std::vector<FontForgeRun>& runs, StepEndProgress& progress) {
    const std::vector<wxString> program = {gFontForgeExePathname, "-lang=py", "-script", "svgtofonts"};
    return RunOutsideProgramJobs(runs.size(), GenerationWorkerCount(), progress, "FontForge",
                                 [&](size_t i, const platform::ProcessStop& stop) {
                                     std::vector<wxString> argv = program;
                                     argv.push_back(runs[i].config);
                                     runs[i].result = platform::RunProcess(argv, runs[i].folder, false, &stop);
                                 });
}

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
    double ExpectedItemSeconds(int32_t) const override { return 0.002; }
    // FontForge's start, then about 12 ms a glyph, shared by up to four import runs.
    double ExpectedEndSeconds(size_t items, unsigned workers) const override {
        return 2.0 + 0.012 * double(items) / double(std::clamp(workers, 1u, 4u));
    }

    bool Begin(GenerationItemList& list, const wxString&) override {
        Reset();
        if (list.empty()) return true;
        const int64_t first = ParseFirstCodePoint(gFontCharStartIndex);
        wxString error, advice;
        if (!CheckCodePointRange(first, list.size(), error, &advice)) return Fail(2, error);
        if (!advice.empty()) ReportNote(advice);
        m_first = uint32_t(first);
        m_hexadecimal = gFontCharStartIndex.StartsWith("x") || gFontCharStartIndex.StartsWith("X");
        m_fontName = gFontName.empty() ? wxString("Icons") : gFontName;
        m_fileName = SanitizeFileName(m_fontName);

        // Work folders that killed runs left behind go first; those of live runs stay.
        const wxString scripts = platform::JoinPath(gUserDataFolder, "Script");
        platform::RemoveDeadRunFolders(scripts, "run-");
        m_work = std::make_unique<platform::TempFolder>(scripts, "run-", true);
        if (!m_work->IsValid()) return Fail(2, "The icon font's work folder cannot be created");
        const wxString w = m_work->Path();
        if (!WriteFontScript(platform::JoinPath(w, "svgtofonts")))
            return Fail(2, "The icon font's FontForge script cannot be written");

        const wxString firstIcon = list.front()->largeIconPath;
        m_em = GetSvgIconWidth(firstIcon);
        if (GetImageFileType(firstIcon) != IMAGE_FILE_VMVI) m_em *= 10;
        if (m_em <= 0) return Fail(2, wxString::Format("The first icon cannot be measured: %s", firstIcon));
        m_config = BeginFontConfig(platform::JoinPath(w, "default.json"), m_fontName, m_em);
        if (!m_config) return Fail(2, "The icon font's configuration cannot be written");
        // One item with small icons gives the font its small form; the others lend it their large glyphs.
        m_two = std::any_of(list.begin(), list.end(), [](const auto& item) { return item->HasSmallVersion(); });
        return true;
    }

    void WriteItem(GenerationItem& item, const wxString&, size_t index, size_t) override {
        if (!m_config) return;
        const wxString name = UniqueGlyphName(item.name);
        const size_t before = m_unflattened.size();
        if (!WriteGlyphSvgFiles(item, m_work->Path(), name, &m_unflattened, m_two))
            ReportFailure(wxString::Format("The icon font has no glyph for \"%s\": it cannot be composed", item.name));
        else
            m_glyphFiles.push_back({item.name, {m_unflattened.begin() + before, m_unflattened.end()}});
        const wxString glyph = item.largeOutputPath.empty() ? name : FileNamePart(item.largeOutputPath);
        m_config->AddGlyph(m_first + uint32_t(index), glyph, m_em);
        m_glyphs.push_back(item.largeOutputPath.empty() ? glyph + ".svg" : item.largeOutputPath);
    }

    bool End(GenerationItemList&, const wxString& folder, bool, StepEndProgress& progress) override {
        if (!m_config || platform::TerminationSignal() != 0) {
            Reset();
            return true;
        }
        const bool result = BuildFonts(folder, progress);
        Reset();
        return result;
    }

private:
    bool Fail(int code, const wxString& message) {
        gGenerationErrorCode = code;
        ReportFailure(message);
        Reset();
        return false;
    }

    void Reset() {
        m_config.reset();
        m_work.reset();  // removes the work folder with everything in it
        m_glyphs.clear();
        m_glyphNames.clear();
        m_unflattened.clear();
        m_glyphFiles.clear();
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
    bool BuildFonts(const wxString& output, StepEndProgress& progress) {
        const wxString w = m_work->Path();
        // The glyphs' outlines are made together, on several threads.
        FlattenGlyphFiles(m_unflattened);
        m_unflattened.clear();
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
            const std::vector<std::vector<wxString>> outputs = {{".otf"}, {".ttf", ".svg", ".woff2"}};
            for (size_t f = 0; f < outputs.size() && written; ++f) {
                FontConfigPart part;
                part.parts = outlines;
                for (const wxString& extension : outputs[f]) part.outputs.push_back(m_fileName + extension);
                fontConfigs.push_back(wxString::Format("fonts-%zu.json", f + 1));
                written = WriteFontConfigPart(*m_config, m_fontName, platform::JoinPath(w, fontConfigs.back()), part);
            }
            if (!written) {
                importConfigs.clear();
                fontConfigs.clear();
                outlines.clear();
            }
        }
        if (!EndFontConfig(std::move(m_config), m_fontName)) {
            gGenerationErrorCode = 2;
            ReportFailure("The icon font's configuration cannot be written");
            return false;
        }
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
                if (!copied) {
                    gGenerationErrorCode = 2;
                    ReportFailure("The icon font's work files cannot be written");
                    return false;
                }
            }
        }
        // FontForge runs first for every size, so that nothing is moved when it cannot start.
        std::vector<FontForgeRun> runs;
        const auto folder = [&](const wxString& size) { return size.empty() ? w : platform::JoinPath(w, size); };
        for (const wxString& size : sizes)
            for (size_t b = 0; b < importConfigs.size(); ++b)
                runs.push_back({folder(size), importConfigs[b], outlines[b], {}});
        if (!RunFontForge(runs, progress) || platform::TerminationSignal() != 0) return true;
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
                for (const wxString& config : fontConfigs) fontRuns.push_back({folder(size), config, {}, {}});
            else
                fontRuns.push_back({folder(size), "default.json", {}, {}});
        }
        if (!RunFontForge(fontRuns, progress) || platform::TerminationSignal() != 0) return true;
        for (const FontForgeRun& run : fontRuns) {
            if (!run.result.started) {
                ReportFailure(wxString::Format("FontForge cannot be started: %s", gFontForgeExePathname));
                return false;
            }
            if (!run.result.Succeeded())
                ReportFailure(run.result.signalled ? wxString("FontForge ended abnormally")
                                                   : wxString::Format("FontForge ended with status %d",
                                                                      run.result.exitStatus));
        }
        for (const wxString& size : sizes) {
            const wxString dir = size.empty() ? w : platform::JoinPath(w, size);
            const wxString out = size.empty() ? output : platform::JoinPath(output, size);
            const wxString base = platform::JoinPath(dir, m_fileName);
            // A file FontForge could not finish (a full disk) is removed, never moved into place.
            for (const wxString& extension : FontForgeOutputExtensions()) {
                if (!NonEmptyFile(base + extension)) {
                    ReportFailure(wxString::Format("FontForge did not write %s%s", m_fileName, extension));
                } else if (!IsWholeFontOutput(base + extension, extension)) {
                    wxRemoveFile(base + extension);
                    ReportFailure(wxString::Format("FontForge did not write %s%s whole", m_fileName, extension));
                }
            }
            if (NonEmptyFile(base + ".ttf") && !WriteEotFile(base + ".ttf", base + ".eot"))
                ReportFailure(wxString::Format("%s.eot cannot be made from the TrueType font", m_fileName));
            if (NonEmptyFile(base + ".ttf") && !WriteWoffFile(base + ".ttf", base + ".woff"))
                ReportFailure(wxString::Format("%s.woff cannot be made from the TrueType font", m_fileName));
            if (!MakeOutputFolder(out)) return true;
            for (const char* extension : {".ttf", ".otf", ".woff", ".woff2", ".eot", ".svg", ".afm"}) {
                const wxString from = base + extension;
                if (!NonEmptyFile(from)) continue;
                const wxString to = platform::JoinPath(out, m_fileName + extension);
                if (MoveFileWhole(from, to)) ReportFileWritten(to);
                else ReportFailure(wxString::Format("File not written: %s", to));
            }
            if (!gCreateCss) continue;
            const wxString css = platform::JoinPath(out, m_fileName + "-stylesheet.css");
            const wxString demo = platform::JoinPath(out, m_fileName + "-demo.html");
            if (WriteFontStylesheet(css, m_fontName, m_glyphs, m_first)) ReportFileWritten(css);
            else ReportFailure(wxString::Format("File not written: %s", css));
            if (WriteFontDemoPage(demo, m_fontName, m_glyphs, m_first, m_hexadecimal)) {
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
    std::vector<std::pair<wxString, std::vector<wxString>>> m_glyphFiles;  // item name, its glyph files
    wxString m_fontName, m_fileName;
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
