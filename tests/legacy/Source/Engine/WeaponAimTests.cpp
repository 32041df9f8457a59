// The legacy weapon's aim and shot over the shared target record: the lead point it aims at, the
// range check before a shot, a turret meeting a ship's random target box, the secondaries the
// universe finds around the owner, a missile's or mine's launch, and the tick stepping every
// ship's weapons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundHooks.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

WeaponStatic* AimGunType(const char* name, int32_t kind = WeaponStatic::kFixed)
{
    WeaponStatic* type = WeaponStatic::Register(name);
    type->m_weaponType = kind;
    type->fireTime = 1.0f;
    type->activation = WA_Both;
    type->weaponFireRange = 1000.0f;
    type->weaponFireSpeed = 500.0f;
    return type;
}

WeaponTargetInfo AimAt(Ent* object) { return WeaponTargetInfo(object, vector3::zero, vector3::zero, object->getPosition()); }

class WeaponAimWorld : public ::testing::Test {
protected:
    void SetUp() override { m_world = std::make_unique<SimKit::World>(2); }
    void TearDown() override
    {
        m_world.reset();
        WeaponStatic::Clear();
    }
    std::unique_ptr<SimKit::World> m_world;
};

// Without a lead the aim point is the object's point turned with it; with one it is the point
// where a shot from the gun at the fire speed meets the moving object. A record made without an
// object keeps no vectors.
TEST_F(WeaponAimWorld, TheAimPointIsLedOnlyByAWeaponThatLeadsAndARecordWithoutAnObjectIsEmpty)
{
    SimKit::kitStatic(EntType::Asteroid, "rock");
    auto* rock = SimKit::file(new SimKit::KitBody(EntType::Asteroid, "rock"), vector3(0.0f, 0.0f, 400.0f),
                              vector3(50.0f, 0.0f, 0.0f));
    const WeaponTargetInfo aim(rock, vector3(0.0f, 5.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f), rock->getPosition());
    for (const bool leads : {false, true}) {
        WeaponStatic* type = AimGunType(leads ? "Leading" : "Plain");
        type->useVelocityPred = leads;
        WeaponFixed gun(nullptr, type, nullptr, 0);
        gun.bindData(type, nullptr, nullptr, nullptr);
        const vector3 expected =
            leads ? aim.getWSTargetPositionPredicted(gun.getWSPosition(), 500.0f) : aim.getWSTargetPosition();
        EXPECT_EQ(aim.getWSTargetPosition(gun), expected) << leads;
        EXPECT_EQ(aim.getWSTargetPosition(gun).x > rock->getPosition().x, leads) << leads;
    }
    EXPECT_EQ(aim.getWSTargetPosition(), vector3(0.0f, 5.0f, 400.0f));
    const WeaponTargetInfo none(nullptr, vector3(1.0f, 2.0f, 3.0f), vector3(0.0f, 1.0f, 0.0f), vector3(4.0f, 5.0f, 6.0f));
    EXPECT_FALSE(none.hasTargetObject());
    EXPECT_EQ(none.m_rangeTarget, vector3::zero);
    EXPECT_EQ(none.getWSTargetPosition(), vector3::zero);
}

// A shot needs the weapon's turn and the target within its fire range from the mount; a shot at
// nothing only its turn.
TEST_F(WeaponAimWorld, AGunShootsOnlyOnItsTurnAtATargetWithinItsRange)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    const struct {
        const char* name;
        vector3 at;
        float reload;
        bool target;
        bool shoots;
    } cases[] = {
        {"in range", vector3(0.0f, 0.0f, 900.0f), 0.0f, true, true},
        {"beyond range", vector3(0.0f, 0.0f, 1100.0f), 0.0f, true, false},
        {"reloading", vector3(0.0f, 0.0f, 900.0f), 0.5f, true, false},
        {"at nothing", vector3::zero, 0.0f, false, true},
        {"at nothing, reloading", vector3::zero, 0.5f, false, false},
    };
    for (const auto& c : cases) {
        auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), c.at);
        WeaponStatic* type = AimGunType(c.name);
        type->doLineOfFireCheck = true;
        WeaponFixed gun(nullptr, type, nullptr, 0);
        gun.m_timeTillNextFire = c.reload;
        EXPECT_EQ(gun.canShoot(c.target ? AimAt(hull) : WeaponTargetInfo::zero), c.shoots) << c.name;
    }
}

