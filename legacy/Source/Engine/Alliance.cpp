// The legacy alliance state as far as the universe, the fog of war and the transfers reach it:
// whether two players are allied and the vision they share, kept in the players' 16-bit masks (the
// one instance is both editions', Alliance_singleton.cpp; the transfer of squadrons is
// Alliance_transferSquadrons.cpp); the ignored players, the local player's requests for transfers and
// its queue of alliance events, which the diplomacy screen reads, the alliance game events, the
// executed alliance orders and the gifts of resource units between allies.
#include "Source/Engine/Alliance.h"

#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

namespace {

// The masks hold 16 players: a player beyond them takes part in no alliance.
constexpr uint32_t kMaskPlayers = 16;

// A player of the universe (not the neutral one) whose index a mask can hold.
Player* PlayerAt(uint32_t index)
{
    if (universe == nullptr || index >= universe->getPlayerCount() || index >= kMaskPlayers)
        return nullptr;
    return universe->getPlayer(static_cast<int32_t>(index));
}

// The local player's index (its game-settings slot), or -1 before the settings exist.
int32_t AllianceLocalPlayer()
{
    return GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : -1;
}

// Published for (a, b) and again for (b, a): 0 asked, 1 formed, 2 broken.
void AlliancePublish(Player* a, Player* b, int32_t kind)
{
    if (GameEventSys* events = GameEventSys::Instance()) {
        events->PublishEvent(GameEvent_PlayerAlliance(a, kind, b, 0));
        events->PublishEvent(GameEvent_PlayerAlliance(b, kind, a, 0));
    }
}

bool AllianceIsLocal(uint32_t index)
{
    return AllianceLocalPlayer() >= 0 && static_cast<uint32_t>(AllianceLocalPlayer()) == index;
}

}  // namespace

bool Alliance::isAllied(int32_t a, int32_t b)
{
    if (a < 0 || b < 0)
        return false;
    const Player* pa = PlayerAt(static_cast<uint32_t>(a));
    const Player* pb = PlayerAt(static_cast<uint32_t>(b));
    if (pa == nullptr || pb == nullptr)
        return false;
    return a == b || ((pa->getAllies() & (1u << b)) != 0 && (pb->getAllies() & (1u << a)) != 0);
}

// The universe's current player is this peer's.
bool Alliance::isAllied(int32_t a)
{
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return local != nullptr && isAllied(local->getPlayerIndex(), a);
}

bool Alliance::getSharedVision(uint32_t a, uint32_t b) const
{
    const Player* pa = PlayerAt(a);
    return pa != nullptr && PlayerAt(b) != nullptr && (pa->getSharedVisionMask() & (1u << b)) != 0;
}

void Alliance::setSharedVision(uint32_t a, uint32_t b, bool shared)
{
    Player* pa = PlayerAt(a);
    if (pa == nullptr || PlayerAt(b) == nullptr)
        return;
    const uint32_t bit = 1u << b;
    const uint32_t mask = shared ? pa->getSharedVisionMask() | bit : pa->getSharedVisionMask() & ~bit;
    pa->setSharedVisionMask(static_cast<uint16_t>(mask));
}

void Alliance::ignorePlayer(uint32_t index, bool ignore)
{
    const uint32_t bit = 1u << (index % 32u);
    m_ignored = ignore ? m_ignored | bit : m_ignored & ~bit;
}

bool Alliance::popAllianceEvent(AllianceEvent* out)
{
    if (m_events.empty() || out == nullptr)
        return false;
    *out = m_events.front();
    m_events.pop_front();
    return true;
}

void Alliance::queueEvent(uint32_t kind, uint32_t actor, uint32_t target)
{
    m_events.push_back(AllianceEvent{kind, actor, target, universe != nullptr ? universe->m_frameCount : 0u});
}

// The local player's gift: the amount cut to its whole units; nothing to give, or a negative ask
// (which would be a taking), sends nothing.
int32_t Alliance::transferRUs(uint32_t other, int32_t amount)
{
    const int32_t local = AllianceLocalPlayer();
    if (local < 0 || AllianceIsLocal(other) || PlayerAt(other) == nullptr || PlayerAt(static_cast<uint32_t>(local)) == nullptr)
        return 0;
    const int32_t held = PlayerAt(static_cast<uint32_t>(local))->getNumResourceUnits();
    if (amount > held)
        amount = held;
    if (amount <= 0)
        return 0;
    sendAllianceTransfer(static_cast<uint32_t>(local), other, amount, nullptr);
    return amount;
}

void Alliance::transferSquadrons(uint32_t other, const SquadronList* squadrons)
{
    const int32_t local = AllianceLocalPlayer();
    if (local < 0 || AllianceIsLocal(other) || PlayerAt(other) == nullptr || squadrons == nullptr)
        return;
    sendAllianceTransfer(static_cast<uint32_t>(local), other, 0, squadrons);
}

