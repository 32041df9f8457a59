// A loaded cinematic of this edition: its clock, the curves, paths, leaders, followers and
// cameras of its motion file and the ordered events of its event file; and, so far, the least of
// its playing: placed at an origin, its followers create their objects and its motion nodes
// advance on the simulation tick. This edition reads no first-game cinematic.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/NIS/NISEvent.h"

class NURBSCurve;
class Selection;
class matrix4;

class NIS {
public:
    // The version a read VERS chunk leaves (the file's own number is not kept): 0 until then, so
    // that a chunk before VERS is refused.
    enum Version : uint32_t { kNative = 0x100 };

    static bool isKnownVersion(uint32_t version) { return version == kNative; }

    NIS();
    ~NIS();
    NIS(const NIS&) = delete;
    NIS& operator=(const NIS&) = delete;

    // Reads "data:<name>.nis" and "data:<name>.script"; true only when both load.
    bool load(const char* name);

    // A name already filed is taken by the later object; the earlier one is kept alive, unnamed,
    // for whatever already points at it.
#include "Source/Engine/NIS/NIS_tables.inl"

    // stand-in: qv_cinematics_prevel
    // Starts at the origin: the followers create their objects in table order and take their
    // places at time 0.
    void start(const vector3& position, const matrix3& orientation);
    // stand-in: qv_cinematics_prevel
    // The simulation-tick step: the clock, held at the length, then the leaders and followers.
    void update(float dt);
    // stand-in: qv_cinematics_prevel
    // Removes the followers' objects (a ship dies, anything else goes at once); the cinematic can
    // be started again.
    void stop();
    float getTime() const { return m_time; }
    bool isStarted() const { return m_started; }
    // What the manager asks of a loaded cinematic, in its least form until the cinematic plays its
    // events, transitions and camera: a name and a handle, a clock without a closing period (no
    // "nisOut" ever read), no camera, no overlay, a skip that is refused.
    void start(const vector3& position, const matrix3& orientation, float returnFov)
    {
        m_returnFov = returnFov;
        start(position, orientation);
    }
    // stand-in: qv_cinematics_prevel
    float getReturnFov() const { return m_returnFov; }
    // stand-in: qv_cinematics_prevel
    void setName(const std::string& name) { m_name = name; }
    // stand-in: qv_cinematics_prevel
    const std::string& getName() const { return m_name; }
    // stand-in: qv_cinematics_prevel
    void setHandle(uint32_t handle) { m_handle = handle; }
    // stand-in: qv_cinematics_prevel
    uint32_t getHandle() const { return m_handle; }
    // stand-in: qv_cinematics_prevel
    float getOutEnd() const { return std::numeric_limits<float>::max(); }
    // stand-in: qv_cinematics_prevel
    bool renderTimeUpdate(float) { return false; }
    // stand-in: qv_cinematics_prevel
    bool skip() { return false; }
    // stand-in: qv_cinematics_prevel
    void seek(float t) { m_time = t < 0.0f ? 0.0f : (t > m_length ? m_length : t); }
    // stand-in: qv_cinematics_prevel
    void seekForward(float dt) { seek(m_time + dt); }
    // stand-in: qv_cinematics_prevel
    void pause(bool on) { m_paused = on; }
    // stand-in: qv_cinematics_prevel
    bool isPaused() const { return m_paused; }
    // stand-in: qv_cinematics_prevel
    void setAtEnd() { runMotion(m_length); }
    // stand-in: qv_cinematics_prevel
    void executeOutTransition() {}
    // stand-in: qv_cinematics_prevel
    bool getWidescreenAtEnd() const { return false; }
    // stand-in: qv_cinematics_prevel
    bool getStayFadedAtEnd() const { return false; }
    // stand-in: qv_cinematics_prevel
    bool getCurrentCameraParameters(float&, matrix4&) const { return false; }
    // stand-in: qv_cinematics_prevel
    MotionCamera* getCurrentCamera() const { return nullptr; }
    // stand-in: qv_cinematics_prevel
    void render2D() {}
    // stand-in: qv_cinematics_prevel
    void setEndFocus(const Selection&) {}
    void setEndFocus(const vector3&) {}

    const vector3& getOrigin() const { return m_origin; }
    const matrix3& getOriginOrient() const { return m_originOrient; }

private:
    void runMotion(float t);

    uint32_t m_version = 0;
    float m_fps = 30.0f;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    float m_length = 0.0f;
    float m_time = 0.0f;
    bool m_started = false;
    bool m_paused = false;
    float m_returnFov = 0.0f;
    std::string m_name;
    uint32_t m_handle = 0;
    vector3 m_origin;
    matrix3 m_originOrient = matrix3::ident;
    // Declared before the nodes that point into them, so that they outlive them.
    std::map<std::string, std::unique_ptr<NURBSCurve>> m_curves3D;
    std::map<std::string, std::unique_ptr<MotionPath>> m_paths;
    std::map<std::string, std::unique_ptr<MotionLeader>> m_leaders;
    std::map<std::string, std::unique_ptr<MotionFollower>> m_followers;
    std::map<std::string, std::unique_ptr<MotionCamera>> m_cameras;
    // Objects whose names a later one took, with what may still point at them.
    std::vector<std::unique_ptr<NURBSCurve>> m_replacedCurves;
    std::vector<std::unique_ptr<MotionPath>> m_replacedPaths;
    std::vector<std::unique_ptr<MotionLeader>> m_replacedLeaders;
    std::vector<std::unique_ptr<MotionFollower>> m_replacedFollowers;
    std::vector<std::unique_ptr<MotionCamera>> m_replacedCameras;
    std::vector<NISEvent> m_events;
};
