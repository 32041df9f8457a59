// The legacy weapon: its type's stored steps, its fire timers and bursts over ticks, a following
// barrel's offset, targeting with secondaries and out of arc, the accuracy roll and an inaccurate
// bullet's scatter on a fixed weapon stream, a weapon's shot skipped on bad data, the gun joints'
// recoil, the animation-gated weapons, the gun animators a frigate makes from its gun bindings, and
// a frigate's weapons and gun animators through a save, a load in a fresh process and a second save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MadStateNames.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// A weapon type of the test's, made in code under its own name and removed with the registry.
WeaponStatic* TestType(const char* name, float fireTime, int32_t activation = WA_Normal)
{
    WeaponStatic* type = WeaponStatic::Register(name);
    type->fireTime = fireTime;
    type->activation = activation;
    type->weaponFireRange = 1000.0f;
    type->weaponFireSpeed = 500.0f;
    return type;
}

// A world whose streams the weapons draw from.
class WeaponWorld : public ::testing::Test {
protected:
    void SetUp() override { m_world = std::make_unique<SimKit::World>(2); }
    void TearDown() override
    {
        m_world.reset();
        WeaponStatic::Clear();
    }
    RandomStream& weaponStream() { return randomStreams->stream(5); }

    std::unique_ptr<SimKit::World> m_world;
};

TEST(LegacyWeaponStatic, TurretRatesAreKeptPerStepAndMountWordsNameTheirKind)
{
    WeaponStatic type("Turret");
    type.setTurretRates(90.0f, 45.0f);
    EXPECT_FLOAT_EQ(type.m_azimuthPerStep, 9.0f);
    EXPECT_FLOAT_EQ(type.m_declinationPerStep, 4.5f);
    EXPECT_TRUE(type.trackOutOfArc);
    const struct {
        const char* word;
        int32_t kind;
    } words[] = {{"Fixed", 0}, {"Gimble", 1}, {"AnimatedTurret", 2}, {"Turret", 0}, {"", 0}, {"gimble", 0}};
    for (const auto& w : words)
        EXPECT_EQ(WeaponStatic::TypeFromName(w.word), w.kind) << w.word;
}

