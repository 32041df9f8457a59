// A ship's health and death: the combat events of health changes and damage assessments, the
// shields, the death effects and their random draws, makeDead's steps in order, the falloff damage
// that lands at removal, kamikaze runs, retiring and the skeleton left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::CallRecorder;
using SimKit::World;

// Collects the sub-kinds of the combat events published while it lives.
class CombatEvents : public SimKit::GameEventListener {
public:
    // The cast is unchecked, so the kind test has to come first: it alone establishes that the
    // event may be read as a ship combat event.
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind == GameEventKind::Combat)
            kinds.push_back(static_cast<const GameEvent_ShipCombat&>(event).m_status);
    }
    // Kept in order of publication and compared whole, so an extra, missing or swapped event fails
    // a test.
    std::vector<int32_t> kinds;
};

// Records what the ships around a death are told and how the command answers.
class EvadingCommand : public SimKit::KitCommand {
public:
    EvadingCommand() : KitCommand(COMMAND_Move) {}
    // Answers yes without conditions, so an empty points list can't be put down to the command
    // declining.
    bool shouldEvadeExplosion() const override { return true; }
    void evadeExplosion(const vector3& point) override { points.push_back(point); }
    // One entry per warning, so the size also tells how often the command was warned.
    std::vector<vector3> points;
};

// The tests write their figures into the shared ship record and then spawn from it. The world is a
// member, so it exists before the constructor body registers the record and until after the
// destructor body has run.
class ShipHealthTest : public ::testing::Test {
protected:
    ShipHealthTest()
    {
        type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kit_ship", 1000.0f, vector3(20, 10, 40)));
    }
    // The setting is static and outlives the fixture. Without this reset, the refund switched on
    // by the makeDead test would stay on for later tests.
    ~ShipHealthTest() override { Ship::setRecoverCostOnDestroy(false); }

    // The ship starts at 1000 health, the maximum in its record. A caller that needs the squadron
    // passes a pointer to receive it.
    SimKit::KitShip* Spawn(int32_t player, const vector3& at, SimKit::KitSquadron** squadron = nullptr)
    {
        SimKit::KitShip* ship = SimKit::spawnShip(player, at, vector3::zero, squadron);
        ship->forceCurrentHealthTo(1000.0f);
        return ship;
    }

    World world{3};
    ShipStatic* type;
};

// The maximum is 1000, so the limits are 50 and 200. A fall from 60 to 40 crosses 50 and gives 8;
// from 300 to 30 crosses both and gives 8 alone. From 40 to 20 crosses nothing new, rises give
// nothing, and 210 to 200 shows that landing exactly on a limit is not yet below it.
TEST_F(ShipHealthTest, HealthChangesRaiseDamagedAndCriticalEventsOnceAcrossTheirThresholds)
{
    SimKit::KitShip* ship = Spawn(0, vector3::zero);
    struct Case {
        float before;
        float after;
        std::vector<int32_t> kinds;
    };
    // Fractions of the maximum health (1000): critical 0.05, damaged 0.2.
    const Case cases[] = {
        {60, 40, {8}}, {40, 20, {}}, {250, 150, {6}}, {300, 30, {8}}, {150, 250, {}}, {30, 70, {}}, {210, 200, {}},
    };
    for (const Case& c : cases) {
        ship->forceCurrentHealthTo(c.before);
        // The collector is made after the starting health is forced, so it hears just the change
        // under test, and each case begins with an empty list.
        CombatEvents events;
        ship->setCurrentHealth(c.after);
        EXPECT_EQ(events.kinds, c.kinds) << c.before << " -> " << c.after;
    }
    // Damage raises the taking-damage bit; healing does not clear it.
    ship->setTakingDamage(false);
    ship->forceCurrentHealthTo(500);
    // A gain of 100 must leave the bit as it was, which is clear here; the 10 points of damage
    // that follow must raise it.
    ship->setCurrentHealth(600);
    EXPECT_FALSE(ship->isTakingDamage());
    ship->takeDamage(10.0f, nullptr, 1, Ent::RD_Damage, false);
    EXPECT_TRUE(ship->isTakingDamage());
}

// The sum is signed, with losses negative. Going from 990 to 1000 ends at full health and leaves
// 0, not 10; the next step to 900 then counts as -100 with nothing carried over.
TEST_F(ShipHealthTest, AShipAtFullHealthOrWithoutSquadronKeepsNoRecentChanges)
{
    SimKit::KitShip* ship = Spawn(0, vector3::zero);
    ship->forceCurrentHealthTo(990);
    ship->setCurrentHealth(1000);
    EXPECT_EQ(ship->getRecentHealthChanges(), 0.0f) << "full health after the change";
    ship->setCurrentHealth(900);
    EXPECT_EQ(ship->getRecentHealthChanges(), -100.0f);
}

