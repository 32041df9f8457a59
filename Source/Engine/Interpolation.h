// Render interpolation: the clock that relates the fixed simulation step to drawn frames, and the
// per-object record that blends an object's last two simulated transforms for drawing.
//
// The clock is plain process-wide data, advanced on the game thread: the simulation side once per
// tick (nextSimulateFrame), the render side once per drawn frame (nextRenderFrame). Nothing here
// feeds the simulation.
#pragma once

#include <cstdint>

#include "Source/Engine/InterpolEntData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

class Ent;

class Interpolator : public Saveable {
public:
    static float m_totalTime;
    static float m_deltaTime;
    static float m_renderTime;
    static float m_oldTime;
    static float m_simulationFraction;
    static float m_timeDistortion;
    static int32_t m_nRenderedFrames;
    static float m_realTimeDistortion;
    static float m_lastTime;
    static float m_realRenderTime;
    static bool m_bPaused;

    static void reset();
    static void nextSimulateFrame(float stepLength);
    static void nextRenderFrame(float frameTime);
    // A frame time as drawing sees it: 0 while paused, else scaled by the time distortion, and
    // by the real-time distortion.
    static float distortedStep(float frameTime)
    {
        return frameTime * (m_bPaused ? 0.0f : m_timeDistortion) * m_realTimeDistortion;
    }
    // The object that stands for the clock in saved games (made by intStartup).
    static Interpolator* instance() { return s_instance; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "Interpolator"; }
    bool isDeterministic() const override { return false; }

private:
    friend bool intStartup();
    friend bool intShutdown();
    static Interpolator* s_instance;
};

// The "Interpolation" entry of the game start-up list.
bool intStartup();
bool intShutdown();
bool intSave(SaveGameData* data, SaveType type);
bool intRestore(SaveGameData* data);
