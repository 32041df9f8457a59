/*
 * Keeps alliances as bit masks on the players: two are allied only while each carries the other's
 * bit. Requests of the local player alter no mask or account here; they are sent as orders, and
 * processOrder later applies the executed order to the masks, the shared vision, the accounts or
 * the squadrons. Changes are published as game events, and those aimed at the local player also
 * enter a queue that popAllianceEvent empties, oldest first.
 */
#include "Source/Engine/Alliance.h"

#include <memory>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

namespace {

// The masks hold 16 players: a player beyond them can take part in no alliance.
constexpr uint32_t kMaskPlayers = 16;

uint32_t PlayerCount() { return universe != nullptr ? universe->getPlayerCount() : 0; }

// Both limits count: with 20 players, index 16 is still out of range because the masks have no bit
// for it. PlayerAt turns such an index into null.
bool InRange(uint32_t index) { return index < PlayerCount() && index < kMaskPlayers; }

Player* PlayerAt(uint32_t index) { return InRange(index) ? universe->getPlayer(static_cast<int32_t>(index)) : nullptr; }

// The -1 before the settings have started makes IsLocal false for every index.
int32_t LocalPlayer()
{
    return GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : -1;
}

bool IsLocal(uint32_t index) { return LocalPlayer() >= 0 && static_cast<uint32_t>(LocalPlayer()) == index; }

// Needs an index below 16; a higher bit would be cut off by the cast and leave 0.
uint16_t Bit(uint32_t index) { return static_cast<uint16_t>(1u << index); }

// Without a running game (no hook) the order is dropped.
void Send(std::unique_ptr<Order> order)
{
    if (const auto sendOrder = SimHooks::session().sendOrder)
        sendOrder(std::move(order), false);
}

// Published for (a, b, kind, amount) and again for (b, a, kind, 0).
void PublishBothWays(Player* a, Player* b, int32_t kind, int32_t amount)
{
    GameEventSys* events = GameEventSys::Instance();
    if (events == nullptr)
        return;
    events->PublishEvent(GameEvent_PlayerAlliance(a, kind, b, amount));
    events->PublishEvent(GameEvent_PlayerAlliance(b, kind, a, 0));
}

uint32_t Frame() { return universe != nullptr ? universe->m_frameCount : 0; }

}  // namespace

// ---- Queries ----------------------------------------------------------------------------------

bool Alliance::isAllied(int32_t a, int32_t b)
{
    const uint32_t n = PlayerCount();
    if (a < 0 || static_cast<uint32_t>(a) >= n)
        return false;
    // Comes before the mask limit, so any existing player is allied with itself: with 20 players,
    // (17, 17) is true but (17, 3) is false.
    if (a == b)
        return true;
    if (b < 0 || static_cast<uint32_t>(b) >= n || a >= static_cast<int32_t>(kMaskPlayers) ||
        b >= static_cast<int32_t>(kMaskPlayers))
        return false;
    const Player* pa = universe->getPlayer(a);
    const Player* pb = universe->getPlayer(b);
    return pa != nullptr && pb != nullptr && (pa->m_allies & Bit(static_cast<uint32_t>(b))) != 0 &&
           (pb->m_allies & Bit(static_cast<uint32_t>(a))) != 0;
}

// Without a local player the index is -1, which the range test answers with false.
bool Alliance::isAllied(int32_t a) { return isAllied(LocalPlayer(), a); }

// One-way: only the mask of `a` is read, so (a, b) and (b, a) can differ.
bool Alliance::getSharedVision(uint32_t a, uint32_t b) const
{
    const Player* pa = PlayerAt(a);
    return pa != nullptr && InRange(b) && (pa->m_sharedVision & Bit(b)) != 0;
}

void Alliance::setSharedVision(uint32_t a, uint32_t b, bool shared)
{
    Player* pa = PlayerAt(a);
    if (pa == nullptr || !InRange(b))
        return;
    if (shared)
        pa->m_sharedVision = static_cast<uint16_t>(pa->m_sharedVision | Bit(b));
    else
        pa->m_sharedVision = static_cast<uint16_t>(pa->m_sharedVision & ~Bit(b));
}