// The line of fire: a hull of no side halfway to the target blocks a gun that checks it; one of a
// player's side the gun is not on, or a gun that does not check, fires past.
TEST_F(WeaponAimWorld, AHullOfNoSideOnTheLineBlocksAGunThatChecksItsLineOfFire)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* target = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), vector3(0.0f, 0.0f, 900.0f));
    const struct {
        const char* name;
        int32_t blockerOwner;  // -2: no blocker, -1: no side
        bool checks;
        bool shoots;
    } cases[] = {
        {"a clear line", -2, true, true},
        {"an enemy's hull", 1, true, true},
        {"a hull of no side", -1, true, false},
        {"not checked", -1, false, true},
    };
    for (const auto& c : cases) {
        SimKit::KitHull* blocker = nullptr;
        if (c.blockerOwner != -2)
            blocker = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull",
                                                       c.blockerOwner >= 0 ? universe->getPlayer(c.blockerOwner) : nullptr),
                                   vector3(0.0f, 0.0f, 450.0f));
        WeaponStatic* type = AimGunType(c.name);
        type->doLineOfFireCheck = c.checks;
        type->cosMaxAngleFromNorm = 0.9f;
        WeaponFixed gun(nullptr, type, nullptr, 0);
        ASSERT_TRUE(gun.lockOn(AimAt(target), {})) << c.name;
        EXPECT_EQ(gun.canShoot(gun.m_ActualTarget), c.shoots) << c.name;
        if (blocker != nullptr) {
            blocker->makeDead(Ent::RD_Scuttle, 0);
            universe->makeZombies();
        }
    }
}

// The program's data and saves (LegacyDataServices.h), then a world of two players made enemies;
// the world goes first.
struct EnemyFleetsGame {
    explicit EnemyFleetsGame(const std::string& saves) : services(saves)
    {
        for (int32_t i = 0; i < 2; ++i)
            universe->getPlayer(i)->setAllies(static_cast<uint16_t>(1u << i));
    }
    LegacyDataServices services;
    SimKit::World world{2};
};

Ship* PlacedFrigate(int32_t player, const vector3& at)
{
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
    if (type == nullptr)
        return nullptr;
    type->buildData = std::make_unique<BuildQueueStatic>();
    Ship* ship = EntFactory::instance()->createShip("Bastion", player);
    if (ship != nullptr)
        ship->setPosition(at);
    return ship;
}

// The frigate type with a random target box of the middle half of its model's box on each axis
// (whether its ships use it is each case's); null without the type or its model.
ShipStatic* BastionWithMiddleBox()
{
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
    if (type == nullptr || type->hierarchy == nullptr)
        return nullptr;
    type->targetRandomPointXMin = type->targetRandomPointYMin = type->targetRandomPointZMin = -0.5f;
    type->targetRandomPointXMax = type->targetRandomPointYMax = type->targetRandomPointZMax = 0.5f;
    return type;
}

