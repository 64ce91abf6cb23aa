#include "generation/FormatSteps.h"

#include <wx/image.h>
#include <wx/intl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <map>
#include <set>
#include <vector>

#include "generation/GenerationOptions.h"
#include "generation/IconFileWriter.h"
#include "generation/ImageStrips.h"
#include "generation/OutputFiles.h"
#include "generation/ProgressEstimate.h"
#include "generation/RasterSizes.h"
#include "generation/RasterWriter.h"
#include "generation/ItemComposition.h"
#include "generation/VectorWriters.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Signals.h"
#include "svg/IconRender.h"
#include "utilities/FileUtils.h"
#include "utilities/TextUtils.h"

namespace {

// Expected costs on one processor: creating and writing a file, resampling and encoding a pixel
// of output, reading an icon for its render caches and rasterising a pixel of them. Measured with
// 2,000 16-pixel icons on 6 processors of a quiet machine, PNG alone and the six raster formats
// together.
constexpr double kFileSeconds = 0.00008;
constexpr double kOutputPixelSeconds = 25e-9;
constexpr double kRenderSeconds = 0.0002, kRenderPixelSeconds = 10e-9;

/// Seconds of the pixels of one item's sizes.
double PixelSeconds(const std::vector<RasterEntry>& entries) {
    double seconds = 0;
    for (const RasterEntry& entry : entries) seconds += double(entry.size) * entry.size * kOutputPixelSeconds;
    return seconds;
}

/// Seconds of the render caches the sizes come from: the icon read, drawn ten times its width,
/// and at 1024 pixels for sizes larger than that.
double RenderSeconds(const std::vector<RasterEntry>& entries, int32_t width) {
    bool cache1024 = false;
    for (const RasterEntry& entry : entries) cache1024 = cache1024 || entry.size > 10 * width;
    const double large = 10.0 * width;
    return kRenderSeconds + large * large * kRenderPixelSeconds + (cache1024 ? 1024.0 * 1024.0 * kRenderPixelSeconds : 0.0);
}

class SvgStep : public FormatStep {
public:
    bool IsEnabled() const override { return gVectorSvgIcons; }
    wxString Announcement() const override { return wxTRANSLATE("SVG Icons..."); }
    wxString FolderName() const override { return "svg"; }
    bool WritesItemsIndependently() const override { return true; }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t, size_t) override {
        WriteSvgIconFiles(item, folder);
    }
};

