#include "Source/Engine/Ship/Formation.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

Formation::Formation(Squadron* squadron) : EntRigidBody(EntType::Formation, "Formation", true), m_squadron(squadron) {}

Formation::Formation(SaveGameData* data) : EntRigidBody(EntType::Formation, data), m_squadron(nullptr) {}

// stand-in: qv_formations
bool Formation::update(float dt)
{
    StandIn::record("Formation::update", getID());
    EntRigidBody::update(dt);
    if (m_squadron == nullptr)
        return true;
    // A dying ship is still updated: its die time counts down there, and its update says when it
    // is to leave.
    Ship* ship = m_squadron->m_ship;
    if (ship != nullptr && !ship->isZombie() && !ship->update(dt) && universe != nullptr)
        universe->addToZombieList(ship);
    return true;
}

Formation::~Formation() { delete m_formationCommand; }

void Formation::setFormationCommand(FormationCommand* command)
{
    if (command != m_formationCommand)
        delete m_formationCommand;
    m_formationCommand = command;
}

Ent* Formation::getEntToNotCollideWith() const
{
    return m_formationCommand != nullptr ? m_formationCommand->getEntToNotAvoid() : nullptr;
}

Ent* Formation::getEntToNotAvoid() const { return getEntToNotCollideWith(); }

uint32_t Formation::getShipsCount() const { return getLeadShip() != nullptr ? 1u : 0u; }

Ship* Formation::getLeadShip() const { return m_squadron != nullptr ? m_squadron->m_ship : nullptr; }

bool Formation::containsEnt(const Ent* object) const
{
    return object != nullptr && object == static_cast<const Ent*>(getLeadShip());
}

bool Formation::getExactFormationExtents(vector3& min, vector3& max) const
{
    const Ship* ship = getLeadShip();
    if (ship == nullptr)
        return false;
    const Collision::Sphere& sphere = ship->getBoundingSphere();
    const vector3 low = sphere.Center - vector3(sphere.Radius, sphere.Radius, sphere.Radius);
    const vector3 high = sphere.Center + vector3(sphere.Radius, sphere.Radius, sphere.Radius);
    min = vector3(std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z));
    max = vector3(std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z));
    return true;
}

// stand-in: qv_formations
void Formation::Move(const FormationTargetInfo& target)
{
    StandIn::record("Formation::Move", getID());
    m_target = target;
    m_hasTarget = true;
    setFormationCommand(nullptr);
    setFormationCommand(new FormationMoveCommand(this, target));
}

// stand-in: qv_formations
void Formation::flyTo(const FormationTargetInfo& target)
{
    StandIn::record("Formation::flyTo", getID());
    m_target = target;
    m_hasTarget = true;
}

// stand-in: qv_formations
void Formation::stop()
{
    StandIn::record("Formation::stop", getID());
    m_target = FlyToPoint(getPosition());
    m_hasTarget = true;
}

// stand-in: qv_formations
void Formation::Idle()
{
    StandIn::record("Formation::Idle", getID());
    setFormationCommand(nullptr);
    m_target = FlyToPoint(getPosition());
    m_hasTarget = true;
}

void Formation::setPositionAndOrientation(const vector3& position, const matrix3& orientation)
{
    setTransform(position, orientation);
}

void Formation::setShipsToInitialPositions()
{
    Ship* ship = m_squadron != nullptr ? m_squadron->m_ship : nullptr;
    if (ship == nullptr)
        return;
    const vector3 position = getPosition();
    const matrix3 orientation = getCoordSys();
    ship->setTransform(position, orientation);
    ship->getInterpolData().resetTransform(position, orientation);
    ship->changedPosition();
}

// stand-in: qv_formations
void Formation::reposition(bool finished) { StandIn::record(finished ? "Formation::reposition(true)" : "Formation::reposition(false)", getID()); }

