// Weapon fire end to end over types the tests write: a shot's random draws and their order on the
// weapon stream, misses, fire events, the .wf files, the kinds' allocators, beams' damage over
// time, weapon results, missiles' target choice, and fire in flight across a save.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponResult.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/Sim/EffectListener.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"

namespace {

// Returns the live stream by reference. A test that predicts draws copies it into a RandomStream
// of its own, and advancing the copy leaves the game's stream alone.
RandomStream& WeaponStream() { return randomStreams->stream(5); }

// Compares all five parameters of the two streams. This catches a draw too many or too few even
// where the shot itself came out as expected.
void ExpectSameState(const RandomStream& a, const RandomStream& b, const char* what)
{
    uint32_t pa[5];
    uint32_t pb[5];
    a.parametersGet(&pa[0], &pa[1], &pa[2], &pa[3], &pa[4]);
    b.parametersGet(&pb[0], &pb[1], &pb[2], &pb[3], &pb[4]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pa[i], pb[i]) << what;
}

// Adds to the kit's world one fire type, two ship types and one missile type as files, and helpers
// that make weapon types in code. The helpers set plain numbers so that the expected results can
// be worked out by hand.
class WeaponFireTest : public WeaponsKit::World {
protected:
    void SetUp() override
    {
        World::SetUp();
        // The file names no hit effect and no scar type, so the test that reads it can also check
        // the defaults. Its bullet detail of 0.004 turns a depth of 1000 into 4.
        Write("Scripts/WeaponFire/Spark/Spark.wf", "bulletfx = 'spark_trail'\nhit_dscl = 2.5\nbullet_clamp = {1, 4}\n"
                                                   "bullet_dscl = 0.004\ndeathtype = 'energy'\n");
        Plain("TARGET", "s.maxhealth = 1000\n");
        Plain("SHOOTER", "s.maxhealth = 1000\n");
        Model("Missile/ROCKET/ROCKET.pmx", {});
        Write("Missile/ROCKET/ROCKET.miss", "LoadModel(StartMissileConfig())\n");
    }
    // The missile type with the values the tests rely on.
    MissileStatic* Rocket()
    {
        // The last argument asks for a reload; with false a type that is already loaded is handed
        // back as it is.
        auto* rocket = dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, "ROCKET", false));
        if (rocket != nullptr) {
            // These go into the type itself, not into one missile. The tests therefore call
            // Rocket() before spawning, some of them for this effect alone, and change single
            // values afterwards.
            rocket->lifeTime = 10.0f;
            rocket->launchTime = 0.4f;
            rocket->detectionDistance = 4000.0f;
            rocket->noCollisionTime = 1.5f;
            rocket->trackingSpeedMultiplier = 5.0f;
            rocket->mainEngineMaxSpeed = 300.0f;
        }
        return rocket;
    }
    // A weapon type made in code: bullets of "Spark" at 100 units a second over 1000 units, one
    // DamageHealth hit result of `damage`.
    WeaponStatic* Type(const char* name, int32_t fireType, float accuracy, float damage = 100.0f)
    {
        // Each call makes a new record and puts it under its name in place of an earlier one.
        // Tests that need several types number their names to keep them apart.
        auto* w = new WeaponStatic(name);
        w->m_fireType = fireType;
        w->m_weaponFireName = "Spark";
        w->m_fireSpeed = 100.0f;
        w->m_range = 1000.0f;
        w->m_lifetime = 2.0f;
        // Plain shots: no ballistic aim, their lifetime unstretched (a new record has both).
        w->m_ballistic = false;
        w->m_lifetimeMult = 1.0f;
        // The first two bound how far a missed bullet strays to each side, between 0.02 and 0.04
        // of its forward motion.
        w->m_missProperties[0] = 0.02f;
        w->m_missProperties[1] = 0.04f;
        w->m_missProperties[2] = 0.25f;
        w->m_missProperties[3] = 0.75f;
        w->m_missProperties[4] = 0.75f;
        w->m_missProperties[5] = 0.75f;
        // Two entries, because the list is indexed by the target's attack family and Armed() puts
        // its ships in family 1.
        w->m_familyAccuracy.assign(2, accuracy);
        WeaponStatic::WeaponResult hit;
        hit.type = WeaponStatic::DamageHealth;
        // Both ends of the amount are equal, so whatever is rolled between them, the damage is
        // exactly `damage`.
        hit.parameter1 = damage;
        hit.parameter2 = damage;
        w->hitResults.push_back(hit);
        WeaponStatic::m_weaponStatics[name] = w;
        return w;
    }
    // A ship of the type, of attack family 1 ("Frigate"), with a bullet shield of up to 1000.
    Ship* Armed(const char* type, const vector3& at, int32_t player)
    {
        Ship* ship = Spawn(type, at, player);
        if (ship != nullptr) {
            // The constness is cast away to change the type, which all ships of that type share.
            // The first ship is spawned before the shield maximum is set and later ones after it,
            // so tests that count hull damage set the shield themselves.
            auto* statics = const_cast<ShipStatic*>(ship->getShipStatic());
            statics->AttackFamily = 1;
            statics->shieldMax[Ship::Bullet] = 1000.0f;
        }
        return ship;
    }
    // Aims at the target's present position with no offsets. A ship that moves afterwards needs a
    // new call for a position that is up to date.
    WeaponTargetInfo At(Ent* target)
    {
        WeaponTargetInfo info;
        info.reset(target, vector3::zero, vector3::zero, target->getPosition());
        return info;
    }
    // Fires from the shooter's own position with the identity rotation, so along +z. The kind of
    // fire follows the weapon type, but the look is "Spark" whatever the type names. The gun may
    // be null.
    WeaponFire* Fire(Ship* shooter, Weapon* gun, WeaponStatic* type, Ent* target)
    {
        return wfSpawnWeaponFire(shooter, gun, nullptr, "", type->m_fireType, "Spark", shooter->getPosition(),
                                 matrix3::ident, type, At(target), 1.0f);
    }
};

// Predicts each shot's draws on a copy of the stream and compares the states afterwards. A sure
// hit draws nothing, an uncertain one draws once, a ballistic hit once more, and a miss four more
// after its accuracy roll.
TEST_F(WeaponFireTest, AShotDrawsItsRollsInOrderOnTheWeaponStream)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 500), 2);
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* what;
        float accuracy;
        bool ballistic;
    };
    const Case cases[] = {{"sure shot", 1.0f, false}, {"even odds", 0.5f, false}, {"ballistic even odds", 0.5f, true}};
    int index = 0;
    for (const Case& c : cases) {
        for (int shot = 0; shot < 12; ++shot) {
            // The running index gives each of the 36 shots a weapon type of its own, Gun0 to
            // Gun35.
            WeaponStatic* type = Type(("Gun" + std::to_string(index++)).c_str(), WeaponStatic::Bullet, c.accuracy);
            type->m_ballistic = c.ballistic;
            if (c.ballistic) {
                type->m_ballisticValues[0] = 0.2f;
                type->m_ballisticValues[1] = 0.4f;
            }
            WeaponFixed gun(shooter, 0);
            gun.bindStatics(type, nullptr);
            // The oracle: a copy of the stream advanced by the draws the rules call for.
            RandomStream oracle = WeaponStream();
            bool hit = true;
            // At accuracy 1 the roll is skipped, not merely won. At 0.5 a unit value of 0.3 hits
            // and one of 0.7 misses.
            if (c.accuracy < 1.0f)
                hit = c.accuracy >= randomUnit(oracle.hashRandom());
            // The ballistic draw belongs to hits alone: a ballistic miss takes the same five draws
            // as a plain one.
            if (hit && c.ballistic)
                oracle.hashRandom();
            if (!hit)
                for (int i = 0; i < 4; ++i)
                    oracle.hashRandom();
            // The copy above has to be taken before this call, as the shot advances the live
            // stream.
            WeaponFire* fire = Fire(shooter, &gun, type, target);
            ASSERT_NE(fire, nullptr) << c.what;
            ExpectSameState(WeaponStream(), oracle, c.what);
            // The sign tells hit from miss and the size tells ballistic from plain, so the four
            // outcomes are 1, -1, 2 and -2.
            EXPECT_EQ(fire->getAccurate() > 0, hit) << c.what;
            EXPECT_EQ(std::abs(fire->getAccurate()), c.ballistic ? 2 : 1) << c.what;
        }
    }
}

