/*
 * Hands a squadron from its present owner to another player; one without an owner stays as it is.
 */
#include "Source/Saga/GameUtility.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace GameUtility {

void SwitchPlayer(Squadron* squadron, uint32_t playerIndex)
{
    if (squadron == nullptr || universe == nullptr)
        return;
    Player* owner = squadron->getPlayerOwner();
    // The cast turns 4294967295 back into -1.
    Player* player = universe->getPlayer(static_cast<int32_t>(playerIndex));
    if (owner != nullptr)
        owner->transferOneOfOurSquadronsTo(squadron, player);
}

}  // namespace GameUtility
