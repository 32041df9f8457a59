// The legacy alliance state as far as the universe and the fog of war reach it: shared vision
// between players, kept in the players' shared-vision masks (the one instance is both editions',
// Alliance_singleton.cpp). Forming and breaking alliances, transfers, ignoring and the local
// player's events come with the legacy players.
#include "Source/Engine/Alliance.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"

namespace {

// A player of the universe (not the neutral one) whose index a mask can hold.
Player* PlayerAt(uint32_t index)
{
    if (universe == nullptr || index >= universe->getPlayerCount() || index >= 32)
        return nullptr;
    return universe->getPlayer(static_cast<int32_t>(index));
}

}  // namespace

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
    pa->setSharedVisionMask(shared ? pa->getSharedVisionMask() | bit : pa->getSharedVisionMask() & ~bit);
}