// The phase comes from the ship's id: with an id part of 7, say, assessments would fall on frames
// 23 and 53, as 23 + 7 = 30. Two assessments in 70 frames need the first to come after frame 10,
// since one at frame 10 would be followed by others at 40 and 70.
TEST_F(ShipHealthTest, DamageIsAssessedEveryThirtyTicksSpreadByTheShipsId)
{
    SimKit::KitShip* ship = Spawn(0, vector3::zero);
    EXPECT_EQ(Ship::damageAssessmentPeriod(), 30);
    const uint32_t idPart = ship->getEntID().getNumberPartOfID();
    CombatEvents events;
    std::vector<uint32_t> assessed;
    for (uint32_t frame = 1; frame <= 70; ++frame) {
        // The world is not ticked here; the frame number is set by hand and the assessment is
        // called directly, so the loop decides which frame each call sees.
        universe->m_frameCount = frame;
        ship->forceCurrentHealthTo(1000);
        ship->setCurrentHealth(frame % 2 == 0 ? 600.0f : 900.0f);  // 400 (heavy) or 100 (light)
        // Counted after the health change, so only an event raised by the assessment itself marks
        // the frame. Neither 600 nor 900 reaches the damaged limit of 200 anyway.
        const size_t before = events.kinds.size();
        ship->updateDamageAssesment();
        if (events.kinds.size() > before)
            assessed.push_back(frame);
        else
            EXPECT_LT(ship->getRecentHealthChanges(), 0.0f) << "kept until the assessment";
    }
    ASSERT_EQ(assessed.size(), 2u);
    EXPECT_EQ((assessed[0] + idPart) % 30, 0u);
    EXPECT_EQ(assessed[1], assessed[0] + 30);
    EXPECT_EQ(events.kinds.back(), 5) << "30 hits since the last assessment are heavy";

    // One hit of 0.2 of the maximum in a period is light (3); no damage raises nothing and the
    // next period starts at 0.
    universe->m_frameCount = assessed[1] + 30;
    // This assessment uses up the hits left over from the end of the loop, so the single hit below
    // is judged alone.
    ship->updateDamageAssesment();
    EXPECT_EQ(ship->getRecentHealthChanges(), 0.0f);
    events.kinds.clear();
    ship->forceCurrentHealthTo(1000);
    ship->setCurrentHealth(800);
    universe->m_frameCount = assessed[1] + 60;
    ship->updateDamageAssesment();
    EXPECT_EQ(events.kinds, std::vector<int32_t>{3});
    EXPECT_EQ(ship->getRecentHealthChanges(), 0.0f);
    universe->m_frameCount = assessed[1] + 90;
    // The list is not cleared before this call, so finding the same single 3 shows that a period
    // without damage adds nothing.
    ship->updateDamageAssesment();
    EXPECT_EQ(events.kinds, std::vector<int32_t>{3});
}

// Both results agree with ten ticks a second and the fraction dropped: 1.25 s gives 12.5, so 12,
// while 0.05 s gives 0.5, which would be 0 without the minimum of 1.
TEST_F(ShipHealthTest, AnAssessmentPeriodUnderOneTickIsOneTick)
{
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics quiet;
    ITweak::initialize();
    ITweak::i()->CombatInfo.numberOfSecondsForDamageAssesment = 0.05f;
    EXPECT_EQ(Ship::damageAssessmentPeriod(), 1);
    ITweak::i()->CombatInfo.numberOfSecondsForDamageAssesment = 1.25f;
    EXPECT_EQ(Ship::damageAssessmentPeriod(), 12);
    // The tweak object is shared by the whole program. Left in place, its 1.25 s would alter the
    // period of 30 that the assessment test expects.
    ITweak::shutdown();
}

