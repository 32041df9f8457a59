// The legacy alliance state as far as the universe, the fog of war and the transfers reach it:
// whether two players are allied and the vision they share, kept in the players' 16-bit masks (the
// one instance is both editions', Alliance_singleton.cpp; the transfer of squadrons is
// Alliance_transferSquadrons.cpp). Forming and breaking alliances, unit transfers, ignoring and the
// local player's events come with the legacy alliance orders.
#include "Source/Engine/Alliance.h"

#include "Source/Engine/StandIn.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"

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

// The executed alliance orders: squadrons handed over; forming and breaking alliances, vision and
// resource transfers come with the legacy diplomacy.
// stand-in: qv_players_prevel
void Alliance::processOrder(uint32_t action, uint32_t a, uint32_t b, uint32_t amount, const SquadronList* ships)
{
    StandIn::record("Alliance::processOrder", action);
    if (action == 4 && ships != nullptr)
        transferSquadrons(a, b, ships);
    (void)amount;
}

// One side's half of an alliance: a takes b as an ally. Once each holds the other they share
// vision both ways. The request to the local player, its refusal of an ignored player, the
// alliance events and the end of attacks on the new ally come with the legacy alliance orders.
// stand-in: qv_players_prevel
void Alliance::setAlliance(uint32_t a, uint32_t b)
{
    Player* pa = PlayerAt(a);
    if (a == b || pa == nullptr || PlayerAt(b) == nullptr)
        return;
    StandIn::record("Alliance::setAlliance");
    pa->setAllies(static_cast<uint16_t>(pa->getAllies() | (1u << b)));
    if (isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b))) {
        setSharedVision(a, b, true);
        setSharedVision(b, a, true);
    }
}

// Both halves end, with the vision they shared. The local player's events come with the legacy
// alliance orders.
void Alliance::breakAlliance(uint32_t a, uint32_t b)
{
    Player* pa = PlayerAt(a);
    Player* pb = PlayerAt(b);
    if (a == b || pa == nullptr || pb == nullptr)
        return;
    pa->setAllies(static_cast<uint16_t>(pa->getAllies() & ~(1u << b)));
    pb->setAllies(static_cast<uint16_t>(pb->getAllies() & ~(1u << a)));
    setSharedVision(a, b, false);
    setSharedVision(b, a, false);
}
