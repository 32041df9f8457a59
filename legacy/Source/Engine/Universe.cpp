#include "Source/Engine/Universe.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Source/Camera/FocusPoint.h"
#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/Avoidance/AvoidanceCallback.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/PlayerTeamColour.h"
#include "Source/Engine/EntGoneHooks.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"

const float UniverseUpdateRate = UniverseRate::kStepsPerSecond;
const float UniverseUpdatePeriod = UniverseRate::kStepSeconds;
const float UniverseDOTMultiplier = 10.0f / UniverseRate::kStepsPerSecond;

Universe* universe = nullptr;

namespace {

const char kUnitCapsFolder[] = "Data:Scripts\\Unitcaps\\";
const char kNormalUnitCaps[] = "Data:Scripts\\Unitcaps\\Normal.lua";

bool IsCampaign()
{
    return GameSettings::Started() && GameSettings::Instance()->getGameRubric() == GameSettings::GR_CAMPAIGN;
}

Player* OwnerOf(Ent* ent)
{
    EntWithMesh* mesh = ent->getEntMeshPtr();
    return mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
}

}  // namespace

Universe::Universe() { defaultSettings(); }

Universe::~Universe()
{
    freeLists();
    // The groups first: those over a player's list go before the player.
    m_ENTGroupManager.clear();
    // Out of the lists first: each player tells the universe it goes.
    std::vector<Player*> players;
    players.swap(m_players);
    for (Player* player : players)
        delete player;
    Player* neutral = m_neutralPlayer;
    m_neutralPlayer = nullptr;
    delete neutral;
    for (FocusPoint* point : m_focusPoints)
        delete point;
    m_focusPoints.clear();
    Alliance::release();
    delete m_eventPointerManager;
    m_eventPointerManager = nullptr;
    delete m_slowDownTimer;
    m_slowDownTimer = nullptr;
    EraseSubtitleCounters();
    // Out of the map first: each squadron tells the universe it goes.
    std::map<uint32_t, Squadron*> squadrons;
    squadrons.swap(m_squadrons);
    for (auto& entry : squadrons)
        delete entry.second;
    for (auto& entry : m_strikeGroups)
        delete entry.second;
    m_strikeGroups.clear();
    for (WeaponFireEvent* event : m_weaponFireEvents)
        delete event;
    m_weaponFireEvents.clear();
    // Every proxy goes with its object, before the spans.
    delete m_collisionSpan;
    delete m_avoidanceSpan;
    // A deleted universe is no longer the game's: what outlives it (a refused load's objects,
    // deleted after it) must not reach into it.
    if (universe == this)
        universe = nullptr;
}

bool Universe::Startup()
{
    delete universe;
    universe = new Universe;
    if (!universe->isUsable()) {
        delete universe;
        universe = nullptr;
        return false;
    }
    // A game's players come from its settings' slots: a game started through the list plays with
    // them (settings that name no slot leave the universe without players, for what adds its own).
    if (!GameSettings::Started() || GameSettings::Instance()->getMaxPlayers() == 0)
        return true;
    if (!universeAllocateAndAddPlayers())
        return false;
    // In a network game each peer plays the slot its session holds; other games are played as
    // the first player until something switches.
    if (GameSettings::Instance()->getGameRubric() == GameSettings::GR_MULTIPLAYER) {
        const int32_t local = GameSettings::Instance()->GetLocalPlayerIndex();
        if (local >= 0 && static_cast<uint32_t>(local) < universe->getPlayerCount())
            universe->setCurrentPlayerIndex(local);
    }
    // Each takes its slot's colours as a loaded player does, so that a game saved and loaded again
    // saves the same handles.
    for (uint32_t index = 0; index < universe->getPlayerCount(); ++index)
        PlayerTeamColour::give(*universe->getPlayer(static_cast<int32_t>(index)));
    PlayerTeamColour::give(*universe->m_neutralPlayer);
    return true;
}

bool Universe::Shutdown()
{
    delete universe;
    universe = nullptr;
    return true;
}

// The universe owns the objects it lists: the zombies first (their deaths are done), then every
// other listed object, each once.
void Universe::freeLists()
{
    deleteZombies();
    std::vector<Ent*> owned;
    for (const std::vector<Ent*>* list : {&m_awakeEntList, &m_sleepingEntList})
        owned.insert(owned.end(), list->begin(), list->end());
    for (int32_t type = NUMBER_DetermEntTypes; type < NUMBER_EntTypes; ++type) {
        owned.insert(owned.end(), m_awakeTypeLists[type].begin(), m_awakeTypeLists[type].end());
        owned.insert(owned.end(), m_sleepingTypeLists[type].begin(), m_sleepingTypeLists[type].end());
    }
    for (Ent* ent : owned)
        delete ent;
    for (int32_t type = 0; type < NUMBER_EntTypes; ++type) {
        m_awakeTypeLists[type].clear();
        m_sleepingTypeLists[type].clear();
    }
    m_awakeEntList.clear();
    m_sleepingEntList.clear();
    m_newbornList.clear();
    m_newbornListNonDeterm.clear();
    m_dyingIDs.clear();
    m_newSleepers.clear();
}

