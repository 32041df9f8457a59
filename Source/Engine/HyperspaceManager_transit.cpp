// The current edition's jumps: a squadron flies as one formation round its lead ship (and a
// captured ship that ship holds); the jump is carried, ended and shown here.
#include "Source/Engine/HyperspaceManager.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// The universe ticks this many times a second: a transit of t seconds takes t × this many steps.
constexpr float kUniverseUpdateRate = 20.0f;
// Local object flag bit 23: a captured ship carried through hyperspace cannot be selected.
constexpr uint32_t kCarriedFlag = Ent::LF_NotSelectable;

void PublishHyperspaceEvent(const GameEventSys::Event& event)
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(event);
}

HyperSpaceBaseCommand* HyperspaceCommandOf(const Squadron& squadron)
{
    return dynamic_cast<HyperSpaceBaseCommand*>(squadron.getActiveCommand());
}

void StopMoving(Ent* ent)
{
    if (ent == nullptr)
        return;
    ent->setVelocity(vector3::zero);
    ent->setAngularVelocity(vector3::zero);
}

// The held captured ship of the squadron's ship, or null.
Ship* HeldShip(const Squadron& squadron)
{
    const Ship* ship = squadron.getLeadShip();
    return ship != nullptr ? ship->getHeldSalCapShip().getShipPtr() : nullptr;
}

// The squadron's place and its last home: the formation at `position`, the ships on their slots,
// the point with the lead ship's heading as home.
void PlaceSquadron(Squadron& squadron, const vector3& position)
{
    if (Formation* formation = squadron.m_formation) {
        formation->setPosition(position);
        formation->setShipsToInitialPositions();
    }
    if (const Ship* ship = squadron.getLeadShip())
        squadron.setLastHomeLoc(position, ship->getCoordSys().GetRow(2));
}

// Back on the map: the ship (and a captured ship it holds) rejoin the newborn list, still.
void Rejoin(Squadron& squadron)
{
    squadron.setInHyperspace(false);
    StopMoving(squadron.m_formation);
    if (Ship* ship = squadron.getLeadShip()) {
        StopMoving(ship);
        if (universe != nullptr)
            universe->addToNewbornList(ship);
    }
    if (Ship* held = HeldShip(squadron)) {
        held->setInHyperspace(false);
        StopMoving(held);
        if (universe != nullptr)
            universe->addToNewbornList(held);
        if (Squadron* heldSquadron = held->getSquadron())
            heldSquadron->rouse();
        held->setLocalFlag(kCarriedFlag, false);
    }
}

}  // namespace

// The local player's hyperspace sensor shows jumps: a ping over the ship as it leaves or arrives
// (display only; the hyperspace manager's sensor type is the subsystem "HyperspaceSensor").
void HyperspaceManager::sensorPing(const Squadron& squadron, const char* kind) const
{
    Ship* ship = squadron.getLeadShip();
    const GameSettings* settings = GameSettings::Instance();
    const auto ping = SimHooks::session().ownerPing;
    if (ship == nullptr || settings == nullptr || ping == nullptr || universe == nullptr)
        return;
    const Player* local = universe->getPlayer(settings->GetLocalPlayerIndex());
    if (local != nullptr && local->SubSystemTypeIsActive(m_sensorTypeId))
        ping(L"", kind, ship);
}

