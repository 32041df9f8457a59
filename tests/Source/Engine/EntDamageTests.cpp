// Health, damage and death of simulation objects, and explosive damage falling off with distance.
#include <gtest/gtest.h>

#include <memory>

#include <cfloat>
#include <string>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "tests/Support/GL/Workspace.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/VisualKit.h"

using SimKit::World;

namespace {

// Records the deaths it is given.
class Victim : public SimKit::KitEnt {
public:
    // The factory gives weapons no visual companion: the test listens to what the visual would hear.
    Victim() : KitEnt(EntType::Weapon, "victim") {}
    // Notes the arguments and then hands on to the base rule. The entry is built before the base
    // call, so wasDead holds the state on arrival, not the one this call brings about. A null name
    // is stored as "(none)", since a std::string cannot be built from a null pointer.
    void makeDead(ReasonDied reason, uint32_t attacker, const char* name) override
    {
        deaths.push_back({reason, attacker, name != nullptr ? name : "(none)", isDead()});
        Ent::makeDead(reason, attacker, name);
    }
    void doDeathEffects(const char* name) override
    {
        effects.push_back(name != nullptr ? name : "(none)");
        Ent::doDeathEffects(name);
    }
    // Lets a test set the factor per victim; regenerateHealth picks it up through this override.
    float getHealthRegenMultiplier() const override { return regenMultiplier; }

    struct Death {
        ReasonDied reason;
        uint32_t attacker;
        std::string name;
        bool wasDead;
    };
    std::vector<Death> deaths;
    std::vector<std::string> effects;
    float regenMultiplier = 1.0f;
};

// Members are destroyed in reverse order, so the listener goes first, then the world, then the
// workspace. Keep new members that need the world below it.
class EntDamageTest : public ::testing::Test, private SimKit::WithView {
protected:
    // Runs after the members are built, so the world is there when the record is made. The 1000 is
    // the maximum health that the bounds and regeneration tests count on.
    void SetUp() override { record = SimKit::plainRecord(EntType::Weapon, "victim", 1000.0f); }
    // The health is forced after filing, so a victim can start below its record's maximum. Tests
    // use the returned pointer without deleting it.
    Victim* NewVictim(float health)
    {
        Victim* v = SimKit::file(new Victim, vector3::zero);
        v->forceCurrentHealthTo(health);
        return v;
    }

    // The surfaces the model files' ships load go after the world and its ships.
    QvTest::WorkspaceGoesLast workspace;
    World world;
    SimKit::VisualListener heard;
    EntStatic* record = nullptr;
};

// The proxy and radius tests once more with their models read from model files, as the game reads them.
class EntFalloffTest : public EntDamageTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base fixture, with its world, is complete before this runs, and m_files is released
    // before the world is. With a false parameter it stays null and no model files are set up.
    EntFalloffTest() : m_files(GetParam() ? std::make_unique<SimKit::ModelFiles>() : nullptr) {}
    std::unique_ptr<SimKit::ModelFiles> m_files;
};

}  // namespace

TEST_F(EntDamageTest, TheDamageRuleCaseByCase)
{
    // Dealt, stored and reported values can differ. With 10 health and 15 damage, the call returns
    // 15, health is stored as -5, and the visual hears -10, only what was left to lose. The
    // FLT_MAX row returns 0 although it takes all 500 and kills.
    struct Case {
        const char* what;
        float health;
        bool invincible;
        float damage;
        float dealt;
        float healthAfter;
        // Zero stands for no report at all, not for a report of zero.
        float reported;  // the health change the visual hears
        size_t deaths;
    };
    const Case cases[] = {
        {"largest float kills an invincible object", 500, true, FLT_MAX, 0, 0, -500, 1},
        {"other damage leaves it untouched", 500, true, 100, 0, 500, 0, 0},
        {"ordinary damage", 500, false, 100, 100, 400, -100, 0},
        {"10 to -5 reports -10 and dies once", 10, false, 15, 15, -5, -10, 1},
        {"exactly to 0 dies", 40, false, 40, 40, 0, -40, 1},
    };
    for (const Case& c : cases) {
        Victim* v = NewVictim(c.health);
        v->setInvincible(c.invincible);
        // Taken after the setup calls, so that only reports made by takeDamage are counted.
        const uint32_t changesBefore = heard.healthChanges(v);
        EXPECT_EQ(v->takeDamage(c.damage, "Boom", 2, Ent::RD_Damage, false), c.dealt) << c.what;
        EXPECT_EQ(v->getCurrentHealth(), c.healthAfter) << c.what;
        EXPECT_EQ(v->deaths.size(), c.deaths) << c.what;
        if (c.reported != 0.0f) {
            EXPECT_EQ(heard.healthChanges(v), changesBefore + 1) << c.what;
            EXPECT_EQ(heard.lastHealthChange(v), c.reported) << c.what;
        } else {
            EXPECT_EQ(heard.healthChanges(v), changesBefore) << c.what;
        }
        if (c.deaths == 1) {
            EXPECT_EQ(v->effects, std::vector<std::string>{"Boom"}) << "the death effect comes first";
            EXPECT_EQ(v->deaths[0].reason, Ent::RD_Damage);
            EXPECT_EQ(v->deaths[0].attacker, 2u);
            EXPECT_EQ(v->deaths[0].name, "Boom");
            // A further hit lowers the health again without a second death.
            v->takeDamage(5, nullptr, 0, Ent::RD_None, false);
            EXPECT_EQ(v->deaths.size(), 1u) << c.what;
            EXPECT_FALSE(v->kill()) << "kill on a dead object";
            EXPECT_EQ(v->effects.size(), 1u) << "and it plays no effect";
        }
    }
}

