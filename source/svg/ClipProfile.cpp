/*
 * Each ClipStageTimer takes the profile installed when it is made; a timer made with none adds
 * nothing, even if one is installed before it ends.
 */
#include "svg/ClipProfile.h"

namespace {
ClipProfile* gClipProfile = nullptr;
}  // namespace

void SetClipProfile(ClipProfile* profile) {
    gClipProfile = profile;
}

ClipStageTimer::ClipStageTimer(double ClipProfile::*stage) : m_stage(stage), m_profile(gClipProfile) {
    if (m_profile) m_start = std::chrono::steady_clock::now();
}

ClipStageTimer::~ClipStageTimer() {
    if (m_profile) {
        m_profile->*m_stage += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
}
