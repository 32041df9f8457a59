// The render interpolation clock as far as the tick reaches it: the start of a simulated frame.
// The render side comes with the legacy render models; the per-object record is both editions'.
// Game thread only.
#pragma once

#include "Source/Engine/InterpolEntData.h"

// stand-in: qv_renderanim_prevel
class Interpolator {
public:
    static void nextSimulateFrame(float stepLength);
    // The render clock the drawn frame stands at: the last simulated frame's time and how far
    // past it the frame is drawn (both 0 until the clock runs).
    static inline float m_oldTime = 0.0f;
    static inline float m_renderTime = 0.0f;
    // What the drawn frame reads of the clock: the simulated time, how far into the next step the
    // frame is, the time distortion (1 is real speed), the real-time distortion, and the pause.
    static inline float m_totalTime = 0.0f;
    // The length of the simulated step the drawn frame interpolates across.
    static inline float m_deltaTime = 0.0f;
    static inline float m_simulationFraction = 0.0f;
    static inline float m_timeDistortion = 1.0f;
    static inline float m_realTimeDistortion = 1.0f;
    static inline bool m_bPaused = false;
};
