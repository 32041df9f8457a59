// Engine burns and glows without a device, on a stepped render clock: the burn's ramp, its paths
// and sparks, which burns and glows a ship records and with what place, size and colour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Steady full thrust from rest, stepped at 1/8 s (exact in binary): the intensity climbs at 1.5 a
// second, holds for the rest of the first 2 s, then sinks at 0.35 a second to 0.4.
TEST(EngineBurn, SteadyThrustFlaresUpThenSinksToAGlow)
{
    EngineBurn burn;
    const float dt = 0.125f;
    struct Row {
        int steps;
        float intensity;
    };
    // The first step is a rise of 1 (it restarts the 2 s); every later one is steady, so the
    // steady time reaches 2 at step 17.
    const Row rows[] = {{1, 0.1875f}, {5, 0.9375f}, {6, 1.0f},           {16, 1.0f},
                        {17, 1.0f - 0.04375f}, {20, 1.0f - 4 * 0.04375f}, {60, 0.4f}};
    int done = 0;
    for (const Row& row : rows) {
        for (; done < row.steps; ++done)
            burn.thrustUpdate(dt, 1.0f);
        EXPECT_NEAR(burn.m_intensity, row.intensity, 1e-5f) << "after " << row.steps << " steps";
    }
    // At 30 frames a second the full level comes after 0.67 s (the 20th frame), not before.
    EngineBurn frames;
    for (int i = 0; i < 19; ++i)
        frames.thrustUpdate(1.0f / 30.0f, 1.0f);
    EXPECT_LT(frames.m_intensity, 0.99f);
    frames.thrustUpdate(1.0f / 30.0f, 1.0f);
    EXPECT_NEAR(frames.m_intensity, 1.0f, 1e-4f);
    EXPECT_EQ(burn.m_steadyTime, 2.0f) << "held at 2";
    // A rise above 0.1 restarts the flare-up; one below does not.
    EngineBurn low;
    for (int i = 0; i < 300; ++i)
        low.thrustUpdate(dt, 0.5f);
    EXPECT_NEAR(low.m_intensity, 0.4f, 1e-5f);
    low.thrustUpdate(dt, 0.59f);
    EXPECT_EQ(low.m_steadyTime, 2.0f) << "a step of 0.09 is steady";
    low.thrustUpdate(dt, 1.0f);
    EXPECT_EQ(low.m_steadyTime, 0.0f) << "a rise of 0.41 restarts";
    EXPECT_NEAR(low.m_intensity, 0.4f + 1.5f * dt, 1e-5f);
    // Falling thrust pulls the glow down to the thrust; a paused frame changes nothing.
    EngineBurn fall = low;
    fall.thrustUpdate(dt, 0.1f);
    EXPECT_NEAR(fall.m_intensity, std::max(0.1f, low.m_intensity - 0.35f * dt), 1e-6f);
    const EngineBurn before = fall;
    fall.thrustUpdate(0.0f, 1.0f);
    EXPECT_EQ(fall.m_lastThrust, before.m_lastThrust);
    EXPECT_EQ(fall.m_intensity, before.m_intensity);
}

TEST(EngineBurn, PathPositions)
{
    EngineBurnPath path;
    path.pointCount = 3;
    path.points = {vector3(0, 0, 0), vector3(0, 0, -10), vector3(4, 0, -10)};
    struct Row {
        float t;
        vector3 expected;
    };
    const Row rows[] = {{-1.0f, vector3(0, 0, 0)}, {0.0f, vector3(0, 0, 0)},   {0.25f, vector3(0, 0, -5)},
                        {0.5f, vector3(0, 0, -10)}, {0.75f, vector3(2, 0, -10)}, {1.0f, vector3(4, 0, -10)},
                        {7.0f, vector3(4, 0, -10)}};
    for (const Row& row : rows) {
        vector3 out(99, 99, 99);
        path.getPosition(row.t, out);
        EXPECT_NEAR(out.x, row.expected.x, 1e-5f) << row.t;
        EXPECT_NEAR(out.y, row.expected.y, 1e-5f) << row.t;
        EXPECT_NEAR(out.z, row.expected.z, 1e-5f) << row.t;
    }
}

