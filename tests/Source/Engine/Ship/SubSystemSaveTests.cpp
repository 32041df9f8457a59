// A saved game with an armed ship (hull weapons and a fitted subsystem with its own) loads with
// its weapons, locks, subsystem and damage, and goes on as the saved game did.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// An armed type made in code as a loaded game makes its types again: a hull gun and a weapon
// hardpoint whose default pod carries the same gun.
void ArmedType()
{
    // The function runs once for each of the two games in a test, so it registers the gun only
    // when the name is not there yet.
    if (WeaponStatic::Find("SaveGun") == nullptr) {
        auto* gun = new WeaponStatic("SaveGun");
        gun->m_weaponFireName = "Shell";
        gun->m_fireTime = 1.0f;
        gun->m_fireSpeed = 500.0f;
        // The key must equal the name, because weapons refer to their type by that name and Find
        // looks it up here.
        WeaponStatic::m_weaponStatics["SaveGun"] = gun;
    }
    // Each call makes a separate mount record, which the list then owns, so hull and pod share the
    // gun type but not the mount.
    auto mount = [](WeaponStaticInfo& info) {
        auto weapon = std::make_unique<WeaponClassSpecificInfo>();
        weapon->weaponName = "SaveGun";
        weapon->jointName = "J";
        info.weapons.push_back(std::move(weapon));
    };
    // The maximum health of 100 is what the test's damage is worked from: 60 taken leaves 40.
    auto* pod = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, "SAVEPOD", 100.0f));
    pod->subSystemType = SubSystemStatic::SST_Weapon;
    // A record that already has its gun is left alone. A second mount would give the pod two guns,
    // and the test expects one.
    if (pod->weaponInfo.weapons.empty())
        mount(pod->weaponInfo);
    ShipStatic* type = SimKit::flyerRecord("SAVEFRIGATE", 200.0f, 50.0f, 1.0f);
    // The hull gun and the hardpoint are added together, so finding the gun means the hardpoint is
    // there too.
    if (!type->weaponInfo.weapons.empty())
        return;
    mount(type->weaponInfo);
    auto hardPoint = std::make_unique<HardPointStatic>();
    hardPoint->m_type = SubSystemStatic::SST_Weapon;
    hardPoint->m_healthType = HP_DAMAGEABLE;
    // The pod is named by identifier rather than by pointer, so an Identifiers object has to be
    // alive when this runs.
    hardPoint->m_defaultSubSystem = Qv2Identify::GetEntStaticId("SAVEPOD");
    // The default pod is entered in the fitting list by hand, since this record does not pass
    // through the script loader.
    hardPoint->addFittingSubSystem(hardPoint->m_defaultSubSystem);
    type->hardPoints.push_back(std::move(hardPoint));
}

// The name-hash identifiers the application's start-up list brings up (the game app of the kit
// runs without them): hardpoints name their subsystem types by identifier.
struct Identifiers {
    // Start-up and shutdown are tied to a scope. Declared before the GameApp, the object is
    // destroyed after it, so identifiers last as long as the game does.
    Identifiers() { Qv2Identify::Initialize(); }
    ~Identifiers() { Qv2Identify::Shutdown(); }
};

// Finds a ship again after loading, when pointers from the saved game are worthless. It returns
// the first awake ship of the player, passing over ships without an owner, and null if there is
// none.
Ship* OnlyShipOf(int32_t player)
{
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship)) {
        auto* ship = static_cast<Ship*>(ent);
        if (ship->getPlayerOwner() != nullptr && ship->getPlayerOwner()->m_playerIndex == player)
            return ship;
    }
    return nullptr;
}