void Universe::defaultSettings()
{
    m_frameCount = 0;
    m_curSquadronID = 0;
    m_timeDelta = UniverseUpdatePeriod;
    m_totalTime = 0.0f;
    m_paused = false;
    nisPauseUniverse = false;
    delete m_avoidanceSpan;
    delete m_collisionSpan;
    m_avoidanceSpan = new Collision::Internal::Span;
    m_collisionSpan = new Collision::Internal::Span;
    m_worldBoundsInner = vector3(200000.0f, 100000.0f, 200000.0f);
    m_worldBoundsOuter = vector3(240000.02f, 120000.01f, 240000.02f);
    m_speedMultiple = 1.0f;
    m_slowDownSpeed = 1.0f;
    m_slowDownTimerStep = 0.0f;
    m_slowDownIncrement = 1.0f;
    m_slowDownCounter = 0;
    m_slowDownValue = 1.0f;
    m_slowDownTarget = 1.0f;
    m_speedCounter = 0.0f;
    m_soundSubtitlePath.clear();
    m_soundDefaultMusic.clear();
    m_soundMusicPlayType.clear();
    m_soundMuteActor.clear();
    m_soundMusicPlayValue = 0;
    m_soundIntelEvent = false;
    m_soundSpeechEnable = true;
    if (TimerMap::IsInitialized())
        TimerMap::Instance()->Pause(m_paused);
    // Only ever turned on: a skirmish after a campaign keeps the campaign's colours.
    if (IsCampaign())
        EntWithMesh::UseOriginalTeamColour(true);
    if (CmdLine::Exist("superTurbo")) {
        for (int i = 0; i < 4; ++i)
            m_speedMultiple *= 2.0f;
    }
    m_usable = LoadCorrectUnitCaps();
}

bool Universe::LoadCorrectUnitCaps()
{
    const std::string* chosen = GameSettings::Started() ? GameSettings::Instance()->getGameSetting("unitcaps") : nullptr;
    if (chosen != nullptr) {
        const std::string path = kUnitCapsFolder + *chosen + ".lua";
        if (m_unitCaps.LoadUnitCap(path.c_str()))
            return true;
        dbTracefAux("Can't load unitcaps file %s. Reverting to normal unitcaps", path.c_str());
    }
    if (m_unitCaps.LoadUnitCap(kNormalUnitCaps))
        return true;
    // The game cannot run without its caps: the start or load that asked ends here.
    dbFatalfAux("Can't load %s. This file is essential for the game.", kNormalUnitCaps);
    return false;
}

void Universe::postRestore()
{
    // The paths' waypoints learn their paths again, and the path editor lists its waypoints for the
    // view.
    for (WaypointPath* path : m_aiPaths.getPaths())
        path->postRestore();
    for (WaypointPath* path : m_waypointManager.getPaths())
        path->postRestore();
    m_waypointManager.postRestore();
    resendSoundState();
    if (m_paused)
        pauseUniverse(false);
    m_usable = LoadCorrectUnitCaps();
}

void Universe::simulate()
{
    const float dt = m_timeDelta;
    m_totalTime += dt;
    spliceNewbornList();
    deleteZombies();
    m_newSleepers.clear();
    Interpolator::nextSimulateFrame(dt);
    updateMultipliersAndAbilities(dt);
    m_hyperspaceManager.update(dt);
    // Every tick, the first included.
    PhysicsEngine::i()->solve(dt);
    if (!nisPauseUniverse) {
        // A player's step may add a player: the count is read again after each.
        for (size_t i = 0; i < m_players.size(); ++i)
            m_players[i]->update(dt);
        updateResources(dt);
        updateNebula(dt);
        updateDustClouds(dt);
        updateMissiles(dt);
    }
    updateWeapons(dt);
    updateWeaponFire(dt);
    if (const auto cinematics = SimHooks::session().cinematicsUpdate)
        cinematics(dt);
    FogOfWar::calculateFog(false);
    UpdateStrikeGroups(dt);
    UpdateSquadrons(dt);
    updateEntCollisions();
    updateWeaponFireCollisions();
    updateAvoidanceCollisions();
    makeZombies();
    if (m_slowDownSpeed == 1.0f && Saga::i() != nullptr)
        Saga::i()->update(dt);
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->RecordFrame(this);
}

