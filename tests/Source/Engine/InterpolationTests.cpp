// Render interpolation: the clock between simulation steps and drawn frames, and the blending of
// an object's last two transforms.
#include <gtest/gtest.h>

#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SaveGameData.h"
#include "tests/Support/Sim/SimKit.h"

using SimKit::World;

namespace {

class InterpolationTest : public ::testing::Test {
protected:
    void SetUp() override { Interpolator::reset(); }
    void TearDown() override { Interpolator::reset(); }
};

}  // namespace

TEST_F(InterpolationTest, TheClockTable)
{
    struct Op {
        char kind;  // 's' step, 'f' frame
        float length;
    };
    struct Case {
        const char* what;
        std::vector<Op> ops;
        float renderTime, fraction;
    };
    const Case cases[] = {
        {"two steps without a frame: the fraction spans both", {{'s', 0.05f}, {'s', 0.05f}, {'f', 0.05f}}, 0.05f, 0.5f},
        {"a frame longer than the step", {{'s', 0.05f}, {'f', 0.2f}}, 0.05f, 1.0f},
        {"a frame within the step", {{'s', 0.05f}, {'f', 0.02f}}, 0.02f, 0.4f},
        // The frames had shown 0.05 of a step of 0.05; the next step of 0.04 starts at 0 (the
        // fraction is the last frame's until the next frame).
        {"frames ahead of the step", {{'s', 0.05f}, {'f', 0.05f}, {'s', 0.04f}}, 0.0f, 1.0f},
        // An early step starts at 0.95 * (0.02 - 0.05) = -0.0285; a 0.01 frame leaves -0.0185.
        {"an early step", {{'s', 0.05f}, {'f', 0.02f}, {'s', 0.05f}, {'f', 0.01f}}, -0.0185f, 0.0f},
    };
    for (const Case& c : cases) {
        Interpolator::reset();
        for (const Op& op : c.ops) {
            if (op.kind == 's')
                Interpolator::nextSimulateFrame(op.length);
            else
                Interpolator::nextRenderFrame(op.length);
        }
        EXPECT_NEAR(Interpolator::m_renderTime, c.renderTime, 1e-7) << c.what;
        EXPECT_NEAR(Interpolator::m_simulationFraction, c.fraction, 1e-6) << c.what;
    }
    // The time distortion scales the frames' advance.
    Interpolator::reset();
    Interpolator::m_timeDistortion = 0.5f;
    Interpolator::nextSimulateFrame(0.05f);
    Interpolator::nextRenderFrame(0.04f);
    EXPECT_FLOAT_EQ(Interpolator::m_renderTime, 0.02f);
    EXPECT_FLOAT_EQ(Interpolator::m_realRenderTime, 0.02f);
    EXPECT_FLOAT_EQ(Interpolator::m_lastTime, 0.04f);
}

TEST_F(InterpolationTest, ObjectsBlendNearbyAndJumpFarAway)
{
    World world;
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3(0, 0, 0));
    InterpolEntData& data = ship->getInterpolData();
    ship->setPosition(vector3(100, 0, 0));
    Interpolator::nextSimulateFrame(0.05f);
    Interpolator::nextRenderFrame(0.025f);  // half way into the step
    ASSERT_FLOAT_EQ(Interpolator::m_simulationFraction, 0.5f);

    data.update(true, 1.0e6f);
    EXPECT_EQ(data.getInterpolPosition(), vector3(50, 0, 0));
    EXPECT_FALSE(data.isBrandNew());
    EXPECT_TRUE(data.isCloseEnough());

    InterpolEntData& far = SimKit::spawnShip(0, vector3(0, 0, 0))->getInterpolData();
    far.getParent()->setPosition(vector3(100, 0, 0));
    Interpolator::nextSimulateFrame(0.05f);
    Interpolator::nextRenderFrame(0.025f);
    far.update(true, 2.26e8f);  // beyond 15000 units
    EXPECT_EQ(far.getInterpolPosition(), vector3(100, 0, 0));
    EXPECT_FALSE(far.isCloseEnough());

    // Placed: drawn at the new place at once, whatever the fraction.
    data.resetTransform(vector3(-7, 0, 0), matrix3::ident);
    EXPECT_EQ(data.getInterpolPosition(), vector3(-7, 0, 0));
    EXPECT_EQ(data.getOldSimulationTime(), Interpolator::m_totalTime);
    EXPECT_EQ(data.getOldCoordSys(), quat::identity);
}

TEST_F(InterpolationTest, OrientationsBlendOnTheShorterArc)
{
    World world;
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3::zero);
    InterpolEntData& data = ship->getInterpolData();
    data.update(true, 0.0f);  // comes near: both orientations taken now
    matrix3 quarter;
    quarter.MakeRotateY(1.5707964f);
    ship->setCoordSys(quarter);
    Interpolator::nextSimulateFrame(0.05f);
    Interpolator::nextRenderFrame(0.025f);
    data.update(true, 0.0f);
    matrix3 eighth;
    quat(quat::identity, quat::FromMatrix3(quarter), 0.5f).ToMatrix3(eighth);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(data.getInterpolCoordSys().m[i], eighth.m[i], 1e-6) << i;
    // The conversion is the inverse of the matrix of a quaternion.
    matrix3 back;
    quat::FromMatrix3(quarter).ToMatrix3(back);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(back.m[i], quarter.m[i], 1e-6) << i;
}

TEST_F(InterpolationTest, TheClockIsSavedWithFullSavesOnly)
{
    intStartup();
    Interpolator::nextSimulateFrame(0.05f);
    Interpolator::nextRenderFrame(0.01f);
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        ASSERT_TRUE(intSave(&data, type));
        const std::string bytes(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
        EXPECT_EQ(bytes.find("Interpolator:") != std::string::npos, type == SaveType_Full) << type;
        if (type == SaveType_Full) {
            data.getStream()->setCursorPos(0);
            Interpolator::reset();
            ASSERT_TRUE(Interpolator::instance()->restore(&data));
            EXPECT_EQ(Interpolator::m_totalTime, 0.05f);
            EXPECT_EQ(Interpolator::m_nRenderedFrames, 1);
            EXPECT_EQ(Interpolator::m_renderTime, 0.01f);
        }
    }
    intShutdown();
}
