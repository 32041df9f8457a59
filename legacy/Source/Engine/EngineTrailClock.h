// What the legacy trail systems and trails share: the warning key their traces go under and the
// drawn frame's time they lay and fade frames by.
#pragma once

#include <cstdint>

#include "Source/Engine/Interpolation.h"

// The four-character warning key "EGTS".
inline constexpr uint32_t kTrailWarningKey = 0x45475453u;

inline float trailRenderTime() { return Interpolator::m_oldTime + Interpolator::m_renderTime; }
