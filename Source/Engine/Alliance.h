// Alliances and shared vision between players. Stand-in of what the universe sets up; the players
// issue completes it (alliance changes and their events).
#pragma once

#include <cstdint>
#include <set>
#include <utility>

class SquadronList;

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

    // An executed alliance order, on every peer alike: action 0, player a offers (or accepts) an
    // alliance with b; 1, a breaks (or declines) it; 4, a gives its ally b up to `amount` whole
    // RUs, then the squadrons. Actions 2, 3 and any other change nothing, as do players out of
    // range. Stand-in: the mutual bits with shared vision between allies and the RU gift; the
    // squadrons given are recorded, not handed over, and no events are published.
    void processOrder(uint32_t action, uint32_t a, uint32_t b, uint32_t amount, const SquadronList* ships);

private:
    static Alliance* s_instance;
    std::set<std::pair<uint32_t, uint32_t>> m_sharedVision;
};
