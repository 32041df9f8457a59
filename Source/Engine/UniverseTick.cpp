// The universe's tick: the order of its passes, the per-kind passes and the broad-phase passes.
#include "Source/Engine/Universe.h"

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Avoidance/AvoidanceCallback.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimLock.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/UniverseSquadronOrder.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Memory/LargePages.h"

namespace {

// The working lists of the tick, kept for the whole run so that a steady-state tick allocates
// nothing; emptied between uses.
struct TickScratch {
    std::vector<std::pair<void*, void*>> collisionPairs;
    // These outlive the pass that fills them: lastCollisionContacts hands them out until the next
    // updateEntCollisions clears them.
    std::vector<CollisionPair> collisionContacts;
    std::vector<std::pair<void*, void*>> avoidancePairs;
    std::vector<CollisionPair> avoidanceContacts;
    // Shared by updateResources, updateMissiles and updateMisses. Each clears it on entry, so none
    // of them may run inside another.
    std::vector<Ent*> dying;
    std::vector<Ent*> weaponFire;
    std::vector<Squadron*> lostSquadrons;
};

// There is one set for the whole process, not one per universe, so a reference taken from it sees
// the contents change with the next pass that uses the same list.
TickScratch& Scratch()
{
    static TickScratch scratch;
    return scratch;
}

bool IsKind(const Ent* ent, EntType type) { return ent->getEntType() == type; }

}  // namespace

// The tick -------------------------------------------------------------------------------------

int32_t Universe::doSimLockState(int32_t phase)
{
    // Off unless one of the lock test's options was given: one comparison per call.
    if (GSL.state == GLOBAL_SimLock::Off)
        return 0;
    // simulate() calls this with phase 0 before its passes and with phase 1 after them.
    return simLockStep(phase, m_frameCount);
}

void Universe::reloadStrikeGroupFormations()
{
    // The value -1 means that the command line has not been read yet; the answer is then kept, so
    // the option is looked up once.
    if (gHELP_CanFlushformations == -1) {
        int value = 0;
        gHELP_CanFlushformations = CmdLine::Get("flushSGs", value) ? value : 0;
    }
    gHELP_Flushformations = gHELP_CanFlushformations == 1;
    if (!gHELP_Flushformations)
        return;
    // The request is cleared before the work, so one request gives one reload.
    gHELP_Flushformations = false;
    StrikeGroupFormationManager::shutdown();
    StrikeGroupFormationManager::startup();
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    // The manager has been shut down and started again, so every formation pointer held by a group
    // is looked up anew from the stored name CRC. A formation that no longer exists gives a
    // negative index and a null pointer.
    for (auto& entry : m_strikeGroups) {
        StrikeGroup* group = entry.second;
        group->formationsReloaded();
        if (StrikeGroup::FormationGroup* first = group->getGroupWithIndex(0)) {
            const int32_t index = manager->getSGFormationByCRC(first->formationNameCRC);
            group->m_currentFormation = index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : nullptr;
        }
        for (uint32_t g = 0; g < group->getNumGroups(); ++g) {
            StrikeGroup::FormationGroup* fg = group->getGroupWithIndex(g);
            const int32_t index = manager->getSGFormationByCRC(fg->formationNameCRC);
            fg->formation = index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : nullptr;
            fg->changed = true;
        }
        if (StrikeGroup::FormationGroup* first = group->getGroupWithIndex(0))
            group->m_currentFormation = first->formation;
    }
}

