// The sky on a real device (llvmpipe through the engine's window): a sky written by the project's
// model tool (sphere, cube faces, point stars, a textured star group, a planet in the pre pass and
// a dust veil in the post pass, their lights) loaded and drawn by the sky's own drawing and, the
// same sky, in the game's frame as the screenshot path captures it (the TGA it writes), box hulls
// in distance fog of each type (linear, exponential, squared exponential), a kit world's ships
// (lit, skinned boxes) in a level's fog in the game's frame through the screenshot path, and a
// level's rock lit by the key light and carrying its skin, each against a reference
// image (each channel within 8, at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1
// rewrites them). Any GL error fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/BackgroundRender.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/Graphics/LuaSkyLib.h"
#include "Source/Engine/Graphics/StarField.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/GL/GLModelKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/SkyWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLSky : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }

    void WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // The demo sky's files under Background/<name>/ and its star textures.
    void WriteSky(const char* name)
    {
        const std::string base = std::string("Background/") + name + "/" + name;
        WriteFileBytes(base + ".pmx", PMXWrite::WriteSky(PMXWrite::DemoSky("glow.tga")));
        WriteFileBytes(base + "_light.pmx", PMXWrite::WriteSkyLights(PMXWrite::DemoSkyLights()));
        const char* faces[] = {"posX", "negX", "posY", "negY", "posZ", "negZ"};
        for (int f = 0; f < 6; ++f)
            WriteFileBytes(base + "_" + faces[f] + ".dds", PMXWrite::SkyFace(f, 16));
        Write(base + "_extra.lua", "draw_pre = 1\ndraw_post = 1\n");
        WriteFileBytes("Background/Stars/point.tga", PMXWrite::SpotTarga("glow", 16));
        WriteFileBytes("Background/Stars/glow.tga", PMXWrite::SpotTarga("glow", 32));
    }

};

// The current sky while it lives (declared after the window and the render objects' start, so
// that it goes before them).
struct CurrentSky {
    Background* sky = Background::create();
    explicit CurrentSky(const char* name)
    {
        gameRenderSetBackground(sky);
        sky->load(name);
    }
    ~CurrentSky()
    {
        gameRenderSetBackground(nullptr);
        sky->release();
        if (LightManager* lights = LightManager::i())
            lights->removeLITEs();
    }
};

// The camera's records for the sky: one scene sub-view looking from the origin toward `forward`
// with the background projection (near 2, far 5000).
void SkyCamera(const vector3& forward)
{
    CameraInfo& view = Camera::m_subviewInfos[0];
    matrix4 projection;
    GFX_matrixGenFrustum(projection, -1.0f, 1.0f, -0.75f, 0.75f, 2.0f, 5000.0f);
    view.backView = FrameKit::LookAt(vector3(0, 0, 0), forward);
    view.backProjection = projection;
    view.direction = forward;
    view.viewport = vector4(0, 1, 0, 1);
    Camera::m_primaryCam = view;
    Camera::m_primaryCam.globalIndex = 1;
    Camera::m_primaryCam.verticalFOV = 70.0f;
    GFX_subviewsSetMask(0, SUBVIEW_Final | SUBVIEW_Scene);
}

// The planet's direction (on "PRE_Planet", turned by the sky's rotation).
vector3 TowardThePlanet()
{
    const vector3 planet = vector3(-900.0f, -500.0f, 2600.0f) * Background::SkyRotation();
    return planet * (1.0f / planet.length());
}

// The world's camera for the hulls: at the origin looking down -z, near 1, far 2000.
void FogCamera()
{
    matrix4 projection;
    GFX_matrixGenFrustum(projection, -0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 2000.0f);
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSet(projection);
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixSet(FrameKit::LookAt(vector3(0, 0, 0), vector3(0, 0, -1)));
    GFX_matrixSetType(MATRIX_ModelView);
}