// The first block plays a game, saves it and records how it continues; the second starts afresh,
// loads the save and must continue identically. Only the two variables declared ahead of the
// blocks pass between them.
TEST(SubSystemSaveTest, ASavedArmedShipResumesWithItsWeaponsAndSubsystem)
{
    std::string save;
    std::vector<uint64_t> after;
    {
        Identifiers identifiers;
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        // The types have to exist before a squadron names them, here and again before the load in
        // the second block.
        ArmedType();
        Ship* frigate = EntFactory::instance()->createSquadron("a", "SAVEFRIGATE", 0, 0)->getLeadShip();
        Ship* enemy = EntFactory::instance()->createSquadron("b", "SAVEFRIGATE", 1, 0)->getLeadShip();
        universe->rouseEnt(frigate);
        enemy->setTransform(vector3(0, 0, 800), matrix3::ident);
        universe->rouseEnt(enemy);
        ASSERT_EQ(frigate->getSubSystems().size(), 1u);
        // The damage leaves the pod at 40 of 100, a value a newly fitted pod would not have, so
        // finding it after loading proves it was restored.
        frigate->getSubSystems()[0]->takeDamage(60.0f, nullptr, 1, Ent::RD_Damage, false);
        app.frameDigests(5);
        // Locked but not fired yet: weapon fire in flight is not part of a saved game so far.
        WeaponTargetInfo info;
        info.reset(enemy, vector3::zero, vector3::zero, enemy->getPosition());
        frigate->fireWeaponsAtTarget(info, Selection());
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        // The reference run: 30 digests taken right after the save, from the very state the save
        // holds. Any frame run between the two would make the comparison below fail.
        after = app.frameDigests(30);
    }
    {
        Identifiers identifiers;
        SimKit::GameApp app(2);
        ArmedType();
        // StartGame is not called in this block; the ships come from the save, while their types
        // come from ArmedType.
        ASSERT_TRUE(SimKit::loadGame(save));
        Ship* frigate = OnlyShipOf(0);
        ASSERT_NE(frigate, nullptr);
        ASSERT_EQ(frigate->getWeapons().size(), 1u) << "made again from the type";
        EXPECT_NE(frigate->getWeapons()[0]->getTarget().getID(), 0u) << "with its lock";
        const std::vector<SubSystem*> subs = frigate->getSubSystems();
        ASSERT_EQ(subs.size(), 1u);
        EXPECT_EQ(subs[0]->getCurrentHealth(), 40.0f);
        EXPECT_EQ(subs[0]->getShip(), frigate) << "fitted again";
        ASSERT_EQ(subs[0]->getWeapons().size(), 1u);
        // The pod's gun must hold its lock as well, as the fire call before the save also reached
        // subsystem weapons.
        EXPECT_NE(subs[0]->getWeapons()[0]->getTarget().getID(), 0u);
        // No frame has been run since the load, so digest by digest this covers the same 30 frames
        // as the reference.
        EXPECT_EQ(app.frameDigests(30), after) << "the loaded game goes on as the saved one did";
    }
    // The weapon registry is static and is not tied to either game's scope, so it is emptied here
    // for the tests that follow.
    WeaponStatic::Clear();
}

// Three guns of the three mount kinds, made in code; they fire nothing (no weapon-fire type), so
// that only the weapons' own state is in flight.
void TriGunType()
{
    const struct {
        const char* name;
        int32_t kind;
    } guns[] = {{"TriFixed", WeaponStatic::Fixed}, {"TriGimbal", WeaponStatic::Gimble}, {"TriTurret", WeaponStatic::AnimatedTurret}};
    for (const auto& g : guns) {
        if (WeaponStatic::Find(g.name) != nullptr)
            continue;
        auto* gun = new WeaponStatic(g.name);
        gun->m_weaponType = g.kind;
        gun->m_fireTime = 1.3f;
        gun->m_range = 3000.0f;
        // All stances get the full 3000, so the stance of a squadron cannot take the enemy, some
        // 860 away, out of range.
        for (float& range : gun->m_stanceRanges)
            range = 3000.0f;
        // A cosine of 0.5 allows 60 degrees to either side of the normal.
        gun->m_cosMaxAngleFromNormal = 0.5f;
        // The azimuth limits span a full circle, and the declination limits of 1.5 radians stop
        // just short of straight up and down.
        gun->m_minAzimuth = -3.14159265f;
        gun->m_maxAzimuth = 3.14159265f;
        gun->m_minDeclination = -1.5f;
        gun->m_maxDeclination = 1.5f;
        // At 0.02 radians a step the turret turns gradually. From the z axis an enemy at x 300, z
        // 800 lies about 0.36 radians aside, or some 18 steps.
        gun->m_azimuthPerStep = 0.02f;
        gun->m_declinationPerStep = 0.02f;
        gun->m_groupingCount = 2;
        gun->m_groupingValue = 0.7f;
        WeaponStatic::m_weaponStatics[g.name] = gun;
    }
    ShipStatic* type = SimKit::flyerRecord("TRIFRIGATE", 200.0f, 50.0f, 1.0f);
    if (!type->weaponInfo.weapons.empty())
        return;
    // The order of the table becomes the weapon order on the ship. The test relies on it when it
    // takes index 2 for the turret.
    for (const auto& g : guns) {
        auto weapon = std::make_unique<WeaponClassSpecificInfo>();
        weapon->weaponName = g.name;
        weapon->jointName = g.name;
        type->weaponInfo.weapons.push_back(std::move(weapon));
    }
}