// Every temporary factor back to 1 and every awake ship's granted and withdrawn abilities
// cleared first, so that each tick's effects are rebuilt from nothing (an effect that reaches
// another ship must not be wiped by that ship's own reset later in the list); then each ship's
// own step (its type's effects and its managers'), the subsystems' effects and the nebula groups'.
// A subsystem is filed in none of the lists (its hardpoint owns it), so the subsystems are reached
// through the awake ships, in list order, each ship's in hardpoint order.
void Universe::updateMultipliersAndAbilities(float)
{
    MultiplierContainer::cleanAllTemporaryMultipliers();
    // Only the real ship class answers (the list is filed by kind).
    const std::vector<Ent*>& ships = m_awakeTypeLists[toIndex(EntType::Ship)];
    for (Ent* ent : ships) {
        if (auto* ship = dynamic_cast<Ship*>(ent))
            ship->removeTemporaryAbilities();
    }
    for (size_t i = 0; i < ships.size(); ++i) {
        if (auto* ship = dynamic_cast<Ship*>(ships[i]))
            ship->applyMultipliersAndAbilities();
    }
    for (size_t i = 0; i < ships.size(); ++i) {
        auto* ship = dynamic_cast<Ship*>(ships[i]);
        if (ship == nullptr)
            continue;
        for (HardPoint* hardPoint : ship->getHardPointManager().getHardPoints()) {
            if (SubSystem* subSystem = hardPoint != nullptr ? hardPoint->getSubSystem() : nullptr)
                subSystem->applyMultipliersAndAbilities();
        }
    }
    NebulaGroupManager::instance()->applyMultipliersAndAbilities();
}

void Universe::updateResources(float dt)
{
    // A resource's answer is not a death here: a mined-out resource dies by its own hand.
    for (EntType type : {EntType::Asteroid, EntType::Salvage}) {
        const std::vector<Ent*>& list = m_awakeTypeLists[toIndex(type)];
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->update(dt);
    }
}

// The nebula groups first (their inside timers, radiation and fade), then each nebula.
void Universe::updateNebula(float dt)
{
    NebulaGroupManager::instance()->update(dt);
    const std::vector<Ent*>& list = m_awakeTypeLists[toIndex(EntType::Nebula)];
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->update(dt);
}

// The dust-cloud groups' inside timers, then each cloud's charge.
void Universe::updateDustClouds(float dt)
{
    DustCloudGroupManager::instance()->update(dt);
    const std::vector<Ent*>& list = m_awakeTypeLists[toIndex(EntType::DustCloud)];
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->update(dt);
}

// The missiles there as the step begins: sub-munitions released on the way fly from the next one.
void Universe::updateMissiles(float dt)
{
    const std::vector<Ent*>& list = m_awakeTypeLists[toIndex(EntType::Missile)];
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i)
        list[i]->update(dt);
}

void Universe::updateWeapons(float dt)
{
    // Each awake ship steps its own weapons, then its weapon subsystems', in the list's order; an
    // object listed as a ship that is no ship class has none. Then the objects of the weapon kind.
    const std::vector<Ent*>& ships = m_awakeTypeLists[toIndex(EntType::Ship)];
    for (size_t i = 0; i < ships.size(); ++i) {
        if (auto* ship = dynamic_cast<Ship*>(ships[i]))
            ship->weaponUpdate(dt);
    }
    const std::vector<Ent*>& list = m_awakeTypeLists[toIndex(EntType::Weapon)];
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->update(dt);
}

void Universe::updateWeaponFire(float dt)
{
    const std::vector<Ent*>& list = m_awakeTypeLists[toIndex(EntType::WeaponFire)];
    size_t i = 0;
    while (i < list.size()) {
        // A piece of fire that ended deleted itself and left its place to the next one: judge
        // that one next.
        Ent* fire = list[i];
        fire->update(dt);
        if (i < list.size() && list[i] == fire)
            ++i;
    }
}

void Universe::UpdateStrikeGroups(float dt)
{
    // In ascending id; a group with no squadrons left goes after the pass.
    std::vector<uint32_t> ended;
    for (auto& entry : m_strikeGroups) {
        if (entry.second->update(dt) == 0)
            ended.push_back(entry.first);
    }
    for (uint32_t id : ended) {
        const auto found = m_strikeGroups.find(id);
        StrikeGroup* group = found->second;
        m_strikeGroups.erase(found);
        delete group;
    }
}