// A weapon type's damage a second: the mean of each DamageHealth row on the target, and the rating
// of the weapon each SpawnWeaponFire row on the target fires, times the shots a second (one per
// fire time; in bursts the whole shots of a burst over the burst and its wait; 1 without a fire
// time); nothing for dropped weapons or rows on the shooter; a self-spawning chain ends.
TEST(LegacyWeaponStatic, TheDamageRatingIsTheTargetRowsMeanDamageTimesTheShotsASecond)
{
    using R = WeaponStatic::WeaponResult;
    const R hit20{WeaponStatic::DamageHealth, WeaponStatic::Target, 10.0f, 30.0f, ""};
    const R onOwner{WeaponStatic::DamageHealth, WeaponStatic::Owner, 100.0f, 100.0f, ""};
    const R push{WeaponStatic::Push, WeaponStatic::Target, 50.0f, 50.0f, ""};
    // "Shard": 5 a shot, two shots a second: 10 a second.
    WeaponStatic* shard = WeaponStatic::Register("RatingShard");
    shard->fireTime = 0.5f;
    shard->hitResults = {R{WeaponStatic::DamageHealth, WeaponStatic::Target, 5.0f, 5.0f, ""}};
    const struct {
        const char* name;
        float fireTime, burstFireTime, burstWaitTime;
        int32_t activation;
        std::vector<R> rows;
        float shots, rating;
    } cases[] = {
        {"one row, a shot a half second", 0.5f, 0.0f, 0.0f, WA_Normal, {hit20}, 2.0f, 40.0f},
        {"two rows and ones on the shooter or pushing", 0.25f, 0.0f, 0.0f, WA_Both, {hit20, onOwner, push, hit20},
         4.0f, 160.0f},
        {"no fire time", 0.0f, 0.0f, 0.0f, WA_SpecialAttack, {hit20}, 1.0f, 20.0f},
        // 2.5 / 1 gives two whole shots a burst; a burst and its wait last 4 s.
        {"in bursts", 1.0f, 2.5f, 1.5f, WA_Normal, {hit20}, 0.5f, 10.0f},
        {"dropped", 0.5f, 0.0f, 0.0f, WA_Dropped, {hit20}, 2.0f, 0.0f},
        {"firing the shard", 1.0f, 0.0f, 0.0f,
         WA_Normal, {R{WeaponStatic::SpawnWeaponFire, WeaponStatic::Target, 0.0f, 0.0f, "RatingShard"}}, 1.0f,
         10.0f},
        {"firing itself and a hit", 0.5f, 0.0f, 0.0f,
         WA_Normal, {R{WeaponStatic::SpawnWeaponFire, WeaponStatic::Target, 0.0f, 0.0f, "RatingLoop"}, hit20}, 2.0f,
         40.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case its own type; the self-firing one under the name its row fires.
        const bool loops = !c.rows.empty() && c.rows[0].spawnedWeaponName == "RatingLoop";
        WeaponStatic* type = WeaponStatic::Register(loops ? std::string("RatingLoop") : std::string("Rating ") + c.name);
        type->fireTime = c.fireTime;
        type->burstFireTime = c.burstFireTime;
        type->burstWaitTime = c.burstWaitTime;
        type->activation = c.activation;
        type->hitResults = c.rows;
        EXPECT_FLOAT_EQ(type->getShotsPerSecond(), c.shots);
        EXPECT_FLOAT_EQ(type->getPerSecondDamageRating(), c.rating);
    }
    WeaponStatic::Clear();
}

// After an idle spell of more than a tenth of a second a weapon waits r × min(fireTime, 0.6), r
// the next draw of the weapon stream; slaves and dropped weapons draw nothing and never wait.
TEST_F(WeaponWorld, AnIdleWeaponPausesByADrawOfTheWeaponStreamUnlessItIsASlaveOrDropped)
{
    const struct {
        const char* name;
        float fireTime;
        int32_t activation;
        bool slave;
        bool waits;
    } cases[] = {
        {"Slow", 2.0f, WA_Normal, false, true},    // capped at 0.6 s
        {"Quick", 0.3f, WA_Normal, false, true},   // its own fire time
        {"Mine", 2.0f, WA_Dropped, false, false},  // dropped: never waits
        {"Slave", 2.0f, WA_Normal, true, false},   // follows its driver
    };
    for (const auto& c : cases) {
        WeaponFixed driver(nullptr, TestType("Driver", c.fireTime), nullptr, 0);
        WeaponFixed weapon(nullptr, TestType(c.name, c.fireTime, c.activation), nullptr, 1);
        weapon.bindData(weapon.getStatic(), nullptr, c.slave ? &driver : nullptr, nullptr);
        // One step to 0 - 0.1: not yet idle, nothing drawn.
        RandomStream before = weaponStream();
        weapon.updateTimers(0.1f);
        EXPECT_FLOAT_EQ(weapon.m_timeTillNextFire, -0.1f) << c.name;
        EXPECT_EQ(weaponStream().hashRandom(), RandomStream(before).hashRandom()) << c.name;
        // The undo of that check's draw: back to the state before it.
        weaponStream() = before;
        RandomStream expected = before;
        weapon.updateTimers(0.1f);
        EXPECT_EQ(weapon.m_timeTillNextFire, 0.0f) << c.name;
        if (c.waits) {
            const float r = randomUnit(expected.hashRandom());
            EXPECT_FLOAT_EQ(weapon.m_pauseBeforeFiring, r * std::min(c.fireTime, 0.6f)) << c.name;
            EXPECT_FALSE(weapon.m_pauseBeforeFiring <= 0.0f && r > 0.0f) << c.name;
        } else {
            EXPECT_LE(weapon.m_pauseBeforeFiring, 0.0f) << c.name;
            EXPECT_TRUE(weapon.ourTurnToFire()) << c.name;
        }
        // Whatever was drawn, the stream went on by exactly that.
        EXPECT_EQ(weaponStream().hashRandom(), expected.hashRandom()) << c.name;
    }
}

// A weapon that fires whenever it may, tick by tick: reload 0.1 s, bursts of 0.25 s with waits of
// 0.15 s between them; without a burst time it never leaves state 0.
TEST_F(WeaponWorld, BurstsAlternateFiringAndWaitingAndABurstTimeOfZeroNeverEntersThem)
{
    const struct {
        const char* name;
        float burst;
        float wait;
        const char* turns;   // per tick: 1 fired, 0 held
        const char* states;  // the burst state after the tick
    } cases[] = {
        {"Bursting", 0.25f, 0.15f, "1110011100111", "1112211122111"},
        {"Steady", 0.0f, 0.15f, "1111111111111", "0000000000000"},
        // A negative wait ends the wait phase on the step after it starts.
        {"NoWait", 0.25f, -1.0f, "1110111011101", "1112111211121"},
    };
    for (const auto& c : cases) {
        WeaponStatic* type = TestType(c.name, 0.1f, WA_Dropped);
        type->burstFireTime = c.burst;
        type->burstWaitTime = c.wait;
        WeaponFixed weapon(nullptr, type, nullptr, 0);
        std::string turns, states;
        for (size_t tick = 0; tick < std::string(c.turns).size(); ++tick) {
            weapon.updateTimers(0.1f);
            const bool turn = weapon.ourTurnToFire();
            if (turn)
                weapon.m_timeTillNextFire = type->fireTime;
            turns += turn ? '1' : '0';
            states += static_cast<char>('0' + weapon.m_burstState);
        }
        EXPECT_EQ(turns, c.turns) << c.name;
        EXPECT_EQ(states, c.states) << c.name;
    }
}

// A following barrel (fire time 1 s, offset 0.3 s) fires only while its leader's reload lies in
// (0, 0.7], when that leader is on target; a leader off target does not hold it back.
TEST_F(WeaponWorld, AFollowingBarrelFiresItsOffsetAfterItsLeaderWhileTheLeaderIsOnTarget)
{
    WeaponStatic* type = TestType("Twin", 1.0f);
    type->offsetFireTime = 0.3f;
    WeaponFixed leader(nullptr, type, nullptr, 0);
    WeaponFixed follower(nullptr, type, nullptr, 1);
    follower.bindData(type, nullptr, &leader, &leader);
    ASSERT_EQ(follower.getFireOffsetFrom(), &leader);
    const struct {
        bool onTarget;
        float leaderReload;
        bool turn;
    } cases[] = {
        {true, 0.0f, false}, {true, 1.0f, false}, {true, 0.75f, false}, {true, 0.7f, true},
        {true, 0.2f, true},  {false, 0.0f, true}, {false, 1.0f, true},
    };
    for (const auto& c : cases) {
        leader.m_isTargeted = c.onTarget;
        leader.m_timeTillNextFire = c.leaderReload;
        EXPECT_EQ(follower.ourTurnToFire(), c.turn) << c.onTarget << " " << c.leaderReload;
    }
    // Reloading or pausing holds the follower whatever its leader does.
    leader.m_isTargeted = true;
    leader.m_timeTillNextFire = 0.5f;
    follower.m_timeTillNextFire = 0.01f;
    EXPECT_FALSE(follower.ourTurnToFire());
}

// A mount list as the definitions make it: a master (-1, 0), its two slaves each driven by and
// following the one before, a mount naming a driver beyond the list and one naming itself: only
// the slaves get links.
TEST(LegacyWeaponBinding, AListBindsEachSlaveToTheMountBeforeItAndAMasterToNothing)
{
    const struct {
        int32_t driver;
        int32_t offset;
        int32_t boundDriver;
        int32_t boundOffset;
    } mounts[] = {{-1, 0, -1, -1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {7, 7, -1, -1}, {4, 4, -1, -1}};
    std::vector<std::unique_ptr<WeaponClassSpecificInfo>> infos;
    std::vector<std::unique_ptr<Weapon>> owned;
    std::vector<Weapon*> weapons;
    WeaponStatic type("Linked");
    for (const auto& m : mounts) {
        infos.push_back(std::make_unique<WeaponClassSpecificInfo>());
        infos.back()->slaveDriverIndex = m.driver;
        infos.back()->fireOffsetIndex = m.offset;
        owned.push_back(std::make_unique<WeaponFixed>(nullptr, &type, infos.back().get(), static_cast<int32_t>(weapons.size())));
        weapons.push_back(owned.back().get());
    }
    Weapon::bindList(weapons);
    for (size_t i = 0; i < weapons.size(); ++i) {
        EXPECT_EQ(weapons[i]->m_slaveDriverIndex, mounts[i].boundDriver) << i;
        EXPECT_EQ(weapons[i]->m_fireOffsetFromIndex, mounts[i].boundOffset) << i;
        EXPECT_EQ(weapons[i]->getSlaveDriver() != nullptr, mounts[i].boundDriver >= 0) << i;
        EXPECT_TRUE(weapons[i]->m_dataBound) << i;
    }
}

// The cap on that pause is the combat tuning's, not a constant: a table asking 0.25 s caps a slow
// gun's pause there, one asking more than its fire time leaves the fire time.
TEST_F(WeaponWorld, TheIdlePauseIsCappedByTheCombatTuning)
{
    {
        // This world has no tuning file: the table keeps its defaults, the miss reported.
        const QvTest::FatalReportsExpected missingFile;
        ASSERT_TRUE(ITweak::initialize());
    }
    const struct {
        float tuned;
        float fireTime;
        float cap;
    } cases[] = {{0.25f, 2.0f, 0.25f}, {3.0f, 2.0f, 2.0f}, {0.6f, 0.3f, 0.3f}};
    for (const auto& c : cases) {
        ITweak::i()->CombatInfo.maxWeaponOffsetTime = c.tuned;
        WeaponFixed weapon(nullptr, TestType("Slow", c.fireTime), nullptr, 1);
        weapon.bindData(weapon.getStatic(), nullptr, nullptr, nullptr);
        weapon.updateTimers(0.1f);
        RandomStream expected = weaponStream();
        weapon.updateTimers(0.1f);
        const float r = randomUnit(expected.hashRandom());
        EXPECT_FLOAT_EQ(weapon.m_pauseBeforeFiring, r * c.cap) << c.tuned;
    }
    ITweak::shutdown();
}

TEST(LegacyWeaponTargeting, SecondariesAreTriedOnOneStepInTenStaggeredByOwner)
{
    const struct {
        uint32_t frame;
        uint32_t owner;
        bool tries;
    } cases[] = {{0, 0, true}, {10, 0, true}, {3, 7, true}, {13, 17, true}, {1, 0, false}, {9, 2, false}, {5, 4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Weapon::triesSecondaries(c.frame, c.owner), c.tries) << c.frame << " " << c.owner;
}

// The wanted target out of range: a weapon without secondaries keeps tracking it (or gives up
// without trackOutOfArc); one with secondaries takes a listed enemy in range on its step and keeps
// its target on the other steps. A slave never chooses: it takes its driver's target.
TEST_F(WeaponWorld, TargetingTakesReachableSecondariesOnTheirStepAndTracksTheWantedOneOutOfArc)
{
    // The targets are of attack family 0 (the weapons hit every family).
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* far = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), vector3(0.0f, 0.0f, 5000.0f));
    auto* near = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), vector3(0.0f, 0.0f, 300.0f));
    WeaponTargetInfo wanted;
    wanted.m_entID = far->getEntID();
    wanted.m_rangeTarget = far->getPosition();
    const std::vector<Ent*> enemies = {far, near};

    const struct {
        const char* name;
        bool secondaries;
        bool track;
        uint32_t frame;
        bool answer;
        const Ent* chosen;
    } cases[] = {
        {"tracks", false, true, 0, true, far},
        {"gives up", false, false, 0, false, nullptr},
        {"secondary step", true, true, 10, true, near},
        {"other step", true, false, 11, true, nullptr},
    };
    for (const auto& c : cases) {
        WeaponStatic* type = TestType(c.name, 1.0f);
        type->shootAtSecondaries = c.secondaries;
        type->trackOutOfArc = c.track;
        WeaponFixed weapon(nullptr, type, nullptr, 0);
        universe->m_frameCount = c.frame;
        EXPECT_EQ(weapon.target(wanted, enemies), c.answer) << c.name;
        EXPECT_EQ(weapon.m_ActualTarget.getObject(), c.chosen) << c.name;
        EXPECT_EQ(weapon.lockOn(wanted, enemies), c.answer && c.chosen != nullptr) << c.name;
    }

    // The wanted target in range is taken on any step; a slave copies its driver instead.
    WeaponStatic* type = TestType("Direct", 1.0f);
    WeaponFixed driver(nullptr, type, nullptr, 0);
    WeaponFixed slave(nullptr, type, nullptr, 1);
    slave.bindData(type, nullptr, &driver, nullptr);
    WeaponTargetInfo close;
    close.m_entID = near->getEntID();
    close.m_rangeTarget = near->getPosition();
    universe->m_frameCount = 7;
    ASSERT_TRUE(driver.lockOn(close, enemies));
    driver.m_isTargeted = true;
    EXPECT_FALSE(slave.target(wanted, enemies));
    EXPECT_EQ(slave.m_ActualTarget.getObject(), near);
    EXPECT_TRUE(slave.m_isTargeted);
    EXPECT_TRUE(slave.m_bLockedOn);
    // No chance to hit the family: no lock.
    type->defaultAccuracy = 0.0f;
    WeaponFixed blind(nullptr, type, nullptr, 2);
    EXPECT_FALSE(blind.lockOn(close, enemies));
}

