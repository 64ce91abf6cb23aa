#pragma once
// The format steps of a generation run, in their fixed order SVG, XAML, PS, EPS, PDF, font,
// PNG, BMP 32-bit, BMP 24-bit, JPEG, ICO, ICNS. Each step makes its folder, hands every item of
// the work list to its writer, advances the progress after every item and lets the user cancel
// between two items. The engine shows nothing itself: progress, the cancel question and the
// final report go through a GenerationObserver.
//
// Steps are FormatStep objects in a FormatStepSet indexed by FormatSlot. MakeStandardFormatSteps
// fills the slots of the formats written here; the PS, EPS, PDF and font slots are filled by
// their own makers (a step that runs an outside program implements FormatStep the same way):
//
//   FormatStepSet steps = MakeStandardFormatSteps();
//   steps[size_t(FormatSlot::Pdf)] = std::make_unique<PdfStep>();  // IsEnabled: option and tool
//   RunFormatSteps(list, gExportFolder, observer, CountFormatSteps(steps) > 1, steps, &report);

#include "generation/GenerationItem.h"
#include "generation/GenerationReport.h"

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

/// What a run reports and asks while it works. Interactive runs implement it with the progress
/// dialog and message boxes; tests and command-line runs without a display.
class GenerationObserver {
public:
    virtual ~GenerationObserver() = default;
    /// A step begins: progress value and the message (the base text and the announcement).
    virtual void Announce(int value, const wxString& message) = 0;
    /// After each item: the progress value (before this item is counted) and the message; false
    /// when the user asked to cancel.
    virtual bool Update(int value, const wxString& message) = 0;
    /// The user asked to cancel: true when the cancellation is confirmed ("Do you really want to
    /// cancel icon generation?"). A run that cannot ask answers true.
    virtual bool ConfirmCancel() = 0;
    /// The cancellation was not confirmed: the progress display goes on.
    virtual void Resume() {}
    /// Before each update: the share of the whole run done, in time (every step's expected and
    /// measured share), from 0 to 1.
    virtual void Estimate(double fractionDone) { (void)fractionDone; }
    /// The run is over: what was written and what was not.
    virtual void Finished(const GenerationReport& report) { (void)report; }
};

/// An observer for runs without a display (command-line runs): nothing is shown and nobody can
/// cancel; the report is kept for the caller.
class HeadlessGenerationObserver : public GenerationObserver {
public:
    void Announce(int, const wxString&) override {}
    bool Update(int, const wxString&) override { return true; }
    bool ConfirmCancel() override { return true; }
    void Finished(const GenerationReport& finished) override { report = finished; }
    GenerationReport report;
};

namespace platform {
class ProcessStop;
}

/// What a step's End reports while outside programs finish its work, and how it learns that the
/// run is to stop: the run shows the step's progress and lets the user cancel meanwhile.
class StepEndProgress {
public:
    virtual ~StepEndProgress() = default;
    /// `done` of `total` runs of the program (its display name, "Inkscape") have ended. Called on
    /// the run's thread at least every half second while the programs work. False when the run is
    /// to stop now: the user confirmed a cancellation, or the process was asked to terminate. A run
    /// already cancelled before the step's End lets it finish the items it has begun.
    virtual bool Report(const wxString& program, size_t done, size_t total) = 0;
    /// The share (0 to 1) of the step's work after its items that is done (the files the
    /// program has written of all it writes), for the progress estimate; never going back.
    virtual void WorkDone(double share) { (void)share; }
    /// A stage of that work from `share` to `upTo` begins, done by other processes than the work
    /// before it (a few where there were many): its pace is measured apart once it has told of
    /// some work, and tells of the rest of it.
    virtual void WorkStageBegins(double share, double upTo) { (void)share, (void)upTo; }
};

/// Runs job(i, stop) for every i below count on up to `threads` threads, each job starting its
/// outside program with the stop, while this thread reports the finished jobs to `progress`
/// every quarter second. When `progress` answers false, the stop is requested: the programs that
/// run end (SIGTERM, then SIGKILL two seconds later), jobs not yet begun are skipped, and this
/// returns false once every thread has ended. True when every job ran. With `share`, the share of
/// the step's work done is reported too (`share` is asked on this thread, between the reports).
bool RunOutsideProgramJobs(size_t count, size_t threads, StepEndProgress& progress, const wxString& program,
                           const std::function<void(size_t, const platform::ProcessStop&)>& job,
                           const std::function<double()>& share = {});

/// The outside program that does a step's work after its items, whose pace the run learns.
enum class OutsideProgram { None, Inkscape, FontForge };

