// The legacy billboards and the team colours a persistent fleet brings: the billboard's matrix
// (the camera's axes turned in their plane, scaled, placed), its orbit by the render clock, the
// spin a drawn frame adds (stopped while paused, the orbit going on), the period and radius its
// owner gives; the persistent-handle base of the team-colour registry and the handles it adjusts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BillboardDraws.h"
#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Task.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace legacy_billboards {
namespace {

class NullProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

// A camera whose axes the test gives.
class AxesCamera : public Camera {
public:
    AxesCamera(const vector3& right, const vector3& up, const vector3& normal) : m_right(right), m_up(up), m_normal(normal) {}
    void getRightVector(vector3& out) const override { out = m_right; }
    void getUpVector(vector3& out) const override { out = m_up; }
    void getNormalVector(vector3& out) const override { out = m_normal; }

private:
    vector3 m_right, m_up, m_normal;
};

void ExpectRow(const matrix4& m, int row, const vector3& want, const std::string& what)
{
    EXPECT_NEAR(m.m[4 * row + 0], want.x, 1e-4f) << what << ", row " << row;
    EXPECT_NEAR(m.m[4 * row + 1], want.y, 1e-4f) << what << ", row " << row;
    EXPECT_NEAR(m.m[4 * row + 2], want.z, 1e-4f) << what << ", row " << row;
}

// The clocks the drawing reads, put back after each test.
class LegacyBillboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved[0] = Interpolator::m_timeDistortion;
        saved[1] = Interpolator::m_realTimeDistortion;
        saved[2] = Interpolator::m_oldTime;
        saved[3] = Interpolator::m_renderTime;
        savedPaused = Interpolator::m_bPaused;
        billboardFacingCamera(nullptr);
        billboardDraws().clear();
    }
    void TearDown() override
    {
        Interpolator::m_timeDistortion = saved[0];
        Interpolator::m_realTimeDistortion = saved[1];
        Interpolator::m_oldTime = saved[2];
        Interpolator::m_renderTime = saved[3];
        Interpolator::m_bPaused = savedPaused;
        billboardFacingCamera(nullptr);
        billboardDraws().clear();
    }

    // Draws the billboard once from a frame task asking for `frameTime` seconds, as the game frame
    // does; the frame time the task was given.
    static float DrawFrame(BillboardRender& billboard, const vector3& position, float frameTime)
    {
        struct Draw : Task {
            BillboardRender* billboard = nullptr;
            vector3 position;
            NullProxy proxy;
            float step = -1.0f;
            int taskFunction(float) override
            {
                step = taskDeltaTimeElapsed();
                billboard->Render(proxy, vector4(1, 1, 1, 1), vector4(0, 0, 0, 0), nullptr, position, 50.0f, 0.0f, nullptr);
                return 0;
            }
        };
        EXPECT_TRUE(taskStartup());
        const float before = taskSetFixedTimeElapsed(frameTime);
        Draw draw;
        draw.billboard = &billboard;
        draw.position = position;
        draw.startTask("billboard", 0.0f, TaskOncePerFrame);
        taskDispatch();
        draw.stopTask();
        taskSetFixedTimeElapsed(before);
        taskShutdown();
        return draw.step;
    }

    float saved[4] = {};
    bool savedPaused = false;
};

TEST_F(LegacyBillboard, ItsMatrixIsTheCamerasAxesTurnedInTheirPlaneScaledAndPlaced)
{
    const vector3 right(0.0f, 0.0f, -1.0f), up(0.0f, 1.0f, 0.0f), normal(1.0f, 0.0f, 0.0f);
    const AxesCamera turned(right, up, normal);
    struct Case {
        const char* what;
        const Camera* camera;
        float rotation, size, grow;
    };
    const float quarter = 1.5707963f;
    const Case cases[] = {
        {"world axes, unturned", nullptr, 0.0f, 1.0f, 0.0f},
        {"world axes, a quarter turn", nullptr, quarter, 1.0f, 0.0f},
        {"world axes, size 40", nullptr, 0.3f, 40.0f, 0.0f},
        {"grow 1 doubles the size", nullptr, 0.0f, 40.0f, 1.0f},
        {"a camera's axes", &turned, 0.0f, 2.0f, 0.0f},
        {"a camera's axes turned back", &turned, -0.7f, 3.0f, 0.5f},
    };
    const vector3 at(5.0f, -6.0f, 7.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        billboardFacingCamera(c.camera);
        const vector3 r = c.camera != nullptr ? right : vector3(1, 0, 0);
        const vector3 u = c.camera != nullptr ? up : vector3(0, 1, 0);
        const vector3 n = c.camera != nullptr ? normal : vector3(0, 0, 1);
        const float k = (c.grow + 1.0f) * c.size;
        const float cs = std::cos(c.rotation), sn = std::sin(c.rotation);
        const matrix4 m = BillboardRender::Placement(vector3::zero, vector3::zero, vector3::zero, at, c.rotation, c.size, c.grow);
        ExpectRow(m, 0, (r * cs + u * sn) * k, c.what);
        ExpectRow(m, 1, (u * cs - r * sn) * k, c.what);
        ExpectRow(m, 2, n * k, c.what);
        ExpectRow(m, 3, at, c.what);
        EXPECT_EQ(m.m[15], 1.0f);
    }
}

