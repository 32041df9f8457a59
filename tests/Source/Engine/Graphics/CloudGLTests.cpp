// Clouds on a real device (llvmpipe through the engine's window): a charged dust cloud (its
// colour towards the charged colour, its glow added) in front of a half-faded nebula, each a
// billboard of the project's model tool's cloud square drawn by the billboard renderer through
// the clouds' surface, read back through the display's pixel read against a reference image (each
// channel within 8, at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites it). A
// cloud grown by −1 draws nothing. Any GL error fails.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxNamedFloats.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/GL/GLModelKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLClouds : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

// The primary camera's records as the billboards read them: at `eye`, looking down -z, up +y.
void PrimaryCamera(const vector3& eye)
{
    Camera::m_primaryCam.eye = eye;
    Camera::m_primaryCam.direction = vector3(0, 0, -1);
    Camera::m_primaryCam.up = vector3(0, 1, 0);
    FrameKit::CameraAt(eye);
}

struct Instance {
    MeshInstance* instance = MeshInstance::create();
    explicit Instance(Mesh* mesh) { instance->attachMesh(mesh); }
    ~Instance() { instance->release(); }
};

TEST_F(GLClouds, AChargedDustCloudBeforeAFadingNebula)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    ModelKit::Model model(PMXWrite::WriteModel(PMXWrite::CloudModel(1.0f)), "cloud.pmx");
    ASSERT_EQ(model.result, 0);
    ASSERT_NE(model.mesh, nullptr);
    Instance dust(model.mesh.get());
    Instance nebula(model.mesh.get());
    Instance gone(model.mesh.get());
    ASSERT_FALSE(dust.instance->getSurfaceInstances().empty()) << "the cloud square's surface is the clouds' one";
    const float ambient[4] = {0.3f, 0.3f, 0.4f, 1.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("ambientColour", false), DT_Float, ambient, 16));
    BillboardRender dustBoard, nebulaBoard, goneBoard;
    nebulaBoard.m_rotation = 0.6f;
    dustBoard.m_rotation = -0.3f;
    // A dust cloud half charged: its grey-brown colour half way to a blue charged colour, the glow
    // at 0.8 of a pale violet; a nebula faded to half (colour and alpha × 0.5).
    const vector4 dustColour(0.5f * 0.6f + 0.5f * 0.3f, 0.5f * 0.5f + 0.5f * 0.5f, 0.5f * 0.4f + 0.5f * 1.0f, 0.9f);
    const vector4 glow(0.8f * 0.7f, 0.8f * 0.6f, 0.8f * 1.0f, 0.8f);
    const vector4 nebulaColour(0.9f * 0.5f, 0.3f * 0.5f, 0.8f * 0.5f, 1.0f * 0.5f);
    Frame frame;
    frame.clear = vector4(0.02f, 0.02f, 0.06f, 1.0f);
    frame.scene = [&] {
        const vector3 eye(0, 0, 400);
        PrimaryCamera(eye);
        MeshRenderProxy proxy;
        proxy.cameraPosition = eye;
        // Farther first, as the cloud pass sorts them.
        nebulaBoard.Render(proxy, nebulaColour, vector4(0, 0, 0, 0), &model.tree, vector3(60, 20, -200), 220.0f, 0.0f,
                           nebula.instance);
        dustBoard.Render(proxy, dustColour, glow, &model.tree, vector3(-70, -20, 0), 130.0f, 0.0f, dust.instance);
        goneBoard.Render(proxy, vector4(1, 1, 1, 1), vector4(1, 1, 1, 1), &model.tree, vector3(120, -80, 50), 300.0f,
                         -1.0f, gone.instance);
    };
    frame.Run();
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           FrameKit::Reference("clouds_billboards.png")),
              "");
}

// The scene's "ambientColour" as the shaders read it.
vector4 SceneAmbient()
{
    float value[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    namedData query;
    GFX_namedDataPointFloats(query, "ambientColour", value);
    std::vector<namedData*> set{&query};
    GFX_globalGetData(&set);
    return vector4(value[0], value[1], value[2], value[3]);
}

// A level's ambient overrides hold while the cloud pass draws each kind: dust clouds and clouds
// take the dust-cloud one, nebulae the nebula one, a kind without an override the scene's own;
// the scene's value comes back when the pass ends.
TEST_F(GLClouds, TheLevelsAmbientOverridesHoldForTheirKindDuringThePass)
{
    GLWindow window(64, 48);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const float scene[4] = {0.2f, 0.25f, 0.3f, 1.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("ambientColour", false), DT_Float, scene, 16));
    const vector4 sceneAmbient(0.2f, 0.25f, 0.3f, 1.0f);
    const vector4 dust(1.0f, 0.5f, 0.0f, 1.0f), nebula(0.0f, 0.3f, 1.0f, 1.0f);
    struct Case {
        bool dustOverride, nebulaOverride;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        DustCloud::SetAmbientOverride(c.dustOverride, dust);
        Nebula::SetAmbientOverride(c.nebulaOverride, nebula);
        {
            CloudAmbient ambient;
            ambient.use(CloudAmbient::kDust);
            EXPECT_EQ(SceneAmbient(), c.dustOverride ? dust : sceneAmbient);
            ambient.use(CloudAmbient::kNebula);
            EXPECT_EQ(SceneAmbient(), c.nebulaOverride ? nebula : sceneAmbient);
            ambient.use(CloudAmbient::kDust);
            EXPECT_EQ(SceneAmbient(), c.dustOverride ? dust : sceneAmbient);
        }
        EXPECT_EQ(SceneAmbient(), sceneAmbient) << "the scene's ambient after the pass";
    }
    DustCloud::SetAmbientOverride(false, vector4(0, 0, 0, 0));
    Nebula::SetAmbientOverride(false, vector4(0, 0, 0, 0));
}

}  // namespace
