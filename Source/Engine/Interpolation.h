// Render interpolation: the clock that relates the fixed simulation step to drawn frames, and the
// per-object record that blends an object's last two simulated transforms for drawing.
//
// The clock is plain process-wide data, advanced on the game thread: the simulation side once per
// tick (nextSimulateFrame), the render side once per drawn frame (nextRenderFrame). Nothing here
// feeds the simulation.
#pragma once

#include <cstdint>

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
    void postRestore(SaveGameData*) override {}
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

class InterpolEntData : public Saveable {
public:
    explicit InterpolEntData(Ent* parent);

    void setParent(Ent* parent);
    void resetTransform(const vector3& position, const matrix3& orientation);
    // Takes the parent's newest transform after a simulation step and blends for drawing;
    // orientations are blended only for `orient` within 15000 units of the camera.
    void update(bool orient, float distanceSquared);

    const vector3& getInterpolPosition() const { return m_interpolPosition; }
    const vector3& getInterpolGeometricPosition() const { return m_interpolGeometricPosition; }
    const matrix3& getInterpolCoordSys() const { return m_interpolCoordSys; }
    const vector3& getNewPosition() const { return m_newPosition; }
    const vector3& getOldPosition() const { return m_oldPosition; }
    const quat& getOldCoordSys() const { return m_oldCoordSys; }
    const quat& getNewCoordSys() const { return m_newCoordSys; }
    float getGeometricRadius() const { return m_geometricRadius; }
    float getOldSimulationTime() const { return m_oldSimulationTime; }
    bool isBrandNew() const { return m_brandNew; }
    bool isCloseEnough() const { return m_bCloseEnough; }
    Ent* getParent() const { return m_parent; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "InterpolEntData"; }
    bool isDeterministic() const override { return false; }

    static constexpr float kBlendDistanceSquared = 225000000.0f;

private:
    friend struct InterpolEntDataSaveAccess;

    vector3 m_oldPosition;
    vector3 m_newPosition;
    vector3 m_interpolPosition;
    vector3 m_oldGeometricPosition;
    vector3 m_newGeometricPosition;
    vector3 m_interpolGeometricPosition;
    float m_geometricRadius = 0.0f;
    quat m_oldCoordSys = quat::identity;
    quat m_newCoordSys = quat::identity;
    matrix3 m_interpolCoordSys = matrix3::ident;
    Ent* m_parent = nullptr;
    float m_oldSimulationTime = -1.0f;
    bool m_bCloseEnough = false;
    bool m_brandNew = true;
};
