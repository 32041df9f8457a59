// The firing cycle and the mounts of live weapons, on ships the tests define and model: the random
// stagger on stream 5, groups, fire masters and slaves, target choice, the line of fire, the three
// mount kinds' reach and aim, the mount kinds made by binding, and the weapons' saved state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundHooks.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// StartWeaponConfig with its 25 arguments, some replaced by number (see the definition tests):
// a fixed bullet gun firing "Shell" every second out to 1000, no lead, no line-of-fire check.
std::string Start(std::map<int, std::string> replaced = {})
{
    std::map<int, std::string> args = {
        {1, "nil"},  {2, "'Fixed'"}, {3, "'Bullet'"}, {4, "'Shell'"}, {5, "'Normal'"}, {6, "2000"}, {7, "1000"},
        {8, "1"},    {9, "2"},       {10, "0"},       {11, "0"},      {12, "1"},        {13, "0"},    {14, "0"},
        {15, "1"},   {16, "0"},      {17, "0"},       {18, "0"},      {19, "0"},        {20, "0"},    {21, "0"},
        {22, "1"},   {23, "0"},      {24, "0"},       {25, "0"},
    };
    for (const auto& r : replaced)
        args[r.first] = r.second;
    std::string call = "StartWeaponConfig(";
    for (const auto& a : args)
        call += (a.first == 1 ? "" : ", ") + a.second;
    return call + ")\n";
}

constexpr float kTick = 0.05f;

class WeaponCycleTest : public WeaponsKit::World {
protected:
    // A ship type carrying the weapon `weapon` (defined by `definition`) on joint G at the origin,
    // and a slave joint GSlave when asked.
    void Gunship(const std::string& type, const std::string& weapon, const std::string& definition, bool slave = false)
    {
        Write("Weapon/" + weapon + "/" + weapon + ".wepn", definition);
        std::vector<std::pair<std::string, vector3>> markers = {{"G_Position", vector3::zero}};
        if (slave)
            markers.push_back({"GSlave_Position", vector3(2, 0, 0)});
        Model("Ship/" + type + "/" + type + ".pmx", markers);
        Write("Ship/" + type + "/" + type + ".ship", "s = StartShipConfig()\nLoadModel(s)\ns.maxhealth = 1000\n"
                                                     "StartShipWeaponConfig(s, '" + weapon + "', 'G', 'Fire')\n");
        Plain("TARGET");
    }
    static WeaponTargetInfo Aim(Ent* at) { return WeaponTargetInfo(at, vector3::zero, vector3::zero, at->getPosition()); }
    // One tick of a weapon driven by hand: locked on when `info` names a target, then its shot.
    static bool Step(Weapon* weapon, const WeaponTargetInfo* info, float dt = kTick)
    {
        if (info != nullptr)
            weapon->lockOn(*info, Selection());
        return weapon->shoot(dt);
    }
    static RandomStream& Stream5() { return randomStreams->stream(5); }
    static bool SameState(const RandomStream& a, const RandomStream& b)
    {
        uint32_t x[5], y[5];
        a.parametersGet(&x[0], &x[1], &x[2], &x[3], &x[4]);
        b.parametersGet(&y[0], &y[1], &y[2], &y[3], &y[4]);
        return std::equal(x, x + 5, y);
    }
};

// ---- Target records ----

