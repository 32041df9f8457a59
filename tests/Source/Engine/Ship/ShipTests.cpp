// Ships in a running universe: construction and the controller they get, the multiplier getters,
// the update's timers, flights to goals in the tick, leaving the simulation, and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/savestream.h"
#include "Source/Engine/StrikeGroup.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::World;

// A fighter type: top speeds 300 (main engine), 100 (thrusters), 1.5 rad/s, reached in 2 s and
// braked in 1 s.
ShipStatic* FlyerType(const char* name = "TESTFIGHTER", const char* controller = "Ship")
{
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 500.0f, vector3(10, 5, 20)));
    type->controllerType = controller;
    type->mainEngineMaxSpeed = 300.0f;
    type->thrusterMaxSpeed = 100.0f;
    type->rotationMaxSpeed = 1.5f;
    type->mainEngineAccelTime = type->thrusterAccelTime = type->rotationAccelTime = 2.0f;
    type->mainEngineBrakeTime = type->thrusterBrakeTime = type->rotationBrakeTime = 1.0f;
    return type;
}

// A ship of the type for player 0 in a squadron of its own, awake at the position.
Ship* Spawn(const char* type, const vector3& at, int32_t player = 0)
{
    return SimKit::spawnSquadronShip(type, player, at);
}

DynamicPoint At(const vector3& p)
{
    DynamicPoint point;
    point.UseVector(p);
    return point;
}

class ShipTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(ShipTest, OnlyShipMissileAndMineTypesGetAController)
{
    struct Case {
        const char* controller;
        const char* expectedToken;  // null: none
    };
    const Case cases[] = {{"Fighter", nullptr},       {"Ship", "ShipController"}, {"Missile", "MissileController"},
                          {"Mine", "MineController"}, {"ship", nullptr},          {"", nullptr}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "KIND" + std::to_string(n++);
        FlyerType(name.c_str(), c.controller);
        Ship* ship = Spawn(name.c_str(), vector3::zero);
        ASSERT_NE(ship, nullptr);
        ShipController* controller = ship->getShipController();
        if (c.expectedToken == nullptr) {
            EXPECT_EQ(controller, nullptr) << c.controller;
            // Every forwarder then does nothing, and the engine usage is 0.
            ship->flyShipToDynamicPosition(At(vector3(0, 0, 100)), 10.0f);
            ship->setPointToBehaviour(1);
            EXPECT_EQ(ship->getMainEngineUsage(), 0.0f);
            EXPECT_EQ(ship->calcManeuverMult(), 1.0f);
            continue;
        }
        ASSERT_NE(controller, nullptr) << c.controller;
        EXPECT_STREQ(controller->saveToken(), c.expectedToken);
        EXPECT_EQ(controller->getRigidBody(), ship->getRigidBody()) << "attached to the ship's body";
        // The first update of the limits ran at construction.
        EXPECT_FLOAT_EQ(controller->m_mainEngineMaxSpeed, 300.0f);
        EXPECT_FLOAT_EQ(controller->m_mainEngineAccel, 150.0f);
        EXPECT_FLOAT_EQ(controller->m_mainEngineBrake, 300.0f);
        EXPECT_FLOAT_EQ(controller->m_maxStopDistance, 150.0f);
        EXPECT_FLOAT_EQ(controller->m_positionEpsilonSqr, 25.0f);
        EXPECT_EQ(controller->m_avoidExtent, vector3(20.0f, 5.0f, 20.0f)) << "(max of x and z, y, max of x and z)";
    }
}

TEST_F(ShipTest, ForwardersWriteTheControllerAndIgnoreUnknownBehaviours)
{
    FlyerType();
    Ship* ship = Spawn("TESTFIGHTER", vector3::zero);
    ShipController* c = ship->getShipController();
    ship->flyShipToDynamicPosition(At(vector3(1, 2, 3)), 0.0f);
    EXPECT_FALSE(c->m_useMaxSpeed) << "speed 0 leaves the limit off";
    ship->flyShipToDynamicPosition(At(vector3(1, 2, 3)), 25.0f);
    EXPECT_TRUE(c->m_useMaxSpeed);
    EXPECT_EQ(c->m_maxSpeed, 25.0f);
    EXPECT_EQ(c->getGoal().getPosition(), vector3(1, 2, 3));
    for (int32_t value : {2, 1, 0}) {
        ship->setPointToBehaviour(value);
        EXPECT_EQ(c->m_pointToBehaviour, value);
    }
    ship->setPointToBehaviour(1);
    ship->setPointToBehaviour(3);
    ship->setPointToBehaviour(-1);
    EXPECT_EQ(c->m_pointToBehaviour, 1) << "other values change nothing";
    ship->setPointToTarget(At(vector3(5, 5, 5)), 0.25f);
    EXPECT_EQ(c->m_angleToTarget, 0.25f);
    ship->setEnforceMaximumAngles(false);
    EXPECT_FALSE(c->m_enforceMaximumAngles);
    ship->enableControllerSteering(false);
    EXPECT_FALSE(c->m_enabled);
}

