// The wreck ship a destroyed ship of a type that names one leaves in its place.
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

// Nothing is spawned when the owner is missing or no longer alive, or when the type names no
// wreck.
void Ship::spawnSkeleton()
{
    const ShipStatic* type = getShipStatic();
    if (m_playerOwner == nullptr || !m_playerOwner->m_playerAlive || type == nullptr || type->spawnShipOnDeath.empty())
        return;
    // The dying ship's motion is handed to the wreck below, so it carries on from the same place
    // with the same drift and spin.
    const vector3 position = getPosition();
    const matrix3 orientation = getCoordSys();
    const vector3 velocity = getVelocity();
    const vector3 spin = getAngularVelocity();
    Squadron* squadron = EntFactory::instance()->createSquadron("skeletonShip", type->spawnShipOnDeath.c_str(),
                                                                m_playerOwner->m_playerIndex, 0);
    // Creation can yield no squadron or a squadron without a ship; either ends the spawn quietly.
    Ship* skeleton = squadron != nullptr ? squadron->m_ship : nullptr;
    if (skeleton == nullptr)
        return;
    skeleton->setTransform(position, orientation);
    skeleton->setVelocity(velocity);
    skeleton->setAngularVelocity(spin);
    skeleton->setLocalFlag(LF_NotSelectable, true);
    squadron->rouseSquadronOnly();
    if (Player* owner = skeleton->getPlayerOwner())
        owner->rouseSingleShip(skeleton);
    // The wreck is roused with the universe only if it is still asleep after the squadron and
    // owner calls.
    if (universe != nullptr && skeleton->isSleeping())
        universe->rouseEnt(skeleton);
    // Without started game settings the count is 0 and the loop marks the wreck for nobody.
    const uint32_t players = GameSettings::Started() ? GameSettings::Instance()->getMaxPlayers() : 0;
    for (uint32_t player = 0; player < players; ++player)
        skeleton->getVisibility().visualSpot(player);
    // Starts the drawn position at the wreck's own pose, so it is not blended from an earlier
    // transform.
    skeleton->getInterpolData().resetTransform(position, orientation);
    skeleton->getInterpolData().update(true, 10.0f);
}
