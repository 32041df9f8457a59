#include "Source/Engine/HyperspaceManager.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/savestream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "src/Shared/Cross/Debug/Debug.h"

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

// The first point where the segment from `start` along `step` enters the sphere, as a squared
// distance from `start`; false when the segment misses it.
bool SegmentEntersSphere(const vector3& start, const vector3& step, const vector3& centre, float radius, float& distSq)
{
    const float a = dot(step, step);
    if (!(a > 0.0f))
        return false;
    const vector3 m = start - centre;
    const float b = dot(m, step);
    const float c = dot(m, m) - radius * radius;
    const float disc = b * b - a * c;
    if (disc < 0.0f)
        return false;
    // The nearer root: where the segment enters (a start inside is the caller's case).
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f)
        return false;
    const vector3 hit = step * t;
    distSq = dot(hit, hit);
    return true;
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

HyperspaceManager::HyperspaceManager() : m_sensorTypeId(Qv2Identify::GetEntStaticId("HyperspaceSensor")) {}

HyperspaceManager::~HyperspaceManager() { clearGroups(); }

void HyperspaceManager::clearGroups()
{
    for (HyperspaceGroup* group : m_shipsInHyperspace)
        delete group;
    m_shipsInHyperspace.clear();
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

bool HyperspaceManager::canHyperspace(const Squadron& squadron)
{
    // A mission may switch hyperspace off for a player.
    const Player* owner = squadron.getPlayerOwner();
    if (owner != nullptr && !owner->m_hyperspacing)
        return false;
    vector3 stop;
    return canHyperspace(squadron.getPositionDtrm(), vector3::zero, stop, squadron.getPlayerOwner());
}

bool HyperspaceManager::canHyperspace(const vector3& start, const vector3& step, vector3& stopPoint, const Player* player)
{
    bool blocked = false;
    float best = 0.0f;
    const auto take = [&](float distSq) {
        if (!blocked || distSq < best)
            best = distSq;
        blocked = true;
    };
    for (size_t i = 0; i < m_inhibitors.size();) {
        Ent* ent = m_inhibitors[i].getEntPtr();
        if (ent == nullptr) {
            m_inhibitors.erase(m_inhibitors.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        if (ent->getEntType() == EntType::Volume) {
            int hits = 0;
            vector3 points[2];
            if (static_cast<const Volume*>(ent)->Intersect(start, start + step, hits, points) && hits > 0) {
                float d = (points[0] - start).lengthSquared();
                if (hits > 1)
                    d = std::min(d, (points[1] - start).lengthSquared());
                take(d);
            }
        } else if (ent->getEntType() == EntType::Ship) {
            const auto* ship = static_cast<const Ship*>(ent);
            if (!ship->isCurrentlyAble(AB_HyperspaceInhibitor) || ship->isAlliedWith(player))
                continue;
            const ShipStatic* type = ship->getShipStatic();
            const float r = type != nullptr && type->hyperspaceInhibitorData != nullptr
                                ? type->hyperspaceInhibitorData->m_value : 0.0f;
            const vector3 centre = ship->getPosition();
            float d = 0.0f;
            if ((start - centre).lengthSquared() <= r * r)
                take(0.0f);
            else if (SegmentEntersSphere(start, step, centre, r, d))
                take(d);
        }
    }
    if (!blocked)
        return true;
    vector3 direction = step;
    if (direction.lengthSquared() == 0.0f)
        direction = vector3(0.0f, 0.0f, 1.0f);
    else
        direction.normalize();
    stopPoint = start + direction * std::sqrt(best);
    return false;
}

void HyperspaceManager::hyperspaceSquadron(Squadron& squadron)
{
    HyperSpaceBaseCommand* command = HyperspaceCommandOf(squadron);
    hyperspaceSquadron(squadron, command != nullptr ? command->getTransitTime() : 0.0f, false);
}

void HyperspaceManager::hyperspaceOffMap(Squadron& squadron) { hyperspaceSquadron(squadron, 0.0f, true); }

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

void HyperspaceManager::removeGroupsOf(const Squadron& squadron)
{
    for (size_t i = 0; i < m_shipsInHyperspace.size();) {
        if (m_shipsInHyperspace[i]->squadron() == &squadron) {
            delete m_shipsInHyperspace[i];
            m_shipsInHyperspace.erase(m_shipsInHyperspace.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool HyperspaceManager::isInTransit(const Squadron& squadron) const
{
    for (const HyperspaceGroup* group : m_shipsInHyperspace) {
        if (group->squadron() == &squadron)
            return true;
    }
    return false;
}

void HyperspaceManager::hyperspaceOnMap(Squadron& squadron)
{
    removeGroupsOf(squadron);
    bringOut(squadron);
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

void HyperspaceManager::addInhibitor(const EntID& id)
{
    auto it = std::lower_bound(m_inhibitors.begin(), m_inhibitors.end(), id.getID(),
                               [](const EntID& held, uint32_t value) { return held.getID() < value; });
    if (it != m_inhibitors.end() && it->getID() == id.getID())
        return;
    m_inhibitors.insert(it, id);
}

void HyperspaceManager::removeInhibitor(const EntID& id)
{
    for (auto it = m_inhibitors.begin(); it != m_inhibitors.end(); ++it) {
        if (it->getID() == id.getID()) {
            m_inhibitors.erase(it);
            return;
        }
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

// The groups: the count and a line break, then per group its token, the step, the timer, the
// off-map flag and the squadron by reference, and a line break.
namespace {

constexpr SaveData kInhibitorRows[1] = {
    SaveRow::Kind("m_owner", QV_SAVE_OFFSET(HyperspaceInhibitorManager, m_owner), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

bool HyperspaceInhibitorManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kInhibitorRows>(data, *this, "HyperspaceInhibitorManager", this, type);
}

bool HyperspaceInhibitorManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "HyperspaceInhibitorManager", this, kInhibitorRows);
}

static bool SaveGroups(void* member, SaveGameData* data, SaveType)
{
    const auto& groups = *static_cast<const std::vector<HyperspaceGroup*>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(groups.size()));
    s->writeNewLine();
    for (const HyperspaceGroup* group : groups) {
        s->writeToken("HyperspaceListItem");
        s->writeEntry(&group->step, 12);
        s->writeEntry(&group->timer, 4);
        const uint8_t offMap = group->offMap ? 1 : 0;
        s->writeEntry(&offMap, 1);
        if (!data->writeSaveObjPtr("m_squadron", group->squadron()))
            return false;
        s->writeNewLine();
    }
    return true;
}

static bool RestoreGroups(void* member, SaveGameData* data)
{
    auto& groups = *static_cast<std::vector<HyperspaceGroup*>*>(member);
    for (HyperspaceGroup* group : groups)
        delete group;
    groups.clear();
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    for (uint32_t i = 0; i < count; ++i) {
        char token[64] = {};
        if (!s->getNextToken(token, sizeof(token)) || std::strcmp(token, "HyperspaceListItem") != 0) {
            dbFatalfAux("HyperspaceManager: group %u of %u is missing from the saved game", i, count);
            return false;
        }
        auto group = std::make_unique<HyperspaceGroup>();
        uint8_t offMap = 0;
        s->readEntry(&group->step, 12);
        s->readEntry(&group->timer, 4);
        s->readEntry(&offMap, 1);
        group->offMap = offMap != 0;
        SaveObject* object = nullptr;
        if (s->overran() || !data->readSaveObjPtr("m_squadron", object))
            return false;
        auto* squadron = dynamic_cast<Squadron*>(object);
        if (object != nullptr && squadron == nullptr) {
            dbFatalfAux("HyperspaceManager: a saved group names an object that is not a squadron");
            return false;
        }
        if (squadron != nullptr)
            group->squadrons.push_back(squadron);
        groups.push_back(group.release());
    }
    return !s->overran();
}

struct HyperspaceManagerSaveRows {
    static const SaveData rows[2];
};

const SaveData HyperspaceManagerSaveRows::rows[2] = {
    SaveRow::Custom("m_shipsInHyperspace", QV_SAVE_OFFSET(HyperspaceManager, m_shipsInHyperspace), &SaveGroups,
                    &RestoreGroups, SDF_Determ),
    SaveRow::Custom("m_inhibitors", QV_SAVE_OFFSET(HyperspaceManager, m_inhibitors), &commandSaveIdList,
                    &commandRestoreIdList, SDF_Determ),
};

bool HyperspaceManager::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks(saveToken(), this, HyperspaceManagerSaveRows::rows, type);
}

bool HyperspaceManager::restore(SaveGameData* data)
{
    return data->readChunks(saveToken(), this, HyperspaceManagerSaveRows::rows);
}

float HyperspaceManager::costOfHyperspacingShips(const Selection& ships, const vector3& from, const vector3& to)
{
    const float distance = (to - from).length();
    float cost = 0.0f;
    for (Ent* ent : ships) {
        if (const auto* ship = dynamic_cast<const Ship*>(ent))
            cost += ship->getHyperspaceCost(distance);
    }
    return cost;
}
