#include "generation/FormatSteps.h"

#include "generation/GenerationOptions.h"
#include "generation/IconFileWriter.h"
#include "generation/ImageStrips.h"
#include "generation/RasterWriter.h"
#include "generation/VectorWriters.h"
#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/TextUtils.h"

#include <wx/intl.h>

namespace {

class SvgStep : public FormatStep {
public:
    bool IsEnabled() const override { return gVectorSvgIcons; }
    wxString Announcement() const override { return wxTRANSLATE("SVG Icons..."); }
    wxString FolderName() const override { return "svg"; }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t, size_t) override {
        WriteSvgIconFiles(item, folder);
    }
};

class XamlStep : public FormatStep {
public:
    bool IsEnabled() const override { return gVectorXamlIcons; }
    wxString Announcement() const override { return wxTRANSLATE("Microsoft XAML Icons..."); }
    wxString FolderName() const override { return "xaml"; }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t index, size_t count) override {
        WriteXamlIconFiles(item, folder, index, count);
    }
    bool End(GenerationItemList&, const wxString&, bool) override {
        CloseXamlDictionaries();  // a cancelled step still leaves whole dictionaries
        return true;
    }
};

class RasterStep : public FormatStep {
public:
    RasterStep(int kind, bool* flag, const char* announcement, const char* folder)
        : m_kind(kind), m_flag(flag), m_announcement(announcement), m_folder(folder) {}
    bool IsEnabled() const override { return *m_flag; }
    wxString Announcement() const override { return m_announcement; }
    wxString FolderName() const override { return m_folder; }
    bool UsesRenderCaches() const override { return true; }
    bool Begin(GenerationItemList& list, const wxString&) override {
        if (gSaveAsImageStrips) {
            m_strips = std::make_unique<ImageStrips>(kFirstCustomStripSlot + int(gBitmapCustomSizes.size()),
                                                     list.size());
            gImageStrips = m_strips.get();
        }
        return true;
    }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t index, size_t) override {
        if (m_strips) m_strips->itemIndex = index;
        WriteRasterIconFiles(item, folder, m_kind);
    }
    bool End(GenerationItemList&, const wxString&, bool) override {
        gImageStrips = nullptr;
        m_strips.reset();  // a strip whose last item never came is not saved
        return true;
    }

private:
    int m_kind;
    bool* m_flag;
    const char* m_announcement;
    const char* m_folder;
    std::unique_ptr<ImageStrips> m_strips;
};

class IconFileStep : public FormatStep {
public:
    IconFileStep(bool ico) : m_ico(ico) {}
    bool IsEnabled() const override { return m_ico ? gBitmapIcoIcons : gBitmapIcnsIcons; }
    wxString Announcement() const override { return m_ico ? wxTRANSLATE("Windows ICO Icons...") : wxTRANSLATE("Mac ICNS Icons..."); }
    wxString FolderName() const override { return m_ico ? "ico" : "icns"; }
    bool UsesRenderCaches() const override { return true; }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t, size_t) override {
        if (m_ico) WriteIcoIconFile(item, folder);
        else WriteIcnsIconFile(item, folder);
    }

private:
    bool m_ico;
};

/// Restores the report pointer and the strips when a run ends on any path.
struct RunScope {
    GenerationReport* previous;
    explicit RunScope(GenerationReport* report) : previous(gGenerationReport) { gGenerationReport = report; }
    ~RunScope() {
        gGenerationReport = previous;
        gImageStrips = nullptr;
    }
};

}  // namespace