class XamlStep : public FormatStep {
public:
    bool IsEnabled() const override { return gVectorXamlIcons; }
    wxString Announcement() const override { return wxTRANSLATE("Microsoft XAML Icons..."); }
    wxString FolderName() const override { return "xaml"; }
    // Dictionaries gather every item into one file, in list order.
    bool WritesItemsIndependently() const override { return !gVectorXamlDictionary; }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t index, size_t count) override {
        WriteXamlIconFiles(item, folder, index, count);
    }
    bool End(GenerationItemList&, const wxString&, bool, StepEndProgress&) override {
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
    // Strips gather every item's image into shared images, in list order.
    bool WritesItemsIndependently() const override { return !gSaveAsImageStrips; }
    double ExpectedItemSeconds(int32_t width) const override {
        // A file of each size.
        const std::vector<RasterEntry> entries = RasterEntries(width, 0);
        return (gBitmapHotAndDisabled ? 3 : 1) * (double(entries.size()) * kFileSeconds + PixelSeconds(entries));
    }
    double ExpectedRenderSeconds(int32_t width) const override { return RenderSeconds(RasterEntries(width, 0), width); }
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
    bool End(GenerationItemList&, const wxString&, bool cancelled, StepEndProgress&) override {
        gImageStrips = nullptr;
        // Strips whose last items brought no picture for them are saved with the cells they hold;
        // a cancelled step saves none.
        if (m_strips && !cancelled && platform::TerminationSignal() == 0) m_strips->SaveRemaining();
        m_strips.reset();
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
    bool WritesItemsIndependently() const override { return true; }
    double ExpectedItemSeconds(int32_t width) const override {
        // One file of every size.
        return (gBitmapHotAndDisabled ? 3 : 1) * (kFileSeconds + PixelSeconds(Entries(width)));
    }
    double ExpectedRenderSeconds(int32_t width) const override { return RenderSeconds(Entries(width), width); }
    bool Begin(GenerationItemList&, const wxString&) override {
        m_leftOut.clear();
        return true;
    }
    void WriteItem(GenerationItem& item, const wxString& folder, size_t, size_t) override {
        std::set<int> leftOut;
        if (m_ico) WriteIcoIconFile(item, folder, &leftOut);
        else WriteIcnsIconFile(item, folder, &leftOut);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_leftOut.insert(leftOut.begin(), leftOut.end());
    }
    // The sizes left out of every item's file, in one note.
    bool End(GenerationItemList&, const wxString&, bool, StepEndProgress&) override {
        ReportSizesLeftOut(m_ico, m_leftOut);
        m_leftOut.clear();
        return true;
    }

private:
    std::vector<RasterEntry> Entries(int32_t width) const {
        return m_ico ? IcoEntries(width, 0) : IcnsEntries(width, 0, false);
    }

    bool m_ico;
    std::mutex m_mutex;  // items are written on several threads
    std::set<int> m_leftOut;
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

unsigned GenerationWorkerCount() { return platform::AvailableProcessors(); }

bool RunOutsideProgramJobs(size_t count, size_t threads, StepEndProgress& progress, const wxString& program,
                           const std::function<void(size_t, const platform::ProcessStop&)>& job,
                           const std::function<double()>& share) {
    if (count == 0) return true;
    platform::ProcessStop stop;
    std::mutex mutex;
    std::condition_variable changed;
    size_t done = 0, ended = 0;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; !stop.Requested() && (i = next++) < count;) {
            job(i, stop);
            std::lock_guard<std::mutex> lock(mutex);
            ++done;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++ended;
        }
        changed.notify_all();
    };
    // The programs are waited for on threads of their own, so this thread stays free to report
    // and to learn of a cancellation.
    threads = std::clamp<size_t>(threads, 1, count);
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t) pool.emplace_back(work);
    bool stopped = false;
    std::unique_lock<std::mutex> lock(mutex);
    while (ended < threads) {
        const size_t shown = done;
        lock.unlock();
        if (share) progress.WorkDone(share());
        // Reported on after a stop too, so the display goes on until the programs have ended.
        if (!progress.Report(program, shown, count) && !stopped) {
            stopped = true;
            stop.Request();
        }
        lock.lock();
        changed.wait_for(lock, std::chrono::milliseconds(250), [&] { return ended == threads; });
    }
    lock.unlock();
    for (std::thread& thread : pool) thread.join();
    return !stopped;
}

namespace {

/// Gives every colour of the item's settings data of its own. Colours share their data between
/// copies and count their users without locking, so items written on different threads must not
/// hold copies of one colour (items built from one collection or with the run's forced colours
/// do).
void UnshareSettingsColours(IconCompositionSettings& settings) {
    for (wxColour* colour : {&settings.colorizeColor, &settings.overlayColor, &settings.backgroundColor})
        *colour = UnsharedColour(*colour);
    UnshareColours(settings.darkModeFromColors);
    UnshareColours(settings.darkModeToColors);
}

/// Lower-case names under which the item's files may be written: its name, or, without one, the
/// names the writers derive from its icon (with and without the overlay). Two items sharing one
/// of them may write the same file.
std::vector<wxString> OutputNameKeys(const GenerationItem& item) {
    if (!item.name.empty()) return {SanitizeFileName(item.name).Lower()};
    const wxString icon = SanitizeFileName(FileNamePart(WithoutOverlayVariantMarker(item.largeIconPath))).Lower();
    std::vector<wxString> keys = {icon};
    if (!item.largeOverlayPath.empty()) {
        wxString overlay = FileNamePart(item.largeOverlayPath);
        keys.push_back(SanitizeFileName(icon + "-" + overlay).Lower());
        // The corner suffix of ".vmvi" overlays ("plus.2") is part of some names.
        keys.push_back(SanitizeFileName(icon + "-" + overlay.BeforeFirst('.')).Lower());
    }
    return keys;
}

/// Worker threads that take item numbers from a queue and run a job on each; the queue is kept
/// short by the caller.
class ItemWorkers {
public:
    ItemWorkers(unsigned threads, size_t items, std::function<void(size_t)> job)
        : m_job(std::move(job)), m_done(items, 0) {
        for (unsigned t = 0; t < threads; ++t) m_threads.emplace_back([this] { Work(); });
    }
    ~ItemWorkers() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) thread.join();
    }
    void Hand(size_t item) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(item);
        }
        m_wake.notify_one();
    }
    /// Waits until the item's job has ended.
    void WaitFor(size_t item) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [&] { return m_done[item] != 0; });
    }

