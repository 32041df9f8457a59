// Meshes of model files drawn on a real device: a ship cooked by the project's model tool (packed
// pools, an 8888 skin with its mips, a directional key light and a point light, joints with
// sub-meshes, two levels of detail) read with the render objects started, drawn through its joint
// hierarchy with the scene's key light taken from the mesh's lights; and two instances of one mesh
// with their own team colours, the mesh's own surface keeping the file's value; a half-faded ship
// and a highlighted one. Reference images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/GL/GLModelKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLMesh : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

using ModelKit::Started;
using ShipModel = ModelKit::Model;

matrix4 At(const vector3& p, float yaw = 0.0f)
{
    matrix4 m = matrix4::ident;
    const float c = std::cos(yaw), s = std::sin(yaw);
    m.m[0] = c, m.m[2] = -s;
    m.m[8] = s, m.m[10] = c;
    m.m[12] = p.x, m.m[13] = p.y, m.m[14] = p.z;
    return m;
}

using FrameKit::LookAt;

using FrameKit::CameraAt;

// The scene's key light: the mesh's directional light "key".
void KeyLightFromTheMesh()
{
    LightHandle handle;
    ASSERT_TRUE(LightManager::i()->findNamedLight("key", handle));
    const Light* key = handle.getLightPtr();
    const float direction[4] = {key->position.x, key->position.y, key->position.z, 0.0f};
    const float colour[4] = {key->diffuse.x, key->diffuse.y, key->diffuse.z, 1.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("keyLightDir", false), DT_Float, direction, 16));
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("keyLightColour", false), DT_Float, colour, 16));
}

void TeamColour(MeshInstance* instance, float r, float g, float b)
{
    const float colour[4] = {r, g, b, 1.0f};
    instance->setSurfParam(nullptr, "ship_teamColour", DT_Float, colour, 16);
}

std::vector<float> Floats(dynHandle instance, const char* name)
{
    const namedData* value = GFX_surfInstanceFindValue(instance, GFX_identGenStr(name, false));
    if (value == nullptr)
        return {};
    const auto* f = static_cast<const float*>(value->data);
    return std::vector<float>(f, f + value->size / 4);
}

// One frame with the camera at `eye` looking at the origin and `scene` drawn through a render
// proxy, compared with the reference: empty when they match, else what differs.
std::string Drawn(const GLWindow& window, const vector3& eye, const std::function<void(MeshRenderProxy&)>& scene,
                  const char* reference)
{
    Frame frame;
    frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
    frame.scene = [&] {
        CameraAt(eye);
        MeshRenderProxy proxy;
        scene(proxy);
    };
    frame.Run();
    return QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                        FrameKit::Reference(reference));
}

TEST_F(GLMesh, ACookedShipDrawsTexturedAndLitThroughItsJoints)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Started started;
    ShipModel ship(PMXWrite::WriteModel(PMXWrite::ShipModel(100.0f, "ship", "8888", true, true)));
    ASSERT_EQ(ship.result, 0);
    ASSERT_NE(ship.mesh, nullptr);
    ASSERT_EQ(ship.mesh->numSubMesh(), 4);
    ASSERT_EQ(ship.mesh->numTextures(), 1);
    ASSERT_EQ(LightManager::i()->queryLITEs(nullptr, 0, LightManager::OwnerMesh), 2u);
    ASSERT_TRUE(ship.mesh->getSurfaces()[0].instance.isValid()) << "the alias names the mesh surface";
    MeshInstance* instance = MeshInstance::create();
    instance->attachMesh(ship.mesh.get());
    HierarchyDynamic dynamic;
    dynamic.mirrorStatic(&ship.tree);
    KeyLightFromTheMesh();

    EXPECT_EQ(Drawn(window, vector3(90, 70, 110), [&](MeshRenderProxy& proxy) {
                  dynamic.render(At(vector3(0, 0, 0)), proxy, instance, 0, 1);
              }, "mesh_ship.png"), "");
    instance->release();
}

