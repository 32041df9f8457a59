// The hold data of a carrier type: its dock and launch paths. Stand-in of what the ship type
// holds; the ship hold issue completes it in place.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ShipHoldStatic {
public:
    virtual ~ShipHoldStatic() = default;
    uint32_t getDockPathCount() const { return m_dockPathCount; }
    // Empties the stay-docked families and the repair rates (a ShipHold ability read again).
    void resetFamily()
    {
        m_stayDockedFamilies.clear();
        m_repairRates.clear();
    }
    uint32_t m_dockPathCount = 0;
    float m_dropOffRate = 0.0f;
    float m_parkingCapacity = 0.0f;
    std::string m_holdLabel;
    // Dock family indices.
    std::vector<int32_t> m_stayDockedFamilies;
    float m_defaultRepairRate = 0.0f;
    std::map<int32_t, float> m_repairRates;
};
