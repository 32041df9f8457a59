// A waypoint object of the local player's paths (display only, never saved deterministically).
// Stand-in; the orders issue completes it.
#pragma once

#include "Source/Engine/EntUnmoveable.h"

// Registers the waypoints' tweakable globals in the current script state. Stand-in: reported.
void wayRegisterTweaks();

// stand-in: qv_orders
class Waypoint : public EntUnmoveable {
public:
    explicit Waypoint(const vector3& position);

    bool isDeterministic() const override { return false; }
    const char* saveToken() const override { return "Waypoint"; }
};
