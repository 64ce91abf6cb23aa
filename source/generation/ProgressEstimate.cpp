#include "generation/ProgressEstimate.h"

#include <algorithm>
#include <cmath>

namespace {

/// Items a phase must have finished before its own pace replaces the expectation: a few, or a
/// small share of a long phase, so that the first items (which also start the workers and fill
/// the caches) do not decide alone.
size_t ItemsToMeasure(size_t items) { return std::max<size_t>(3, items / 50); }

/// The share of an outside program's work it must have reported before its pace counts: a few
/// files of a long run (its start, which writes nothing, would weigh too much before).
constexpr double kEndShareToMeasure = 0.015;

}  // namespace

size_t ProgressEstimate::AddPhase(size_t items, double itemSeconds, double endSeconds, int program) {
    Phase phase;
    phase.items = items;
    phase.expectedItems = std::max(0.0, itemSeconds);
    phase.expectedEnd = std::max(0.0, endSeconds);
    phase.program = program;
    m_phases.push_back(phase);
    return m_phases.size() - 1;
}

void ProgressEstimate::PhaseBegins(size_t phase, double now) {
    if (phase < m_phases.size()) m_phases[phase].began = now;
}

void ProgressEstimate::ItemsDone(size_t phase, size_t done, double now) {
    if (phase >= m_phases.size()) return;
    Phase& p = m_phases[phase];
    if (p.began < 0) p.began = now;
    p.done = std::min(done, p.items);
    p.lastDone = now;
}

void ProgressEstimate::ItemsEnded(size_t phase, double now) {
    if (phase >= m_phases.size()) return;
    Phase& p = m_phases[phase];
    if (p.began < 0) p.began = now;
    p.done = p.items;
    p.itemsEnded = now;
}

void ProgressEstimate::EndDone(size_t phase, double share, double now) {
    if (phase >= m_phases.size()) return;
    Phase& p = m_phases[phase];
    if (p.itemsEnded < 0) ItemsEnded(phase, now);
    // The time of the latest news: a share reported again tells nothing new.
    if (share <= p.endShare) return;
    if (p.endShare <= 0) {
        // The first news: the program's start (which writes nothing) is behind it.
        p.firstShare = std::min(share, 1.0);
        p.firstShareAt = now;
    }
    p.endShare = std::min(share, 1.0);
    p.endShareAt = now;
}

void ProgressEstimate::EndStageBegins(size_t phase, double share, double upTo, double now) {
    if (phase >= m_phases.size()) return;
    Phase& p = m_phases[phase];
    if (p.itemsEnded < 0) ItemsEnded(phase, now);
    p.stageShare = std::clamp(share, 0.0, 1.0);
    p.stageEnd = std::clamp(upTo, p.stageShare, 1.0);
    p.stageAt = now;
}

void ProgressEstimate::PhaseEnds(size_t phase, double now) {
    if (phase >= m_phases.size()) return;
    Phase& p = m_phases[phase];
    if (p.began < 0) p.began = now;
    if (p.itemsEnded < 0) p.itemsEnded = now;
    p.done = p.items;
    p.ended = now;
}

double ProgressEstimate::ItemsPace() const {
    double items = 0, itemsExpected = 0;
    for (const Phase& p : m_phases) {
        if (p.began < 0) break;
        if (p.itemsEnded >= 0) {
            items += p.itemsEnded - p.began;
            itemsExpected += p.expectedItems;
            // A phase that expected no work after its items counts it with them.
            if (p.ended >= 0 && p.expectedEnd <= 0) items += p.ended - p.itemsEnded;
        } else if (p.done >= ItemsToMeasure(p.items) && p.items > 0) {
            items += p.lastDone - p.began;
            itemsExpected += p.expectedItems * double(p.done) / double(p.items);
        }
    }
    return items > 0 && itemsExpected > 0 ? items / itemsExpected : 1.0;
}

