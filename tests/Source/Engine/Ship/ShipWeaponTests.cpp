// A ship's weapons end to end (a frigate defined and modelled by the test, made by the factory, in
// the tick), its weapon queries over hull and subsystems, and the ships attacking it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"

namespace {

using WeaponsKit::StartWeapon;

// Each test writes its type scripts and models first and spawns ships from them afterwards,
// because a ship's weapons are set up from those files. The weapon calls are then made directly on
// the ship: a fire call sets locks at once, while shots leave and timers run down inside
// world.tick(). Player 0 owns the ship under test and player 2 is its enemy; an unlocked weapon
// reports target id 0. The timer checks rest on a step of 0.05 s, so 40 ticks are 2 s and 201
// ticks just pass 10 s.
class ShipWeaponTest : public WeaponsKit::World {
protected:
    // TESTFRIGATE: a gun on joint J with a slave (JSlave, JSlave2, no JSlave1), a gun that waits
    // for code red, a healing gun, and a weapon hardpoint whose default turret carries a gun.
    void DefineFrigate()
    {
        Write("Scripts/WeaponFire/Shell/Shell.wf", "bulletfx = 'shell'\n");
        Write("Scripts/WeaponFire/Beam/Beam.wf", "bulletfx = 'beam'\n");
        // The four guns have the distinct ranges 1000, 1500, 300 and 2000, so a range query's
        // answer tells which gun supplied it. The last argument makes the gun wait for code red.
        Write("Weapon/FrigateGun/FrigateGun.wepn", StartWeapon("Shell", 1.0f, 1000.0f, false));
        Write("Weapon/RedGun/RedGun.wepn", StartWeapon("Shell", 1.0f, 1500.0f, true));
        // The negative amounts turn a damage result into healing. This result, not the weapon's
        // name, sets the gun apart from the others in the fire and range calls.
        Write("Weapon/Healer/Healer.wepn", StartWeapon("Beam", 1.0f, 300.0f, false) +
                                               "AddWeaponResult(nil, 'Hit', 'DamageHealth', 'Target', -10, -10)\n");
        // Its range is the longest of all, so a maximum of 2000 proves that a query has gone past
        // the hull to the subsystem's weapon.
        Write("Weapon/PodGun/PodGun.wepn", StartWeapon("Shell", 1.0f, 2000.0f, false));
        Model("Subsystem/TurretPod/TurretPod.pmx", {{"G_Position", vector3::zero}});
        Write("Subsystem/TurretPod/TurretPod.subs", "p = StartSubSystemConfig()\nLoadModel(p)\np.type = 'Weapon'\n"
                                                    "p.maxhealth = 100\nStartSubSystemWeaponConfig(p, 'PodGun', 'G')\n");
        // Slave joints are followed by number and the search ends at the first gap. JSlave gives
        // the gun a slave, but with JSlave1 absent JSlave2 gives none, so three configured guns
        // become four hull weapons. Adding a JSlave1 would shift the indices and ids the tests
        // use.
        Model("Ship/TESTFRIGATE/TESTFRIGATE.pmx", {{"J_Position", vector3(0, 0, 10)},
                                                    {"JSlave_Position", vector3(5, 0, 10)},
                                                    {"JSlave2_Position", vector3(-5, 0, 10)},
                                                    {"R_Position", vector3(0, 5, 0)},
                                                    {"H_Position", vector3(0, -5, 0)},
                                                    {"HP_Position", vector3(0, 10, 0)}});
        // The configuration order fixes the hull indices: FrigateGun 0, its slave 1, RedGun 2,
        // Healer 3. The hardpoint is declared 'System', yet it counts as a weapon hardpoint
        // through the type of its default TurretPod.
        Write("Ship/TESTFRIGATE/TESTFRIGATE.ship",
              "s = StartShipConfig()\nLoadModel(s)\ns.maxhealth = 5000\n"
              "StartShipWeaponConfig(s, 'FrigateGun', 'J', 'Fire')\n"
              "StartShipWeaponConfig(s, 'RedGun', 'R', '')\n"
              "StartShipWeaponConfig(s, 'Healer', 'H', '')\n"
              "StartShipHardPointConfig(s, 'Turret', 'HP', 'System', 'Generic', 'Damageable', 'TurretPod')\n");
        Plain("TARGET");
    }
};

// Follows one engagement in order: fitting, queries, locks before and after code red, the shots of
// one tick, reloading and the flush. Later steps rely on the locks the earlier ones left.
TEST_F(ShipWeaponTest, TheFrigateFitsItsTurretAndFiresThroughTheTick)
{
    DefineFrigate();
    Ship* frigate = Spawn("TESTFRIGATE", vector3::zero, 0);
    ASSERT_NE(frigate, nullptr);
    // At 500 the enemy is within the 1000, 1500 and 2000 of the three damaging guns, so a missing
    // lock on RedGun below is not a matter of range.
    Ship* enemy = Spawn("TARGET", vector3(0, 0, 500), 2);
    ASSERT_NE(enemy, nullptr);

    // Hull weapons in the type's order (the slave after its master), then the turret's.
    ASSERT_EQ(frigate->getWeapons().size(), 4u);
    EXPECT_EQ(frigate->getWeapons()[0]->getName(), "FrigateGun");
    EXPECT_EQ(frigate->getWeapons()[1]->getInfo()->jointName, "JSlave");
    // A slave names its master by index in the hull list; 0 is the FrigateGun on joint J.
    EXPECT_EQ(frigate->getWeapons()[1]->getInfo()->slaveLinks[0], 0);
    const std::vector<SubSystem*> turrets = frigate->getWeaponSubSystems();
    ASSERT_EQ(turrets.size(), 1u) << "the default subsystem makes its hardpoint a weapon hardpoint";
    SubSystem* turret = turrets[0];
    EXPECT_EQ(turret->getState(), SubSystem::SS_Active) << "no Deploy animation: active at once";
    EXPECT_EQ(turret->getHardPoint()->getShip(), frigate);
    // The lookup ignores case, since "podgun" finds PodGun. No hull weapon has that name, so the
    // search goes on into the subsystems.
    EXPECT_EQ(frigate->getWeaponWithName("podgun"), turret->getWeapons()[0]) << "hull first, then subsystems";
    // Ids run over the hull list from 0, so the last of four weapons is 3 and the next id gives
    // null, although the turret's gun exists.
    EXPECT_EQ(frigate->getWeaponWithID(3)->getName(), "Healer");
    EXPECT_EQ(frigate->getWeaponWithID(4), nullptr) << "subsystems are not searched by id";
    // With false the healer counts along with the guns: the maximum 2000 comes from the PodGun and
    // the minimum 300 from the Healer. With true the healer alone is asked.
    EXPECT_FLOAT_EQ(frigate->getMaxActiveWeaponRange(false), 2000.0f);
    EXPECT_FLOAT_EQ(frigate->getMinActiveWeaponRange(false), 300.0f);
    EXPECT_FLOAT_EQ(frigate->getMaxActiveWeaponRange(true), 300.0f) << "only the healer";
    // Four hull weapons, the slave counted on its own, and the turret's gun make five.
    EXPECT_EQ(frigate->getNumberOfWeaponsWithActivation(WA_Both), 5);

    WeaponTargetInfo info;
    info.reset(enemy, vector3::zero, vector3::zero, enemy->getPosition());
    Selection targets;
    targets.push_back(enemy);
    // This first call is made without code green set. It locks the guns that are free to fire but
    // leaves the ship out of code red, so RedGun gets no target.
    frigate->fireWeaponsAtTarget(info, targets);
    EXPECT_FALSE(frigate->getMadState()->getState(MADSTATE_CodeRed));
    EXPECT_EQ(frigate->getWeaponWithName("RedGun")->getTarget().getID(), 0u) << "held until code red";
    EXPECT_EQ(frigate->getWeaponWithName("Healer")->getTarget().getID(), 0u) << "healing weapons are skipped";
    EXPECT_EQ(frigate->getWeapons()[0]->getTarget().getID(), enemy->getID());
    EXPECT_EQ(frigate->getWeapons()[1]->getSlaveDriver(), frigate->getWeapons()[0]);
    EXPECT_EQ(frigate->getWeapons()[1]->getTarget().getID(), enemy->getID()) << "the slave takes its master's target";
    EXPECT_EQ(turret->getWeapons()[0]->getTarget().getID(), enemy->getID()) << "then the turret's";
    // The attacked player is noted by the fire call itself; no tick has run yet.
    EXPECT_TRUE(frigate->isAttackingPlayer(2));
    EXPECT_TRUE(frigate->isAttacking());

    // From code green the same fire call both raises code red and locks RedGun, so no second call
    // is needed to bring the waiting gun in.
    frigate->getMadState()->setState(MADSTATE_CodeGreen);
    frigate->fireWeaponsAtTarget(info, targets);
    EXPECT_TRUE(frigate->getMadState()->getState(MADSTATE_CodeRed)) << "the guns come out";
    EXPECT_EQ(frigate->getWeaponWithName("RedGun")->getTarget().getID(), enemy->getID());

    // Shots are counted as a difference from this number, so shells already awake do not matter.
    // It has to be read before the tick, as the tick is what turns locks into shots.
    const size_t before = universe->getAwakeEntsOfType(EntType::WeaponFire).size();
    world.tick();
    EXPECT_TRUE(frigate->weaponsFiredLastTurn());
    // Four locked weapons fire: the gun, its slave, the red gun and the turret's gun.
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::WeaponFire).size(), before + 4);
    // One tick is 0.05 s against a fire time of 1 s, so the guns keep their locks but cannot fire
    // again. The fired flag thus speaks of the last turn alone.
    world.tick();
    EXPECT_FALSE(frigate->weaponsFiredLastTurn()) << "reloading for a second";

    // The flush reaches the weapons of subsystems as well as the hull's.
    frigate->flushWeaponTargets();
    EXPECT_EQ(frigate->getWeapons()[0]->getTarget().getID(), 0u);
    EXPECT_EQ(turret->getWeapons()[0]->getTarget().getID(), 0u);
}