TEST_F(GLSky, SphereStarsAndThePreAndPostPasses)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    WriteSky("GLSky");
    CurrentSky current("GLSky");
    Background* sky = current.sky;
    EXPECT_TRUE(sky->problems().empty()) << sky->problems().front();
    ASSERT_NE(sky->data().mesh, nullptr);
    ASSERT_NE(sky->data().animHierarchy, nullptr);
    EXPECT_NE(sky->data().cubeMap, nullptr);
    EXPECT_EQ(sky->data().starLists.size(), 3u) << "point stars, a group and the sun's disc";
    EXPECT_EQ(sky->data().backgroundMeshes.size(), 1u);
    Frame frame;
    frame.scene = [&] {
        SkyCamera(TowardThePlanet());
        sky->render();
    };
    frame.Run();
    const BKRenderProxy& proxy = BackgroundProxy();
    EXPECT_GT(proxy.draws(), 0u) << "the pre and post passes drew";
    for (const auto& stars : sky->data().starLists)
        EXPECT_GT(stars->drawCalls(), 0u) << "one draw per layer of each star list";
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           FrameKit::Reference("sky_passes.png")),
              "");
}

uint64_t RoomEnough(const char*) { return uint64_t(1) << 40; }

// A screenshot TGA's pixels (B, G, R, 0; rows bottom first) as RGBA with full alpha; empty unless
// it is a 32-bit picture of `width` by `height` whose fourth bytes are 0.
std::vector<uint8_t> TgaAsRgba(const std::string& bytes, int width, int height)
{
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (bytes.size() != 18 + pixels * 4 || bytes[2] != 2 || bytes[16] != 32 ||
        (uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8) != width || (uint8_t(bytes[14]) | uint8_t(bytes[15]) << 8) != height)
        return {};
    std::vector<uint8_t> rgba;
    rgba.reserve(pixels * 4);
    for (size_t i = 18; i < bytes.size(); i += 4) {
        if (bytes[i + 3] != 0)
            return {};
        rgba.insert(rgba.end(), {uint8_t(bytes[i + 2]), uint8_t(bytes[i + 1]), uint8_t(bytes[i]), 255});
    }
    return rgba;
}

// A capture draws the main screen again, and the interface covers its first frames after it is
// made (a game shows them black while it settles): these captures are of the scene, so the
// interface has its first frames behind it.
void InterfacePastItsFirstFrames()
{
    const uint32_t past = MainUIImpl::i()->m_fadeStartFrame + 4;
    if (MainUIImpl::s_renderedFrames < past)
        MainUIImpl::s_renderedFrames = past;
}

// The game's frame captured by the screenshot path: a camera command focused on the point 1000
// along `forward`, its camera standing on that point and looking along `forward` (vertical field
// of view 70, near 2, far 5000), a viewer whose
// lists the frame fills from the world (if one runs), the distances to the camera measured, and
// the capture's TGA written into a temporary "screen:" folder. The picture's pixels as RGBA rows
// bottom first; empty when no right picture was written.
std::vector<uint8_t> CaptureGameFrame(const GLWindow& window, const vector3& forward)
{
    QvTest::TempDir shots;
    QvTest::AliasFolder alias("screen", shots.Path());
    CameraCommand camera;
    camera.startup();
    camera.useInterpolation(false);
    camera.useShipCollision(false);
    camera.allowControl(false);
    camera.setupCamera(70.0f, static_cast<float>(window.width()) / static_cast<float>(window.height()), 2.0f, 5000.0f);
    camera.focusOnPointGivenEye(forward * 1000.0f, vector3(0, 0, 0), true, false);
    Viewer viewer;
    viewer.m_camera = camera.getOrbitCamera();
    CameraDistanceTask distances(camera.getOrbitCamera());
    g_pCameraCommand = &camera;
    g_pViewer = &viewer;
    g_pCameraDistanceTask = &distances;
    // The frame places the sub-views before the viewer updates the camera: the camera stands on its
    // focal point before the capture's one frame.
    camera.taskFunction(0.0f);
    camera.getCamera().update();
    InterfacePastItsFirstFrames();
    SimHooks::session().screenshotFreeBytes = RoomEnough;
    ScreenShot::setCompression(false);
    ScreenShot::setRenderUI(false);
    ScreenShot::Capture();
    ScreenShot::setRenderUI(true);
    ScreenShot::setCompression(true);
    SimHooks::session().screenshotFreeBytes = nullptr;
    // The objects leave this viewer's lists, so that the next capture's viewer lists them afresh.
    while (viewer.renderlist.count() > 0)
        viewer.removeFromRenderList(viewer.renderlist[0]);
    g_pCameraDistanceTask = nullptr;
    g_pViewer = nullptr;
    g_pCameraCommand = nullptr;
    EXPECT_TRUE(QvTest::Exists(shots / "ss00000.tga")) << "the capture wrote its picture";
    return TgaAsRgba(QvTest::ReadFile(shots / "ss00000.tga"), window.width(), window.height());
}