TEST_F(WeaponFireTest, AMissedBulletDeviatesWithinItsMissProperties)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 500), 2);
    // Accuracy 0 against the target's family: every shot misses.
    WeaponStatic* type = Type("Blind", WeaponStatic::Bullet, 0.0f);
    WeaponFixed gun(shooter, 0);
    gun.bindStatics(type, nullptr);
    // Each shot draws its own deviation, so forty of them try the limits with many different
    // values.
    for (int shot = 0; shot < 40; ++shot) {
        WeaponFire* fire = Fire(shooter, &gun, type, target);
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->getAccurate(), -1);
        const vector3 velocity = fire->getVelocity();
        const float speed = velocity.length();
        // The fire speed of 100 is scaled by 75 % to 100 % on a miss; the small allowance covers
        // rounding in the vector's length.
        EXPECT_GE(speed, 75.0f - 1e-3f);
        EXPECT_LE(speed, 100.0f + 1e-3f);
        // Lifetime: range / speed x lifetime multiplier (1.0 here), scaled by 75 % to 100 %.
        EXPECT_GE(fire->getExpireTime(), 10.0f * 0.75f - 1e-4f);
        // The unscaled lifetime is 1000 units of range at 100 units a second, 10 seconds.
        EXPECT_LE(fire->getExpireTime(), 10.0f + 1e-4f);
        // Along each side axis, relative to the heading: between 0.02 and 0.04.
        const vector3 h = velocity / speed;
        // The target lies straight ahead on z, so x and y are the side axes. Dividing by h.z gives
        // the deviation per unit forward, whatever the speed came out as.
        for (const float side : {h.x / h.z, h.y / h.z}) {
            // The absolute value is taken because a bullet may stray to either side. The lower
            // limit matters too: a miss must not fly straight at its target.
            EXPECT_GE(std::fabs(side), 0.02f - 1e-5f);
            EXPECT_LE(std::fabs(side), 0.04f + 1e-5f);
        }
    }
}

TEST_F(WeaponFireTest, OnlyInstantHitsMarkFireEvents)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 500), 2);
    struct Case {
        int32_t fireType;
        bool marks;
    };
    int index = 0;
    for (const Case& c : {Case{WeaponStatic::Bullet, false}, Case{WeaponStatic::SphereBurst, false},
                          Case{WeaponStatic::InstantHit, true}}) {
        const std::string name = "Kind" + std::to_string(index++);
        WeaponStatic* type = Type(name.c_str(), c.fireType, 1.0f);
        // The event names the shooter, the target and the weapon type. All three fit the shot
        // fired below, so the kind of fire is what decides whether it is marked.
        auto* event = new WeaponFireEvent(shooter->getEntID(), target->getEntID(), name.c_str());
        // Added before the shot, since the shot is what looks for a matching event.
        universe->addWeaponFireEvent(event);
        WeaponFixed gun(shooter, 0);
        gun.bindStatics(type, nullptr);
        ASSERT_NE(Fire(shooter, &gun, type, target), nullptr);
        EXPECT_EQ(event->m_eventTriggered, c.marks) << name;
    }
}

TEST_F(WeaponFireTest, FireFilesAreReadAndABadOneYieldsNoType)
{
    auto* spark = dynamic_cast<WeaponFireStatic*>(staticGet(EntType::WeaponFire, "Spark", false));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getFX(WeaponFireStatic::FX_Bullet), "spark_trail");
    EXPECT_EQ(spark->getFX(WeaponFireStatic::FX_Hit), "") << "missing keys keep their defaults";
    EXPECT_FLOAT_EQ(spark->getDscl(WeaponFireStatic::FX_Hit), 2.5f);
    // Index 1 is the upper limit of the clamp, here the 4 in the file's {1, 4}.
    EXPECT_FLOAT_EQ(spark->getFXScaleClamp(WeaponFireStatic::FX_Bullet)[1], 4.0f);
    // Without a key in the file the upper limit is the largest float, which in effect means no
    // limit.
    EXPECT_FLOAT_EQ(spark->getFXScaleClamp(WeaponFireStatic::FX_Miss)[1], 3.4028235e38f);
    EXPECT_EQ(spark->deathType, "energy");
    EXPECT_EQ(spark->scarType, "default");

    // Turned off before the lookup that has to come back empty.
    data.SynthesizeDefinitions(false);
    // The doubled equals sign stops the script on its first line, which is why the message
    // expected below ends in ":1: ".
    Write("Scripts/WeaponFire/Broken/Broken.wf", "bulletfx = = 'x'\n");
    // Each try of the broken file is a fatal report naming it.
    QvTest::FatalReportsExpected expected;
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Broken", false), nullptr);
    // A syntax error names its line the way an error while running does.
    EXPECT_TRUE(diagnostics.contains("data:Scripts\\WeaponFire\\Broken\\Broken.wf:1: ")) << "the failure names the file";

    // Spawning a type whose fire does not load makes nothing.
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    WeaponStatic* type = Type("BrokenGun", WeaponStatic::Bullet, 1.0f);
    type->m_weaponFireName = "Broken";
    // The count is taken after the failed lookup, so comparing it again at the end shows that the
    // refused shot left nothing half made in the world.
    const uint32_t before = universe->getAwakeEntsOfType(EntType::WeaponFire).count();
    EXPECT_EQ(wfSpawnWeaponFire(shooter, nullptr, nullptr, "", WeaponStatic::Bullet, "Broken", vector3::zero,
                                matrix3::ident, type, WeaponTargetInfo::zero, 1.0f),
              nullptr);
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::WeaponFire).count(), before);
}