TEST_F(WeaponCycleTest, ATargetRecordFollowsItsObjectAndYieldsNothingOnceItDies)
{
    Plain("TARGET");
    Ship* target = Spawn("TARGET", vector3(100, 0, 0), 2);
    matrix3 quarter;
    quarter.MakeRotateY(1.5707964f);
    target->setTransform(vector3(100, 0, 0), quarter);
    const WeaponTargetInfo info(target, vector3(0, 0, 10), vector3(0, 1, 0), vector3(100, 0, 0));
    // The point and normal turn with the object: (0, 0, 10) and (0, 1, 0) through its orientation.
    const vector3 expected = vector3(100, 0, 0) + vector3(0, 0, 10) * quarter;
    EXPECT_NEAR(info.getWSTargetPosition().x, expected.x, 1e-4f);
    EXPECT_NEAR(info.getWSTargetPosition().z, expected.z, 1e-4f);
    EXPECT_NEAR(info.getWSTargetNormal().y, 1.0f, 1e-6f);
    // Standing still and not turning: the lead point is the aim point.
    const vector3 lead = info.getWSTargetPositionPredicted(vector3::zero, 500.0f);
    EXPECT_EQ(lead.x, info.getWSTargetPosition().x);
    EXPECT_EQ(lead.z, info.getWSTargetPosition().z);
    // Moving at 50 along x, seen from 1000 away at speed 1000: two refinements.
    target->setVelocity(vector3(50, 0, 0));
    const vector3 p = info.getWSTargetPosition();
    const vector3 from(p.x, p.y, p.z - 1000.0f);
    const float t1 = 1000.0f / 1000.0f;
    const float t2 = (p + vector3(50, 0, 0) * t1 - from).length() / 1000.0f;
    const vector3 led = info.getWSTargetPositionPredicted(from, 1000.0f);
    EXPECT_NEAR(led.x, p.x + 50.0f * t2, 1e-3f);

    const WeaponTargetInfo copy = info;
    target->setDead(true);
    for (const WeaponTargetInfo* record : {&info, &copy}) {
        EXPECT_FALSE(record->hasTargetObject());
        EXPECT_EQ(record->getWSTargetPosition().x, 0.0f) << "a dead target gives zero";
        EXPECT_EQ(record->getWSTargetNormal().y, 0.0f);
        EXPECT_EQ(record->getWSTargetPositionPredicted(vector3::zero, 100.0f).x, 0.0f);
    }
    target->setDead(false);

    WeaponTargetInfo cleared = info;
    cleared.reset(nullptr, vector3(1, 2, 3), vector3(0, 0, 1), vector3(7, 8, 9));
    EXPECT_EQ(cleared.m_entID.getID(), 0u);
    EXPECT_EQ(cleared.m_rangeTarget.y, 8.0f) << "a cleared record keeps the range point it was given";
    EXPECT_EQ(cleared.m_localPoint.z, 3.0f);
    const WeaponTargetInfo none(nullptr, vector3(1, 2, 3), vector3(0, 0, 1), vector3(7, 8, 9));
    EXPECT_EQ(none.m_rangeTarget.y, 0.0f) << "made without an object, every vector is zero";
}

// ---- Binding ----

TEST_F(WeaponCycleTest, EachMountKindMakesItsOwnWeapon)
{
    const struct {
        const char* kind;
        int32_t expected;
    } cases[] = {{"Fixed", 0}, {"Gimble", 1}, {"AnimatedTurret", 2}, {"turret", 0}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string type = "KINDSHIP" + std::to_string(n);
        const std::string weapon = "KindGun" + std::to_string(n++);
        Gunship(type, weapon, Start({{2, std::string("'") + c.kind + "'"}}) + "setAngles(nil, 30, -180, 180, -90, 90)\n");
        Ship* ship = Spawn(type.c_str(), vector3::zero);
        ASSERT_NE(ship, nullptr) << c.kind;
        ASSERT_EQ(ship->getWeapons().size(), 1u) << c.kind;
        Weapon* gun = ship->getWeapons()[0];
        EXPECT_EQ(gun->mountKind(), c.expected) << c.kind;
        const bool rightClass = c.expected == 0   ? dynamic_cast<WeaponFixed*>(gun) != nullptr &&
                                                        dynamic_cast<WeaponGimble*>(gun) == nullptr
                                : c.expected == 1 ? dynamic_cast<WeaponGimble*>(gun) != nullptr
                                                  : dynamic_cast<WeaponAnimatedTurret*>(gun) != nullptr;
        EXPECT_TRUE(rightClass) << c.kind;
        EXPECT_EQ(gun->getInfo(), ship->getShipStatic()->weaponInfo.weapons[0].get()) << "bound to its mount";
        EXPECT_EQ(gun->getStatic(), WeaponStatic::Find(weapon));
    }
    WeaponStatic* lead = WeaponStatic::Find("KindGun2");
    ASSERT_NE(lead, nullptr);
    EXPECT_TRUE(dynamic_cast<WeaponAnimatedTurret*>(Spawn("KINDSHIP2", vector3(0, 0, 50))->getWeapons()[0])->m_bThreeSixty)
        << "limits -180 and 180 cover a full turn";
}

// ---- The stagger ----

