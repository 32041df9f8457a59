// The diplomatic state between players: who counts whom as an ally, who shares vision with whom,
// which players the local player ignores, and transfers of resource units and ships between
// allies. The state lives in the players' m_allies and m_sharedVision masks; this class is their
// only writer during a game. Changes come as executed orders (every peer, the same frame) or from
// mission scripts inside the tick; the local player's diplomacy screen learns of them through the
// alliance-event queue. A process-wide singleton, not saved. Game thread only.
#pragma once

#include <cstdint>
#include <deque>

class SquadronList;

// One change the local player hears of: 0 another player asks, 2 formed, 3 a player asked
// declined or withdrew, 4 an ally broke the alliance.
struct AllianceEvent {
    uint32_t kind;
    uint32_t actor;
    uint32_t target;
    uint32_t frame;
};

// 0 ask (or accept), 1 break (or decline), 2 and 3 shared vision on and off (no effect), 4 transfer.
enum AllianceOrderAction : uint32_t {
    AOA_Form = 0,
    AOA_Break = 1,
    AOA_ShareVisionOn = 2,
    AOA_ShareVisionOff = 3,
    AOA_Transfer = 4,
};

class Alliance {
public:
    static Alliance* instance();
    static void release();

    // False when a is not a player; true when a equals b; false when b is not a player; otherwise
    // whether each of the two has the other among its allies (one side only is no alliance).
    static bool isAllied(int32_t a, int32_t b);
    // With the local player.
    static bool isAllied(int32_t a);
    // Whether a's vision is shared with b (a's mask has b's bit).
    bool getSharedVision(uint32_t a, uint32_t b) const;
    // One direction only; nothing for a player out of range.
    void setSharedVision(uint32_t a, uint32_t b, bool shared);
    bool isPlayerIgnored(uint32_t index) const { return index < 32 && (m_ignored & (1u << index)) != 0; }
    void ignorePlayer(uint32_t index, bool ignore);

    // ---- Local requests: each sends an order and changes nothing itself ----
    void formAlliance(uint32_t other);
    // Clamped to the local player's whole units; returns the amount sent (0 for none).
    int32_t transferRUs(uint32_t other, int32_t amount);
    void transferSquadrons(uint32_t other, const SquadronList* squadrons);

    // ---- Executed orders (every peer, on the order's frame) ----
    void processOrder(uint32_t action, uint32_t a, uint32_t b, uint32_t amount, const SquadronList* ships);
    // a offers (or accepts) an alliance with b.
    void setAlliance(uint32_t a, uint32_t b);
    // a breaks (or declines) the alliance with b.
    void breakAlliance(uint32_t a, uint32_t b);
    // Gives min(amount, a's whole units) to b when allied; returns what moved.
    int32_t transferRUs(uint32_t a, uint32_t b, uint32_t amount);
    // Gives b the squadrons of the list that a owns and that b's supply limits accept (with their
    // batches); false when not allied.
    bool transferSquadrons(uint32_t a, uint32_t b, const SquadronList* ships);

    // ---- The local player's events ----
    bool hasAllianceEvent() const { return !m_events.empty(); }
    // Copies the front event out and removes it; false (nothing written) when there is none.
    bool popAllianceEvent(AllianceEvent* out);

private:
    void removeAllyFromAttack(uint32_t a, uint32_t b);
    void queueEvent(uint32_t kind, uint32_t actor, uint32_t target);

    static Alliance* s_instance;
    std::deque<AllianceEvent> m_events;
    uint32_t m_ignored = 0;
};