// The same sky in the game's frame, through the screenshot path: the camera command looks at the
// planet; the frame draws sphere, stars, the planet's pre pass and the veil's post pass, and the
// TGA the capture writes holds them.
TEST_F(GLSky, TheScreenshotOfTheGameFrameShowsTheSkyAndItsPasses)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    WriteSky("GLSkyShot");
    CurrentSky current("GLSkyShot");
    Background* sky = current.sky;
    ASSERT_TRUE(sky->problems().empty()) << sky->problems().front();
    const uint32_t passDraws = BackgroundProxy().draws();
    std::vector<uint32_t> starDraws;
    for (const auto& stars : sky->data().starLists)
        starDraws.push_back(stars->drawCalls());
    const std::vector<uint8_t> shot = CaptureGameFrame(window, TowardThePlanet());
    ASSERT_EQ(shot.size(), static_cast<size_t>(window.width()) * static_cast<size_t>(window.height()) * 4);
    EXPECT_GT(BackgroundProxy().draws(), passDraws) << "the pre and post passes drew";
    for (size_t i = 0; i < starDraws.size(); ++i)
        EXPECT_GT(sky->data().starLists[i]->drawCalls(), starDraws[i]) << "star list " << i;
    EXPECT_EQ(QvTest::CompareWithReference(shot, window.width(), window.height(),
                                           FrameKit::Reference("sky_passes_screenshot.png"), 8, 255),
              "");
    // The veil is in the picture: with the post pass emptied a good part of it changes.
    BKGAPI::BKG_EditFilter("POST_", true, false);
    const std::vector<uint8_t> unveiled = CaptureGameFrame(window, TowardThePlanet());
    ASSERT_EQ(unveiled.size(), shot.size());
    size_t changed = 0;
    for (size_t i = 0; i < shot.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(shot[i + c]) - int(unveiled[i + c])) > 8) {
                ++changed;
                break;
            }
    EXPECT_GT(changed, shot.size() / 4 / 20) << "more than 5 % of the pixels show the veil";
}