// Checks what keeps a weapon from locking: the ship's targeting ability, the weapon's own enabled
// flag, its range, and its kind in the healing call.
TEST_F(ShipWeaponTest, DisabledTargetingAndDisabledWeaponsDoNotLock)
{
    DefineFrigate();
    Ship* frigate = Spawn("TESTFRIGATE", vector3::zero, 0);
    Ship* enemy = Spawn("TARGET", vector3(0, 0, 500), 2);
    ASSERT_NE(frigate, nullptr);
    WeaponTargetInfo info;
    info.reset(enemy, vector3::zero, vector3::zero, enemy->getPosition());
    // The selection stays empty throughout. The target comes from the info, as the healer's lock
    // at the end shows.
    Selection targets;
    frigate->setAbilityActive(AB_Targeting, false);
    frigate->fireWeaponsAtTarget(info, targets);
    EXPECT_EQ(frigate->getWeapons()[0]->getTarget().getID(), 0u);
    // Targeting has to be on again before the next part, or the healer's missing lock at 500 would
    // prove nothing about its range.
    frigate->setAbilityActive(AB_Targeting, true);

    // Names are matched without regard to case. The slave carries its master's weapon name, so one
    // call switches off both.
    frigate->setEnableDisableWeapon("FRIGATEGUN", false);
    EXPECT_FALSE(frigate->getWeapons()[0]->m_enabled);
    EXPECT_FALSE(frigate->getWeapons()[1]->m_enabled) << "every weapon of the name";
    // The call also reaches the turret's gun. With the 1000 and the 2000 gone, RedGun's 1500 is
    // the longest left; it counts although it is still waiting for code red.
    frigate->setEnableDisableWeapon("podGun", false);
    EXPECT_FLOAT_EQ(frigate->getMaxActiveWeaponRange(false), 1500.0f) << "disabled weapons have no range";

    frigate->fireHealingWeaponsAtTarget(info, targets);
    EXPECT_EQ(frigate->getWeaponWithName("Healer")->getTarget().getID(), 0u) << "out of the healer's 300";
    // A ship of the frigate's own player at 200, inside the healer's 300. The info must be reset
    // to it, since it still describes the enemy.
    Ship* near = Spawn("TARGET", vector3(0, 0, 200), 0);
    ASSERT_NE(near, nullptr);
    info.reset(near, vector3::zero, vector3::zero, near->getPosition());
    frigate->fireHealingWeaponsAtTarget(info, targets);
    EXPECT_EQ(frigate->getWeaponWithName("Healer")->getTarget().getID(), near->getID());
    // Index 2 is RedGun, which is still enabled and reaches 200 easily, so its missing lock is due
    // to the kind of call.
    EXPECT_EQ(frigate->getWeapons()[2]->getTarget().getID(), 0u) << "only healing weapons";
}

