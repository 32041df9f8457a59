// The legacy automatic level of detail: its tuning and target frame time by the two detail
// options, the debug text, and the alphas a ship's mesh and greebles are drawn with (cloaked,
// greebles off, faded by distance), over a ship type read from its definition file.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"

namespace {

// Checks AutoLOD against one ship type whose fade distances the fixture fixes, so that an expected
// alpha or level can be worked out by hand. The fixture builds the type from a written definition
// with both detail options on; the tests then change options, scale or distance and read the
// results back. The options, and the object AutoLOD::Pass() returns, are shared state: TearDown
// puts the options back, while the level test restores the pass itself. An AutoLOD takes its
// settings from the options as it is constructed, so a test must set the options before it builds
// one.
class LegacyAutoLOD : public ::testing::Test {
protected:
    LegacyDefinitionKit::ShipDefinitions definitions;
    ShipStatic* type = nullptr;

    void SetUp() override
    {
        // Started first and shut down last, so the ids outlast the type and the ships made in
        // between.
        EntID::Initialize();
        ASSERT_TRUE(definitions.ready());
        definitions.ship("Probe");
        // The cast gives null both when no type was found and when it is of another kind; the
        // assertion stops the test before type is written through.
        type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Probe", false));
        ASSERT_NE(type, nullptr);
        // Greebles fully drawn to 100, gone from 300.
        type->greeblesStartFade = 100.0f;
        // The fade between the two distances is linear: at 200 the alpha is (300 - 200) / (300 -
        // 100) = 0.5, which the tests below rely on.
        type->greeblesOff = 300.0f;
        AutoLODOption::SetGreebleEnable(true);
        AutoLODOption::SetScalingEnable(true);
    }
    void TearDown() override
    {
        // The options are static, and two of the tables end on a row with greebles off, so both
        // are switched on again for the next test.
        AutoLODOption::SetGreebleEnable(true);
        AutoLODOption::SetScalingEnable(true);
        staticClose();
        EntID::Shutdown();
    }
};

TEST_F(LegacyAutoLOD, TuningAndTargetFollowTheOptions)
{
    struct Case {
        const char* name;
        bool scaling, greebles;
        float target, rate;
    };
    // With scaling on, the two numbers agree: 1/15 of a second a frame is 15 frames a second. With
    // it off, the target is FLT_MAX, which no frame time can exceed, and the rate is 0. The
    // greeble option changes neither.
    const Case cases[] = {
        {"scaling on", true, true, 1.0f / 15.0f, 15.0f},
        {"scaling off", false, true, FLT_MAX, 0.0f},
        {"greebles off", true, false, 1.0f / 15.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoLODOption::SetScalingEnable(c.scaling);
        AutoLODOption::SetGreebleEnable(c.greebles);
        const AutoLOD lod;
        EXPECT_EQ(lod.scale, 1.0f) << "nothing moves the scale";
        EXPECT_FLOAT_EQ(lod.targetFrameTime, c.target);
        EXPECT_EQ(lod.state.desiredRate, c.rate);
        EXPECT_EQ(lod.allowGreebles, c.greebles);
        EXPECT_TRUE(lod.enabled);
        // The tuning table's defaults where the tuning file has none.
        EXPECT_FLOAT_EQ(lod.scaleDelta, 0.08f);
        EXPECT_FLOAT_EQ(lod.minScaleFactor, 1.0f);
        EXPECT_FLOAT_EQ(lod.maxScaleFactor, 50.0f);
        EXPECT_FLOAT_EQ(lod.increaseDelta, 0.01f);
        EXPECT_FLOAT_EQ(lod.decreaseDelta, 0.005f);
        EXPECT_FLOAT_EQ(lod.renderTimeDelta, 0.33f);
        EXPECT_EQ(lod.sampleWindow, 4);
        EXPECT_EQ(lod.timerResolution, 2);
    }
}

TEST_F(LegacyAutoLOD, TheDebugTextCarriesTheScaleTimeAndState)
{
    AutoLOD lod;
    lod.renderTime = 0.25f;
    char text[256];
    lod.GetDebugString(text, sizeof text);
    EXPECT_STREQ(text, "  scale(1.00000), rendertime(0.25000), Zone = Z_Min, State = S_Stable, minAccum = 0, maxAccum = 0");
    char small[8];
    lod.GetDebugString(small, sizeof small);
    // Eight bytes hold seven characters and the terminator, so a length of 7 also shows that the
    // cut text was ended inside the buffer.
    EXPECT_EQ(std::strlen(small), 7u) << "cut to the buffer";
    // A null buffer with a non-zero size must be tolerated; the check is that the call returns.
    lod.GetDebugString(nullptr, 10);
}

TEST_F(LegacyAutoLOD, AlphasOfMeshAndGreeblesByCloakDistanceAndOptions)
{
    struct Case {
        const char* name;
        bool greebles;
        bool cloaked;
        float meshAlpha;
        float distance;
        float expectMesh, expectGreeble;
    };
    // The greeble alpha is the smaller of the mesh alpha and the distance alpha, not their
    // product: cloaked at 200 it is min(0.2, 0.5) = 0.2, where a product would give 0.1. With
    // greebles off it is 0 whatever the rest.
    const Case cases[] = {
        {"near, full", true, false, 1.0f, 50.0f, 1.0f, 1.0f},
        {"half faded by distance", true, false, 1.0f, 200.0f, 1.0f, 0.5f},
        {"beyond the greebles", true, false, 1.0f, 400.0f, 1.0f, 0.0f},
        {"cloaked at full alpha", true, true, 1.0f, 50.0f, 0.2f, 0.2f},
        {"cloaked and half faded", true, true, 1.0f, 200.0f, 0.2f, 0.2f},
        {"the mesh fading bounds the greebles", true, false, 0.3f, 50.0f, 0.3f, 0.3f},
        {"greebles off, near", false, false, 1.0f, 50.0f, 1.0f, 0.0f},
        {"greebles off, cloaked", false, true, 1.0f, 50.0f, 0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoLODOption::SetGreebleEnable(c.greebles);
        const AutoLOD lod;
        // A new ship for each row, so a cloak or mesh alpha set in one row cannot reach the next.
        Ship ship("Probe", nullptr);
        ship.setMeshAlpha(c.meshAlpha);
        if (c.cloaked)
            ship.getVisibility().cloakByPlayer(0, 1.0f);
        // Both start outside the alpha range, so a value the call leaves unwritten cannot pass for
        // a result.
        float mesh = -1.0f, greeble = -1.0f;
        lod.GetRenderAlphas(ship, c.distance, mesh, greeble);
        EXPECT_FLOAT_EQ(mesh, c.expectMesh);
        EXPECT_FLOAT_EQ(greeble, c.expectGreeble);
        EXPECT_LE(greeble, mesh);
    }
}

TEST_F(LegacyAutoLOD, TheScaleStretchesTheGreebleDistanceOnlyWhileEnabled)
{
    AutoLOD lod;
    lod.scale = 2.0f;
    Ship ship("Probe", nullptr);
    float mesh = 0.0f, greeble = 0.0f;
    lod.GetRenderAlphas(ship, 100.0f, mesh, greeble);
    EXPECT_FLOAT_EQ(greeble, 0.5f) << "100 at scale 2 is 200";
    // The scale stays 2 but is now ignored: a plain 100 is where the fade only begins, so the
    // greebles are still full.
    lod.enabled = false;
    lod.GetRenderAlphas(ship, 100.0f, mesh, greeble);
    EXPECT_FLOAT_EQ(greeble, 1.0f);
}

TEST_F(LegacyAutoLOD, TheLevelChangesAtDistancesThePassesScaleStretchesWhileEnabled)
{
    // Up to level 1 from 200, to level 2 from 400; back down below 150 and 350.
    type->upLOD = {200.0f, 400.0f};
    type->downLOD = {150.0f, 350.0f};
    Ship ship("Probe", nullptr);
    // GetLOD is static and works from this shared object, so the rows must change it in place; a
    // local AutoLOD would have no effect.
    AutoLOD& pass = AutoLOD::Pass();
    // The checks in the loop are EXPECT_, which carry on after a failure, so the copy is put back
    // at the end even when a row fails.
    const AutoLOD saved = pass;
    struct Case {
        const char* name;
        float scale;
        bool enabled;
        float distance;
        uint32_t current, level;
    };
    // The current level decides which distances matter. From level 2, a distance of 100 is below
    // both 350 and 150, so one call drops two levels; at scale 2 it counts as 200, which is below
    // 350 but not 150, and the drop stops at level 1.
    const Case cases[] = {
        {"plain: below the first step", 1.0f, true, 150.0f, 0, 0},
        {"plain: past the first step", 1.0f, true, 250.0f, 0, 1},
        {"scale 2: 150 counts as 300", 2.0f, true, 150.0f, 0, 1},
        {"scale 2: 250 counts as 500", 2.0f, true, 250.0f, 0, 2},
        {"scale 2, not enabled: the plain distance", 2.0f, false, 250.0f, 0, 1},
        {"plain: 100 from level 2 drops to 0", 1.0f, true, 100.0f, 2, 0},
        {"scale 2: 100 counts as 200, down to level 1 only", 2.0f, true, 100.0f, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pass.scale = c.scale;
        pass.enabled = c.enabled;
        EXPECT_EQ(AutoLOD::GetLOD(ship, c.distance, c.current), c.level);
    }
    pass = saved;
}

}  // namespace