TEST_F(WeaponCycleTest, AnIdleGunDrawsItsStaggerFromStreamFiveOnlyAfterMoreThanATwentiethIdle)
{
    Gunship("STAGGER", "StaggerGun", Start({{15, "1"}}));
    Ship* ship = Spawn("STAGGER", vector3::zero);
    Ship* enemy = Spawn("TARGET", vector3(0, 0, 500), 2);
    ASSERT_NE(ship, nullptr);
    Weapon* gun = ship->getWeapons()[0];
    const WeaponTargetInfo info = Aim(enemy);

    RandomStream expected = Stream5();
    // 0.05 s idle: ready, but not more than 0.05 s: it fires at once and draws nothing.
    ASSERT_TRUE(Step(gun, &info));
    EXPECT_TRUE(SameState(Stream5(), expected)) << "a shot without a stagger draws nothing";
    // The cooldown (1 s = 20 ticks of 0.05) runs out; the gun stays locked and fires without a
    // draw as long as it never idles more than 0.05 s.
    int shots = 1;
    for (int tick = 1; tick <= 20; ++tick)
        shots += Step(gun, &info) ? 1 : 0;
    EXPECT_EQ(shots, 2) << "one shot a second";
    EXPECT_TRUE(SameState(Stream5(), expected));

    // Unlocked, the gun idles: the first tick past 0.05 s idle draws one value r, and the stagger
    // is r × min(fire time 1, 0.6).
    int tick = 0;
    while (SameState(Stream5(), expected) && tick < 60) {
        Step(gun, nullptr);
        ++tick;
    }
    ASSERT_LT(tick, 60) << "an idle gun draws";
    const float r = randomUnit(expected.hashRandom());
    EXPECT_TRUE(SameState(Stream5(), expected)) << "exactly one draw";
    EXPECT_FLOAT_EQ(gun->m_pauseBeforeFiring, r * 0.6f);
    EXPECT_EQ(gun->getTimeUntilCanFire(), 0.0f);
    // Locked again, it waits the stagger out. A stagger that has run out on a tick where the gun
    // has again been ready for more than 0.05 s is drawn anew; every draw is the stream's next value.
    bool fired = false;
    for (int tick = 0; tick < 400 && !fired; ++tick) {
        const float before = gun->m_pauseBeforeFiring;
        fired = Step(gun, &info);
        if (gun->m_pauseBeforeFiring > before) {
            const float next = randomUnit(expected.hashRandom());
            EXPECT_FLOAT_EQ(gun->m_pauseBeforeFiring, next * 0.6f) << "tick " << tick;
            EXPECT_FALSE(fired);
        }
        if (fired) {
            EXPECT_LE(gun->m_pauseBeforeFiring, 0.0f) << "fires only once the stagger has run out";
        }
    }
    EXPECT_TRUE(fired);
    EXPECT_TRUE(SameState(Stream5(), expected)) << "no other draw";
}

TEST_F(WeaponCycleTest, DroppedWeaponsAndSlavesNeverDraw)
{
    Gunship("DROPPER", "DropGun", Start({{5, "'Dropped'"}, {15, "0.5"}}));
    Ship* ship = Spawn("DROPPER", vector3::zero);
    Weapon* gun = ship->getWeapons()[0];
    const RandomStream before = Stream5();
    for (int tick = 0; tick < 100; ++tick)
        Step(gun, nullptr);
    EXPECT_TRUE(SameState(Stream5(), before)) << "a dropped weapon draws no stagger";
    EXPECT_EQ(gun->m_pauseBeforeFiring < 0.0f, true);

    Gunship("SLAVER", "SlaveGun", Start({{15, "0.5"}}), true);
    Ship* slaver = Spawn("SLAVER", vector3(0, 100, 0));
    ASSERT_EQ(slaver->getWeapons().size(), 2u);
    Weapon* slave = slaver->getWeapons()[1];
    ASSERT_EQ(slave->getSlaveDriver(), slaver->getWeapons()[0]);
    RandomStream expected = Stream5();
    for (int tick = 0; tick < 100; ++tick)
        Step(slave, nullptr);
    EXPECT_TRUE(SameState(Stream5(), expected)) << "a slave draws no stagger";
}

// ---- Groups, fire masters, slaves ----

TEST_F(WeaponCycleTest, AFullGroupPausesTheCooldownToo)
{
    // Half a second between shots, groups of three, then a two-second pause.
    Gunship("GROUPER", "GroupGun", Start({{15, "0.5"}}) + "setGrouping(nil, 3, 2)\n");
    Ship* ship = Spawn("GROUPER", vector3::zero);
    Ship* enemy = Spawn("TARGET", vector3(0, 0, 500), 2);
    Weapon* gun = ship->getWeapons()[0];
    const WeaponTargetInfo info = Aim(enemy);
    // Ticks of 1/16 s, exact in binary: a shot every 8 ticks, a pause of 32.
    const float dt = 0.0625f;
    std::vector<int> shots;
    if (Step(gun, &info, 0.05f))
        shots.push_back(0);
    for (int tick = 1; tick <= 90; ++tick) {
        if (Step(gun, &info, dt))
            shots.push_back(tick);
    }
    // Three shots, the pause (ticks 17 to 48), then the whole cooldown of 8 ticks (a cooldown that
    // ran through the pause would fire at 48).
    EXPECT_EQ(shots, (std::vector<int>{0, 8, 16, 56, 64, 72}));
}