// Two box hulls under the sky, 60 and 360 ahead, with the fog `setFog` sets; the window's pixels.
std::vector<uint8_t> FoggedHulls(GLWindow& window, const char* skyName, const std::function<void(FogManager&)>& setFog)
{
    CurrentSky current(skyName);
    Background* sky = current.sky;
    ModelKit::Model near(PMXWrite::WriteModel(PMXWrite::BoxModel(vector3(20, 10, 40), false, false)), "near.pmx");
    ModelKit::Model far(PMXWrite::WriteModel(PMXWrite::BoxModel(vector3(20, 10, 40), false, false)), "far.pmx");
    EXPECT_EQ(near.result, 0);
    EXPECT_EQ(far.result, 0);
    MeshInstance* nearInstance = MeshInstance::create();
    MeshInstance* farInstance = MeshInstance::create();
    nearInstance->attachMesh(near.mesh.get());
    farInstance->attachMesh(far.mesh.get());
    HierarchyDynamic nearTree, farTree;
    nearTree.mirrorStatic(&near.tree);
    farTree.mirrorStatic(&far.tree);
    FogManager::release();
    FogManager& fog = *FogManager::i();
    fog.setFogColour(vector4(0.6f, 0.2f, 0.1f, 0.9f));
    fog.setFogCanActivate(true);
    setFog(fog);
    const float light[4] = {-0.4f, -0.5f, -0.75f, 0.0f};
    EXPECT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("keyLightDir", false), DT_Float, light, 16));
    Frame frame;
    frame.scene = [&] {
        SkyCamera(vector3(0, 0, -1));
        sky->render();
        fog.setFogActive(true);
        fog.applyFog();
        FogCamera();
        struct Placed {
            HierarchyDynamic* tree;
            MeshInstance* instance;
            vector3 at;
        };
        for (const Placed& p : {Placed{&nearTree, nearInstance, vector3(-40, 0, -60)},
                                Placed{&farTree, farInstance, vector3(60, 0, -360)}}) {
            matrix4 world = matrix4::ident;
            world.PutVector3InRow(3, p.at);
            MeshRenderProxy plain;
            p.tree->render(world, plain, p.instance, 0, 1);
        }
    };
    frame.Run();
    std::vector<uint8_t> pixels = window.ReadPixels();
    nearInstance->release();
    farInstance->release();
    FogManager::release();
    return pixels;
}

// Each fog type against its reference: linear from 100 to 400; exponential and squared
// exponential by their density (the far hull deep in fog, the near one barely touched).
TEST_F(GLSky, FogOfEachTypeTintsAFarHull)
{
    struct Case {
        const char* name;
        FogType type;
        float density;
        const char* reference;
    };
    const Case cases[] = {
        {"GLFog", FogLinear, 1.0f, "sky_fog.png"},
        {"GLFogExp", FogExp, 0.004f, "sky_fog_exp.png"},
        {"GLFogExp2", FogExp2, 0.004f, "sky_fog_exp2.png"},
    };
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        WriteSky(c.name);
        const std::vector<uint8_t> pixels = FoggedHulls(window, c.name, [&](FogManager& fog) {
            fog.setFogType(c.type);
            fog.setFogStart(100.0f);
            fog.setFogEnd(400.0f);
            fog.setFogDensity(c.density);
        });
        EXPECT_EQ(QvTest::CompareWithReference(pixels, window.width(), window.height(), FrameKit::Reference(c.reference)),
                  "");
    }
}

// The view's visuals, which give each object made meanwhile an instance of its type's mesh, for the
// guard's life; declared before the world, so that its ships release their instances through them.
struct ViewVisuals {
    ViewVisuals() { SimView::installVisuals(); }
    ~ViewVisuals() { SimView::uninstall(); }
};

// Where a world point lands in the picture of the frame's first sub-view (pixels, rows bottom
// first).
std::pair<int, int> OnScreen(const GLWindow& window, const vector3& at)
{
    const CameraInfo& view = Camera::m_subviewInfos[0];
    const vector4 clip = vector4(at.x, at.y, at.z, 1.0f) * view.view * view.projection;
    return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(window.width())),
            static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(window.height()))};
}