// Told the object it already holds, a weapon keeps its own aim point and takes only the range
// point, also while that object is gone: a target whose object has died (or a target of none) is
// not aimed anew at the wanted one's point.
TEST_F(WeaponWorld, TheSameObjectAgainKeepsTheAimPointAndTakesTheRangePointEvenWhenItIsGone)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), vector3(0.0f, 0.0f, 300.0f));
    const struct {
        const char* name;
        bool object;
        bool reachable;
    } cases[] = {
        {"held and reachable", true, true},
        {"no object on either side", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponStatic* type = TestType(c.name, 1.0f);
        WeaponFixed weapon(nullptr, type, nullptr, 0);
        weapon.m_ActualTarget.reset(c.object ? hull : nullptr, vector3(1.0f, 2.0f, 3.0f), vector3(0.0f, 1.0f, 0.0f),
                                    vector3(0.0f, 0.0f, 300.0f));
        WeaponTargetInfo wanted;
        wanted.m_entID = weapon.m_ActualTarget.m_entID;
        wanted.m_localPoint = vector3(7.0f, 8.0f, 9.0f);
        wanted.m_rangeTarget = vector3(0.0f, 0.0f, 310.0f);
        universe->m_frameCount = 3;
        EXPECT_EQ(weapon.target(wanted, {}), c.reachable);
        EXPECT_EQ(weapon.m_ActualTarget.m_localPoint.x, 1.0f) << "the held aim point stays";
        EXPECT_EQ(weapon.m_ActualTarget.m_rangeTarget.z, 310.0f) << "the range point is the wanted one's";
    }
}