private:
    void Work() {
        for (;;) {
            size_t item;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_closing || !m_queue.empty(); });
                if (m_queue.empty()) return;
                item = m_queue.front();
                m_queue.pop_front();
            }
            m_job(item);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done[item] = 1;
            }
            m_finished.notify_all();
        }
    }

    std::function<void(size_t)> m_job;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<size_t> m_queue;
    std::vector<char> m_done;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

/// Items handed to the workers ahead of the one the run waits for, per worker: enough to keep
/// every worker busy while the run reports, few enough to bound the renderings held at once.
constexpr size_t kItemsAheadPerWorker = 2;

/// The state of one run of the steps.
class StepRunner : private StepEndProgress {
public:
    StepRunner(GenerationItemList& list, const wxString& destination, GenerationObserver& observer, bool subFolders,
               const FormatStepSet& steps, size_t renderCacheBudget, unsigned workers)
        : m_list(list), m_destination(destination), m_observer(observer), m_subFolders(subFolders),
          m_steps(steps), m_budget(renderCacheBudget), m_workers(workers) {
        m_base = TranslateText("Icon Generation In Progress, Please Wait...\n");
        m_lastCachingStep = steps.size();
        for (size_t s = 0; s < steps.size(); ++s)
            if (steps[s] && steps[s]->IsEnabled() && steps[s]->UsesRenderCaches()) m_lastCachingStep = s;
    }