// Every shot looks its fire type up: a type without a file is tried and told of once, later
// lookups and shots answer none quietly; a reload tries the file again and finds it once written.
TEST_F(WeaponFireTest, AFireTypeWithoutAFileIsToldOfOnceAndFoundAfterAReload)
{
    // Counts the report lines about this one type and ignores whatever else the world has
    // reported.
    const auto misses = [this] {
        size_t count = 0;
        for (const std::string& line : diagnostics.lines())
            count += line.find("Could not load weapon fire Absent") != std::string::npos ? 1 : 0;
        return count;
    };
    data.SynthesizeDefinitions(false);
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    WeaponStatic* type = Type("AbsentGun", WeaponStatic::Bullet, 1.0f);
    type->m_weaponFireName = "Absent";
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Absent", false), nullptr);
    EXPECT_EQ(misses(), 1u);
    // Each of these shots looks the type up again and has to get the remembered miss, without
    // another line in the log.
    for (int shot = 0; shot < 5; ++shot)
        EXPECT_EQ(wfSpawnWeaponFire(shooter, nullptr, nullptr, "", WeaponStatic::Bullet, "Absent", vector3::zero,
                                    matrix3::ident, type, WeaponTargetInfo::zero, 1.0f),
                  nullptr);
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Absent", false), nullptr);
    EXPECT_EQ(misses(), 1u) << "the miss is remembered";

    // The file now exists, yet a lookup without a reload still answers from the remembered miss.
    Write("Scripts/WeaponFire/Absent/Absent.wf", "bulletfx = 'late'\n");
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Absent", false), nullptr) << "not read again without a reload";
    // Passing true drops the remembered miss and reads the file. The plain lookup after it returns
    // the same object, so the reload has replaced the stored answer.
    auto* late = dynamic_cast<WeaponFireStatic*>(staticGet(EntType::WeaponFire, "Absent", true));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getFX(WeaponFireStatic::FX_Bullet), "late");
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Absent", false), late);
    EXPECT_EQ(misses(), 1u);
}

// A shot's detail value for drawing is its depth along the camera's view times its type's bullet
// detail value (0.004 for Spark), never below 0: the farther the shot, the larger its effect.
TEST_F(WeaponFireTest, AShotsDrawingDetailIsItsDepthTimesTheBulletDetail)
{
    // The eye is given relative to the shot, not to the world; the loop adds the shot's position
    // to it.
    struct Case {
        const char* what;
        vector3 eye;
        vector3 forward;
        float detail;
    };
    // Depth counts along the view direction alone. The first shot is 1000 deep, times 0.004 gives
    // 4. The second is 250 deep and gives 1, its 800 units sideways adding nothing. The third has
    // a depth of -500 and is held at 0.
    const Case cases[] = {
        {"1000 ahead", vector3(0, 0, -1000), vector3(0, 0, 1), 4.0f},
        {"250 ahead, off to the side", vector3(800, 0, -250), vector3(0, 0, 1), 1.0f},
        {"behind the camera", vector3(0, 0, 500), vector3(0, 0, 1), 0.0f},
    };
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 2000), 1);
    WeaponStatic* type = Type("DetailGun", WeaponStatic::Bullet, 1.0f);
    WeaponFixed gun(shooter, 0);
    gun.bindStatics(type, nullptr);
    WeaponFire* fire = Fire(shooter, &gun, type, target);
    ASSERT_NE(fire, nullptr);
    const vector3 at = fire->getPosition();
    for (const Case& c : cases) {
        fire->computeDscl(at + c.eye, c.forward);
        EXPECT_FLOAT_EQ(fire->getCurrentDscl(), c.detail) << c.what;
    }
}

TEST_F(WeaponFireTest, SpawningMissileFireWithoutAWeaponMakesNothing)
{
    WeaponStatic* type = Type("Launcher", WeaponStatic::Missile, 1.0f);
    // Both counts are taken before the call, so the test sees the difference it makes and not what
    // the set-up had already added.
    const uint32_t before = universe->getAwakeEntsOfType(EntType::WeaponFire).count();
    const uint32_t fatal = dbFatalReportCount();
    {
        // The refused call makes a fatal report, and this object announces it for the length of
        // the block.
        QvTest::FatalReportsExpected expected;
        EXPECT_EQ(wfSpawnWeaponFireWithoutWeapon(type, vector3::zero, vector3(0, 0, 1), matrix3::ident, 0), nullptr);
    }
    // Exactly one more: the refusal is neither silent nor reported twice.
    EXPECT_EQ(dbFatalReportCount(), fatal + 1) << "reported";
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::WeaponFire).count(), before);
}

// Each fire kind comes from blocks that grow by one when full: bullets 1,000 a block, instant hits
// and bursts 500. One past the free room adds exactly one block and nothing is refused.
TEST_F(WeaponFireTest, FireComesFromBlocksThatGrowAndNeverRefuse)
{
    // Each case pairs a kind's live allocator with a function that makes one object of it. The
    // pool is a reference, so its counts are read as they change.
    struct Case {
        const char* kind;
        const FixedSizeObjAllocatorBase& pool;
        uint32_t perBlock;
        // A plain function pointer is enough because the lambdas below capture nothing.
        WeaponFire* (*make)();
    };
    const Case cases[] = {
        {"Bullet", Bullet::allocator(), 1000u,
         []() -> WeaponFire* { return new Bullet("Spark", nullptr, WeaponTargetInfo::zero); }},
        {"InstantHit", InstantHit::allocator(), 500u,
         []() -> WeaponFire* { return new InstantHit("Spark", nullptr, WeaponTargetInfo::zero); }},
        {"SphereBurst", SphereBurst::allocator(), 500u, []() -> WeaponFire* { return new SphereBurst("Spark", nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const uint32_t blocks = c.pool.blockCount();
        const uint32_t live = c.pool.inUse();
        std::vector<WeaponFire*> made;
        // Room left in the blocks there are. With one block of 1000 and 10 bullets alive it is
        // 990, and the loop makes 991. With no block yet it is 0, and a single object has to bring
        // the first block.
        const uint32_t room = blocks * c.perBlock - live;
        for (uint32_t i = 0; i < room + 1; ++i) {
            made.push_back(c.make());
            ASSERT_NE(made.back(), nullptr);
        }
        EXPECT_EQ(c.pool.blockCount(), blocks + 1) << "one more block, nothing refused";
        EXPECT_EQ(c.pool.inUse(), live + room + 1);
        // Deleting gives the places back to the pool. The count of live objects must return to
        // where it began, or later tests would start with less room.
        for (WeaponFire* fire : made)
            delete fire;
        EXPECT_EQ(c.pool.inUse(), live);
    }
}

TEST_F(WeaponFireTest, BeamsWarmUpThenSpreadTheirDamage)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 500), 2);
    struct Case {
        float lifetime, warmUp;
        // The multiplier is the share of the damage dealt in one tick of 0.05 seconds.
        float expected[3];  // at 2.0, 1.6 and 1.5 seconds left
    };
    // The first beam lives 2 seconds and warms up for 0.5, which leaves 1.5 to deal damage in. At
    // 1.6 seconds left it is 0.4 old and still warming up; at 1.5 left the warm-up has just ended
    // and each tick deals 0.05 / 1.5.
    const Case cases[] = {{2.0f, 0.5f, {0.0f, 0.0f, 0.05f / 1.5f}},
                          // No time left to deal damage in: none at all.
                          {2.0f, 2.0f, {0.0f, 0.0f, 0.0f}}};
    int index = 0;
    for (const Case& c : cases) {
        WeaponStatic* type = Type(("Beam" + std::to_string(index++)).c_str(), WeaponStatic::InstantHit, 1.0f);
        type->m_lifetime = c.lifetime;
        // For beams this field holds the warm-up time in seconds.
        type->m_misc1 = c.warmUp;
        WeaponFire* beam = Fire(shooter, nullptr, type, target);
        ASSERT_NE(beam, nullptr);
        const float left[3] = {2.0f, 1.6f, 1.5f};
        for (int i = 0; i < 3; ++i) {
            // The remaining time is set directly instead of running ticks, so the limit of the
            // warm-up is met exactly.
            beam->setExpireTime(left[i]);
            EXPECT_NEAR(beam->getDamageMultiplier(), c.expected[i], 1e-6f) << c.warmUp << " at " << left[i];
        }
    }
}