FormatStepSet MakeStandardFormatSteps() {
    FormatStepSet steps;
    steps[size_t(FormatSlot::Svg)] = std::make_unique<SvgStep>();
    steps[size_t(FormatSlot::Xaml)] = std::make_unique<XamlStep>();
    steps[size_t(FormatSlot::Png)] = std::make_unique<RasterStep>(kRasterPng, &gBitmapPngIcons, wxTRANSLATE("PNG Icons..."), "png");
    steps[size_t(FormatSlot::Bmp32)] =
        std::make_unique<RasterStep>(kRasterBmp32, &gBitmapBmpIcons, wxTRANSLATE("BMP (RGBA) Icons..."), "bmp32");
    steps[size_t(FormatSlot::Bmp24)] =
        std::make_unique<RasterStep>(kRasterBmp24, &gBitmapBmp24Icons, wxTRANSLATE("BMP (RGB) Icons..."), "bmp24");
    steps[size_t(FormatSlot::Jpeg)] = std::make_unique<RasterStep>(kRasterJpeg, &gBitmapJpgIcons, wxTRANSLATE("JPEG Icons..."), "jpeg");
    steps[size_t(FormatSlot::Ico)] = std::make_unique<IconFileStep>(true);
    steps[size_t(FormatSlot::Icns)] = std::make_unique<IconFileStep>(false);
    return steps;
}

int CountFormatSteps(const FormatStepSet& steps) {
    int count = 0;
    for (const auto& step : steps)
        if (step && step->IsEnabled()) ++count;
    return count;
}

GenerationOutcome RunFormatSteps(GenerationItemList& list, const wxString& destination, GenerationObserver& observer,
                                 bool subFolders, const FormatStepSet& steps, GenerationReport* report,
                                 size_t renderCacheBudget) {
    GenerationReport localReport;
    if (!report) report = &localReport;
    RunScope scope(report);
    gGenerationErrorCode = 0;
    // The image options are read once, before the first step, so every raster format of a run
    // uses the same values.
    LoadImageOptions();
    for (int32_t size : gBitmapCustomSizes)
        if (gBitmapCustom && !IsValidCustomSize(size))
            ReportNote(wxString::Format(_("Custom size %d left out (sizes run from 1 to %d pixels)"), int(size),
                                        int(kMaxCustomBitmapSize)));

    size_t lastCachingStep = steps.size();
    for (size_t s = 0; s < steps.size(); ++s)
        if (steps[s] && steps[s]->IsEnabled() && steps[s]->UsesRenderCaches()) lastCachingStep = s;

    const wxString base = TranslateText("Icon Generation In Progress, Please Wait...\n");
    const size_t count = list.size();
    int progress = 0;
    bool keepGoing = true;
    size_t cacheBytes = 0;
    GenerationOutcome outcome = GenerationOutcome::Completed;
    for (size_t s = 0; s < steps.size() && keepGoing; ++s) {
        FormatStep* step = steps[s].get();
        if (!step || !step->IsEnabled()) continue;
        const wxString message = base + TranslateText(step->Announcement());
        observer.Announce(progress, message);
        const wxString folder = subFolders ? platform::JoinPath(destination, step->FolderName()) : destination;
        if (!EnsureDirectory(folder)) {
            gGenerationErrorCode = 1;
            ReportFailure(wxString::Format("Folder cannot be created: %s", folder));
            outcome = GenerationOutcome::Failed;
            break;
        }
        if (!step->Begin(list, folder)) {
            outcome = GenerationOutcome::Failed;
            break;
        }
        for (size_t i = 0; i < count; ++i) {
            GenerationItem* item = list[i].get();
            if (item) {
                const size_t before = item->RenderCacheBytes();
                step->WriteItem(*item, folder, i, count);
                cacheBytes += item->RenderCacheBytes() - before;
                if (step->UsesRenderCaches() && (s == lastCachingStep || cacheBytes > renderCacheBudget)) {
                    cacheBytes -= item->RenderCacheBytes();
                    item->ReleaseRenderCaches();
                }
            }
            if (!observer.Update(progress, message)) {
                if (observer.ConfirmCancel()) {
                    keepGoing = false;
                    break;
                }
                observer.Resume();
            }
            ++progress;
        }
        if (!step->End(list, folder, !keepGoing)) {
            outcome = GenerationOutcome::Failed;
            break;
        }
        if (!keepGoing) outcome = GenerationOutcome::Cancelled;
    }
    for (auto& item : list)
        if (item) item->ReleaseRenderCaches();
    if (outcome == GenerationOutcome::Completed && report->filesWritten == 0) {
        outcome = GenerationOutcome::NothingWritten;
        report->failures.push_back(count == 0 ? wxString("No icon to generate: no file was written.")
                                              : wxString("No file was written."));
    }
    observer.Finished(*report);
    return outcome;
}