    GenerationOutcome Run() {
        std::vector<size_t> enabled;
        for (size_t s = 0; s < m_steps.size(); ++s)
            if (m_steps[s] && m_steps[s]->IsEnabled()) enabled.push_back(s);
        if (m_workers > 1) {
            for (auto& item : m_list)
                if (item) UnshareSettingsColours(item->settings);
            // Colour names are looked up in a table that fills itself on first use: filled here,
            // before the workers read it.
            wxColour probe;
            probe.Set("white");
            // The toolkit's image handlers are a list the encoders add to on first use.
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
            if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
        }
        // The phases: a step alone, or steps whose items are written together.
        std::vector<std::vector<size_t>> phases;
        for (size_t e = 0; e < enabled.size();) {
            size_t end = e + 1;
            if (m_workers > 1 && m_steps[enabled[e]]->WritesItemsIndependently())
                while (end < enabled.size() && m_steps[enabled[end]]->WritesItemsIndependently()) ++end;
            phases.emplace_back(enabled.begin() + long(e), enabled.begin() + long(end));
            e = end;
        }
        ExpectPhases(phases);
        m_started = std::chrono::steady_clock::now();
        for (size_t p = 0; p < phases.size() && m_keepGoing && m_outcome == GenerationOutcome::Completed; ++p) {
            if (platform::TerminationSignal() != 0) {
                // The process was asked to end during the step before: no further step begins.
                m_keepGoing = false;
                m_outcome = GenerationOutcome::Cancelled;
                break;
            }
            m_phase = p;
            m_estimate.PhaseBegins(p, Now());
            const bool together = m_workers > 1 && m_steps[phases[p][0]]->WritesItemsIndependently();
            if (together) RunTogether(phases[p]);
            else RunStep(phases[p][0]);
            m_estimate.PhaseEnds(p, Now());
        }
        for (auto& item : m_list)
            if (item) item->ReleaseRenderCaches();
        return m_outcome;
    }

private:
    double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    }

    /// The expected time of every phase, from the first item's icon width.
    void ExpectPhases(const std::vector<std::vector<size_t>>& phases) {
        int32_t width = 16, smallWidth = 0;
        for (auto& item : m_list)
            if (item && ItemNominalWidths(*item, width, smallWidth)) break;
        if (width <= 0) width = 16;
        const size_t count = m_list.size();
        for (const std::vector<size_t>& phase : phases) {
            const bool together = m_workers > 1 && m_steps[phase[0]]->WritesItemsIndependently();
            double items = 0, end = 0, render = 0;
            OutsideProgram program = OutsideProgram::None;
            for (size_t s : phase) {
                items += m_steps[s]->ExpectedItemSeconds(width) * double(count);
                render = std::max(render, m_steps[s]->ExpectedRenderSeconds(width) * double(count));
                end += m_steps[s]->ExpectedEndSeconds(count, m_workers);
                if (m_steps[s]->EndProgram() != OutsideProgram::None) program = m_steps[s]->EndProgram();
            }
            items += render;
            // Items written together share the workers, less what waiting and reporting cost.
            if (together) items /= 0.85 * double(std::min<size_t>(m_workers, std::max<size_t>(count, 1)));
            m_estimate.AddPhase(count, items, end, int(program));
        }
    }

    wxString Message(size_t s) const { return m_base + TranslateText(m_steps[s]->Announcement()); }
    wxString Folder(size_t s) const {
        return m_subFolders ? platform::JoinPath(m_destination, m_steps[s]->FolderName()) : m_destination;
    }

    /// The user's answer after an update: false when a cancellation was confirmed.
    bool Continue(int value, const wxString& message) {
        // A termination request cancels without a question: the run ends as soon as it can.
        if (platform::TerminationSignal() != 0) return false;
        m_observer.Estimate(m_estimate.Fraction(Now()));
        if (m_observer.Update(value, message)) return true;
        if (m_observer.ConfirmCancel()) return false;
        m_observer.Resume();
        return true;
    }

    /// While a step's End waits for outside programs: the step's message with how far they are,
    /// and the user's answer as after an item.
    bool Report(const wxString& program, size_t done, size_t total) override {
        if (platform::TerminationSignal() != 0) return false;
        const wxString message =
            Message(m_endStep) + " " + wxString::Format(_("(%s: %zu of %zu runs ended)"), program, done, total);
        if (!m_keepGoing) {
            // Cancelled during the items: the step finishes what it has begun, and nobody is asked
            // again meanwhile.
            m_observer.Estimate(m_estimate.Fraction(Now()));
            m_observer.Update(m_progress, message);
            return true;
        }
        if (Continue(m_progress, message)) return true;
        m_keepGoing = false;
        return false;
    }

    void WorkDone(double share) override { m_estimate.EndDone(m_phase, share, Now()); }
    void WorkStageBegins(double share, double upTo) override {
        m_estimate.EndStageBegins(m_phase, share, upTo, Now());
    }

    /// Ends the step: its End, with this runner reporting for it.
    bool EndStep(size_t s, const wxString& folder) {
        m_endStep = s;
        return m_steps[s]->End(m_list, folder, !m_keepGoing, *this);
    }

    /// Counts the item's render caches against the budget and releases them when they are not
    /// needed later or the budget is exceeded.
    void KeepOrRelease(GenerationItem& item, size_t before, bool lastUse) {
        m_cacheBytes += item.RenderCacheBytes() - before;
        if (lastUse || m_cacheBytes > m_budget) {
            m_cacheBytes -= item.RenderCacheBytes();
            item.ReleaseRenderCaches();
        }
    }

    /// The line of a step whose folder cannot be made: the step writes none of its files.
    static wxString FolderFailure(const wxString& folder) {
        return wxString::Format("Folder cannot be created: %s", folder);
    }

    /// One step, its items one after the other on this thread. A step whose folder cannot be made
    /// is named and passed over: the later steps are tried all the same, so a destination that
    /// takes no file ends the same way whatever the formats.
    void RunStep(size_t s) {
        FormatStep* step = m_steps[s].get();
        const wxString message = Message(s);
        m_observer.Announce(m_progress, message);
        const wxString folder = Folder(s);
        const size_t count = m_list.size();
        if (!EnsureDirectory(folder)) {
            ReportFailure(FolderFailure(folder));
            m_progress += int(count);
            return;
        }
        if (!step->Begin(m_list, folder)) {
            m_outcome = GenerationOutcome::Failed;
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            GenerationItem* item = m_list[i].get();
            if (item) {
                const size_t before = item->RenderCacheBytes();
                step->WriteItem(*item, folder, i, count);
                if (step->UsesRenderCaches()) KeepOrRelease(*item, before, s == m_lastCachingStep);
            }
            m_estimate.ItemsDone(m_phase, i + 1, Now());
            if (!Continue(m_progress, message)) {
                m_keepGoing = false;
                break;
            }
            ++m_progress;
        }
        m_estimate.ItemsEnded(m_phase, Now());
        if (!EndStep(s, folder)) m_outcome = GenerationOutcome::Failed;
        else if (!m_keepGoing) m_outcome = GenerationOutcome::Cancelled;
    }

    /// Steps whose items are written independently, together: each item through all of them on
    /// a worker thread. Reports, announcements and progress follow the order of one step after
    /// the other.
    void RunTogether(const std::vector<size_t>& steps) {
        const size_t count = m_list.size();
        const int start = m_progress;
        m_observer.Announce(start, Message(steps[0]));
        // The folders are made, and the steps begun, in step order. A step whose folder cannot be
        // made is named and passed over, as one step after the other; a step that cannot begin
        // ends the run once the steps before it are done. What a step reports before its items is
        // kept for its place in the report.
        std::vector<size_t> group;
        std::vector<wxString> folders;
        std::vector<ReportLog> begun(steps.size());
        std::vector<size_t> groupBegun;  // per step of the group: its log in `begun`
        size_t failed = steps.size();    // the step that could not begin
        for (size_t g = 0; g < steps.size(); ++g) {
            const wxString folder = Folder(steps[g]);
            if (!EnsureDirectory(folder)) {
                begun[g].entries.push_back({ReportLog::Failure, FolderFailure(folder)});
                continue;
            }
            bool ok;
            {
                ReportRecording recording(begun[g]);
                ok = m_steps[steps[g]]->Begin(m_list, folder);
            }
            if (!ok) {
                failed = g;
                break;
            }
            group.push_back(steps[g]);
            folders.push_back(folder);
            groupBegun.push_back(g);
        }
        const size_t k = group.size();
        // The steps passed over count as done for the progress.
        const int passedOver = int((failed - k) * count);
        const auto failAt = [&](size_t g) {
            if (g > 0) m_observer.Announce(m_progress, Message(steps[g]));
            ReplayReport(begun[g]);
            m_outcome = GenerationOutcome::Failed;
        };
        if (k == 0) {
            for (size_t g = 0; g < failed; ++g) ReplayReport(begun[g]);
            m_progress += passedOver;
            if (failed < steps.size()) failAt(failed);
            return;
        }
        bool releaseAfter = false;
        for (size_t s : group) releaseAfter = releaseAfter || s == m_lastCachingStep;

        std::vector<std::vector<ReportLog>> logs(k, std::vector<ReportLog>(count));
        std::vector<size_t> cacheBefore(count, 0);
        std::atomic<bool> stopping{false};
        const auto job = [&](size_t i) {
            GenerationItem* item = m_list[i].get();
            if (!item) return;
            for (size_t g = 0; g < k && !stopping; ++g) {
                ReportRecording recording(logs[g][i]);
                m_steps[group[g]]->WriteItem(*item, folders[g], i, count);
            }
            if (releaseAfter) item->ReleaseRenderCaches();
        };

        std::vector<std::vector<wxString>> keys(count);
        for (size_t i = 0; i < count; ++i)
            if (m_list[i]) keys[i] = OutputNameKeys(*m_list[i]);
        std::map<wxString, size_t> busy;  // name key -> the last handed-out item bearing it
        const unsigned threads = unsigned(std::min<size_t>(m_workers, std::max<size_t>(count, 1)));
        const size_t ahead = size_t(threads) * kItemsAheadPerWorker;
        size_t handed = 0, announced = 1;
        {
            ItemWorkers workers(threads, count, job);
            for (size_t i = 0; i < count; ++i) {
                // Hand out the following items, stopping before one that may write a file that an
                // item still in progress writes too.
                for (; m_keepGoing && handed < count && handed < i + ahead; ++handed) {
                    bool clash = false;
                    for (const wxString& key : keys[handed]) clash = clash || busy.count(key) > 0;
                    if (clash) break;
                    for (const wxString& key : keys[handed]) busy[key] = handed;
                    if (m_list[handed]) cacheBefore[handed] = m_list[handed]->RenderCacheBytes();
                    workers.Hand(handed);
                }
                if (i >= handed) break;  // cancelled: nothing more was handed out
                workers.WaitFor(i);
                for (const wxString& key : keys[i]) {
                    const auto found = busy.find(key);
                    if (found != busy.end() && found->second == i) busy.erase(found);
                }
                if (!releaseAfter && m_list[i]) KeepOrRelease(*m_list[i], cacheBefore[i], false);
                m_estimate.ItemsDone(m_phase, i + 1, Now());
                // The item counts one unit per step, and the progress runs as it would one step
                // after the other: step g of the group begins at start + g x count.
                for (size_t unit = 0; unit < k && m_keepGoing; ++unit) {
                    const int value = start + int(i * k + unit);
                    while (announced < k && value >= start + int(announced * count)) {
                        m_observer.Announce(start + int(announced * count), Message(group[announced]));
                        ++announced;
                    }
                    if (!Continue(value, Message(group[announced - 1]))) {
                        m_keepGoing = false;
                        stopping = true;
                        break;
                    }
                    m_progress = value + 1;
                }
            }
            // The workers end here, once every item handed out is done.
        }
        for (size_t g = 0, next = 0; g < failed; ++g) {
            ReplayReport(begun[g]);
            if (next < k && groupBegun[next] == g) {
                for (size_t i = 0; i < count; ++i) ReplayReport(logs[next][i]);
                ++next;
            }
        }
        while (m_keepGoing && announced < k) {
            m_observer.Announce(start + int(announced * count), Message(group[announced]));
            ++announced;
        }
        m_estimate.ItemsEnded(m_phase, Now());
        bool ended = true;
        for (size_t g = 0; g < k; ++g) ended = EndStep(group[g], folders[g]) && ended;
        m_progress += passedOver;
        if (!ended) m_outcome = GenerationOutcome::Failed;
        else if (!m_keepGoing) m_outcome = GenerationOutcome::Cancelled;
        else if (failed < steps.size()) failAt(failed);
    }

    GenerationItemList& m_list;
    const wxString& m_destination;
    GenerationObserver& m_observer;
    bool m_subFolders;
    const FormatStepSet& m_steps;
    size_t m_budget;
    unsigned m_workers;
    wxString m_base;
    size_t m_lastCachingStep;
    size_t m_cacheBytes = 0;
    int m_progress = 0;
    bool m_keepGoing = true;
    GenerationOutcome m_outcome = GenerationOutcome::Completed;
    ProgressEstimate m_estimate;
    size_t m_phase = 0;
    size_t m_endStep = 0;  // the step whose End runs
    std::chrono::steady_clock::time_point m_started;
};

}  // namespace