// A ship's current activation picks the weapons that count, and the stance scales their range. The
// activation is changed first by an ability and then by the active command.
TEST_F(ShipWeaponTest, RangesFollowTheActivationAndTheStance)
{
    // The three factors belong to stances 0, 1 and 2, so 1000 becomes 1000, 800 and 500. Special
    // sets no factors and keeps its 3000 in stance 2.
    Write("Weapon/Main/Main.wepn", StartWeapon("Shell", 1.0f, 1000.0f, false, "Normal Only") +
                                       "setRangeByStance(nil, 1, 0.8, 0.5)\n");
    Write("Weapon/Special/Special.wepn", StartWeapon("Shell", 4.0f, 3000.0f, false, "Special Attack"));
    Model("Ship/GUNSHIP/GUNSHIP.pmx", {{"A_Position", vector3::zero}, {"B_Position", vector3::zero}});
    Write("Ship/GUNSHIP/GUNSHIP.ship", "s = StartShipConfig()\nLoadModel(s)\n"
                                       "StartShipWeaponConfig(s, 'Main', 'A', '')\nStartShipWeaponConfig(s, 'Special', 'B', '')\n");
    Plain("BARE");
    Ship* ship = Spawn("GUNSHIP", vector3::zero);
    ASSERT_NE(ship, nullptr);
    Squadron* squadron = ship->getSquadron();
    struct Case {
        uint32_t stance;
        bool specialInNormal;
        float expected;
    };
    const Case cases[] = {{0, false, 1000.0f}, {1, false, 800.0f}, {2, false, 500.0f}, {2, true, 3000.0f}};
    for (const Case& c : cases) {
        // The stance occupies bits 8 to 11 of the tactics word. The mask clears those bits and
        // keeps the rest; stance 2, for example, is stored as 0x200.
        squadron->m_tactics = (squadron->m_tactics & ~0xF00u) | (c.stance << 8);
        // Drops the ability a previous case may have given, so a case does not depend on its place
        // in the table.
        ship->removeTemporaryAbilities();
        if (c.specialInNormal)
            ship->modifierAbility(AB_UseSpecialWeaponsInNormalAttack, true);
        EXPECT_EQ(ship->getWeaponActivation(), c.specialInNormal ? WA_SpecialAttack : WA_Normal);
        // Weapons of the other activation are left out: in normal use the answer is at most 1000
        // although a 3000 gun is fitted.
        EXPECT_FLOAT_EQ(ship->getMaxActiveWeaponRange(false), c.expected) << c.stance;
    }
    // With the ability gone, a special activation can come from the attack command alone.
    ship->removeTemporaryAbilities();
    auto* attack = new AttackCommand(squadron, Selection(), Command::CO_Order, false, false, vector3::zero, false);
    attack->m_specialAttack = true;
    squadron->setActiveCommand(attack);
    EXPECT_EQ(ship->getWeaponActivation(), WA_SpecialAttack) << "the active command's activation";
    EXPECT_EQ(ship->getSpecialAttackWeapon()->getName(), "Special");
    EXPECT_EQ(ship->getNumberOfWeaponsWithActivation(WA_SpecialAttack), 1);

    Ship* bare = Spawn("BARE", vector3::zero);
    ASSERT_NE(bare, nullptr);
    // Without weapons the queries return 0 as the maximum and FLT_MAX as the minimum. A caller
    // must not take that minimum for a real range.
    EXPECT_EQ(bare->getMaxActiveWeaponRange(false), 0.0f);
    EXPECT_EQ(bare->getMinActiveWeaponRange(false), FLT_MAX);
    EXPECT_EQ(bare->getSpecialAttackWeapon(), nullptr);
    EXPECT_EQ(bare->getSpecialAttackIndex(), -1) << "no attack data";
}