TEST_F(LegacyBillboard, ItCirclesItsPositionByTheRenderClockOnlyWithAPositivePeriod)
{
    struct Case {
        float period, radius, phase, time;
        vector3 offset;
    };
    const Case cases[] = {
        {4.0f, 20.0f, 0.0f, 0.0f, {20.0f, 0.0f, 0.0f}},
        {4.0f, 20.0f, 0.5f, 2.0f, {20.0f * std::cos(1.0f), 20.0f * std::sin(1.0f), 0.0f}},
        {2.0f, 10.0f, 1.5707963f, 0.0f, {0.0f, 10.0f, 0.0f}},
        {3.0f, 20.0f, 0.0f, 300.0f, {20.0f * std::cos(100.0f), 20.0f * std::sin(100.0f), 0.0f}},
        {0.0f, 20.0f, 0.5f, 2.0f, {0.0f, 0.0f, 0.0f}},
        {-3.0f, 20.0f, 0.5f, 2.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << ", time " << c.time);
        BillboardRender billboard(c.period, c.radius);
        EXPECT_EQ(billboard.m_orbitPeriod, c.period) << "the owner's period is kept";
        EXPECT_EQ(billboard.m_orbitRadius, c.radius);
        billboard.m_phase = c.phase;
        const vector3 offset = billboardOrbitOffset(billboard, c.time);
        EXPECT_NEAR(offset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(offset.y, c.offset.y, 1e-3f);
        EXPECT_EQ(offset.z, 0.0f);
    }
}

// A drawn frame: the spin it adds and where the billboard is drawn.
TEST_F(LegacyBillboard, AFrameSpinsItByTheDistortedFrameTimeUnlessPausedAndTheOrbitGoesOn)
{
    struct Case {
        const char* what;
        float spin, distortion, realTime;
        bool paused;
        float period;
        float turn;  // the rotation a frame of 1 s adds
    };
    const Case cases[] = {
        {"plain", 0.5f, 1.0f, 1.0f, false, 4.0f, 0.5f},
        {"game time at double speed", 0.5f, 2.0f, 1.0f, false, 4.0f, 0.5f * 2.0f},
        {"real time slowed", -0.5f, 1.0f, 0.5f, false, 4.0f, -0.5f * 0.5f},
        {"no spin never turns", 0.0f, 2.0f, 3.0f, false, 4.0f, 0.0f},
        {"paused stops the turn", 0.5f, 1.0f, 1.0f, true, 4.0f, 0.0f},
        {"no orbit", 0.5f, 1.0f, 1.0f, false, 0.0f, 0.5f},
        {"paused without orbit", 0.5f, 1.0f, 1.0f, true, -1.0f, 0.0f},
    };
    const vector3 at(100.0f, 200.0f, 300.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Interpolator::m_timeDistortion = c.distortion;
        Interpolator::m_realTimeDistortion = c.realTime;
        Interpolator::m_bPaused = c.paused;
        Interpolator::m_oldTime = 10.0f;
        Interpolator::m_renderTime = 0.04f;
        BillboardRender billboard(c.period, 20.0f);
        billboard.m_spin = c.spin;
        billboard.m_rotation = 0.25f;
        billboard.m_phase = 0.125f;
        const float step = DrawFrame(billboard, at, 0.25f);
        ASSERT_GT(step, 0.0f) << "the frame ran";
        EXPECT_NEAR(billboard.m_rotation, 0.25f + c.turn * step, 1e-6f);
        // The orbit follows the render clock, paused or not.
        const vector3 offset = c.period > 0.0f ? vector3(20.0f * std::cos(10.04f / c.period + 0.125f),
                                                         20.0f * std::sin(10.04f / c.period + 0.125f), 0.0f)
                                               : vector3(0.0f, 0.0f, 0.0f);
        ExpectRow(billboard.lastPlacement, 3, at + offset, c.what);
        // The objects hand their camera distance in as the grow: the draw stays at its own size.
        EXPECT_NEAR(billboard.lastPlacement.GetRow(2).length(), 50.0f, 1e-3f);
        ASSERT_EQ(billboardDraws().size(), 1u);
        EXPECT_EQ(billboardDraws()[0].position.x, at.x) << "the list keeps the position handed in";
        billboardDraws().clear();
    }
}

// The registry's colours after a persistent fleet's table: how a saved handle maps.
class LegacyPersistentTeamColours : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TeamColourRegistry::Startup()); }
    void TearDown() override { TeamColourRegistry::Shutdown(); }

    static TeamColour Grey(float level)
    {
        TeamColour colour;
        colour.setTeamColours(vector4(level, level, level, 1.0f), colour.getTeamStripeColour());
        return colour;
    }
    // A fleet file's colours table with bases (r, 0, 0) for the given r, in order.
    static void LoadFleet(const std::vector<float>& reds, const char* extra = "")
    {
        std::string script = "TeamColours = {";
        for (float r : reds)
            script += "{ baseColour = {" + std::to_string(r) + ", 0, 0}, stripeColour = {0, " + std::to_string(r) +
                      ", 0} },";
        script += extra;
        script += "}";
        LuaConfig config("fleet");
        ASSERT_TRUE(config.RunString(script.c_str(), false));
        TeamColourRegistry::Instance()->LoadPersistentData(config);
    }
};

