/*
 * Plays eight gunships of two players against each other, all with the same guns, and prints their
 * state in a form that two runs can compare word for word. The constructor registers the weapon,
 * fire and ship types before it starts the game, because the level script places ships by the name
 * of one of them. On each tick the orders point every living ship at an enemy and hand it the
 * whole enemy fleet. Ships are looked up again by squadron name on each call and no ship pointer
 * is kept between ticks, so a ship that is gone just drops out.
 */
#include "tests/Support/Sim/WeaponsFixture.h"

#include <cinttypes>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/WeaponStatic.h"

namespace SimKit {

namespace {

// The squadron names must match kRed and kBlue, and 'wpnf_gunship' must match the record made in
// MakeWeaponsTypes. The start positions keep every enemy within the guns' range of 2600: Red1 at
// (-600, 0, 0) and Blue4 at (600, -100, 1800) are about 2166 apart, and no pair starts farther
// away.
const char* const kWeaponsLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('Red1', 'wpnf_gunship', {-600, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Red2', 'wpnf_gunship', {-200, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Red3', 'wpnf_gunship', {200, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Red4', 'wpnf_gunship', {600, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('Blue1', 'wpnf_gunship', {-600, 100, 1800}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('Blue2', 'wpnf_gunship', {-200, -100, 1800}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('Blue3', 'wpnf_gunship', {200, 100, 1800}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('Blue4', 'wpnf_gunship', {600, -100, 1800}, 1, {0, 180, 0}, 1, 0)\n"
    "end\n";

const char* const kRed[] = {"Red1", "Red2", "Red3", "Red4"};
const char* const kBlue[] = {"Blue1", "Blue2", "Blue3", "Blue4"};

// One row describes one mount on the ship and, on the first use of its name, the weapon type as
// well. Two rows may share a name, as the cannons do.
struct GunDesc {
    const char* name;
    int32_t mount;
    int32_t fire;
    const char* fireName;
    int32_t activation;
    float fireTime;
    vector3 position;
    // Row number in kGuns of the master gun, or -1 for none. A row inserted before a master shifts
    // the number its slave must give.
    int32_t slaveOf;
};

// Every mount kind with every fire kind it is given in the data, and a slave repeating its master
// half a second later.
const GunDesc kGuns[] = {
    {"wpnf_cannon", WeaponStatic::Fixed, WeaponStatic::Bullet, "wpnf_shell", WA_Both, 1.9f, vector3(0, 0, 30), -1},
    {"wpnf_cannon", WeaponStatic::Fixed, WeaponStatic::Bullet, "wpnf_shell", WA_Both, 1.9f, vector3(10, 0, 30), 0},
    {"wpnf_beam", WeaponStatic::Gimble, WeaponStatic::InstantHit, "wpnf_ray", WA_Both, 1.7f, vector3(0, 8, 20), -1},
    {"wpnf_flak", WeaponStatic::AnimatedTurret, WeaponStatic::SphereBurst, "wpnf_burst", WA_Both, 2.3f,
     vector3(0, 10, 0), -1},
    {"wpnf_autogun", WeaponStatic::AnimatedTurret, WeaponStatic::Bullet, "wpnf_slug", WA_Both, 0.7f,
     vector3(0, -10, 0), -1},
    {"wpnf_launcher", WeaponStatic::Fixed, WeaponStatic::Missile, "wpnf_missile", WA_Both, 3.1f, vector3(-10, 0, 20),
     -1},
    {"wpnf_mines", WeaponStatic::Fixed, WeaponStatic::Mine, "wpnf_mine", WA_Dropped, 4.0f, vector3(0, 0, -30), -1},
};

// Builds the type from the row plus values shared by every gun, and enters it under its name once
// it is filled in.
void MakeWeaponType(const GunDesc& gun)
{
    // The second cannon row stops here and shares the first row's type, and so does a later
    // fixture in the same process.
    if (WeaponStatic::Find(gun.name) != nullptr)
        return;
    auto* type = new WeaponStatic(gun.name);
    type->m_weaponType = gun.mount;
    type->m_fireType = gun.fire;
    type->m_weaponFireName = gun.fireName;
    type->m_activation = gun.activation;
    type->m_fireSpeed = 900.0f;
    type->m_range = 2600.0f;
    for (float& range : type->m_stanceRanges)
        range = 2600.0f;
    type->m_lifetime = 4.0f;
    type->m_fireTime = gun.fireTime;
    type->m_useVelocityPred = true;
    // A cosine, so 0.8 stands for an angle of about 37 degrees.
    type->m_cosMaxAngleFromNormal = 0.8f;
    type->m_minAzimuth = -3.1415926f;
    type->m_maxAzimuth = 3.1415926f;
    type->m_minDeclination = -1.2f;
    type->m_maxDeclination = 1.2f;
    type->m_azimuthPerStep = 0.04f;
    type->m_declinationPerStep = 0.03f;
    type->m_speedMultWhenPointingAtTarget = 0.5f;
    type->m_offsetFireTime = 0.5f;
    type->m_frustratedTimeOut = 6.0f;
    type->m_shootAtSecondaries = true;
    // Only this type gets bursts and groups. It is picked by name, so renaming its row in kGuns
    // must be matched here.
    if (std::strcmp(gun.name, "wpnf_autogun") == 0) {
        type->m_burstFireTime = 1.5f;
        type->m_burstWaitTime = 1.0f;
        type->m_groupingCount = 4;
        type->m_groupingValue = 0.6f;
    }
    WeaponStatic::WeaponResult hit;
    hit.type = WeaponStatic::DamageHealth;
    hit.parameter1 = 4.0f;
    hit.parameter2 = 6.0f;
    type->hitResults.push_back(hit);
    WeaponStatic::m_weaponStatics[gun.name] = type;
    // The fire's type (the kit serves its file empty) is loaded before the game, as a level's are.
    if (gun.fire == WeaponStatic::Missile || gun.fire == WeaponStatic::Mine)
        plainRecord(EntType::Missile, gun.fireName, 20.0f, vector3(1.0f, 1.0f, 3.0f));
    // Asked for after the missile and mine records exist. The same fireName serves as the key of
    // both kinds of type.
    kitStaticGet(EntType::WeaponFire, gun.fireName);
}

// May run once per fixture in a process: types are looked up before they are made and the mounts
// are added only to an empty list.
void MakeWeaponsTypes()
{
    for (const GunDesc& gun : kGuns)
        MakeWeaponType(gun);
    ShipStatic* type = flyerRecord("wpnf_gunship", 0.0f, 0.0f, 0.0f, vector3(20.0f, 10.0f, 40.0f));
    type->maxhealth = 1.0e7f;
    // Without this return a second fixture would give the shared ship type fourteen mounts instead
    // of seven.
    if (!type->weaponInfo.weapons.empty())
        return;
    // The mounts go in table order, which is what lets slaveOf, a row number, serve as an index
    // into the weapons.
    for (const GunDesc& gun : kGuns) {
        auto mount = std::make_unique<WeaponClassSpecificInfo>();
        mount->weaponName = gun.name;
        mount->jointName = gun.name;
        mount->position = gun.position;
        mount->muzzleOffset = vector3(0.0f, 0.0f, 2.0f);
        // Both link slots get the same master, and -1 in both leaves the gun on its own.
        mount->slaveLinks[0] = mount->slaveLinks[1] = gun.slaveOf;
        type->weaponInfo.weapons.push_back(std::move(mount));
    }
}

// Collects the lead ships in name order and skips squadrons that are not found or have none. The
// result may be shorter than four, and its indexes are not those of the names: with Red2 gone,
// Red3 is at index 1.
Selection Fleet(const char* const (&names)[4])
{
    Selection ships;
    for (const char* name : names) {
        const Squadron* squadron = namedSquadron(name);
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (ship != nullptr)
            ships.push_back(ship);
    }
    return ships;
}

}  // namespace

WeaponsFixture::WeaponsFixture(const FixturePerturbation& perturbation, const std::string& save)
    : PlayedFixture(perturbation, kPlayers)
{
    // The order matters for a new game and a saved one alike: both go through start, and the
    // script library and the types must be there first.
    LuaLoadLevelLib::Install();
    MakeWeaponsTypes();
    start(levelInMemory("Weapons Fixture", "kit:weaponsfixture.level", kPlayers, &scriptBytes(kWeaponsLevelScript)), save);
}

void WeaponsFixture::Orders(int tick)
{
    // Each fleet fires at the other: every ship at an enemy that changes every 150 ticks, the
    // enemy fleet as the candidates; every 10 seconds the mine droppers drop.
    const Selection red = Fleet(kRed);
    const Selection blue = Fleet(kBlue);
    // Both fleets are gathered before either gets orders, so the second pass works on the same
    // lists as the first.
    for (const auto& [ours, theirs] : {std::pair<const Selection*, const Selection*>{&red, &blue},
                                       std::pair<const Selection*, const Selection*>{&blue, &red}}) {
        // The target index below is taken modulo this count, which must not be zero.
        if (theirs->empty())
            continue;
        for (uint32_t i = 0; i < ours->count(); ++i) {
            auto* ship = static_cast<Ship*>((*ours)[i]);
            // With four enemies, ship 3 aims at enemy 3 up to tick 149 and at (3 + 1) % 4 = 0 from
            // tick 150.
            Ent* target = (*theirs)[(i + static_cast<uint32_t>(tick / 150)) % theirs->count()];
            const WeaponTargetInfo info(target, vector3(0.0f, 0.0f, 10.0f), vector3(0.0f, 0.0f, 1.0f),
                                        target->getPosition());
            ship->fireWeaponsAtTarget(info, *theirs);
            // True at ticks 100, 300, 500 and so on. The list of what was dropped is not used
            // further.
            if (tick % 200 == 100) {
                std::list<Ent*> dropped;
                ship->fireDroppables(ship->getPosition(), dropped);
            }
        }
    }
}

void WeaponsFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    // Walking the names fixes the order of the lines, and a ship that is gone leaves no lines at
    // all.
    for (const auto* names : {&kRed, &kBlue}) {
        for (const char* name : *names) {
            const Squadron* squadron = namedSquadron(name);
            const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
            if (ship == nullptr)
                continue;
            for (const Weapon* w : ship->getWeapons()) {
                // Floats are printed as their bit patterns (1.0 is 3f800000), so a difference in
                // the last bit shows, as does 0.0 against -0.0.
                const auto bits = [](float f) {
                    uint32_t b;
                    std::memcpy(&b, &f, 4);
                    return b;
                };
                std::fprintf(out, "W %d %u %d %08x %08x %08x %d %d %08x %d %d %u %08x %08x\n", tick, ship->getID(),
                             w->getIndex(), bits(w->m_timeTillNextFire), bits(w->m_pauseBeforeFiring),
                             bits(w->m_groupingDelay), w->m_groupingCount, w->m_burstState, bits(w->m_lastFired),
                             static_cast<int>(w->m_isTargeted), w->m_delayPos, w->getTarget().getID(),
                             bits(w->getAzimuthOffset()), bits(w->getDeclinationOffset()));
            }
        }
    }
    // Missiles are counted awake and asleep, weapon fire only awake.
    std::fprintf(out, "F %d %u %u\n", tick, universe->getAwakeEntsOfType(EntType::WeaponFire).count(),
                 universe->getAwakeEntsOfType(EntType::Missile).count() +
                     universe->getSleepingEntsOfType(EntType::Missile).count());
    // Thousands of shots are in flight: their fields every 50th tick (the digest covers every tick).
    if (tick % 50 == 0)
        dumpObjects(out, tick);
}

}  // namespace SimKit