// A turret at rest along +z aiming at a frigate just off its line: with the type's random target
// box the line already meets the box, so the turret is on target at once and turns at its pointing
// speed; without it the turret turns at full speed and is not yet on target.
TEST(LegacyWeaponTurret, ALineThroughAShipsRandomTargetBoxIsOnTargetAndTurnsAtThePointingSpeed)
{
    QvTest::TempDir dir;
    EnemyFleetsGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    ShipStatic* type = BastionWithMiddleBox();
    ASSERT_NE(type, nullptr);
    const vector3 half = type->hierarchy->getRoot()->box.Extents;
    ASSERT_GT(half.x, 0.0f);
    for (const bool box : {true, false}) {
        type->useTargetRandom = box;
        Ship* target = PlacedFrigate(1, vector3(half.x * 0.2f, 0.0f, 300.0f));
        ASSERT_NE(target, nullptr);
        WeaponStatic* gun = AimGunType(box ? "BoxTurret" : "PlainTurret", WeaponStatic::kAnimatedTurret);
        gun->m_minAzimuth = -3.0f;
        gun->m_maxAzimuth = 3.0f;
        gun->m_minDeclination = -1.0f;
        gun->m_maxDeclination = 1.0f;
        gun->m_azimuthPerStep = 0.0001f;
        gun->m_declinationPerStep = 0.0001f;
        gun->speedMultiplierWhenPointingAtTarget = 0.5f;
        WeaponAnimatedTurret turret(nullptr, gun, nullptr, 0);
        turret.bindData(gun, nullptr, nullptr, nullptr);
        // The aim point stays the target's centre: a turret picks its own point only when the
        // record names a new object, and that draws from the target's box (stream 3).
        turret.m_ActualTarget = AimAt(target);
        ASSERT_TRUE(turret.lockOn(AimAt(target), {})) << box;
        turret.shoot(0.1f);
        EXPECT_EQ(turret.m_isTargeted, box) << box;
        EXPECT_NEAR(std::fabs(turret.m_azimuthOffset), box ? 0.00005f : 0.0001f, 1e-7f) << box;
        EXPECT_EQ(turret.segmentMeetsTargetBox(target), box) << box;
    }
}

// The turret's turning sound goes to the view only while it aims at a ship with a random target
// box, and only for a turret that has a sound or one already playing (its handle): the call says
// whether the barrel is on target. A turret that goes silences the sound it keeps.
TEST(LegacyWeaponTurret, TheTurningSoundIsToldOnlyForAShipWithARandomTargetBox)
{
    QvTest::TempDir dir;
    EnemyFleetsGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    ShipStatic* type = BastionWithMiddleBox();
    ASSERT_NE(type, nullptr);
    const vector3 half = type->hierarchy->getRoot()->box.Extents;
    static std::vector<std::string> calls;
    const SimHooks::Sound saved = SimHooks::sound();
    SimHooks::sound().turretTurning = [](uint32_t& emitter, const PatchID&, const vector3&, Ent*, bool onTarget) {
        calls.push_back("turning " + std::to_string(emitter) + (onTarget ? " on" : " off"));
    };
    SimHooks::sound().turretSilenced = [](uint32_t& emitter) {
        calls.push_back("silenced " + std::to_string(emitter));
        emitter = 0;
    };
    const struct {
        const char* name;
        bool box;
        uint32_t playing;
        std::vector<std::string> expected;
    } cases[] = {
        {"a ship with a box, a sound playing", true, 7u, {"turning 7 on", "silenced 7"}},
        {"a ship without a box", false, 7u, {"silenced 7"}},
        {"no sound and none playing", true, 0u, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        type->useTargetRandom = c.box;
        Ship* target = PlacedFrigate(1, vector3(half.x * 0.2f, 0.0f, 300.0f));
        ASSERT_NE(target, nullptr);
        WeaponStatic* gun = AimGunType(c.box ? "SoundBoxTurret" : "SoundPlainTurret", WeaponStatic::kAnimatedTurret);
        gun->m_minAzimuth = -3.0f;
        gun->m_maxAzimuth = 3.0f;
        gun->m_minDeclination = -1.0f;
        gun->m_maxDeclination = 1.0f;
        {
            WeaponAnimatedTurret turret(nullptr, gun, nullptr, 0);
            turret.bindData(gun, nullptr, nullptr, nullptr);
            turret.m_turningSound = c.playing;
            turret.m_ActualTarget = AimAt(target);
            ASSERT_TRUE(turret.lockOn(AimAt(target), {}));
            turret.shoot(0.1f);
        }
        EXPECT_EQ(calls, c.expected);
    }
    SimHooks::sound() = saved;
}

// The sound's turret hooks, as this edition installs them over its sound manager: a turret turning
// towards a target the local player sees fully gets an emitter of its sound at the muzzle, moved
// with the muzzle on the next turn; an unseen target changes nothing; on target, or once the turret
// goes, the emitter is removed and the turret keeps no number.
TEST(LegacyWeaponTurret, TheInstalledSoundHooksKeepATurningSoundAtTheMuzzleUntilOnTarget)
{
    QvTest::TempDir dir;
    EnemyFleetsGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    QvTest::KnownSounds sounds;
    ASSERT_NE(SoundManager::i(), nullptr);
    SoundManager& sound = *SoundManager::i();
    sounds.add("sound/turret/turn", 1.0f, true);
    PatchID patch;
    ASSERT_TRUE(patch.Load("sound/turret/turn"));
    const SimHooks::Sound saved = SimHooks::sound();
    installSoundHooks();
    Ship* target = PlacedFrigate(1, vector3(0.0f, 0.0f, 300.0f));
    ASSERT_NE(target, nullptr);
    const int32_t local = universe->getCurrentPlayer()->getPlayerIndex();
    uint32_t emitter = 0;
    const struct {
        const char* name;
        bool seen, onTarget;
        vector3 muzzle;
        size_t emitters;
        bool keeps;
    } turns[] = {
        {"unseen: nothing", false, false, vector3(1.0f, 0.0f, 0.0f), 0, false},
        {"seen, turning: an emitter at the muzzle", true, false, vector3(1.0f, 2.0f, 3.0f), 1, true},
        {"turning on: the same emitter moved", true, false, vector3(4.0f, 5.0f, 6.0f), 1, true},
        {"unseen again: left as it is", false, false, vector3(7.0f, 8.0f, 9.0f), 1, true},
        {"on target: removed", true, true, vector3(4.0f, 5.0f, 6.0f), 0, false},
        {"seen, turning again: a new emitter", true, false, vector3(0.0f, 1.0f, 0.0f), 1, true},
    };
    vector3 lastPlaced;
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.name);
        target->getVisibility().setLevel(local, turn.seen ? Visibility::kSeen : 0);
        SimHooks::sound().turretTurning(emitter, patch, turn.muzzle, target, turn.onTarget);
        EXPECT_EQ(sound.Emitters().Count(), turn.emitters);
        EXPECT_EQ(emitter != 0, turn.keeps);
        if (!turn.keeps)
            continue;
        if (turn.seen)
            lastPlaced = turn.muzzle;
        const SoundEntityList::Entry* placed = sound.Emitters().Find(soundHooksEmitter(emitter));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->position, lastPlaced);
        EXPECT_EQ(placed->patch, patch);
    }
    SimHooks::sound().turretSilenced(emitter);
    EXPECT_EQ(emitter, 0u);
    EXPECT_EQ(sound.Emitters().Count(), 0u);
    SimHooks::sound().turretSilenced(emitter);
    SimHooks::sound() = saved;
}