TEST_F(WeaponFireTest, ResultsFollowAlliancesShieldsAndHealing)
{
    // Shooter and friend belong to player 0 and the enemy to player 2. The one bullet spawned
    // below stands as the source of all the results applied here; it never has to fly.
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* friendShip = Armed("TARGET", vector3(0, 0, 500), 0);
    Ship* enemy = Armed("TARGET", vector3(0, 0, -500), 2);
    WeaponStatic* type = Type("Dealer", WeaponStatic::Bullet, 1.0f, 100.0f);
    WeaponFire* fire = Fire(shooter, nullptr, type, enemy);
    ASSERT_NE(fire, nullptr);
    const WeaponStatic::WeaponResult damage = type->hitResults[0];

    // Ships of the type made after the first start with full shields: none here.
    enemy->setShield(Ship::Bullet, 0.0f);
    friendShip->setShield(Ship::Bullet, 0.0f);
    // From behind the enemy's heading is straight on (angle 0).
    const vector3 along = enemy->getCoordSys().GetRow(2);
    // The call returns the damage that reached the hull, and the health falls by the same amount,
    // from 1000 to 900.
    EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, enemy, enemy->getPosition(), along, damage, false), 100.0f);
    EXPECT_FLOAT_EQ(enemy->getCurrentHealth(), 900.0f);
    EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, friendShip, friendShip->getPosition(), along, damage, false), 0.0f)
        << "friendly fire at the default ratio 0";
    EXPECT_FLOAT_EQ(friendShip->getCurrentHealth(), 1000.0f);

    // Healing passes no shield and no armour, and stops at the maximum.
    WeaponStatic::WeaponResult heal = damage;
    // A negative amount heals. Both ends are set, so the roll has one possible value.
    heal.parameter1 = heal.parameter2 = -100.0f;
    // The shield is full so that a heal which wrongly went through it would show. The health
    // stands at 900 here and rises by 50 to 950.
    enemy->setShield(Ship::Bullet, 1000.0f);
    EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, enemy, enemy->getPosition(), along, heal, false), -50.0f);
    EXPECT_FLOAT_EQ(enemy->getCurrentHealth(), 950.0f);
    EXPECT_FLOAT_EQ(enemy->getShield(Ship::Bullet), 1000.0f);

    // Shield kinds: Bypass leaves a full shield and damages the hull; None is stopped and costs
    // the shield nothing; Normal spends the shield.
    struct Case {
        const char* kind;
        float penetration;
        float dealt, shieldAfter;
    };
    // The sign of the penetration picks the kind: below 0 bypasses, 0 is stopped, above 0 spends
    // the shield. A hit of 100 on a shield of 1000 then leaves 1000, 1000 and 900.
    for (const Case& c : {Case{"Bypass", -1.0f, 100.0f, 1000.0f}, Case{"None", 0.0f, 0.0f, 1000.0f},
                          Case{"Normal", 1.0f, 0.0f, 900.0f}}) {
        // Changing the weapon type is enough, because the fire already spawned reads its
        // penetration from there when the result is applied.
        type->m_shieldPenetration = c.penetration;
        // Filled again on each round, so one kind's cost does not carry over into the next.
        enemy->setShield(Ship::Bullet, 1000.0f);
        EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, enemy, enemy->getPosition(), along, damage, false), c.dealt) << c.kind;
        EXPECT_FLOAT_EQ(enemy->getShield(Ship::Bullet), c.shieldAfter) << c.kind;
    }

    // A result of a type with no name does nothing.
    WeaponStatic::WeaponResult unnamed = damage;
    unnamed.type = 3;
    EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, enemy, enemy->getPosition(), along, unnamed, false), 0.0f);
}

TEST_F(WeaponFireTest, MissilesBreakNearTiesWithTheMissileStream)
{
    Ship* a = Armed("TARGET", vector3(0, 0, 1000), 2);
    Ship* b = Armed("TARGET", vector3(0, 0, 1100), 2);  // 1210000 - 1000000 = 210000 apart: a tie
    Ship* far = Armed("TARGET", vector3(0, 0, 2000), 2);
    // Built directly instead of being launched, so it stays at the origin and the ships' z alone
    // gives their squared distances.
    Missile missile("kit_missile", universe->getPlayer(0), 0);
    const Missile::CompareShipsByMissilePriority compare{&missile};
    RandomStream& stream = randomStreams->stream(6);

    // Compare() answers whether the first ship should be taken over the second. The squared
    // distances are 4000000 and 1000000, well past the margin, so the answer is the same either
    // way round and costs no draw.
    EXPECT_TRUE(compare.Compare(*far, *a)) << "the farther one by the margin wins, without a draw";
    EXPECT_FALSE(compare.Compare(*a, *far));
    for (int i = 0; i < 20; ++i) {
        // Copied anew for each comparison, so the copy stands where the live stream does just
        // before the draw.
        RandomStream oracle = stream;
        // About one tie in three goes to the newcomer: a draw of 5 leaves 2 and takes it, 6 leaves
        // 0 and keeps the old one.
        const bool expected = oracle.hashRandom() % 3 == 2;
        EXPECT_EQ(compare.Compare(*b, *a), expected);
        ExpectSameState(stream, oracle, "one draw per tie");
    }
    // The pass over candidates: the first is taken without a draw; each later one within the
    // margin of the best so far draws once and replaces it on a value of 2 modulo 3; one farther
    // by the margin replaces it without a draw.
    Ship* c = Armed("TARGET", vector3(0, 0, 1050), 2);
    Selection near;
    for (Ship* ship : {a, b, c})
        near.push_back(ship);
    // The same three near ships with the far one added last, so no candidate comes after it that
    // could still draw.
    Selection withFar = near;
    withFar.push_back(far);
    for (int round = 0; round < 12; ++round) {
        const Selection& candidates = round % 2 == 0 ? near : withFar;
        RandomStream oracle = stream;
        // The first candidate starts as the best. This loop retraces the pass by hand and has to
        // meet the ships in the order in which they were pushed.
        Ent* best = a;
        for (Ship* next : {b, c}) {
            if (oracle.hashRandom() % 3 == 2)
                best = next;
        }
        if (round % 2 == 1)
            best = far;  // farther than any of them by the margin
        // Checked together with the stream: the right target after the wrong number of draws would
        // still upset whatever draws next.
        EXPECT_EQ(missile.bestTarget(candidates), best) << round;
        ExpectSameState(stream, oracle, "two draws for the two near ties");
    }
}

