// Alliances and shared vision between players. Stand-in of what the universe sets up; the players
// issue completes it (alliance changes and their events).
#pragma once

#include <cstdint>
#include <set>
#include <utility>

// stand-in: qv_players
class Alliance {
public:
    static Alliance* instance();
    static void release();

    void setSharedVision(uint32_t a, uint32_t b, bool shared);
    // Player a sees what player b sees (always for a == b).
    bool getSharedVision(uint32_t a, uint32_t b) const;
    // False when a is not a player of the universe; true when a equals b; false when b is not a
    // player; otherwise whether each of the two has the other in its allies.
    static bool isAllied(int32_t a, int32_t b);

private:
    static Alliance* s_instance;
    std::set<std::pair<uint32_t, uint32_t>> m_sharedVision;
};