TEST(EngineBurn, SparksSpreadAlongEachPathAndOnlyTheLeadOnesMove)
{
    EngineBurnInfo info;
    for (int p = 0; p < 2; ++p) {
        auto* path = new EngineBurnPath;
        path->pointCount = 2;
        path->points = {vector3(float(p), 0, 0), vector3(float(p), 0, -8)};
        info.paths.push_back(path);
    }
    EngineBurnManager::setSparks(info, 4, 0.5f, 1.5f, 2.0f, 3.0f);
    ASSERT_EQ(info.sparks.size(), 8u);
    for (size_t i = 0; i < info.sparks.size(); ++i) {
        const EngineBurnSpark& spark = info.sparks[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(spark.path, static_cast<int>(i / 4));
        EXPECT_EQ(spark.phase, static_cast<float>(i % 4) / 4.0f);
        if (i % 4 == 0) {
            EXPECT_GE(spark.speed, 0.5f);
            EXPECT_LE(spark.speed, 1.5f);
            EXPECT_EQ(spark.size, 6.0f);
        } else {
            EXPECT_EQ(spark.speed, 0.0f);
            EXPECT_EQ(spark.size, 2.0f);
        }
    }
    // One animation per render time, whatever the number of ships of the type.
    Interpolator::m_oldTime = 10.0f;
    Interpolator::m_renderTime = 0.0f;
    info.sparks[0].speed = 0.5f;
    EngineBurn::update(0.5f, info);
    EngineBurn::update(0.5f, info);
    EXPECT_EQ(info.sparks[0].phase, 0.25f);
    EXPECT_NEAR(info.sparks[0].position.z, -2.0f, 1e-5f);
    EXPECT_EQ(info.sparks[1].phase, 0.25f) << "followers stay";
    Interpolator::m_oldTime = 11.0f;
    info.sparks[0].speed = 3.0f;
    EngineBurn::update(0.5f, info);
    EXPECT_NEAR(info.sparks[0].phase, 0.75f, 1e-6f) << "past 1 it wraps: 1.75 - 1";
    Interpolator::m_oldTime = 0.0f;
}

TEST(EngineGlow, SettingsKeepTheirOrder)
{
    EngineGlowStatic glow;
    EngineGlowManager::setGlow(glow, 4.0f, 1.2f, 0.9f, 10.0f, 100.0f, 250.0f, 2.0f, vector4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(glow.m_flickerMin, 0.9f);
    EXPECT_EQ(glow.m_flickerMax, 1.2f);
    EXPECT_EQ(glow.m_blurStartDistance, 250.0f);
    EXPECT_EQ(glow.m_blurFullOnDistance, 100.0f);
    EXPECT_EQ(glow.m_maxTranslation, 4.0f);
}

// ---- burns and glows of ships ----

// Kit ships of a type given one burn (two paths streaming back from "Root") and two glows on
// "Root", with the trails forced on.
class EngineShipTest : public ::testing::Test, private SimKit::WithView {
protected:
    EngineShipTest() : world(2) {}
    void SetUp() override
    {
        EngineTrailManager::startup();
        EngineBurnManager::startup();
        EngineGlowManager::startup();
        Ship* first = SimKit::spawnShip(0, vector3::zero);
        type = dynamic_cast<EntWithMeshStatic*>(first->getStatic());
        ASSERT_NE(type, nullptr);
        if (type->meshModel == nullptr)
            type->meshModel = std::make_shared<EntWithMeshStatic::Model>();
        trails = type->meshModel->engineTrails;
        ASSERT_NE(trails, nullptr);
        // The kit type outlives a test: it is given its burn and glows once.
        if (trails->getBurnStatic()->count() > 0)
            return;
        auto* info = new EngineBurnInfo;
        info->jointName = "Root";
        for (float x : {-1.0f, 1.0f}) {
            auto* path = new EngineBurnPath;
            path->pointCount = 2;
            path->points = {vector3(x, 0, 0), vector3(x, 0, -20)};
            info->paths.push_back(path);
        }
        info->flareSize = 10.0f;
        info->flarePosition = 0.5f;
        info->flareParameter = 0.25f;
        EngineBurnManager::setSparks(*info, 3, 1.0f, 1.0f, 2.0f, 2.0f);
        trails->getBurnStatic()->addBurn(info);
        for (int g = 0; g < 2; ++g) {
            auto* binding = new EngineGlowBinding;
            binding->jointName = "Root";
            binding->mesh = BasicMesh::create();
            trails->getGlowStatic()->m_bindings[0].push_back(binding);
        }
    }
    void TearDown() override
    {
        EngineGlowManager::shutdown();
        EngineBurnManager::shutdown();
        EngineTrailManager::shutdown();
    }
    // A ship at `at` facing +z, drawn this frame, its trails on, with the thrust and velocity.
    Ship* Spawn(const vector3& at, float thrust, float speed)
    {
        Ship* ship = SimKit::spawnShip(0, at);
        ship->setTransform(at, matrix3::ident);
        ship->getInterpolData().resetTransform(at, matrix3::ident);
        ship->setLastRenderedFrame(gameRenderGetCounter());
        EngineTrailSystem* system = ship->getEngineTrails();
        system->enableThrustUpdate(false);
        system->setTrailState(EngineTrailSystem::TS_On);
        system->setThrustStrength(thrust);
        system->setVelocity(vector3(0, 0, speed));
        return ship;
    }

    SimKit::World world;
    EntWithMeshStatic* type = nullptr;
    EngineTrailStatic* trails = nullptr;
};

TEST_F(EngineShipTest, BurnsShowAboveTenUnitsASecondAndFullAtThirtyFive)
{
    struct Row {
        float speed;
        float intensity;
        float level;  // 2 x intensity x speed factor, damped above 1
    };
    const Row rows[] = {{10.0f, 0.5f, 0.0f}, {22.5f, 0.25f, 0.25f}, {35.0f, 0.25f, 0.5f}, {100.0f, 0.25f, 0.5f},
                        {35.0f, 0.75f, 1.5f - 0.4f * 0.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.speed);
        Ship* ship = Spawn(vector3(0, 0, 0), 1.0f, row.speed);
        ship->setDistanceToCamera(10.0f);
        ship->getEngineTrails()->getBurn(0)->m_intensity = row.intensity;
        EngineBurnManager* burns = EngineBurnManager::i();
        Selection one;
        one.push_back(ship);
        burns->prepEngineBurns(one);
        const auto flares = burns->recorded(EngineBurnManager::kFlareRow);
        if (row.level <= 0.0f) {
            EXPECT_TRUE(flares.empty());
            EXPECT_EQ(burns->recordedCount(EngineBurnManager::kSparkRow), 0u);
            continue;
        }
        ASSERT_EQ(flares.size(), 1u);
        EXPECT_NEAR(flares[0]->colour.w, row.level, 1e-5f);
        const float z = row.intensity > 0.5f ? 1.0f + 0.2f * 0.5f : 1.0f;
        // Flicker between 0.9 and 1.0 of 0.8 x the flare size.
        EXPECT_GE(flares[0]->size, 10.0f * 0.8f * 0.9f * z - 1e-4f);
        EXPECT_LE(flares[0]->size, 10.0f * 0.8f * 1.0f * z + 1e-4f);
        EXPECT_NEAR(flares[0]->position.z, -10.0f, 1e-4f) << "half way along the first path";
        EXPECT_NEAR(flares[0]->position.x, -1.0f, 1e-4f);
        EXPECT_EQ(flares[0]->parameter, 0.25f);
        // Two paths: every spark recorded once per path pass.
        EXPECT_EQ(burns->recordedCount(EngineBurnManager::kSparkRow), 2u * 6u);
    }
}

TEST_F(EngineShipTest, SparksAndFlaresFadeWithTheCameraDistance)
{
    struct Row {
        float distance;
        float sparkAlpha;  // 1 up to 525, 0 from 700
        float flareAlpha;  // 1 up to 2400, 0 from 3200
    };
    const Row rows[] = {{100, 1, 1}, {525, 1, 1}, {612.5f, 0.5f, 1}, {700, 0, 1}, {2800, 0, 0.5f}, {3200, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance);
        Ship* ship = Spawn(vector3::zero, 1.0f, 35.0f);
        ship->setDistanceToCamera(row.distance);
        ship->getEngineTrails()->getBurn(0)->m_intensity = 0.5f;  // level 1
        Selection one;
        one.push_back(ship);
        EngineBurnManager::i()->prepEngineBurns(one);
        const auto flares = EngineBurnManager::i()->recorded(EngineBurnManager::kFlareRow);
        const auto sparks = EngineBurnManager::i()->recorded(EngineBurnManager::kSparkRow);
        if (row.flareAlpha > 0.001f) {
            ASSERT_EQ(flares.size(), 1u);
            EXPECT_NEAR(flares[0]->colour.w, row.flareAlpha, 1e-4f);
        } else {
            EXPECT_TRUE(flares.empty());
        }
        if (row.sparkAlpha > 0.001f) {
            ASSERT_FALSE(sparks.empty());
            // The first spark of a path sits at phase 0: its alpha is the fade times the level.
            EXPECT_NEAR(sparks[0]->colour.w, row.sparkAlpha, 1e-4f);
        } else {
            EXPECT_TRUE(sparks.empty());
        }
    }
}

TEST_F(EngineShipTest, GlowsFollowTheDisplayedThrust)
{
    EngineGlowManager* glows = EngineGlowManager::i();
    const EngineGlowStatic& settings = *trails->getGlowStatic();
    struct Row {
        float thrust;
        size_t entries;
        float back;  // how far behind the joint the glow sits
    };
    const Row rows[] = {{0.004f, 0, 0}, {0.5f, 2, 2.5f}, {0.79f, 2, 5.0f * 0.21f}, {1.0f, 2, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.thrust);
        Ship* ship = Spawn(vector3(0, 0, 100), row.thrust, 0.0f);
        Selection one;
        one.push_back(ship);
        glows->prepEngineGlows(one, -1);
        const auto entries = glows->recorded();
        ASSERT_EQ(entries.size(), row.entries);
        if (row.entries == 0)
            continue;
        const float x = row.thrust;
        EXPECT_NEAR(entries[0]->matrix.m[14], 100.0f - row.back, 1e-4f);
        if (x < 0.8f) {
            // No flicker: the colour is the glow colour times the thrust, alpha a x x x x x 0.5.
            EXPECT_NEAR(entries[0]->colour.x, settings.m_glowColour.x * x, 1e-6f);
            EXPECT_NEAR(entries[0]->colour.w, settings.m_glowColour.w * x * x * 0.5f, 1e-6f);
            EXPECT_NEAR(entries[0]->stretch, 0.8f * x + 0.2f, 1e-6f);
            EXPECT_NEAR(entries[0]->secondStretch, std::pow(0.8f * (0.8f * x + 0.2f), 1.5f), 1e-6f);
            EXPECT_EQ(entries[0]->colour.x, entries[1]->colour.x);
        }
    }
    // At 0.5: alpha a x render alpha x 0.125.
    Ship* half = Spawn(vector3::zero, 0.5f, 0.0f);
    Selection one;
    one.push_back(half);
    glows->prepEngineGlows(one, -1);
    EXPECT_NEAR(glows->recorded()[0]->colour.w, settings.m_glowColour.w * 0.125f, 1e-6f);

    // Full thrust flickers, each glow on its own clock one apart: with the same random draw the
    // flicker of glow k is min + wave(frequency x (clock + k + 1)) x r x (max - min).
    trails->getGlowStatic()->m_flickerMin = 1.0f;
    trails->getGlowStatic()->m_flickerMax = 2.0f;
    Ship* full = Spawn(vector3::zero, 1.0f, 0.0f);
    Selection fullList;
    fullList.push_back(full);
    glows->update(0.37f);
    RandomStream& stream = engineTrailStream();
    uint32_t saved[5];
    stream.parametersGet(&saved[0], &saved[1], &saved[2], &saved[3], &saved[4]);
    glows->prepEngineGlows(fullList, -1);
    const auto flickering = glows->recorded();
    ASSERT_EQ(flickering.size(), 2u);
    stream.parametersSet(saved[0], saved[1], saved[2], saved[3], saved[4]);
    for (int k = 0; k < 2; ++k) {
        stream.hashRandom();
        const float r = randomUnit(stream.hashRandom());
        const float phase = 20.0f * (glows->clock() + static_cast<float>(k + 1));
        const float wave = (std::sin(phase) + std::sin(1.6742f * phase)) * 0.5f + 0.5f;
        const float flicker = wave * r + 1.0f;
        EXPECT_NEAR(flickering[k]->stretch, 0.8f * flicker + 0.2f, 2e-3f) << k;
    }
    trails->getGlowStatic()->m_flickerMin = 1.0f;
    trails->getGlowStatic()->m_flickerMax = 1.01f;
}

TEST_F(EngineShipTest, AHiddenShipOrOneWithoutTrailsHasNoGlowOrBurn)
{
    Ship* ship = Spawn(vector3::zero, 1.0f, 35.0f);
    ship->getEngineTrails()->getBurn(0)->m_intensity = 0.5f;
    Selection one;
    one.push_back(ship);
    ship->setHidden(true);
    EngineGlowManager::i()->prepEngineGlows(one, -1);
    EngineBurnManager::i()->prepEngineBurns(one);
    EXPECT_TRUE(EngineGlowManager::i()->recorded().empty());
    EXPECT_EQ(EngineBurnManager::i()->recordedCount(EngineBurnManager::kFlareRow), 0u);
    ship->setHidden(false);
    ship->getEngineTrails()->setTrailState(EngineTrailSystem::TS_Off);
    EngineGlowManager::i()->prepEngineGlows(one, -1);
    EngineBurnManager::i()->prepEngineBurns(one);
    EXPECT_TRUE(EngineGlowManager::i()->recorded().empty()) << "trails stopped";
    EXPECT_EQ(EngineBurnManager::i()->recordedCount(EngineBurnManager::kFlareRow), 0u);
}

}  // namespace