// A level's fog in the game's frame, through the screenshot path: two kit ships (lit, skinned box hulls the kit
// writes as model files into its own folder, a second root of "data:" in front of the fixture's
// shader scripts, and loads as the game loads every model), 160 and 520 ahead under the sky,
// drawn by the ship pass from the viewer's lists; the fog set as a level script sets it (allowed,
// linear from 200 to 650, a rust colour). The picture against its reference; against the same
// frame with the fog's type off, the far ship's centre taken most of the way toward the fog colour,
// the near one's not at all.
TEST_F(GLSky, TheScreenshotOfTheGameFrameShowsFogTintingTheFarShip)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    WriteSky("GLFogShot");
    CurrentSky current("GLFogShot");
    ASSERT_TRUE(current.sky->problems().empty()) << current.sky->problems().front();
    ViewVisuals visuals;
    SimKit::ModelFiles files(SimKit::ModelFiles::Look::Lit);
    SimKit::World world;
    // The kit's ship type: its box hull written into the kit's data folder and loaded from there.
    EntStatic* type = SimKit::plainRecord(EntType::Ship, "kit_ship", 1000.0f, vector3(20.0f, 10.0f, 40.0f));
    ASSERT_NE(type->model->mesh, nullptr) << "the kit's model file loaded";
    type->meshRenderLimit = 5000.0f;
    type->dotRenderLimit = 10000.0f;
    // The capture's camera stands on its focal point, 1000 along its direction.
    const vector3 forward = vector3(0.0f, -0.12f, -1.0f) * (1.0f / vector3(0.0f, -0.12f, -1.0f).length());
    const vector3 eye = forward * 1000.0f;
    const vector3 nearAt = eye + vector3(-60.0f, -35.0f, -160.0f), farAt = eye + vector3(80.0f, -70.0f, -520.0f);
    SimKit::KitShip* nearShip = SimKit::spawnShip(0, nearAt);
    SimKit::KitShip* farShip = SimKit::spawnShip(1, farAt);
    ASSERT_NE(nearShip, nullptr);
    ASSERT_NE(farShip, nullptr);
    ASSERT_NE(nearShip->getMeshInstance(), nullptr) << "the visuals gave the ship an instance of its mesh";
    world.tick();
    FogManager::release();
    FogManager& fog = *FogManager::i();
    fog.setFogCanActivate(true);
    fog.setFogType(FogLinear);
    fog.setFogStart(200.0f);
    fog.setFogEnd(650.0f);
    fog.setFogColour(vector4(0.7f, 0.3f, 0.15f, 1.0f));
    const std::vector<uint8_t> fogged = CaptureGameFrame(window, forward);
    const size_t size = static_cast<size_t>(window.width()) * static_cast<size_t>(window.height()) * 4;
    ASSERT_EQ(fogged.size(), size);
    EXPECT_EQ(renderShipsStats().opaque, 2) << "both hulls drawn by the ship pass";
    EXPECT_EQ(QvTest::CompareWithReference(fogged, window.width(), window.height(),
                                           FrameKit::Reference("sky_fog_screenshot.png"), 8, 255),
              "");
    // The same frame with the fog's type off.
    fog.setFogType(FogNone);
    const std::vector<uint8_t> clear = CaptureGameFrame(window, forward);
    ASSERT_EQ(clear.size(), size);
    FogManager::release();
    // How far a ship's centre moved toward the fog colour (0 not at all, 1 all the way).
    const float rust[3] = {0.7f * 255.0f, 0.3f * 255.0f, 0.15f * 255.0f};
    auto towardFog = [&](const vector3& at) {
        const std::pair<int, int> p = OnScreen(window, at);
        const uint8_t* with = FrameKit::Pixel(fogged, window.width(), p.first, p.second);
        const uint8_t* without = FrameKit::Pixel(clear, window.width(), p.first, p.second);
        float moved = 0.0f, span = 0.0f;
        for (int c = 0; c < 3; ++c) {
            moved += (float(with[c]) - float(without[c])) * (rust[c] - float(without[c]));
            span += (rust[c] - float(without[c])) * (rust[c] - float(without[c]));
        }
        return span > 0.0f ? moved / span : 0.0f;
    };
    // Its face toward the camera about 480 away: (480 - 200) / 450 of the way.
    EXPECT_NEAR(towardFog(farAt), 0.62f, 0.1f) << "the far ship deep in fog";
    EXPECT_NEAR(towardFog(nearAt), 0.0f, 0.03f) << "the near ship before the fog starts";
}

