// Flight maneuvers: short scripted sequences of flight points that a ship flies relative to its
// own orientation when the maneuver starts. Each maneuver comes from one Lua file of
// "DATA:scripts\flightmaneuvers\" (the legacy program's from the entries of one file), loaded once
// at application start-up; ships, attack styles and formations refer to it by id (0 none, 100 + n
// for the n-th maneuver loaded).
//
// The manager is an application-wide singleton that owns every maneuver; maneuvers are never
// reloaded during a run, so a `const FlightManeuver*` stays valid until shut-down. Game thread
// only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class LuaConfig;

struct FlightPoint {
    // Wanted heading and up in the maneuver's own frame (x side, y up, z forward).
    vector3 forward{0.0f, 0.0f, 1.0f};
    vector3 up{0.0f, 1.0f, 0.0f};
    float timeDelay = 0.0f;
    // Fractions of the main-engine and thruster maximum speeds.
    float wishForwardBackwardSpeed = 0.0f;
    float wishLeftRightSpeed = 0.0f;
    float wishUpDownSpeed = 0.0f;
    // Read in degrees, held in radians: factors of the rotation maximum speed.
    float wishRotationXSpeed = 0.0f;
    float wishRotationYSpeed = 0.0f;
    float wishRotationZSpeed = 0.0f;
    bool ignoreOrientation = false;
    float accelerationMultiplier = 1.0f;
    float rotationAccelerationMultiplier = 1.0f;
    float damageMultiplier = 1.0f;

    bool hasRotationSpeeds() const
    {
        return wishRotationXSpeed != 0.0f || wishRotationYSpeed != 0.0f || wishRotationZSpeed != 0.0f;
    }
};

class FlightManeuver {
public:
    explicit FlightManeuver(const std::string& name) : m_name(name) {}

    // Reads the global keys of a loaded maneuver file; replaces any points already held.
    void load(LuaConfig& config);
    // Appends a copy.
    void addFlightPoint(const FlightPoint& point) { m_points.push_back(point); }
    const FlightPoint* getFlightPoint(uint32_t index) const
    {
        return isValidIndex(index) ? &m_points[index] : nullptr;
    }
    bool isValidIndex(uint32_t index) const { return index < m_points.size(); }
    uint32_t pointCount() const { return static_cast<uint32_t>(m_points.size()); }
    const std::string& getName() const { return m_name; }
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    // The pre-delays of `count` ships starting this maneuver together (the formation's own ship
    // first); `slowStance` (stance 1) stretches them threefold. With a spread (`delayRandom` > 0)
    // every ship's delay, the first's included, is scaled by a draw of deterministic stream 3.
    std::vector<float> startDelays(uint32_t count, bool slowStance) const;

    float delayBase = 0.0f;
    float delayPop = 0.11f;
    float delayPopSqr = 0.0f;
    float delayRandom = 0.0f;
    bool reformAtFinish = true;

private:
    std::string m_path;
    std::string m_name;
    std::vector<FlightPoint> m_points;
};

class FlightManeuverManager {
public:
    static constexpr uint32_t kFirstID = 100;

    static FlightManeuverManager* instance();
    static void release();
    // The application start-up entry "flightManeuvers".
    static bool startup();
    static bool shutdown();

    // Every "DATA:scripts\flightmaneuvers\*.lua" in listing order; files that do not load or
    // have no name are skipped.
    void loadManeuvers();
    // One loaded file; false (nothing kept) without a `name`.
    bool loadManeuver(LuaConfig& config, const char* path);
    // "None" is 0; a name no maneuver bears is a fatal report (and 0). Of the loaded maneuvers.
    static uint32_t getManeuverID(const std::string& name);
    // Null for 0 to 99 and for ids past the last maneuver.
    const FlightManeuver* getManeuver(uint32_t id) const;
    void resetManeuvers();
    uint32_t count() const { return static_cast<uint32_t>(m_maneuvers.size()); }

    ~FlightManeuverManager() { resetManeuvers(); }

private:
    FlightManeuverManager() = default;
    static FlightManeuverManager* s_instance;

    std::vector<FlightManeuver*> m_maneuvers;
    std::map<std::string, uint32_t> m_ids;
};