TEST_F(WeaponCycleTest, ASlaveWithAFireOffsetFiresTenTicksAfterItsMasterAndWithoutOneInTheSameTick)
{
    for (const bool offset : {true, false}) {
        const std::string type = offset ? "OFFSETSHIP" : "SAMESHIP";
        const std::string weapon = offset ? "OffsetGun" : "SameGun";
        Gunship(type, weapon, Start({{15, "3"}}) + (offset ? "setMiscValues(nil, 0, 0.5)\n" : ""), true);
        Ship* ship = Spawn(type.c_str(), vector3(offset ? 0.0f : 50.0f, 0, 0));
        Ship* enemy = Spawn("TARGET", vector3(0, 0, 500), 2);
        ASSERT_EQ(ship->getWeapons().size(), 2u);
        Weapon* master = ship->getWeapons()[0];
        Weapon* slave = ship->getWeapons()[1];
        ASSERT_EQ(slave->getFireMaster(), master);
        const WeaponTargetInfo info = Aim(enemy);
        std::vector<int> masterShots, slaveShots;
        for (int tick = 0; tick < 30; ++tick) {
            // The owner's order: locks in list order, then shots in list order.
            master->lockOn(info, Selection());
            slave->lockOn(info, Selection());
            if (master->shoot(kTick))
                masterShots.push_back(tick);
            if (slave->shoot(kTick))
                slaveShots.push_back(tick);
        }
        EXPECT_EQ(masterShots, std::vector<int>{0}) << weapon;
        EXPECT_EQ(slaveShots, std::vector<int>{offset ? 10 : 0}) << weapon;
        EXPECT_EQ(slave->getTarget().getID(), enemy->getID()) << "the slave takes its master's target";
    }
}

// ---- Target choice ----

TEST_F(WeaponCycleTest, APassiveSquadronNeverSearchesItsSurroundings)
{
    Gunship("SEARCHER", "SearchGun", Start({{18, "1"}, {19, "1"}}));
    for (const bool passive : {false, true}) {
        Ship* ship = Spawn("SEARCHER", vector3(passive ? 5000.0f : 0.0f, 0, 0));
        Ship* enemy = Spawn("TARGET", vector3(passive ? 5000.0f : 0.0f, 0, 400), 2);
        // Seen by the gun's player.
        enemy->getVisibility().inherentlyVisible(0, static_cast<VisibilityLevel>(2));
        ASSERT_NE(ship->getSquadron(), nullptr);
        ship->getSquadron()->setTactics(passive ? PASSIVE : AGGRESSIVE);
        ASSERT_EQ(ship->getSquadron()->getTactics(), passive ? 2u : 0u);
        Weapon* gun = ship->getWeapons()[0];
        // The search runs on one tick in ten per owner.
        universe->m_frameCount = 10u - ship->getEntID().getNumberPartOfID() % 10u;
        gun->target(WeaponTargetInfo(), Selection());
        EXPECT_EQ(gun->getTarget().getID(), passive ? 0u : enemy->getID()) << (passive ? "passive" : "aggressive");
    }
}

TEST_F(WeaponCycleTest, EnemyShipsNeverBlockTheLineOfFireANeutralAsteroidDoes)
{
    Gunship("CHECKER", "CheckGun", Start({{14, "1"}}));
    Ship* ship = Spawn("CHECKER", vector3::zero);
    Ship* enemy = Spawn("TARGET", vector3(0, 0, 500), 2);
    Weapon* gun = ship->getWeapons()[0];
    const WeaponTargetInfo info = Aim(enemy);
    ASSERT_TRUE(gun->lockOn(info, Selection()));
    vector3 muzzle, direction;
    gun->getWorldSpaceMuzzle(muzzle, direction);

    Ship* between = Spawn("TARGET", vector3(0, 0, 250), 2);
    ASSERT_NE(between, nullptr);
    EXPECT_TRUE(gun->isLineOfFireClear(muzzle)) << "an enemy ship in between";
    Ship* friendly = Spawn("TARGET", vector3(0, 0, 200), 0);
    EXPECT_FALSE(gun->isLineOfFireClear(muzzle)) << "an own ship in between";
    friendly->setTransform(vector3(0, 5000, 0), matrix3::ident);
    friendly->changedPosition();
    EXPECT_TRUE(gun->isLineOfFireClear(muzzle)) << "moved away";
    Ent* rock = SimKit::spawnOfType(EntType::Asteroid, vector3(0, 0, 300));
    ASSERT_NE(rock, nullptr);
    EXPECT_FALSE(gun->isLineOfFireClear(muzzle)) << "a neutral asteroid in between";
    EXPECT_FALSE(gun->shoot(kTick)) << "a blocked gun does not fire";
}