GenerationOutcome RunFormatSteps(GenerationItemList& list, const wxString& destination, GenerationObserver& observer,
                                 bool subFolders, const FormatStepSet& steps, GenerationReport* report,
                                 size_t renderCacheBudget, unsigned workers) {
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

    const size_t count = list.size();
    // An item whose icon draws nothing would give empty files and a blank glyph: it is named once
    // and left out of the run, none of its files written or counted; the list is whole again after.
    std::vector<std::pair<size_t, std::unique_ptr<GenerationItem>>> blank;
    for (size_t i = 0; i < list.size();) {
        GenerationItem* item = list[i].get();
        const wxString* empty = nullptr;
        if (item && IconDrawsNothing(item->largeIconPath)) empty = &item->largeIconPath;
        else if (item && item->HasSmallVersion() && IconDrawsNothing(item->smallIconPath)) empty = &item->smallIconPath;
        if (!empty) {
            ++i;
            continue;
        }
        const wxString name = item->name.empty() ? FileNamePart(*empty) : item->name;
        ReportFailure(wxString::Format("\"%s\" draws nothing (%s): none of its files was written", name, *empty));
        blank.emplace_back(i + blank.size(), std::move(list[i]));
        list.erase(list.begin() + long(i));
    }
    GenerationOutcome outcome;
    {
        StepRunner runner(list, destination, observer, subFolders, steps, renderCacheBudget, std::max(1u, workers));
        outcome = runner.Run();
    }
    for (auto& [at, item] : blank) list.insert(list.begin() + long(std::min(at, list.size())), std::move(item));
    if (outcome == GenerationOutcome::Completed && report->filesWritten == 0) {
        outcome = GenerationOutcome::NothingWritten;
        report->failures.push_back(count == 0 ? wxString("No icon to generate: no file was written.")
                                              : wxString("No file was written."));
    }
    observer.Finished(*report);
    return outcome;
}