// The secondaries around the owner: with its wanted target out of reach a gun that shoots at its
// surroundings takes the first enemy ship its player sees fully within the fire range; not an
// ally, not one unseen or too far, and nothing without the flag.
TEST(LegacyWeaponTargeting, TheSurroundingsGiveAnEnemyShipTheOwnerSeesWithinTheFireRange)
{
    QvTest::TempDir dir;
    EnemyFleetsGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    SimKit::kitMeshStatic(EntType::Ship, "kit_ship")->AttackFamily = 0;
    const struct {
        const char* name;
        int32_t player;
        vector3 at;
        bool seen;
        bool surroundings;
        bool chosen;
    } cases[] = {
        {"a seen enemy", 1, vector3(0.0f, 0.0f, 600.0f), true, true, true},
        {"an unseen enemy", 1, vector3(0.0f, 0.0f, 600.0f), false, true, false},
        {"one of our own", 0, vector3(0.0f, 0.0f, 600.0f), true, true, false},
        {"an enemy beyond range", 1, vector3(0.0f, 0.0f, 1100.0f), true, true, false},
        {"without the flag", 1, vector3(0.0f, 0.0f, 600.0f), true, false, false},
    };
    Ship* owner = PlacedFrigate(0, vector3::zero);
    ASSERT_NE(owner, nullptr);
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    // The wanted target stands behind the gun: out of its cone.
    auto* behind = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), vector3(0.0f, 0.0f, -300.0f));
    // Secondaries are tried on frames where frame + the owner's number is a multiple of 10.
    universe->m_frameCount = 10u - owner->getEntID().getNumberPartOfID() % 10u;
    for (const auto& c : cases) {
        auto* other = SimKit::file(new SimKit::KitHull(EntType::Ship, "kit_ship", universe->getPlayer(c.player)), c.at);
        if (c.seen)
            other->getVisibility().setLevel(0, Visibility::kSeen);
        WeaponStatic* type = AimGunType(c.name);
        type->cosMaxAngleFromNorm = 0.5f;
        type->shootAtSecondaries = true;
        type->shootAtSurroundings = c.surroundings;
        type->trackOutOfArc = false;
        WeaponFixed gun(owner, type, nullptr, 0);
        EXPECT_EQ(gun.target(AimAt(behind), {}), c.chosen) << c.name;
        EXPECT_EQ(gun.m_ActualTarget.getObject() == other, c.chosen) << c.name;
        other->makeDead(Ent::RD_Scuttle, 0);
        universe->makeZombies();
    }
}