TEST_F(GLMesh, TwoInstancesOfOneMeshDrawWithTheirOwnTeamColours)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Started started;
    ShipModel ship(PMXWrite::WriteModel(PMXWrite::ShipModel(60.0f, "ship", "DXT1", true, false)));
    ASSERT_EQ(ship.result, 0);
    MeshInstance* red = MeshInstance::create();
    MeshInstance* blue = MeshInstance::create();
    red->attachMesh(ship.mesh.get());
    blue->attachMesh(ship.mesh.get());
    TeamColour(red, 1.0f, 0.3f, 0.2f);
    TeamColour(blue, 0.3f, 0.5f, 1.0f);
    const dynHandle own = ship.mesh->getSurfaces()[0].instance;
    EXPECT_EQ(Floats(own, "ship_teamColour"), (std::vector<float>{1, 1, 1, 1})) << "the mesh keeps the file's value";
    EXPECT_EQ(Floats(red->surface(0), "ship_teamColour"), (std::vector<float>{1.0f, 0.3f, 0.2f, 1.0f}));
    EXPECT_EQ(Floats(blue->surface(0), "ship_teamColour"), (std::vector<float>{0.3f, 0.5f, 1.0f, 1.0f}));
    // One clone per surface; its sort key is the mesh instance's handle index with the surface's
    // index above bit 20.
    ASSERT_EQ(red->getSurfaces().size(), 1u);
    EXPECT_EQ(red->getSurfaces()[0].sortKey, static_cast<uint32_t>(own.index) | (uint32_t(own.spare) << 20));
    HierarchyDynamic dynamic;
    dynamic.mirrorStatic(&ship.tree);
    KeyLightFromTheMesh();

    EXPECT_EQ(Drawn(window, vector3(0, 110, 150), [&](MeshRenderProxy& proxy) {
                  dynamic.render(At(vector3(-35, 0, 0), 0.4f), proxy, red, 0, 1);
                  dynamic.render(At(vector3(35, 0, 0), -0.4f), proxy, blue, 1, 1);
              }, "mesh_team_colours.png"), "");

    // The clones go with their instance.
    const dynHandle clone = red->surface(0);
    red->release();
    EXPECT_EQ(GFX_surfInstanceGet(clone), nullptr);
    EXPECT_NE(GFX_surfInstanceGet(own), nullptr);
    blue->release();
}

// The visuals' drawing: a ship half faded (blended over a lit ship behind it, the frame's alpha
// kept) and a ship with an additive red highlight, each instance with its own values; the
// highlight goes through the visuals' own writer, so a highlighted object glows as in the game.
TEST_F(GLMesh, AHalfFadedShipAndAHighlightedShip)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Started started;
    ShipModel ship(PMXWrite::WriteModel(PMXWrite::ShipModel(60.0f, "ship", "8888", true, false)));
    ASSERT_EQ(ship.result, 0);
    MeshInstance* behind = MeshInstance::create();
    MeshInstance* faded = MeshInstance::create();
    MeshInstance* glowing = MeshInstance::create();
    for (MeshInstance* instance : {behind, faded, glowing})
        instance->attachMesh(ship.mesh.get());
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    faded->setSurfParam(nullptr, "ENT_alpha", DT_Float, half, 16);
    TeamColour(faded, 0.3f, 0.5f, 1.0f);
    RenderModelVisApplyColour(glowing, vector4(1.0f, 0.2f, 0.1f, 0.4f), true);
    EXPECT_EQ(Floats(faded->surface(0), "ENT_alpha"), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(Floats(glowing->surface(0), "ENT_uieffect"), (std::vector<float>{1.0f, 0.2f, 0.1f, 0.4f}));
    EXPECT_EQ(Floats(behind->surface(0), "ENT_uieffect"), (std::vector<float>{0, 0, 0, 0})) << "each its own";
    HierarchyDynamic dynamic;
    dynamic.mirrorStatic(&ship.tree);
    KeyLightFromTheMesh();

    // The faded ship drawn last, in front of the one behind it.
    EXPECT_EQ(Drawn(window, vector3(0, 110, 150), [&](MeshRenderProxy& proxy) {
                  dynamic.render(At(vector3(-30, 0, -25), 0.3f), proxy, behind, 0, 1);
                  dynamic.render(At(vector3(50, 0, 0), -0.4f), proxy, glowing, 1, 1);
                  dynamic.render(At(vector3(-35, 0, 10), 0.4f), proxy, faded, 0, 1);
              }, "mesh_faded_and_highlighted.png"), "");
    const std::vector<uint8_t> pixels = window.ReadPixels();
    for (size_t p = 3; p < pixels.size(); p += 4)
        ASSERT_EQ(pixels[p], 255) << "the frame's alpha is kept under the fade";
    for (MeshInstance* instance : {behind, faded, glowing})
        instance->release();
}

// Two meshes naming one texture hold the registry's one texture, counted twice; the render objects'
// stop takes the registry down with its textures, and a mesh that outlives it gives nothing back.
TEST_F(GLMesh, MeshesNamingOneTextureShareItAndTheStopTakesTheTexturesDown)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    auto started = std::make_unique<Started>();
    ASSERT_NE(TextureRegistry::current(), nullptr) << "the start makes the registry";
    const std::vector<uint8_t> file = PMXWrite::WriteModel(PMXWrite::ShipModel(60.0f, "ship", "8888", true, true));
    auto first = std::make_unique<ShipModel>(file);
    ShipModel second(file);
    ASSERT_EQ(first->result, 0);
    ASSERT_EQ(second.result, 0);
    ASSERT_EQ(first->mesh->numTextures(), 1);
    Texture* texture = first->mesh->findTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(second.mesh->findTexture(0), texture);
    EXPECT_EQ(TextureRegistry::current()->countOf(texture), 2);
    EXPECT_TRUE(texture->getHandle().isValid());
    EXPECT_GT(texture->getMipCount(), 1);
    first.reset();
    EXPECT_EQ(TextureRegistry::current()->countOf(texture), 1);

    started.reset();
    EXPECT_EQ(TextureRegistry::current(), nullptr) << "the stop destroys the registry";
    // `second` goes at the end of the test, after the stop, releasing nothing.
}

}  // namespace