// Runs one step of the simulation. The order of the passes matters: multipliers are rebuilt before
// anything reads them, objects are updated before their collisions are sought, and the dying are
// turned into zombies after the passes that report them.
void Universe::simulate()
{
    const float dt = m_timeDelta;
    const SimHooks::Session& session = SimHooks::session();
    if (m_frameCount == 1 && session.localPlayerToComputer != nullptr && CmdLine::Exist("autoAI"))
        session.localPlayerToComputer();
    if (gHELP_Flushformations)
        reloadStrikeGroupFormations();
    doSimLockState(0);
    MemLargePages::Keep();
    m_totalTime += dt;
    spliceNewbornList();
    // These are the zombies of earlier ticks; waiting until here keeps pointers to them usable for
    // the rest of the tick in which they died. The loop relies on the deletion taking the object
    // out of m_zombieList, as nothing here removes it.
    while (!m_zombieList.empty())
        delete m_zombieList[0];
    m_newSleepers.clear();
    Interpolator::nextSimulateFrame(dt);
    updateMultipliersAndAbilities(dt);
    m_HyperspaceManager.update(dt);
    // The step has already been added to the total, so for a total that began at zero the first
    // tick compares dt with itself and skips the solver.
    if (dt < m_totalTime)
        PhysicsEngine::i()->solve(dt);
    // This pause holds back only part of the tick: players, resources, nebulae, dust clouds and
    // missiles stand still, while strike groups, squadrons and weapons below go on.
    if (!m_isNISPaused) {
        for (Player* player : m_players)
            player->update(dt);
        updateResources(dt);
        updateNebula(dt);
        updateDustClouds(dt);
        updateMissiles(dt);
    }
    if (session.cinematicsUpdate != nullptr)
        session.cinematicsUpdate(dt);
    FogOfWar::calculateFog(false);
    SimHooks::drawing().backgroundTick(dt);
    UpdateStrikeGroups(dt);
    UpdateSquadrons(dt);
    updateWeapons(dt);
    updateWeaponFire(dt);
    updateEntCollisions();
    updateWeaponFireCollisions();
    updateAvoidanceCollisions();
    if (!m_isNISPaused)
        updateMisses();
    makeZombies();
    // Compared exactly with 1, so the saga's update does not run during a slow-down or its ramp.
    if (m_pauseWithSpeedRatio == 1.0f && Saga::i() != nullptr)
        Saga::i()->update(dt);
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->RecordFrame(this);
    doSimLockState(1);
}

void Universe::updateMultipliersAndAbilities(float)
{
    // Temporary multipliers last one tick: all are dropped here, then ships, subsystems and
    // nebulae put theirs back.
    MultiplierContainer::cleanAllTemporaryMultipliers();
    // Every ship's abilities of the last tick go before any carrier applies its effects: an
    // effect that reaches other ships must not be wiped by their own reset later in the list.
    Selection& ships = getAwakeEntsOfType(EntType::Ship);
    for (uint32_t i = 0; i < ships.count(); ++i)
        static_cast<Ship*>(ships[i])->removeTemporaryAbilities();
    for (uint32_t i = 0; i < ships.count(); ++i)
        static_cast<Ship*>(ships[i])->applyMultipliersAndAbilities();
    Selection& subsystems = getAwakeEntsOfType(EntType::SubSystem);
    for (uint32_t i = 0; i < subsystems.count(); ++i)
        static_cast<SubSystem*>(subsystems[i])->applyMultipliersAndAbilities();
    NebulaGroupManager::instance()->applyMultipliersAndAbilities();
}

// An update that returns false reports a dying object. It is noted during the walk and only its id
// is queued afterwards, so the lists are not changed here; makeZombies does the removal at the end
// of the tick.
void Universe::updateResources(float dt)
{
    std::vector<Ent*>& dying = Scratch().dying;
    dying.clear();
    for (EntType type : {EntType::Asteroid, EntType::Salvage}) {
        Selection& list = getAwakeEntsOfType(type);
        for (uint32_t i = 0; i < list.count(); ++i) {
            if (!list[i]->update(dt))
                dying.push_back(list[i]);
        }
    }
    for (Ent* ent : dying)
        m_dyingIDs.push_back(ent->getEntID());
}

// The groups are updated before the single nebulae. The result of a nebula's update is not used,
// so this pass never queues one as dying.
void Universe::updateNebula(float dt)
{
    NebulaGroupManager::instance()->update(dt);
    Selection& list = getAwakeEntsOfType(EntType::Nebula);
    for (uint32_t i = 0; i < list.count(); ++i)
        list[i]->update(dt);
}

