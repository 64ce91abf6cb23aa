#include "generation/ProgressEstimate.h"

#include <algorithm>

namespace {

/// Items a phase must have finished before its own pace replaces the expectation: a few, or a
/// small share of a long phase, so that the first items (which also start the workers and fill
/// the caches) do not decide alone.
size_t ItemsToMeasure(size_t items) { return std::max<size_t>(3, items / 50); }

}  // namespace

size_t ProgressEstimate::AddPhase(size_t items, double itemSeconds, double endSeconds) {
    Phase phase;
    phase.items = items;
    phase.expectedItems = std::max(0.0, itemSeconds);
    phase.expectedEnd = std::max(0.0, endSeconds);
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

void ProgressEstimate::PhaseEnds(size_t phase, double now) {
    if (phase >= m_phases.size()) return;
    Phase& p = m_phases[phase];
    if (p.began < 0) p.began = now;
    if (p.itemsEnded < 0) p.itemsEnded = now;
    p.done = p.items;
    p.ended = now;
}

ProgressEstimate::Paces ProgressEstimate::MeasuredPaces() const {
    double items = 0, itemsExpected = 0, ends = 0, endsExpected = 0;
    for (const Phase& p : m_phases) {
        if (p.began < 0) break;
        if (p.itemsEnded >= 0) {
            items += p.itemsEnded - p.began;
            itemsExpected += p.expectedItems;
            if (p.ended >= 0) {
                // The work after the items; a phase that expected none counts it with its items.
                if (p.expectedEnd > 0) {
                    ends += p.ended - p.itemsEnded;
                    endsExpected += p.expectedEnd;
                } else {
                    items += p.ended - p.itemsEnded;
                }
            }
        } else if (p.done >= ItemsToMeasure(p.items) && p.items > 0) {
            items += p.lastDone - p.began;
            itemsExpected += p.expectedItems * double(p.done) / double(p.items);
        }
    }
    Paces paces;
    if (items > 0 && itemsExpected > 0) paces.items = items / itemsExpected;
    // Outside programs run at a pace of their own (their processes, the load on the machine).
    // Until one has been measured, slow items tell of a slow or loaded machine, which slows them
    // too; quick items (many processors writing them) say nothing of FontForge, which is then
    // taken to run as expected. Once one has been measured, the others are taken to run as it did.
    paces.end = ends > 0 && endsExpected > 0 ? ends / endsExpected : std::max(1.0, paces.items);
    return paces;
}

double ProgressEstimate::RemainingSeconds(double now) const {
    const Paces pace = MeasuredPaces();
    double remaining = 0;
    for (const Phase& p : m_phases) {
        if (p.ended >= 0) continue;
        if (p.began < 0) {
            remaining += p.expectedItems * pace.items + p.expectedEnd * pace.end;
            continue;
        }
        if (p.itemsEnded >= 0) {
            // The work after the items: expected, less what has passed of it already.
            remaining += std::max(p.expectedEnd * pace.end - (now - p.itemsEnded), 0.0);
            continue;
        }
        double items;
        if (p.done >= ItemsToMeasure(p.items) && p.done > 0) {
            const double perItem = (p.lastDone - p.began) / double(p.done);
            items = perItem * double(p.items - p.done) - (now - p.lastDone);
        } else {
            items = p.expectedItems * pace.items - (now - p.began);
        }
        remaining += std::max(items, 0.0) + p.expectedEnd * pace.end;
    }
    return remaining;
}

double ProgressEstimate::Fraction(double now) const {
    const double spent = std::max(now, 0.0);
    const double remaining = RemainingSeconds(now);
    if (spent + remaining <= 0) return 0.0;
    return std::clamp(spent / (spent + remaining), 0.0, 1.0);
}