// A launch: along the type's axis (first, second or any other: the heading row) at the fire
// speed plus 0.8 of the owner's velocity, not selectable, awake, a mine when fired at nothing;
// without a weapon type nothing is launched.
TEST(LegacyWeaponSpawn, AMissileLeavesAlongItsAxisWithEightTenthsOfTheOwnersVelocity)
{
    QvTest::TempDir dir;
    EnemyFleetsGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    Ship* owner = PlacedFrigate(0, vector3::zero);
    ASSERT_NE(owner, nullptr);
    owner->setVelocity(vector3(10.0f, 0.0f, 20.0f));
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", universe->getPlayer(1)),
                              vector3(0.0f, 0.0f, 500.0f));
    SimKit::kitMeshStatic(EntType::Missile, "kit_dart");
    matrix3 frame = matrix3::ident;
    frame.PutVector3InRow(0, vector3(0.0f, 1.0f, 0.0f));
    frame.PutVector3InRow(1, vector3(-1.0f, 0.0f, 0.0f));
    const struct {
        int32_t axis;
        bool atTarget;
        vector3 direction;
    } cases[] = {
        {1, true, vector3(0.0f, 1.0f, 0.0f)},
        {2, true, vector3(-1.0f, 0.0f, 0.0f)},
        {0, false, vector3(0.0f, 0.0f, 1.0f)},
    };
    for (const auto& c : cases) {
        WeaponStatic* type = AimGunType("Launcher");
        type->weaponFireType = c.atTarget ? WFT_Missile : WFT_Mine;
        type->weaponFireAxis = c.axis;
        type->weaponFireSpeed = 100.0f;
        const vector3 ownerVelocity = owner->getVelocityOfBSPosition(vector3::zero);
        Missile* missile = wfSpawnMissile(owner, owner->getPlayerOwner(), "Fire", type->weaponFireType, "kit_dart",
                                          vector3(0.0f, 0.0f, 10.0f), frame, ownerVelocity, type,
                                          c.atTarget ? AimAt(hull) : WeaponTargetInfo::zero, owner->getPosition());
        ASSERT_NE(missile, nullptr) << c.axis;
        const vector3 v = missile->getVelocity();
        const vector3 expected = c.direction * 100.0f + ownerVelocity * 0.8f;
        EXPECT_NEAR(v.x, expected.x, 1e-4f) << c.axis;
        EXPECT_NEAR(v.y, expected.y, 1e-4f) << c.axis;
        EXPECT_NEAR(v.z, expected.z, 1e-4f) << c.axis;
        EXPECT_TRUE(missile->isLocalFlagSet(Ent::LF_NotSelectable)) << c.axis;
        EXPECT_EQ(missile->isMine(), !c.atTarget) << c.axis;
        EXPECT_EQ(missile->getDamageMultiplier(), owner->getMultiplier(WEAPONDAMAGE)) << c.axis;
        bool awake = false;
        for (const Ent* ent : universe->getAwakeEntsOfType(EntType::Missile))
            awake = awake || ent == missile;
        EXPECT_TRUE(awake) << c.axis;
    }
    // Without a weapon type there is nothing to launch.
    EXPECT_EQ(wfSpawnMissile(owner, owner->getPlayerOwner(), "Fire", WFT_Missile, "kit_dart", vector3::zero,
                             matrix3::ident, vector3::zero, nullptr, AimAt(hull), vector3::zero),
              nullptr);
}