// The executed alliance orders: alliances asked for (or accepted) and broken (or declined), one
// player's vision shared with another or no longer, resource units and squadrons handed over.
void Alliance::processOrder(uint32_t action, uint32_t a, uint32_t b, uint32_t amount, const SquadronList* ships)
{
    switch (action) {
    case AOA_Form:
        setAlliance(a, b);
        break;
    case AOA_Break:
        breakAlliance(a, b);
        break;
    case AOA_ShareVisionOn:
    case AOA_ShareVisionOff:
        setSharedVision(a, b, action == AOA_ShareVisionOn);
        break;
    case AOA_Transfer:
        if (amount != 0)
            transferRUs(a, b, amount);
        if (ships != nullptr)
            transferSquadrons(a, b, ships);
        break;
    default:
        // An action no peer sends changes nothing.
        break;
    }
}

// One side's half of an alliance: a takes b as an ally. Once each holds the other they share
// vision both ways and neither side's attacks go on against the other's ships. The local player
// hears of a request (refused at once from an ignored player) and of the alliance formed, and both
// players' listeners of each.
void Alliance::setAlliance(uint32_t a, uint32_t b)
{
    Player* pa = PlayerAt(a);
    if (a == b || pa == nullptr || PlayerAt(b) == nullptr)
        return;
    Player* pb = PlayerAt(b);
    pa->setAllies(static_cast<uint16_t>(pa->getAllies() | (1u << b)));
    if (AllianceIsLocal(b)) {
        if (isPlayerIgnored(a)) {
            // The local player declines at once, as its own order.
            sendAlliance(1, b, a);
            return;
        }
        if ((pb->getAllies() & (1u << a)) == 0) {
            queueEvent(0, a, b);
            AlliancePublish(pa, pb, 0);
        }
    }
    if (isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b))) {
        setSharedVision(a, b, true);
        setSharedVision(b, a, true);
        AlliancePublish(pa, pb, 1);
        if (AllianceIsLocal(b))
            queueEvent(2, a, b);
        removeAllyFromAttack(a, b);
        removeAllyFromAttack(b, a);
    }
}

// Every attack a's awake squadrons are running drops the targets b owns, in the list's order.
void Alliance::removeAllyFromAttack(uint32_t a, uint32_t b)
{
    const Player* pa = PlayerAt(a);
    const Player* pb = PlayerAt(b);
    if (pa == nullptr || pb == nullptr)
        return;
    for (Ent* ent : pa->getAwakeShips()) {
        Squadron* squadron = Squadron::ofShip(ent);
        auto* attack = squadron != nullptr ? dynamic_cast<AttackCommand*>(squadron->getActiveCommand()) : nullptr;
        if (attack == nullptr)
            continue;
        std::vector<const Ent*> allied;
        for (uint32_t i = 0; i < attack->m_targetList.count(); ++i) {
            const Ent* target = attack->m_targetList[i];
            const Ship* ship = target != nullptr ? Squadron::asShip(const_cast<Ent*>(target)) : nullptr;
            if (ship != nullptr && ship->getPlayerOwner() == pb)
                allied.push_back(target);
        }
        for (const Ent* target : allied)
            attack->m_targetList.remove(target);
    }
}

// The executed gift between allies: at most what the giver holds, nothing from an account at or
// below nothing (the least of the two would turn the gift into a taking).
int32_t Alliance::transferRUs(uint32_t a, uint32_t b, uint32_t amount)
{
    if (a == b || !isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b)))
        return 0;
    Player* pa = PlayerAt(a);
    Player* pb = PlayerAt(b);
    const int32_t held = pa->getNumResourceUnits();
    if (held <= 0)
        return 0;
    const int32_t moved = amount < static_cast<uint32_t>(held) ? static_cast<int32_t>(amount) : held;
    const QV2_Fixed<10> units(moved);
    pa->decreaseResourceUnits(units);
    pb->increaseResourceUnits(units, PRT_Gift);
    if (GameEventSys* events = GameEventSys::Instance()) {
        events->PublishEvent(GameEvent_PlayerAlliance(pa, 3, pb, moved));
        events->PublishEvent(GameEvent_PlayerAlliance(pb, 3, pa, moved));
    }
    return moved;
}

// Both halves end, with the vision they shared. The local player's events come with the legacy
// alliance orders.
void Alliance::breakAlliance(uint32_t a, uint32_t b)
{
    Player* pa = PlayerAt(a);
    Player* pb = PlayerAt(b);
    if (a == b || pa == nullptr || pb == nullptr)
        return;
    // The local player hears of an ally's break (4) or of a declined or withdrawn request (3).
    const bool wereAllied = isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b));
    if (AllianceIsLocal(b) && (wereAllied || (pb->getAllies() & (1u << a)) != 0))
        queueEvent(wereAllied ? 4 : 3, a, b);
    pa->setAllies(static_cast<uint16_t>(pa->getAllies() & ~(1u << b)));
    pb->setAllies(static_cast<uint16_t>(pb->getAllies() & ~(1u << a)));
    setSharedVision(a, b, false);
    setSharedVision(b, a, false);
    AlliancePublish(pa, pb, 2);
}