TEST_F(EntDamageTest, ASubSystemIsNotMadeDeadByTheBaseRule)
{
    // The health is not forced in this test: the record's 100 is the starting value, and 100 - 150
    // gives the -50 below. Health under zero therefore does not by itself mean dead.
    SimKit::plainRecord(EntType::SubSystem, "kit_sub", 100.0f);
    SubSystem* sub = SimKit::file(new SubSystem("kit_sub", true, nullptr), vector3::zero);
    sub->setInvincible(false);  // an unfitted subsystem is invincible
    sub->takeDamage(150.0f, nullptr, 0, Ent::RD_Damage, false);
    EXPECT_EQ(sub->getCurrentHealth(), -50.0f);
    EXPECT_FALSE(sub->isDead());
}

TEST_F(EntDamageTest, HealthBoundsIncreasesAndRegeneration)
{
    Victim* v = NewVictim(1000.0f);
    const uint32_t changes = heard.healthChanges(v);
    // The return value is the resulting health, not the amount added, which would be 0 here.
    EXPECT_EQ(v->increaseHealth(50.0f, false), 1000.0f);
    EXPECT_EQ(heard.healthChanges(v), changes) << "at full health nothing changes";
    // The stored value is bounded at 1000, but the change is worked out before the bound: 1200 -
    // 1000 = 200.
    v->setCurrentHealth(1200.0f);
    EXPECT_EQ(v->getCurrentHealth(), 1000.0f);
    EXPECT_EQ(heard.lastHealthChange(v), 200.0f) << "the unbounded change is reported";
    // Forcing a negative value stops at 0, whereas takeDamage leaves health below zero.
    v->forceCurrentHealthTo(-3.0f);
    EXPECT_EQ(v->getCurrentHealth(), 0.0f);

    // In the second row the multiplier of 1 makes the scaled rate the smaller one: min(20, 10) =
    // 10, so 500 becomes 510. In the last row 995 + 10 would be 1005 and is cut to 1000.
    struct Case {
        float regen, minRegen, multiplier, health, dt;
        float expected;
    };
    const Case cases[] = {
        {100, 50, 3, 500, 1, 520},  // min(1 * 1000 / 50, 1 * 1000 / 100 * 3) = min(20, 30)
        {100, 50, 1, 500, 1, 510},
        {0, 50, 3, 500, 1, 500},   // no regeneration time: none
        {100, 50, 3, 0, 1, 0},     // no health: none
        {100, 0, 1, 995, 1, 1000},  // no minimum: the scaled rate, bounded at the maximum
    };
    for (const Case& c : cases) {
        // The victim reads its regeneration times from this shared record. Each row sets every
        // input again, so nothing carries over from the row before.
        record->regentime = c.regen;
        record->minRegenTime = c.minRegen;
        v->regenMultiplier = c.multiplier;
        v->forceCurrentHealthTo(c.health);
        v->regenerateHealth(c.dt);
        EXPECT_EQ(v->getCurrentHealth(), c.expected) << c.regen << "/" << c.minRegen << "/" << c.health;
    }
}

