// Pebbles on a real device (llvmpipe through the engine's window): a kit world's pebbles of a type
// whose mesh is the project's model tool's box, each deciding renderThisFrame and handing its mesh
// to the ship proxy through its own render update, drawn by the ship pass's drawing of one sub-view
// and read back through the display's pixel read against a reference image (each channel within 8,
// at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites it). A culled pebble and
// one beyond its type's mesh range draw no mesh. Any GL error fails.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/GL/GLModelKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLPebbles : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

// The view's visuals, which give each object made meanwhile an instance of its type's mesh, for the
// guard's life; declared before the world, so that its pebbles release their instances through them.
struct ViewVisuals {
    ViewVisuals() { SimView::installVisuals(); }
    ~ViewVisuals() { SimView::uninstall(); }
};

// The pebble type's model becomes the box read by the model kit for the guard's life.
struct BoxPebbleType {
    EntStatic* type;
    HierarchyStatic* ownHierarchy;
    BoxPebbleType(EntStatic* record, ModelKit::Model& box) : type(record), ownHierarchy(record->model->hierarchy)
    {
        type->model->hierarchy = &box.tree;
        type->model->mesh = box.mesh.get();
        type->meshRenderLimit = 600.0f;
        type->dotRenderLimit = 5000.0f;
    }
    ~BoxPebbleType()
    {
        type->model->hierarchy = ownHierarchy;
        type->model->mesh = nullptr;
    }
};

TEST_F(GLPebbles, APebbleFieldDrawnThroughTheShipPass)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    ModelKit::Model box(PMXWrite::WriteModel(PMXWrite::BoxModel(vector3(8, 5, 7), false, false)), "pebble.pmx");
    ASSERT_EQ(box.result, 0);
    ASSERT_NE(box.mesh, nullptr);
    ViewVisuals visuals;
    SimKit::World world;
    BoxPebbleType type(SimKit::plainRecord(EntType::Pebble, "kit_rock", 1.0f, vector3(8, 5, 7)), box);
    const vector3 eye(0, 60, 160);

    // A three by three field, a row of each colour; the middle one culled, and a tenth beyond the
    // type's mesh range.
    struct Rock {
        vector3 at;
        bool culled;
    };
    std::vector<Rock> rocks;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rocks.push_back({vector3(-40.0f + 40.0f * column, 0.0f, -40.0f + 40.0f * row), row == 1 && column == 1});
    rocks.push_back({vector3(0, 0, -700), false});
    const vector4 colours[3] = {vector4(0.9f, 0.4f, 0.2f, 1.0f), vector4(0.3f, 0.8f, 0.3f, 1.0f),
                                vector4(0.4f, 0.5f, 1.0f, 1.0f)};
    std::vector<Pebble*> pebbles;
    for (size_t i = 0; i < rocks.size(); ++i) {
        Pebble* pebble = SpawnPebble("kit_rock", rocks[i].at);
        ASSERT_NE(pebble, nullptr);
        ASSERT_NE(pebble->getMeshInstance(), nullptr);
        pebble->setDistanceToCamera((rocks[i].at - eye).length());
        pebble->setLocalFlag(Ent::LF_OutOfView, rocks[i].culled);
        pebble->setViewMask(rocks[i].culled ? 0u : 1u);
        const float alpha[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        pebble->getMeshInstance()->setSurfParam(nullptr, "ENT_alpha", DT_Float, alpha, sizeof(alpha));
        pebble->getMeshInstance()->setSurfParam(nullptr, "ship_teamColour", DT_Float, &colours[i % 9 / 3].x, 16);
        pebbles.push_back(pebble);
    }
    const float light[4] = {-0.4f, -0.7f, -0.5f, 0.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("keyLightDir", false), DT_Float, light, 16));
    const float ambient[4] = {0.45f, 0.45f, 0.45f, 1.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("ambientColour", false), DT_Float, ambient, 16));

    ShipRenderProxy proxy;
    std::vector<bool> meshDrawn;
    int groups = 0;
    Frame frame;
    frame.clear = vector4(0.03f, 0.03f, 0.08f, 1.0f);
    frame.scene = [&] {
        FrameKit::CameraAt(eye);
        proxy.startProxy();
        proxy.cameraPosition = eye;
        meshDrawn.clear();
        uint32_t order = 0;
        for (Pebble* pebble : pebbles) {
            const bool drawn = pebble->renderThisFrame();
            meshDrawn.push_back(drawn);
            if (!drawn)
                continue;
            pebble->getRenderWorkspace().drawOrder = order++;
            proxy.setWorkspace(&pebble->getRenderWorkspace());
            pebble->renderUpdateWS(0.0f, proxy, 0);
            proxy.setWorkspace(nullptr);
        }
        proxy.sortLists();
        EntParamsCache entParams;
        groups = renderShipsDrawCollected(proxy, 1, entParams);
    };
    frame.Run();
    ASSERT_EQ(meshDrawn.size(), 10u);
    for (size_t i = 0; i < meshDrawn.size(); ++i)
        EXPECT_EQ(meshDrawn[i], i != 4 && i != 9) << "pebble " << i;
    EXPECT_EQ(proxy.opaque().size(), 8u) << "one opaque record per drawn pebble";
    EXPECT_EQ(groups, 8);
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           FrameKit::Reference("pebbles_drawn.png")),
              "");
}

}  // namespace
