// The legacy weapon results' rules: the armour face by the hit normal, the "Bullet" shield's soak
// and drain by shield word, the push's speed-limit scaling, the hit-effect throttle, a missed
// shot's rules on a fixed weapon stream, defense-field rolls on the objects' stream, the shield
// words read from the game's script, the damage and disable steps on a ship, and every result
// type applied through ApplyWeaponResult by weapon fire.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/legacy/Source/Engine/TrailWordRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_weapon_result {
namespace {

// The next draws of a stream, taken from a copy so that the stream is left as it is.
std::vector<float> NextDraws(int32_t stream, int count)
{
    RandomStream copy = randomStreams->stream(stream);
    std::vector<float> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(randomUnit(copy.hashRandom()));
    return draws;
}

// ---- Pure rules ---------------------------------------------------------------------------------

TEST(LegacyWeaponResultRules, TheArmourFaceFollowsTheAngleBetweenHeadingAndNormal)
{
    const vector3 heading(0.0f, 0.0f, 1.0f);
    const float c45 = std::cos(0.7f), c50 = std::cos(0.9f);
    const struct {
        vector3 normal;
        float factor;
    } cases[] = {
        {vector3(0.0f, 0.0f, 1.0f), 1.0f},                         // front face
        {vector3(std::sin(0.7f), 0.0f, c45), 1.0f},                // 40 degrees: still front
        {vector3(std::sin(0.9f), 0.0f, c50), 2.0f},                // 52 degrees: side
        {vector3(1.0f, 0.0f, 0.0f), 2.0f},                         // 90 degrees
        {vector3(0.0f, std::sin(2.3f), std::cos(2.3f)), 2.0f},     // 132 degrees: side
        {vector3(0.0f, std::sin(2.5f), std::cos(2.5f)), 3.0f},     // 143 degrees: rear
        {vector3(0.0f, 0.0f, -1.0f), 3.0f},                        // straight behind
        {vector3(0.0f, 0.0f, 0.0f), 2.0f},                         // sphere bursts: side
        {vector3(0.0f, 0.0f, 1.0000002f), 1.0f},                   // a dot past 1 is clamped, not NaN
        {vector3(0.0f, 0.0f, -1.0000002f), 3.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weaponArmourFactor(heading, c.normal, 2.0f, 3.0f), c.factor)
            << c.normal.x << " " << c.normal.y << " " << c.normal.z;
}

TEST(LegacyWeaponResultRules, ShieldsSoakDamageAndLoseChargeByThePenetration)
{
    const struct {
        float damage, shield, penetration, left, loss;
    } cases[] = {
        {30.0f, 100.0f, 1.0f, 0.0f, 30.0f},    // Normal: all soaked, charge lost one for one
        {130.0f, 100.0f, 1.0f, 30.0f, 100.0f}, // more than the shield holds
        {30.0f, 100.0f, 0.0f, 0.0f, 0.0f},     // None: soaks without losing charge
        {30.0f, 100.0f, 2.0f, 0.0f, 60.0f},    // Enhanced: drains twice as fast
        {30.0f, 100.0f, -1.0f, 30.0f, 0.0f},   // Bypass: shield ignored
        {30.0f, 0.0f, 1.0f, 30.0f, 0.0f},      // an empty shield soaks nothing
    };
    for (const auto& c : cases) {
        const WeaponShieldAbsorption got = weaponShieldAbsorb(c.damage, c.shield, c.penetration);
        EXPECT_FLOAT_EQ(got.damage, c.left) << c.damage << " " << c.shield << " " << c.penetration;
        EXPECT_FLOAT_EQ(got.shieldLoss, c.loss) << c.damage << " " << c.shield << " " << c.penetration;
    }
}

TEST(LegacyWeaponResultRules, APushIsScaledToItsSpeedLimit)
{
    const struct {
        float along, added, limit, scale;
    } cases[] = {
        // A push (limit >= 0).
        {0.0f, 20.0f, 10.0f, 0.5f},   // would pass the limit: brought down to it
        {2.0f, 8.0f, 10.0f, 1.0f},    // reaches it exactly
        {0.0f, 4.0f, 10.0f, 0.6f},    // below it: (limit - a) / limit
        {-8.0f, 4.0f, 10.0f, 1.0f},   // still moving towards the shooter: unchanged
        {0.0f, 0.0f, 0.0f, 0.0f},     // reaching no speed at all: no push instead of 0 / 0
        // A pull (limit < 0).
        {0.0f, -20.0f, -10.0f, 0.5f},
        {0.0f, -4.0f, -10.0f, 0.6f},  // (a - limit) / -limit
        {5.0f, 1.0f, -10.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(weaponPushScale(c.along, c.added, c.limit), c.scale) << c.along << " " << c.added << " " << c.limit;
}

TEST(LegacyWeaponResultRules, HitEffectsAreThrottledOverTheFiresLife)
{
    const struct {
        float lifetime;
        uint32_t maxEffects;
        float remaining;
        bool plays;
    } cases[] = {
        {2.0f, 4u, 2.0f, true},    // L 20, k 5: elapsed 0
        {2.0f, 4u, 1.7f, false},   // elapsed 3
        {2.0f, 4u, 1.5f, true},    // elapsed 5
        {2.0f, 4u, 0.95f, false},  // int(9.5) = 9: elapsed 11
        {2.0f, 4u, 1.0f, true},    // elapsed 10
        {1.0f, 11u, 0.33f, true},  // k 0 (more effects than tenths): every hit
        {1.0f, 0u, 0.3f, false},   // a count of 0 counts as 1: k 10, elapsed 7
        {1.0f, 0u, 1.0f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weaponHitEffectPlays(c.lifetime, c.maxEffects, c.remaining), c.plays)
            << c.lifetime << " " << c.maxEffects << " " << c.remaining;
}

// ---- Draws --------------------------------------------------------------------------------------

class LegacyWeaponResultDraws : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(randomStreams, nullptr);
        randomStreams->setAllSeeds(1234u);
    }
    SimKit::World m_world{2};
};

TEST_F(LegacyWeaponResultDraws, AMissedShotPassesNonShipsAndMeetsSlowShipsWithoutADraw)
{
    const struct {
        bool ship;
        float speed, top;
        bool hits;
    } cases[] = {
        {false, 0.0f, 100.0f, false},  // an asteroid or salvage is passed by
        {true, 0.0f, 100.0f, true},
        {true, 4.9f, 100.0f, true},    // under 5 % of its top speed
        {true, 10.0f, 0.0f, true},     // cannot move at all
    };
    const std::vector<float> before = NextDraws(kWeaponResultStream, 1);
    for (const auto& c : cases)
        EXPECT_EQ(weaponMissedShotHits(c.ship, c.speed, c.top), c.hits) << c.ship << " " << c.speed;
    EXPECT_EQ(NextDraws(kWeaponResultStream, 1), before);  // none of these drew
}

TEST_F(LegacyWeaponResultDraws, AFastShipIsMetOnlyWhenItsSpeedRatioIsUnderTheDrawnBound)
{
    // Each call draws once: met when ratio < 0.05 + 0.25 r.
    const float ratios[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.6f, 1.0f};
    const std::vector<float> draws = NextDraws(kWeaponResultStream, 8);
    for (size_t i = 0; i < 8; ++i) {
        const bool expected = ratios[i] < 0.05f + 0.25f * draws[i];
        EXPECT_EQ(weaponMissedShotHits(true, ratios[i] * 200.0f, 200.0f), expected) << ratios[i] << " r " << draws[i];
    }
    EXPECT_FALSE(weaponMissedShotHits(true, 1.31f * 200.0f, 200.0f));  // past 0.3 never
}

TEST_F(LegacyWeaponResultDraws, DefenseFieldsRollTheObjectsStreamAgainstThePenetrationChance)
{
    const float chances[] = {0.0f, 25.0f, 50.0f, 75.0f, 100.0f, 10.0f};
    const std::vector<float> draws = NextDraws(kDefenseFieldStream, 6);
    const std::vector<float> weapon = NextDraws(kWeaponResultStream, 1);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(defenseFieldStops(chances[i]), chances[i] < 100.0f * draws[i]) << chances[i];
    EXPECT_EQ(NextDraws(kWeaponResultStream, 1), weapon);  // the weapon stream is untouched
    EXPECT_FALSE(defenseFieldStops(100.0f));                 // a full chance always gets through
}

TEST_F(LegacyWeaponResultDraws, ARollLiesBetweenTheParametersByOneWeaponDraw)
{
    const std::vector<float> draws = NextDraws(kWeaponResultStream, 2);
    EXPECT_FLOAT_EQ(weaponResultRoll(10.0f, 30.0f), 10.0f + 20.0f * draws[0]);
    EXPECT_FLOAT_EQ(weaponResultRoll(5.0f, 5.0f), 5.0f);
}

// ---- Shield words and ships ---------------------------------------------------------------------

class LegacyWeaponResultShip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        weaponShieldPenetrationReset();
        m_definitions.ship("Frigate");
        m_type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
        ASSERT_NE(m_type, nullptr);
        m_type->maxhealth = 100.0f;
        m_type->boundingSphere = Collision::Sphere(vector3::zero, 20.0f);
    }
    void TearDown() override { weaponShieldPenetrationReset(); }
    void script(const std::string& text)
    {
        QvTest::WriteFile(m_definitions.dir() / "scripts/ArmourAndShields.lua", text);
        weaponShieldPenetrationReset();
    }
    Ship* ship() { return SimKit::file(new Ship("Frigate", m_world.u().getPlayer(0)), vector3::zero, vector3::zero); }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_type = nullptr;
};

TEST_F(LegacyWeaponResultShip, ShieldWordsComeFromTheScriptWithDefaultsForWhatItLeavesOut)
{
    const struct {
        const char* file;
        float none, normal, enhanced, bypass, other;
    } cases[] = {
        {nullptr, 0.0f, 1.0f, 2.0f, -1.0f, 1.0f},  // no file: the defaults
        {"WeoponStatic = { None = 0.25, Enhanced = 4 }\n", 0.25f, 1.0f, 4.0f, -1.0f, 1.0f},
        {"WeoponStatic = { None = 0.5, Normal = 1.5, Enhanced = 3, Bypass = -4 }\n", 0.5f, 1.5f, 3.0f, -4.0f, 1.5f},
        {"WeaponStatic = { None = 9 }\n", 0.0f, 1.0f, 2.0f, -1.0f, 1.0f},  // only the table as spelt
        {"WeoponStatic = { None = \n", 0.0f, 1.0f, 2.0f, -1.0f, 1.0f},     // does not run: defaults
    };
    for (const auto& c : cases) {
        if (c.file != nullptr)
            script(c.file);
        EXPECT_FLOAT_EQ(weaponShieldPenetration("None"), c.none) << (c.file ? c.file : "none");
        EXPECT_FLOAT_EQ(weaponShieldPenetration("Normal"), c.normal);
        EXPECT_FLOAT_EQ(weaponShieldPenetration("Enhanced"), c.enhanced);
        EXPECT_FLOAT_EQ(weaponShieldPenetration("Bypass"), c.bypass);
        EXPECT_FLOAT_EQ(weaponShieldPenetration("Laser"), c.other);  // another word: Normal
        EXPECT_FLOAT_EQ(weaponShieldPenetration(""), 1.0f);          // no word
    }
}

TEST_F(LegacyWeaponResultShip, DamageTakesTheArmourFaceThenTheBulletShield)
{
    m_type->sideArmourDamage = 0.5f;
    m_type->rearArmourDamage = 2.0f;
    m_type->shieldMax[Ship::Bullet] = 100.0f;
    const struct {
        float shield, damage, penetration;
        int face;  // 0 front, 1 side, 2 rear, 3 zero normal
        float left, shieldAfter;
    } cases[] = {
        {0.0f, 40.0f, 1.0f, 0, 40.0f, 0.0f},
        {0.0f, 40.0f, 1.0f, 1, 20.0f, 0.0f},
        {0.0f, 40.0f, 1.0f, 2, 80.0f, 0.0f},
        {0.0f, 40.0f, 1.0f, 3, 20.0f, 0.0f},
        {50.0f, 80.0f, 1.0f, 2, 110.0f, 0.0f},   // rear 160, 50 soaked
        {50.0f, 30.0f, 0.0f, 0, 0.0f, 50.0f},    // None keeps its charge
        {50.0f, 20.0f, 2.0f, 0, 0.0f, 10.0f},    // Enhanced drains twice
        {50.0f, 30.0f, -1.0f, 0, 30.0f, 50.0f},  // Bypass
    };
    for (const auto& c : cases) {
        Ship* s = ship();
        const matrix3 frame = s->getCoordSys();
        const vector3 heading = frame.GetRow(2);
        const vector3 normals[4] = {heading, frame.GetRow(0), -heading, vector3::zero};
        s->setShield(Ship::Bullet, c.shield);
        EXPECT_FLOAT_EQ(weaponDamageShip(*s, c.damage, normals[c.face], c.penetration), c.left) << c.face << " " << c.shield;
        EXPECT_FLOAT_EQ(s->getShield(Ship::Bullet), c.shieldAfter) << c.face << " " << c.shield;
    }
}

TEST_F(LegacyWeaponResultShip, DisableWearsTheEmpShieldFirstAndIgnoresADisabledShip)
{
    const struct {
        float empMax, empNow, disabledBefore, seconds;
        bool disabled;
        float empAfter, disabledAfter;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 5.0f, true, 0.0f, 5.0f},       // no EMP shield: every positive result
        {20.0f, 20.0f, 0.0f, 5.0f, false, 15.0f, 0.0f},   // worn, not down
        {20.0f, 4.0f, 0.0f, 5.0f, true, 20.0f, 5.0f},     // down: refilled and disabled
        {20.0f, 4.0f, 3.0f, 5.0f, false, 4.0f, 3.0f},     // already disabled: ignored
        {0.0f, 0.0f, 0.0f, 0.0f, true, 0.0f, 0.0f},       // a zero time (friendly fire at 0)
    };
    for (const auto& c : cases) {
        m_type->shieldMax[Ship::EMP] = c.empMax;
        Ship* s = ship();
        s->setShield(Ship::EMP, c.empNow);
        s->setDisabledTime(c.disabledBefore);
        EXPECT_EQ(weaponDisableShip(*s, c.seconds), c.disabled) << c.empMax << " " << c.empNow << " " << c.disabledBefore;
        EXPECT_FLOAT_EQ(s->getShield(Ship::EMP), c.empAfter) << c.empMax << " " << c.empNow;
        EXPECT_FLOAT_EQ(s->getDisabledTime(), c.disabledAfter) << c.empMax << " " << c.empNow;
    }
}

