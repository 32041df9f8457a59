// The hold data of a carrier type: its dock and launch paths. Stand-in of what the ship type
// holds; the ship hold issue completes it in place.
#pragma once

#include <cstdint>

class ShipHoldStatic {
public:
    virtual ~ShipHoldStatic() = default;
    uint32_t getDockPathCount() const { return m_dockPathCount; }
    // Resource units per second a docked squadron unloads (0: the hold takes none).
    float m_dropOffRate = 0.0f;
    uint32_t m_dockPathCount = 0;
};