TEST_F(EntDamageTest, TheDamageLogKeepsOneShotFromHittingTwice)
{
    Victim* v = NewVictim(1000.0f);
    // The log is static state of WeaponFire, not of this fixture, so it has to be switched off
    // again at the end of the test.
    WeaponFire::configDamageLog(true);
    WeaponFire::addDamageLog(v, 30.0f);
    // The log holds the damage already done to the object, and only the excess is dealt: 50 - 30 =
    // 20. The entry then rises to 50, so the next hit of 25 deals nothing and health stays at 1000
    // - 20 = 980.
    EXPECT_EQ(v->takeDamage(50.0f, nullptr, 0, Ent::RD_Damage, true), 20.0f);
    EXPECT_EQ(WeaponFire::findDamageLog(v), 50.0f);
    EXPECT_EQ(v->takeDamage(25.0f, nullptr, 0, Ent::RD_Damage, true), 0.0f);
    EXPECT_EQ(v->getCurrentHealth(), 980.0f);
    EXPECT_EQ(v->takeDamage(25.0f, nullptr, 0, Ent::RD_Damage, false), 25.0f) << "without the log, all of it";

    // 32 objects at most; a 33rd is not recorded.
    std::vector<Victim*> many;
    // The first victim already has an entry, so the log is full before extra is offered.
    for (int i = 0; i < 32; ++i)
        WeaponFire::addDamageLog(NewVictim(10.0f), 1.0f);
    Victim* extra = NewVictim(10.0f);
    WeaponFire::addDamageLog(extra, 1.0f);
    // An object without an entry reads as 0, the same answer as when the log is off.
    EXPECT_EQ(WeaponFire::findDamageLog(extra), 0.0f);
    WeaponFire::configDamageLog(false);
    EXPECT_EQ(WeaponFire::findDamageLog(v), 0.0f);
}

TEST_F(EntDamageTest, DamageFromFireMissilesAndCollisionsNamesItsSource)
{
    Victim* v = NewVictim(10.0f);
    SimKit::KitWeaponFire fire("kit_fire", 1, 3);
    fire.setDeathType("energy");
    v->takeDamage(20.0f, &fire);
    // Stops the test here if there was no death, because the lines below index the first entry
    // unchecked. The later victims use at(0), which throws instead.
    ASSERT_EQ(v->deaths.size(), 1u);
    EXPECT_EQ(v->deaths[0].name, "energy");
    EXPECT_EQ(v->deaths[0].attacker, 3u);
    EXPECT_EQ(v->deaths[0].reason, Ent::RD_Damage);

    Victim* w = NewVictim(10.0f);
    SimKit::KitMissile missile("kit_missile", nullptr, 4);
    w->takeDamage(20.0f, &missile);
    EXPECT_EQ(w->deaths.at(0).attacker, 4u);
    EXPECT_EQ(w->deaths.at(0).name, "(none)");

    Victim* x = NewVictim(10.0f);
    // The cast gives the null a definite pointer type for choosing the overload. The damage still
    // lands and kills; only the reason and attacker fall back to RD_None and 0.
    x->takeDamage(20.0f, static_cast<WeaponFire*>(nullptr));
    EXPECT_EQ(x->deaths.at(0).reason, Ent::RD_None);
    EXPECT_EQ(x->deaths.at(0).attacker, 0u);

    // A collision names the other object's collision-damage family and owner.
    FamilyList& list = FamilyListMgr::instance()->collisionDamageFamily;
    list.AddFamily("Crunch");
    // The record stores an index into the family list, and the family just added is the last one.
    const int family = list.size() - 1;
    SimKit::plainRecord(EntType::Ship, "rammer")->CollisionDamageFamily = family;
    SimKit::KitShip* rammer = SimKit::spawnShip(1, vector3(500, 0, 0), vector3::zero, nullptr, "rammer");
    Victim* y = NewVictim(10.0f);
    // Called directly, so the rammer's distance of 500 does not matter.
    y->takeCollisionDamage(20.0f, rammer);
    EXPECT_EQ(y->deaths.at(0).name, "CRUNCH") << "family names are kept upper-cased";
    EXPECT_EQ(y->deaths.at(0).attacker, 1u);
}