TEST_F(WeaponFireTest, FriendlyFireDustCloudsAndDisablingHits)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* friendShip = Armed("TARGET", vector3(0, 0, 500), 0);
    WeaponStatic* type = Type("Mixed", WeaponStatic::Bullet, 1.0f, 100.0f);
    WeaponFire* fire = Fire(shooter, nullptr, type, friendShip);
    ASSERT_NE(fire, nullptr);
    // With the shield empty the whole hit reaches the hull, so the returned damage is that of the
    // weapon.
    friendShip->setShield(Ship::Bullet, 0.0f);
    const vector3 along = friendShip->getCoordSys().GetRow(2);
    const WeaponStatic::WeaponResult damage = type->hitResults[0];

    // An attacker whose type may attack allies deals its full damage.
    auto* shooterType = const_cast<ShipStatic*>(shooter->getShipStatic());
    // The flag sits on the type that the shooter's ships share, so it is put back after the check;
    // otherwise the checks below would run with it set.
    shooterType->canAttackAllies = true;
    EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, friendShip, friendShip->getPosition(), along, damage, false), 100.0f);
    shooterType->canAttackAllies = false;

    // A dust cloud is charged with the damage and takes none.
    auto* cloud = static_cast<DustCloud*>(SimKit::spawnOfType(EntType::DustCloud, vector3(0, 0, 900)));
    ASSERT_NE(cloud, nullptr);
    // Read before the hit, so the comparison does not depend on how much health a cloud starts
    // with.
    const float health = cloud->getCurrentHealth();
    EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, cloud, cloud->getPosition(), along, damage, false), 0.0f);
    EXPECT_FLOAT_EQ(cloud->getCharged(), 100.0f);
    EXPECT_FLOAT_EQ(cloud->getCurrentHealth(), health);

    // Disabling: an enemy whose EMP shield the hit empties gets it back at once and is disabled for
    // the rolled time; a disabled ship is not hit again.
    Ship* enemy = Armed("TARGET", vector3(0, 0, -500), 2);
    auto* enemyType = const_cast<ShipStatic*>(enemy->getShipStatic());
    // The maximum is set after the ship was spawned, so the shield itself has to be filled by hand
    // on the next line.
    enemyType->shieldMax[Ship::EMP] = 50.0f;
    enemy->setShield(Ship::EMP, 50.0f);
    WeaponStatic::WeaponResult disable;
    disable.type = WeaponStatic::Disable;
    // The 80 acts twice: it is more than the 50 of the EMP shield and so empties it, and it is the
    // disabled time that follows.
    disable.parameter1 = disable.parameter2 = 80.0f;
    EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, enemy, enemy->getPosition(), along, disable, false), 0.0f);
    EXPECT_FLOAT_EQ(enemy->getDisabledTime(), 80.0f);
    EXPECT_GT(enemy->getShield(Ship::EMP), 0.0f) << "refilled";
    // Kept as the mark for the second hit: were the disabled ship struck again, its shield would
    // be drained or refilled to another value.
    const float shieldAfter = enemy->getShield(Ship::EMP);
    ApplyWeaponResult(fire, enemy, enemy->getPosition(), along, disable, false);
    EXPECT_FLOAT_EQ(enemy->getShield(Ship::EMP), shieldAfter) << "already disabled: nothing happens";
}

TEST_F(WeaponFireTest, ABeamPassesWeakObjectsAndStopsAtTheFirstHealthyOne)
{
    // The three ships stand in one line along the beam. The weak one's 100 health is below the
    // weapon's limit of 500 and the others' 1000 is above it, so the beam has to pass the first
    // and stop at the second.
    Plain("WEAK", "s.maxhealth = 100\n");
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* weak = Armed("WEAK", vector3(0, 0, 200), 2);
    Ship* strong = Armed("TARGET", vector3(0, 0, 400), 2);
    Ship* beyond = Armed("TARGET", vector3(0, 0, 600), 2);
    for (Ship* ship : {weak, strong, beyond})
        ship->setShield(Ship::Bullet, 0.0f);
    world.tick();
    WeaponStatic* type = Type("Lance", WeaponStatic::InstantHit, 1.0f, 20.0f);
    type->m_lifetime = 1.0f;
    // No warm-up, so the beam deals damage from its first tick: 20 x 0.05 / 1.0 = 1 to each ship
    // it strikes.
    type->m_misc1 = 0.0f;
    type->m_blowThroughHealth = 500.0f;
    // Recorder and listener are in place before the shot, because the muzzle and fire event
    // effects are told while the fire is being spawned.
    SimKit::CallRecorder recorder;
    SimKit::EffectListener effects;
    auto* beam = static_cast<InstantHit*>(Fire(shooter, nullptr, type, beyond));
    ASSERT_NE(beam, nullptr);
    // Called once by hand in place of a tick, so exactly one tick's worth of damage is dealt.
    beam->PerformCollisionDetection();
    // The effects told: the muzzle and fire event on the shooter, a hit on both ships struck, a
    // pass-through only where the beam went on.
    EXPECT_EQ(recorder.idsOf("effects.muzzle"), std::vector<uint32_t>{shooter->getID()});
    EXPECT_EQ(recorder.idsOf("effects.fireEvent"), std::vector<uint32_t>{shooter->getID()});
    EXPECT_EQ(recorder.idsOf("effects.hit"), (std::vector<uint32_t>{weak->getID(), strong->getID()}));
    EXPECT_EQ(recorder.idsOf("effects.blowthrough"), std::vector<uint32_t>{weak->getID()});
    // A twentieth of the damage in this tick (lifetime 1 s).
    EXPECT_FLOAT_EQ(weak->getCurrentHealth(), 99.0f);
    EXPECT_FLOAT_EQ(strong->getCurrentHealth(), 999.0f);
    EXPECT_FLOAT_EQ(beyond->getCurrentHealth(), 1000.0f) << "behind the healthy ship";
    // Takes off the 5 units the beam runs on past its last hit. The healthy ship's centre is at
    // 400, so the hit lies on its near side, between 380 and 400.
    const float entry = beam->getBeamLength() - 5.0f;
    EXPECT_GE(entry, 380.0f) << "the beam ends 5 units past the hit on the healthy ship";
    EXPECT_LE(entry, 400.0f);
}

TEST_F(WeaponFireTest, ABurstHitsEachShipOnceWithItsSubsystems)
{
    Ship* shooter = Armed("SHOOTER", vector3(-300, 0, 0), 0);
    // Two pods whose damage goes to their ship.
    Model("Subsystem/Pod/Pod.pmx", {});
    Write("Subsystem/Pod/Pod.subs", "p = StartSubSystemConfig()\nLoadModel(p)\np.maxhealth = 100\n");
    // The two mounts are 10 units from the ship's centre, one upwards and one sideways, so a burst
    // of radius 60 at that centre covers both pods as well as the hull.
    Model("Ship/HULL/HULL.pmx", {{"D_Position", vector3(0, 10, 0)}, {"S_Position", vector3(10, 0, 0)}});
    Write("Ship/HULL/HULL.ship", "s = StartShipConfig()\nLoadModel(s)\ns.maxhealth = 1000\n"
                                 "StartShipHardPointConfig(s, 'One', 'D', 'System', 'Generic', 'Ship', 'Pod')\n"
                                 "StartShipHardPointConfig(s, 'Two', 'S', 'System', 'Generic', 'Ship', 'Pod')\n");
    Ship* carrier = Spawn("HULL", vector3(100, 0, 0), 2);
    ASSERT_NE(carrier, nullptr);
    // Without both pods in place a single hit would prove nothing about how they are counted.
    ASSERT_EQ(carrier->getSubSystems().size(), 2u);
    world.tick();
    WeaponStatic* type = Type("Flak", WeaponStatic::SphereBurst, 1.0f, 10.0f);
    type->m_radius = 60.0f;
    auto* burst = static_cast<SphereBurst*>(wfSpawnWeaponFire(shooter, nullptr, nullptr, "", WeaponStatic::SphereBurst,
                                                               "Spark", carrier->getPosition(), matrix3::ident, type,
                                                               WeaponTargetInfo::zero, 1.0f));
    ASSERT_NE(burst, nullptr);
    const float health = carrier->getCurrentHealth();
    // Run twice to show that the burst remembers whom it struck. Hull and two pods over two passes
    // would be six hits of 10 if each were counted.
    burst->PerformCollisionDetection();
    burst->PerformCollisionDetection();
    EXPECT_EQ(burst->getHitEnts(), std::vector<uint32_t>{carrier->getID()}) << "the pods count as their ship";
    EXPECT_FLOAT_EQ(carrier->getCurrentHealth(), health - 10.0f) << "once";
}

