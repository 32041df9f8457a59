// The hold data of a carrier type: its dock and launch paths (read from the DOCK chunk of the
// type's mesh file, owned here, their position the path id used everywhere) and what the hold
// ability sets. Owned by the ship type. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DockPathStatic;
class IFF;
class IFFChunk;
class ShipHoldStatic;
class ShipStatic;

// What a ship type's model load hands the dock chunk's handler: the type's hold data (none: the
// chunk is not read) and the type (for its model's joints).
struct ShipHoldLoadContext {
    ShipHoldStatic* hold = nullptr;
    const ShipStatic* ship = nullptr;
};

class ShipHoldStatic {
public:
    ShipHoldStatic() = default;
    virtual ~ShipHoldStatic();
    ShipHoldStatic(const ShipHoldStatic&) = delete;
    ShipHoldStatic& operator=(const ShipHoldStatic&) = delete;

    // Reads every path of the chunk into the hold data (userData: a ShipHoldLoadContext; the door
    // animation's root joint comes from the model being loaded). A chunk that is
    // cut off or holds impossible counts is reported naming the mesh file and leaves the type
    // without paths; the model still loads. Always 0.
    static int handle_DockingChunk(IFF* iff, IFFChunk* chunk, void* userData, void*);
    // Appends copies of the source's paths (nothing for null or this).
    void copyDockingChunk(const ShipHoldStatic* source);
    void deleteDockPaths();
    // Empties the stay-docked families and the repair rates (a ShipHold ability read again).
    void resetFamily()
    {
        m_stayDockedFamilies.clear();
        m_repairRates.clear();
    }

    // The dock family's repair rate, else the default one.
    float getRepairRateFor(int32_t dockFamily) const
    {
        const auto found = m_repairRates.find(dockFamily);
        return found != m_repairRates.end() ? found->second : m_defaultRepairRate;
    }
    uint32_t getDockPathCount() const { return static_cast<uint32_t>(m_staticDockPaths.size()); }
    const DockPathStatic* getDockPath(uint32_t index) const
    {
        return index < m_staticDockPaths.size() ? m_staticDockPaths[index] : nullptr;
    }

    // Resource units per second a docked squadron unloads (0: the hold takes none).
    float m_dropOffRate = 0.0f;
    float m_parkingCapacity = 0.0f;
    std::vector<DockPathStatic*> m_staticDockPaths;  // owned, in file order
    std::string m_holdLabel;
    // Dock family indices.
    std::vector<int32_t> m_stayDockedFamilies;
    float m_defaultRepairRate = 0.0f;
    std::map<int32_t, float> m_repairRates;
};