double ProgressEstimate::EndPace(int program, const Phase* except) const {
    // Each program's work measured so far: whole, or the share it reported of a work in progress.
    double ends = 0, expected = 0, anyEnds = 0, anyExpected = 0;
    for (const Phase& p : m_phases) {
        if (p.itemsEnded < 0 || p.expectedEnd <= 0 || &p == except) continue;
        double spent = 0, share = 0;
        if (p.ended >= 0) {
            spent = p.ended - p.itemsEnded;
            share = 1;
        } else if (p.endShare - p.firstShare >= kEndShareToMeasure) {
            // Since the program's first news: its start, which writes nothing, left out.
            spent = p.endShareAt - p.firstShareAt;
            share = p.endShare - p.firstShare;
        } else {
            continue;
        }
        anyEnds += spent;
        anyExpected += p.expectedEnd * share;
        if (p.program == program) {
            ends += spent;
            expected += p.expectedEnd * share;
        }
    }
    if (ends > 0 && expected > 0) return ends / expected;
    // Outside programs run at a pace of their own (their processes, the load on the machine).
    // Until this one has been measured, the others tell of the machine when they ran slower than
    // expected: a loaded machine slows them alike (with twice as many busy processes as
    // processors, Inkscape took 1.9-3.1 times as long as on a quiet machine, FontForge after it
    // 0.7-1.45 times as long as Inkscape had, about as long on the median). Quicker, they say
    // nothing of this one, which is timed on a quiet machine. Before any, slow items tell of a
    // slow or loaded machine, but less: items share the processors between all workers and wait
    // for each other, a program runs as one process or a few. With twice as many busy processes
    // as processors, items took 3-8 times as long as on a quiet machine, Inkscape and FontForge
    // 2-3 times: about the square root. Quick items (many processors writing them) say nothing
    // of the programs.
    if (anyEnds > 0 && anyExpected > 0) return std::max(1.0, anyEnds / anyExpected);
    return std::max(1.0, std::sqrt(ItemsPace()));
}

double ProgressEstimate::EndRemaining(const Phase& p, double now) const {
    const double spent = now - p.itemsEnded;
    // What was expected of the work before it told anything: its time on a quiet machine at the
    // pace the run has measured elsewhere.
    const double expected = p.expectedEnd * EndPace(p.program, &p);
    if (p.endShare - p.firstShare >= kEndShareToMeasure) {
        // The program's own pace: its files done per second since its first news (its start
        // left out), counting by the square root of the share it has told of (a quarter done,
        // half); the expectation the rest. A stage done by other processes (a busy machine slows
        // a stage of many processes more than one of a few) has a pace of its own, which counts
        // for the rest of that stage once it has told of some work, by the square root of the
        // share of the stage told (its first seconds, its programs starting and the processors
        // shared unevenly at first, tell little of its whole), the expectation the rest: the
        // stages before it say little of it. Past that with no news, it is taken to need a
        // quarter of the time since again.
        const double whole = (p.endShareAt - p.firstShareAt) / (p.endShare - p.firstShare);
        const double weight = std::sqrt(p.endShare);
        const double pace = weight * whole + (1 - weight) * expected;
        double rest = pace * (1.0 - p.endShare);
        if (p.stageAt >= 0 && p.endShare - p.stageShare >= kEndShareToMeasure && p.endShare < p.stageEnd) {
            const double stage = (p.endShareAt - p.stageAt) / (p.endShare - p.stageShare);
            const double told = std::sqrt((p.endShare - p.stageShare) / (p.stageEnd - p.stageShare));
            rest = (told * stage + (1 - told) * expected) * (p.stageEnd - p.endShare) + pace * (1.0 - p.stageEnd);
        }
        return std::max(rest - (now - p.endShareAt), (now - p.endShareAt) / 4);
    }
    // Past its expectation with nothing measured yet, the program is taken to need a quarter of
    // what it spent again: the bar slows rather than runs ahead of it.
    return std::max(expected - spent, spent / 4);
}

double ProgressEstimate::RemainingSeconds(double now) const {
    const double itemsPace = ItemsPace();
    double remaining = 0;
    for (const Phase& p : m_phases) {
        if (p.ended >= 0) continue;
        const double end = p.expectedEnd > 0 ? p.expectedEnd * EndPace(p.program) : 0.0;
        if (p.began < 0) {
            remaining += p.expectedItems * itemsPace + end;
            continue;
        }
        if (p.itemsEnded >= 0) {
            remaining += p.expectedEnd > 0 ? EndRemaining(p, now) : 0.0;
            continue;
        }
        double items;
        if (p.done >= ItemsToMeasure(p.items) && p.done > 0) {
            const double perItem = (p.lastDone - p.began) / double(p.done);
            items = perItem * double(p.items - p.done) - (now - p.lastDone);
        } else {
            items = p.expectedItems * itemsPace - (now - p.began);
        }
        remaining += std::max(items, 0.0) + end;
    }
    return remaining;
}

double ProgressEstimate::Fraction(double now) const {
    const double spent = std::max(now, 0.0);
    const double remaining = RemainingSeconds(now);
    if (spent + remaining <= 0) return m_shown;
    m_shown = std::max(m_shown, std::clamp(spent / (spent + remaining), 0.0, 1.0));
    return m_shown;
}