void Universe::updateDustClouds(float dt)
{
    DustCloudGroupManager::instance()->update(dt);
    Selection& list = getAwakeEntsOfType(EntType::DustCloud);
    for (uint32_t i = 0; i < list.count(); ++i)
        list[i]->update(dt);
}

void Universe::updateMissiles(float dt)
{
    std::vector<Ent*>& dying = Scratch().dying;
    dying.clear();
    Selection& list = getAwakeEntsOfType(EntType::Missile);
    for (uint32_t i = 0; i < list.count(); ++i) {
        if (!list[i]->update(dt))
            dying.push_back(list[i]);
    }
    for (Ent* ent : dying)
        m_dyingIDs.push_back(ent->getEntID());
}

// Runs after the collision passes, unlike updateMissiles. A missile reported by both is queued
// twice, which makeZombies allows for.
void Universe::updateMisses()
{
    std::vector<Ent*>& dying = Scratch().dying;
    dying.clear();
    Selection& list = getAwakeEntsOfType(EntType::Missile);
    for (uint32_t i = 0; i < list.count(); ++i) {
        if (!static_cast<Missile*>(list[i])->updateMisses())
            dying.push_back(list[i]);
    }
    for (Ent* ent : dying)
        m_dyingIDs.push_back(ent->getEntID());
}

void Universe::updateWeapons(float dt)
{
    Selection& ships = getAwakeEntsOfType(EntType::Ship);
    // The count is read again on each turn, so a ship added to the end of the list by a weapon's
    // update is visited too.
    for (uint32_t i = 0; i < ships.count(); ++i)
        static_cast<Ship*>(ships[i])->weaponUpdate(dt);
}

// The result of update has the opposite sense to that in updateMissiles: here true means that the
// object has gone from the list. If the second of three goes, the index stays at 1 and the object
// now in that place is updated next.
void Universe::updateWeaponFire(float dt)
{
    Selection& list = getAwakeEntsOfType(EntType::WeaponFire);
    uint32_t i = 0;
    while (i < list.count()) {
        // An object that removed itself leaves its place to another: judge that one next.
        if (!list[i]->update(dt))
            ++i;
    }
}

void Universe::updateWeaponFireCollisions()
{
    std::vector<Ent*>& copy = Scratch().weaponFire;
    const Selection& list = getAwakeEntsOfType(EntType::WeaponFire);
    // The walk uses a copy so that the list may change while hits are handled; weapon fire added
    // meanwhile waits for the next tick.
    copy.assign(list.begin(), list.end());
    for (Ent* ent : copy)
        static_cast<WeaponFire*>(ent)->PerformCollisionDetection();
}

void Universe::UpdateStrikeGroups(float dt)
{
    for (auto it = m_strikeGroups.begin(); it != m_strikeGroups.end();) {
        if (it->second->update(dt)) {
            ++it;
        } else {
            delete it->second;
            // The iterator to go on with comes from erase, because the one to the erased entry is
            // no longer valid.
            it = m_strikeGroups.erase(it);
        }
    }
}