// ---- Results applied by weapon fire --------------------------------------------------------------

// The least fire kind; `share` stands for a beam's share of its damage over time.
class Shot : public WeaponFire {
public:
    Shot(int32_t player, float share) : WeaponFire("Frigate", WFT_Bullet, player), m_share(share) {}
    void PerformCollisionDetection() override {}
    float getDamageMultiplier() const override { return m_share; }

private:
    float m_share;
};

using Row = WeaponStatic::WeaponResult;
Row MakeRow(int32_t type, float p1, float p2) { return Row{type, WeaponStatic::Target, p1, p2, ""}; }

// Three players (0 and 1 allied), the tuning record (friendly fire at a quarter), the ship type
// "Frigate" (health 1000, mass 10, side armour 0.5, rear 2, armour family 1) and the weapon "Gun"
// whose fire player 1 shoots.
class LegacyWeaponResultApply : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.file("scripts/tuning.lua", "WeaponFire = { FriendlyFireRatio = 0.25 }\n");
        ASSERT_TRUE(ITweak::initialize());
        ASSERT_FLOAT_EQ(ITweak::i()->WeaponFire.FriendlyFireRatio, 0.25f);
        weaponShieldPenetrationReset();
        m_definitions.ship("Frigate");
        m_type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
        ASSERT_NE(m_type, nullptr);
        m_type->maxhealth = 1000.0f;
        m_type->mass = 10.0f;
        m_type->sideArmourDamage = 0.5f;
        m_type->rearArmourDamage = 2.0f;
        m_type->ArmourFamily = 1;
        m_type->boundingSphere = Collision::Sphere(vector3::zero, 20.0f);
        m_gun = WeaponStatic::Register("Gun");
        m_gun->weaponFireLifetime = 1.0f;
        m_gun->maxEffectSpawned = 100;
        m_gun->weaponFireSpeed = 1000.0f;
        randomStreams->setAllSeeds(99u);
    }
    void TearDown() override
    {
        SimHooks::effects() = SimHooks::Effects();
        WeaponStatic::Clear();
        ITweak::shutdown();
    }
    Ship* ship(int32_t player, const vector3& at, const vector3& velocity = vector3::zero)
    {
        return SimKit::file(new Ship("Frigate", m_world.u().getPlayer(player)), at, velocity);
    }
    // A shot of player 1 fired by `owner` (none: no shooting ship), with a damage multiplier.
    Shot& shot(Ship* owner, float multiplier = 1.0f)
    {
        m_shots.push_back(std::make_unique<Shot>(1, multiplier));
        Shot& s = *m_shots.back();
        s.initialize(m_gun);
        s.setOwner(owner, 0);
        s.setExpireTime(1.0f);
        return s;
    }

    SimKit::World m_world{3};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_type = nullptr;
    WeaponStatic* m_gun = nullptr;
    std::vector<std::unique_ptr<Shot>> m_shots;
};

