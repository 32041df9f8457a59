// The legacy fog manager without a device: the record and capability it hands the renderer table,
// the fog an object sees at a distance, and the interpolations both editions share.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/Graphics/FogManager.h"
#include "tests/Support/GL/RglKit.h"

namespace {

// The setFog hook in SetUp is a lambda without captures, so it reaches its store through this
// function's static. The list outlives each test, which is why SetUp empties it.
std::vector<FogParam>& SentFogs()
{
    static std::vector<FogParam> sent;
    return sent;
}

class LegacyFog : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        SentFogs().clear();
        table = RglKit::MakeTable();
        // The kit records numbers only; the fog record is kept whole here.
        table.setFog = [](const FogParam& fog) { SentFogs().push_back(fog); };
        // Releasing first makes i() hand out a fresh manager, so a type, a permission or a running
        // interpolation from an earlier test cannot carry over. The update count checked further
        // down also relies on this.
        FogManager::release();
        fog = FogManager::i();
    }
    void TearDown() override { FogManager::release(); }

    rndTable table{};
    FogManager* fog = nullptr;
};

TEST_F(LegacyFog, ApplyingSendsTheOwnRecordOnlyWhileOnWithAType)
{
    struct Case {
        const char* name;
        bool active;
        uint32_t type;
        bool capability;
        FogParam sent;
    };
    const FogParam own{FogManager::Linear, 100.0f, 900.0f, 0.5f, vector4(0.5f, 0.6f, 0.7f, 1.0f)};
    // What an unfogged case must send. Its start, end, density and colour all differ from the own
    // record, so leaked settings would show.
    const FogParam neutral{3329, 0.0f, 1.0f, 0.0f, vector4(0.0f, 0.0f, 0.0f, 0.0f)};
    const Case cases[] = {
        {"on and linear", true, FogManager::Linear, true, own},
        {"on and exponential", true, FogManager::Exponential, true,
         FogParam{FogManager::Exponential, 100.0f, 900.0f, 0.5f, own.colour}},
        {"on without a type", true, FogManager::None, false, neutral},
        {"off", false, FogManager::Linear, false, neutral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both recorders are emptied for each case, because the checks below expect exactly one
        // call of each kind per applyFog.
        RglKit::Calls().clear();
        SentFogs().clear();
        // The own values are set in the off cases too, so the neutral record has to come from
        // applyFog and not from the manager's fields.
        fog->setFogStart(own.start);
        fog->setFogEnd(own.end);
        fog->setFogDensity(own.density);
        fog->setFogColour(own.colour);
        fog->setFogType(c.type);
        fog->setFogActive(c.active);
        fog->applyFog(&table);
        const std::vector<std::vector<double>> caps = RglKit::CallsOf("setCap");
        ASSERT_EQ(caps.size(), 1u);
        // A recorded call is a row of its arguments: the capability's number, then 1 for on or 0
        // for off.
        EXPECT_EQ(caps[0], (std::vector<double>{23.0, c.capability ? 1.0 : 0.0}));
        ASSERT_EQ(SentFogs().size(), 1u);
        const FogParam& sent = SentFogs()[0];
        EXPECT_EQ(sent.type, c.sent.type);
        EXPECT_EQ(sent.start, c.sent.start);
        EXPECT_EQ(sent.end, c.sent.end);
        EXPECT_EQ(sent.density, c.sent.density);
        EXPECT_EQ(sent.colour.x, c.sent.colour.x);
        EXPECT_EQ(sent.colour.y, c.sent.colour.y);
        EXPECT_EQ(sent.colour.z, c.sent.colour.z);
        EXPECT_EQ(sent.colour.w, c.sent.colour.w);
    }
    // Without a table nothing is sent and nothing breaks.
    RglKit::Calls().clear();
    fog->applyFog(nullptr);
    EXPECT_TRUE(RglKit::Calls().empty());
}

TEST_F(LegacyFog, TheFogAtADistanceFollowsTheRangeAndTheDensity)
{
    struct Case {
        const char* name;
        bool active;
        uint32_t type;
        float start, end, distance;
        vector4 expected;
    };
    const vector4 colour(0.25f, 0.5f, 0.75f, 1.0f);
    // Unlike every computed result in the table, so an output left untouched can be told from one
    // written.
    const vector4 given(0.2f, 0.3f, 0.4f, 0.7f);
    // Linear fog keeps the colour's x, y and z and puts the amount in w: (distance - start) / (end
    // - start), held between 0 and the density. With density 0.5, distance 250 of 1000 gives 0.25,
    // not 0.125, so the density is a ceiling and not a factor; 750 gives 0.75, cut to 0.5. When
    // start equals end the division has no meaning, and the amount is 0 before that point and the
    // density past it.
    const Case cases[] = {
        {"off", false, FogManager::Linear, 0.0f, 1000.0f, 800.0f, vector4(1.0f, 1.0f, 1.0f, 0.0f)},
        {"before the start", true, FogManager::Linear, 200.0f, 1000.0f, 100.0f, vector4(0.25f, 0.5f, 0.75f, 0.0f)},
        {"a quarter in", true, FogManager::Linear, 0.0f, 1000.0f, 250.0f, vector4(0.25f, 0.5f, 0.75f, 0.25f)},
        {"the middle: the density caps it", true, FogManager::Linear, 0.0f, 1000.0f, 500.0f, vector4(0.25f, 0.5f, 0.75f, 0.5f)},
        {"three quarters: still the density", true, FogManager::Linear, 0.0f, 1000.0f, 750.0f, vector4(0.25f, 0.5f, 0.75f, 0.5f)},
        {"past the end", true, FogManager::Linear, 0.0f, 1000.0f, 5000.0f, vector4(0.25f, 0.5f, 0.75f, 0.5f)},
        {"a range of no length, before it", true, FogManager::Linear, 500.0f, 500.0f, 100.0f, vector4(0.25f, 0.5f, 0.75f, 0.0f)},
        {"a range of no length, past it", true, FogManager::Linear, 500.0f, 500.0f, 900.0f, vector4(0.25f, 0.5f, 0.75f, 0.5f)},
        {"exponential leaves what was given", true, FogManager::Exponential, 0.0f, 1000.0f, 500.0f, given},
        {"squared exponential leaves what was given", true, FogManager::ExponentialSquared, 0.0f, 1000.0f, 500.0f, given},
    };
    fog->setFogDensity(0.5f);
    fog->setFogColour(colour);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fog->setFogActive(c.active);
        fog->setFogType(c.type);
        fog->setFogStart(c.start);
        fog->setFogEnd(c.end);
        vector4 out = given;
        vector4& back = fog->evalFog(out, c.distance);
        // The result is written into the argument, and the returned reference is that same object.
        EXPECT_EQ(&back, &out);
        EXPECT_FLOAT_EQ(out.x, c.expected.x);
        EXPECT_FLOAT_EQ(out.y, c.expected.y);
        EXPECT_FLOAT_EQ(out.z, c.expected.z);
        EXPECT_FLOAT_EQ(out.w, c.expected.w);
    }
}