void Universe::UpdateSquadrons(float dt)
{
    std::vector<Squadron*>& lost = Scratch().lostSquadrons;
    lost.clear();
    // A squadron left without a ship by its update is only noted. It cannot be deleted here,
    // because the walk does not allow a visit to remove the squadron it was given.
    const auto updateOne = [&](Squadron* squadron) {
        squadron->update(dt);
        if (squadron->m_ship != nullptr)
            squadron->updateCustomCode(dt);
        else
            lost.push_back(squadron);
    };
    // Two walks in id order over a flat copy of the map (the map's nodes are scattered in memory);
    // the copy follows squadrons made or removed by an update as the map would.
    // The squadrons and their ships lie far apart on the heap: each walk fetches them a few visits
    // ahead.
    const auto warm = [](Squadron* squadron, int stage) { squadron->warmForUpdate(stage); };
    SquadronOrder::forEach(
        m_squadronIDMap,
        [&](Squadron* squadron) {
            if (squadron->hasFollowers())
                updateOne(squadron);
        },
        warm);
    // The second walk updates only the squadrons that follow another: it fetches the rest no further
    // than what its choice reads. Only a strike group's member follows, so with no strike group
    // alive it would choose none, and a large fleet's squadrons, long gone from the caches after the
    // first walk, are not read again for nothing.
    if (StrikeGroup::anyAlive()) {
        SquadronOrder::forEach(
            m_squadronIDMap,
            [&](Squadron* squadron) {
                // The ship test keeps out squadrons lost in the first walk; without it one could
                // be noted twice and then deleted twice.
                if (squadron->m_ship != nullptr && !squadron->hasFollowers())
                    updateOne(squadron);
            },
            [](Squadron* squadron, int stage) {
                // Stage 0 fetches just what the choice reads, so that the later stages can make
                // the choice cheaply and fetch the rest only for squadrons that will be updated.
                if (stage == 0)
                    squadron->warmForFollowCheck();
                else if (squadron->m_ship != nullptr && !squadron->hasFollowers())
                    squadron->warmForUpdate(stage);
            });
    }
    for (Squadron* squadron : lost) {
        squadron->cleanUpSquadron();
        delete squadron;
    }
    lost.clear();
}

// Works in two rounds: the span's rough pairs are narrowed to real contacts, and only then are the
// callbacks run, so that what a callback does to an object cannot affect the tests of the
// remaining pairs.
void Universe::updateEntCollisions()
{
    TickScratch& scratch = Scratch();
    m_collisionSpan->GarbageCollect();
    scratch.collisionPairs.clear();
    m_collisionSpan->DetectCollisions(scratch.collisionPairs);
    scratch.collisionContacts.clear();
    for (const auto& pair : scratch.collisionPairs) {
        Ent* first = static_cast<Ent*>(pair.first);
        Ent* second = static_cast<Ent*>(pair.second);
        if (first->isGhost() || second->isGhost())
            continue;
        // A missile is put in the primary role whichever side of the pair it is on, so one case
        // serves both orders. The contact stored below still keeps the span's order of first and
        // second.
        Ent* primary = IsKind(second, EntType::Missile) ? second : first;
        Ent* other = primary == second ? first : second;
        vector3 point(0.0f, 0.0f, 0.0f);
        bool contact = false;
        switch (primary->getEntType()) {
        case EntType::Missile: {
            const vector3 oldPosition = primary->getOldPosition();
            // An old position of exactly zero is taken as having none, and the missile makes no
            // contact in this tick.
            if (oldPosition == vector3::zero)
                break;
            // The missile is tested as a segment as long as its movement in this tick, not as a
            // point, so that a fast one can still hit a target thinner than its step.
            const Collision::Segment segment(oldPosition + (other->getPosition() - other->getOldPosition()),
                                             primary->getPosition() - oldPosition);
            if (IsKind(other, EntType::DefenseField)) {
                const Collision::Sphere& sphere = other->getBoundingSphere();
                // A segment that starts inside the field touches it at once, and its start serves
                // as the contact point; otherwise the first intersection with the sphere does.
                if (sphere.Radius * sphere.Radius > (segment.Origin - other->getPosition()).lengthSquared()) {
                    contact = true;
                    point = segment.Origin;
                } else {
                    int count = 0;
                    vector3 points[2];
                    contact = Collision::FindIntersection(segment, sphere, count, points) && count > 0;
                    if (contact)
                        point = points[0];
                }
            } else if (const EntWithMesh* mesh = other->getEntMeshPtr()) {
                // A target without a hierarchy has no shape to test against and is not hit by this
                // pass.
                if (mesh->getHierarchy() != nullptr)
                    contact = mesh->getHierarchy()->DetectCollision(other->getCoordSys(), other->getPosition(), segment,
                                                                    point);
            }
            break;
        }
        case EntType::DustCloud:
            // Two clouds meet by their boxes, but anything else is tested by its own box against
            // the cloud's area-of-effect sphere. The nebula case follows the same rule, and the
            // default case covers a cloud or nebula that comes second in the pair.
            contact = IsKind(other, EntType::DustCloud)
                          ? Collision::Intersect(primary->getOrientedBox(), other->getOrientedBox())
                          : Collision::Intersect(other->getOrientedBox(), primary->GetAOESphere());
            break;
        case EntType::Nebula:
            contact = IsKind(other, EntType::Nebula)
                          ? Collision::Intersect(primary->getOrientedBox(), other->getOrientedBox())
                          : Collision::Intersect(other->getOrientedBox(), primary->GetAOESphere());
            break;
        default:
            contact = IsKind(other, EntType::DustCloud) || IsKind(other, EntType::Nebula)
                          ? Collision::Intersect(primary->getOrientedBox(), other->GetAOESphere())
                          : Collision::Intersect(primary->getOrientedBox(), other->getOrientedBox());
            break;
        }
        if (contact)
            scratch.collisionContacts.push_back(CollisionPair{first, second, point});
    }
    // Only missile contacts carry a real point; for the other kinds it is still (0, 0, 0).
    for (CollisionPair& contact : scratch.collisionContacts) {
        Collision::QV2_Point point{};
        point.Position = contact.point;
        CollisionCallback(contact.first, contact.second, point);
    }
}