TEST_F(LegacyWeaponResultApply, DamageTakesFriendlyFireArmourShieldsPenetrationAndTheMultiplier)
{
    const struct {
        const char* name;
        int face;  // 0 front, 1 side, 2 rear, 3 zero normal (a sphere burst)
        float shield, shieldPenetration, multiplier, armourPenetration;
        int32_t player;  // the target's: 2 an enemy, 1 the shooter's own, 0 its ally
        float dealt, shieldAfter;
    } cases[] = {
        {"front", 0, 0.0f, 1.0f, 1.0f, 1.0f, 2, 40.0f, 0.0f},
        {"side", 1, 0.0f, 1.0f, 1.0f, 1.0f, 2, 20.0f, 0.0f},
        {"rear", 2, 0.0f, 1.0f, 1.0f, 1.0f, 2, 80.0f, 0.0f},
        {"zero normal: side", 3, 0.0f, 1.0f, 1.0f, 1.0f, 2, 20.0f, 0.0f},
        {"rear through a Normal shield", 2, 50.0f, 1.0f, 1.0f, 1.0f, 2, 30.0f, 0.0f},
        {"None soaks, keeps its charge", 0, 50.0f, 0.0f, 1.0f, 1.0f, 2, 0.0f, 50.0f},
        {"Enhanced drains twice", 0, 50.0f, 2.0f, 1.0f, 1.0f, 2, 0.0f, 0.0f},
        {"Bypass ignores the shield", 0, 50.0f, -1.0f, 1.0f, 1.0f, 2, 40.0f, 50.0f},
        {"armour family and multiplier", 0, 0.0f, 1.0f, 2.0f, 0.25f, 2, 20.0f, 0.0f},
        {"own ship: a quarter", 0, 0.0f, 1.0f, 1.0f, 1.0f, 1, 10.0f, 0.0f},
        {"an ally's ship: a quarter", 1, 0.0f, 1.0f, 1.0f, 1.0f, 0, 5.0f, 0.0f},
        {"own ship: a quarter, into the shield", 0, 50.0f, 1.0f, 1.0f, 1.0f, 1, 0.0f, 40.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_type->shieldMax[Ship::Bullet] = 100.0f;
        m_gun->shieldPenetration = c.shieldPenetration;
        m_gun->armourPenetration = {1.0f, c.armourPenetration};
        Ship* shooter = ship(1, vector3(0.0f, 0.0f, -500.0f));
        Ship* target = ship(c.player, vector3::zero);
        target->setShield(Ship::Bullet, c.shield);
        const matrix3 frame = target->getCoordSys();
        const vector3 normals[4] = {frame.GetRow(2), frame.GetRow(0), -frame.GetRow(2), vector3::zero};
        Shot& fire = shot(shooter, c.multiplier);
        const float health = target->getCurrentHealth();
        const float dealt = ApplyWeaponResult(fire, target, vector3::zero, normals[c.face],
                                              MakeRow(WeaponStatic::DamageHealth, 40.0f, 40.0f), true);
        EXPECT_FLOAT_EQ(dealt, c.dealt);
        EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), c.dealt);
        EXPECT_FLOAT_EQ(target->getShield(Ship::Bullet), c.shieldAfter);
        EXPECT_FLOAT_EQ(shooter->getDamageDone(), c.dealt);
    }
    // No target: nothing, not even a draw.
    const std::vector<float> before = NextDraws(kWeaponResultStream, 1);
    EXPECT_EQ(ApplyWeaponResult(shot(nullptr), nullptr, vector3::zero, vector3::zero,
                                MakeRow(WeaponStatic::DamageHealth, 1.0f, 2.0f), true),
              0.0f);
    EXPECT_EQ(NextDraws(kWeaponResultStream, 1), before);
}