// The reach of a fixed gun (cone of cos 0.9 about +z, range 1000) at a target placed about it; a
// reloading bullet gun keeps any target, a beam is judged on every step.
TEST_F(WeaponWorld, AGunReachesTargetsInItsConeAndRangeAndKeepsItsTargetWhileReloading)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    const struct {
        const char* name;
        vector3 at;
        float reload;
        int32_t fire;
        bool reach;
    } cases[] = {
        {"ahead", vector3(0.0f, 0.0f, 300.0f), 0.0f, WFT_Bullet, true},
        {"45 degrees off", vector3(300.0f, 0.0f, 300.0f), 0.0f, WFT_Bullet, false},
        {"beyond range", vector3(0.0f, 0.0f, 1500.0f), 0.0f, WFT_Bullet, false},
        {"behind", vector3(0.0f, 0.0f, -300.0f), 0.0f, WFT_Bullet, false},
        {"off while reloading", vector3(300.0f, 0.0f, 300.0f), 0.5f, WFT_Bullet, true},
        {"beam off while reloading", vector3(300.0f, 0.0f, 300.0f), 0.5f, WFT_InstantHit, false},
        {"beam ahead while reloading", vector3(0.0f, 0.0f, 300.0f), 0.5f, WFT_InstantHit, true},
    };
    for (const auto& c : cases) {
        auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), c.at);
        WeaponStatic* type = TestType(c.name, 1.0f);
        type->cosMaxAngleFromNorm = 0.9f;
        type->weaponFireType = c.fire;
        WeaponFixed weapon(nullptr, type, nullptr, 0);
        weapon.m_timeTillNextFire = c.reload;
        WeaponTargetInfo aim;
        aim.m_entID = hull->getEntID();
        aim.m_rangeTarget = hull->getPosition();
        EXPECT_EQ(weapon.canReachTarget(aim), c.reach) << c.name;
    }
}

// A turret turning at a quarter turn a second (0.157 a step) onto a target 0.6 off its rest
// direction: four steps to arrive, on target only then; with limits of ±0.3 it stops at the limit
// and cannot reach the target at all.
TEST_F(WeaponWorld, ATurretTurnsByItsStepPerTickAndIsOnTargetOnceItArrivesWithinItsLimits)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr),
                              vector3(300.0f * std::sin(0.6f), 0.0f, 300.0f * std::cos(0.6f)));
    WeaponTargetInfo aim;
    aim.m_entID = hull->getEntID();
    aim.m_rangeTarget = hull->getPosition();
    const float quarter = 1.5707963f;
    const struct {
        const char* name;
        float limit;
        bool reach;
        float azimuths[5];
        bool onTarget[5];
    } cases[] = {
        {"free", 3.1415927f, true, {-0.15707963f, -0.31415926f, -0.4712389f, -0.6f, -0.6f}, {false, false, false, true, true}},
        {"limited", 0.3f, false, {-0.15707963f, -0.3f, -0.3f, -0.3f, -0.3f}, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        WeaponStatic* type = TestType(c.name, 1.0f);
        type->m_weaponType = WeaponStatic::kAnimatedTurret;
        type->setTurretRates(quarter, quarter);
        type->m_minAzimuth = -c.limit;
        type->m_maxAzimuth = c.limit;
        type->m_minDeclination = -1.0f;
        type->m_maxDeclination = 1.0f;
        WeaponAnimatedTurret turret(nullptr, type, nullptr, 0);
        turret.bindData(type, nullptr, nullptr, nullptr);
        EXPECT_EQ(turret.canReachTarget(aim), c.reach) << c.name;
        for (int tick = 0; tick < 5; ++tick) {
            // The lock as the ship's order gives it (trackOutOfArc keeps the unreachable one).
            ASSERT_TRUE(turret.lockOn(aim, {})) << c.name;
            turret.shoot(0.1f);
            EXPECT_NEAR(turret.m_azimuthOffset, c.azimuths[tick], 1e-5f) << c.name << " " << tick;
            EXPECT_EQ(turret.m_isTargeted, c.onTarget[tick]) << c.name << " " << tick;
        }
    }
}