void Universe::UpdateSquadrons(float dt)
{
    // One pass in ascending id; the emptied squadrons go after it, so that none is deleted while
    // the map is walked.
    std::vector<uint32_t> emptied;
    for (auto& entry : m_squadrons) {
        entry.second->update(dt);
        if (entry.second->count() == 0)
            emptied.push_back(entry.first);
    }
    for (uint32_t id : emptied) {
        const auto found = m_squadrons.find(id);
        Squadron* squadron = found->second;
        m_squadrons.erase(found);
        squadron->cleanUpSquadron();
        delete squadron;
    }
}

namespace {

// Where a missile's path this step (from its old position, carried along with the other object's
// own motion, to where it is now) first touches the other object's bounding sphere (a path
// starting inside touches at its start), with the sphere's normal there. False when it does not.
// Where a missile's path this step, taken relative to the other object's motion, meets it: an
// object whose joint hierarchy has collision shapes where the path first crosses them; anything
// else (a defense field, an object without shapes) by its bounding sphere, met also by a path
// starting inside it.
bool MissileContact(Ent* missile, Ent* other, Collision::QV2_Point& contact)
{
    const vector3 start = missile->getOldPosition() + (other->getPosition() - other->getOldPosition());
    const Collision::Segment path(start, missile->getPosition() - start);
    const EntWithMesh* mesh = other->getEntMeshPtr();
    const HierarchyDynamic* hierarchy = mesh != nullptr ? mesh->getHierarchy() : nullptr;
    if (hierarchy != nullptr && hierarchy->hasCollisionShapes()) {
        Collision::PointPair crossings{};
        if (!hierarchy->DetectCollisions(other->getCoordSys(), other->getPosition(), path, crossings))
            return false;
        contact = crossings.Entry;
        return true;
    }
    const Collision::Sphere& sphere = other->getBoundingSphere();
    vector3 point = start;
    if ((start - sphere.Center).lengthSquared() >= sphere.Radius * sphere.Radius) {
        int count = 0;
        vector3 points[2];
        if (!Collision::FindIntersection(path, sphere, count, points) || count == 0)
            return false;
        point = points[0];
    }
    vector3 normal = point - sphere.Center;
    normal = normal.lengthSquared() > 0.0f ? normal * (1.0f / normal.length()) : vector3(0.0f, 0.0f, 1.0f);
    contact.Position = point;
    contact.Normal = normal;
    contact.DistanceSqr = (point - start).lengthSquared();
    contact.T = 0.0f;
    return true;
}

bool TakesPart(const Ent* ent)
{
    return !ent->isSleeping() && !ent->isInHyperspace() && !ent->isDead() && !ent->isZombie();
}

// Only the ship class answers for a ship: the avoidance callback takes any object of the kind for
// one, and a plain object filed as a ship must meet nothing.
bool AnswersAsItsKind(Ent* ent) { return ent->getEntType() != EntType::Ship || dynamic_cast<Ship*>(ent) != nullptr; }

}  // namespace