// A target latched onto an own ship sits against it: the ship it holds on to blocks only when it
// lies between the gun and the target, not when the gun sees the target's side.
TEST_F(WeaponCycleTest, TheShipATargetIsLatchedToBlocksOnlyFromItsFarSide)
{
    Gunship("CHECKER", "CheckGun", Start({{14, "1"}}));
    struct Case {
        const char* name;
        float holdZ, targetZ;
        bool latched, clear;
    };
    const Case cases[] = {
        {"an own ship just past the target, nothing latched", 300.0f, 298.0f, false, false},
        {"the target latched to it, the gun on the target's side", 300.0f, 298.0f, true, true},
        {"the target latched to it, the ship between", 296.0f, 298.0f, true, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 5000.0f;
        Ship* ship = Spawn("CHECKER", vector3(x, 0, 0));
        Ship* hold = Spawn("TARGET", vector3(x, 0, c.holdZ), 0);
        Ship* enemy = Spawn("TARGET", vector3(x, 0, c.targetZ), 2);
        ASSERT_NE(enemy, nullptr);
        if (c.latched) {
            ASSERT_TRUE(hold->latchObject(enemy, false));
            ASSERT_TRUE(enemy->isLatched());
            ASSERT_EQ(enemy->getWhatWeAreLatchedTo(), hold);
        }
        Weapon* gun = ship->getWeapons()[0];
        ASSERT_TRUE(gun->lockOn(Aim(enemy), Selection()));
        vector3 muzzle, direction;
        gun->getWorldSpaceMuzzle(muzzle, direction);
        EXPECT_EQ(gun->isLineOfFireClear(muzzle), c.clear);
    }
}

// A mount whose weapon type fails to load gets no weapon; the others on the ship are made.
TEST_F(WeaponCycleTest, AMountWhoseWeaponFailsToLoadGetsNoWeapon)
{
    Write("Weapon/GoodGun/GoodGun.wepn", Start());
    Write("Weapon/BadGun/BadGun.wepn", "StartWeaponConfig(nil, 'Fixed', = )\n");
    Model("Ship/MIXED/MIXED.pmx", {{"G_Position", vector3::zero}, {"H_Position", vector3(5, 0, 0)}});
    Write("Ship/MIXED/MIXED.ship", "s = StartShipConfig()\nLoadModel(s)\ns.maxhealth = 1000\n"
                                   "StartShipWeaponConfig(s, 'BadGun', 'G', 'Fire')\n"
                                   "StartShipWeaponConfig(s, 'GoodGun', 'H', 'Fire')\n");
    Ship* ship = nullptr;
    {
        QvTest::FatalReportsExpected expected;
        ship = Spawn("MIXED", vector3::zero);
    }
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(diagnostics.contains("BadGun")) << "the failure names the weapon's file";
    ASSERT_EQ(ship->getWeapons().size(), 1u);
    ASSERT_NE(ship->getWeapons()[0], nullptr);
    EXPECT_EQ(ship->getWeapons()[0]->getStatic()->name, "GoodGun");
}

// ---- Mounts ----

TEST_F(WeaponCycleTest, ATurretCrossesTheSeamTheShortWayOnlyWithAFullTurn)
{
    struct Case {
        float minDeg, maxDeg;
        bool threeSixty;
    };
    const Case cases[] = {{-180, 180, true}, {-170, 170, false}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string type = "SEAM" + std::to_string(n);
        const std::string weapon = "SeamGun" + std::to_string(n++);
        Gunship(type, weapon,
                Start({{2, "'AnimatedTurret'"}}) + "setAngles(nil, 0, " + std::to_string(c.minDeg) + ", " +
                    std::to_string(c.maxDeg) + ", -90, 90)\n");
        Ship* ship = Spawn(type.c_str(), vector3(1000.0f * n, 0, 0));
        auto* turret = dynamic_cast<WeaponAnimatedTurret*>(ship->getWeapons()[0]);
        ASSERT_NE(turret, nullptr);
        EXPECT_EQ(turret->m_bThreeSixty, c.threeSixty);
        const float deg = 0.017453292f;
        turret->m_azimuthOffset = 160 * deg;
        // From 160 to -160 degrees in steps of 10.
        std::vector<float> path;
        for (int i = 0; i < 40 && std::fabs(turret->m_azimuthOffset - (-160 * deg)) > 1e-4f; ++i) {
            turret->moveAzimuthTo(-160 * deg, 10 * deg);
            path.push_back(turret->m_azimuthOffset / deg);
            EXPECT_GE(turret->m_azimuthOffset, -180 * deg - 1e-4f);
            EXPECT_LE(turret->m_azimuthOffset, 180 * deg + 1e-4f);
            if (!c.threeSixty) {
                EXPECT_GE(turret->m_azimuthOffset, c.minDeg * deg - 1e-4f) << "never leaves its limits";
                EXPECT_LE(turret->m_azimuthOffset, c.maxDeg * deg + 1e-4f);
            }
        }
        if (c.threeSixty) {
            // 170, 180 (= -180), -170, -160.
            EXPECT_EQ(path.size(), 4u) << "the short way, across the seam";
        } else {
            // Through 0: 32 steps of 10 degrees.
            EXPECT_EQ(path.size(), 32u) << "the long way";
            EXPECT_NEAR(path[15], 0.0f, 1e-3f);
        }
    }
}

TEST_F(WeaponCycleTest, ATurretNeedingThreeStepsIsOnTargetOnTheThirdTick)
{
    Gunship("TURNER", "TurnGun", Start({{2, "'AnimatedTurret'"}}) + "setAngles(nil, 0, -180, 180, -90, 90)\n");
    Ship* ship = Spawn("TURNER", vector3::zero);
    auto* turret = dynamic_cast<WeaponAnimatedTurret*>(ship->getWeapons()[0]);
    ASSERT_NE(turret, nullptr);
    WeaponStatic* type = WeaponStatic::Find("TurnGun");
    type->m_azimuthPerStep = 0.1f;
    type->m_declinationPerStep = 0.1f;
    // A target 0.3 rad off the forward axis, turning left (azimuth -atan2(x, z)).
    const float a = 3 * 0.1f;
    Ship* enemy = Spawn("TARGET", vector3(-std::sin(a) * 500.0f, 0, std::cos(a) * 500.0f), 2);
    float azimuth = 0, declination = 0;
    const WeaponTargetInfo info = Aim(enemy);
    turret->getAnglesToTarget(info, azimuth, declination);
    EXPECT_NEAR(azimuth, 0.3f, 1e-5f);
    EXPECT_NEAR(declination, 0.0f, 1e-5f);
    std::vector<int> targeted;
    for (int tick = 1; tick <= 4; ++tick) {
        ASSERT_TRUE(turret->lockOn(info, Selection()));
        turret->shoot(kTick);
        targeted.push_back(turret->m_isTargeted);
    }
    EXPECT_EQ(targeted, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_NEAR(turret->m_azimuthOffset, 0.3f, 1e-5f);
}

// The turning sound of a turret, with the view's hooks over the stand-in sound manager: it plays at
// the muzzle while the turret turns towards a target the local player sees fully, and stops once
// the turret points at it or goes.
class TurretSoundTest : public WeaponCycleTest, private SimKit::WithView {};

TEST_F(TurretSoundTest, ATurningTurretSoundsWhileItsTargetIsSeenAndStopsOnTarget)
{
    Gunship("TURNER", "TurnGun",
            Start({{2, "'AnimatedTurret'"}}) + "setAngles(nil, 0, -180, 180, -90, 90)\n"
                                                "addAnimTurretSound(nil, 'turret_turning')\n");
    Ship* ship = Spawn("TURNER", vector3::zero);
    auto* turret = dynamic_cast<WeaponAnimatedTurret*>(ship->getWeapons()[0]);
    ASSERT_NE(turret, nullptr);
    WeaponStatic* type = WeaponStatic::Find("TurnGun");
    ASSERT_NE(type->m_animTurretSound, PatchID::ID_Invalid) << "the patch was found";
    type->m_azimuthPerStep = 0.1f;
    type->m_declinationPerStep = 0.1f;
    Player* local = universe->getCurrentPlayer();
    ASSERT_NE(local, nullptr);
    const float a = 0.5f;  // five steps away
    Ship* enemy = Spawn("TARGET", vector3(-std::sin(a) * 500.0f, 0, std::cos(a) * 500.0f), 2);
    const WeaponTargetInfo info = Aim(enemy);
    SoundManager* sound = SoundManager::i();
    ASSERT_NE(sound, nullptr);
    const size_t liveBefore = sound->Emitters().Count();
    auto step = [&] {
        turret->lockOn(info, Selection());
        turret->aimAtCurrentTarget();
    };

    // Not seen (or seen only by secondary sensors): silent while it turns.
    for (VisibilityLevel level : {VisNone, VisSecondary}) {
        enemy->getVisibility().inherentlyVisible(static_cast<uint32_t>(local->m_playerIndex), level);
        step();
        EXPECT_EQ(sound->Emitters().Count(), liveBefore) << level;
        EXPECT_EQ(turret->m_turningSound, 0u);
    }
    // Seen fully: one emitter of the type's patch at the muzzle, kept (not restarted) while turning.
    enemy->getVisibility().inherentlyVisible(static_cast<uint32_t>(local->m_playerIndex), VisFull);
    vector3 muzzle, direction;
    turret->getWorldSpaceMuzzle(muzzle, direction);
    step();
    ASSERT_NE(turret->m_turningSound, 0u);
    const uint32_t number = turret->m_turningSound;
    const SoundEntityHandle handle = soundHooksEmitter(number);
    const SoundEntityList::Entry* playing = sound->Emitters().Find(handle);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->patch, type->m_animTurretSound);
    EXPECT_EQ(playing->position, muzzle);
    EXPECT_EQ(sound->Emitters().Count(), liveBefore + 1);
    step();
    EXPECT_EQ(turret->m_turningSound, number);
    EXPECT_EQ(sound->Emitters().Count(), liveBefore + 1) << "kept, not restarted";

    // On target: the sound stops; the turret still is where the simulation put it.
    for (int i = 0; i < 10 && turret->m_turningSound != 0; ++i)
        step();
    EXPECT_EQ(turret->m_turningSound, 0u);
    EXPECT_FALSE(sound->EmmiterIsValid(handle));
    EXPECT_EQ(soundHooksEmitter(number), SoundEntityHandle::Invalid);
    EXPECT_EQ(sound->Emitters().Count(), liveBefore);
    EXPECT_NEAR(turret->m_azimuthOffset, a, 0.11f);

    // A turret that goes while its sound plays takes the sound with it.
    std::unique_ptr<Weapon> spare(type->CreateAndBindWeapon(ship, 0));
    auto* other = dynamic_cast<WeaponAnimatedTurret*>(spare.get());
    ASSERT_NE(other, nullptr);
    other->lockOn(info, Selection());
    other->aimAtCurrentTarget();
    ASSERT_NE(other->m_turningSound, 0u);
    const SoundEntityHandle second = soundHooksEmitter(other->m_turningSound);
    EXPECT_TRUE(sound->EmmiterIsValid(second));
    spare.reset();
    EXPECT_FALSE(sound->EmmiterIsValid(second));
    EXPECT_EQ(sound->Emitters().Count(), liveBefore);
}

TEST_F(WeaponCycleTest, ConeAndRangeBoundariesOfTheThreeMounts)
{
    // A fixed gun with a 10 degree cone.
    Gunship("CONE", "ConeGun", Start() + "setAngles(nil, 10, 0, 0, 0, 0)\n");
    Ship* ship = Spawn("CONE", vector3::zero);
    Weapon* gun = ship->getWeapons()[0];
    const float deg = 0.017453292f;
    struct Case {
        float angleDeg;
        float coneMultiplier;
        bool reachable;
    };
    const Case cases[] = {{0, 1.0f, true}, {9.5f, 1.0f, true}, {10.5f, 1.0f, false},
                          {0, 1.1f, false}, {15, 0.9f, true}};
    int n = 0;
    for (const Case& c : cases) {
        Ship* target = Spawn("TARGET", vector3(std::sin(c.angleDeg * deg) * 500, 0, std::cos(c.angleDeg * deg) * 500),
                             2);
        ship->getMultiplierContainer().setResearchMultiplier(WEAPONCONE, c.coneMultiplier);
        EXPECT_EQ(gun->canReachTarget(Aim(target)), c.reachable) << "case " << n++;
        target->setTransform(vector3(0, 0, 100000.0f + n), matrix3::ident);
    }
    ship->getMultiplierContainer().setResearchMultiplier(WEAPONCONE, 1.0f);

    // Exactly at the range (1000): out for fixed and gimbal guns, in for turrets.
    Gunship("GIMBAL", "GimbalGun", Start({{2, "'Gimble'"}}) + "setAngles(nil, 45, 0, 0, 0, 0)\n");
    Gunship("TURRET", "TurretGun", Start({{2, "'AnimatedTurret'"}}) + "setAngles(nil, 0, -180, 180, -90, 90)\n");
    for (const char* type : {"CONE", "GIMBAL", "TURRET"}) {
        Ship* shooter = Spawn(type, vector3(0, 3000, 0));
        Ship* edge = Spawn("TARGET", vector3(0, 3000, 1000), 2);
        const bool turret = std::string(type) == "TURRET";
        EXPECT_EQ(shooter->getWeapons()[0]->canReachTarget(Aim(edge)), turret) << type << " at the range";
        edge->setTransform(vector3(0, 3000, 999.5f), matrix3::ident);
        EXPECT_TRUE(shooter->getWeapons()[0]->canReachTarget(Aim(edge))) << type << " inside";
        edge->setTransform(vector3(0, 3000, 100000), matrix3::ident);
    }
}

TEST_F(WeaponCycleTest, AGimbalAimingAlongItsAxisHasTheFixedGunsUpUpsideDown)
{
    Gunship("GIMBALUP", "GimbalUpGun", Start({{2, "'Gimble'"}}) + "setAngles(nil, 45, 0, 0, 0, 0)\n");
    Gunship("FIXEDUP", "FixedUpGun", Start());
    // Turned a quarter about z, so the owner's orientation shows in the answers.
    matrix3 turn;
    turn.MakeRotateZ(0.5f);
    Ship* gimbalShip = Spawn("GIMBALUP", vector3::zero);
    Ship* fixedShip = Spawn("FIXEDUP", vector3(0, 50, 0));
    gimbalShip->setTransform(vector3::zero, turn);
    fixedShip->setTransform(vector3(0, 50, 0), turn);
    vector3 p, d, gimbalUp, fixedUp;
    auto* gimbal = dynamic_cast<WeaponGimble*>(gimbalShip->getWeapons()[0]);
    ASSERT_NE(gimbal, nullptr);
    gimbal->m_cachedAim = vector3(0, 0, 1);
    gimbal->getWorldSpaceMuzzle(p, d, gimbalUp);
    fixedShip->getWeapons()[0]->getWorldSpaceMuzzle(p, d, fixedUp);
    const vector3 rowOne = vector3(0, 1, 0) * turn;
    EXPECT_NEAR(fixedUp.x, rowOne.x, 1e-6f);
    EXPECT_NEAR(fixedUp.y, rowOne.y, 1e-6f);
    EXPECT_NEAR(gimbalUp.x, -rowOne.x, 1e-6f) << "(0, -1, 0) x R x O";
    EXPECT_NEAR(gimbalUp.y, -rowOne.y, 1e-6f);
    EXPECT_NEAR(gimbalUp.z, -rowOne.z, 1e-6f);
}

// ---- The tactics table ----

TEST_F(WeaponCycleTest, TheTacticsFileSetsOnlyTheLevelsItNamesAsSpelt)
{
    struct Case {
        const char* text;
        int32_t levels[3];
    };
    const Case cases[] = {
        {"PassiveRetaliation = 5\n", {0, 1, 5}},
        {"AgressiveRetaliation = 2\nDefensiveRetaliation = 4\n", {2, 4, 3}},
        {"AggressiveRetaliation = 2\naggressiveretaliation = 2\n", {0, 1, 3}},
    };
    for (const Case& c : cases) {
        resetRetaliationLevels();
        Write("scripts/tactics.lua", c.text);
        EXPECT_TRUE(tacticsInit()) << c.text;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(getRetaliationLevelFor(static_cast<SquadronTactics>(i)), c.levels[i]) << c.text << i;
    }
    resetRetaliationLevels();
}

// The icon hooks of the interface, made here: each icon made is counted, and named by its entry's
// "texture" key.
std::vector<std::string> g_madeIcons;
int g_deletedIcons = 0;
UIGraphicTexture2D* CountingMaker(LuaConfig& entry)
{
    std::string texture;
    entry.GetString("texture", texture);
    g_madeIcons.push_back(texture);
    return reinterpret_cast<UIGraphicTexture2D*>(g_madeIcons.size());
}
void CountingDeleter(UIGraphicTexture2D*) { ++g_deletedIcons; }

TEST_F(WeaponCycleTest, TacticsIconsComeFromTheEntriesThatNameATactics)
{
    g_madeIcons.clear();
    g_deletedIcons = 0;
    Write("UI/TacticsIcons/TacticsIcons.lua", "icons = { Passive = { texture = 'p' }, Sneaky = { texture = 's' },\n"
                                              "  aggressive = { texture = 'a' }, DEFENSIVE = 3 }\n");
    SimHooks::interface().makeIcon = &CountingMaker;
    SimHooks::interface().deleteIcon = &CountingDeleter;
    EXPECT_TRUE(tacticsIconsStartup());
    std::sort(g_madeIcons.begin(), g_madeIcons.end());
    EXPECT_EQ(g_madeIcons, (std::vector<std::string>{"a", "p"})) << "names without regard to case; others skipped";
    EXPECT_NE(tacticsIconGet(PASSIVE), nullptr);
    EXPECT_NE(tacticsIconGet(AGGRESSIVE), nullptr);
    EXPECT_EQ(tacticsIconGet(DEFENSIVE), nullptr) << "an entry that is no table";
    EXPECT_EQ(tacticsIconGet(3), nullptr);
    EXPECT_STREQ(tacticsName(PASSIVE), "PASSIVE");
    EXPECT_TRUE(tacticsIconsShutdown());
    EXPECT_EQ(g_deletedIcons, 2);
    EXPECT_EQ(tacticsIconGet(PASSIVE), nullptr);
    SimHooks::interface() = SimHooks::Interface();

    QvTest::FatalReportsExpected broken;
    Write("UI/TacticsIcons/TacticsIcons.lua", "icons = {");
    EXPECT_FALSE(tacticsIconsStartup()) << "a file that does not load";
    EXPECT_EQ(tacticsIconGet(PASSIVE), nullptr);
}

}  // namespace