// The scene's key light as the sky set it: the way it travels.
vector3 KeyLightTravel()
{
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    namedData query;
    query.identifier = GFX_identGenStr("keyLightDir", false);
    query.size = 16;
    query.type = DT_Float;
    query.data = value;
    std::vector<namedData*> set{&query};
    GFX_globalGetData(&set);
    return vector3(value[0], value[1], value[2]);
}

// The mean colour of the `size` x `size` pixels about a point of the picture, and their spread
// (the largest channel's standard deviation).
struct Patch {
    float mean[3] = {0, 0, 0};
    float spread = 0.0f;
    float light() const { return (mean[0] + mean[1] + mean[2]) / 3.0f; }
};
Patch PatchAt(const std::vector<uint8_t>& rgba, int width, std::pair<int, int> at, int size)
{
    Patch patch;
    float square[3] = {0, 0, 0};
    int n = 0;
    for (int y = at.second - size / 2; y <= at.second + size / 2; ++y)
        for (int x = at.first - size / 2; x <= at.first + size / 2; ++x) {
            const uint8_t* p = FrameKit::Pixel(rgba, width, x, y);
            for (int c = 0; c < 3; ++c) {
                patch.mean[c] += p[c];
                square[c] += float(p[c]) * float(p[c]);
            }
            ++n;
        }
    for (int c = 0; c < 3; ++c) {
        patch.mean[c] /= float(n);
        const float variance = square[c] / float(n) - patch.mean[c] * patch.mean[c];
        patch.spread = std::max(patch.spread, std::sqrt(std::max(variance, 0.0f)));
    }
    return patch;
}

