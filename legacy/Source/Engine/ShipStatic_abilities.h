// The ability records a legacy ship type's addAbility makes beside its command data, as far as the
// definitions fill them: the hold, the salvage, repair and capture data and the defense field. The
// managers that read them come with the legacy holds, salvage, repair, capture and field issues.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// stand-in: qv_ships_prevel
class ShipHoldStatic {
public:
    float m_dropOffRate = 0.0f;
    // Whole ships (the current edition keeps a float here).
    int32_t m_parkingCapacity = 0;
    std::string m_holdLabel;
    // The dock families that stay docked, in the order the definition lists them.
    std::vector<int32_t> m_stayDockedFamilies;
    // The repair rate of docked ships, by dock family where the definition names one.
    float m_defaultRepairRate = 0.0f;
    std::map<int32_t, float> m_repairRates;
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