TEST_F(WeaponFireTest, ABulletFiredInsideAFieldIsNotStoppedByIt)
{
    // Two enemy fields, raised with their ships: one round the gun, one across the bullet's path.
    Plain("WIDEWALL", "s.maxhealth = 1000\naddAbility(s, 'DefenseFieldAbility', 1, 1, 300, 100, 0, 0, 0, 100, '')\n");
    // The two ship types differ in one figure of the ability, 300 against 100. With the wider
    // one's ship only 60 units off the gun, the shot starts inside its field.
    Plain("WALL", "s.maxhealth = 1000\naddAbility(s, 'DefenseFieldAbility', 1, 1, 100, 100, 0, 0, 0, 100, '')\n");
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 2000), 2);
    Ship* around = Spawn("WIDEWALL", vector3(0, 60, 0), 2);
    Ship* across = Spawn("WALL", vector3(0, 0, 1000), 2);
    // Both fields have to be up before the shot; with either one missing the counts below would
    // mean something else.
    ASSERT_NE(around->getDefenseFieldManager()->getField(), nullptr);
    ASSERT_NE(across->getDefenseFieldManager()->getField(), nullptr);
    const Ent* far = across->getDefenseFieldManager()->getField();
    WeaponStatic* type = Type("Slow", WeaponStatic::Bullet, 1.0f);
    // At 400 units a second the bullet covers 20 units in a tick.
    type->m_fireSpeed = 400.0f;
    SimKit::CallRecorder recorder;
    SimKit::EffectListener effects;
    WeaponFire* bullet = Fire(shooter, nullptr, type, target);
    ASSERT_NE(bullet, nullptr);
    const float health = target->getCurrentHealth();
    // Fourteen ticks are 0.7 seconds, or 280 units of flight. The far field stands round a ship at
    // 1000, so a field hit by now could come from the near one alone.
    for (int i = 0; i < 14; ++i)
        world.tick();
    // Only the far field (reached after about 2.5 s of flight) stops it, not the one it started in.
    ASSERT_EQ(recorder.count("effects.defenseFieldHit"), 0u);
    // Stops at the first field hit, so the check that follows sees the effects as they are at that
    // moment.
    for (int i = 0; i < 40 && recorder.count("effects.defenseFieldHit") == 0; ++i)
        world.tick();
    EXPECT_TRUE(effects.fieldHitsFaceAwayFrom({far})) << "one hit, on the far field, facing out of it";
    // Forty more ticks give the bullet time to do harm if it had gone on past the field.
    world.tick(40);
    EXPECT_EQ(target->getCurrentHealth(), health) << "stopped for good";
}

TEST_F(WeaponFireTest, MissilesSpareTheirLauncherAndEverythingAtFirst)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 3000), 2);
    WeaponStatic* type = Type("Rockets", WeaponStatic::Missile, 1.0f, 40.0f);
    // Called for its effect on the type as well as for the check: the 1.5 seconds without
    // collisions that this test waits out are set there.
    ASSERT_NE(Rocket(), nullptr);
    Missile* missile = wfSpawnMissile(shooter, shooter->getPlayerOwner(), 0, "", WeaponStatic::Missile, "ROCKET",
                                      vector3(0, 0, 20), matrix3::ident, vector3(0, 0, 50), type, At(target),
                                      shooter->getPosition());
    ASSERT_NE(missile, nullptr);
    // The launcher's velocity (0, 0, 50) is inherited at 80 %, on top of the launch speed.
    EXPECT_NEAR(missile->getVelocity().z, 100.0f + 40.0f, 1e-3f);
    // A refused hit returns false and leaves the missile as it was, so the same missile can be
    // tried again below.
    EXPECT_FALSE(missile->hitsEnt(target, target->getPosition(), vector3(0, 0, 1))) << "too young";
    EXPECT_FLOAT_EQ(missile->takeDamage(10.0f, nullptr, 2, Ent::RD_Damage, false), 0.0f) << "and unhurt";
    // Thirty-two ticks are 1.6 seconds, just past the 1.5 in which the missile strikes nothing.
    for (int i = 0; i < 32; ++i)
        world.tick();
    ASSERT_GT(missile->getExistTime(), 1.5f);
    // The launcher is tried first, because the hit on the target finishes the missile and nothing
    // could be learned from it afterwards.
    EXPECT_FALSE(missile->hitsEnt(shooter, shooter->getPosition(), vector3(0, 0, 1))) << "never its launcher";
    EXPECT_TRUE(missile->hitsEnt(target, target->getPosition(), vector3(0, 0, 1)));
    EXPECT_EQ(missile->getState(), Missile::MS_Finished);
    EXPECT_FLOAT_EQ(target->getCurrentHealth(), 960.0f);
}

TEST_F(WeaponFireTest, AMissileWhoseTargetJumpsAwaySearchesOnItsSixteenthTick)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 3000), 2);
    Ship* other = Armed("TARGET", vector3(500, 0, 1500), 2);
    WeaponStatic* type = Type("Seekers", WeaponStatic::Missile, 1.0f, 40.0f);
    ASSERT_NE(Rocket(), nullptr);
    Missile* missile = wfSpawnMissile(shooter, shooter->getPlayerOwner(), 0, "", WeaponStatic::Missile, "ROCKET",
                                      vector3(0, 0, 20), matrix3::ident, vector3::zero, type, At(target),
                                      shooter->getPosition());
    ASSERT_NE(missile, nullptr);
    // Twelve ticks are 0.6 seconds, enough for the launch time of 0.4 to run out; the loop ends as
    // soon as the missile is homing.
    for (int i = 0; i < 12 && missile->getState() != Missile::MS_Homing; ++i)
        world.tick();
    ASSERT_EQ(missile->getState(), Missile::MS_Homing) << "launched and homing";
    // The target jumps: in hyperspace, and far away.
    target->setInHyperspace(true);
    // At 50000 the old target is far beyond the detection distance of 4000, so the next search
    // cannot find it again and the other enemy is the one left.
    target->setTransform(vector3(0, 0, 50000), matrix3::ident);
    world.tick();
    EXPECT_EQ(missile->getTarget().m_entID.getEntPtr(), nullptr) << "the target in hyperspace is dropped";
    int found = -1;
    uint32_t frameBefore = 0;
    // Forty ticks hold at least two searches when one falls on each sixteenth tick, so a missile
    // that finds nothing here has failed and is not merely waiting.
    for (int i = 0; i < 40 && found < 0; ++i) {
        // Read before the tick, since the counter moves on during it.
        frameBefore = universe->m_frameCount;
        world.tick();
        if (missile->getTarget().m_entID.getEntPtr() != nullptr)
            found = i;
    }
    ASSERT_GE(found, 0);
    EXPECT_EQ(missile->getTarget().m_entID.getEntPtr(), other);
    // The search may see the counter before or after it moves on, so both values are accepted.
    // With an id of 5, a counter of 11 fits as 11 + 5 = 16, and one of 10 fits as 10 + 1 + 5.
    const bool onItsTick = (frameBefore + missile->getID()) % 16 == 0 || (frameBefore + 1 + missile->getID()) % 16 == 0;
    EXPECT_TRUE(onItsTick) << frameBefore << " " << missile->getID();
}