TEST_F(LegacyWeaponResultApply, DamageIsRolledBetweenItsParametersAndItsEffectThrottled)
{
    int effects = 0;
    static int* s_effects = nullptr;
    s_effects = &effects;
    SimHooks::effects().hit = [](const WeaponFireStatic*, Ent*, float, const vector3&, const vector3&) {
        ++*s_effects;
    };
    Ship* target = ship(2, vector3::zero);
    const vector3 front = target->getCoordSys().GetRow(2);
    // L 10, k 2: the hits at elapsed tenths 0, 2, 4 show; 1 and 3 do not.
    m_gun->maxEffectSpawned = 5;
    const struct {
        float remaining;
        bool shows;
    } hits[] = {{1.0f, true}, {0.9f, false}, {0.8f, true}, {0.7f, false}, {0.6f, true}};
    for (const auto& h : hits) {
        Shot& fire = shot(nullptr);
        fire.setExpireTime(h.remaining);
        const float r = NextDraws(kWeaponResultStream, 1)[0];
        const int shownBefore = effects;
        EXPECT_FLOAT_EQ(ApplyWeaponResult(fire, target, vector3::zero, front,
                                          MakeRow(WeaponStatic::DamageHealth, 10.0f, 30.0f), true),
                        10.0f + 20.0f * r);
        EXPECT_EQ(effects - shownBefore, h.shows ? 1 : 0) << h.remaining;
    }
    s_effects = nullptr;
}