// Covers who gets onto the attacker list, which event each attack publishes by its angle, and how
// the list runs out or is purged.
TEST_F(ShipWeaponTest, AttackersByAngleAllianceAndTime)
{
    Plain("TARGET");
    Plain("RAIDER");
    Plain("TRAITOR", "s.canAttackAllies = 1\n");
    // Players 0 and 1 ally the way the game does: each side offers, the second offer forms it.
    Alliance::instance()->setAlliance(0, 1);
    Alliance::instance()->setAlliance(1, 0);
    ASSERT_TRUE(Alliance::isAllied(0, 1)) << "players 0 and 1 are allies";
    ASSERT_FALSE(Alliance::isAllied(0, 2));
    Ship* ship = Spawn("TARGET", vector3::zero, 0);
    ASSERT_NE(ship, nullptr);
    // Made after the ship is spawned, the log collects the combat events of the attacks that
    // follow.
    WeaponsKit::EventLog events;

    struct Case {
        vector3 from;
        int32_t player;
        const char* type;
        std::vector<int32_t> events;  // combat sub-kinds published
        size_t attackers;             // the list afterwards
    };
    // The angle is 0.7 radians from the z axis, which is the ship's heading; sine and cosine place
    // the attacker 100 away like the others.
    const float s = std::sin(0.7f), c = std::cos(0.7f);  // 40 degrees off the heading
    const Case cases[] = {
        {vector3(0, 0, 100), 2, "RAIDER", {4}, 1},            // ahead: the first attacker only
        {vector3(100 * s, 0, 100 * c), 2, "RAIDER", {}, 2},   // 40 degrees: neither side nor rear
        {vector3(100, 0, 0), 2, "RAIDER", {11}, 3},          // from the side
        {vector3(0, 0, -100), 2, "RAIDER", {10}, 4},         // from behind
        {vector3(0, 0, 100), 1, "RAIDER", {}, 4},            // an ally is ignored
        {vector3(0, 0, -100), 1, "TRAITOR", {10}, 5},        // unless its type may attack allies
        {vector3(0, 0, 100), 0, "RAIDER", {}, 5},            // the same owner is ignored
    };
    // The cases build on one another, because the list is not emptied between them: each expected
    // size includes earlier attackers. Kind 4 appears just once since only the first attacker
    // finds the list empty. Reordering the table changes the expected values.
    for (const Case& k : cases) {
        // Events are cleared per case, while the attacker list is kept.
        events.combat.clear();
        Ship* attacker = Spawn(k.type, k.from, k.player);
        ASSERT_NE(attacker, nullptr);
        ship->addAttacker(attacker);
        EXPECT_EQ(events.combat, k.events) << k.from.x << " " << k.from.z << " player " << k.player;
        EXPECT_EQ(ship->getShipsAttacking().size(), k.attackers);
    }
    EXPECT_TRUE(ship->isBeingAttacked());
    EXPECT_EQ(ship->getShipsAttackingUpdateTime(), 10.0f);
    // 40 ticks take 2 s from the 10 s. The comparison has a tolerance because the timer is worked
    // down in floating-point steps.
    world.tick(40);
    EXPECT_NEAR(ship->getShipsAttackingUpdateTime(), 8.0f, 1e-4f);
    ship->addAttacker(Spawn("RAIDER", vector3(0, 0, 50), 2));
    EXPECT_EQ(ship->getShipsAttackingUpdateTime(), 10.0f) << "each attack restarts the timer";
    // 200 ticks are exactly 10 s; one more makes sure the timer has run out despite rounding.
    world.tick(201);
    EXPECT_FALSE(ship->isBeingAttacked()) << "the list is emptied when the time runs out";

    // The allies-can-attack flag of the attacked type lets an ally's attack count too.
    ship->addAttacker(Spawn("RAIDER", vector3(0, 0, 50), 1));
    EXPECT_FALSE(ship->isBeingAttacked());
    // The flag sits in the type record, not in this ship, so it holds for the ships of type
    // TARGET. It is the attacked side's counterpart to the attacker's canAttackAllies.
    const_cast<ShipStatic*>(ship->getShipStatic())->alliesCanAttack = true;
    ship->addAttacker(Spawn("RAIDER", vector3(0, 0, 50), 1));
    EXPECT_TRUE(ship->isBeingAttacked());
    // The purge goes by alliance alone: the ally leaves the list although alliesCanAttack is still
    // set.
    ship->purgeFriendliesFromAttackingList();
    EXPECT_FALSE(ship->isBeingAttacked()) << "the purge keeps enemies only";
}