TEST_F(WeaponFireTest, AMineScansOnItsSixtyFourthTicks)
{
    Ship* layer = Armed("SHOOTER", vector3::zero, 0);
    WeaponStatic* type = Type("Mines", WeaponStatic::Mine, 1.0f, 40.0f);
    ASSERT_NE(Rocket(), nullptr);
    // Laid without a target, so whatever it homes on later must come from its own scan.
    Missile* mine = wfSpawnMissile(layer, layer->getPlayerOwner(), 0, "", WeaponStatic::Mine, "ROCKET",
                                   vector3(0, 0, -20), matrix3::ident, vector3::zero, type, WeaponTargetInfo::zero,
                                   vector3(0, 0, -20));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isMine());
    // The enemy appears after the mine is laid, 580 units from it and well inside the detection
    // distance of 4000.
    Armed("TARGET", vector3(0, 0, -600), 2);
    int homedAt = -1;
    uint32_t frameBefore = 0;
    // Two hundred ticks cover three full rounds of 64, so the scan falls due wherever the mine's
    // id places it.
    for (int i = 0; i < 200 && homedAt < 0; ++i) {
        frameBefore = universe->m_frameCount;
        world.tick();
        if (mine->getState() == Missile::MS_Homing)
            homedAt = i;
    }
    ASSERT_GE(homedAt, 0) << "the mine found the enemy";
    // The search runs on the tick whose counter plus the mine's id is a multiple of 64.
    const bool onItsTick = (frameBefore + mine->getID()) % 64 == 0 || (frameBefore + 1 + mine->getID()) % 64 == 0;
    EXPECT_TRUE(onItsTick) << frameBefore << " " << mine->getID();
}


TEST_F(WeaponFireTest, FriendlyFireNeedsEitherSidesFlagAndEnemiesAlwaysTakeIt)
{
    Plain("TRAITOR", "s.maxhealth = 1000\ns.canAttackAllies = 1\n");
    Plain("OPEN", "s.maxhealth = 1000\ns.alliesCanAttack = 1\n");
    // An alliance is set for one direction at a time, so it takes two calls to make it mutual.
    Alliance::instance()->setAlliance(0, 1);
    Alliance::instance()->setAlliance(1, 0);
    ASSERT_TRUE(Alliance::isAllied(0, 1));
    WeaponStatic* type = Type("Even", WeaponStatic::Bullet, 1.0f, 100.0f);
    const WeaponStatic::WeaponResult damage = type->hitResults[0];

    struct Case {
        const char* shooter;
        const char* struck;
        int32_t player;  // of the struck ship; the shooter is player 0
        float dealt;
    };
    // Player 0 is the shooter's own side, 1 its ally and 2 an enemy. With no flag, own and allied
    // ships take nothing; a flag on either the shooter or the struck ship lets the full 100
    // through; against the enemy the flags change nothing.
    const Case cases[] = {
        {"SHOOTER", "TARGET", 0, 0.0f},    {"SHOOTER", "TARGET", 1, 0.0f},   {"SHOOTER", "TARGET", 2, 100.0f},
        {"SHOOTER", "OPEN", 0, 100.0f},    {"SHOOTER", "OPEN", 1, 100.0f},   {"TRAITOR", "TARGET", 0, 100.0f},
        {"TRAITOR", "TARGET", 1, 100.0f},  {"TRAITOR", "OPEN", 2, 100.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shooter) + " at " + c.struck + " of player " + std::to_string(c.player));
        // Ships of earlier cases stay in the world, so each pair is set up 3000 units further
        // along.
        x += 3000.0f;
        Ship* shooter = Armed(c.shooter, vector3(x, 0, 0), 0);
        Ship* struck = Armed(c.struck, vector3(x, 0, 500), c.player);
        ASSERT_NE(shooter, nullptr);
        ASSERT_NE(struck, nullptr);
        // Several cases share a ship type, and later ships of a type start with full shields,
        // which would swallow the hit.
        struck->setShield(Ship::Bullet, 0.0f);
        WeaponFire* fire = Fire(shooter, nullptr, type, struck);
        ASSERT_NE(fire, nullptr);
        const vector3 along = struck->getCoordSys().GetRow(2);
        EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, struck, struck->getPosition(), along, damage, false), c.dealt);
        EXPECT_FLOAT_EQ(struck->getCurrentHealth(), 1000.0f - c.dealt);
    }
}

TEST_F(WeaponFireTest, AClusterMissileSplitsIntoItsSubMunitionsNearItsTarget)
{
    Model("Missile/DART/DART.pmx", {});
    Write("Missile/DART/DART.miss", "LoadModel(StartMissileConfig())\n");
    // Loaded with the level, as the types a launcher's missiles name are.
    auto* dart = dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, "DART", false));
    ASSERT_NE(dart, nullptr);
    dart->lifeTime = 10.0f;
    dart->mainEngineMaxSpeed = 300.0f;
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 1500), 2);
    WeaponStatic* type = Type("Cluster", WeaponStatic::Missile, 1.0f, 40.0f);
    MissileStatic* rocket = Rocket();
    ASSERT_NE(rocket, nullptr);
    // The rocket is to split into three once it is within 800 units of its target. The target is
    // at 1500, so it flies about 700 units first.
    rocket->numberOfClusterMunitionsToSpawn = 3;
    rocket->clusterSeparationDistance = 800.0f;
    rocket->clusterRadiansAngle = 0.2f;
    rocket->subMunitionName = "DART";
    SimKit::CallRecorder recorder;
    SimKit::EffectListener effects;
    Missile* missile = wfSpawnMissile(shooter, shooter->getPlayerOwner(), 0, "", WeaponStatic::Missile, "ROCKET",
                                      vector3(0, 0, 20), matrix3::ident, vector3::zero, type, At(target),
                                      shooter->getPosition());
    ASSERT_NE(missile, nullptr);
    // Id and number are read now, because the missile is destroyed after the split and its pointer
    // must not be used then.
    const EntID rocketID = missile->getEntID();
    const uint32_t rocketNumber = missile->getID();
    RandomStream& stream = randomStreams->stream(6);
    RandomStream oracle = stream;
    for (int i = 0; i < 400 && recorder.count("effects.clusterMissile") == 0; ++i) {
        // Copied again before each tick, so when the loop ends the copy holds the stream as it was
        // just before the tick of the split.
        oracle = stream;
        world.tick();
    }
    ASSERT_EQ(recorder.idsOf("effects.clusterMissile"), std::vector<uint32_t>{rocketNumber});
    // On the missile stream, for each sub-munition: its two turning draws, then the three its
    // steering makes with a missile type; nothing else in that tick.
    for (int d = 0; d < 3 * (2 + 3); ++d)
        oracle.hashRandom();
    ExpectSameState(stream, oracle, "fifteen draws");

    std::vector<Missile*> darts;
    const Selection& missiles = universe->getAwakeEntsOfType(EntType::Missile);
    for (uint32_t i = 0; i < missiles.count(); ++i) {
        // Entries can be null, and the rocket itself may still be listed, so the sub-munitions are
        // picked out by their type's name.
        if (missiles[i] != nullptr && missiles[i]->getEntName() == "DART")
            darts.push_back(static_cast<Missile*>(missiles[i]));
    }
    ASSERT_EQ(darts.size(), 3u) << "one sub-munition each";
    for (Missile* dart : darts) {
        EXPECT_EQ(dart->getOwnerShip(), shooter) << "the launcher stays the ship";
        EXPECT_EQ(dart->getTarget().m_entID.getEntPtr(), target) << "the target is handed on";
        // The 50 on top of the separation distance allows for the movement within the tick of the
        // split.
        EXPECT_LE((dart->getPosition() - target->getPosition()).length(), 800.0f + 50.0f);
        EXPECT_EQ(dart->getPlayerOwner(), shooter->getPlayerOwner());
    }
    EXPECT_NE(darts[0]->getCoordSys().GetRow(2), darts[1]->getCoordSys().GetRow(2)) << "each turned by its own draws";
    // The split missile is gone within its short expiry.
    for (int i = 0; i < 20 && rocketID.getAliveEntPtr() != nullptr; ++i)
        world.tick();
    EXPECT_EQ(rocketID.getAliveEntPtr(), nullptr);
}

