// The billboard renderer without a device: where a billboard faces and how it turns and scales
// (checked against the properties a camera-facing basis must have, not against the formula), the
// turn over drawn time, and its save (full saves only, the turn continuing from the saved values).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SaveGameData.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;

void ExpectNear(const vector3& got, const vector3& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

struct PlacementCase {
    const char* name;
    vector3 camera, direction, up, position;
    float rotation, size, grow;
    // The expected rows: right, up, forward (unit, before scaling), and the scale.
    vector3 right, upRow, forward;
    float scale;
};

TEST(BillboardRenderTest, TheBillboardFacesAwayFromTheCameraTurnsAboutThatAxisAndScales)
{
    const PlacementCase cases[] = {
        // At the camera there is no way to face: z.
        {"at the camera", vector3(5, 6, 7), vector3(1, 0, 0), vector3(0, 1, 0), vector3(5, 6, 7), 0.0f, 1.0f, 0.0f,
         vector3(0, -1, 0), vector3(1, 0, 0), vector3(0, 0, 1), 1.0f},
        // Off to the side of the view direction: right = direction × forward.
        {"to the side", vector3(0, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), vector3(100, 0, 0), 0.0f, 1.0f, 0.0f,
         vector3(0, 1, 0), vector3(0, 0, 1), vector3(1, 0, 0), 1.0f},
        // Straight ahead the view direction gives no side: the camera's up does, so up stays up.
        {"straight ahead", vector3(0, 0, 0), vector3(0, 0, -1), vector3(0, 1, 0), vector3(0, 0, -100), 0.0f, 1.0f,
         0.0f, vector3(-1, 0, 0), vector3(0, 1, 0), vector3(0, 0, -1), 1.0f},
        // A quarter turn: right becomes the old up, up the old left.
        {"quarter turn", vector3(0, 0, 0), vector3(0, 0, -1), vector3(0, 1, 0), vector3(0, 0, -100), kPi / 2, 1.0f,
         0.0f, vector3(0, 1, 0), vector3(1, 0, 0), vector3(0, 0, -1), 1.0f},
        // Size 2 grown by half: three times.
        {"grown", vector3(0, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), vector3(100, 0, 0), 0.0f, 2.0f, 0.5f,
         vector3(0, 1, 0), vector3(0, 0, 1), vector3(1, 0, 0), 3.0f},
        // Grow −1 scales it to nothing, wherever it is.
        {"shrunk away", vector3(0, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), vector3(100, 0, 0), 0.3f, 500.0f,
         -1.0f, vector3(0, 0, 0), vector3(0, 0, 0), vector3(0, 0, 0), 0.0f},
    };
    for (const PlacementCase& c : cases) {
        const matrix4 m = BillboardRender::Placement(c.camera, c.direction, c.up, c.position, c.rotation, c.size, c.grow);
        ExpectNear(m.GetRow(3), c.position, std::string(c.name) + ": placed at its position");
        if (c.scale == 0.0f) {
            for (int row = 0; row < 3; ++row)
                ExpectNear(m.GetRow(row), vector3(0, 0, 0), std::string(c.name) + ": nothing left");
            continue;
        }
        const vector3 right = m.GetRow(0) / c.scale;
        const vector3 up = m.GetRow(1) / c.scale;
        const vector3 forward = m.GetRow(2) / c.scale;
        // Any camera-facing basis: unit, square, right-handed, forward along the sight line.
        EXPECT_NEAR(right.length(), 1.0f, 1e-5f) << c.name;
        EXPECT_NEAR(up.length(), 1.0f, 1e-5f) << c.name;
        EXPECT_NEAR(dot(right, up), 0.0f, 1e-5f) << c.name;
        ExpectNear(cross(right, up), forward, std::string(c.name) + ": right × up = forward");
        const vector3 sight = c.position - c.camera;
        if (sight.length() > 0.0f)
            ExpectNear(forward, sight / sight.length(), std::string(c.name) + ": faces along the sight line");
        ExpectNear(forward, c.forward, std::string(c.name) + ": forward");
        ExpectNear(right, c.right, std::string(c.name) + ": right");
        ExpectNear(up, c.upRow, std::string(c.name) + ": up");
    }
}

TEST(BillboardRenderTest, ItTurnsBySpinTimesTheDistortedStepAndNotAtAllWithoutSpin)
{
    struct Case {
        float spin;
        bool paused;
        float timeDistortion, realTimeDistortion, frame;
        float turned;
    };
    const Case cases[] = {
        {0.0f, false, 1.0f, 1.0f, 0.5f, 0.0f},   // no spin: never turns
        {0.5f, false, 1.0f, 1.0f, 0.1f, 0.05f},  // plain
        {0.5f, true, 1.0f, 1.0f, 0.1f, 0.0f},    // paused: the drawn time stands still
        {0.5f, false, 2.0f, 0.5f, 0.1f, 0.05f},  // both distortions
        {-1.0f, false, 3.0f, 1.0f, 0.1f, -0.3f}, // spins the other way, three times as fast
    };
    const bool paused = Interpolator::m_bPaused;
    const float distortion = Interpolator::m_timeDistortion;
    const float realTime = Interpolator::m_realTimeDistortion;
    for (const Case& c : cases) {
        Interpolator::m_bPaused = c.paused;
        Interpolator::m_timeDistortion = c.timeDistortion;
        Interpolator::m_realTimeDistortion = c.realTimeDistortion;
        BillboardRender billboard;
        billboard.m_spin = c.spin;
        billboard.m_rotation = 1.0f;
        billboard.advance(Interpolator::distortedStep(c.frame));
        EXPECT_NEAR(billboard.m_rotation, 1.0f + c.turned, 1e-6f) << c.spin << " " << c.paused;
    }
    Interpolator::m_bPaused = paused;
    Interpolator::m_timeDistortion = distortion;
    Interpolator::m_realTimeDistortion = realTime;
}

TEST(BillboardRenderTest, RenderWithoutAHierarchyStillTurnsAndPlaces)
{
    BillboardRender billboard;
    MeshRenderProxy proxy;
    proxy.cameraPosition = vector3(0, 0, 0);
    billboard.m_rotation = 0.25f;
    billboard.Render(proxy, vector4(1, 1, 1, 1), vector4(0, 0, 0, 0), nullptr, vector3(0, 0, 40), 10.0f, 0.0f,
                     nullptr);
    ExpectNear(billboard.lastPlacement.GetRow(3), vector3(0, 0, 40), "placed");
    EXPECT_NEAR(billboard.lastPlacement.GetRow(2).length(), 10.0f, 1e-4f) << "sized by its size";
    EXPECT_EQ(proxy.hierarchiesDrawn, 0u);
}

class BillboardSaveTest : public ::testing::Test {
protected:
    std::string Save(BillboardRender& billboard, SaveType type)
    {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        data.beginSaving(type);
        EXPECT_TRUE(data.createIDMap(type));
        EXPECT_TRUE(data.saveObjectDatabase(type));
        EXPECT_TRUE(billboard.save(&data, type));
        data.endSaving();
        return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
    }
    // Restores into `into` from the bytes.
    bool Restore(const std::string& bytes, BillboardRender& into)
    {
        const std::string path = dir / "billboard.sav";
        QvTest::WriteFile(path, bytes);
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        return load.restoreIDMap() && load.loadObjectDatabase() && into.restore(&load);
    }
    QvTest::TempDir dir;
};

TEST_F(BillboardSaveTest, AFullSaveKeepsPhaseRotationAndSpinAndTheTurnGoesOnFromThem)
{
    BillboardRender billboard;
    billboard.m_phase = 1.5f;
    billboard.m_rotation = 0.75f;
    billboard.m_spin = -0.125f;
    billboard.m_orbitPeriod = 9.0f;
    const std::string bytes = Save(billboard, SaveType_Full);
    EXPECT_NE(bytes.find("BillboardRender"), std::string::npos) << "under its token";
    BillboardRender back;
    ASSERT_TRUE(Restore(bytes, back));
    EXPECT_EQ(back.m_phase, 1.5f);
    EXPECT_EQ(back.m_rotation, 0.75f);
    EXPECT_EQ(back.m_spin, -0.125f);
    EXPECT_EQ(back.m_orbitPeriod, 0.0f) << "the two further floats are not saved";
    billboard.advance(2.0f);
    back.advance(2.0f);
    EXPECT_EQ(back.m_rotation, billboard.m_rotation) << "the restored turn continues as the saved one";
    EXPECT_EQ(back.m_rotation, 0.5f);
}

TEST_F(BillboardSaveTest, ADeterministicSaveSkipsItAndADeterministicRestoreLeavesItAlone)
{
    BillboardRender billboard;
    billboard.m_rotation = 0.75f;
    billboard.m_spin = 2.0f;
    BillboardRender nothing;
    const std::string withBillboard = Save(billboard, SaveType_Deterministic);
    EXPECT_EQ(withBillboard.find("BillboardRender"), std::string::npos) << "nothing written";
    EXPECT_EQ(withBillboard, Save(nothing, SaveType_Deterministic)) << "the same bytes as any other billboard";
    BillboardRender kept;
    kept.m_rotation = -3.0f;
    kept.m_spin = 0.5f;
    ASSERT_TRUE(Restore(withBillboard, kept));
    EXPECT_EQ(kept.m_rotation, -3.0f);
    EXPECT_EQ(kept.m_spin, 0.5f);
    EXPECT_FALSE(kept.isDeterministic());
    EXPECT_STREQ(kept.saveToken(), "BillboardRender");
}

}  // namespace
