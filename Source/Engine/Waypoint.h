// A waypoint object: one point of a waypoint path, of the local player's paths or of a level's
// named paths. Display only: never deterministic (kind 12 moves only its own id counter), saved
// with a full save and skipped by deterministic ones.
#pragma once

#include "Source/Engine/EntUnmoveable.h"

class WaypointPath;

// Registers the waypoints' tweakable globals in the current script state.
void wayRegisterTweaks();

// The tweakables: the mouse ray's snap distance and hit-test length (the path search reads them),
// and the path colour (path drawing reads it); the others are registered for scripts only.
struct WaypointTweaks {
    float snapDistance = 600.0f;
    float hitTestDistance = 400000.0f;
    float arrowLength = 600.0f;
    float arrowRadius = 200.0f;
    uint32_t arrowSides = 5;
    float arrowDscl = 0.0f;
    float directionChangeEpsilon = 0.01f;
    float pathArrowColour[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    float waypointNodeColour[4] = {1.0f, 1.0f, 0.0f, 1.0f};
    float waypointPathColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
};
WaypointTweaks& wayTweaks();

class Waypoint : public EntUnmoveable {
public:
    explicit Waypoint(const vector3& position);
    explicit Waypoint(SaveGameData* data);
    // Leaves its path.
    ~Waypoint() override;

    bool isDeterministic() const override { return false; }
    const char* saveToken() const override { return "Waypoint"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    virtual void defaultSettings() {}

    // The path it belongs to (set by the path), or null.
    WaypointPath* pPath = nullptr;

    // Drawing, the view's side, which each edition declares for itself.
#include "Source/Engine/Waypoint_draw.inl"
};
