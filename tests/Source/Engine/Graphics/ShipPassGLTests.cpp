// The ship pass on a real device (llvmpipe through the engine's window): box hulls from the
// project's model tool collected by the ship proxy and drawn by the pass's drawing of one sub-view,
// read back through the display's pixel read (the screenshots' path) against reference images (each
// channel within 8, at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites them):
// a translucent one in front of an opaque one (the translucent hull lays its depth first, so only
// its nearest faces blend over the opaque one), and two hulls casting shadows through the
// shadow-map atlas, the upper one darkening the lower; a hull lit by the light record a beam effect
// exposes, against the same hull unlit. Any GL error fails.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxTexture.h"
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
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n"
                  "#def CFG_Shadow_Quality 3\n#def CFG_Shadow_Size 0\n");
    }
};

// The model tool's box with a normal per face (its corners shared by no two faces), so that the
// key light shades it and its shadows show.
PMXWrite::Model LitBox(const vector3& half)
{
    PMXWrite::Model model = PMXWrite::BoxModel(half, false, false);
    PMXWrite::TriangleGroup& group = model.meshes[0].levels[0].groups[0];
    const std::vector<vector3> corners = group.positions;
    const std::vector<uint16_t> indices = group.indices;
    group.flags = 0x1 | 0x2;
    group.positions.clear();
    group.indices.clear();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const vector3 a = corners[indices[i]], b = corners[indices[i + 1]], c = corners[indices[i + 2]];
        vector3 n = cross(b - a, c - a);
        n = n * (1.0f / n.length());
        for (const vector3& p : {a, b, c}) {
            group.indices.push_back(static_cast<uint16_t>(group.positions.size()));
            group.positions.push_back(p);
            group.normals.push_back(n);
        }
    }
    return model;
}

// A box hull (half extents 20, 10, 40) at a place, drawn at a fade through its own workspace.
struct Hull {
    std::unique_ptr<ModelKit::Model> model;
    HierarchyDynamic dynamic;
    MeshInstance* instance = nullptr;
    MeshRenderWorkspace workspace;
    matrix4 world = matrix4::ident;

    void Make(const vector3& at, float fade, uint32_t order, const vector4& colour, bool lit = false)
    {
        const vector3 half(20, 10, 40);
        model = std::make_unique<ModelKit::Model>(
            PMXWrite::WriteModel(lit ? LitBox(half) : PMXWrite::BoxModel(half, false, false)), "hull.pmx");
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

// The key light travelling along `direction` (its shading and its shadows) over an ambient of 0.3.
void KeyLight(const vector3& direction)
{
    const float light[4] = {direction.x, direction.y, direction.z, 0.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("keyLightDir", false), DT_Float, light, 16));
    const float ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("ambientColour", false), DT_Float, ambient, 16));
    SetShadowLight(0, direction);
    SetShadowLight(1, vector3::zero);
}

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

// Two grey hulls, one above the other, lit from above and a little aside, drawn once with shadows
// off and once with both casting in the key light's slot (shadow quality 3: two slots, the ships'
// type casting in the key light's). Their slots overlap in the light's space, so they share one
// tile of the atlas; the upper hull's shadow darkens the lower hull's deck and nothing grows
// brighter.
TEST_F(GLShipPass, TwoHullsCastShadowsThroughTheAtlas)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    Hull upper, lower;
    const vector4 grey(0.6f, 0.6f, 0.6f, 1.0f);
    ASSERT_NO_FATAL_FAILURE(upper.Make(vector3(10, 45, -10), 1.0f, 0, grey, true));
    ASSERT_NO_FATAL_FAILURE(lower.Make(vector3(0, -15, 0), 1.0f, 1, grey, true));
    const vector3 light(0.25f, -1.0f, 0.15f);
    ShipRenderProxy proxy;
    std::vector<MeshRenderWorkspace*> casters;
    ShadowAtlas atlas;
    int tiles = -1;
    const auto draw = [&](bool shadows) {
        Frame frame;
        frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
        frame.scene = [&] {
            CameraAt(vector3(90, 120, 150));
            ASSERT_NO_FATAL_FAILURE(KeyLight(light));
            proxy.startProxy();
            casters.clear();
            for (Hull* hull : {&upper, &lower}) {
                // As a ship's render update sets them: near the camera, type 0 (the key light).
                hull->workspace.ShadowSetup(shadows ? 2 : 0, 200.0f, 1.0f, 0);
                hull->workspace.depth = 200.0f;
                proxy.setWorkspace(&hull->workspace);
                const size_t mark = proxy.shadows().size();
                hull->dynamic.render(hull->world, proxy, hull->instance, 0, 1);
                if (HELP_ShadowMaths(hull->workspace, proxy, mark))
                    casters.push_back(&hull->workspace);
            }
            proxy.sortLists();
            tiles = shadows ? renderShipsDrawShadows(proxy, casters, 2, &atlas) : 0;
            const dynHandle map = GFX_textureGetNamed(GFX_identGenStr("shadow_map", false));
            GFX_texHandleBind(map, 8);
            EntParamsCache entParams;
            renderShipsDrawCollected(proxy, 1, entParams);
            GFX_texHandleUnbind(map);
        };
        frame.Run();
        return window.ReadPixels();
    };
    const std::vector<uint8_t> plain = draw(false);
    EXPECT_EQ(tiles, 0);
    const std::vector<uint8_t> shadowed = draw(true);
    ASSERT_EQ(casters.size(), 2u);
    EXPECT_EQ(tiles, 1) << "overlapping casters share a tile";
    EXPECT_EQ(upper.workspace.shadows[0].tile, 0);
    EXPECT_EQ(lower.workspace.shadows[0].tile, 0);
    EXPECT_EQ(upper.workspace.shadows[1].tile, ShadowRenderWorkspace::kOff) << "the type casts in the key light only";
    EXPECT_EQ(atlas.columns, 3);
    EXPECT_EQ(atlas.rows, 1);
    // Shadows only take light away, and they take a visible share of it.
    int darker = 0, brighter = 0;
    for (size_t i = 0; i < plain.size(); i += 4) {
        const int before = plain[i] + plain[i + 1] + plain[i + 2];
        const int after = shadowed[i] + shadowed[i + 1] + shadowed[i + 2];
        darker += after < before - 60 ? 1 : 0;
        brighter += after > before + 24 ? 1 : 0;
    }
    EXPECT_GT(darker, 400) << "the lower deck in the upper hull's shadow";
    EXPECT_EQ(brighter, 0);
    EXPECT_EQ(QvTest::CompareWithReference(shadowed, window.width(), window.height(),
                                           FrameKit::Reference("ship_pass_shadows.png")),
              "");
}

