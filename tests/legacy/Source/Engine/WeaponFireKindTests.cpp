// The legacy fire kinds in a ticking world: a weapon's shot makes its definition's kind; bullets
// spawned by the weapon-fire spawn fly, end with their life, steer at their target only while
// accurate, hit a close missile at once and what their path meets by the sweep; a beam's warm-up
// and share of damage and its offsets on the weapon stream; a sphere burst hitting each object once
// with a zero normal; a defense field stopping a hostile bullet (killed) and beam (not killed); and
// each kind saved, loaded into a fresh game and saved again byte for byte. Weapon and fire types
// are made in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_fire_kinds {
namespace {

constexpr const char* kFire = "slug";
constexpr float kTick = 0.1f;

// A sphere burst that keeps what it was asked to hit.
class RecordingBurst : public SphereBurst {
public:
    RecordingBurst(Ent* owner) : SphereBurst(kFire, owner) {}
    bool hitsEnt(Ent* object, const vector3& position, const vector3& normal) override
    {
        asked.push_back(object->getID());
        normals.push_back(normal);
        return SphereBurst::hitsEnt(object, position, normal);
    }
    std::vector<uint32_t> asked;
    std::vector<vector3> normals;
};

class LegacyFireKinds : public ::testing::Test {
protected:
    LegacyFireKinds() : world(4)
    {
        randomStreams->setAllSeeds(1234u);
        EntStatic::Create(kFire, EntType::WeaponFire)->boundingSphere = Collision::Sphere(vector3::zero, 1.0f);
        SimKit::kitMeshStatic(EntType::Salvage, "hull", 1000.0f, 20.0f);
        SimKit::kitMeshStatic(EntType::Missile, "dart", 10.0f, 2.0f);
    }

    // A gun firing `type` at `speed` over `range`, its fire living `life` s after a warm-up of
    // `warmUp` s (beams) or reaching `radius` (bursts).
    static WeaponStatic* gun(const char* name, int32_t type, float speed, float range, float life = 0.0f,
                             float warmUp = 0.0f, float radius = 0.0f)
    {
        WeaponStatic* w = WeaponStatic::Register(name);
        w->weaponFireType = type;
        w->weaponFireName = kFire;
        w->weaponFireSpeed = speed;
        w->weaponFireRange = range;
        w->weaponFireLifetime = life;
        w->weaponFireMisc1 = warmUp;
        w->weaponFireRadius = radius;
        return w;
    }
    SimKit::KitHull* hull(const vector3& at, const vector3& velocity = vector3::zero, EntType type = EntType::Salvage,
                          int32_t player = 2)
    {
        const char* name = type == EntType::Missile ? "dart" : "hull";
        return SimKit::file(new SimKit::KitHull(type, name, world.u().getPlayer(player)), at, velocity);
    }
    static WeaponTargetInfo at(Ent* object)
    {
        return WeaponTargetInfo(object, vector3::zero, vector3::zero, object->getPosition());
    }
    // A shot along +z from `from` through the spawn.
    static WeaponFire* fire(const WeaponStatic* type, const vector3& from, const WeaponTargetInfo& target = {})
    {
        return wfSpawnWeaponFire(nullptr, nullptr, nullptr, nullptr, type->weaponFireType, kFire, from, matrix3::ident,
                                 type, target, 1.0f);
    }
    static bool gone(uint32_t id) { return EntID(id).getEntPtr() == nullptr; }

