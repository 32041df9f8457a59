// A loaded cinematic of this edition: its clock, the curves, paths, leaders, followers and
// cameras of its motion file and the ordered events of its event file; and, so far, the least of
// its playing: placed at an origin, its followers create their objects and its motion nodes
// advance on the simulation tick. This edition reads no first-game cinematic.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/NIS/NISEvent.h"

class NURBSCurve;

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