// The roll against a fixed stream: accurate when the accuracy is at least the draw; a shot at no
// object draws nothing and is accurate.
TEST(LegacyWeaponAccuracy, TheRollComparesTheAccuracyWithOneDrawAndAShotAtNothingDrawsNone)
{
    RandomStream reference(true);
    const float draws[3] = {randomUnit(reference.hashRandom()), randomUnit(reference.hashRandom()),
                            randomUnit(reference.hashRandom())};
    for (int i = 0; i < 3; ++i) {
        for (const float accuracy : {0.0f, draws[i], draws[i] - 0.001f, 1.0f}) {
            RandomStream stream(true);
            for (int skip = 0; skip < i; ++skip)
                stream.hashRandom();
            EXPECT_EQ(wfRollAccurate(accuracy, true, stream), accuracy >= draws[i]) << i << " " << accuracy;
        }
    }
    RandomStream stream(true);
    RandomStream untouched(true);
    EXPECT_TRUE(wfRollAccurate(0.0f, false, stream));
    EXPECT_EQ(stream.hashRandom(), untouched.hashRandom());
}

// Each component moves by 0.01 + 0.01 r, negative when the next draw is odd, and the heading is
// not made unit again.
TEST(LegacyWeaponAccuracy, AnInaccurateBulletIsOffByOneToTwoHundredthsPerComponentNotRenormalised)
{
    const vector3 headings[] = {vector3(0.0f, 0.0f, 1.0f), vector3(0.6f, 0.0f, 0.8f), vector3(-1.0f, 0.0f, 0.0f)};
    RandomStream stream(true);
    RandomStream reference(true);
    for (const vector3& heading : headings) {
        const vector3 d = wfScatterDirection(heading, stream);
        const float in[3] = {heading.x, heading.y, heading.z};
        const float out[3] = {d.x, d.y, d.z};
        for (int k = 0; k < 3; ++k) {
            const float r = randomUnit(reference.hashRandom());
            const float offset = (reference.hashRandom() & 1u) != 0 ? -(0.01f + 0.01f * r) : 0.01f + 0.01f * r;
            EXPECT_FLOAT_EQ(out[k], in[k] + offset) << k;
            EXPECT_GE(std::fabs(out[k] - in[k]), 0.0099f);
            EXPECT_LE(std::fabs(out[k] - in[k]), 0.0201f);
        }
        EXPECT_NE(d.length(), 1.0f);
    }
    EXPECT_FLOAT_EQ(wfBulletLifetime(1000.0f, 500.0f), 2.2f);
    EXPECT_EQ(wfBulletLifetime(1000.0f, 0.0f), 0.0f);
}

// A weapon without a definition or of a fire type no one knows: that shot is skipped (reported),
// the weapon keeps its state and the next step goes on.
TEST_F(WeaponWorld, AShotOfAnUnknownFireTypeOrWithoutADefinitionIsSkippedAndTheGameGoesOn)
{
    // The targets are of attack family 0 (the weapons hit every family).
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* near = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), vector3(0.0f, 0.0f, 300.0f));
    WeaponTargetInfo aim;
    aim.m_entID = near->getEntID();
    aim.m_rangeTarget = near->getPosition();
    WeaponStatic* odd = TestType("Odd", 1.0f);
    odd->weaponFireType = 9;
    WeaponStatic* good = TestType("Good", 1.0f);
    const struct {
        const char* name;
        WeaponStatic* type;
        bool fires;
    } cases[] = {{"unknown fire type", odd, false}, {"no definition", nullptr, false}, {"a bullet", good, true}};
    for (const auto& c : cases) {
        WeaponFixed weapon(nullptr, c.type, nullptr, 0);
        if (c.type == nullptr) {
            // Without a definition nothing reaches a target: the blind fire is the shot left.
            EXPECT_FALSE(weapon.blindFire(WA_Both, vector3::zero)) << c.name;
            continue;
        }
        ASSERT_TRUE(weapon.lockOn(aim, {})) << c.name;
        EXPECT_EQ(weapon.shoot(0.1f), c.fires) << c.name;
        EXPECT_EQ(weapon.m_shots, c.fires ? 1u : 0u) << c.name;
        EXPECT_EQ(weapon.m_timeTillNextFire > 0.0f, c.fires) << c.name;
        // The next step runs as any other.
        EXPECT_FALSE(weapon.shoot(0.1f)) << c.name;
    }
}

// The program's data and saves (LegacyDataServices.h), then a world of two players; the world goes
// first.
struct WeaponGame {
    explicit WeaponGame(const std::string& saves) : services(saves) {}
    LegacyDataServices services;
    SimKit::World world{2};
};