TEST_P(EntFalloffTest, RadiusDamageFallsOffWithDistanceAndStopsAtItsReach)
{
    EntStatic* shipRecord = SimKit::plainRecord(EntType::Ship, "target", 1000.0f, vector3(20.0f, 10.0f, 40.0f));
    // The mass field belongs to the rigid body record. The cast is unchecked and holds only
    // because the record was made for a ship.
    static_cast<EntRigidBodyStatic*>(shipRecord)->mass = 20.0f;  // push / (20 * 0.1)
    Victim* source = NewVictim(1000.0f);
    // The falloff is squared. At 200 the remaining share is (300 - 200) / (300 - 100) = 0.5,
    // squared 0.25, so damage is 400 * 0.25 = 100 and push is 25 * 0.25 = 6.25.
    struct Case {
        const char* what;
        float x;
        float healthAfter;
        // A negative value marks a ship the blast leaves alone: no force and no disabled time.
        // Zero is different: the ship at 300 gets no force but is still disabled for 0.5.
        float push;
    };
    // minDist 100, maxDist 300, damage 400, force 50.
    const Case cases[] = {
        {"at minDist: full", 100, 600, 25},
        {"halfway: a quarter", 200, 900, 6.25f},
        {"at maxDist: nothing", 300, 1000, 0},
        {"box inside the sphere, centre beyond: nothing", 310, 1000, -1},
        {"beyond its box's reach: not found", 400, 1000, -1},
    };
    std::vector<SimKit::KitShip*> ships;
    for (const Case& c : cases)
        ships.push_back(SimKit::spawnShip(0, vector3(c.x, 0, 0), vector3::zero, nullptr, "target"));
    // One blast for all the ships, so they must all be spawned before it.
    Ent::applyFalloffRadiusDamage(source, 100.0f, 300.0f, 400.0f, 50.0f, false, false);
    for (size_t i = 0; i < ships.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_FLOAT_EQ(ships[i]->getCurrentHealth(), c.healthAfter) << c.what;
        const RigidBody* body = ships[i]->getRigidBody();
        if (c.push >= 0.0f) {
            // The world is not stepped after the blast, so the force is still pending and can be
            // read.
            EXPECT_FLOAT_EQ(body->pendingForce().x, c.push) << c.what;
            EXPECT_EQ(ships[i]->getDisabledTime(), 0.5f) << c.what;
        } else {
            EXPECT_EQ(body->pendingForce(), vector3::zero) << c.what;
            EXPECT_EQ(ships[i]->getDisabledTime(), 0.0f) << c.what;
        }
    }
    EXPECT_EQ(source->getCurrentHealth(), 1000.0f) << "the source is skipped (and is no ship anyway)";
}

TEST_P(EntFalloffTest, RadiusDamageWithoutAFalloffSpanReachesOnlyMinDist)
{
    SimKit::plainRecord(EntType::Ship, "target", 1000.0f, vector3(20.0f, 10.0f, 40.0f));
    Victim* source = NewVictim(1000.0f);
    SimKit::KitShip* inside = SimKit::spawnShip(0, vector3(150, 0, 0), vector3::zero, nullptr, "target");
    SimKit::KitShip* outside = SimKit::spawnShip(0, vector3(250, 0, 0), vector3::zero, nullptr, "target");
    SimKit::Diagnostics diagnostics;
    // The maximum works out as 160, below the minimum of 200, so there is no span to fall off
    // over. The ship at 150 takes the full 100 and the one at 250 takes none.
    Ent::applyFalloffRadiusDamage(source, 200.0f, 260.0f - 100.0f, 100.0f, 0.0f, false, false);  // max < min
    EXPECT_TRUE(diagnostics.contains("Attempt to apply falloff damage with a minFalloffDist less than or equal to maxFalloffDist"));
    EXPECT_EQ(inside->getCurrentHealth(), 900.0f) << "within minDist: full damage";
    EXPECT_EQ(outside->getCurrentHealth(), 1000.0f) << "beyond it: nothing, never a division by the empty span";

    // Drops the message of the first call, which would otherwise make the next check fail.
    diagnostics.clear();
    Ent::applyFalloffRadiusDamage(source, 100.0f, 300.0f, 0.0f, 10.0f, false, false);
    EXPECT_FALSE(diagnostics.contains("falloff")) << "no damage: nothing happens";
}

TEST_P(EntFalloffTest, RadiusDamageCanSpareAndCreditTheSourcesOwner)
{
    SimKit::plainRecord(EntType::Ship, "target", 1000.0f, vector3(20.0f, 10.0f, 40.0f));
    SimKit::KitShip* bomb = SimKit::spawnShip(1, vector3(0, 0, 0), vector3::zero, nullptr, "target");
    // Both other ships stand 50 away, inside minDist, so distance cannot explain why one is
    // spared: only the owner differs.
    SimKit::KitShip* friendly = SimKit::spawnShip(1, vector3(50, 0, 0), vector3::zero, nullptr, "target");
    SimKit::KitShip* enemy = SimKit::spawnShip(0, vector3(-50, 0, 0), vector3::zero, nullptr, "target");
    // Low enough for the full damage of 100 to kill.
    enemy->forceCurrentHealthTo(10.0f);
    Ent::applyFalloffRadiusDamage(bomb, 100.0f, 300.0f, 100.0f, 0.0f, true, true);
    EXPECT_EQ(bomb->getCurrentHealth(), 1000.0f);
    EXPECT_EQ(friendly->getCurrentHealth(), 1000.0f) << "the same owner is spared";
    EXPECT_TRUE(enemy->isDead());
}

// Bool() runs each TEST_P twice, with false and with true. The TEST_F tests of the base fixture
// are not repeated.
INSTANTIATE_TEST_SUITE_P(ModelSources, EntFalloffTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ModelFiles" : "InCode"; });