TEST_F(ShipTest, GettersMultiplyInTheirOrderWithTheStanceColumn)
{
    ShipStatic* type = FlyerType();
    type->visualRange = 1000.0f;
    type->detectionStrength = 0.5f;
    type->tacticsMults[SPEED][1] = 1.25f;
    type->tacticsMults[SPEED][2] = 3.0f;
    type->tacticsMults[VISUALRANGE][1] = 0.5f;
    Ship* ship = Spawn("TESTFIGHTER", vector3::zero);
    Squadron* squadron = ship->getSquadron();
    ASSERT_NE(squadron, nullptr);
    MultiplierContainer& m = ship->getMultiplierContainer();
    m.setResearchMultiplier(SPEED, 1.1f);
    m.addTemporaryMultiplier(SPEED, 1.3f);
    m.setResearchMultiplier(MAXSPEED, 0.7f);
    m.setResearchMultiplier(FLIGHTPERF, 1.7f);
    m.setResearchMultiplier(ENGINEACCEL, 0.9f);

    squadron->m_tactics = 1u | (1u << 8);  // stance 1
    const float speed = 1.1f * 1.3f * 1.25f;
    EXPECT_EQ(ship->getMultiplier(SPEED), speed);
    // mainEngineMaxSpeed × M(SPEED) × M(MAXSPEED) × SG(2) × M(FLIGHTPERF) × SG(16) × squadron factor
    EXPECT_EQ(ship->getMainEngineMaxSpeed(), 300.0f * speed * 0.7f * 1.0f * 1.7f * 1.0f * 1.0f);
    // mainEngineMaxSpeed ÷ (mainEngineAccelTime × M(ENGINEACCEL)) × M(SPEED) × M(FLIGHTPERF) × SG × SG
    EXPECT_EQ(ship->getMainEngineAccel(), 300.0f / (2.0f * 0.9f) * speed * 1.7f * 1.0f * 1.0f);
    EXPECT_EQ(ship->getMaxSpeedWithFormation(), 300.0f * speed * 0.7f * 1.0f * 1.7f * 1.0f * 0.6f);
    EXPECT_EQ(ship->getVisualRange(), 1000.0f * 0.5f);
    EXPECT_EQ(ship->getCloakDetectionLevel(), 0.5f);

    squadron->m_tactics = 1u | (2u << 8) | 0xF0u;  // stance 2; other bits ignored
    EXPECT_EQ(ship->getMultiplier(SPEED), 1.1f * 1.3f * 3.0f);
    // Without a squadron the tactics factor is 1.
    ship->setSquadron(nullptr);
    EXPECT_EQ(ship->getMultiplier(SPEED), 1.1f * 1.3f);
    // Sensors off: the ranges are 0.01.
    ship->setAbilityActive(AB_Sensors, false);
    EXPECT_EQ(ship->getVisualRange(), 0.01f);
    EXPECT_EQ(ship->getPrimarySensorsRange(), 0.01f);
    ship->setSquadron(squadron);
}

// A multiplier applied in one tick reaches the physics of the next: the controller's limits are
// written in the ship's update, after the physics step of the same tick.
// The table lies in memory with the flight factors first, but a save holds exactly the bytes of a
// plain row of the pairs in type order (research, temporary), and a restore reads them back into
// the right types.
TEST_F(ShipTest, MultiplierTableSavesItsPairsInTypeOrder)
{
    MultiplierContainer saved;
    float expected[MT_Count * 2];
    for (int32_t type = 0; type < MT_Count; ++type) {
        const float research = 1.0f + 0.01f * static_cast<float>(type);
        const float temporary = 0.5f + 0.001f * static_cast<float>(type);
        saved.setResearchMultiplier(static_cast<MultiplierType>(type), research);
        saved.addTemporaryMultiplier(static_cast<MultiplierType>(type), temporary);
        expected[2 * type] = research;
        expected[2 * type + 1] = saved.getTemporaryMultiplier(static_cast<MultiplierType>(type));
    }
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    ASSERT_TRUE(saved.save(&data, SaveType_Deterministic));
    const uint32_t ownLength = data.getStream()->length();
    const SaveData plainRow[1] = {SaveRow::Plain("m_multipliers", 0, 4, MT_Count * 2, SDF_Determ)};
    ASSERT_TRUE(data.saveChunks("MultiplierContainer", expected, plainRow, SaveType_Deterministic));
    ASSERT_EQ(data.getStream()->length(), 2 * ownLength);
    std::vector<char> bytes(2 * ownLength);
    data.getStream()->setCursorPos(0);
    ASSERT_TRUE(data.getStream()->read(bytes.data(), 2 * ownLength));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + ownLength, bytes.begin() + ownLength));

    data.getStream()->setCursorPos(0);
    MultiplierContainer restored;
    ASSERT_TRUE(restored.restore(&data));
    for (int32_t type = 0; type < MT_Count; ++type) {
        EXPECT_EQ(restored.getResearchMultiplier(static_cast<MultiplierType>(type)), expected[2 * type]) << type;
        EXPECT_EQ(restored.getTemporaryMultiplier(static_cast<MultiplierType>(type)), expected[2 * type + 1]) << type;
    }
    // The next tick's reset reaches the restored temporary factors.
    MultiplierContainer::cleanAllTemporaryMultipliers();
    for (int32_t type = 0; type < MT_Count; ++type)
        EXPECT_EQ(restored.getTemporaryMultiplier(static_cast<MultiplierType>(type)), 1.0f) << type;
}

