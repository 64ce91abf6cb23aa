#pragma once
// How much of a generation run is done, in time rather than in items: the run is a row of phases
// (a format step, or formats written together), each going through the items and some ending
// with work of outside programs (Inkscape, FontForge). Before a phase has run, its time is the
// expected time of its formats, scaled by how much slower or quicker the phases so far ran than
// expected: the items by the items' pace, the work of an outside program by that program's own
// pace (files done per second of it, as it reports them), or, before it has done a few, by the
// pace of the other outside programs (a slow or busy machine slows them all). Once a phase runs,
// its own pace counts. The share done is the time spent over the time spent plus the time still
// expected, and it never goes back: a bar that falls misleads more than one that slows.

#include <cstddef>
#include <vector>

class ProgressEstimate {
public:
    /// Adds a phase of `items` items expected to take `itemSeconds` seconds in all, followed by
    /// `endSeconds` seconds of work of the outside program `program` (numbered by the caller, 0
    /// for none) after its last item. Returns its number.
    size_t AddPhase(size_t items, double itemSeconds, double endSeconds = 0.0, int program = 0);

    /// Times are seconds since the run began, never going back.
    void PhaseBegins(size_t phase, double now);
    /// `done` items of the phase are finished.
    void ItemsDone(size_t phase, size_t done, double now);
    /// The phase's work after its items begins (its items are all done).
    void ItemsEnded(size_t phase, double now);
    /// `share` (0 to 1) of the phase's work after its items is done: files the outside program
    /// has written of all it writes.
    void EndDone(size_t phase, double share, double now);
    /// A stage of the phase's work after its items, from `share` to `upTo`, begins, done by
    /// other processes than the work before it: once it has told of some work, its own pace
    /// counts for the rest of it.
    void EndStageBegins(size_t phase, double share, double upTo, double now);
    /// The phase is over.
    void PhaseEnds(size_t phase, double now);

    /// Seconds the rest of the run is expected to take.
    double RemainingSeconds(double now) const;
    /// The share of the run done, from 0 to 1, never less than an earlier answer.
    double Fraction(double now) const;

private:
    struct Phase {
        size_t items = 0;
        double expectedItems = 0, expectedEnd = 0;
        int program = 0;
        double began = -1, itemsEnded = -1, ended = -1;
        size_t done = 0;
        double lastDone = 0;  // time of the last ItemsDone
        double endShare = 0, endShareAt = 0;      // the latest EndDone
        double firstShare = 0, firstShareAt = 0;  // the first that told of work done
        double stageShare = 0, stageAt = -1;      // the latest stage's beginning
        double stageEnd = 1;                      // and the share where it ends
    };
    /// Measured over expected time of the work finished so far (1 before anything is measured):
    /// of the items, and of the work of one outside program (any outside program for 0), leaving
    /// out the phase `except`.
    double ItemsPace() const;
    double EndPace(int program, const Phase* except = nullptr) const;
    /// The seconds the work after the items of a phase that is in it is still expected to take.
    double EndRemaining(const Phase& p, double now) const;

    std::vector<Phase> m_phases;
    mutable double m_shown = 0;  // the largest share answered
};