void Alliance::ignorePlayer(uint32_t index, bool ignore)
{
    // The ignore mask is shifted as a 32-bit value, and a shift by 32 or more is undefined.
    if (index >= 32)
        return;
    if (ignore)
        m_ignored |= 1u << index;
    else
        m_ignored &= ~(1u << index);
}

// ---- Local requests ---------------------------------------------------------------------------

void Alliance::formAlliance(uint32_t other)
{
    const int32_t local = LocalPlayer();
    if (local < 0 || IsLocal(other) || !InRange(other) || !InRange(static_cast<uint32_t>(local)))
        return;
    // The event goes out at once, but the masks change only when the order comes back through
    // processOrder.
    PublishBothWays(PlayerAt(static_cast<uint32_t>(local)), PlayerAt(other), 0, 0);
    Send(std::make_unique<AllianceOrder>(static_cast<uint32_t>(local), other, AOA_Form));
}

// Returns the amount put into the order, not what has moved: holding 500 and asking for 800 sends
// and returns 500. The account may shrink before the order is executed, so the other overload
// limits the amount again.
int32_t Alliance::transferRUs(uint32_t other, int32_t amount)
{
    const int32_t local = LocalPlayer();
    if (local < 0 || IsLocal(other) || !InRange(other) || !InRange(static_cast<uint32_t>(local)))
        return 0;
    const int32_t held = PlayerAt(static_cast<uint32_t>(local))->getNumResourceUnits();
    if (amount > held)
        amount = held;
    // Nothing to give (or a negative ask) sends nothing.
    if (amount <= 0)
        return 0;
    const SquadronList none(SquadronList::SL_Transient);
    Send(std::make_unique<AllianceTransferOrder>(static_cast<uint32_t>(local), other, amount, none));
    return amount;
}

void Alliance::transferSquadrons(uint32_t other, const SquadronList* squadrons)
{
    const int32_t local = LocalPlayer();
    if (local < 0 || IsLocal(other) || !InRange(other) || !InRange(static_cast<uint32_t>(local)) ||
        squadrons == nullptr)
        return;
    // The zero amount makes processOrder skip the resource part of the transfer.
    Send(std::make_unique<AllianceTransferOrder>(static_cast<uint32_t>(local), other, 0, *squadrons));
}

// ---- Executed orders --------------------------------------------------------------------------

void Alliance::processOrder(uint32_t action, uint32_t a, uint32_t b, uint32_t amount, const SquadronList* ships)
{
    switch (action) {
    case AOA_Form:
        setAlliance(a, b);
        break;
    case AOA_Break:
        breakAlliance(a, b);
        break;
    case AOA_Transfer:
        // One transfer order can carry resources and squadrons, so the two parts are tested
        // separately.
        if (amount != 0)
            transferRUs(a, b, amount);
        if (ships != nullptr)
            transferSquadrons(a, b, ships);
        break;
    default:
        // Vision on and off (2, 3) and anything else leave the state as it is.
        break;
    }
}

void Alliance::queueEvent(uint32_t kind, uint32_t actor, uint32_t target)
{
    m_events.push_back(AllianceEvent{kind, actor, target, Frame()});
}

void Alliance::setAlliance(uint32_t a, uint32_t b)
{
    Player* pa = PlayerAt(a);
    Player* pb = PlayerAt(b);
    if (a == b || pa == nullptr || pb == nullptr)
        return;
    // Sets one side only. If player 1 asks player 3, player 1's mask gains 8, and the alliance
    // holds once player 3's mask has 2 as well.
    pa->setAllies(static_cast<uint16_t>(pa->m_allies | Bit(b)));
    if (IsLocal(b)) {
        if (isPlayerIgnored(a)) {
            // The local player declines at once, as its own order.
            Send(std::make_unique<AllianceOrder>(b, a, AOA_Break));
            return;
        }
        // Without b's bit this is a fresh proposal; with it, the order accepts b's earlier one and
        // falls through to the sealing below.
        if ((pb->m_allies & Bit(a)) == 0) {
            queueEvent(0, a, b);
            PublishBothWays(pa, pb, 0, 0);
        }
    }
    // True when the second side's order arrives. A repeated order between allies passes too and
    // publishes the events again.
    if (isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b))) {
        setSharedVision(a, b, true);
        setSharedVision(b, a, true);
        PublishBothWays(pa, pb, 1, 0);
        if (IsLocal(b))
            queueEvent(2, a, b);
        // Each call clears only the attacks of its first player's ships, hence both directions.
        removeAllyFromAttack(a, b);
        removeAllyFromAttack(b, a);
    }
}

