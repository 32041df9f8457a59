#include "Source/Engine/FogOfWar.h"

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

bool FogOfWar::m_forceUpdate = false;
std::vector<Ent*> FogOfWar::s_candidates;

namespace {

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
    Selection& ships = universe->getAwakeEntsOfType(EntType::Ship);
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

void FogOfWar::doSpottingForPlayer(uint32_t player)
{
    s_candidates.clear();
    for (Ent* ent : universe->getAwakeEnts()) {
        switch (ent->getEntType()) {
        case EntType::Ship:
        case EntType::Asteroid:
        case EntType::Salvage:
        case EntType::SubSystem:
            if (ent->getVisibility().getVisibility(player) < VisFull)
                s_candidates.push_back(ent);
            break;
        case EntType::Missile:
            if (static_cast<Missile*>(ent)->createdWithoutTarget())
                s_candidates.push_back(ent);
            break;
        default:
            break;
        }
    }
    const uint32_t players = universe->getPlayerCount();
    for (uint32_t j = 0; j < players && !s_candidates.empty(); ++j) {
        const Player* spotter = universe->getPlayer(static_cast<int32_t>(j));
        if (spotter == nullptr || !spotter->m_playerAlive || !SharesVision(player, j))
            continue;
        const SquadronList& squadrons = spotter->m_ownedSquadrons;
        for (size_t i = 0; i < squadrons.size() && !s_candidates.empty(); ++i) {
            Ship* ship = squadrons[i]->getLeadShip();
            if (ship != nullptr)
                doShipVisibility(player, ship);
        }
    }
}

void FogOfWar::doShipVisibility(uint32_t player, Ship* ship)
{
    const float sensors = ship->getMaxSensorRange();
    const float visual = ship->getVisualRange();
    const float reach = sensors > visual ? sensors : visual;
    const vector3 from = ship->getPosition();
    size_t kept = 0;
    for (size_t i = 0; i < s_candidates.size(); ++i) {
        Ent* object = s_candidates[i];
        Visibility& vis = object->getVisibility();
        bool keep = true;
        if (vis.getVisibility(player) == VisFull) {
            keep = false;
        } else if ((object->getPosition() - from).length() < reach) {
            const bool seen = checkVisualRange(player, ship, object, visual);
            if (sensors != 0.0f && !seen)
                checkSensorsRange(player, ship, object);
            if (vis.getVisibility(player) == VisFull && vis.isCloakDetected(player))
                keep = false;
        }
        if (keep)
            s_candidates[kept++] = object;
    }
    s_candidates.resize(kept);
}

bool FogOfWar::checkVisualRange(uint32_t player, Ship* ship, Ent* object, float visualRange)
{
    Visibility& vis = object->getVisibility();
    if (vis.getVisibility(player) == VisFull)
        return true;
    const vector3 centre = object->getBoundingSphere().Center;
    if ((centre - ship->getPosition()).lengthSquared() >= visualRange * visualRange)
        return false;
    vis.detectByPlayer(player, ship->getCloakDetectionLevel());
    if (!vis.isCloakDetected(player))
        return false;
    vis.visualSpot(player);
    return true;
}

void FogOfWar::checkSensorsRange(uint32_t player, Ship* ship, Ent* object)
{
    Visibility& vis = object->getVisibility();
    if (vis.getVisibility(player) == VisFull)
        return;
    Ship* objectShip = object->getEntType() == EntType::Ship ? static_cast<Ship*>(object) : nullptr;
    if (objectShip != nullptr && objectShip->isSensorsHidden())
        return;
    float primary = ship->getPrimarySensorsRange();
    const SensorPingManager* ping = ship->getSensorPingManager();
    if (ping != nullptr && ping->isPinging() && ping->getPingRadius() > primary)
        primary = ping->getPingRadius();
    const float secondary = ship->getSecondarySensorsRange();
    const float k = objectShip != nullptr ? objectShip->getSensorDistortionMultiplier() : 1.0f;
    const float d2 = (object->getPosition() - ship->getPosition()).lengthSquared();
    const float p = primary * k;
    const float q = secondary * k;
    if (d2 < p * p && vis.isCloakDetected(player)) {
        vis.primarySensorsSpot(player);
        return;
    }
    if (d2 < q * q && vis.getVisibility(player) != VisFull)
        vis.secondarySensorsSpot(player);
}
