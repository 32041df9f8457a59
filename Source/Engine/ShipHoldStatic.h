// The hold data of a carrier type: its dock and launch paths. Stand-in of what the ship type
// holds; the ship hold issue completes it in place.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/StandIn.h"

class IFF;
class IFFChunk;
class ShipStatic;
class ShipHoldStatic;

// What a ship type's model load hands the dock chunk's handler: the type's hold data (none: the
// chunk is not read) and the type (for its model's joints).
struct ShipHoldLoadContext {
    ShipHoldStatic* hold = nullptr;
    const ShipStatic* ship = nullptr;
};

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
    // The handler of the model file's DOCK chunk; `userData` is a ShipHoldLoadContext. Stand-in:
    // recorded; the paths are read with the hold.
    static int handle_DockingChunk(IFF*, IFFChunk*, void* userData, void*)
    {
        StandIn::record("ShipHoldStatic::handle_DockingChunk");
        (void)userData;
        return 0;
    }
    // Appends copies of the source's paths, in order; nothing for null or this object.
    void copyDockingChunk(const ShipHoldStatic* source)
    {
        if (source == nullptr || source == this)
            return;
        m_dockPathCount += source->m_dockPathCount;
    }
    // Resource units per second a docked squadron unloads (0: the hold takes none).
    float m_dropOffRate = 0.0f;
    uint32_t m_dockPathCount = 0;
    float m_parkingCapacity = 0.0f;
    std::string m_holdLabel;
    // Dock family indices.
    std::vector<int32_t> m_stayDockedFamilies;
    float m_defaultRepairRate = 0.0f;
    std::map<int32_t, float> m_repairRates;
};
