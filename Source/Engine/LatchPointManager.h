// The latch points of a ship that other ships latch onto to capture, salvage or repair it: the
// managed ship and the ships registered at its points. Stand-in of what the universe's queries
// ask; the orders issue completes it in place (slots, attaching and detaching, saving).
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"

class Ship;

// stand-in: qv_orders
class LatchPointManager {
public:
    explicit LatchPointManager(Ship* managed) : m_managedShip(managed) {}
    virtual ~LatchPointManager() = default;

    void registerShip(Ship* ship);
    void unRegisterShip(Ship* ship);
    bool isShipRegistered(const Ship* ship) const;
    // True when a living registered ship belongs to the player or to an ally of the player.
    bool isLatchedToPlayerOrAllyShip(int32_t playerIndex) const;
    // The number of latch points (what the owning manager's type data gives; 0 without any).
    int32_t capacity() const { return m_capacity; }
    // The number of ships registered at the points, gone or not.
    int32_t registeredCount() const { return static_cast<int32_t>(m_registeredShips.size()); }

    Ship* m_managedShip;
    std::vector<EntID> m_registeredShips;
    int32_t m_capacity = 0;
};