TEST_F(LegacyFog, SwitchingOnIsRefusedWhileFogMayNotBe)
{
    EXPECT_TRUE(fog->canActivate());
    // Both setters return the value held before the call, not whether it succeeded: false here
    // means the fog was off, and the next line shows it is now on.
    EXPECT_FALSE(fog->setFogActive(true));
    EXPECT_TRUE(fog->isActive());
    EXPECT_TRUE(fog->setFogCanActivate(false));
    // True shows the fog was still on: withdrawing the permission does not switch off fog already
    // running.
    EXPECT_TRUE(fog->setFogActive(false));
    EXPECT_FALSE(fog->setFogActive(true));
    EXPECT_FALSE(fog->isActive());
    // Switching off is always allowed.
    fog->setFogCanActivate(true);
    fog->setFogActive(true);
    fog->setFogCanActivate(false);
    EXPECT_TRUE(fog->setFogActive(false));
    EXPECT_FALSE(fog->isActive());
}

TEST_F(LegacyFog, InterpolationsLandOnTheirTargetsAndEnd)
{
    fog->setFogStart(0.0f);
    fog->setFogEnd(1000.0f);
    fog->setFogDensity(0.0f);
    // The arguments are the field, the duration in the units updateFog takes, and the target.
    fog->addInterpolator(FogEnd, 2.0f, 3000.0f);
    fog->addInterpolator(FogDensity, 1.0f, 0.5f);
    // No duration: at once, with nothing left to run.
    fog->addInterpolator(FogRed, 0.0f, 0.75f);
    EXPECT_EQ(fog->colour().x, 0.75f);
    EXPECT_EQ(fog->interpolatorCount(), 2u);
    fog->updateFog(0.5f);
    // After 0.5 of 2 the end has gone a quarter of the way from 1000 to 3000, and the density half
    // of the way from 0 to 0.5.
    EXPECT_FLOAT_EQ(fog->end(), 1500.0f);
    EXPECT_FLOAT_EQ(fog->density(), 0.25f);
    fog->updateFog(0.75f);
    // The elapsed time is now 1.25, past the density's duration of 1: it stops exactly on its
    // target and its interpolator is dropped, while the end's runs on.
    EXPECT_FLOAT_EQ(fog->density(), 0.5f);
    EXPECT_EQ(fog->interpolatorCount(), 1u);
    fog->updateFog(5.0f);
    EXPECT_FLOAT_EQ(fog->end(), 3000.0f);
    EXPECT_EQ(fog->interpolatorCount(), 0u);
    EXPECT_EQ(fog->m_updates, 3u);
}

TEST_F(LegacyFog, TheStartUpEntryMakesAndDropsTheManager)
{
    // This leaves the fixture's fog pointer stale, so the rest of the test uses only the free
    // functions.
    FogManager::release();
    EXPECT_TRUE(fogManagerStartup());
    EXPECT_TRUE(fogManagerShutdown());
    // With no manager left to drop the answer is false, and TearDown's release then also runs
    // without one.
    EXPECT_FALSE(fogManagerShutdown());
}

}  // namespace
