#pragma once
// Optional time accounting of the geometric cut, by stage, for benchmarks and diagnostics.

#include <chrono>

/// Seconds spent in each stage of the cut while a profile is installed.
struct ClipProfile {
    double stroke = 0;    ///< stroke outlines of shapes (outline, its polyline and graph edges)
    double resolve = 0;   ///< fill resolution of stroke and fill areas
    double boolean = 0;   ///< boolean operations with the mask areas
    double flatten = 0;   ///< shape polylines, graph-to-path and the even re-flattening before fitting
    double simplify = 0;  ///< cubic fitting and writing of path data
};

/// Installs the profile that the cut adds its times to (null to stop). Not thread-safe: the cut
/// runs on one thread.
void SetClipProfile(ClipProfile* profile);

/// Adds the time from its creation to its end to one stage of the installed profile, if any.
class ClipStageTimer {
public:
    explicit ClipStageTimer(double ClipProfile::*stage);
    ~ClipStageTimer();
    ClipStageTimer(const ClipStageTimer&) = delete;
    ClipStageTimer& operator=(const ClipStageTimer&) = delete;

private:
    double ClipProfile::*m_stage;
    ClipProfile* m_profile;
    std::chrono::steady_clock::time_point m_start;
};