// The demo frigate (three weapons), its type given a build queue's data for this game.
Ship* MakeFrigate()
{
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
    if (type == nullptr)
        return nullptr;
    type->buildData = std::make_unique<BuildQueueStatic>();
    return EntFactory::instance()->createShip("Bastion", 0);
}

// The frigate type's own gun joint turned after its first weapon, and a binding of a mount that
// has no weapon (its joint stays at rest). The type keeps them for the rest of the process.
const HierarchyJoint* BindFrigateGun()
{
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
    if (type == nullptr || type->hierarchy == nullptr)
        return nullptr;
    const HierarchyJoint* joint = type->hierarchy->getJoint("Gun_Position");
    if (joint == nullptr)
        return nullptr;
    GunBinding turned;
    turned.joint = joint;
    turned.kind = GunBinding::TurretBase;
    turned.weaponIndex = 0;
    GunBinding unmounted = turned;
    unmounted.weaponIndex = 200;
    type->weaponInfo.gunBindings.push_back(turned);
    type->weaponInfo.gunBindings.push_back(unmounted);
    return joint;
}

// The frigate's last two gun animators are the test's bindings: the first drives the gun joint
// after weapon 0 from the top of the joint's stack, the second has no weapon and pushes nothing.
void ExpectFrigateGunBound(const Ship& frigate, const HierarchyJoint* joint)
{
    const auto& animators = frigate.getGunAnimators();
    ASSERT_EQ(animators.size(), frigate.getShipStatic()->weaponInfo.gunBindings.size());
    ASSERT_GE(animators.size(), 2u);
    const AnimatorGun& turned = *animators[animators.size() - 2];
    const AnimatorGun& unmounted = *animators.back();
    ASSERT_FALSE(frigate.getWeapons().empty());
    EXPECT_EQ(turned.getWeapon(), frigate.getWeapons()[0]);
    EXPECT_EQ(turned.getHierarchy(), frigate.getHierarchy());
    EXPECT_EQ(unmounted.getWeapon(), nullptr);
    ASSERT_NE(frigate.getHierarchy(), nullptr);
    const JointAnimStack* stack = frigate.getHierarchy()->findStackByStatic(joint);
    ASSERT_NE(stack, nullptr) << "the gun joint is animated";
    EXPECT_EQ(stack->top(), &const_cast<AnimatorGun&>(turned).getJoint()) << "the weapon's gun on top";
}

// How far into its fire interval a legacy gun shows its recoil: its reload countdown against the
// type's fire time, carried on by the fraction of the tick drawn; none once the interval is over
// (an idle weapon's countdown is set back to 0), with no fire time or without a type.
TEST(LegacyGunRecoil, TheRecoilFollowsTheReloadCountdownThroughTheFireInterval)
{
    WeaponStatic::Clear();
    WeaponStatic* type = TestType("Recoiling", 0.5f);
    WeaponStatic* instant = TestType("NoInterval", 0.0f);
    const float fraction = Interpolator::m_simulationFraction;
    const struct {
        const char* name;
        WeaponStatic* type;
        float countdown;
        float drawnFraction;
        float phase;
    } cases[] = {
        {"just fired", type, 0.5f, 0.0f, 0.0f},
        {"half way", type, 0.25f, 0.0f, 0.5f},
        {"half a tick drawn after the shot", type, 0.5f, 0.5f, 0.1f},
        {"reloaded", type, 0.0f, 0.0f, -1.0f},
        {"idle", type, -0.05f, 0.0f, -1.0f},
        {"a countdown beyond the interval", type, 0.6f, 0.0f, 0.0f},
        {"no fire time", instant, 0.0f, 0.0f, -1.0f},
        {"no type", nullptr, 0.25f, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        WeaponFixed weapon(nullptr, c.type, nullptr, 0);
        weapon.m_timeTillNextFire = c.countdown;
        AnimJointGun joint(nullptr);
        joint.weapon = &weapon;
        Interpolator::m_simulationFraction = c.drawnFraction;
        EXPECT_NEAR(joint.recoilPhase(), c.phase, 1e-6f) << c.name;
    }
    Interpolator::m_simulationFraction = fraction;
    WeaponStatic::Clear();
}

// A hull of attack family 0 filed 300 m ahead, the one enemy: the aim at it.
WeaponTargetInfo AimAtHull(Selection& enemies)
{
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), vector3(0.0f, 0.0f, 300.0f));
    WeaponTargetInfo aim;
    aim.m_entID = hull->getEntID();
    aim.m_rangeTarget = hull->getPosition();
    enemies.push_back(hull);
    return aim;
}