/// One format of a run.
class FormatStep {
public:
    virtual ~FormatStep() = default;
    /// The option (and, for outside programs, their availability) that selects the step.
    virtual bool IsEnabled() const = 0;
    /// The untranslated announcement ("PNG Icons...").
    virtual wxString Announcement() const = 0;
    /// The step's own sub-folder name when every format gets one ("png").
    virtual wxString FolderName() const = 0;
    /// True when the step composes raster images from the items' render caches.
    virtual bool UsesRenderCaches() const { return false; }
    /// True when items may be written at the same time on several threads: writing an item then
    /// touches only that item and files of its own, and reports only through the run's report.
    virtual bool WritesItemsIndependently() const { return false; }
    /// Seconds one item is expected to take on one processor (the item's icon nominalWidth
    /// pixels wide), before the run measures it; the progress estimate starts from it.
    virtual double ExpectedItemSeconds(int32_t nominalWidth) const {
        (void)nominalWidth;
        return 0.0002;
    }
    /// Seconds of the render caches one item's files come from (UsesRenderCaches): made once for
    /// the steps of a phase, so counted once for them.
    virtual double ExpectedRenderSeconds(int32_t nominalWidth) const {
        (void)nominalWidth;
        return 0.0;
    }
    /// The outside program that works after the step's last item.
    virtual OutsideProgram EndProgram() const { return OutsideProgram::None; }
    /// Seconds the step is expected to take after its last item (outside programs) for the items.
    virtual double ExpectedEndSeconds(size_t items, unsigned workers) const {
        (void)items, (void)workers;
        return 0.0;
    }
    /// Before the first item; the folder exists. False fails the run (set gGenerationErrorCode).
    virtual bool Begin(GenerationItemList& list, const wxString& folder) {
        (void)list, (void)folder;
        return true;
    }
    /// Writes one item; failures are reported through the run's report, never shown.
    virtual void WriteItem(GenerationItem& item, const wxString& folder, size_t index, size_t count) = 0;
    /// After the last item or a confirmed cancellation (cancelled true). False fails the run.
    /// A step that waits for outside programs here reports through `progress` meanwhile
    /// (RunOutsideProgramJobs); when it answers that the run is to stop, or the process was asked
    /// to terminate, the step stops its programs, finishes nothing more, removes what it has begun
    /// and returns true (the run is then cancelled).
    virtual bool End(GenerationItemList& list, const wxString& folder, bool cancelled, StepEndProgress& progress) {
        (void)list, (void)folder, (void)cancelled, (void)progress;
        return true;
    }
};

/// The places of the steps, in run order.
enum class FormatSlot { Svg, Xaml, Ps, Eps, Pdf, Font, Png, Bmp32, Bmp24, Jpeg, Ico, Icns, Count };
using FormatStepSet = std::array<std::unique_ptr<FormatStep>, size_t(FormatSlot::Count)>;

/// The steps of SVG, XAML, PNG, BMP 32-bit, BMP 24-bit, JPEG, ICO and ICNS; the PS, EPS, PDF
/// and font slots stay empty.
FormatStepSet MakeStandardFormatSteps();

/// Number of filled slots whose step is enabled: the progress range is this times the item
/// count, and more than one step gives every format its own sub-folder.
int CountFormatSteps(const FormatStepSet& steps);

enum class GenerationOutcome {
    Completed,       ///< every step ran and something was written
    Cancelled,       ///< the user confirmed a cancellation; files written so far stay
    Failed,          ///< a step failed (gGenerationErrorCode tells why)
    NothingWritten,  ///< every step ran but no file was written (the report says why)
};

/// Render caches kept across steps for later formats, in bytes over all items; beyond it an
/// item's caches are released after each step and rendered again when a later step needs them.
inline constexpr size_t kDefaultRenderCacheBudget = size_t(512) << 20;

/// Runs the enabled steps in slot order over the list into the destination (each step in its
/// sub-folder when subFolders is set). Sets gGenerationErrorCode to 0 first, reads the image
/// options once, fills the report (when given) and hands it to the observer at the end. Render
/// caches are released after their last use and whenever the budget is exceeded. A step whose
/// folder cannot be made writes nothing and is named in the report; the later steps run all the
/// same (a destination that takes no file ends as NothingWritten, whatever the formats).
///
/// With one worker every step writes its items one after the other. With more, consecutive steps
/// that write items independently run together: each item goes through all of them on one of
/// the worker threads (so its renderings serve every format and are released after its last),
/// at most a few items per worker at a time. Items whose files could bear the same name are never
/// written at the same time, in list order, so the files are the same as with one worker; the
/// report, the announcements and the progress come in the same order too. Cancelling stops
/// handing out items; items already begun are finished whole.
///
/// A termination request of the process (platform::CatchTerminationSignals) cancels the run
/// without asking, between two items or two steps; steps that run outside programs at their end
/// skip them then (or stop them), and every work folder and temporary file goes away.
GenerationOutcome RunFormatSteps(GenerationItemList& list, const wxString& destination, GenerationObserver& observer,
                                 bool subFolders, const FormatStepSet& steps, GenerationReport* report = nullptr,
                                 size_t renderCacheBudget = kDefaultRenderCacheBudget, unsigned workers = 1);

/// The number of workers a run uses on this machine: one per processor the program may run on.
unsigned GenerationWorkerCount();