// A rock of a level's kind: its type's model file (the model tool's rock: faces with normals and
// texture coordinates, a stone skin) read through the game's own model loading (the record's
// LoadModel from "data:"), the rock placed by SpawnAsteroid as a level's script places it, turned
// so that three faces show, under the sky in the game's frame through the screenshot path. Each
// face it shows is as bright as its turn toward the key light makes it (the brightest the one
// facing the light most, well above what the ambient light alone gives the darkest), each carries
// the skin's mottled grey-brown stone, and the picture matches its reference.
TEST_F(GLSky, ALevelsRockIsLitByTheKeyLightAndCarriesItsSkin)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    WriteSky("GLRockShot");
    CurrentSky current("GLRockShot");
    ASSERT_TRUE(current.sky->problems().empty()) << current.sky->problems().front();
    ViewVisuals visuals;
    SimKit::ModelFiles files(SimKit::ModelFiles::Look::Lit);
    SimKit::World world;
    const vector3 half(40.0f, 30.0f, 50.0f);
    EntStatic* type = SimKit::plainRecord(EntType::Asteroid, "kit_lit_rock", 1000.0f, half);
    ASSERT_NE(type->model, nullptr);
    ASSERT_NE(type->model->mesh, nullptr) << "the rock's model file loaded";
    type->meshRenderLimit = 5000.0f;
    type->dotRenderLimit = 10000.0f;
    const vector3 forward = vector3(0.0f, -0.12f, -1.0f) * (1.0f / vector3(0.0f, -0.12f, -1.0f).length());
    const vector3 eye = forward * 1000.0f;
    const vector3 at = eye + forward * 260.0f;
    matrix3 yaw, pitch;
    yaw.MakeRotateY(0.6f);
    pitch.MakeRotateX(0.45f);
    const matrix3 turn = pitch * yaw;
    Asteroid* rock = SpawnAsteroid("kit_lit_rock", at, vector3::zero, turn, vector3::zero, 100, true, false);
    ASSERT_NE(rock, nullptr);
    world.tick();
    FogManager::release();
    const std::vector<uint8_t> shot = CaptureGameFrame(window, forward);
    ASSERT_EQ(shot.size(), static_cast<size_t>(window.width()) * static_cast<size_t>(window.height()) * 4);
    EXPECT_EQ(renderShipsStats().others, 1) << "the rock's mesh drawn by the ship pass";
    EXPECT_EQ(QvTest::CompareWithReference(shot, window.width(), window.height(), FrameKit::Reference("rock_lit.png"), 8,
                                           255),
              "");

    // The faces toward the camera, in the rock's own turn as drawn.
    const vector3 toLight = KeyLightTravel() * -1.0f;
    ASSERT_GT(toLight.length(), 0.5f) << "the sky set a key light";
    const matrix3 drawn = rock->getCoordSys();
    struct Face {
        float facing;  // the cosine toward the key light
        Patch patch;
    };
    std::vector<Face> shown;
    const vector3 axes[6] = {vector3(1, 0, 0), vector3(-1, 0, 0), vector3(0, 1, 0),
                             vector3(0, -1, 0), vector3(0, 0, 1), vector3(0, 0, -1)};
    for (const vector3& axis : axes) {
        const vector3 local(axis.x * half.x, axis.y * half.y, axis.z * half.z);
        const vector3 normal = axis * drawn;
        const vector3 centre = rock->getPosition() + local * drawn;
        if (dot(normal, eye - centre) < 0.3f * (eye - centre).length())
            continue;
        const float lit = dot(normal, toLight) / toLight.length();
        shown.push_back({lit, PatchAt(shot, window.width(), OnScreen(window, centre), 9)});
    }
    ASSERT_GE(shown.size(), 2u) << "the rock shows several faces";
    const auto brightest = std::max_element(shown.begin(), shown.end(),
                                            [](const Face& a, const Face& b) { return a.patch.light() < b.patch.light(); });
    const auto mostLit = std::max_element(shown.begin(), shown.end(),
                                          [](const Face& a, const Face& b) { return a.facing < b.facing; });
    const auto darkest = std::min_element(shown.begin(), shown.end(),
                                          [](const Face& a, const Face& b) { return a.patch.light() < b.patch.light(); });
    EXPECT_EQ(brightest, mostLit) << "the face most toward the key light is the brightest";
    EXPECT_GT(mostLit->facing, 0.2f);
    EXPECT_GT(brightest->patch.light(), darkest->patch.light() + 30.0f) << "the key light, not the ambient alone";
    // The skin on the lit face: mottled, and warmer than the plain white default would be.
    EXPECT_GT(mostLit->patch.spread, 2.0f) << "the skin's mottling";
    EXPECT_GT(mostLit->patch.mean[0], mostLit->patch.mean[2] + 6.0f) << "grey-brown stone, not the flat white default";
}

}  // namespace

namespace {

TEST_F(GLSky, SwitchingASkySurfaceSetsItsSortKeyAndAnUnknownOneChangesNothing)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    QvTest::FatalReportsExpected reports;
    WriteSky("GLSurf");
    CurrentSky current("GLSurf");
    MeshInstance* instance = current.sky->data().meshInstance;
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->getSurfaces().size(), 2u) << "the planet's and the veil's";
    const std::vector<MeshInstance::SurfaceInfo> before = instance->getSurfaces();
    BKGAPI::BKG_MeshSetSurface("planet", "no_such_surface");
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(instance->getSurfaces()[i].sortKey, before[i].sortKey) << i;
    BKGAPI::BKG_MeshSetSurface("PLANET", "bg_mesh_add");
    const dynHandle surface = GFX_surfLoad("bg_mesh_add", false);
    ASSERT_TRUE(surface.isValid());
    EXPECT_EQ(instance->getSurfaces()[0].sortKey,
              (static_cast<uint32_t>(surface.index) << 20) | static_cast<uint32_t>(instance->surface(0).index));
    EXPECT_EQ(instance->getSurfaces()[1].sortKey, before[1].sortKey) << "the veil's slot is another";
}

}  // namespace