// The collision span's touching pairs: two ships whose bounding spheres meet get the ships'
// collision response; a ship that meets a dust cloud's or nebula's sphere the cloud's; a missile
// whose path this step meets a ship, subsystem or defense field (MissileContact) gets the missile's.
void Universe::updateEntCollisions()
{
    m_collisionSpan->GarbageCollect();
    // Scratch kept between ticks for its capacity only; emptied before each use.
    static std::vector<std::pair<void*, void*>> found;
    static std::vector<std::pair<Ship*, Ship*>> ships;
    static std::vector<std::pair<Missile*, Ent*>> missiles;
    static std::vector<std::pair<Ship*, Ent*>> clouds;
    found.clear();
    ships.clear();
    missiles.clear();
    clouds.clear();
    m_collisionSpan->DetectCollisions(found);
    for (const auto& pair : found) {
        Ent* first = static_cast<Ent*>(pair.first);
        Ent* second = static_cast<Ent*>(pair.second);
        // A loaded game gives sleeping and jumping objects their proxies back: they take no part.
        if (first->isSleeping() || second->isSleeping() || first->isInHyperspace() || second->isInHyperspace())
            continue;
        if (second->getEntType() == EntType::Missile)
            std::swap(first, second);
        if (first->getEntType() == EntType::Missile) {
            // Only the missile class answers for a missile; a plain object of the kind meets nothing.
            if (auto* missile = dynamic_cast<Missile*>(first); missile != nullptr && second->getEntType() != EntType::Missile)
                missiles.emplace_back(missile, second);
            continue;
        }
        if (first->getEntType() == EntType::DustCloud || first->getEntType() == EntType::Nebula)
            std::swap(first, second);
        if (first->getEntType() == EntType::Ship &&
            (second->getEntType() == EntType::DustCloud || second->getEntType() == EntType::Nebula)) {
            clouds.emplace_back(static_cast<Ship*>(first), second);
            continue;
        }
        if (first->getEntType() != EntType::Ship || second->getEntType() != EntType::Ship)
            continue;
        if (first->getEntID().getID() > second->getEntID().getID())
            std::swap(first, second);
        ships.emplace_back(static_cast<Ship*>(first), static_cast<Ship*>(second));
    }
    // The span lists pairs in the order its proxies were made, which a loaded game does not
    // repeat: the responses go by the objects' ids instead (unique, so the order is fully defined).
    std::sort(ships.begin(), ships.end(), [](const std::pair<Ship*, Ship*>& l, const std::pair<Ship*, Ship*>& r) {
        const uint32_t l0 = l.first->getEntID().getID(), r0 = r.first->getEntID().getID();
        return l0 != r0 ? l0 < r0 : l.second->getEntID().getID() < r.second->getEntID().getID();
    });
    std::sort(missiles.begin(), missiles.end(),
              [](const std::pair<Missile*, Ent*>& l, const std::pair<Missile*, Ent*>& r) {
                  const uint32_t l0 = l.first->getEntID().getID(), r0 = r.first->getEntID().getID();
                  return l0 != r0 ? l0 < r0 : l.second->getEntID().getID() < r.second->getEntID().getID();
              });
    for (const auto& pair : ships) {
        if (pair.first->isDead() || pair.second->isDead() || pair.first->isZombie() || pair.second->isZombie())
            continue;
        const Collision::Sphere a = pair.first->GetAOESphere();
        const Collision::Sphere b = pair.second->GetAOESphere();
        const float reach = a.Radius + b.Radius;
        if ((b.Center - a.Center).lengthSquared() < reach * reach)
            CollisionCallbackShipShip(pair.first, pair.second);
    }
    // A ship inside a dust cloud's or nebula's collision sphere: the cloud's response, by the
    // ships' ids, then the clouds'.
    std::sort(clouds.begin(), clouds.end(), [](const std::pair<Ship*, Ent*>& l, const std::pair<Ship*, Ent*>& r) {
        const uint32_t l0 = l.first->getEntID().getID(), r0 = r.first->getEntID().getID();
        return l0 != r0 ? l0 < r0 : l.second->getEntID().getID() < r.second->getEntID().getID();
    });
    for (const auto& pair : clouds) {
        if (!TakesPart(pair.first) || !TakesPart(pair.second))
            continue;
        const Collision::Sphere ship = pair.first->GetAOESphere();
        const Collision::Sphere cloud = pair.second->getBoundingSphere();
        const float reach = ship.Radius + cloud.Radius;
        if ((cloud.Center - ship.Center).lengthSquared() >= reach * reach)
            continue;
        // Only the cloud classes answer for their kinds: a plain object of the kind meets nothing.
        if (auto* dust = dynamic_cast<DustCloud*>(pair.second))
            dust->doCollision(pair.first);
        else if (auto* nebula = dynamic_cast<Nebula*>(pair.second))
            nebula->doCollision(pair.first);
    }
    // A missile used up by one contact (dead) meets nothing more this step.
    for (const auto& pair : missiles) {
        if (!TakesPart(pair.first) || !TakesPart(pair.second))
            continue;
        Collision::QV2_Point contact{};
        if (MissileContact(pair.first, pair.second, contact))
            CollisionCallbackMissileEnt(pair.first, pair.second, contact);
    }
}

void Universe::updateWeaponFireCollisions()
{
    // A copy: a hit may spawn fire (a result's weapon), which waits for the next tick.
    static std::vector<Ent*> fire;
    const std::vector<Ent*>& list = m_awakeTypeLists[toIndex(EntType::WeaponFire)];
    fire.assign(list.begin(), list.end());
    for (Ent* ent : fire)
        static_cast<WeaponFire*>(ent)->PerformCollisionDetection();
}