// Three small records a ship keeps about its own fighting: whom it attacks, how often its line of
// fire was blocked, and the damage it has done.
TEST_F(ShipWeaponTest, AttackedPlayersBlockedShotsAndDamageDone)
{
    Plain("TARGET");
    Ship* ship = Spawn("TARGET", vector3::zero, 0);
    ASSERT_NE(ship, nullptr);
    // An index outside the game's players is not recorded as an attacked player, but the call
    // still starts the battle state.
    ship->attackingPlayer(7);
    EXPECT_FALSE(ship->isAttackingPlayer(7)) << "not a player of this game";
    EXPECT_TRUE(ship->isAttacking()) << "but the ship is in battle";
    ship->attackingPlayer(2);
    EXPECT_TRUE(ship->isAttackingPlayer(2));
    EXPECT_FALSE(ship->isAttackingPlayer(1));
    world.tick(201);
    EXPECT_FALSE(ship->isAttackingPlayer(2)) << "after the 10 s battle time-out";
    EXPECT_FALSE(ship->isAttacking());

    // The limit is strict: 15 blocked shots do not raise the flag and the 16th does. A single
    // clear shot then lowers it again.
    for (int i = 0; i < 15; ++i)
        ship->registerBlockedLineOfFire();
    EXPECT_FALSE(ship->blockedLineOfFire()) << "15 is not above the limit";
    ship->registerBlockedLineOfFire();
    EXPECT_TRUE(ship->blockedLineOfFire());
    ship->registerClearLineOfFire();
    EXPECT_FALSE(ship->blockedLineOfFire());
    ship->shipDidDamage(12.5f);
    EXPECT_EQ(ship->getDamageDone(), 12.5f);
}

}  // namespace