TEST_F(LegacyWeaponResultApply, APushKeepsToItsSpeedLimitAlongTheNormal)
{
    // The shooter sits at the origin, the target 100 ahead on +z; the hit normal is +z, so the
    // relative speed counted is the targets' z speed less the shooter's. Mass 10.
    const struct {
        const char* name;
        float strength, limit, targetSpeed, shooterSpeed, multiplier;
        bool scale;
        float force, returned;
    } cases[] = {
        {"would pass the limit: brought to it", 200.0f, 10.0f, 0.0f, 0.0f, 1.0f, true, 100.0f, 200.0f},
        {"under it: (limit - a) / limit", 40.0f, 10.0f, 0.0f, 0.0f, 1.0f, true, 24.0f, 40.0f},
        {"the shooter's own speed counts", 40.0f, 10.0f, 3.0f, 3.0f, 1.0f, true, 24.0f, 40.0f},
        {"coming closer: unchanged", 40.0f, 10.0f, -8.0f, 0.0f, 1.0f, true, 40.0f, 40.0f},
        {"reaching no speed at all: no push", 50.0f, 0.0f, -5.0f, 0.0f, 1.0f, true, 0.0f, 50.0f},
        {"a pull past its limit", -200.0f, -10.0f, -40.0f, 0.0f, 1.0f, true, -100.0f, -200.0f},
        {"scaled by the damage multiplier", 40.0f, 100.0f, 0.0f, 0.0f, 2.0f, true, 73.6f, 80.0f},
        {"not scaled", 40.0f, 100.0f, 0.0f, 0.0f, 2.0f, false, 38.4f, 40.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* shooter = ship(1, vector3::zero, vector3(0.0f, 0.0f, c.shooterSpeed));
        Ship* target = ship(2, vector3(0.0f, 0.0f, 100.0f), vector3(0.0f, 0.0f, c.targetSpeed));
        ASSERT_NE(target->getRigidBody(), nullptr);
        const vector3 before = target->getRigidBody()->pendingForce();
        const float returned = ApplyWeaponResult(shot(shooter, c.multiplier), target, vector3(0.0f, 0.0f, 80.0f),
                                                 vector3(0.0f, 0.0f, 1.0f), MakeRow(WeaponStatic::Push, c.strength, c.limit),
                                                 c.scale);
        EXPECT_FLOAT_EQ(returned, c.returned);
        const vector3 added = target->getRigidBody()->pendingForce() - before;
        EXPECT_NEAR(added.x, 0.0f, 1e-4f);
        EXPECT_NEAR(added.y, 0.0f, 1e-4f);
        EXPECT_NEAR(added.z, c.force, 1e-3f);
    }
    // The speed counted is along the third column of the normal's frame: for a normal along +x
    // that is -x, so a target drifting along +x at 8 counts as closing (a = -8 + 4) and is pushed
    // in full.
    {
        Ship* shooter = ship(1, vector3::zero);
        Ship* drifting = ship(2, vector3(0.0f, 0.0f, 100.0f), vector3(8.0f, 0.0f, 0.0f));
        const vector3 before = drifting->getRigidBody()->pendingForce();
        ApplyWeaponResult(shot(shooter), drifting, vector3::zero, vector3(1.0f, 0.0f, 0.0f),
                          MakeRow(WeaponStatic::Push, 40.0f, 10.0f), true);
        EXPECT_NEAR((drifting->getRigidBody()->pendingForce() - before).z, 40.0f, 1e-3f);
    }
    // Without a shooting ship nothing is pushed.
    Ship* target = ship(2, vector3(0.0f, 0.0f, 100.0f));
    const vector3 before = target->getRigidBody()->pendingForce();
    EXPECT_EQ(ApplyWeaponResult(shot(nullptr), target, vector3::zero, vector3(0.0f, 0.0f, 1.0f),
                                MakeRow(WeaponStatic::Push, 40.0f, 10.0f), true),
              0.0f);
    EXPECT_EQ(target->getRigidBody()->pendingForce(), before);
}

TEST_F(LegacyWeaponResultApply, ABeamScalesItsPushesByItsShareOfTheDamageAndABulletDoesNot)
{
    m_gun->hitResults = {MakeRow(WeaponStatic::Push, 40.0f, 100.0f)};
    const struct {
        const char* name;
        float fireSpeed, force;
    } cases[] = {
        {"a beam (no fire speed) at half its share: 20, a = 2", 0.0f, 19.6f},
        {"a bullet: the full 40, a = 4", 1000.0f, 38.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_gun->weaponFireSpeed = c.fireSpeed;
        Ship* shooter = ship(1, vector3::zero);
        Ship* target = ship(2, vector3(0.0f, 0.0f, 100.0f));
        const vector3 before = target->getRigidBody()->pendingForce();
        EXPECT_TRUE(shot(shooter, 0.5f).hitsEnt(target, vector3(0.0f, 0.0f, 80.0f), vector3(0.0f, 0.0f, 1.0f)));
        EXPECT_NEAR((target->getRigidBody()->pendingForce() - before).z, c.force, 1e-3f);
    }
}

TEST_F(LegacyWeaponResultApply, DisableWearsTheEmpShieldScalesFriendlyFireAndSkipsADisabledShip)
{
    const struct {
        const char* name;
        float empMax, empNow, disabledBefore;
        bool own;
        float disabledAfter, empAfter;
        bool draws;
    } cases[] = {
        {"no EMP shield: disabled", 0.0f, 0.0f, 0.0f, false, 5.0f, 0.0f, true},
        {"a full EMP shield is worn", 20.0f, 20.0f, 0.0f, false, 0.0f, 15.0f, true},
        {"an EMP shield brought down: refilled, disabled", 20.0f, 4.0f, 0.0f, false, 5.0f, 20.0f, true},
        {"already disabled: ignored without a draw", 20.0f, 4.0f, 3.0f, false, 3.0f, 4.0f, false},
        {"own ship: a quarter of the time", 0.0f, 0.0f, 0.0f, true, 1.25f, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_type->shieldMax[Ship::EMP] = c.empMax;
        Ship* target = ship(c.own ? 1 : 2, vector3::zero);
        target->setShield(Ship::EMP, c.empNow);
        target->setDisabledTime(c.disabledBefore);
        const std::vector<float> next = NextDraws(kWeaponResultStream, 2);
        TrailWordRecorder trails;
        EXPECT_EQ(ApplyWeaponResult(shot(nullptr), target, vector3::zero, vector3::zero,
                                    MakeRow(WeaponStatic::Disable, 5.0f, 5.0f), true),
                  0.0f);
        EXPECT_FLOAT_EQ(target->getDisabledTime(), c.disabledAfter);
        // Only a ship disabled by this hit has its trails put out.
        const bool disabledNow = c.disabledBefore == 0.0f && c.disabledAfter > 0.0f;
        const TrailWordRecorder::Words out = {{target, TrailWordRecorder::kForcedOff}};
        EXPECT_EQ(trails.take(), disabledNow ? out : TrailWordRecorder::Words());
        EXPECT_FLOAT_EQ(target->getShield(Ship::EMP), c.empAfter);
        EXPECT_EQ(NextDraws(kWeaponResultStream, 1)[0], next[c.draws ? 1 : 0]);
    }
}

TEST_F(LegacyWeaponResultApply, FireNeitherLatchesNorSpawnsAWeaponNobodyDefined)
{
    Ship* target = ship(2, vector3::zero);
    const vector3 position = target->getPosition();
    const std::vector<float> before = NextDraws(kWeaponResultStream, 1);
    Row spawn = MakeRow(WeaponStatic::SpawnWeaponFire, 0.0f, 0.0f);
    const Row rows[] = {MakeRow(WeaponStatic::LatchWithTarget, 0.0f, 0.0f), spawn, MakeRow(3, 7.0f, 7.0f)};
    const float health = target->getCurrentHealth();
    for (const Row& row : rows)
        EXPECT_EQ(ApplyWeaponResult(shot(nullptr), target, vector3::zero, vector3(0.0f, 0.0f, 1.0f), row, true), 0.0f)
            << row.type;
    EXPECT_EQ(target->getPosition(), position);
    EXPECT_FLOAT_EQ(target->getCurrentHealth(), health);
    EXPECT_EQ(NextDraws(kWeaponResultStream, 1), before);
}

}  // namespace
}  // namespace legacy_weapon_result