void Universe::updateAvoidanceCollisions()
{
    TickScratch& scratch = Scratch();
    if (!m_avoidanceEnabled || m_isNISPaused) {
        // Cleared even when the pass is skipped, so that lastAvoidanceContacts does not go on
        // reporting an earlier tick.
        scratch.avoidanceContacts.clear();
        return;
    }
    m_avoidanceSpan->GarbageCollect();
    scratch.avoidancePairs.clear();
    // Kept for a saved game: a restored one sweeps again from these (see postPostRestore).
    m_sweepCounts.avoidanceBefore[0] = m_avoidanceSpan->CountX();
    m_sweepCounts.avoidanceBefore[1] = m_avoidanceSpan->CountZ();
    // Has to come after the two counts, which record the span as it was before this sweep.
    m_avoidanceSpan->DetectCollisions(scratch.avoidancePairs);
    scratch.avoidanceContacts.clear();
    for (const auto& pair : scratch.avoidancePairs) {
        Ent* first = static_cast<Ent*>(pair.first);
        Ent* second = static_cast<Ent*>(pair.second);
        if (first->isGhost() || second->isGhost())
            continue;
        // The capsule test is the only narrowing here, and no contact point is worked out: the
        // callback gets (0, 0, 0).
        if (Collision::Intersect(first->getAvoidanceCapsule(), second->getAvoidanceCapsule()))
            scratch.avoidanceContacts.push_back(CollisionPair{first, second, vector3(0.0f, 0.0f, 0.0f)});
    }
    for (CollisionPair& contact : scratch.avoidanceContacts) {
        Collision::QV2_Point point{};
        point.Position = contact.point;
        AvoidanceCallback(contact.first, contact.second, point);
    }
}

// The contacts hold plain pointers, and the next simulate() may delete objects among them before
// the list is refilled, so read them before that.
const std::vector<CollisionPair>& Universe::lastCollisionContacts() { return Scratch().collisionContacts; }

const std::vector<CollisionPair>& Universe::lastAvoidanceContacts() { return Scratch().avoidanceContacts; }

// Turns the queued dying objects into zombies, which are unlinked but stay in memory until a later
// simulate() deletes them.
void Universe::makeZombies()
{
    // The size is read again on each turn, so an id queued while another object is being turned is
    // handled in the same pass.
    for (size_t i = 0; i < m_dyingIDs.size(); ++i) {
        Ent* ent = m_dyingIDs[i].getEntPtr();
        // An id may point to nothing any more, or be queued twice; the zombie test keeps an object
        // from entering m_zombieList a second time.
        if (ent == nullptr || ent->isZombie())
            continue;
        ent->makeZombie();
        ent->Unlink();
        ent->setSaveable(false);
        ent->setInRenderList(false);
        m_zombieList.push_back(ent);
    }
    m_dyingIDs.clear();
}