TEST_F(ShipHealthTest, ShieldsRegenerateAndTheirTimersRunOnlyAtTheMaximum)
{
    // The shield figures must be in the record before the spawn, because the ship starts with its
    // shield at the maximum it finds there.
    type->shieldMax[Ship::Bullet] = 100.0f;
    type->shieldRechargeTime[Ship::Bullet] = 10.0f;
    SimKit::KitShip* ship = Spawn(0, vector3::zero);
    EXPECT_EQ(ship->getShield(Ship::Bullet), 100.0f);
    EXPECT_EQ(ship->getMaxShield(Ship::EMP), 0.0f);
    ship->takeDamageToShield(Ship::Bullet, 30.0f);
    EXPECT_EQ(ship->getShield(Ship::Bullet), 70.0f);
    EXPECT_TRUE(ship->getRecentDamageToShield(Ship::Bullet));
    EXPECT_EQ(ship->getShieldDamageTimer(Ship::Bullet), 1.0f);
    // 10 per second: below the maximum the timer is kept.
    ship->regenerateShields(0.5f);
    EXPECT_FLOAT_EQ(ship->getShield(Ship::Bullet), 75.0f);
    EXPECT_EQ(ship->getShieldDamageTimer(Ship::Bullet), 1.0f);
    // 75 + 3 × 10 would be 105, so the shield stops at 100. The timer runs in the same call that
    // reaches the maximum, and 1 - 3 is held at 0.
    ship->regenerateShields(3.0f);
    EXPECT_EQ(ship->getShield(Ship::Bullet), 100.0f) << "capped at the maximum";
    EXPECT_FLOAT_EQ(ship->getShieldDamageTimer(Ship::Bullet), 0.0f) << "at the maximum the timer runs (and stops at 0)";
    // 500 against a shield of 100 stops at 0 and leaves no negative balance, which is why
    // restoring 40 next gives exactly 40.
    ship->takeDamageToShield(Ship::Bullet, 500.0f);
    EXPECT_EQ(ship->getShield(Ship::Bullet), 0.0f);
    ship->takeDamageToShield(Ship::Bullet, -40.0f);
    EXPECT_EQ(ship->getShield(Ship::Bullet), 40.0f) << "a negative amount restores";
}

// Speeds of 39.9 and 40 show that the special death speed is inclusive. The draw for the kind is
// taken by slow deaths too, so the number of draws does not depend on the speed.
TEST_F(ShipHealthTest, ADeathDrawsOnceForTheKindThenThreeTimesForTheTumble)
{
    type->specialDeathSpeed = 40.0f;
    type->chanceOfSpecialDeath = 1.0f;  // every fast death is special
    type->tumbleStaticX = type->tumbleStaticY = type->tumbleStaticZ = 1.0f;
    type->tumbleDynamicX = type->tumbleDynamicY = type->tumbleDynamicZ = 2.0f;
    type->tumbleSpecialDynamicX = type->tumbleSpecialDynamicY = type->tumbleSpecialDynamicZ = 4.0f;
    type->entSpecialDieTime = 7.0f;
    type->entDieTime = 3.0f;
    struct Case {
        float speed;
        bool special;
    };
    const Case cases[] = {{10.0f, false}, {39.9f, false}, {40.0f, true}, {80.0f, true}};
    for (const Case& c : cases) {
        SimKit::KitShip* ship = Spawn(0, vector3::zero);
        ship->setVelocity(vector3(0, 0, c.speed));
        // The copy is taken directly before the death, so it yields the same numbers the death
        // will draw. The draws below must keep the order kind, x, y, z.
        RandomStream copy = randomStreams->m_diceyGame;
        ship->kill();
        // k: the last speed (0: the ship never updated) over the top speed (none: 0 or 1).
        const float k = 0.0f;
        // The value is not needed, but the draw is: without it the copy would lag one number
        // behind and every tumble axis would be wrong.
        const float u0 = randomUnit(copy.hashRandom());
        (void)u0;
        const float dynamic = c.special ? 4.0f : 2.0f;
        // With k at 0 the dynamic part drops out and each axis starts from its static 1. The two
        // kinds of death are therefore told apart by the flag and the die time, not by the tumble.
        vector3 expected(1.0f + k * dynamic, 1.0f + k * dynamic, 1.0f + k * dynamic);
        expected.x *= 2.0f * randomUnit(copy.hashRandom()) - 1.0f;
        expected.y *= 2.0f * randomUnit(copy.hashRandom()) - 1.0f;
        expected.z *= 2.0f * randomUnit(copy.hashRandom()) - 1.0f;
        EXPECT_EQ(ship->getAngularVelocity(), expected) << c.speed;
        EXPECT_EQ(ship->isDoingSpecialDeath(), c.special) << c.speed;
        EXPECT_EQ(ship->getMyEntDieTime(), c.special ? 7.0f : 3.0f);
        EXPECT_EQ(ship->getShipController(), nullptr);
        // Drawing once more from both streams gives equal numbers only if the death left the
        // game's stream where the copy stands.
        EXPECT_EQ(randomStreams->m_diceyGame.hashRandom(), copy.hashRandom()) << "four draws, no more";
    }
}