// A frigate ordered at a target in range: with the Targeting ability its weapons lock on and fire
// each fire time (0.5 s at 10 steps a second), the first shots after the pause an idle weapon
// draws; without the ability nothing locks and nothing fires.
TEST(LegacyWeaponShip, AFrigateWithTargetingLocksItsWeaponsOnAndFiresThemAtTheirCadence)
{
    QvTest::TempDir dir;
    WeaponGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    Selection enemies;
    const WeaponTargetInfo aim = AimAtHull(enemies);
    for (const bool targeting : {true, false}) {
        Ship* frigate = MakeFrigate();
        ASSERT_NE(frigate, nullptr);
        ASSERT_FALSE(frigate->getWeapons().empty());
        for (Weapon* weapon : frigate->getWeapons()) {
            WeaponStatic* gun = weapon->getStatic();
            ASSERT_NE(gun, nullptr);
            gun->weaponFireType = WFT_Bullet;
            gun->weaponFireRange = 1000.0f;
            gun->weaponFireSpeed = 500.0f;
            gun->fireTime = 0.5f;
            gun->burstFireTime = 0.0f;
            gun->activation = WA_Normal;
            gun->defaultAccuracy = 1.0f;
            std::fill(gun->accuracy.begin(), gun->accuracy.end(), 1.0f);
        }
        frigate->setAbilityActive(AB_Targeting, targeting);
        frigate->setTempAbilityActive(AB_Targeting, false);
        frigate->setTempAbilityDisabled(AB_Targeting, false);
        for (int tick = 0; tick < 40; ++tick) {
            frigate->fireWeaponsAtTarget(aim, enemies);
            frigate->weaponUpdate(0.1f);
        }
        for (const Weapon* weapon : frigate->getWeapons()) {
            // 4 s: at least seven shots 0.5 s apart after a pause of at most 0.5 s; never more than
            // one a fire time.
            if (targeting) {
                EXPECT_GE(weapon->m_shots, 7u) << weapon->getIndex();
                EXPECT_LE(weapon->m_shots, 8u) << weapon->getIndex();
            } else {
                EXPECT_EQ(weapon->m_shots, 0u) << weapon->getIndex();
            }
        }
        EXPECT_EQ(frigate->weaponsFiredLastTurn(), false);
        delete frigate;
    }
}

// A frigate's damage a second is its weapons' and its weapon subsystems', enabled or not.
TEST(LegacyWeaponShip, AFrigatesDamageRatingSumsItsWeaponsAndWeaponSubsystems)
{
    QvTest::TempDir dir;
    WeaponGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    Ship* frigate = MakeFrigate();
    ASSERT_NE(frigate, nullptr);
    ASSERT_FALSE(frigate->getWeapons().empty());
    float sum = 0.0f;
    for (Weapon* weapon : frigate->getWeapons()) {
        WeaponStatic* gun = weapon->getStatic();
        ASSERT_NE(gun, nullptr);
        gun->fireTime = 0.5f;
        gun->burstFireTime = 0.0f;
        gun->activation = WA_Normal;
        gun->hitResults = {WeaponStatic::WeaponResult{WeaponStatic::DamageHealth, WeaponStatic::Target, 10.0f, 30.0f, ""}};
    }
    for (const Weapon* weapon : frigate->getWeapons()) {
        EXPECT_FLOAT_EQ(weapon->getPerSecondDamageRating(), 40.0f);
        sum += 40.0f;
    }
    for (const SubSystem* sub : frigate->getWeaponSubSystems())
        sum += sub->getPerSecondDamageRating();
    EXPECT_FLOAT_EQ(frigate->getPerSecondDamageRating(), sum);
    frigate->getWeapons().front()->setEnabled(false);
    EXPECT_FLOAT_EQ(frigate->getPerSecondDamageRating(), sum) << "a disabled weapon still counts";
    delete frigate;
}

// The weapons whose type waits for the attack animation lock on only while the ship is at red; a
// ship at battle stations (green) goes to red as it is ordered to fire, other weapons lock on
// whatever the animation shows.
TEST(LegacyWeaponShip, AnimationGatedWeaponsLockOnOnlyWhileTheShipIsAtRed)
{
    QvTest::TempDir dir;
    WeaponGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    Selection enemies;
    const WeaponTargetInfo aim = AimAtHull(enemies);
    const struct {
        const char* name;
        bool gated;
        int32_t shown;  // the state on before the order (-1 none)
        bool locks;
        bool red;  // red afterwards
    } cases[] = {
        {"plain weapon, nothing shown", false, -1, true, false},
        {"gated weapon, nothing shown", true, -1, false, false},
        {"gated weapon at red", true, MADSTATE_CodeRed, true, true},
        {"gated weapon at battle stations", true, MADSTATE_CodeGreen, true, true},
        {"plain weapon at battle stations", false, MADSTATE_CodeGreen, true, true},
        {"gated weapon with the doors open", true, MADSTATE_Open, false, false},
    };
    for (const auto& c : cases) {
        Ship* frigate = MakeFrigate();
        ASSERT_NE(frigate, nullptr);
        ASSERT_FALSE(frigate->getWeapons().empty());
        ASSERT_NE(frigate->getMadState(), nullptr);
        for (Weapon* weapon : frigate->getWeapons()) {
            WeaponStatic* gun = weapon->getStatic();
            ASSERT_NE(gun, nullptr);
            gun->useCodeRed = c.gated;
            gun->weaponFireRange = 1000.0f;
            gun->defaultAccuracy = 1.0f;
            std::fill(gun->accuracy.begin(), gun->accuracy.end(), 1.0f);
        }
        frigate->setAbilityActive(AB_Targeting, true);
        if (c.shown >= 0)
            frigate->getMadState()->setFlag(c.shown, true);
        frigate->fireWeaponsAtTarget(aim, enemies);
        for (const Weapon* weapon : frigate->getWeapons())
            EXPECT_EQ(weapon->m_bLockedOn, c.locks) << c.name << ", weapon " << weapon->getIndex();
        EXPECT_EQ(frigate->getMadState()->getState(MADSTATE_CodeRed), c.red) << c.name;
        for (Weapon* weapon : frigate->getWeapons())
            weapon->getStatic()->useCodeRed = false;
        delete frigate;
    }
}