// The avoidance span's touching pairs: each ship of a pair that must give way to the other hands
// it to its flight controller, which flies round it on the next physics step. A legacy object's
// avoidance proxy is its box (the cube round its bounding sphere), so the span's pairs are the
// pairs in each other's way. Nothing while avoidance is switched off or a cinematic holds the
// universe; sleeping, jumping and dying objects take no part, as in the collision pass.
void Universe::updateAvoidanceCollisions()
{
    if (!m_avoidanceEnabled || nisPauseUniverse)
        return;
    m_avoidanceSpan->GarbageCollect();
    // Scratch kept between ticks for its capacity only; emptied before each use.
    static std::vector<std::pair<void*, void*>> found;
    static std::vector<std::pair<Ent*, Ent*>> contacts;
    found.clear();
    contacts.clear();
    m_avoidanceSpan->DetectCollisions(found);
    for (const auto& pair : found) {
        Ent* first = static_cast<Ent*>(pair.first);
        Ent* second = static_cast<Ent*>(pair.second);
        if (!TakesPart(first) || !TakesPart(second) || !AnswersAsItsKind(first) || !AnswersAsItsKind(second))
            continue;
        if (first->getEntID().getID() > second->getEntID().getID())
            std::swap(first, second);
        contacts.emplace_back(first, second);
    }
    // The span lists pairs in the order its proxies were made, which a loaded game does not
    // repeat, and a ship's obstacles are searched in the order it was handed them: the pairs go by
    // the objects' ids (unique, so the order is fully defined).
    std::sort(contacts.begin(), contacts.end(), [](const std::pair<Ent*, Ent*>& l, const std::pair<Ent*, Ent*>& r) {
        const uint32_t l0 = l.first->getEntID().getID(), r0 = r.first->getEntID().getID();
        return l0 != r0 ? l0 < r0 : l.second->getEntID().getID() < r.second->getEntID().getID();
    });
    // The callbacks after the whole sweep: a ship's answer never changes the pairs of this step.
    for (const auto& contact : contacts) {
        Collision::QV2_Point point{};
        AvoidanceCallback(contact.first, contact.second, point);
    }
}

// A controller grows each obstacle by the ship's size along the axes it took at the start of the
// tick's physics step, which its record does not keep: they are the body's previous orientation,
// in the controller's own rows.
void Universe::regatherAvoidance()
{
    for (Ent* ent : m_awakeTypeLists[toIndex(EntType::Ship)]) {
        auto* ship = dynamic_cast<Ship*>(ent);
        ShipController* controller = ship != nullptr ? ship->getShipController() : nullptr;
        if (controller == nullptr || ship->getRigidBody() == nullptr)
            continue;
        const quat& q = ship->getRigidBody()->previous().orientation;
        const float w = q.w, x = q.x, y = q.y, z = q.z;
        controller->m_coordSys =
            matrix3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 2.0f * (x * y - z * w),
                    1.0f - 2.0f * (z * z + x * x), 2.0f * (y * z + x * w), 2.0f * (y * w + x * z),
                    2.0f * (y * z - x * w), 1.0f - 2.0f * (y * y + x * x));
    }
    updateAvoidanceCollisions();
}

Player* Universe::getPlayer(int32_t index) const
{
    if (index == -1)
        return m_neutralPlayer;
    return index >= 0 && index < static_cast<int32_t>(m_players.size()) ? m_players[index] : nullptr;
}

void Universe::addAwakeEnt(Ent* ent)
{
    m_awakeTypeLists[toIndex(ent->getEntType())].push_back(ent);
    if (isDeterministicEntType(ent->getEntType()))
        m_awakeEntList.push_back(ent);
}

void Universe::addSleepingEnt(Ent* ent)
{
    m_sleepingTypeLists[toIndex(ent->getEntType())].push_back(ent);
    if (isDeterministicEntType(ent->getEntType()))
        m_sleepingEntList.push_back(ent);
    m_newSleepers.push_back(ent);
}

namespace {

void Drop(std::vector<Ent*>& list, Ent* ent) { list.erase(std::remove(list.begin(), list.end(), ent), list.end()); }

void Add(std::vector<Ent*>& list, Ent* ent)
{
    if (std::find(list.begin(), list.end(), ent) == list.end())
        list.push_back(ent);
}

}  // namespace

void Universe::anesthetizeEnt(Ent* ent)
{
    const int32_t type = toIndex(ent->getEntType());
    Drop(m_awakeEntList, ent);
    Drop(m_awakeTypeLists[type], ent);
    if (isDeterministicEntType(ent->getEntType()))
        Add(m_sleepingEntList, ent);
    Add(m_sleepingTypeLists[type], ent);
    Add(m_newSleepers, ent);
    ent->setSleepingFlag(true);
}

void Universe::rouseEnt(Ent* ent)
{
    const int32_t type = toIndex(ent->getEntType());
    Drop(m_sleepingEntList, ent);
    Drop(m_sleepingTypeLists[type], ent);
    if (isDeterministicEntType(ent->getEntType()))
        Add(m_awakeEntList, ent);
    Add(m_awakeTypeLists[type], ent);
    ent->setSleepingFlag(false);
}