// The tick's weapon step reaches every awake ship's weapons: a reload runs down by the step.
TEST(LegacyWeaponShip, TheUniversesWeaponStepRunsEveryShipsWeaponTimers)
{
    QvTest::TempDir dir;
    EnemyFleetsGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    ASSERT_NE(PlacedFrigate(0, vector3::zero), nullptr);
    // A frigate of a squadron, roused: awake.
    Squadron* squadron = EntFactory::instance()->createSquadron("stepped", "Bastion", 0, 1);
    ASSERT_NE(squadron, nullptr);
    squadron->rouse();
    Ship* frigate = squadron->getFirstShip();
    ASSERT_NE(frigate, nullptr);
    ASSERT_FALSE(frigate->getWeapons().empty());
    for (Weapon* weapon : frigate->getWeapons())
        weapon->m_timeTillNextFire = 1.0f;
    game.world.tick(1);
    for (const Weapon* weapon : frigate->getWeapons())
        EXPECT_FLOAT_EQ(weapon->m_timeTillNextFire, 0.9f) << weapon->getIndex();
}

// ----- The three mount kinds -----

// A gun of a mount kind at the origin, unturned, its rest direction +z: a cone of 60 degrees for
// the fixed and gimbled ones, azimuth within +-0.5 and declination within +-0.3 for the turret, a
// reach of 1000 and turret steps of 0.1 a tick.
std::unique_ptr<Weapon> KindGun(int32_t kind, const char* name)
{
    WeaponStatic* type = AimGunType(name, kind);
    type->cosMaxAngleFromNorm = 0.5f;
    type->m_minAzimuth = -0.5f;
    type->m_maxAzimuth = 0.5f;
    type->m_minDeclination = -0.3f;
    type->m_maxDeclination = 0.3f;
    type->setTurretRates(1.0f, 1.0f);
    std::unique_ptr<Weapon> gun(type->CreateAndBindWeapon(nullptr, 0, nullptr));
    return gun;
}

// A point `distance` away, `azimuth` radians towards +x from +z and `elevation` up.
vector3 Towards(float azimuth, float elevation, float distance)
{
    return vector3(std::sin(azimuth) * std::cos(elevation), std::sin(elevation), std::cos(azimuth) * std::cos(elevation)) *
           distance;
}

// What each kind reaches: the cone mounts by the angle off their barrel, the turret by its limits;
// none beyond the range. A reloading fixed or gimbled gun (not a beam) keeps any target it has; a
// turret never asks its cadence.
TEST_F(WeaponAimWorld, EachMountKindReachesWithinItsOwnLimits)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    const struct {
        const char* name;
        float azimuth, elevation, distance;
        bool reloading;
        bool fixed, gimble, turret;
    } cases[] = {
        {"ahead", 0.0f, 0.0f, 500.0f, false, true, true, true},
        {"20 degrees aside", 0.349f, 0.0f, 500.0f, false, true, true, true},
        {"45 degrees aside", 0.785f, 0.0f, 500.0f, false, true, true, false},
        {"45 degrees to the other side", -0.785f, 0.0f, 500.0f, false, true, true, false},
        {"70 degrees aside", 1.222f, 0.0f, 500.0f, false, false, false, false},
        {"25 degrees up", 0.0f, 0.436f, 500.0f, false, true, true, false},
        {"beyond the range", 0.0f, 0.0f, 1200.0f, false, false, false, false},
        {"70 degrees aside, reloading", 1.222f, 0.0f, 500.0f, true, true, true, false},
        {"ahead, reloading", 0.0f, 0.0f, 500.0f, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr),
                                  Towards(c.azimuth, c.elevation, c.distance));
        const bool expected[3] = {c.fixed, c.gimble, c.turret};
        for (int32_t kind = WeaponStatic::Fixed; kind <= WeaponStatic::AnimatedTurret; ++kind) {
            std::unique_ptr<Weapon> gun = KindGun(kind, "KindGun");
            ASSERT_EQ(gun->mountKind(), kind);
            gun->m_timeTillNextFire = c.reloading ? 0.5f : 0.0f;
            EXPECT_EQ(gun->canReachTarget(AimAt(hull)), expected[kind]) << "kind " << kind;
        }
    }
}