    SimKit::World world;
};

TEST_F(LegacyFireKinds, ASpawnedBulletFliesStraightAtItsSpeedAndEndsWhenItsLifeRunsOut)
{
    // 100 units a second over a range of 100: 1.1 s of life, 11 ticks.
    WeaponFire* shot = fire(gun("Cannon", WFT_Bullet, 100.0f, 100.0f), vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(shot, nullptr);
    const uint32_t id = shot->getID();
    EXPECT_FLOAT_EQ(shot->getExpireTime(), 1.1f);
    EXPECT_EQ(shot->getVelocity(), vector3(0.0f, 0.0f, 100.0f));
    EXPECT_TRUE(shot->getAccurate());
    world.tick(3);
    ASSERT_FALSE(gone(id));
    EXPECT_NEAR(shot->getPosition().z, 30.0f, 1e-3f);
    EXPECT_NEAR(shot->getPosition().x, 0.0f, 1e-6f);
    int ticks = 3;
    while (!gone(id) && ticks < 20) {
        world.tick();
        ++ticks;
    }
    EXPECT_TRUE(gone(id));
    EXPECT_GE(ticks, 11);
    EXPECT_LE(ticks, 12);
    EXPECT_TRUE(world.u().getAwakeEntsOfType(EntType::WeaponFire).empty());
}

TEST_F(LegacyFireKinds, AWeaponsShotMakesTheFireKindOfItsDefinitionInTheWorld)
{
    // The target is of attack family 0, which the guns always hit.
    SimKit::kitMeshStatic(EntType::Salvage, "hull")->AttackFamily = 0;
    SimKit::KitHull* target = hull(vector3(0.0f, 0.0f, 300.0f));
    const WeaponTargetInfo aim = at(target);
    const struct {
        int32_t type;
        const char* token;
    } cases[] = {{WFT_Bullet, "Bullet"}, {WFT_InstantHit, "InstantHit"}, {WFT_SphereBurst, "SphereBurst"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        WeaponStatic* type = gun(c.token, c.type, c.type == WFT_Bullet ? 400.0f : 0.0f, 1000.0f, 1.0f, 0.0f, 30.0f);
        type->fireTime = 1.0f;
        WeaponFixed weapon(nullptr, type, nullptr, 0);
        ASSERT_TRUE(weapon.lockOn(aim, {}));
        ASSERT_TRUE(weapon.shoot(kTick));
        const std::vector<Ent*>& fire = world.u().getAwakeEntsOfType(EntType::WeaponFire);
        ASSERT_EQ(fire.size(), 1u);
        auto* made = static_cast<WeaponFire*>(fire[0]);
        EXPECT_STREQ(made->saveToken(), c.token);
        EXPECT_EQ(made->m_type, c.type);
        EXPECT_TRUE(made->getAccurate());
        EXPECT_EQ(made->getWeaponStatic(), type);
        if (c.type == WFT_Bullet) {
            EXPECT_EQ(made->getVelocity(), vector3(0.0f, 0.0f, 400.0f));
            EXPECT_FLOAT_EQ(made->getExpireTime(), 1000.0f / 400.0f * 1.1f);
            EXPECT_EQ(static_cast<Bullet*>(made)->getTarget().m_entID.getID(), target->getID());
        } else {
            EXPECT_EQ(made->getVelocity(), vector3::zero);
            EXPECT_FLOAT_EQ(made->getExpireTime(), 1.0f);
        }
        if (c.type == WFT_SphereBurst) {
            EXPECT_EQ(static_cast<SphereBurst*>(made)->getCollisionSphereRadius(), 30.0f);
        }
        delete made;
    }
}

TEST_F(LegacyFireKinds, OnlyAnAccurateBulletSteersAtItsTargetsLeadPoint)
{
    // The target crosses the bullet's line from left to right 200 units ahead.
    SimKit::KitHull* target = hull(vector3(0.0f, 0.0f, 200.0f), vector3(50.0f, 0.0f, 0.0f));
    const WeaponStatic* type = gun("Tracker", WFT_Bullet, 100.0f, 1000.0f);
    for (const bool accurate : {true, false}) {
        SCOPED_TRACE(accurate);
        auto* shot = new Bullet(kFire, nullptr, at(target));
        shot->initialize(type);
        shot->setExpireTime(5.0f);
        SimKit::file(shot, vector3::zero, vector3(0.0f, 0.0f, 100.0f));
        shot->setAccurate(accurate);
        ASSERT_FALSE(shot->update(kTick));
        const vector3 v = shot->getVelocity();
        if (accurate) {
            // Towards where the target will be: right of the line, at the bullet's speed.
            EXPECT_GT(v.x, 1.0f);
            EXPECT_NEAR(v.length(), 100.0f, 1e-3f);
        } else {
            EXPECT_EQ(v, vector3(0.0f, 0.0f, 100.0f));
        }
        delete shot;
    }
}

TEST_F(LegacyFireKinds, ABulletThatClosesOnAMissileWithinASecondHitsItAtOnce)
{
    const WeaponStatic* type = gun("Flak", WFT_Bullet, 100.0f, 1000.0f);
    const struct {
        const char* name;
        EntType kind;
        float distance;
        bool accurate;
        bool hitAtOnce;
    } cases[] = {
        {"a missile 50 ahead", EntType::Missile, 50.0f, true, true},
        {"a missile 300 ahead", EntType::Missile, 300.0f, true, false},
        {"a hull 50 ahead", EntType::Salvage, 50.0f, true, false},
        {"a missile 50 ahead, shot decided to miss", EntType::Missile, 50.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimKit::KitHull* target = hull(vector3(0.0f, 0.0f, c.distance), vector3::zero, c.kind);
        auto* shot = new Bullet(kFire, nullptr, at(target));
        shot->initialize(type);
        shot->setExpireTime(5.0f);
        SimKit::file(shot, vector3::zero, vector3(0.0f, 0.0f, 100.0f));
        shot->setAccurate(c.accurate);
        const uint32_t id = shot->getID();
        EXPECT_EQ(shot->update(kTick), c.hitAtOnce);
        EXPECT_EQ(gone(id), c.hitAtOnce);
        if (!gone(id))
            delete shot;
        delete target;
    }
}

// A flak shell that passes its target bursts at the point of its line nearest to it (its miss row
// fires the burst weapon there); one without miss rows flies on past it.
TEST_F(LegacyFireKinds, ABulletPastItsTargetAppliesItsMissRowsAtTheNearestPointOfItsLine)
{
    gun("Flak Burst", WFT_SphereBurst, 0.0f, 0.0f, 0.5f, 0.0f, 30.0f);
    WeaponStatic* flak = gun("Flak", WFT_Bullet, 100.0f, 400.0f);
    WeaponStatic::WeaponResult burst;
    burst.type = WeaponStatic::SpawnWeaponFire;
    burst.spawnedWeaponName = "Flak Burst";
    flak->missResults.push_back(burst);
    WeaponStatic* slug = gun("Slug", WFT_Bullet, 100.0f, 400.0f);

    for (const WeaponStatic* type : {static_cast<const WeaponStatic*>(flak), static_cast<const WeaponStatic*>(slug)}) {
        SCOPED_TRACE(type->getName());
        // Well off the line of flight, so the sweep meets nothing.
        SimKit::KitHull* target = hull(vector3(80.0f, 0.0f, 50.0f));
        const_cast<EntStatic*>(target->getStatic())->AttackFamily = 0;
        WeaponFire* shot = fire(type, vector3::zero, at(target));
        ASSERT_NE(shot, nullptr);
        shot->setAccurate(false);
        const uint32_t id = shot->getID();
        world.tick(8);
        std::vector<const SphereBurst*> bursts;
        for (Ent* ent : world.u().getAwakeEntsOfType(EntType::WeaponFire))
            if (const auto* b = dynamic_cast<const SphereBurst*>(ent))
                bursts.push_back(b);
        if (type == flak) {
            EXPECT_TRUE(gone(id)) << "the shell ends where it bursts";
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_NEAR(bursts[0]->getPosition().x, 0.0f, 1e-3f);
            EXPECT_NEAR(bursts[0]->getPosition().z, 50.0f, 1e-3f);
            EXPECT_EQ(bursts[0]->getWeaponStatic(), WeaponStatic::Register("Flak Burst"));
        } else {
            EXPECT_FALSE(gone(id)) << "without miss rows the shot flies on";
            EXPECT_TRUE(bursts.empty());
        }
        for (Ent* ent : world.u().getAwakeEntsOfType(EntType::WeaponFire))
            ent->kill();
        world.tick();
    }
}

TEST_F(LegacyFireKinds, ABulletsSweepHitsWhatItsPathMeetsAndAMissedShotPassesANonShip)
{
    const struct {
        const char* name;
        vector3 hullAt;
        float speed;
        bool accurate;
        bool hit;
    } cases[] = {
        {"a hull across the path", vector3(0.0f, 0.0f, 30.0f), 200.0f, true, true},
        {"a hull beside the path", vector3(100.0f, 0.0f, 30.0f), 200.0f, true, false},
        {"a hull across the path, shot decided to miss", vector3(0.0f, 0.0f, 30.0f), 200.0f, false, false},
        // A shell so fast that one tick carries it from before the hull to beyond it.
        {"a hull wholly crossed in one tick", vector3(0.0f, 0.0f, 100.0f), 2000.0f, true, true},
        {"a hull beside a fast shell's path", vector3(30.0f, 0.0f, 100.0f), 2000.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WeaponStatic* type = gun(c.speed < 1000.0f ? "Slugger" : "Shell", WFT_Bullet, c.speed, 1000.0f);
        SimKit::KitHull* target = hull(c.hullAt);
        WeaponFire* shot = fire(type, vector3::zero);
        ASSERT_NE(shot, nullptr);
        shot->setAccurate(c.accurate);
        const uint32_t id = shot->getID();
        // One tick moves the slow shot 20 units, into the hull's sphere (radius 20 about z = 30)
        // when in line; the fast one 200, through the sphere about z = 100.
        world.tick();
        EXPECT_EQ(gone(id) || shot->isDead(), c.hit);
        world.tick();
        EXPECT_EQ(gone(id), c.hit);
        if (!gone(id))
            delete shot;
        delete target;
    }
}

TEST_F(LegacyFireKinds, BulletsAndBeamsMeetAHullByItsJointBoxesWhereItHasThem)
{
    // "slab": a 20-unit sphere about a joint tree whose root box is 6 wide (x), 30 high and deep;
    // "hull": the same sphere and a tree without shapes.
    SimKit::kitMeshStatic(EntType::Salvage, "slab", 1000.0f, 20.0f)->hierarchy = &SimKit::kitSlabTree();
    const struct {
        const char* name;
        const char* type;
        float off;  // the hull's offset from the line of fire, along x
        bool met;
    } cases[] = {
        {"through the slab's box", "slab", 0.0f, true},
        {"inside the slab's sphere beside its box", "slab", 10.0f, false},
        {"as far off a hull without boxes, inside its sphere", "hull", 10.0f, true},
    };
    const WeaponStatic* slug = gun("Slugger", WFT_Bullet, 200.0f, 1000.0f);
    const WeaponStatic* lance = gun("Lance", WFT_InstantHit, 0.0f, 500.0f, 2.0f, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* target = SimKit::file(new SimKit::KitHull(EntType::Salvage, c.type, world.u().getPlayer(2)),
                                    vector3(c.off, 0.0f, 30.0f), vector3::zero);
        // A bullet along +z: one tick takes it 20 units, into the hull's sphere.
        WeaponFire* shot = fire(slug, vector3::zero);
        ASSERT_NE(shot, nullptr);
        shot->setAccurate(true);
        const uint32_t id = shot->getID();
        world.tick();
        world.tick();
        EXPECT_EQ(gone(id), c.met) << "the bullet";
        if (!gone(id))
            delete shot;
        // A beam along +z from the origin, past its warm-up: a hull with health left stops it.
        InstantHit beam(kFire, nullptr, at(target));
        beam.initialize(lance);
        beam.setAccurate(true);
        beam.setExpireTime(1.0f);
        beam.PerformCollisionDetection();
        EXPECT_EQ(beam.getBeamFade() == 1.0f, c.met) << "the beam";
        delete target;
    }
}

// What the fire tells the view through the effects' hooks, one line a call.
struct EffectCalls {
    static std::vector<std::string>& log()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::string number(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    }
    static void install()
    {
        SimHooks::Effects& hooks = SimHooks::effects();
        hooks.muzzle = [](const WeaponFireStatic*, Ent*, const vector3& at, const vector3& along) {
            log().push_back("muzzle z" + number(at.z) + " along z" + number(along.z));
        };
        hooks.fireEvent = [](WeaponFire* fire, float scale, Ent*, const char* event) {
            log().push_back(std::string("event ") + (fire != nullptr ? "fire " : "none ") + number(scale) + " " +
                            (event != nullptr ? event : "-"));
        };
        // Handles the simulation must never read: a new one each call.
        hooks.bullet = [](WeaponFire*) -> uint32_t {
            log().push_back("bullet");
            return 700u + static_cast<uint32_t>(log().size());
        };
        hooks.beam = [](WeaponFire*, Ent*) -> uint32_t {
            log().push_back("beam");
            return 900u + static_cast<uint32_t>(log().size());
        };
        hooks.bulletEnded = [](WeaponFire*, float) { log().push_back("ended"); };
        hooks.fireLength = [](WeaponFire*, float length) { log().push_back("length " + number(length)); };
        hooks.fireFadeT = [](WeaponFire*, float fade) { log().push_back("fade " + number(fade)); };
        hooks.fireScale = [](WeaponFire*, float scale) { log().push_back("scale " + number(scale)); };
    }
};

// A shot's effects: the muzzle flash and the gun's fire event as it is spawned, a bullet's or a
// burst's travelling effect at once (a beam's waits until it deals damage), a burst's scale each
// tick, a bullet's end where it strikes, a beam's length and fade each collision pass and where a
// hull stops it; a missile launch gives the gun's fire event with no fire. The handles the hooks
// give never change what the fire does: the same shots without the hooks end alike.
TEST_F(LegacyFireKinds, AShotsEffectsGoToTheViewAndNothingOfThemComesBack)
{
    const WeaponStatic* slug = gun("Slugger", WFT_Bullet, 200.0f, 1000.0f);
    const WeaponStatic* lance = gun("Lance", WFT_InstantHit, 0.0f, 500.0f, 2.0f, 0.5f);
    const WeaponStatic* burst = gun("Burst", WFT_SphereBurst, 0.0f, 0.0f, 0.3f, 0.0f, 25.0f);
    struct Outcome {
        std::vector<std::string> calls;
        float hullHealth = 0.0f;
        std::vector<float> fireZ;
        float beamFade = 0.0f;
    };
    const auto play = [&](bool hooked) {
        const SimHooks::Effects saved = SimHooks::effects();
        EffectCalls::log().clear();
        if (hooked)
            EffectCalls::install();
        Outcome out;
        SimKit::KitHull* target = hull(vector3(0.0f, 0.0f, 60.0f));
        const auto spawn = [&](const WeaponStatic* type) {
            WeaponFire* made = wfSpawnWeaponFire(nullptr, nullptr, nullptr, "Fire", type->weaponFireType, kFire,
                                                 vector3(0.0f, 0.0f, 5.0f), matrix3::ident, type, WeaponTargetInfo(),
                                                 1.0f);
            EffectCalls::log().push_back("--");
            return made != nullptr ? made->getEntID() : EntID();
        };
        const EntID ids[3] = {spawn(slug), spawn(lance), spawn(burst)};
        for (int tick = 0; tick < 8; ++tick)
            world.tick();
        // A beam past its warm-up, from the same muzzle: the hull stops it.
        InstantHit beam(kFire, nullptr, at(target));
        beam.initialize(lance);
        beam.setAccurate(true);
        beam.setTransform(vector3(0.0f, 0.0f, 5.0f), matrix3::ident);
        beam.setExpireTime(1.0f);
        beam.PerformCollisionDetection();
        out.beamFade = beam.getBeamFade();
        out.calls = EffectCalls::log();
        out.hullHealth = target->getCurrentHealth();
        for (const EntID& id : ids)
            out.fireZ.push_back(id.getEntPtr() != nullptr ? id.getEntPtr()->getPosition().z : -1.0f);
        for (const EntID& id : ids)
            delete id.getEntPtr();
        delete target;
        SimHooks::effects() = saved;
        return out;
    };
    const Outcome hooked = play(true);
    const Outcome plain = play(false);
    EXPECT_FLOAT_EQ(hooked.hullHealth, plain.hullHealth);
    EXPECT_EQ(hooked.fireZ, plain.fireZ);
    EXPECT_EQ(hooked.beamFade, plain.beamFade);
    EXPECT_EQ(plain.calls, (std::vector<std::string>{"--", "--", "--"})) << "without the hooks only the test's marks";

    // The spawns, in order: bullet, beam, burst.
    const std::vector<std::string>& calls = hooked.calls;
    ASSERT_GE(calls.size(), 11u);
    const std::vector<std::string> spawns(calls.begin(), calls.begin() + 11);
    EXPECT_EQ(spawns, (std::vector<std::string>{"muzzle z5 along z1", "event fire 1 Fire", "bullet", "--",
                                                "muzzle z5 along z1", "event fire 1 Fire", "--",
                                                "muzzle z5 along z1", "event fire 1 Fire", "bullet", "--"}));
    const auto count = [&](const std::string& line) { return std::count(calls.begin(), calls.end(), line); };
    EXPECT_EQ(count("bullet"), 2) << "the bullet's and the burst's travelling effects";
    EXPECT_EQ(count("beam"), 0) << "a beam without its gun never deals damage";
    EXPECT_EQ(count("ended"), 1) << "the bullet struck the hull";
    EXPECT_GE(count("scale 25"), 1) << "the burst's scale while it lives";
    // The pass: the full length and the tuning's fade, then the hull's sphere (radius 20 about
    // z = 60) stops it at z = 40, 35 from its start: 10 beyond, at full fade.
    const std::vector<std::string> pass(calls.end() - 4, calls.end());
    EXPECT_EQ(pass, (std::vector<std::string>{"length 500", "fade 0.75", "length 45", "fade 1"}));

    // A missile launch: the gun's fire event with no fire.
    EffectCalls::log().clear();
    const SimHooks::Effects saved = SimHooks::effects();
    EffectCalls::install();
    WeaponStatic* darts = gun("Darts", WFT_Missile, 100.0f, 1000.0f);
    Missile* missile = wfSpawnMissile(nullptr, world.u().getPlayer(0), "Launch", WFT_Missile, "dart", vector3::zero,
                                      matrix3::ident, vector3::zero, darts, WeaponTargetInfo(), vector3::zero);
    SimHooks::effects() = saved;
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(EffectCalls::log(), (std::vector<std::string>{"event none 1 Launch"}));
    delete missile;
}

std::string EffectName(const WeaponFireStatic* type, int32_t kind) { return type == nullptr ? "(no type)" : type->getFX(kind); }

// The fire type a weapon names (its record, made in code here) names what the shot shows: the
// muzzle flash as it is spawned, the hit where it strikes and the scar it leaves. A type that names
// no effects shows empty names and the default scar, and the shot does the same damage.
TEST_F(LegacyFireKinds, AShotsFlashHitAndScarAreThoseOfItsFireType)
{
    auto* tracer = dynamic_cast<WeaponFireStatic*>(EntStatic::Create("tracer", EntType::WeaponFire));
    ASSERT_NE(tracer, nullptr) << "a fire type made in code is a fire type's record";
    tracer->boundingSphere = Collision::Sphere(vector3::zero, 1.0f);
    tracer->SetEffect("flash", WeaponFireStatic::FX_Fire);
    tracer->SetEffect("spark", WeaponFireStatic::FX_Hit);
    tracer->scarType = "burn";
    static std::vector<std::string> calls;
    const SimHooks::Effects savedEffects = SimHooks::effects();
    const SimHooks::Visuals savedVisuals = SimHooks::visuals();
    SimHooks::effects().muzzle = [](const WeaponFireStatic* type, Ent*, const vector3&, const vector3&) {
        calls.push_back("muzzle " + EffectName(type, WeaponFireStatic::FX_Fire));
    };
    SimHooks::effects().hit = [](const WeaponFireStatic* type, Ent*, float, const vector3&, const vector3&) {
        calls.push_back("hit " + EffectName(type, WeaponFireStatic::FX_Hit));
    };
    SimHooks::visuals().canScar = [](const Ent*) { return true; };
    SimHooks::visuals().scarHit = [](Ent*, const char* kind, const vector3&, const vector3&, const vector3&, float, float,
                                     long) { calls.push_back(std::string("scar ") + kind); };
    const struct {
        const char* fireName;
        std::vector<std::string> expected;
    } cases[] = {
        {"tracer", {"muzzle flash", "hit spark", "scar burn"}},
        {"plain", {"muzzle ", "hit ", "scar default"}},
    };
    EntStatic::Create("plain", EntType::WeaponFire)->boundingSphere = Collision::Sphere(vector3::zero, 1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fireName);
        calls.clear();
        WeaponStatic* type = gun(c.fireName, WFT_Bullet, 200.0f, 1000.0f);
        type->weaponFireName = c.fireName;
        type->hitResults = {{WeaponStatic::DamageHealth, WeaponStatic::Target, 30.0f, 30.0f, ""}};
        SimKit::KitHull* target = hull(vector3(0.0f, 0.0f, 60.0f));
        WeaponFire* shot = wfSpawnWeaponFire(nullptr, nullptr, nullptr, nullptr, WFT_Bullet, nullptr, vector3::zero,
                                             matrix3::ident, type, WeaponTargetInfo(), 1.0f);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getFireStatic(), staticGet(EntType::WeaponFire, c.fireName, false));
        ASSERT_TRUE(shot->hitsEnt(target, vector3(0.0f, 0.0f, 40.0f), vector3(0.0f, 0.0f, -1.0f)));
        EXPECT_EQ(calls, c.expected);
        EXPECT_FLOAT_EQ(target->getCurrentHealth(), 970.0f) << "the names change nothing of the hit";
        delete shot;
        delete target;
    }
    SimHooks::effects() = savedEffects;
    SimHooks::visuals() = savedVisuals;
}

// A mission script's watch for a shooter's weapon firing at a target is marked by a beam of that
// weapon (named exactly) from that shooter at that target, and by nothing else: not a bullet or a
// burst, not a beam at another target or from another shooter. The newest of two alike is found
// first; one let go is deleted.
TEST_F(LegacyFireKinds, ABeamMarksOnlyTheWatchForItsShooterTargetAndWeapon)
{
    // The targets are of attack family 0, which the guns always hit.
    SimKit::kitMeshStatic(EntType::Salvage, "hull")->AttackFamily = 0;
    SimKit::KitHull* shooter = hull(vector3(0.0f, 0.0f, 0.0f), vector3::zero, EntType::Salvage, 1);
    SimKit::KitHull* target = hull(vector3(0.0f, 0.0f, 300.0f));
    SimKit::KitHull* other = hull(vector3(0.0f, 300.0f, 0.0f));
    const struct {
        const char* name;
        Ent* from;
        Ent* at;
        const char* weapon;
        bool marked;
    } watches[] = {
        {"the beam's", shooter, target, "Lance", true},
        {"the bullet's", shooter, target, "Slugger", false},
        {"the burst's", shooter, target, "Burst", false},
        {"another target", shooter, other, "Lance", false},
        {"another shooter", other, target, "Lance", false},
        {"another spelling", shooter, target, "lance", false},
    };
    for (const auto& w : watches)
        universe->addWeaponFireEvent(new WeaponFireEvent(w.from->getEntID(), w.at->getEntID(), w.weapon));
    const WeaponStatic* types[] = {gun("Lance", WFT_InstantHit, 0.0f, 500.0f, 2.0f, 0.5f),
                                   gun("Slugger", WFT_Bullet, 200.0f, 1000.0f),
                                   gun("Burst", WFT_SphereBurst, 0.0f, 0.0f, 0.3f, 0.0f, 25.0f)};
    std::vector<EntID> shots;
    for (const WeaponStatic* type : types) {
        WeaponFire* shot = wfSpawnWeaponFire(shooter, nullptr, nullptr, nullptr, type->weaponFireType, kFire,
                                             vector3::zero, matrix3::ident, type, at(target), 1.0f);
        ASSERT_NE(shot, nullptr);
        shots.push_back(shot->getEntID());
    }
    for (const auto& w : watches) {
        SCOPED_TRACE(w.name);
        WeaponFireEvent* found = universe->FindWeaponFireEvent(w.from->getEntID(), w.at->getEntID(), w.weapon);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->m_eventTriggered, w.marked);
    }
    EXPECT_EQ(universe->getWeaponFireEvents().size(), 6u);

    auto* newer = new WeaponFireEvent(shooter->getEntID(), target->getEntID(), "Lance");
    universe->addWeaponFireEvent(newer);
    EXPECT_EQ(universe->FindWeaponFireEvent(shooter->getEntID(), target->getEntID(), "Lance"), newer);
    universe->removeWeaponFireEvent(newer);
    WeaponFireEvent* left = universe->FindWeaponFireEvent(shooter->getEntID(), target->getEntID(), "Lance");
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->m_eventTriggered);
    EXPECT_EQ(universe->getWeaponFireEvents().size(), 6u);
    for (const EntID& id : shots)
        delete id.getEntPtr();
}

TEST_F(LegacyFireKinds, ABeamWarmsUpThenTakesOneTicksShareOfTheRestOfItsLife)
{
    // Two seconds of life, the first half second without damage: 1.5 s share the damage.
    const WeaponStatic* type = gun("Lance", WFT_InstantHit, 0.0f, 500.0f, 2.0f, 0.5f);
    SimKit::KitHull* owner = hull(vector3(0.0f, 0.0f, -50.0f));
    SimKit::KitHull* other = hull(vector3(0.0f, 0.0f, 100.0f));
    const struct {
        float remaining;
        float share;
    } cases[] = {{2.0f, 0.0f}, {1.6f, 0.0f}, {1.5f, kTick / 1.5f * 2.0f}, {0.7f, kTick / 1.5f * 2.0f},
                 {0.0f, kTick / 1.5f * 2.0f}};
    InstantHit beam(kFire, owner, at(other));
    beam.initialize(type);
    beam.setGlobalDamageMultiplier(2.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        beam.setExpireTime(c.remaining);
        EXPECT_FLOAT_EQ(beam.getDamageMultiplier(), c.share);
        // While it deals nothing it ignores everything; then what fire ignores, its shooter.
        EXPECT_EQ(beam.ShouldIgnore(other), c.share == 0.0f);
        EXPECT_TRUE(beam.ShouldIgnore(owner));
    }
    // A warm-up as long as the life leaves no time to deal damage in.
    const WeaponStatic* flat = gun("Flat", WFT_InstantHit, 0.0f, 500.0f, 1.0f, 1.0f);
    InstantHit idle(kFire, owner, at(other));
    idle.initialize(flat);
    idle.setExpireTime(0.0f);
    EXPECT_EQ(idle.getDamageMultiplier(), 0.0f);
}

TEST_F(LegacyFireKinds, AnInaccurateBeamIsTurnedByOffsetsDrawnFromTheWeaponStream)
{
    SimKit::KitHull* other = hull(vector3(0.0f, 0.0f, 100.0f));
    for (const uint32_t seed : {5u, 77u, 9001u}) {
        SCOPED_TRACE(seed);
        randomStreams->setAllSeeds(seed);
        InstantHit beam(kFire, nullptr, at(other));
        RandomStream expected = randomStreams->stream(kWeaponResultStream);
        beam.setAccurate(false);
        float want[3];
        for (float& w : want) {
            const float size = 0.01f + 0.01f * randomUnit(expected.hashRandom());
            w = (expected.hashRandom() & 1u) != 0 ? -size : size;
        }
        EXPECT_EQ(beam.getInaccurateOffset(), vector3(want[0], want[1], want[2]));
        for (const float w : want) {
            EXPECT_GE(std::fabs(w), 0.01f);
            EXPECT_LE(std::fabs(w), 0.02f);
        }
        // The stream is where the six draws left it; an accurate beam draws nothing.
        const RandomStream after = randomStreams->stream(kWeaponResultStream);
        EXPECT_EQ(RandomStream(after).hashRandom(), expected.hashRandom());
        beam.setAccurate(true);
        EXPECT_EQ(beam.getInaccurateOffset(), vector3::zero);
        EXPECT_EQ(RandomStream(randomStreams->stream(kWeaponResultStream)).hashRandom(), RandomStream(after).hashRandom());
    }
}

TEST_F(LegacyFireKinds, ASphereBurstHitsEachObjectInsideOnceWithAZeroNormal)
{
    SimKit::KitHull* shooter = hull(vector3(10.0f, 0.0f, 0.0f), vector3::zero, EntType::Salvage, 1);
    SimKit::KitHull* near = hull(vector3(0.0f, 30.0f, 0.0f));
    SimKit::KitHull* far = hull(vector3(0.0f, 0.0f, 300.0f));
    // A real missile: the world's passes (the fog of war among them) treat every missile-typed
    // object as one.
    Missile* missile = SimKit::file(new Missile("dart", nullptr, nullptr, WeaponTargetInfo(), world.u().getPlayer(2)),
                                    vector3(0.0f, 0.0f, -40.0f));
    auto* burst = SimKit::file(new RecordingBurst(shooter), vector3::zero);
    burst->initialize(gun("Nova", WFT_SphereBurst, 0.0f, 0.0f, 1.0f, 0.0f, 50.0f));
    burst->setExpireTime(1.0f);
    EXPECT_EQ(burst->getCollisionSphereRadius(), 50.0f);
    burst->PerformCollisionDetection();
    burst->PerformCollisionDetection();
    // The shooter and the far hull never; the two inside once, in the order of their ids.
    std::vector<uint32_t> once = {near->getID(), missile->getID()};
    std::sort(once.begin(), once.end());
    EXPECT_EQ(burst->asked, once);
    EXPECT_EQ(burst->getHitEnts(), once);
    for (const vector3& normal : burst->normals)
        EXPECT_EQ(normal, vector3::zero);
    (void)far;
    // A burst's life ends it.
    const uint32_t id = burst->getID();
    world.tick(11);
    EXPECT_TRUE(gone(id));
}

TEST_F(LegacyFireKinds, ADefenseFieldStopsAHostileBulletAndKillsItButABeamLivesOn)
{
    // Player 1's field 100 ahead; the fire is player 3's, not an ally.
    auto* field = new DefenseField(EntID());
    field->m_playerIndex = 1;
    field->Set(vector3(0.0f, 0.0f, 100.0f), 20.0f);
    ASSERT_GT(randomUnit(RandomStream(randomStreams->stream(kDefenseFieldStream)).hashRandom()), 0.0f);

    // Bullet: 10 units a tick from z = 70 crosses the field's surface at z = 80 on its first tick.
    WeaponFire* bullet = fire(gun("Pellet", WFT_Bullet, 100.0f, 1000.0f), vector3(0.0f, 0.0f, 75.0f));
    ASSERT_NE(bullet, nullptr);
    bullet->m_playerIndex = 3;
    world.tick();
    EXPECT_TRUE(bullet->isDead()) << "the field stopped it";
    EXPECT_TRUE(bullet->isZombie());
    EXPECT_FALSE(field->hasBlocked(bullet)) << "out of the simulation, it left the field's list";

    // Beam: the whole range at once; stopped at the surface, not killed.
    auto* beam = new InstantHit(kFire, nullptr, WeaponTargetInfo());
    SimKit::file(beam, vector3::zero);
    beam->initialize(gun("Ray", WFT_InstantHit, 0.0f, 500.0f, 1.0f, 0.0f));
    beam->setExpireTime(0.5f);
    beam->m_playerIndex = 3;
    beam->PerformCollisionDetection();
    EXPECT_TRUE(field->hasBlocked(beam));
    EXPECT_FALSE(beam->isDead());
    EXPECT_NEAR(beam->getBeamLength(), 90.0f, 1e-3f);
    EXPECT_EQ(beam->getBeamFade(), 1.0f);

    // The field's own player's beam passes, and is not judged again.
    auto* own = new InstantHit(kFire, nullptr, WeaponTargetInfo());
    SimKit::file(own, vector3::zero);
    own->initialize(WeaponStatic::Find("Ray"));
    own->setExpireTime(0.5f);
    own->m_playerIndex = 1;
    own->PerformCollisionDetection();
    EXPECT_TRUE(field->hasIgnored(own));
    EXPECT_NEAR(own->getBeamLength(), 500.0f, 1e-3f);
    delete beam;
    delete own;
    delete field;
}

TEST_F(LegacyFireKinds, EachKindComesBackFromASaveAndSavesAgainByteForByte)
{
    SimKit::registerKitClasses();
    LegacySaveRoundTrip trip;
    auto* shooter = trip.keep(new SimKit::KitHull(EntType::Salvage, "hull", world.u().getPlayer(1)));
    auto* target = trip.keep(new SimKit::KitHull(EntType::Salvage, "hull", world.u().getPlayer(2)));
    shooter->setTransform(vector3(0.0f, 0.0f, -100.0f), matrix3::ident);
    target->setTransform(vector3(0.0f, 40.0f, 900.0f), matrix3::ident);
    const WeaponTargetInfo aim(target, vector3(1.0f, 2.0f, 3.0f), vector3(0.0f, 1.0f, 0.0f), vector3(4.0f, 5.0f, 6.0f));

    auto* bullet = trip.keep(new Bullet(kFire, shooter, aim));
    bullet->initialize(gun("Autogun", WFT_Bullet, 650.0f, 1200.0f));
    bullet->setOwner(shooter, 2);
    bullet->setAccurate(false);
    bullet->setExpireTime(0.75f);
    bullet->setTransform(vector3(1.0f, 2.0f, 3.0f), matrix3::ident);
    bullet->setVelocity(vector3(0.0f, 0.0f, 650.0f));
    auto* beam = trip.keep(new InstantHit(kFire, shooter, aim));
    beam->initialize(gun("Lance", WFT_InstantHit, 0.0f, 500.0f, 2.0f, 0.5f));
    beam->setOwner(shooter, 0);
    beam->setAccurate(false);
    beam->setExpireTime(1.25f);
    auto* burst = trip.keep(new SphereBurst(kFire, shooter));
    burst->initialize(gun("Nova", WFT_SphereBurst, 0.0f, 0.0f, 1.0f, 0.0f, 60.0f));
    burst->m_hitEnts = {target->getID(), shooter->getID()};
    burst->setExpireTime(0.5f);
    const vector3 offset = beam->getInaccurateOffset();
    const uint32_t targetId = target->getID(), shooterId = shooter->getID();

    ASSERT_TRUE(trip.save()) << trip.refusal();
    const std::string first = trip.savedBytes();
    trip.dropMade();
    WeaponStatic::Clear();  // a fresh game: the weapon types are found again by their names
    for (const char* name : {"Autogun", "Lance", "Nova"})
        WeaponStatic::Register(name);
    Bullet* b = nullptr;
    InstantHit* i = nullptr;
    SphereBurst* s = nullptr;
    for (SaveObject* object : trip.load()) {
        if (auto* found = dynamic_cast<Bullet*>(object))
            b = found;
        if (auto* found = dynamic_cast<InstantHit*>(object))
            i = found;
        if (auto* found = dynamic_cast<SphereBurst*>(object))
            s = found;
    }
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    ASSERT_TRUE(b != nullptr && i != nullptr && s != nullptr);
    EXPECT_EQ(b->getTarget().m_entID.getID(), targetId);
    EXPECT_EQ(b->getTarget().m_localPoint, vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(b->getTarget().m_rangeTarget, vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(b->getSpeed(), 650.0f);
    EXPECT_FALSE(b->getAccurate());
    EXPECT_EQ(b->getWeaponOwnerID(), 2);
    EXPECT_EQ(b->getOwnerID().getID(), shooterId);
    EXPECT_EQ(b->m_type, WFT_Bullet);
    ASSERT_NE(b->getWeaponStatic(), nullptr);
    EXPECT_EQ(b->getWeaponStatic()->getName(), "Autogun");
    EXPECT_EQ(i->m_owner.getID(), shooterId);
    EXPECT_EQ(i->getInaccurateOffset(), offset);
    EXPECT_EQ(i->getTarget().m_localNormal, vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(i->getExpireTime(), 1.25f);
    EXPECT_EQ(s->getCollisionSphereRadius(), 60.0f);
    EXPECT_EQ(s->getHitEnts(), (std::vector<uint32_t>{targetId, shooterId}));
    ASSERT_TRUE(trip.save()) << trip.refusal();
    EXPECT_EQ(trip.savedBytes(), first);
}

}  // namespace
}  // namespace legacy_fire_kinds
