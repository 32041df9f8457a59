// The fog of war's per-frame pass, both editions': which players are updated on a frame, the
// order of a player's update, the cloaks its ships cast and what every player sees of itself; the
// spotting after it is FogOfWar_spotting.cpp's, what a sending sensor ping reaches each edition's
// FogOfWar_senses.cpp.
#include "Source/Engine/FogOfWar.h"

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

// Only calculateFog(true) reads this, and every calculateFog call clears it, so a request lasts
// for one pass.
bool FogOfWar::m_forceUpdate = false;
std::vector<Ent*> FogOfWar::s_candidates;

namespace {

// An object without a mesh or an owner gets 0xFFFFFFFF, which matches no player index, so the
// cloaking pass skips it.
uint32_t OwnerIndex(const Ent* ent)
{
    const EntWithMesh* mesh = ent->getEntMeshPtr();
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    return owner != nullptr ? static_cast<uint32_t>(owner->m_playerIndex) : 0xFFFFFFFFu;
}

bool SharesVision(uint32_t a, uint32_t b) { return Alliance::instance()->getSharedVision(a, b); }

}  // namespace

bool FogOfWar::isPlayersFrame(uint32_t player, uint32_t players, uint32_t frame)
{
    if (players == 0)
        return false;
    // The integer division spreads the players over eight frames: of 4 players, number 1 gets the
    // offset 8 * 1 / 4 = 2 and is updated when frame % 8 is 6. With more than 8 players some share
    // a frame.
    return (frame + 8u * player / players) % 8u == 0;
}

void FogOfWar::calculateFog(bool force)
{
    if (universe == nullptr) {
        m_forceUpdate = false;
        return;
    }
    const uint32_t players = universe->getPlayerCount();
    bool updated = false;
    for (uint32_t p = 0; p < players; ++p) {
        const bool now = force ? m_forceUpdate : isPlayersFrame(p, players, universe->m_frameCount);
        if (now) {
            calculateFogForPlayer(p);
            updated = true;
        }
    }
    // Finalised once, after the last player of this pass, since one record holds the state for all
    // players. On frames where no player was due the records are not touched.
    if (updated) {
        for (Ent* ent : universe->getAwakeEnts())
            ent->getVisibility().finaliseVisibilityForThisUpdate();
    }
    m_forceUpdate = false;
}

void FogOfWar::forceUpdate()
{
    m_forceUpdate = true;
    calculateFog(true);
}

// The order matters: clearing wipes the player's old result, and the cloaks must be in place
// before the spotting pass tests whether they are detected. Auto-spotting comes before that pass
// so that ships it already shows in full are not collected as candidates.
void FogOfWar::calculateFogForPlayer(uint32_t player)
{
    clearVisibilityForPlayer(player);
    calculateCloakingForPlayer(player);
    doAutoSpottingForPlayer(player);
    doSpottingForPlayer(player);
}

void FogOfWar::clearVisibilityForPlayer(uint32_t player)
{
    for (Ent* ent : universe->getAwakeEnts())
        ent->getVisibility().clearVisibilityAndDetectionBy(player);
}

void FogOfWar::calculateCloakingForPlayer(uint32_t player)
{
    // The player's awake ships, in the order of the awake list.
    const auto& ships = universe->getAwakeEntsOfType(EntType::Ship);
    // Two passes over the ships: if clearing and applying shared one loop, the clearing of a later
    // ship could wipe a cloak that an earlier ship had just cast on it.
    for (Ent* ent : ships) {
        if (OwnerIndex(ent) == player)
            static_cast<Ship*>(ent)->clearCloaking();
    }
    for (Ent* ent : ships) {
        if (OwnerIndex(ent) != player)
            continue;
        if (CloakManager* cloak = static_cast<Ship*>(ent)->getCloakManager())
            cloak->applyCloakEffect();
    }
}

void FogOfWar::doAutoSpottingForPlayer(uint32_t player)
{
    const Player* viewer = universe->getPlayer(static_cast<int32_t>(player));
    const bool viewerDead = viewer != nullptr && !viewer->m_playerAlive;
    for (Ent* ent : universe->getAwakeEnts()) {
        Visibility& vis = ent->getVisibility();
        switch (ent->getEntType()) {
        case EntType::Ship: {
            Ship* ship = static_cast<Ship*>(ent);
            if (viewerDead || SharesVision(player, OwnerIndex(ship)) || ship->isFOWVisible() ||
                ship->isAlwaysInRenderList() || ship->isAttackingPlayer(player))
                vis.visualSpot(player);
            break;
        }
        case EntType::WeaponFire:
        case EntType::DustCloud:
        case EntType::Nebula:
        case EntType::Waypoint:
        case EntType::Pebble:
        case EntType::Cloud:
            vis.visualSpot(player);
            break;
        case EntType::Asteroid:
        case EntType::Salvage:
            vis.secondarySensorsSpot(player);
            break;
        case EntType::Missile: {
            const Missile* missile = static_cast<Missile*>(ent);
            // A missile fired at a target is spotted for every player. One fired without a target
            // is spotted here only for players sharing its player's vision; for the others it is
            // left to the spotting pass.
            if (!missile->createdWithoutTarget() ||
                SharesVision(player, static_cast<uint32_t>(missile->getPlayerIndex())))
                vis.visualSpot(player);
            break;
        }
        default:
            break;
        }
    }
}