// How each kind points after its aims at a target 0.45 radians aside: the fixed barrel stays along
// its rest direction (on target, inside its cone), the gimbal turns its barrel onto the target at
// once, the turret turns one step an aim and is on target once both turns arrive.
TEST_F(WeaponAimWorld, EachMountKindPointsItsBarrelItsOwnWay)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    const float aside = 0.45f;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), Towards(aside, 0.0f, 600.0f));
    const vector3 toTarget = Towards(aside, 0.0f, 1.0f);
    const struct {
        int32_t kind;
        int aims;
        bool onTarget;
        vector3 heading;
    } cases[] = {
        {WeaponStatic::Fixed, 1, true, vector3(0.0f, 0.0f, 1.0f)},
        {WeaponStatic::Gimble, 1, true, toTarget},
        {WeaponStatic::AnimatedTurret, 1, false, Towards(0.1f, 0.0f, 1.0f)},
        {WeaponStatic::AnimatedTurret, 4, false, Towards(0.4f, 0.0f, 1.0f)},
        {WeaponStatic::AnimatedTurret, 5, true, toTarget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.aims << " aims");
        std::unique_ptr<Weapon> gun = KindGun(c.kind, "PointingGun");
        ASSERT_TRUE(gun->lockOn(AimAt(hull), {}));
        for (int i = 0; i < c.aims; ++i)
            gun->aimAtCurrentTarget();
        EXPECT_EQ(gun->m_isTargeted, c.onTarget);
        vector3 muzzle, heading;
        gun->getWorldSpaceMuzzle(muzzle, heading);
        EXPECT_NEAR(heading.x, c.heading.x, 1e-3f);
        EXPECT_NEAR(heading.y, c.heading.y, 1e-3f);
        EXPECT_NEAR(heading.z, c.heading.z, 1e-3f);
    }
}

// A slave barrel of each kind never chooses a target of its own: when it aims it takes its driver's
// target and aim state, a gimbal its driver's barrel direction too, a turret its driver's angles.
// (It fires at no offset here, so that its cadence lets the cone mounts aim.)
TEST_F(WeaponAimWorld, ASlaveOfEachKindTakesItsDriversAimAndNeverTargetsOnItsOwn)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), Towards(0.3f, 0.1f, 600.0f));
    for (int32_t kind = WeaponStatic::Fixed; kind <= WeaponStatic::AnimatedTurret; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        std::unique_ptr<Weapon> driver = KindGun(kind, "DriverGun");
        std::unique_ptr<Weapon> slave = KindGun(kind, "DriverGun");
        slave->bindData(slave->getStatic(), nullptr, driver.get(), nullptr);
        ASSERT_EQ(slave->getSlaveDriver(), driver.get());
        EXPECT_FALSE(slave->target(AimAt(hull), {})) << "a slave never targets";
        EXPECT_FALSE(slave->m_ActualTarget.hasTargetObject());
        ASSERT_TRUE(driver->lockOn(AimAt(hull), {}));
        for (int i = 0; i < 3; ++i)
            driver->aimAtCurrentTarget();
        slave->aimAtCurrentTarget();
        EXPECT_EQ(slave->m_ActualTarget.m_entID.getID(), hull->getID());
        EXPECT_EQ(slave->m_isTargeted, driver->m_isTargeted);
        EXPECT_EQ(slave->m_bLockedOn, driver->m_bLockedOn);
        EXPECT_EQ(slave->getAzimuthOffset(), driver->getAzimuthOffset());
        EXPECT_EQ(slave->getDeclinationOffset(), driver->getDeclinationOffset());
        vector3 driverMuzzle, driverHeading, slaveMuzzle, slaveHeading;
        driver->getWorldSpaceMuzzle(driverMuzzle, driverHeading);
        slave->getWorldSpaceMuzzle(slaveMuzzle, slaveHeading);
        EXPECT_EQ(slaveHeading.x, driverHeading.x);
        EXPECT_EQ(slaveHeading.y, driverHeading.y);
        EXPECT_EQ(slaveHeading.z, driverHeading.z);
        if (kind == WeaponStatic::AnimatedTurret) {
            EXPECT_NE(driver->getAzimuthOffset(), 0.0f) << "the driver has turned";
        }
    }
}

}  // namespace
