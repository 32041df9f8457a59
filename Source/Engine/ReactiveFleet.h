// The reactive fleet and the resource group manager. Stand-ins of their game start-up entries,
// which report their calls; the players issue completes them.
#pragma once

#include <cstdint>

#include "Source/Engine/EntType.h"
#include "Source/Mathlib/vector3.h"

// stand-in: qv_players
class ReactiveFleet {
public:
    static bool initialise();
    static bool shutdown();
    // The slots of ships and resources a level offers the reactive fleet. Stand-in: reported.
    static void addReactiveFleetSlot(const char* name, int32_t first, bool second, const vector3& position, float a,
                                     float b, float c, const char* text);
    static void addReactiveFleetResourceSlot(EntType type, const char* name, const char* resourceType,
                                             const vector3& position, float a, float b, float c, uint32_t attributes,
                                             uint32_t attributesParam, int32_t last);
};

// The "ResGroupMan" entry.
bool rgmStartup();
bool rgmShutdown();
