// The ability records a legacy ship type's addAbility makes beside its command data, as far as the
// definitions fill them: the hold, the salvage, repair and capture data and the defense field. The
// managers that read them come with the legacy holds, salvage, repair, capture and field issues.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// stand-in: qv_ships_prevel
class ShipHoldStatic {
public:
    float dockRate = 0.0f;
    int32_t maxShips = 0;
    std::string dockPathName;
    // The dock families the hold takes, in the order the definition lists them.
    std::vector<int32_t> acceptedFamilies;
};

// stand-in: qv_weapons_prevel
class SalvageManagerStatic {
public:
};

// stand-in: qv_weapons_prevel
class RepairManagerStatic {
public:
};

// stand-in: qv_weapons_prevel
class CaptureStatic {
public:
    CaptureStatic(float first, float second) : first(first), second(second) {}
    float first;
    float second;
};

// The six numbers in the order the field keeps them.
// stand-in: qv_weapons_prevel
class DefenseFieldManagerStatic {
public:
    bool flag = false;
    float values[6] = {0, 0, 0, 0, 0, 0};
    std::string name;
};
