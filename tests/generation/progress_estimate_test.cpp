// The progress estimate of a generation run: the share of the run's time done, from the phases'
// expected times scaled by the pace measured so far and from each phase's own pace once it runs.
#include "generation/ProgressEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// A stage of an outside program's work at a step's end, as the run tells of it: the share of
/// the end's work done when it is over, the seconds it takes, how many times it tells of its work
/// on the way (evenly; 0: only once over), and whether it is a stage of its own (other processes),
/// then until which share of the work (the rows after it going on with it).
struct EndStage {
    double upTo, seconds;
    int news;
    bool ownStage;
    double stageEnd = 1.0;
};

struct PhaseTimes {
    size_t items;
    double expectedItems, expectedEnd;  // what the run expects
    double actualItems, actualEnd;      // what it takes
    std::vector<EndStage> stages = {};  // how the end tells of its work (Counting)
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
        double end = 0;
        for (const EndStage& stage : p.stages) end += stage.seconds;
        EXPECT_TRUE(p.stages.empty() || std::fabs(end - p.actualEnd) < 1e-6) << "phase " << i;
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
        if (whilePrograms == WhilePrograms::Counting && !p.stages.empty()) {
            // The display asks every quarter second; the stages tell of their work as they do.
            double from = 0;
            for (const EndStage& stage : p.stages) {
                if (stage.ownStage) estimate.EndStageBegins(i, from, stage.stageEnd, now);
                const double begin = now;
                const int ticks = std::max(1, int(stage.seconds / 0.25));
                for (int tick = 1; tick <= ticks; ++tick) {
                    now = begin + stage.seconds * tick / ticks;
                    const int told = stage.news * tick / ticks;
                    if (tick == ticks) estimate.EndDone(i, stage.upTo, now);
                    else if (told > 0) estimate.EndDone(i, from + (stage.upTo - from) * told / (stage.news + 1), now);
                    check();
                }
                from = stage.upTo;
            }
            estimate.PhaseEnds(i, now);
            continue;
        }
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
        {"cheap vector steps first, then a long raster step",
         {{2000, 0.8, 0, 0.9, 0}, {2000, 0.9, 0, 1.0, 0}, {2000, 60.0, 0, 70.0, 0}}},
        {"one phase only, half as fast as expected", {{500, 10.0, 0, 20.0, 0}}},
        {"outside program at the end of the first phase", {{300, 1.0, 20.0, 1.1, 23.0}, {300, 5.0, 0, 5.5, 0}}},
        // The run: 2,106 icons, SVG, the font and the raster formats together on a machine
        // three times slower than expected, items and FontForge alike, FontForge telling of its work.
        {"SVG, font with FontForge, raster formats together, three times slower",
         {{2106, 1.0, 0, 3.2, 0}, {2106, 4.2, 26.0, 12.0, 84.0}, {2106, 30.0, 0, 99.0, 0}},
         WhilePrograms::Counting,
         {0, 2, 0}},
        // Every format for 2,000 icons on 6 processors, the expectations as the run makes them, as
        // recorded: SVG and XAML together; Inkscape converting for PS, EPS and PDF at the end of
        // the PS step (the EPS and PDF steps move its files); the font with FontForge; the raster
        // formats together. Quiet, and with
        // twice as many busy processes as processors (items 3-8 times slower than expected,
        // Inkscape and FontForge 2-3 times); every format, and all but the three Inkscape writes.
        {"every format, quiet",
         {{2000, 0.16, 0, 0.18, 0},
          {2000, 0.40, 2.30, 0.50, 1.87},
          {2000, 0.42, 0, 0.38, 0},
          {2000, 0.42, 0, 0.11, 0},
          {2000, 0.40, 10.13, 0.42, 10.38},
          {2000, 0.88, 0, 0.78, 0}},
         WhilePrograms::Counting,
         {0, 1, 0, 0, 2, 0}},
        {"every format but PostScript, quiet",
         {{2000, 0.16, 0, 0.19, 0}, {2000, 0.40, 10.13, 0.37, 10.36}, {2000, 0.88, 0, 0.74, 0}},
         WhilePrograms::Counting,
         {0, 2, 0}},
        {"every format, loaded (1)",
         {{2000, 0.16, 0, 1.22, 0},
          {2000, 0.40, 2.30, 1.06, 5.62},
          {2000, 0.42, 0, 0.77, 0},
          {2000, 0.42, 0, 0.21, 0},
          {2000, 0.40, 10.13, 0.99, 20.59},
          {2000, 0.88, 0, 2.93, 0}},
         WhilePrograms::Counting,
         {0, 1, 0, 0, 2, 0}},
        {"every format, loaded (2)",
         {{2000, 0.16, 0, 1.29, 0},
          {2000, 0.40, 2.30, 1.65, 5.02},
          {2000, 0.42, 0, 0.45, 0},
          {2000, 0.42, 0, 0.14, 0},
          {2000, 0.40, 10.13, 0.67, 21.99},
          {2000, 0.88, 0, 3.12, 0}},
         WhilePrograms::Counting,
         {0, 1, 0, 0, 2, 0}},
        {"every format, loaded (3): FontForge slower than Inkscape",
         {{2000, 0.16, 0, 0.83, 0},
          {2000, 0.40, 2.30, 0.79, 5.27},
          {2000, 0.42, 0, 0.60, 0},
          {2000, 0.42, 0, 0.17, 0},
          {2000, 0.40, 10.13, 0.85, 26.77},
          {2000, 0.88, 0, 3.15, 0}},
         WhilePrograms::Counting,
         {0, 1, 0, 0, 2, 0}},
        {"every format but PostScript, loaded (1)",
         {{2000, 0.16, 0, 0.95, 0}, {2000, 0.40, 10.13, 0.82, 29.06}, {2000, 0.88, 0, 3.12, 0}},
         WhilePrograms::Counting,
         {0, 2, 0}},
        {"every format but PostScript, loaded (2)",
         {{2000, 0.16, 0, 0.89, 0}, {2000, 0.40, 10.13, 1.26, 23.79}, {2000, 0.88, 0, 3.62, 0}},
         WhilePrograms::Counting,
         {0, 2, 0}},
        // The font's end as FontForge's stages tell of it, recorded: the glyphs' outlines made on
        // the workers (often), FontForge importing them in four runs (often), the fonts generated
        // (once the OpenType font's run has added the outlines, then at its end), the fonts moved.
        {"every format but PostScript, quiet, FontForge's stages",
         {{2000, 0.16, 0, 0.19, 0},
          {2000, 0.40, 10.13, 0.37, 11.11,
           {{0.13, 1.37, 20, false}, {0.28, 1.64, 20, true, 0.28}, {0.389, 1.2, 0, true, 0.96}, {0.96, 6.5, 0, false},
            {1.0, 0.4, 0, false}}},
          {2000, 0.88, 0, 0.74, 0}},
         WhilePrograms::Counting,
         {0, 2, 0}},
        {"every format but PostScript, loaded, FontForge's stages",
         {{2000, 0.16, 0, 0.95, 0},
          {2000, 0.40, 10.13, 0.82, 23.2,
           {{0.13, 3.3, 20, false}, {0.28, 4.0, 20, true, 0.28}, {0.389, 3.0, 0, true, 0.96}, {0.96, 12.6, 0, false},
            {1.0, 0.3, 0, false}}},
          {2000, 0.88, 0, 3.12, 0}},
         WhilePrograms::Counting,
         {0, 2, 0}},
        // The fonts generated telling of their work as they go (the OpenType font's run by the
        // processor time it has used): the stage's first seconds slower than the rest of it.
        {"every format but PostScript, loaded, the fonts' run telling as it goes",
         {{2000, 0.16, 0, 1.44, 0},
          {2000, 0.40, 10.13, 1.49, 24.0,
           {{0.13, 3.5, 14, false}, {0.28, 4.7, 18, true, 0.28}, {0.346, 2.3, 9, true, 0.96}, {0.875, 12.5, 50, false},
            {0.96, 0.3, 0, false}, {1.0, 0.7, 0, false}}},
          {2000, 0.88, 0, 2.77, 0}},
         WhilePrograms::Counting,
         {0, 2, 0}},
        {"every format, loaded, FontForge's stages",
         {{2000, 0.16, 0, 1.30, 0},
          {2000, 0.40, 2.30, 1.24, 4.94},
          {2000, 0.42, 0, 0.78, 0},
          {2000, 0.42, 0, 0.21, 0},
          {2000, 0.40, 10.13, 0.81, 21.57,
           {{0.13, 3.93, 20, false}, {0.28, 4.0, 20, true, 0.28}, {0.389, 1.94, 0, true, 0.96}, {0.96, 11.6, 0, false},
            {1.0, 0.1, 0, false}}},
          {2000, 0.88, 0, 2.78, 0}},
         WhilePrograms::Counting,
         {0, 1, 0, 0, 2, 0}},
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