// Goes further than the digests: a loaded game saved again must give the identical bytes, so
// weapon state that is written but not read back shows up at once.
TEST(SubSystemSaveTest, WeaponsOfEveryMountKindSaveRestoreAndSaveTheSameBytes)
{
    std::string save;
    std::vector<uint64_t> after;
    {
        Identifiers identifiers;
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        TriGunType();
        Ship* frigate = EntFactory::instance()->createSquadron("a", "TRIFRIGATE", 0, 0)->getLeadShip();
        Ship* enemy = EntFactory::instance()->createSquadron("b", "TRIFRIGATE", 1, 0)->getLeadShip();
        universe->rouseEnt(frigate);
        // Off the guns' axis, so the turret turns and the gimbal aims aside.
        enemy->setTransform(vector3(300, 100, 800), matrix3::ident);
        universe->rouseEnt(enemy);
        ASSERT_EQ(frigate->getWeapons().size(), 3u);
        // The lock is renewed before every frame with the enemy's current position, so turning,
        // aiming and grouped fire are all under way when the game is saved.
        for (int frame = 0; frame < 37; ++frame) {
            WeaponTargetInfo info(enemy, vector3::zero, vector3::zero, enemy->getPosition());
            frigate->fireWeaponsAtTarget(info, Selection());
            app.frameDigests(1);
        }
        auto* turret = dynamic_cast<WeaponAnimatedTurret*>(frigate->getWeapons()[2]);
        ASSERT_NE(turret, nullptr);
        EXPECT_NE(turret->m_azimuthOffset, 0.0f) << "the turret has turned";
        // A shot counted in the group or a delay still running is enough; either makes the sum
        // positive.
        EXPECT_GT(frigate->getWeapons()[0]->m_groupingCount + frigate->getWeapons()[0]->m_groupingDelay, 0.0f)
            << "mid-group";
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        after = app.frameDigests(20);
    }
    {
        Identifiers identifiers;
        SimKit::GameApp app(2);
        TriGunType();
        ASSERT_TRUE(SimKit::loadGame(save));
        Ship* frigate = OnlyShipOf(0);
        ASSERT_NE(frigate, nullptr);
        ASSERT_EQ(frigate->getWeapons().size(), 3u);
        // The offset lives in the weapon and not in its type, so a value other than 0 has come
        // from the save.
        EXPECT_NE(dynamic_cast<WeaponAnimatedTurret*>(frigate->getWeapons()[2])->m_azimuthOffset, 0.0f);
        // This has to come before any frame is run, because the digests below advance the game and
        // would change the bytes.
        EXPECT_EQ(SimKit::saveRunningGame(SaveType_Full), save) << "saved again, the same bytes";
        EXPECT_EQ(app.frameDigests(20), after) << "and it goes on as the saved game did";
    }
    WeaponStatic::Clear();
}

}  // namespace