void Universe::addToNewbornList(Ent* ent)
{
    ent->setNewborn(true);
    const EntType type = ent->getEntType();
    if (type == EntType::Waypoint || type == EntType::Pebble || type == EntType::Cloud)
        m_newbornListNonDeterm.push_back(ent);
    else
        m_newbornList.push_back(ent);
}

void Universe::spliceNewbornList()
{
    for (std::vector<Ent*>* list : {&m_newbornList, &m_newbornListNonDeterm}) {
        for (Ent* ent : *list)
            ent->setNewborn(false);
        list->clear();
    }
}

void Universe::AddMissingSaveObjects()
{
    for (Ent* ent : m_awakeTypeLists[toIndex(EntType::WeaponFire)]) {
        if (ent->isSaveable() || ent->isZombie())
            continue;
        ent->setSaveable(true);
        ent->Link();
    }
}

void Universe::addToZombieList(Ent* ent) { m_dyingIDs.push_back(ent->getEntID()); }

void Universe::makeZombies()
{
    // By index: an object taken out may kill others (a carrier the ships inside its hold), which
    // join the list and become zombies in this same pass.
    for (size_t i = 0; i < m_dyingIDs.size(); ++i) {
        const EntID id = m_dyingIDs[i];
        Ent* ent = id.getEntPtr();
        if (ent == nullptr || ent->isZombie())
            continue;
        // The handle's record forgets the object here: a second entry of its id finds nothing.
        ent->makeZombie();
        ent->Unlink();
        ent->setSaveable(false);
        // Out of the simulation, out of its owner's ships: no list of a player may name a zombie
        // (a save cannot name it, and the next tick deletes it).
        if (Player* owner = OwnerOf(ent))
            owner->forgetShip(ent);
        // Nor may a ship's list of its attackers: its retaliation reads them.
        if (ent->getEntType() == EntType::Ship) {
            for (const std::vector<Ent*>* list :
                 {&m_awakeTypeLists[toIndex(EntType::Ship)], &m_sleepingTypeLists[toIndex(EntType::Ship)]}) {
                for (Ent* other : *list) {
                    if (Ship* ship = other != ent ? Squadron::asShip(other) : nullptr)
                        ship->forgetAttacker(ent);
                }
            }
        }
        EntGoneHooks::notify(ent);
        m_zombieList.push_back(ent);
    }
    m_dyingIDs.clear();
}

void Universe::deleteZombies()
{
    while (!m_zombieList.empty()) {
        Ent* ent = m_zombieList.front();
        m_zombieList.erase(m_zombieList.begin());
        delete ent;
    }
}

void Universe::entGone(Ent* ent)
{
    const auto drop = [ent](std::vector<Ent*>& list) { list.erase(std::remove(list.begin(), list.end(), ent), list.end()); };
    for (std::vector<Ent*>* list : {&m_newbornList, &m_newbornListNonDeterm, &m_zombieList, &m_awakeEntList,
                                    &m_sleepingEntList, &m_newSleepers})
        drop(*list);
    const int32_t type = toIndex(ent->getEntType());
    if (type >= 0 && type < NUMBER_EntTypes) {
        drop(m_awakeTypeLists[type]);
        drop(m_sleepingTypeLists[type]);
    }
    // One deleted without becoming a zombie first (a failed load's, a test's) leaves every player's
    // ships all the same.
    for (Player* player : m_players)
        player->forgetShip(ent);
    if (m_neutralPlayer != nullptr)
        m_neutralPlayer->forgetShip(ent);
}

int32_t Universe::indexOfPlayer(const Player* player) const
{
    if (player != nullptr && player == m_neutralPlayer)
        return -1;
    const auto found = std::find(m_players.begin(), m_players.end(), player);
    return player != nullptr && found != m_players.end() ? static_cast<int32_t>(found - m_players.begin())
                                                         : kPlayerNotListed;
}

void Universe::preRemoveEmptyPlayers()
{
    if (!GameSettings::Started())
        return;
    const GameSettings& settings = *GameSettings::Instance();
    for (uint32_t i = 0; i < settings.getMaxPlayers(); ++i) {
        const int32_t type = settings.getPlayerType(i);
        if (type != GameSettings::PST_Missing && type != GameSettings::PST_Closed)
            continue;
        Player* player = getPlayer(static_cast<int32_t>(i));
        if (player != nullptr && player->isAlive())
            player->KillPlayer();
    }
}

void Universe::playerGone(const Player* player)
{
    m_players.erase(std::remove(m_players.begin(), m_players.end(), player), m_players.end());
    if (m_neutralPlayer == player)
        m_neutralPlayer = nullptr;
}

