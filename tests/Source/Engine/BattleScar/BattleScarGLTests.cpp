// Battle scars on a real device: a box hull from the project's model tool with its SCAR reference
// mesh, hit three times by a scar type whose textures the model tool paints, drawn through its
// joint hierarchy and the ship proxy's scar pass ("entfx_scar"), against a reference image (each
// channel within 8, at most 0.5 % of the pixels beyond it and none beyond 64; QV_UPDATE_REFERENCES=1
// rewrites it); the scars of a ship drawn below full alpha are queued but not drawn. Any GL error
// fails the test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/GL/GLModelKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLScars : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        // The scar textures as the demo data has them, painted by the model tool.
        for (const auto& [file, kind] : std::vector<std::pair<const char*, const char*>>{
                 {"burn.tga", "burn"}, {"burn_GLOW.tga", "burn_glow"}, {"burn_SPEC.tga", "burn_spec"},
                 {"burn_NORM.tga", "burn_norm"}}) {
            const std::vector<uint8_t> bytes = PMXWrite::SpotTarga(kind, 64);
            Write(std::string("Art/BattleScar/") + file, std::string(bytes.begin(), bytes.end()));
        }
        Write("Art/BattleScar/burn.lua",
              "type = \"POINT\"\nradius = 9\ntextureOrient = 1\nminScarDist = 2\ntextures = {\"burn.tga\"}\n");
        allocateRandomStreams();
        randomStreams->stream(GameRandomStreams::kStreamCount - 1).seedSet(60);
        m_ownsRegistry = DecalRefMeshRegistry::Startup();
    }
    void TearDown() override
    {
        BattleScarManager::shutdown();
        if (m_ownsRegistry)
            DecalRefMeshRegistry::Shutdown();
        shutdownAllRandomStreams();
        FrameKit::ShaderFixture::TearDown();
    }
    bool m_ownsRegistry = false;
};

// The render objects, the lights and the scar manager for the test's life; the scar types hold
// their textures, so they go before the texture registry does.
struct Started : ModelKit::Started {
    Started() { BattleScarManager::startup(); }
    ~Started()
    {
        BattleScarManager::shutdown();
        TextureRegistry::release();
    }
};

using Hull = ModelKit::Model;

using FrameKit::CameraAt;

// Hits on the box's +z face and its +x face, each travelling into the surface.
void Scar(RenderModelScars& scars, const HierarchyDynamic& dynamic)
{
    struct Hit {
        vector3 position, normal;
    };
    const Hit hits[] = {
        {vector3(-8, 2, 40), vector3(0, 0, 1)},
        {vector3(9, -4, 40), vector3(0, 0, 1)},
        {vector3(20, 3, 10), vector3(1, 0, 0)},
    };
    BattleScarStats stats;
    stats.setup(1000.0f, 1000);
    for (const Hit& hit : hits) {
        std::vector<BattleScarManager::DamageTarget> targets;
        const std::vector<JointAnimStack>& stacks = dynamic.getStacks();
        for (size_t i = 0; i < stacks.size(); ++i)
            for (const DecalRefMesh* mesh : stacks[i].joint->getDecalRefMeshes())
                targets.push_back({mesh, &scars.jointScars()[i], stacks[i].matrix});
        BattleScarManager::DamageInfo info;
        info.position = hit.position;
        info.normal = hit.normal;
        info.direction = hit.normal * -1.0f;
        info.damage = 1.0f;
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        BattleScarManager::instance()->onWeaponHit("burn", info, 0.0f, 0, 1000, 1000.0f, 0.0f, stats, targets, result);
        ASSERT_EQ(result, BattleScarManager::Result_Scarred);
    }
}

// The box hull (half extents 20, 10, 40; no pools) drawn through its hierarchy, with its three
// scars; its instance goes with it.
struct ScarredHull {
    std::unique_ptr<Hull> model;
    HierarchyDynamic dynamic;
    RenderModelScars scars;
    MeshInstance* instance = nullptr;

    void Make()
    {
        model = std::make_unique<Hull>(PMXWrite::WriteModel(PMXWrite::BoxModel(vector3(20, 10, 40), false, true)), "hull.pmx");
        ASSERT_EQ(model->result, 0);
        ASSERT_NE(model->mesh, nullptr);
        ASSERT_EQ(model->tree.getJoint("Root")->getDecalRefMeshes().size(), 1u);
        instance = MeshInstance::create();
        instance->attachMesh(model->mesh.get());
        dynamic.mirrorStatic(&model->tree);
        scars.setHierarchy(&dynamic);
        Scar(scars, dynamic);
        ASSERT_EQ(scars.scarCount(), 3u);
    }
    ~ScarredHull()
    {
        scars.removeAllScars();
        if (instance != nullptr)
            instance->release();
    }
};

// One frame with the hull drawn at `alpha` from (60, 35, 95) and the scar pass after it: the
// number of scars drawn, and of those queued into `queued`.
int DrawFrame(ScarredHull& hull, float alpha, size_t* queued = nullptr)
{
    int drawn = -1;
    Frame frame;
    frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
    frame.scene = [&] {
        CameraAt(vector3(60, 35, 95));
        ShipRenderProxy proxy;
        proxy.forceScars(true);
        proxy.startProxy();
        MeshRenderWorkspace workspace;
        workspace.alpha = 1.0f;
        workspace.fade = alpha;
        workspace.subviewMask = 1;
        proxy.setWorkspace(&workspace);
        proxy.SetScars(&hull.scars);
        hull.dynamic.render(matrix4::ident, proxy, hull.instance, 0, 1);
        if (queued != nullptr)
            *queued = proxy.scars().size();
        proxy.sortLists();
        EntParamsCache entParams;
        drawn = 0;
        renderShipsDrawCollected(proxy, 1, entParams, &drawn);
    };
    frame.Run();
    return drawn;
}

TEST_F(GLScars, AScarredHullDrawsItsBurnsOverItsFaces)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Started started;
    ScarredHull hull;
    ASSERT_NO_FATAL_FAILURE(hull.Make());
    const float light[4] = {-0.4f, -0.5f, -0.75f, 0.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("keyLightDir", false), DT_Float, light, 16));
    EXPECT_EQ(DrawFrame(hull, 1.0f), 3) << "one layer, three scars";
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           FrameKit::Reference("battlescar_hull.png"), 8, 64),
              "");
}

TEST_F(GLScars, AShipBelowFullAlphaQueuesItsScarsButDrawsNone)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Started started;
    ScarredHull hull;
    ASSERT_NO_FATAL_FAILURE(hull.Make());
    struct Case {
        float alpha;
        size_t queued;
        int drawn;
    };
    const Case cases[] = {{1.0f, 3, 3}, {0.5f, 3, 0}, {0.0005f, 0, 0}};
    for (const Case& c : cases) {
        size_t queued = 0;
        EXPECT_EQ(DrawFrame(hull, c.alpha, &queued), c.drawn) << "alpha " << c.alpha;
        EXPECT_EQ(queued, c.queued) << "alpha " << c.alpha;
    }
}

}  // namespace