// The dying ship sits at the origin with an enemy at 100 on x and a group mate at 100 on y, both
// inside the falloff distance of 500. The steps taken at death are checked before the first tick,
// the damage after it.
TEST_F(ShipHealthTest, MakeDeadLeavesTheStrikeGroupCallsTheScriptRefundsAndWarnsInOrder)
{
    type->buildCost = 300;
    type->explosiveDamageOnDeath = 200.0f;
    type->minFalloffDamageDist = 10.0f;
    type->maxFalloffDamageDist = 500.0f;
    type->entDieTime = 1.0f;
    type->radiusDamageEvadeMod = 2.0f;
    Saga::Startup();
    // The script stores its arguments in a global table, which is read back after the death. The
    // id it receives is the event id 42, not the entity id.
    Saga::i()->getLuaConfig()->RunString(
        "destroyed = {}\n"
        "function shipCallback_Destroyed(id, killer) destroyed.id = id destroyed.killer = killer end\n",
        false);
    Ship::setRecoverCostOnDestroy(true);
    SimKit::KitSquadron* squadron = nullptr;
    SimKit::KitShip* ship = Spawn(0, vector3::zero, &squadron);
    ship->setEventID(42);
    squadron->m_playerBuiltSquadron = true;
    StrikeGroup group;
    group.addMember(squadron, -1, 0);
    universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(1000));
    SimKit::KitSquadron* neighbourSquadron = nullptr;
    SimKit::KitShip* neighbour = Spawn(2, vector3(100, 0, 0), &neighbourSquadron);
    auto* evading = new EvadingCommand;
    neighbourSquadron->setActiveCommand(evading);
    SimKit::KitSquadron* friendSquadron = nullptr;
    SimKit::KitShip* groupMate = Spawn(0, vector3(0, 100, 0), &friendSquadron);
    auto* mateCommand = new EvadingCommand;
    friendSquadron->setActiveCommand(mateCommand);
    group.addMember(friendSquadron, -1, 0);

    CallRecorder recorder;
    ship->takeDamage(5000.0f, nullptr, 2, Ent::RD_Damage, false);
    EXPECT_EQ(group.getMemberWithIndex(0)->squadID, 0u) << "its slot is free";
    EXPECT_EQ(squadron->m_strikeGroup, nullptr);
    double id = 0, killer = 0;
    LuaConfig* lua = Saga::i()->getLuaConfig();
    lua->PushTable("destroyed");
    lua->GetDouble("id", id);
    lua->GetDouble("killer", killer);
    lua->PopTable();
    EXPECT_EQ(id, 42.0);
    EXPECT_EQ(killer, 2.0);
    // 1000 at the start plus the build cost of 300.
    EXPECT_EQ(universe->getPlayer(0)->getNumResourceUnitsFixedPoint().Whole(), 1300);
    EXPECT_TRUE(squadron->m_RUsRecovered);
    EXPECT_EQ(ship->getDeathRadiusDamage(), 200.0f);
    // The enemy neighbour is warned at once, 500 × 2 beyond the dying ship; the group mate,
    // still in the group the dead ship just left, is warned too.
    ASSERT_EQ(evading->points.size(), 1u);
    EXPECT_EQ(evading->points[0], vector3(1000, 0, 0));
    EXPECT_EQ(mateCommand->points.size(), 1u);
    // The falloff damage lands when the ship leaves, at the end of its die time.
    const float healthAtDeath = neighbour->getCurrentHealth();
    world.tick();
    // One tick into a die time of 1 second nothing has landed yet, which separates the warning at
    // death from the damage at removal.
    EXPECT_EQ(neighbour->getCurrentHealth(), healthAtDeath);
    // The bound ends the wait even if the ship never becomes a zombie.
    for (int i = 0; i < 30 && !ship->isZombie(); ++i)
        world.tick();
    EXPECT_LT(neighbour->getCurrentHealth(), healthAtDeath);
    // The group mate belongs to the dead ship's own player, so the falloff does not spare friends.
    EXPECT_LT(groupMate->getCurrentHealth(), 1000.0f);
    Saga::Shutdown();
}