void Formation::performFlightManeuver(uint32_t id)
{
    const FlightManeuver* maneuver = FlightManeuverManager::instance()->getManeuver(id);
    Ship* ship = m_squadron != nullptr ? m_squadron->m_ship : nullptr;
    if (maneuver == nullptr || ship == nullptr || ship->getShipController() == nullptr)
        return;
    ShipController* controller = ship->getShipController();
    if (controller->m_movementState == 1)
        return;
    std::vector<ShipController*> controllers{controller};
    if (StrikeGroup* group = m_squadron->m_strikeGroup) {
        // Sphere groups swarm their target; a maneuver would break the swarm.
        if (group->isSphere())
            return;
        group->flushLayout();
    }
    StrikeGroup* group = m_squadron->m_strikeGroup;
    StrikeGroupMember* own = nullptr;
    if (group != nullptr && m_squadron->m_strikeGroupMember != nullptr) {
        // A wing member turns only with its leader.
        if (m_squadron->getLeadingMember(&own) != nullptr)
            return;
        own = m_squadron->m_strikeGroupMember;
        const int32_t leader = m_squadron->m_strikeGroupMemIndex;
        const float reach = 5.0f * own->boundSize;
        const matrix3 frame = ship->getCoordSys();
        for (int32_t i = leader + 1;; ++i) {
            const StrikeGroupMember* member = group->getMemberWithIndex(i);
            if (member == nullptr || member->group != own->group)
                break;
            Ship* follower = member->follow == leader ? member->shipPtr : nullptr;
            ShipController* wing = follower != nullptr ? follower->getShipController() : nullptr;
            Squadron* squadron = follower != nullptr ? follower->getSquadron() : nullptr;
            if (wing == nullptr || squadron == nullptr || wing->m_movementState == 1)
                continue;
            const vector3 station = ship->getPosition() + squadron->m_strikeGroupOffset * frame;
            if ((follower->getPosition() - station).lengthSquared() >= reach * reach)
                continue;
            if (squadron->m_formation != nullptr)
                squadron->m_formation->m_flightManeuverInProgress = true;
            controllers.push_back(wing);
        }
    }
    m_flightManeuverInProgress = true;
    const std::vector<float> delays =
        maneuver->startDelays(static_cast<uint32_t>(controllers.size()), m_squadron->getStance() == 1);
    for (size_t i = 0; i < controllers.size(); ++i)
        controllers[i]->performFlightManeuver(id, delays[i]);
}

void Formation::performRandomFlightManeuver(const std::vector<uint32_t>& ids)
{
    if (ids.empty() || randomStreams == nullptr)
        return;
    const uint32_t id = ids[randomStreams->stream(3).hashRandom() % static_cast<uint32_t>(ids.size())];
    if (id != 0)
        performFlightManeuver(id);
}

void Formation::mirror(float upDot)
{
    Ship* ship = getLeadShip();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type == nullptr)
        return;
    performRandomFlightManeuver(type->maneuverLists[upDot >= 0.0f ? ShipStatic::MirrorAbove : ShipStatic::MirrorBelow]);
    m_inverted = !m_inverted;
    // A half turn about the body's own up: heading and side reverse, up stays.
    matrix3 turned = getCoordSys();
    for (int i : {0, 1, 2, 6, 7, 8})
        turned.m[i] = -turned.m[i];
    EntRigidBody::setCoordSys(turned);
}

float Formation::stationSpeedFactor(float distanceSquared)
{
    if (distanceSquared > 1440000.0f)
        return 1.0f;
    if (distanceSquared > 360000.0f)
        return 1.0f + 0.4f * (std::sqrt(distanceSquared) - 600.0f) / 600.0f;
    return 1.4f;
}

struct FormationSaveRows {
    static const SaveData rows[1];
};

const SaveData FormationSaveRows::rows[1] = {
    SaveRow::Pointer<Squadron>("m_squadron", QV_SAVE_OFFSET(Formation, m_squadron), 1, SDF_Determ),
};

bool Formation::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Formation", this, FormationSaveRows::rows, type) &&
           EntRigidBody::save(data, type);
}

bool Formation::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Formation", this, FormationSaveRows::rows) && EntRigidBody::restore(data);
}
