// The kit's digest of the universe's state.
#include "tests/Support/Sim/SimKitDigest.h"

#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/RotateCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Mathlib/matrix3.h"
#include "tests/Support/Sim/SimKitHash.h"

namespace SimKit {

namespace {

// A gun's live state: cadence, aim, target and mount angles.
void AddWeapons(Fnv& h, const std::vector<Weapon*>& weapons)
{
    // Guns are fed in the order their owner holds them, each one's index ahead of its own fields,
    // so two guns that trade states still change the digest.
    for (const Weapon* w : weapons) {
        h.u32(static_cast<uint32_t>(w->getIndex()));
        h.f32(w->m_timeTillNextFire);
        h.f32(w->m_pauseBeforeFiring);
        h.f32(w->m_groupingDelay);
        h.u32(static_cast<uint32_t>(w->m_groupingCount));
        h.u32(static_cast<uint32_t>(w->m_burstState));
        h.f32(w->m_burstTimer);
        h.f32(w->m_lastFired);
        h.f32(w->m_frustratedTime);
        // Three values share one word: m_isTargeted in the low bits, the lock at 0x100 and enabled
        // at 0x200. A value of 1 on a gun that is locked on and enabled gives 0x301. The two flags
        // stay distinct only while m_isTargeted is below 0x100.
        h.u32(static_cast<uint32_t>(w->m_isTargeted) | (w->m_bLockedOn ? 0x100u : 0u) | (w->m_enabled ? 0x200u : 0u));
        h.u32(w->getTarget().getID());
        h.v3(w->getTargetInfo().m_localPoint);
        h.f32(w->getAzimuthOffset());
        h.f32(w->getDeclinationOffset());
    }
}

// What an object in flight aims at and who fired it.
void AddTarget(Fnv& h, const WeaponTargetInfo& target)
{
    h.u32(target.m_entID.getID());
    h.v3(target.m_localPoint);
    h.v3(target.m_rangeTarget);
}

// Order counts as much as content: the same entities in another order give another digest, so a
// run that only reorders a list still shows up.
void AddList(Fnv& h, const Selection& list)
{
    // The count marks where one list ends and the next begins. Without it, awake {1, 2} with
    // sleeping {3} would feed the same entity data as awake {1} with sleeping {2, 3}; the counts 2
    // and 1 against 1 and 2 tell them apart.
    h.u32(list.count());
    for (const Ent* ent : list) {
        h.u32(ent->getID());
        h.u32(static_cast<uint32_t>(ent->getEntType()));
        h.u32(ent->getDeterministicFlags());
        h.u32(ent->getScriptingFlags());
        h.f32(ent->getCurrentHealth());
        h.v3(ent->getPosition());
        h.v3(ent->getVelocity());
        const matrix3 m = ent->getCoordSys();
        h.add(m.m, sizeof m.m);
        h.v3(ent->getAngularVelocity());
        // Guns, live fire and missiles add their own state (objects without add nothing, so the
        // digests of worlds without weapons stay as they were).
        if (ent->getEntType() == EntType::Ship && !static_cast<const Ship*>(ent)->getWeapons().empty())
            AddWeapons(h, static_cast<const Ship*>(ent)->getWeapons());
        // The type test has to come first: static_cast checks nothing at run time, and && keeps it
        // from being reached for other kinds.
        if (ent->getEntType() == EntType::SubSystem && !static_cast<const SubSystem*>(ent)->getWeapons().empty())
            AddWeapons(h, static_cast<const SubSystem*>(ent)->getWeapons());
        if (ent->getEntType() == EntType::WeaponFire) {
            // Fire of a weapon type (a gun's or a result's); the kit's plain fire has none.
            const auto* fire = dynamic_cast<const WeaponFire*>(ent);
            if (fire != nullptr && fire->getWeaponStatic() != nullptr) {
                h.u32(fire->getOwnerID().getID());
                h.u32(static_cast<uint32_t>(fire->getWeaponOwnerID()));
                h.u32(static_cast<uint32_t>(fire->getAccurate()));
                h.f32(fire->getExpireTime());
            }
            // Stands outside the weapon-static test, so a bullet without one still adds its
            // target.
            if (const auto* bullet = dynamic_cast<const Bullet*>(ent))
                AddTarget(h, bullet->getTarget());
        }
        // A resource's RUs and its slots; a ship's load when it carries any.
        if (const auto* resource = dynamic_cast<const Resource*>(ent)) {
            h.u32(static_cast<uint32_t>(resource->getResourceValue().Raw()));
            // An empty slot is fed as 0 rather than skipped, so a ship's place matters: {7, empty}
            // feeds 7, 0 while {empty, 7} feeds 0, 7.
            for (const Ship* slot : resource->getShipSlots())
                h.u32(slot != nullptr ? slot->getID() : 0);
        }
        if (ent->getEntType() == EntType::Ship && static_cast<const Ship*>(ent)->getResources().Raw() != 0)
            h.u32(static_cast<uint32_t>(static_cast<const Ship*>(ent)->getResources().Raw()));
        // A missile no gun launched (a level's or the kit's) has no launcher or target: nothing to
        // add.
        const auto* missile = dynamic_cast<const Missile*>(ent);
        if (missile != nullptr && missile->getLauncher().getID() != 0) {
            h.u32(missile->getLauncher().getID());
            AddTarget(h, missile->getTarget());
        }
    }
}

}  // namespace

// Each call starts a new hash, so the result covers the present state and carries nothing over
// from earlier ticks. Besides u it reads the global randomStreams. A field added here without a
// condition changes the digest of every world, even one that does not use the feature.
uint64_t digest(Universe& u)
{
    Fnv h;
    AddList(h, u.getAwakeEnts());
    AddList(h, u.getSleepingEnts());
    h.u32(static_cast<uint32_t>(u.getSquadronIDMap().size()));
    for (const auto& entry : u.getSquadronIDMap()) {
        h.u32(entry.first);
        h.u32(entry.second->m_ship != nullptr ? entry.second->m_ship->getID() : 0);
        // The squadron's four command slots: each command's kind and state.
        const Squadron* s = entry.second;
        // Every slot feeds two words, filled or not, in this fixed order, so a command that moves
        // to another slot changes the digest even when its kind and state do not.
        for (const Command* slot : {s->m_pActiveCommand, s->m_pInactiveCommand, s->m_pFrustratedCommand,
                                    s->m_pLatentCommand}) {
            // An empty slot needs a kind value of its own, because commandStateOf returns 0 for
            // null as well as for a command in state 0.
            h.u32(slot != nullptr ? static_cast<uint32_t>(slot->getCommandType()) : 0xFFFFFFFFu);
            h.u32(static_cast<uint32_t>(commandStateOf(slot)));
        }
    }
    h.u32(static_cast<uint32_t>(u.getStrikeGroups().size()));
    for (const auto& entry : u.getStrikeGroups()) {
        h.u32(entry.first);
        // Each group's members (squadron, combat group, follow, flags, station) and combat groups
        // (leader, population, flags). A group without members adds nothing.
        StrikeGroup* group = entry.second;
        // getMemberLast serves as an exclusive bound: a value of 3 visits members 0, 1 and 2.
        for (int32_t i = 0; i < group->getMemberLast(); ++i) {
            const StrikeGroupMember* member = group->getMemberWithIndex(i);
            h.u32(member->squadID);
            // The 16-bit cast keeps a negative follow out of the upper half: group 2 with follow
            // -1 gives 0x0002FFFF, whereas a sign-extended -1 would set every bit and hide the
            // group.
            h.u32(static_cast<uint32_t>(member->group) << 16 | static_cast<uint16_t>(member->follow));
            h.u32(member->m_flags);
            h.v3(member->vectorFromRoot);
        }
        for (int32_t g = 0; g < group->getGroupLast(); ++g) {
            const StrikeGroupGroup* combat = group->getCombatGroup(g);
            // Same packing as for members: leader 3 with a population of 5 gives 0x00030005.
            h.u32(static_cast<uint32_t>(combat->leader) << 16 | static_cast<uint16_t>(combat->curPop));
            h.u32(combat->flags);
            h.f32(combat->popNow);
        }
    }
    h.u32(u.m_frameCount);
    h.f32(u.getTotalTime());
    // Without streams nothing is added, not even a marker. With them, each of the twelve feeds its
    // five state words, 20 bytes, so a draw that moves a stream's state shows here even before it
    // affects an entity.
    if (randomStreams != nullptr) {
        for (int32_t i = 0; i < 12; ++i) {
            uint32_t words[5];
            randomStreams->stream(i).parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
            h.add(words, sizeof words);
        }
        h.u32(randomStreams->m_lastChecksum);
    }
    // The missions' weapon-fire watches, newest first; a world without any digests as before they
    // were kept.
    for (const WeaponFireEvent* watch : u.getWeaponFireEvents()) {
        // A null entry adds nothing, so a list with one digests like the same list without it.
        if (watch == nullptr)
            continue;
        // Ids and the name's characters are fed instead of pointers, whose values can differ
        // between two otherwise equal runs.
        h.u32(watch->m_entFiring.getID());
        h.u32(watch->m_entBeingShot.getID());
        h.add(watch->m_weaponName.data(), watch->m_weaponName.size());
        h.u32(watch->m_eventTriggered ? 1u : 0u);
    }
    return h.value();
}

// The first cast that succeeds decides, so a class derived from another one tested here has to be
// tested before its base.
int32_t commandStateOf(const Command* command)
{
    if (command == nullptr)
        return 0;
    if (const auto* idle = dynamic_cast<const IdleCommand*>(command))
        return idle->m_State;
    if (const auto* dock = dynamic_cast<const DockCommand*>(command))
        return dock->m_dockState;
    if (const auto* launch = dynamic_cast<const LaunchCommand*>(command))
        return launch->m_launchState;
    if (const auto* move = dynamic_cast<const MoveCommand*>(command))
        return move->m_moveState;
    if (const auto* toEnt = dynamic_cast<const MoveToEntCommand*>(command))
        return toEnt->m_State;
    if (const auto* rotate = dynamic_cast<const RotateCommand*>(command))
        return rotate->m_rotateState;
    // Progress is reported through m_current here. A command that is also a MoveCommand never gets
    // this far, as that test comes earlier.
    if (const auto* path = dynamic_cast<const WaypointMoveCommand*>(command))
        return path->m_current;
    if (const auto* jump = dynamic_cast<const HyperSpaceCommand*>(command))
        return jump->m_State;
    if (const auto* away = dynamic_cast<const DeSpawnCommand*>(command))
        return away->m_State;
    if (const auto* gate = dynamic_cast<const FormHyperspaceGateCommand*>(command))
        return gate->m_State;
    // Kinds not tested above share 0, so in the digest only their command type tells them apart.
    return 0;
}

}  // namespace SimKit