// The ordinary death damage of 300 is set as well and the neighbour stands only 50 away, so it
// would lose health if a scuttled ship used the ordinary figure.
TEST_F(ShipHealthTest, ScuttlingWithoutScuttleDamageLeavesNoFalloff)
{
    type->explosiveScuttleDamageOnDeath = 0.0f;
    type->explosiveDamageOnDeath = 300.0f;
    type->maxFalloffDamageDist = 500.0f;
    type->maxFalloffScuttleDamageDist = 500.0f;
    SimKit::KitShip* ship = Spawn(0, vector3::zero);
    SimKit::KitShip* neighbour = Spawn(2, vector3(50, 0, 0));
    ship->takeDamage(FLT_MAX, nullptr, 0, Ent::RD_Scuttle, false);
    // The ship is already dying, but the falloff is dealt at removal, so setting this before the
    // first tick is early enough.
    ship->setScuttleRadiusDamage(true);
    for (int i = 0; i < 10 && !ship->isZombie(); ++i)
        world.tick();
    // Needed for the next check to mean anything: before removal the neighbour would be unhurt in
    // either case.
    EXPECT_TRUE(ship->isZombie());
    EXPECT_EQ(neighbour->getCurrentHealth(), 1000.0f);
}

// The ship's own health of 1000 is the base. The factor 2 is set here, the 1.5 is not. The target
// has 10000 health, so it survives and the loss can be read exactly as 3000.
TEST_F(ShipHealthTest, KamikazeDealsHealthTimesTheMultipliersAndKillsTheShip)
{
    type->collisionMultiplier = 2.0f;
    SimKit::KitShip* ship = Spawn(0, vector3::zero);
    // The record must be registered before the spawn below asks for it by name.
    auto* bigType = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "big_target", 10000.0f, vector3(50, 50, 50)));
    (void)bigType;
    SimKit::KitShip* target = SimKit::spawnShip(2, vector3(200, 0, 0), vector3::zero, nullptr, "big_target");
    target->forceCurrentHealthTo(10000.0f);
    ship->kamikaze(target);
    EXPECT_EQ(target->getCurrentHealth(), 10000.0f - 3000.0f) << "1000 x 1.5 x 2";
    EXPECT_TRUE(ship->isDead());
    EXPECT_TRUE(ship->getScuttleRadiusDamage());
}

// Half of 400 is 200. A batch of 0 stands for no batch at all. The lost mark cancels the refund of
// a squadron without a batch, but not that of a batch of one.
TEST_F(ShipHealthTest, RetiringRefundsABatchOfOneButNotOfTwo)
{
    type->buildCost = 400;
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics quiet;
    ITweak::initialize();
    ITweak::i()->BuildData.retireRefundRatio = 0.5f;
    struct Case {
        uint32_t batch;
        bool lost;
        int32_t refund;
    };
    const Case cases[] = {{1, false, 200}, {2, false, 0}, {0, false, 200}, {0, true, 0}, {1, true, 200}};
    for (const Case& c : cases) {
        SimKit::KitSquadron* squadron = nullptr;
        SimKit::KitShip* ship = Spawn(0, vector3::zero, &squadron);
        if (c.batch > 0)
            squadron->assignBatch(ShipBatch::createBatch(c.batch, ship), false);
        squadron->m_batchLost = c.lost;
        // Emptied for each case, so the balance afterwards is the refund itself and nothing adds
        // up across cases.
        universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(0));
        ship->retire();
        EXPECT_EQ(universe->getPlayer(0)->getNumResourceUnitsFixedPoint().Whole(), c.refund) << c.batch << c.lost;
        EXPECT_TRUE(ship->isDead());
    }
    ITweak::shutdown();
}

// The skeleton is looked for only after the ship has become a zombie. The record is registered in
// lower case, yet its name reads back in upper case.
TEST_F(ShipHealthTest, ADeadShipLeavesItsSkeletonUnselectableAndSeenByAll)
{
    type->spawnShipOnDeath = "kit_skeleton";
    type->entDieTime = 0.1f;
    SimKit::plainRecord(EntType::Ship, "kit_skeleton", 50.0f, vector3(10, 10, 10));
    SimKit::KitShip* ship = Spawn(0, vector3(30, 40, 50));
    ship->setVelocity(vector3(1, 2, 3));
    ship->takeDamage(5000.0f, nullptr, 2, Ent::RD_Damage, false);
    for (int i = 0; i < 10 && !ship->isZombie(); ++i)
        world.tick();
    Ship* skeleton = nullptr;
    // Nothing hands the skeleton back to the caller, so it is found by the name of its squadron.
    for (const auto& entry : universe->getSquadronIDMap()) {
        if (entry.second->m_name == "skeletonShip")
            skeleton = entry.second->getLeadShip();
    }
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getShipStatic()->name, "KIT_SKELETON");
    EXPECT_TRUE(skeleton->isLocalFlagSet(0x800000u));
    EXPECT_FALSE(skeleton->isSleeping());
    // Covers all three players of the world, the killer's included.
    for (uint32_t p = 0; p < 3; ++p)
        EXPECT_EQ(skeleton->getVisibility().getVisibility(p), VisFull);
}

}  // namespace
