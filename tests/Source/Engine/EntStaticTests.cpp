// Static data records: defaults, the registry key, the level of detail; the random streams that
// records and objects use. (The name identifiers are tested with the rendering core.)
#include <gtest/gtest.h>

#include <cfloat>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Render/GL/gfxIdent.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

class EntStaticTest : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so the records are closed while
    // the kit's definitions are still in force. Closing them also keeps a record edited by one
    // test from reaching the next.
    void TearDown() override { staticClose(); }

    // The types here have no data folder: their definitions are the kit's.
    SimKit::KitDefinitionsScope m_definitions;
};

}  // namespace

TEST_F(EntStaticTest, ShipAndSubSystemNamesFoldOthersDoNot)
{
    struct Case {
        EntType type;
        const char* lower;
        const char* upper;
        bool same;
        const char* key;
    };
    // The key column belongs to the lower-case spelling. Ships and subsystems are folded to upper
    // case before the key is built, so both spellings reach one record; the other kinds keep the
    // case they were given and yield two.
    const Case cases[] = {
        {EntType::Ship, "hgn_scout", "HGN_SCOUT", true, "Ship\\HGN_SCOUT"},
        {EntType::SubSystem, "hgn_c_engine", "HGN_C_ENGINE", true, "SubSystem\\HGN_C_ENGINE"},
        {EntType::Volume, "zone", "ZONE", false, "Volume\\zone"},
        {EntType::Asteroid, "asteroid_3", "ASTEROID_3", false, "Resource\\Asteroid\\asteroid_3"},
        {EntType::WeaponFire, "kinetic", "KINETIC", false, "Scripts\\WeaponFire\\kinetic"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(staticKey(c.type, c.lower), c.key) << entTypeName(c.type);
        EntStatic* a = staticGet(c.type, c.lower, false);
        EntStatic* b = staticGet(c.type, c.upper, false);
        ASSERT_NE(a, nullptr);
        // Compares addresses, not contents: two records with equal defaults would still count as
        // different.
        EXPECT_EQ(a == b, c.same) << entTypeName(c.type);
        EXPECT_EQ(a->type, c.type);
    }
    // The stored name is the folded one, although the first request for this record used lower
    // case.
    EXPECT_EQ(staticGet(EntType::Ship, "hgn_scout", false)->name, "HGN_SCOUT");
}

TEST_F(EntStaticTest, RecordsStartWithTheirDefaults)
{
    const EntStatic* r = staticGet(EntType::Volume, "defaults", false);
    EXPECT_EQ(r->maxhealth, 1000.0f);
    EXPECT_EQ(r->deadEntFadeTime, 1.0f);
    EXPECT_EQ(r->relativeMoveFactor, 2.0f);
    EXPECT_EQ(r->minLOD, 0.1f);
    EXPECT_EQ(r->detailLevel, 0.5f);
    EXPECT_EQ(r->TODistanceFade2, 20000.0f);
    EXPECT_EQ(r->mouseOverMinFadeSize, FLT_MAX);
    EXPECT_EQ(r->meshRenderLimit, 1000.0f);
    EXPECT_EQ(r->dotRenderLimit, 10.0f);
    EXPECT_EQ(r->selectionPriority, 50.0f);
    EXPECT_TRUE(r->hasIcon);
    EXPECT_EQ(r->selectionLimit, FLT_MAX);
    EXPECT_EQ(r->substitutionIndex, -1);
    EXPECT_EQ(r->AttackFamily, -1);
    EXPECT_EQ(r->ArmourFamily, -1);
    EXPECT_EQ(r->pixelSize, 2.0f);
    EXPECT_EQ(r->SMFadeDistance, 50000.0f);
    EXPECT_EQ(r->battleScarBudgetLow, -1);
    EXPECT_EQ(r->SMHighlightDistMax, 1000000.0f);
    EXPECT_EQ(r->canBlink, true);
    EXPECT_EQ(r->definitionName, "defaults");
    EXPECT_EQ(r->nameIdentifier, GFX_identGenStr("defaults", true));
    // A waypoint's record carries a bounding radius of its own kind without any definition setting
    // it.
    EXPECT_EQ(staticGet(EntType::Waypoint, "wp", false)->boundingSphere.Radius, 400.0f);
    // The cast checks that a ship's record is really built as the rigid body type, which is where
    // mass lives. With no named times entered, "Big" falls back to the general die time, 0 by
    // default.
    const auto* rigid = dynamic_cast<const EntRigidBodyStatic*>(staticGet(EntType::Ship, "kit", false));
    ASSERT_NE(rigid, nullptr);
    EXPECT_EQ(rigid->mass, 10.0f);
    EXPECT_EQ(rigid->getEntDieTime("Big"), 0.0f);
}

TEST_F(EntStaticTest, DieTimesOfNamedDeaths)
{
    EntStatic* r = staticGet(EntType::Ship, "dying", false);
    r->entDieTime = 2.0f;
    // A named time wins only on an exact entry. "Fizzle" has none and a null name asks for none,
    // so both give the general 2 seconds.
    r->specialDieTimes["Explode"] = 5.0f;
    EXPECT_EQ(r->getEntDieTime(nullptr), 2.0f);
    EXPECT_EQ(r->getEntDieTime("Explode"), 5.0f);
    EXPECT_EQ(r->getEntDieTime("Fizzle"), 2.0f);
}

TEST_F(EntStaticTest, LevelOfDetailMovesUpAndDownWithHysteresis)
{
    EntStatic* r = staticGet(EntType::Volume, "lod", false);
    // Has to come before the distances are filled in: with empty lists even a current level of 3
    // drops to 0.
    EXPECT_EQ(r->computeLOD(99999.0f, 3), 0u) << "no distances: level 0";
    r->upLOD = {1000.0f, 3000.0f};
    r->downLOD = {800.0f, 2500.0f};
    struct Case {
        float distance;
        uint32_t current, expected;
    };
    // Level i is left upwards once the distance reaches upLOD[i], and level i + 1 is left
    // downwards below downLOD[i]. At 900 neither applies, so level 1 stays. One call may climb
    // several levels (3500 from 0 gives 2), and exactly 1000 already counts as reached.
    const Case cases[] = {
        {1200, 0, 1}, {900, 1, 1}, {700, 1, 0}, {3500, 0, 2}, {2600, 2, 2}, {2400, 2, 1}, {999, 0, 0}, {1000, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r->computeLOD(c.distance, c.current), c.expected) << c.distance << " from " << c.current;
    // At distance 10 the normal rule would give level 0 for both calls, so the 1 obtained with a
    // forced 2 shows that the override is in effect.
    gbForceLOD = true;
    gForcedLOD = 2;
    EXPECT_EQ(r->computeLOD(10.0f, 0), 1u);
    gForcedLOD = 0;
    EXPECT_EQ(r->computeLOD(10.0f, 1), 0u);
    // The force switch is a global and would bend every later level of detail in the process if
    // left on.
    gbForceLOD = false;
}

TEST(RandomStreamTest, DefaultStateGivesTheKnownFirstValues)
{
    RandomStream stream(true);
    EXPECT_EQ(stream.hashRandom(), 0x716F8F25u);
    EXPECT_EQ(stream.hashRandom(), 0xC83F5CCCu);
    EXPECT_EQ(stream.hashRandom(), 0xA74AA605u);
    // After the reset the stream starts its sequence over, which the repeat of the first value
    // shows.
    stream.parametersReset();
    EXPECT_EQ(stream.hashRandom(), 0x716F8F25u);

    GameRandomStreams streams;
    // One seed goes to all streams, yet each keeps its own position: drawing from stream 0 does
    // not advance the others, so each first draw equals stream 0's.
    streams.setAllSeeds(1234);
    const uint32_t first = streams.stream(0).hashRandom();
    for (int i = 1; i < GameRandomStreams::kStreamCount; ++i)
        EXPECT_EQ(streams.stream(i).hashRandom(), first) << i;
    // Indices 11 and 12 lie on either side of a border between deterministic and other streams;
    // moving a stream across it changes what this test sees.
    EXPECT_TRUE(streams.stream(11).isDeterministic());
    EXPECT_FALSE(streams.stream(12).isDeterministic());
}