void HyperspaceManager::update(float dt)
{
    // Bringing a squadron out can start or end other jumps: walk by index over what is there.
    for (size_t i = 0; i < m_shipsInHyperspace.size();) {
        HyperspaceGroup* group = m_shipsInHyperspace[i];
        Squadron* squadron = group->squadron();
        if (squadron == nullptr) {
            delete group;
            m_shipsInHyperspace.erase(m_shipsInHyperspace.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        bool move = true;
        if (group->offMap) {
            group->timer -= dt;
        } else {
            vector3 stop;
            const bool clear = canHyperspace(squadron->getPositionDtrm(), group->step, stop, squadron->getPlayerOwner());
            if (!clear) {
                PlaceSquadron(*squadron, stop);
                delete group;
                m_shipsInHyperspace.erase(m_shipsInHyperspace.begin() + static_cast<std::ptrdiff_t>(i));
                dropOutOfHyperspace(*squadron);
                continue;
            }
            if (group->timer <= 0.0f) {
                delete group;
                m_shipsInHyperspace.erase(m_shipsInHyperspace.begin() + static_cast<std::ptrdiff_t>(i));
                bringOut(*squadron);
                continue;
            }
            group->timer -= dt;
        }
        if (move)
            PlaceSquadron(*squadron, squadron->getPositionDtrm() + group->step);
        ++i;
    }
}

void HyperspaceManager::hyperspaceSquadron(Squadron& squadron, float time, bool offMap)
{
    squadron.setInHyperspace(true);
    squadron.anesthetize();
    StopMoving(squadron.m_formation);
    Ship* ship = squadron.getLeadShip();
    StopMoving(ship);
    if (Ship* held = HeldShip(squadron)) {
        held->setInHyperspace(true);
        if (Squadron* heldSquadron = held->getSquadron())
            heldSquadron->anesthetize();
        StopMoving(held);
        held->setLocalFlag(kCarriedFlag, true);
    }
    auto* group = new HyperspaceGroup;
    group->timer = time;
    group->offMap = offMap;
    group->squadrons.push_back(&squadron);
    if (!offMap && squadron.getActiveCommand() != nullptr) {
        const vector3 along = squadron.getActiveCommand()->getDestinationDtrm() - squadron.getPositionDtrm();
        const float length = along.length();
        const float ticks = std::max(1e-9f, time) * kUniverseUpdateRate;
        if (length > 0.0f)
            group->step = along * ((length / ticks) / length);
    }
    m_shipsInHyperspace.push_back(group);
    sensorPing(squadron, "hyperspaceOut");
}

void HyperspaceManager::bringOut(Squadron& squadron)
{
    if (HyperSpaceBaseCommand* command = HyperspaceCommandOf(squadron))
        command->exitHyperspace();
    Rejoin(squadron);
    squadron.rouse();
    PublishHyperspaceEvent(GameEvent_HyperspaceStatus(squadron.getPlayerOwner(), 2, &squadron));
    sensorPing(squadron, "hyperspaceIn");
}

void HyperspaceManager::dropOutOfHyperspace(Squadron& squadron)
{
    removeGroupsOf(squadron);
    if (HyperSpaceBaseCommand* command = HyperspaceCommandOf(squadron))
        command->dropOutOfHyperspace();
    Rejoin(squadron);
    if (Ship* ship = squadron.getLeadShip())
        ship->takeDamageFromGateAbort();
    squadron.rouse();
    PublishHyperspaceEvent(GameEvent_HyperspaceStatus(squadron.getPlayerOwner(), 3, &squadron));
    sensorPing(squadron, "hyperspaceIn");
}

void HyperspaceManager::interpolateHyperspacingShips()
{
    for (const HyperspaceGroup* group : m_shipsInHyperspace) {
        const Squadron* squadron = group->squadron();
        if (Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr)
            ship->getInterpolData().resetTransform(ship->getPosition(), ship->getCoordSys());
    }
}

void HyperspaceManager::playHyperspaceEffectsFor(Squadron* squadron, bool entering)
{
    if (squadron == nullptr)
        return;
    squadron->m_hyperspaceEntering = entering;
    squadron->m_hyperspaceProgress = 0.0f;
    if (Ship* ship = squadron->getLeadShip()) {
        ship->setLocalFlag(Ent::LF_HyperspaceFX, true);
        SimHooks::visuals().hyperspaceWindowOpen(ship, entering);
    }
}

void HyperspaceManager::stopHyperspaceEffectsFor(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    const bool wasEntering = squadron->m_hyperspaceEntering;
    squadron->m_hyperspaceProgress = 0.0f;
    squadron->m_hyperspaceEntering = true;
    if (Ship* ship = squadron->getLeadShip()) {
        if (!wasEntering)
            ship->setLocalFlag(Ent::LF_HyperspaceFX, false);
        SimHooks::visuals().hyperspaceWindowClose(ship);
    }
}