TEST_F(WeaponFireTest, AHitThatSpawnsFireLeavesABurstOfTheNamedWeaponAtThePoint)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 500), 2);
    // Registered by name, since the hit result below carries just the name of the weapon it
    // spawns.
    WeaponStatic* flak = Type("Flakburst", WeaponStatic::SphereBurst, 1.0f, 10.0f);
    flak->m_radius = 40.0f;
    flak->m_lifetime = 0.5f;
    WeaponStatic* type = Type("Carrier", WeaponStatic::Bullet, 1.0f, 10.0f);
    WeaponStatic::WeaponResult spawn;
    spawn.type = WeaponStatic::SpawnWeaponFire;
    spawn.spawnedWeaponName = "Flakburst";
    WeaponFire* fire = Fire(shooter, nullptr, type, target);
    ASSERT_NE(fire, nullptr);
    // A reference to the universe's own list, so the later counts show what has been spawned since
    // without asking again.
    const Selection& fireList = universe->getAwakeEntsOfType(EntType::WeaponFire);
    const uint32_t before = fireList.count();
    EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, target, vector3(0, 0, 480), vector3(0, 0, 1), spawn, false), 0.0f);
    ASSERT_EQ(fireList.count(), before + 1) << "one burst";
    // New fire is added at the end of the list, so the last entry is the one this hit made.
    auto* burst = dynamic_cast<SphereBurst*>(fireList[fireList.count() - 1]);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), vector3(0, 0, 480));
    EXPECT_EQ(burst->m_playerIndex, 0) << "the shooter's side";
    EXPECT_EQ(burst->getOwner(), nullptr) << "fire without a weapon has no owner";

    // A name that matches no weapon is reported and spawns nothing.
    spawn.spawnedWeaponName = "NoSuchWeapon";
    {
        QvTest::FatalReportsExpected expected;
        EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, target, vector3(0, 0, 480), vector3(0, 0, 1), spawn, false), 0.0f);
    }
    // Still the one burst from before: the unknown name added nothing.
    EXPECT_EQ(fireList.count(), before + 1);
}

TEST_F(WeaponFireTest, ALatchingMissileHoldsOnThenLetsGoAndTumbles)
{
    Ship* shooter = Armed("SHOOTER", vector3::zero, 0);
    Ship* target = Armed("TARGET", vector3(0, 0, 400), 2);
    WeaponStatic* type = Type("Boarders", WeaponStatic::Missile, 1.0f, 40.0f);
    // Turns the weapon's single result from damage into latching before the missile is launched.
    type->hitResults[0].type = WeaponStatic::LatchWithTarget;
    MissileStatic* rocket = Rocket();
    ASSERT_NE(rocket, nullptr);
    rocket->tumbleSpeed = 20.0f;
    rocket->tumbleStaticX = 1.0f;
    // Shortened from 1.5 so that the four ticks below, 0.2 seconds, are enough for the missile to
    // be able to hit.
    rocket->noCollisionTime = 0.1f;
    Missile* missile = wfSpawnMissile(shooter, shooter->getPlayerOwner(), 0, "", WeaponStatic::Missile, "ROCKET",
                                      vector3(0, 0, 20), matrix3::ident, vector3::zero, type, At(target),
                                      shooter->getPosition());
    ASSERT_NE(missile, nullptr);
    world.tick(4);
    ASSERT_GT(missile->getExistTime(), rocket->noCollisionTime);
    // Set up after the launch, so the recorder holds nothing from it and the boarding effects can
    // be compared whole.
    SimKit::CallRecorder recorder;
    SimKit::EffectListener effects;
    const float health = target->getCurrentHealth();
    EXPECT_FALSE(missile->hitsEnt(target, vector3(0, 0, 390), vector3(0, 0, 1))) << "a latched missile stays";
    EXPECT_TRUE(missile->isLatched());
    EXPECT_EQ(missile->getLocalFlags() & Ent::LF_Hidden, 0u) << "still drawn";
    EXPECT_FLOAT_EQ(missile->getExpireTime(), 3.0f);
    EXPECT_EQ(recorder.idsOf("effects.boarding(on)"), std::vector<uint32_t>{missile->getID()});
    EXPECT_FLOAT_EQ(target->getCurrentHealth(), health) << "latching deals no damage";
    const std::vector<EntWithMesh*> latched = target->getAllLatchedObjects();
    EXPECT_EQ(latched, std::vector<EntWithMesh*>{missile});
    // Held at the hit point pushed out by its own radius, facing back along the hit.
    const float radius = missile->getBoundingSphere().Radius;
    // The hit is at z = 390 and its direction is +z, so the centre is held at 390 plus the
    // missile's radius.
    EXPECT_NEAR((missile->getPosition() - vector3(0, 0, 390 + radius)).length(), 0.0f, 1e-3f);
    EXPECT_NEAR(dot(missile->getCoordSys().GetRow(2), vector3(0, 0, -1)), 1.0f, 1e-5f);
    EXPECT_FALSE(missile->hitsEnt(target, vector3(0, 0, 390), vector3(0, 0, 1))) << "finished: no second hit";

    // After its three seconds it lets go: three tumble draws on the missile stream, new expiry.
    RandomStream& stream = randomStreams->stream(6);
    bool letGo = false;
    // The three seconds are 60 ticks; 200 leave ample room, and the loop ends once the missile has
    // let go.
    for (int i = 0; i < 200 && !letGo; ++i) {
        // Copied before each tick. While the missile is held the states must stay equal, which
        // shows that the three draws come all at once, in the tick of the release.
        RandomStream oracle = stream;
        world.tick();
        if (!missile->isLatched()) {
            letGo = true;
            for (int d = 0; d < 3; ++d)
                oracle.hashRandom();
            ExpectSameState(stream, oracle, "three tumble draws");
        } else {
            ExpectSameState(stream, oracle, "no draws while held");
        }
    }
    ASSERT_TRUE(letGo);
    EXPECT_EQ(recorder.idsOf("effects.boarding(off)"), std::vector<uint32_t>{missile->getID()});
    // The expiry is set to 3 seconds anew; the allowance of 0.06 lets one tick of 0.05 be already
    // taken off.
    EXPECT_NEAR(missile->getExpireTime(), 3.0f, 0.06f);
    EXPECT_EQ(missile->getController(), nullptr) << "no more steering";
}

}  // namespace
