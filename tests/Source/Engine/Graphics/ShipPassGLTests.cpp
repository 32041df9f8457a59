// The ship pass on a real device (llvmpipe through the engine's window): two box hulls from the
// project's model tool collected by the ship proxy and drawn by the pass's drawing of one sub-view,
// a translucent one in front of an opaque one, against a reference image (each channel within 8,
// at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites it). The translucent hull
// lays its depth first, so only its nearest faces blend over the opaque one. Any GL error fails.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Source/Engine/Graphics/shipRender.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/GL/GLModelKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLShipPass : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

// A box hull (half extents 20, 10, 40) at a place, drawn at a fade through its own workspace.
struct Hull {
    std::unique_ptr<ModelKit::Model> model;
    HierarchyDynamic dynamic;
    MeshInstance* instance = nullptr;
    MeshRenderWorkspace workspace;
    matrix4 world = matrix4::ident;

    void Make(const vector3& at, float fade, uint32_t order, const vector4& colour)
    {
        model = std::make_unique<ModelKit::Model>(PMXWrite::WriteModel(PMXWrite::BoxModel(vector3(20, 10, 40), false, false)),
                                                  "hull.pmx");
        ASSERT_EQ(model->result, 0);
        instance = MeshInstance::create();
        instance->attachMesh(model->mesh.get());
        dynamic.mirrorStatic(&model->tree);
        world.PutVector3InRow(3, at);
        workspace.alpha = 1.0f;
        workspace.fade = fade;
        workspace.subviewMask = 1;
        workspace.drawOrder = order;
        const float alpha[4] = {fade, fade, fade, 1.0f};
        instance->setSurfParam(nullptr, "ENT_alpha", DT_Float, alpha, sizeof(alpha));
        instance->setSurfParam(nullptr, "ship_teamColour", DT_Float, &colour.x, 16);
    }
    ~Hull()
    {
        if (instance != nullptr)
            instance->release();
    }
};

using FrameKit::CameraAt;

TEST_F(GLShipPass, ATranslucentShipInFrontBlendsOverAnOpaqueOne)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    Hull back, front;
    // A red hull behind, a green one half through in front: where they overlap the red shows
    // through the green.
    ASSERT_NO_FATAL_FAILURE(back.Make(vector3(-15, 0, -50), 1.0f, 0, vector4(1.0f, 0.2f, 0.2f, 1.0f)));
    ASSERT_NO_FATAL_FAILURE(front.Make(vector3(15, 5, 30), 0.5f, 1, vector4(0.2f, 1.0f, 0.2f, 1.0f)));
    const float light[4] = {-0.4f, -0.5f, -0.75f, 0.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("keyLightDir", false), DT_Float, light, 16));
    const float ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("ambientColour", false), DT_Float, ambient, 16));
    ShipRenderProxy proxy;
    int drawn = 0;
    Frame frame;
    frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
    frame.scene = [&] {
        CameraAt(vector3(60, 35, 140));
        proxy.startProxy();
        // The front hull first: the sorts, not the order of hand-over, decide the drawing.
        for (Hull* hull : {&front, &back}) {
            hull->workspace.depth = hull == &front ? 100.0f : 200.0f;
            proxy.setWorkspace(&hull->workspace);
            hull->dynamic.render(hull->world, proxy, hull->instance, 0, 1);
        }
        proxy.sortLists();
        EntParamsCache entParams;
        drawn = renderShipsDrawCollected(proxy, 1, entParams);
    };
    frame.Run();
    EXPECT_EQ(proxy.opaque().size(), 1u) << "the back hull";
    EXPECT_EQ(proxy.translucent().size(), 1u) << "the front hull";
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           FrameKit::Reference("ship_pass_translucent.png")),
              "");
}

}  // namespace