void Universe::addStrikeGroup(StrikeGroup* group)
{
    StrikeGroup*& slot = m_strikeGroups[group->getID()];
    if (slot != group)
        delete slot;
    slot = group;
}

StrikeGroup* Universe::findStrikeGroup(uint32_t id) const
{
    const auto found = m_strikeGroups.find(id);
    return found != m_strikeGroups.end() ? found->second : nullptr;
}

void Universe::addSquadron(Squadron* squadron)
{
    if (squadron->getID() > static_cast<uint32_t>(m_curSquadronID) && squadron->getID() <= 0x7FFFFFFFu)
        m_curSquadronID = static_cast<int32_t>(squadron->getID());
    Squadron*& slot = m_squadrons[squadron->getID()];
    if (slot == squadron)
        return;
    // The one it replaces goes once the slot names the new one, so its leaving changes nothing here.
    Squadron* replaced = slot;
    slot = squadron;
    delete replaced;
}

void Universe::removeSquadron(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    const auto found = m_squadrons.find(squadron->getID());
    if (found != m_squadrons.end() && found->second == squadron) {
        m_squadrons.erase(found);
        return;
    }
    // One the universe's chunk named that goes before its record was read (a load that failed on
    // the way) has no id yet: it is looked for by itself.
    for (auto it = m_squadrons.begin(); it != m_squadrons.end(); ++it) {
        if (it->second == squadron) {
            m_squadrons.erase(it);
            return;
        }
    }
}

Squadron* Universe::findSquadron(uint32_t id) const
{
    const auto found = m_squadrons.find(id);
    return found != m_squadrons.end() ? found->second : nullptr;
}

void Universe::filterEntsWithinRadius(const std::vector<Ent*>& in, std::vector<Ent*>& out, uint32_t flags,
                                      const vector3& centre, float radiusSquared, int32_t playerIndex,
                                      bool needSpotted) const
{
    const Player* player = getPlayer(playerIndex);
    for (Ent* ent : in) {
        const vector3 offset = ent->getPosition() - centre;
        if (dot(offset, offset) >= radiusSquared)
            continue;
        Player* owner = OwnerOf(ent);
        const bool own = owner != nullptr && owner->m_playerIndex == playerIndex;
        const bool allied = owner != nullptr && player != nullptr && player->isAlliedWith(owner);
        if (owner != nullptr && (((flags & UFB_Own) != 0 && own) || ((flags & UFB_Allied) != 0 && allied))) {
            out.push_back(ent);
            continue;
        }
        if ((flags & UFB_Enemy) == 0 || own || allied)
            continue;
        if (!needSpotted ||
            (owner != nullptr && owner->m_playerIndex != -1 && ent->getVisibility().getLevel(playerIndex) == Visibility::kSeen))
            out.push_back(ent);
    }
}

void Universe::hideByFilter(bool (*filter)(Ent*), bool hidden)
{
    for (Ent* ent : m_awakeEntList) {
        if (filter(ent))
            ent->setHidden(hidden);
    }
}

bool universeAllocateAndAddPlayers()
{
    if (universe == nullptr || !GameSettings::Started() || GameSettings::Instance()->getMaxPlayers() == 0) {
        dbFatalfAux("universeAllocateAndAddPlayers: the game has no players");
        return false;
    }
    const GameSettings& settings = *GameSettings::Instance();
    const uint32_t count = settings.getMaxPlayers();
    for (uint32_t index = 0; index < count; ++index) {
        const GameSettings::PlayerSlot& slot = settings.slot(index);
        Player* player = new Player(static_cast<int32_t>(index), slot.race);
        player->setName(slot.name.substr(0, 32).c_str());
        universe->addPlayer(player);
    }
    delete universe->m_neutralPlayer;
    universe->m_neutralPlayer = new Player(-1, 1);
    for (uint32_t a = 0; a < count; ++a) {
        for (uint32_t b = a + 1; b < count; ++b) {
            if (settings.slot(a).team != settings.slot(b).team)
                continue;
            Player* first = universe->m_players[a];
            Player* second = universe->m_players[b];
            first->setAllies(static_cast<uint16_t>(first->getAllies() | (1u << b)));
            second->setAllies(static_cast<uint16_t>(second->getAllies() | (1u << a)));
            Alliance::instance()->setSharedVision(a, b, true);
            Alliance::instance()->setSharedVision(b, a, true);
        }
    }
    universe->AllocateEventPointerManager();
    return true;
}

void Universe::AllocateEventPointerManager()
{
    delete m_eventPointerManager;
    m_eventPointerManager = new EventPointerManager(true);
}
