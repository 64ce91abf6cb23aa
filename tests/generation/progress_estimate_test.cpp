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

/// How a run reports while outside programs work at a step's end.
enum class WhilePrograms {
    Silent,    ///< nothing (the display shows what it was told after the last item)
    Asked,     ///< the display asks, without news of the programs
    Counting,  ///< the programs' files done are reported (each phase's `program` told apart)
};

/// Plays a run through the estimate item by item and returns the worst error of the total the
/// shown share implies (time spent over the share, the share never going back, as on the bar)
/// against the real total once `from` of the run's time has passed. The share never falls.
double WorstErrorAfter(const std::vector<PhaseTimes>& phases, double from,
                       WhilePrograms whilePrograms = WhilePrograms::Asked, const std::vector<int>& programs = {}) {
    ProgressEstimate estimate;
    double total = 0;
    for (size_t i = 0; i < phases.size(); ++i) {
        const PhaseTimes& p = phases[i];
        estimate.AddPhase(p.items, p.expectedItems, p.expectedEnd, i < programs.size() ? programs[i] : 1);
        total += p.actualItems + p.actualEnd;
    }
    double now = 0, worst = 0, shown = 0;
    const auto check = [&] {
        const double fraction = estimate.Fraction(now);
        EXPECT_GE(fraction, shown) << "the share fell at " << now << " s";
        shown = fraction;
        EXPECT_LE(fraction, 1.0);
        if (now < from * total || fraction <= 0) return;
        worst = std::max(worst, std::fabs(now / fraction - total) / total);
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
        // Counted work is reported often (every quarter second); the display asks ten times.
        const int steps = whilePrograms == WhilePrograms::Counting ? 100 : 10;
        for (int step = 1; step <= steps; ++step) {
            now += p.actualEnd / steps;
            if (whilePrograms == WhilePrograms::Counting && p.expectedEnd > 0) estimate.EndDone(i, double(step) / steps, now);
            if (whilePrograms != WhilePrograms::Silent && step % (steps / 10) == 0) check();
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
        WhilePrograms whilePrograms = WhilePrograms::Asked;
        std::vector<int> programs = {};  // each phase's outside program (1 where not given)
    };
    // Expected times from a quicker machine; phases off by up to a fifth from the common pace.
    const Case cases[] = {
        {"SVG, font with FontForge, raster formats together (the issue's run, three times slower)",
         {{2106, 1.0, 0, 3.2, 0}, {2106, 4.2, 26.0, 12.0, 84.0}, {2106, 30.0, 0, 99.0, 0}}},
        {"cheap vector steps first, then a long raster step",
         {{2000, 0.8, 0, 0.9, 0}, {2000, 0.9, 0, 1.0, 0}, {2000, 60.0, 0, 70.0, 0}}},
        {"one phase only, half as fast as expected", {{500, 10.0, 0, 20.0, 0}}},
        {"outside program at the end of the first phase", {{300, 1.0, 20.0, 1.1, 23.0}, {300, 5.0, 0, 5.5, 0}}},
        // Every format for 2,000 icons on 8 processors under a load of 15 to 20, as recorded: SVG
        // and XAML together; Inkscape converting for PS, EPS and PDF at the end of the PS step;
        // the font with FontForge; the raster formats together. The outside programs ran four
        // to five times slower than expected, the items no slower.
        {"every format, recorded under load (1)",
         {{2000, 0.3, 0, 1.0, 0},
          {2000, 2.0, 9.5, 1.0, 47.9},
          {2000, 2.0, 0.4, 0.3, 1.3},
          {2000, 2.0, 0.4, 0.5, 7.5},
          {2000, 4.0, 8.0, 4.0, 28.4},
          {2000, 6.0, 0, 6.3, 0}},
         WhilePrograms::Silent},
        {"every format, recorded under load (2)",
         {{2000, 0.3, 0, 0.8, 0},
          {2000, 2.0, 9.5, 0.8, 24.9},
          {2000, 2.0, 0.4, 0.2, 0.3},
          {2000, 2.0, 0.4, 0.1, 0.1},
          {2000, 4.0, 8.0, 4.0, 26.2},
          {2000, 6.0, 0, 6.0, 0}},
         WhilePrograms::Silent},
        // The same 2,000 icons on 2 processors of a quiet machine, the expectations as the run made
        // them: the items ran three times quicker than expected, Inkscape and FontForge as
        // expected; with every format, and without the three that Inkscape writes.
        {"every format, 2 processors",
         {{2000, 1.18, 0, 0.4, 0},
          {2000, 2.0, 12.6, 0.2, 13.4},
          {2000, 2.0, 0.4, 0.3, 0.2},
          {2000, 2.0, 0.4, 0.05, 0.05},
          {2000, 4.0, 14.0, 0.5, 13.2},
          {2000, 10.68, 0, 3.3, 0}}},
        // The same on 8 processors under a load of 17 to 20, as recorded: the outside programs
        // ran two to three times slower than expected, and the run counted their work (Inkscape's
        // files written, FontForge's glyphs imported and runs ended).
        {"every format, 8 processors under load, the programs' work counted",
         {{2000, 0.29, 0, 0.8, 0},
          {2000, 2.0, 3.08, 0.3, 6.1},
          {2000, 2.0, 0.4, 0.1, 1.8},
          {2000, 2.0, 0.4, 0.1, 1.4},
          {2000, 4.0, 8.0, 0.5, 16.7},
          {2000, 2.67, 0, 2.7, 0}},
         WhilePrograms::Counting,
         {0, 1, 1, 1, 2, 0}},
        {"every format but PostScript, 8 processors under load, the programs' work counted",
         {{2000, 0.29, 0, 0.8, 0}, {2000, 4.0, 8.0, 1.2, 16.2}, {2000, 2.67, 0, 3.1, 0}},
         WhilePrograms::Counting,
         {0, 2, 0}},
        {"every format but PostScript, 2 processors",
         {{2000, 1.18, 0, 0.6, 0}, {2000, 4.0, 14.0, 0.5, 13.8}, {2000, 10.68, 0, 2.9, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_LE(WorstErrorAfter(c.phases, 0.1, c.whilePrograms, c.programs), 0.25) << c.label;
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