// A frigate makes one gun animator per gun binding of its type as it mounts its weapons, each on
// the weapon of its mount index; mounting them again replaces them (the old gun leaves the joint).
TEST(LegacyWeaponShip, AFrigateMakesAGunAnimatorPerGunBindingOnItsWeapons)
{
    QvTest::TempDir dir;
    WeaponGame game(dir.Path());
    ASSERT_TRUE(game.services.servicesReady());
    const HierarchyJoint* joint = BindFrigateGun();
    ASSERT_NE(joint, nullptr) << "the frigate's model has its gun joint";
    Ship* frigate = MakeFrigate();
    ASSERT_NE(frigate, nullptr);
    ASSERT_NE(frigate->getHierarchy(), nullptr);
    const JointAnimStack* stack = frigate->getHierarchy()->findStackByStatic(joint);
    ASSERT_NE(stack, nullptr);
    // The joint's stack as the first mounting left it: the guns mounted again take the places of
    // the ones they replace.
    const size_t depth = stack->animJoints.size();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round == 0 ? "as the frigate is made" : "mounted again");
        ExpectFrigateGunBound(*frigate, joint);
        EXPECT_EQ(stack->animJoints.size(), depth);
        frigate->setupWeapons();
    }
    delete frigate;
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
    type->weaponInfo.gunBindings.resize(type->weaponInfo.gunBindings.size() - 2);
}

// The restoring half: loads the file named in the environment, checks the first weapon's state and
// saves it again to the second name.
TEST(LegacyWeaponSave, FreshProcessSide)
{
    const char* saves = std::getenv("QV_LEGACY_WEAPON_SAVES");
    if (saves == nullptr)
        GTEST_SKIP() << "run by LegacyWeaponSave.AFrigatesWeaponsInMidBurstSaveAgainByteForByteInAFreshProcess";
    WeaponGame game(saves);
    ASSERT_TRUE(game.services.servicesReady());
    // The type read afresh in this process, with the same gun bindings.
    const HierarchyJoint* joint = BindFrigateGun();
    ASSERT_NE(joint, nullptr);
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorld("save:weapons.sav", refusal)) << refusal;
    const std::vector<Ent*>& ships = universe->getSleepingEntsOfType(EntType::Ship);
    ASSERT_EQ(ships.size(), 1u);
    const auto* frigate = static_cast<Ship*>(ships[0]);
    ASSERT_FALSE(frigate->getWeapons().empty());
    const Weapon* weapon = frigate->getWeapons()[0];
    EXPECT_EQ(weapon->getOwner(), frigate);
    EXPECT_FLOAT_EQ(weapon->m_timeTillNextFire, 0.4f);
    EXPECT_FLOAT_EQ(weapon->m_pauseBeforeFiring, 0.25f);
    EXPECT_FLOAT_EQ(weapon->m_burstTimer, 0.3f);
    EXPECT_EQ(weapon->m_burstState, 2);
    EXPECT_TRUE(weapon->m_isTargeted);
    EXPECT_FLOAT_EQ(weapon->m_ActualTarget.m_rangeTarget.z, 120.0f);
    // The frigate's gun is gimbled (its definition says so): it comes back of its kind, with its aim.
    const auto* gimbal = dynamic_cast<const WeaponGimble*>(weapon);
    ASSERT_NE(gimbal, nullptr);
    EXPECT_FLOAT_EQ(gimbal->m_cachedAim.x, 0.6f);
    EXPECT_FLOAT_EQ(gimbal->m_cachedAim.z, 0.8f);
    // The gun animators are made again on the loaded weapons.
    ExpectFrigateGunBound(*frigate, joint);
    ASSERT_TRUE(SimKit::saveWorld("save:again.sav"));
}

TEST(LegacyWeaponSave, AFrigatesWeaponsInMidBurstSaveAgainByteForByteInAFreshProcess)
{
    QvTest::TempDir dir;
    {
        WeaponGame game(dir.Path());
        ASSERT_TRUE(game.services.servicesReady());
        const HierarchyJoint* joint = BindFrigateGun();
        ASSERT_NE(joint, nullptr);
        Ship* frigate = MakeFrigate();
        ASSERT_NE(frigate, nullptr);
        ASSERT_FALSE(frigate->getWeapons().empty());
        ExpectFrigateGunBound(*frigate, joint);
        Weapon* weapon = frigate->getWeapons()[0];
        EXPECT_EQ(weapon->getOwner(), frigate);
        weapon->m_timeTillNextFire = 0.4f;
        weapon->m_pauseBeforeFiring = 0.25f;
        weapon->m_burstTimer = 0.3f;
        weapon->m_burstState = 2;
        weapon->m_isTargeted = true;
        weapon->m_ActualTarget.m_rangeTarget = vector3(0.0f, 0.0f, 120.0f);
        // The frigate's gun is the program's Autogun, read from its definition file.
        auto* gimbal = dynamic_cast<WeaponGimble*>(weapon);
        ASSERT_NE(gimbal, nullptr) << "the frigate's gun is read from its definition";
        ASSERT_NE(weapon->getStatic(), nullptr);
        EXPECT_EQ(weapon->getStatic()->getName(), "Autogun");
        EXPECT_FLOAT_EQ(weapon->getStatic()->weaponFireRange, 1200.0f);
        EXPECT_EQ(weapon->getStatic()->hitResults.size(), 1u);
        gimbal->m_cachedAim = vector3(0.6f, 0.0f, 0.8f);
        ASSERT_TRUE(SimKit::saveWorld("save:weapons.sav"));
    }
    const QvTest::ProcessResult child =
        QvTest::Run("/proc/self/exe", {"prevel_sim_tests", "--gtest_filter=LegacyWeaponSave.FreshProcessSide"},
                    {{"QV_LEGACY_WEAPON_SAVES", dir.Path()}}, 60);
    ASSERT_EQ(child.exitCode, 0) << child.output << child.errors;
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    const std::string first = SimKit::fileBytes(dir / "weapons.sav");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(SimKit::fileBytes(dir / "again.sav"), first);
}

}  // namespace
