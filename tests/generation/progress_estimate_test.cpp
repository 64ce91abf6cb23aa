// The progress estimate of a generation run: the share of the run's time done, from the phases'
// expected times scaled by the pace measured so far and from each phase's own pace once it runs.
#include "generation/ProgressEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct PhaseTimes {
    size_t items;
    double expectedItems, expectedEnd;  // what the run expects
    double actualItems, actualEnd;      // what it takes
};

/// Plays a run through the estimate item by item and returns the worst error of the estimated
/// total (spent + remaining) against the real total once `from` of the run's time has passed.
double WorstErrorAfter(const std::vector<PhaseTimes>& phases, double from) {
    ProgressEstimate estimate;
    double total = 0;
    for (const PhaseTimes& p : phases) {
        estimate.AddPhase(p.items, p.expectedItems, p.expectedEnd);
        total += p.actualItems + p.actualEnd;
    }
    double now = 0, worst = 0;
    const auto check = [&] {
        if (now < from * total) return;
        const double fraction = estimate.Fraction(now);
        EXPECT_GE(fraction, 0.0);
        EXPECT_LE(fraction, 1.0);
        const double estimated = now + estimate.RemainingSeconds(now);
        worst = std::max(worst, std::fabs(estimated - total) / total);
    };
    for (size_t i = 0; i < phases.size(); ++i) {
        const PhaseTimes& p = phases[i];
        estimate.PhaseBegins(i, now);
        for (size_t done = 1; done <= p.items; ++done) {
            now += p.actualItems / double(p.items);
            estimate.ItemsDone(i, done, now);
            check();
        }
        estimate.ItemsEnded(i, now);
        // Nothing is reported while an outside program works; the display asks all the same.
        for (int step = 1; step <= 10; ++step) {
            now += p.actualEnd / 10;
            check();
        }
        estimate.PhaseEnds(i, now);
    }
    EXPECT_NEAR(now, total, 1e-6);
    EXPECT_DOUBLE_EQ(estimate.Fraction(now), 1.0);
    return worst;
}

}  // namespace

TEST(ProgressEstimate, CoversTheWholeRunOnceATenthIsDone) {
    struct Case {
        const char* label;
        std::vector<PhaseTimes> phases;
    };
    // Expected times from a quicker machine; phases off by up to a fifth from the common pace.
    const Case cases[] = {
        {"SVG, font with FontForge, raster formats together (the issue's run, three times slower)",
         {{2106, 1.0, 0, 3.2, 0}, {2106, 4.2, 26.0, 12.0, 84.0}, {2106, 30.0, 0, 99.0, 0}}},
        {"cheap vector steps first, then a long raster step",
         {{2000, 0.8, 0, 0.9, 0}, {2000, 0.9, 0, 1.0, 0}, {2000, 60.0, 0, 70.0, 0}}},
        {"one phase only, half as fast as expected", {{500, 10.0, 0, 20.0, 0}}},
        {"outside program at the end of the first phase", {{300, 1.0, 20.0, 1.1, 23.0}, {300, 5.0, 0, 5.5, 0}}},
    };
    for (const Case& c : cases) EXPECT_LE(WorstErrorAfter(c.phases, 0.1), 0.25) << c.label;
}

TEST(ProgressEstimate, CountingItemsAloneWouldMisleadWhereTheTimeShareDoesNot) {
    // A quick step of 1,000 items before a slow one of 1,000: by items the run is half done after
    // the quick step, by time hardly begun.
    ProgressEstimate estimate;
    estimate.AddPhase(1000, 1.0);
    estimate.AddPhase(1000, 99.0);
    estimate.PhaseBegins(0, 0.0);
    estimate.ItemsDone(0, 1000, 1.0);
    estimate.PhaseEnds(0, 1.0);
    EXPECT_NEAR(estimate.Fraction(1.0), 0.01, 0.001);
    EXPECT_NEAR(estimate.RemainingSeconds(1.0), 99.0, 0.5);
    // The slow step measured twice as slow: the remaining time follows its own pace.
    estimate.PhaseBegins(1, 1.0);
    estimate.ItemsDone(1, 100, 21.0);
    EXPECT_NEAR(estimate.RemainingSeconds(21.0), 180.0, 1.0);
    // Before anything is measured the estimate is the expectation; an empty run is done at once.
    ProgressEstimate empty;
    EXPECT_EQ(empty.Fraction(0.0), 0.0);
    EXPECT_EQ(empty.RemainingSeconds(5.0), 0.0);
}
