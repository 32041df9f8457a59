// The legacy player as far as the mesh objects reach it: its index and the team-colour handle its
// objects take. Races, alliances, families, resources, unit caps and the save come with the
// legacy players. Game thread only.
#pragma once

#include <cstdint>

// stand-in: qv_players_prevel
class Player {
public:
    explicit Player(int32_t index) : m_playerIndex(index) {}

    int32_t m_playerIndex = 0;
    uint32_t m_teamColourHandle = 0;
};
