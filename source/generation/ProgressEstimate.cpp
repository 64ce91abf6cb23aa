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

double ProgressEstimate::Pace(double now) const {
    double measured = 0, expected = 0;
    for (const Phase& p : m_phases) {
        if (p.began < 0) break;
        if (p.ended >= 0) {
            measured += p.ended - p.began;
            expected += p.expectedItems + p.expectedEnd;
        } else if (p.itemsEnded >= 0) {
            measured += p.itemsEnded - p.began;
            expected += p.expectedItems;
        } else if (p.done >= ItemsToMeasure(p.items) && p.items > 0) {
            measured += p.lastDone - p.began;
            expected += p.expectedItems * double(p.done) / double(p.items);
        }
    }
    (void)now;
    return measured > 0 && expected > 0 ? measured / expected : 1.0;
}

double ProgressEstimate::RemainingSeconds(double now) const {
    const double pace = Pace(now);
    double remaining = 0;
    for (const Phase& p : m_phases) {
        if (p.ended >= 0) continue;
        if (p.began < 0) {
            remaining += (p.expectedItems + p.expectedEnd) * pace;
            continue;
        }
        if (p.itemsEnded >= 0) {
            // The work after the items: expected, less what has passed of it already.
            remaining += std::max(p.expectedEnd * pace - (now - p.itemsEnded), 0.0);
            continue;
        }
        double items;
        if (p.done >= ItemsToMeasure(p.items) && p.done > 0) {
            const double perItem = (p.lastDone - p.began) / double(p.done);
            items = perItem * double(p.items - p.done) - (now - p.lastDone);
        } else {
            items = p.expectedItems * pace - (now - p.began);
        }
        remaining += std::max(items, 0.0) + p.expectedEnd * pace;
    }
    return remaining;
}

double ProgressEstimate::Fraction(double now) const {
    const double spent = std::max(now, 0.0);
    const double remaining = RemainingSeconds(now);
    if (spent + remaining <= 0) return 0.0;
    return std::clamp(spent / (spent + remaining), 0.0, 1.0);
}