// The reset of temporary abilities skips a ship with none granted or denied: every way of setting
// one (a modifier's grant or denial, a disabled ship's own denials, a restore) is cleared by the
// next tick's reset.
TEST_F(ShipTest, EveryTemporaryAbilityIsClearedByTheNextReset)
{
    FlyerType("TEMPABILITY", "Ship");
    Ship* ship = Spawn("TEMPABILITY", vector3::zero);
    ASSERT_NE(ship, nullptr);
    ship->setAbilityActive(AB_Cloak, false);
    ASSERT_TRUE(ship->isAbilityAble(AB_Steering));
    ASSERT_FALSE(ship->isAbilityAble(AB_Cloak));

    ship->modifierAbility(AB_Cloak, true);
    ship->modifierAbility(AB_Steering, false);
    EXPECT_TRUE(ship->isAbilityAble(AB_Cloak));
    EXPECT_FALSE(ship->isAbilityAble(AB_Steering));
    ship->removeTemporaryAbilities();
    EXPECT_FALSE(ship->isAbilityAble(AB_Cloak));
    EXPECT_TRUE(ship->isAbilityAble(AB_Steering));

    ship->setDisabledTime(1.0f);
    ship->applyMultipliersAndAbilities();
    EXPECT_FALSE(ship->isAbilityAble(AB_Targeting));
    ship->setDisabledTime(0.0f);
    ship->removeTemporaryAbilities();
    EXPECT_TRUE(ship->isAbilityAble(AB_Targeting));

    ship->setDisabledSteeringTime(1.0f);
    ship->applyMultipliersAndAbilities();
    EXPECT_FALSE(ship->isAbilityAble(AB_Steering));
    ship->setDisabledSteeringTime(0.0f);
    ship->removeTemporaryAbilities();
    EXPECT_TRUE(ship->isAbilityAble(AB_Steering));

    // Through a whole tick too: a denial made by a modifier between ticks is gone after the next.
    ship->modifierAbility(AB_Steering, false);
    world.tick(1);
    EXPECT_TRUE(ship->isAbilityAble(AB_Steering));
}

TEST_F(ShipTest, AMultiplierReachesPhysicsOneTickLater)
{
    FlyerType();
    Ship* ship = Spawn("TESTFIGHTER", vector3::zero);
    ship->flyShipToDynamicPosition(At(vector3(0, 0, 100000)), 0.0f);
    world.tick(3);
    const float before = ship->getVelocity().z;
    ship->getMultiplierContainer().setResearchMultiplier(ENGINEACCEL, 0.5f);  // twice the acceleration
    world.tick();
    const float first = ship->getVelocity().z - before;
    world.tick();
    const float second = ship->getVelocity().z - before - first;
    EXPECT_NEAR(first, 150.0f * 0.05f, 1e-3f) << "this tick's physics still used the old limit";
    EXPECT_NEAR(second, 300.0f * 0.05f, 1e-3f) << "the next tick's physics uses the new one";
}