TEST_F(LegacyPersistentTeamColours, ASavedHandleMapsToTheColoursTheLastPersistentLoadAppended)
{
    TeamColourRegistry& registry = *TeamColourRegistry::Instance();
    EXPECT_EQ(registry.AdjustPersistentHandle(0), 0u) << "before any load the handles stand";
    for (float level : {0.1f, 0.2f, 0.3f})
        registry.AddTeamColour(Grey(level));

    LoadFleet({0.5f, 0.75f});
    ASSERT_EQ(registry.count(), 5u);
    EXPECT_EQ(registry.loadedCount(), 3u);
    struct Case {
        uint32_t saved;
        uint32_t handle;
        float red;
    };
    for (const Case& c : {Case{0, 3, 0.5f}, Case{1, 4, 0.75f}}) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(registry.AdjustPersistentHandle(c.saved), c.handle);
        EXPECT_FLOAT_EQ(registry.GetTeamColour(registry.AdjustPersistentHandle(c.saved)).getTeamBaseColour().x, c.red);
        EXPECT_FLOAT_EQ(registry.GetTeamColour(registry.AdjustPersistentHandle(c.saved)).getTeamStripeColour().y, c.red);
    }

    // A second fleet moves the base to its own first colour; entries that are no table are
    // passed over and a colour missing from an entry stays white.
    LoadFleet({0.25f}, "7, { stripeColour = {0, 0, 1} },");
    ASSERT_EQ(registry.count(), 7u);
    EXPECT_EQ(registry.AdjustPersistentHandle(0), 5u);
    EXPECT_FLOAT_EQ(registry.GetTeamColour(5).getTeamBaseColour().x, 0.25f);
    EXPECT_FLOAT_EQ(registry.GetTeamColour(6).getTeamBaseColour().x, 1.0f);
    EXPECT_FLOAT_EQ(registry.GetTeamColour(6).getTeamStripeColour().z, 1.0f);

    // A file without the table appends nothing and leaves the base.
    LuaConfig empty("fleet");
    registry.LoadPersistentData(empty);
    EXPECT_EQ(registry.count(), 7u);
    EXPECT_EQ(registry.AdjustPersistentHandle(0), 5u);
    registry.postRestore();
    EXPECT_EQ(registry.AdjustPersistentHandle(1), 6u) << "a restore changes no handle";
}

}  // namespace
}  // namespace legacy_billboards
