// Clouds and pebbles: the cloud's bounding radius and drawing range, the pebbles' hidden
// arrangement (its guard and the 97 of 98 or more), and that neither reaches the simulation: a
// game with them saves and plays as one without them. And the environment types whose scripts
// fail: traced, no object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

using SimKit::World;

namespace {

// Spawns clouds and pebbles in small worlds, asks them for their size, range and places, and then
// plays the same game with and without them to compare digests and saves. A type has to be
// registered in the current world before anything of it can be spawned, which is what CloudType
// does for clouds. The switch for the pebble arrangement is set outside any world and holds from
// one world to the next, so the pebble test sets it before each group of plays.
EntStatic* CloudType(const char* name, const vector3& sphereCentre, float sphereRadius, float renderLimit)
{
    EntStatic* type = SimKit::plainRecord(EntType::Cloud, name, 1.0f);
    type->model->boundingSphere.Center = sphereCentre;
    type->model->boundingSphere.Radius = sphereRadius;
    type->meshRenderLimit = renderLimit;
    return type;
}

}  // namespace

TEST(CloudTest, TheBoundingRadiusScalesTheMeshSphereAndTheRangeHoldsOnlyOutsideTheSensorsView)
{
    World world;
    // The mesh sphere is off centre by 3, so a sphere around the object's own position has to
    // reach 3 + 4 = 7 to enclose it. Leaving out the offset would give 8 after scaling, not 14.
    CloudType("kit_cloud", vector3(3, 0, 0), 4.0f, 5000.0f);
    Cloud* cloud = Cloud::Spawn("kit_cloud", vector3(10, 20, 30), vector4(1, 0, 0, 0.5f), 90.0f, 2.0f);
    ASSERT_NE(cloud, nullptr);
    EXPECT_FLOAT_EQ(cloud->getBoundingSphere().Radius, 14.0f) << "2 × (3 + 4)";
    EXPECT_EQ(cloud->getPosition(), vector3(10, 20, 30));
    // Spawn was given 90 degrees; the billboard keeps radians with the opposite sign.
    EXPECT_FLOAT_EQ(cloud->billboard().m_rotation, -3.14159265f / 2.0f);
    EXPECT_FALSE(cloud->isDeterministic());
    struct Case {
        bool culled;
        bool sensors;
        float distance;
        bool drawn;
    };
    // With a limit of 5000, 4000 is drawn and 6000 is not, unless the sensors view lifts the
    // limit. Being culled wins over everything, even at a distance of 10 in the sensors view.
    const Case cases[] = {{false, false, 4000.0f, true}, {false, false, 6000.0f, false}, {false, true, 6000.0f, true},
                          {true, true, 10.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(cloud->shouldDraw(c.culled, c.sensors, c.distance), c.drawn) << c.distance << " " << c.sensors;
}

TEST(EnvironmentTypeTest, ATypeScriptThatFailsIsTracedAndMakesNoObject)
{
    struct Case {
        EntType type;
        const char* message;
        // A plain function pointer, so the lambdas below capture nothing, and their stated return
        // type brings the different Spawn results down to one.
        Ent* (*spawn)(const char* type);
    };
    const Case cases[] = {
        {EntType::DustCloud, "DUSTCLOUD ERROR: Could not load DustCloud kit_no_such_type",
         [](const char* type) -> Ent* {
             return DustCloud::Spawn("haze", type, vector3::zero, vector3::zero, vector4(1, 1, 1, 1), 0, 10, 0, true,
                                     false);
         }},
        {EntType::Nebula, "NEBULA ERROR: could not load data for kit_no_such_type",
         [](const char* type) -> Ent* {
             return Nebula::Spawn("veil", type, vector3::zero, vector4(1, 1, 1, 1), 0, 10, 0, false);
         }},
        {EntType::Cloud, "CLOUD ERROR: Could not load non deterministic cloud kit_no_such_type",
         [](const char* type) -> Ent* { return Cloud::Spawn(type, vector3::zero, vector4(1, 1, 1, 1), 0, 10); }},
        {EntType::Pebble, "PEBBLE ERROR, could not load data for kit_no_such_type",
         [](const char* type) -> Ent* { return SpawnPebble(type, vector3::zero); }},
    };
    for (const Case& c : cases) {
        World world;
        // Has to be in place before the spawn, whose failed load may be reported as fatal.
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(c.spawn("kit_no_such_type"), nullptr) << c.message;
        EXPECT_TRUE(diagnostics.contains(c.message)) << c.message;
        // A null result alone would not show that no half-made object was left awake in the
        // universe.
        EXPECT_EQ(universe->getAwakeEntsOfType(c.type).count(), 0u) << c.message;
    }
    // The group managers are reached through static calls and not through a world, so they are
    // shut down here and not left to later tests.
    DustCloudGroupManager::shutdown();
    NebulaGroupManager::shutdown();
}

TEST(PebbleTest, TheArrangementNeedsItsGuardAndMovesExactly97Of98OrMore)
{
    struct Case {
        int pebbles;
        bool moved;
    };
    // The picture has 97 places, yet exactly 97 pebbles stay put; the arrangement starts at 98.
    // Pebbles beyond the 97th keep their places, so 130 leave 33 unmoved.
    const Case cases[] = {{97, false}, {98, true}, {130, true}};
    // Returns nothing and answers through references, because ASSERT_NE may only be used in a
    // function returning void.
    auto play = [](int count, bool& placed, int& moved) {
        World world;
        SimKit::plainRecord(EntType::Pebble, "kit_pebble", 1.0f);
        // Every pebble starts at height 7 and the picture lies at height 0, so the height alone
        // tells which ones were moved.
        for (int i = 0; i < count; ++i)
            ASSERT_NE(SpawnPebble("kit_pebble", vector3(1000.0f + i, 7.0f, 0.0f)), nullptr);
        DistributePebbles();
        Selection& pebbles = universe->getAwakeEntsOfType(EntType::Pebble);
        moved = 0;
        for (uint32_t i = 0; i < pebbles.count(); ++i)
            moved += pebbles[i]->getPosition().y == 0.0f ? 1 : 0;
        // The count is tested first, so that pebble 96 is not read when there are fewer than 97.
        placed = pebbles.count() >= 97 && pebbles[0]->getPosition() == vector3(0, 0, -40) &&
                 pebbles[96]->getPosition() == vector3(480, 0, 0);
    };
    // Not enabled: any other value leaves the level's places.
    for (int guard : {0, 4095, 4097, -4096}) {
        EnablePebbleDistribution(guard);
        bool placed = false;
        int moved = 0;
        // 120 pebbles would be enough for the picture, so the guard alone can be what keeps them
        // in place.
        play(120, placed, moved);
        EXPECT_EQ(moved, 0) << guard;
    }
    EnablePebbleDistribution(kPebbleDistributionGuard);
    ASSERT_TRUE(pebbleDistributionEnabled());
    for (const Case& c : cases) {
        bool placed = false;
        int moved = 0;
        play(c.pebbles, placed, moved);
        EXPECT_EQ(moved, c.moved ? 97 : 0) << c.pebbles;
        EXPECT_EQ(placed, c.moved) << c.pebbles;
    }
    // The picture: on the 10-unit grid, five dots high, each place once.
    for (int i = 0; i < 97; ++i) {
        // A row is x, height and z. The bounds allow 49 columns by 5 rows, 245 grid places, of
        // which 97 are used.
        const float* row = kPebblePositions[i];
        EXPECT_EQ(row[1], 0.0f);
        EXPECT_TRUE(row[0] >= 0 && row[0] <= 480 && row[2] >= 0 && row[2] <= 40) << i;
        // Neither remainder is negative for coordinates within the bounds, so the sum is 0 only
        // when both are multiples of 10.
        EXPECT_EQ(static_cast<int>(row[0]) % 10 + static_cast<int>(row[2]) % 10, 0) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(row[0] == kPebblePositions[j][0] && row[2] == kPebblePositions[j][2]) << i << " " << j;
    }
}

TEST(CloudPebbleSaveTest, CloudsAndPebblesChangeNeitherTheSaveNorThePlay)
{
    std::string saves[2];
    std::vector<uint64_t> digests[2];
    for (int with = 0; with < 2; ++with) {
        // A new game for each pass, so that both start alike and the clouds and pebbles are the
        // one difference.
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        SimKit::spawnShip(0, vector3(0, 0, 0), vector3(5, 0, 0));
        SimKit::spawnShip(1, vector3(500, 0, 0), vector3(-5, 0, 0));
        if (with == 1) {
            CloudType("kit_cloud", vector3::zero, 1.0f, 5000.0f);
            SimKit::plainRecord(EntType::Pebble, "kit_pebble", 1.0f);
            // Pebbles run along x and clouds along y from the origin, where the first ship starts
            // and flies toward +x. Any effect on it would show in the digests.
            for (int i = 0; i < 20; ++i) {
                ASSERT_NE(SpawnPebble("kit_pebble", vector3(10.0f * i, 0, 0)), nullptr);
                ASSERT_NE(Cloud::Spawn("kit_cloud", vector3(0, 10.0f * i, 0), vector4(1, 1, 1, 1), 0.0f, 100.0f),
                          nullptr);
            }
        }
        digests[with] = app.frameDigests(30);
        // Saved after the 30 frames, so the comparison covers the state the play led to and not
        // just the start.
        saves[with] = SimKit::saveRunningGame(SaveType_Deterministic);
    }
    EXPECT_EQ(digests[1], digests[0]);
    // Two failed, empty saves would also be equal.
    EXPECT_FALSE(saves[0].empty());
    EXPECT_EQ(saves[1], saves[0]);
}