void Alliance::breakAlliance(uint32_t a, uint32_t b)
{
    Player* pa = PlayerAt(a);
    Player* pb = PlayerAt(b);
    if (a == b || pa == nullptr || pb == nullptr)
        return;
    // Both answers are taken before the masks are cleared, since the queued kind depends on the
    // old state: 4 for a standing alliance, 3 when only b had asked. If only a had asked, nothing
    // is queued.
    const bool wereAllied = (pa->m_allies & Bit(b)) != 0 && (pb->m_allies & Bit(a)) != 0;
    const bool bHadAsked = (pb->m_allies & Bit(a)) != 0;
    if (IsLocal(b)) {
        if (wereAllied)
            queueEvent(4, a, b);
        else if (bHadAsked)
            queueEvent(3, a, b);
    }
    // Clears both sides, so one player's order ends the alliance for both and also drops a
    // proposal still waiting.
    pa->setAllies(static_cast<uint16_t>(pa->m_allies & ~Bit(b)));
    pb->setAllies(static_cast<uint16_t>(pb->m_allies & ~Bit(a)));
    setSharedVision(a, b, false);
    setSharedVision(b, a, false);
    PublishBothWays(pa, pb, 2, 0);
}

void Alliance::removeAllyFromAttack(uint32_t a, uint32_t b)
{
    const Player* pa = PlayerAt(a);
    const Player* pb = PlayerAt(b);
    if (pa == nullptr || pb == nullptr)
        return;
    // Goes by ship, so a squadron with several awake ships is met more than once; the later passes
    // find no target of the ally left.
    for (Ent* ent : pa->getAwakeShips()) {
        Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
        Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
        if (active == nullptr || active->getCommandType() != COMMAND_Attack)
            continue;
        auto* attack = dynamic_cast<AttackCommand*>(active);
        if (attack == nullptr)
            continue;
        // Every target of the ally goes, however many stand in a row.
        attack->m_targetList.makeElementsParam(
            [](const Ent* target, void* ally) {
                // True keeps the target: anything that is not a ship stays, as do ships of other
                // owners.
                const Ship* targetShip = target != nullptr ? const_cast<Ent*>(target)->getShipPtr() : nullptr;
                return targetShip == nullptr || targetShip->getPlayerOwner() != static_cast<const Player*>(ally);
            },
            const_cast<Player*>(pb));
    }
}

int32_t Alliance::transferRUs(uint32_t a, uint32_t b, uint32_t amount)
{
    // The alliance may have ended since the order was sent. A true answer for two different
    // players also proves both indices in range and both players present, so pa and pb need no
    // null test; a == b is refused separately because isAllied accepts it.
    if (!isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b)) || a == b)
        return 0;
    Player* pa = PlayerAt(a);
    Player* pb = PlayerAt(b);
    const int32_t held = pa->getNumResourceUnits();
    // An account at or below nothing gives nothing (the minimum would turn into a taking).
    if (held <= 0)
        return 0;
    // Compared as unsigned, which is sound because `held` is positive here; the amount is cast to
    // signed only when it is below `held`, so it fits.
    const int32_t moved = amount < static_cast<uint32_t>(held) ? static_cast<int32_t>(amount) : held;
    if (moved == 0)
        return 0;
    const QV2_Fixed<10> units(moved);
    pa->decreaseResourceUnits(units);
    pb->increaseResourceUnits(units, PRT_Gift);
    PublishBothWays(pa, pb, 3, moved);
    return moved;
}

bool Alliance::popAllianceEvent(AllianceEvent* out)
{
    // A null `out` leaves the queue as it is, so no event is lost.
    if (m_events.empty() || out == nullptr)
        return false;
    *out = m_events.front();
    m_events.pop_front();
    return true;
}