// The goal-reach run in the tick: with the stub formation updating the ship, a fighter whose goal
// lies behind it turns, flies within its limits, brakes inside its stopping distance and comes to
// rest at the goal.
TEST_F(ShipTest, AFighterReachesItsGoalInTheTick)
{
    FlyerType();
    Ship* ship = Spawn("TESTFIGHTER", vector3(100, 0, 0));
    const vector3 goal(-400, 50, -3000);
    ship->flyShipToDynamicPosition(At(goal), 0.0f);
    world.tick(2);  // the first tick runs no physics
    const ShipController* c = ship->getShipController();
    EXPECT_EQ(c->m_wishRotationSpeed.x, 0.0f) << "goal behind: no pitch";
    EXPECT_FLOAT_EQ(std::fabs(c->m_wishRotationSpeed.y), 1.5f) << "goal behind: full yaw";
    bool closeLaw = false;
    int ticks = 0;
    for (; ticks < 20 * 90; ++ticks) {
        world.tick();
        const float speed = ship->getVelocity().length();
        EXPECT_LE(speed, std::sqrt(300.0f * 300.0f + 2 * 100.0f * 100.0f) + 0.01f);
        const float distance = (goal - ship->getPosition()).length();
        if (distance < c->m_maxStopDistance)
            closeLaw = true;
        if (distance < 1.0f && speed < 0.5f)
            break;
    }
    EXPECT_TRUE(closeLaw) << "it came inside its stopping distance";
    ASSERT_LT(ticks, 20 * 90) << "not at rest at the goal: " << (goal - ship->getPosition()).length();
    EXPECT_GT(ship->getMainEngineUsage(), -0.01f);
}

TEST_F(ShipTest, TimersCountDownAndExpiredAttacksReadAsNone)
{
    FlyerType();
    Ship* ship = Spawn("TESTFIGHTER", vector3::zero);
    ship->setFiredAtPlayer(3, 0.1f);
    EXPECT_FALSE(ship->isAttackingPlayer(0)) << "filled with zeros up to the index";
    EXPECT_FALSE(ship->isAttackingPlayer(7));
    EXPECT_TRUE(ship->isAttackingPlayer(3));
    ship->setSensorsHidden();
    ship->setInChargedDustCloud();
    ship->setBattleTime(0.12f);
    EXPECT_TRUE(ship->isSensorsHidden());
    EXPECT_TRUE(ship->isAttacking());
    world.tick(4);  // 0.2 s
    EXPECT_FALSE(ship->isAttackingPlayer(3)) << "expired (negative) entries are not attacking";
    EXPECT_FALSE(ship->isAttacking());
    EXPECT_TRUE(ship->isSensorsHidden());
    world.tick(18);  // 1.1 s
    EXPECT_FALSE(ship->isSensorsHidden());
    EXPECT_FALSE(ship->isInChargedDustCloud());
}

TEST_F(ShipTest, LeavingTheSimulationTwiceIsHarmless)
{
    FlyerType();
    Ship* ship = Spawn("TESTFIGHTER", vector3::zero);
    RigidBody* body = ship->getRigidBody();
    ASSERT_EQ(body->controllers().size(), 1u);
    const Squadron* squadron = ship->getSquadron();
    const uint32_t squadronId = squadron->m_id;
    ship->kill();
    // Dead, then a zombie, then deleted; its squadron, left without a ship, goes at the next
    // squadron step. Nothing that outlives them points at either.
    world.tick(2);
    EXPECT_EQ(universe->findSquadron(squadronId), nullptr) << "the squadron is gone";
    EXPECT_FALSE(universe->getPlayer(0)->m_ownedSquadrons.has(squadron)) << "and its player does not list it";
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Ship).count(), 0u);
}

TEST_F(ShipTest, RenderingAShipDirectlyIsFatal)
{
    FlyerType();
    Ship* ship = Spawn("TESTFIGHTER", vector3::zero);
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    ship->render(static_cast<const Camera*>(nullptr));
    EXPECT_TRUE(diagnostics.contains("should never call ship::render"));
}

TEST_F(ShipTest, AManeuverEndsThroughTheFormation)
{
    FlyerType();
    FlightManeuverManager::release();
    LuaConfig config("test");
    ASSERT_TRUE(config.RunString("name = 'Hop' points = { { timeDelay = 0.2, wishForwardBackwardSpeed = 1 } }", false));
    ASSERT_TRUE(FlightManeuverManager::instance()->loadManeuver(config, "hop.lua"));
    Ship* ship = Spawn("TESTFIGHTER", vector3::zero);
    Formation* formation = ship->getSquadron()->m_formation;
    ship->setFormation(formation);
    ASSERT_NE(formation, nullptr);
    SimKit::CallRecorder recorder;
    formation->performFlightManeuver(100);
    EXPECT_TRUE(formation->m_flightManeuverInProgress);
    EXPECT_EQ(ship->getShipController()->m_movementState, 1);
    world.tick(12);
    EXPECT_EQ(ship->getShipController()->m_movementState, 0);
    EXPECT_FALSE(formation->m_flightManeuverInProgress);
    EXPECT_GE(recorder.count("Formation::reposition(false)"), 4u);
    EXPECT_EQ(recorder.count("Formation::reposition(true)"), 1u);
    FlightManeuverManager::release();
}

}  // namespace
