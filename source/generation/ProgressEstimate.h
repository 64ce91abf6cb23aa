#pragma once
// How much of a generation run is done, in time rather than in items: the run is a row of phases
// (a format step, or formats written together), each going through the items and some ending
// with work of their own (FontForge). Before a phase has run, its time is the expected time of
// its formats, scaled by how much slower or quicker the phases so far ran than expected (the
// items and the work after them each by their own measure: outside programs slowed by the load
// say little about the items, and the other way round); once it runs, its own pace counts. The
// share done is the time spent over the time spent plus the time still expected, so a progress
// display that extrapolates linearly from it (the toolkit's progress dialog) estimates the
// whole run.

#include <cstddef>
#include <vector>

class ProgressEstimate {
public:
    /// Adds a phase of `items` items expected to take `itemSeconds` seconds in all, followed by
    /// `endSeconds` seconds of work after its last item. Returns its number.
    size_t AddPhase(size_t items, double itemSeconds, double endSeconds = 0.0);

    /// Times are seconds since the run began, never going back.
    void PhaseBegins(size_t phase, double now);
    /// `done` items of the phase are finished.
    void ItemsDone(size_t phase, size_t done, double now);
    /// The phase's work after its items begins (its items are all done).
    void ItemsEnded(size_t phase, double now);
    /// The phase is over.
    void PhaseEnds(size_t phase, double now);

    /// Seconds the rest of the run is expected to take.
    double RemainingSeconds(double now) const;
    /// The share of the run done, from 0 to 1.
    double Fraction(double now) const;

private:
    struct Phase {
        size_t items = 0;
        double expectedItems = 0, expectedEnd = 0;
        double began = -1, itemsEnded = -1, ended = -1;
        size_t done = 0;
        double lastDone = 0;  // time of the last ItemsDone
    };
    /// Measured over expected time of the work finished so far (1 before anything is measured):
    /// of the items, and of the work after them (outside programs), each on its own.
    struct Paces {
        double items = 1.0, end = 1.0;
    };
    Paces MeasuredPaces() const;

    std::vector<Phase> m_phases;
};
