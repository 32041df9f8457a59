// The legacy object's visibility record as far as the object core and the universe reach it: the
// object it belongs to, the clearing of its cloak and one level per player (2: seen). Spotting,
// how the levels change and their save come with the legacy fog of war. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"

// stand-in: qv_sim_prevel
class Visibility {
public:
    void setManagedEntID(const EntID& id) { m_managedEntID = id; }
    const EntID& getManagedEntID() const { return m_managedEntID; }
    void clearCloaking() { m_cloaked = false; }
    bool isCloaked() const { return m_cloaked; }
    static constexpr int32_t kPlayers = 8;
    static constexpr uint8_t kSeen = 2;
    // The level the player has of the object; 0 for a player outside the slots.
    uint8_t getLevel(int32_t player) const { return player >= 0 && player < kPlayers ? m_levels[player] : 0; }
    void setLevel(int32_t player, uint8_t level)
    {
        if (player >= 0 && player < kPlayers)
            m_levels[player] = level;
    }

private:
    EntID m_managedEntID;
    bool m_cloaked = false;
    uint8_t m_levels[kPlayers] = {};
};