// A grey hull with an orange light-casting beam running over its deck along x: drawn once without
// the beam's light and once with the record the beam exposes gathered into its workspace (as the
// ship pass does with the beam cache), the lit hull is brighter along the beam and nowhere darker.
TEST_F(GLShipPass, ABeamLightsTheHullAlongIt)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    Hull hull;
    ASSERT_NO_FATAL_FAILURE(hull.Make(vector3(0, 0, 0), 1.0f, 0, vector4(0.5f, 0.5f, 0.5f, 1.0f), true));

    FXBeam::Type type("deck_beam");
    type.texture.clear();
    type.castLight = true;
    type.light = {{0.0f, vector4(1.0f, 0.6f, 0.2f, 1.0f)}, {1.0f, vector4(1.0f, 0.6f, 0.2f, 1.0f)}};
    type.lengthArray = {{0.0f, 1.0f}, {1.0f, 1.0f}};
    type.lightWidth = {{0.0f, 8.0f}, {1.0f, 8.0f}};
    type.lightCurve = {{0.0f, 1.0f}, {1.0f, 1.0f}};
    alignas(16) unsigned char room[FXMemory::kObjectRoom];
    type.CreateObject(room, FXManager::InvalidHandle, FXManager::InvalidHandle, 0);
    auto* beam = reinterpret_cast<FXBeam::Obj*>(room);
    matrix4 place = matrix4::ident;
    place.PutVector3InRow(0, vector3(0, 0, -1));
    place.PutVector3InRow(1, vector3(0, 1, 0));
    place.PutVector3InRow(2, vector3(1, 0, 0));
    place.PutVector3InRow(3, vector3(-100, 12, 0));
    beam->SetTransform(place);
    beam->SetLength(200.0f);
    ASSERT_FALSE(beam->Update(0.5f));
    vector4 record[4];
    ASSERT_TRUE(beam->ExposeBeam(record));
    beam->~Obj();

    const auto draw = [&](bool beams) {
        hull.workspace.StoreLights(nullptr, 0);
        if (beams)
            hull.workspace.GatherBeams(record, 1, Collision::Sphere(vector3(0, 0, 0), 46.0f),
                                       Collision::AABB(vector3(-20, -10, -40), vector3(20, 10, 40)));
        ShipRenderProxy proxy;
        Frame frame;
        frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
        frame.scene = [&] {
            CameraAt(vector3(60, 90, 130));
            ASSERT_NO_FATAL_FAILURE(KeyLight(vector3(0.3f, -0.2f, -1.0f)));
            proxy.startProxy();
            hull.workspace.depth = 150.0f;
            proxy.setWorkspace(&hull.workspace);
            hull.dynamic.render(hull.world, proxy, hull.instance, 0, 1);
            proxy.sortLists();
            EntParamsCache entParams;
            renderShipsDrawCollected(proxy, 1, entParams);
        };
        frame.Run();
        return window.ReadPixels();
    };
    const std::vector<uint8_t> unlit = draw(false);
    EXPECT_EQ(hull.workspace.beamCount, 0);
    const std::vector<uint8_t> lit = draw(true);
    EXPECT_EQ(hull.workspace.beamCount, 1) << "the beam passes the hull";
    int brighter = 0, darker = 0, warmer = 0;
    for (size_t i = 0; i < unlit.size(); i += 4) {
        const int before = unlit[i] + unlit[i + 1] + unlit[i + 2];
        const int after = lit[i] + lit[i + 1] + lit[i + 2];
        brighter += after > before + 30 ? 1 : 0;
        darker += after < before - 8 ? 1 : 0;
        // An orange light adds more red than blue.
        warmer += lit[i] - unlit[i] > 2 * (lit[i + 2] - unlit[i + 2]) + 10 ? 1 : 0;
    }
    EXPECT_GT(brighter, 300) << "the deck under the beam";
    EXPECT_GT(warmer, 300);
    EXPECT_EQ(darker, 0);
}

}  // namespace
