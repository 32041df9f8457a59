// The sensors view's pictures on a real device (llvmpipe through the engine's window): the world
// plane (its sheet, grid and horizon ring, as the tuning file's "worldGraphics" items), the blobs'
// spheres behind the ships and their foot lines in front, and the blobs' equator circles cut where
// they overlap, drawn through the interface's mesh graphics (meshes written by the project's model
// tool's writer), the debug drawing and the arcs' line batch into the scene sub-view. Compared with
// a reference image (each channel within 8, at most 0.5 % of the pixels beyond it;
// QV_UPDATE_REFERENCES=1 rewrites it). Any GL error fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshDeviceGL.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/pmxtool/OverlayWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

std::map<const Ent*, float> gRadius;
float KitRadius(Ent* ent)
{
    auto found = gRadius.find(ent);
    return found != gRadius.end() ? found->second : 0.0f;
}

const char* const kTuning =
    "worldPlaneColour = { 0.64, 0.46, 0, 0.25 }\n"
    "worldLineColour = { 0.64, 0.46, 0, 0.8 }\n"
    "worldGraphics = {\n"
    "  sheet = { placement3D = { visibility = {}, invisibility = { 'SVF_FlashOff' } },\n"
    "            scaleParam = 1, colourParam = 4, mesh = { LODs = { 0, 'ui/sm/plane.pmx' } } },\n"
    "  grid = { placement3D = { visibility = {} }, scaleParam = 1, colourParam = 5,\n"
    "           mesh = { LODs = { 0, 'ui/sm/grid.pmx' } } },\n"
    "  horizon = { placement3D = { visibility = {} }, positionParam = 3, scaleParam = 2, colourParam = 5,\n"
    "              mesh = { LODs = { 0, 'ui/sm/ring.pmx' } } },\n"
    "}\n";

const char* const kBlobs =
    "friendlies = {\n"
    "  colourNear = { 0, 0.8, 0, 0.4 }, colourFar = { 0, 0.8, 0, 0.4 },\n"
    "  colourFootNear = { 1, 1, 1, 1 }, colourFootFar = { 1, 1, 1, 1 },\n"
    "  colourEquatorNear = { 0.2, 0.6, 1, 1 }, colourEquatorFar = { 0.2, 0.6, 1, 1 },\n"
    "  sphere = { placement3D = { visibility = {}, invisibility = { 'BVF_Inside', 'BVF_Foreground' } },\n"
    "             colourParam = 0, mesh = { LODs = { 0, 'ui/sm/blob.pmx' } } },\n"
    "  foot = { placement3D = { visibility = { 'BVF_Foreground' } }, colourParam = 1, scaleParam = 2,\n"
    "           mesh = { LODs = { 0, 'ui/sm/foot.pmx' } } },\n"
    "}\n";

class GLSensorsView : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        const struct {
            const char* file;
            const char* shape;
            int segments;
        } meshes[] = {{"plane", "plane", 0}, {"grid", "grid", 8}, {"ring", "ring", 64}, {"blob", "sphere", 16},
                      {"foot", "foot", 0}};
        for (const auto& m : meshes) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(PMXWrite::OverlayMesh(m.shape, m.segments, bytes)) << m.shape;
            Write(std::string("ui/sm/") + m.file + ".pmx", std::string(bytes.begin(), bytes.end()));
        }
        Write("UI/SensorsManager/SensorsManager.lua", kTuning);
        Write("UI/SensorsManager/Blobs.lua", kBlobs);
        gRadius.clear();
    }
    void TearDown() override
    {
        sensorsBlobsShutdown();
        smShutdown();
        smResetTuning();
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
        FrameKit::ShaderFixture::TearDown();
    }
};

TEST_F(GLSensorsView, WorldPlaneBlobsAndEquatorsMatchTheirReference)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    // The meshes build their vertex arrays on the device, as the game's rendering core sets up.
    MeshDeviceGL_install();
    SimKit::World world;
    SimKit::plainRecord(EntType::Ship, "kit_ship");
    universe->setWorldBoundsOuter(vector3::zero, vector3(3000.0f, 1000.0f, 3000.0f));
    ASSERT_TRUE(smStartup());
    ASSERT_TRUE(sensorsBlobsStartup());
    ASSERT_NE(smWorldTemplate(), nullptr);
    SimpleMesh* probe = SimpleMesh::loadSimpleMesh("data:ui\\sm\\plane.pmx");
    ASSERT_NE(probe, nullptr);
    probe->release();

    // The camera high above the plane's front edge, looking down at the origin.
    CameraOrbitTarget camera;
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(320.0f / 240.0f);
    camera.setNearClip(10.0f);
    camera.setFarClip(20000.0f);
    camera.setTarget(vector3::zero);
    camera.setOrbit(0.0f);
    camera.setDeclination(35.0f);
    camera.setDistance(7000.0f);
    camera.update();
    CameraInfo info;
    info.aspect = 320.0f / 240.0f;
    info.verticalFOV = 60.0f;
    info.nearClip = 10.0f;
    info.farClip = 20000.0f;
    info.view = camera.getViewMatrix();
    info.projection = camera.getProjectionMatrix();
    info.build();
    Camera::m_subviewInfos[0] = info;
    Camera::m_primaryCam = info;
    Camera::m_primaryCam.globalIndex = 1;
    ASSERT_EQ(GFX_subviewsApplyMask(SUBVIEW_Scene), 1);
    const int view = GFX_subviewsGetGlobalIndex(0);
    GFX_subviewsSetMatrix(view, MATRIX_Projection, info.projection);
    GFX_subviewsSetMatrix(view, MATRIX_Camera, info.view);

    // Two own ships whose blobs overlap across the plane, and one above it (no equator).
    const struct {
        vector3 at;
        float radius;
    } ships[] = {{vector3(-400.0f, 100.0f, 0.0f), 600.0f},
                 {vector3(500.0f, -150.0f, 200.0f), 500.0f},
                 {vector3(1200.0f, 900.0f, -1200.0f), 300.0f}};
    Selection list(1u << SF_Unwatched);
    for (const auto& s : ships) {
        Ship* ship = SimKit::spawnShip(0, s.at);
        ASSERT_NE(ship, nullptr);
        gRadius[ship] = s.radius;
        list.push_back(ship);
    }
    SensorsBlobArray blobs;
    const Selection* lists[1] = {&list};
    SensorsBlobArray::CreationParams params;
    params.protrude = 0.0f;
    blobs.AddObjects(universe->getPlayer(0), &KitRadius, 1, lists, &params);
    blobs.sort();
    blobs.renderPrepare(0.0f, 0.0f);
    ASSERT_EQ(blobs.size(), 3u);

    SensorsManager manager(nullptr);
    manager.zoomProxy().EnableFreeZoom(true);
    manager.zoomProxy().setMaxDistance(1200.0f);

    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    std::vector<std::string> log;
    DebugRenderProxyImp::setDisplayLog(&log);
    Frame frame;
    frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
    frame.scene = [&] {
        blobs.renderBackground(1.0f);
        manager.drawHUD();
        blobs.render(1.0f);
        DebugRender::Display(0.0f, DebugRender::kAllFlags);
    };
    frame.Run();
    DebugRenderProxyImp::setDisplayLog(nullptr);
    DebugRender::Unregister(&debug);
    MeshDeviceReset();

    EXPECT_EQ(manager.lastHUDDraw().count, 1u);
    for (const ATIItem3D* item : smWorldTemplate()->items3D) {
        const auto* mesh = dynamic_cast<const UIGraphicMesh*>(item->graphic);
        ASSERT_NE(mesh, nullptr) << item->name;
        ASSERT_EQ(mesh->levels().size(), 1u) << item->name;
        EXPECT_NE(mesh->levels()[0].mesh, nullptr) << item->name << " read on its first draw";
    }
    EXPECT_EQ(blobs.equators().arcs().size(), 2u) << "the two blobs that cut the plane";
    EXPECT_GT(blobs.equatorLineCount(), 40) << "both circles drawn, less the arcs inside the other";
    EXPECT_LT(blobs.equatorLineCount(), 2 * 64);
    // Three world items, three spheres and three feet.
    std::string logged;
    for (const std::string& line : log)
        logged += line + "; ";
    EXPECT_NE(std::find(log.begin(), log.end(), "meshes 9"), log.end()) << logged;
    const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                             FrameKit::Reference("sensors_view.png"), 8, 255);
    EXPECT_TRUE(differs.empty()) << differs;
}

// The main screen's sensors step before the ships: the blobs' spheres are queued as interface
// meshes and drawn there and then (the debug drawing's mesh pass), so the ships drawn next cover
// them; nothing of them is left for the drawing after the ships.
TEST_F(GLSensorsView, TheBlobSpheresAreDrawnBeforeTheShips)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    MeshDeviceGL_install();
    SimKit::World world;
    SimKit::plainRecord(EntType::Ship, "kit_ship");
    ASSERT_TRUE(sensorsBlobsStartup());

    const CameraInfo info = [] {
        CameraOrbitTarget camera;
        camera.setVerticalFOV(60.0f);
        camera.setAspectRatio(320.0f / 240.0f);
        camera.setNearClip(10.0f);
        camera.setFarClip(20000.0f);
        camera.setTarget(vector3::zero);
        camera.setDistance(7000.0f);
        camera.update();
        CameraInfo record;
        record.aspect = 320.0f / 240.0f;
        record.verticalFOV = 60.0f;
        record.nearClip = 10.0f;
        record.farClip = 20000.0f;
        record.view = camera.getViewMatrix();
        record.projection = camera.getProjectionMatrix();
        record.build();
        return record;
    }();
    Camera::m_subviewInfos[0] = info;
    Camera::m_primaryCam = info;
    Camera::m_primaryCam.globalIndex = 1;
    ASSERT_EQ(GFX_subviewsApplyMask(SUBVIEW_Scene), 1);
    const int view = GFX_subviewsGetGlobalIndex(0);
    GFX_subviewsSetMatrix(view, MATRIX_Projection, info.projection);
    GFX_subviewsSetMatrix(view, MATRIX_Camera, info.view);

    // Two own ships far apart: two spheres.
    Selection list(1u << SF_Unwatched);
    for (const vector3& at : {vector3(-1500.0f, 0.0f, 0.0f), vector3(1500.0f, 0.0f, 0.0f)}) {
        Ship* ship = SimKit::spawnShip(0, at);
        ASSERT_NE(ship, nullptr);
        gRadius[ship] = 600.0f;
        list.push_back(ship);
    }
    SensorsBlobArray& blobs = *MainUI::i()->getSensorsBlobs();
    const Selection* lists[1] = {&list};
    blobs.Clear();
    blobs.AddObjects(universe->getPlayer(0), &KitRadius, 1, lists, &sensorsBlobSettings().shipParams);
    blobs.sort();
    blobs.renderPrepare(0.0f, 0.0f);
    ASSERT_EQ(blobs.size(), 2u);

    SensorsManager::setEnabled(true);
    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    std::vector<std::string> log;
    DebugRenderProxyImp::setDisplayLog(&log);
    Frame frame;
    frame.scene = [&] {
        muiDrawSensorsBackground();
        log.push_back("ships");
        DebugRender::Display(0.0f, DebugRender::kAllFlags);
    };
    frame.Run();
    DebugRenderProxyImp::setDisplayLog(nullptr);
    DebugRender::Unregister(&debug);
    SensorsManager::setEnabled(false);
    blobs.Clear();
    MeshDeviceReset();

    std::string logged;
    for (const std::string& line : log)
        logged += line + "; ";
    const auto spheres = std::find(log.begin(), log.end(), "meshes 2");
    const auto ships = std::find(log.begin(), log.end(), "ships");
    ASSERT_NE(spheres, log.end()) << logged;
    EXPECT_LT(spheres - log.begin(), ships - log.begin()) << "the spheres before the ships: " << logged;
    EXPECT_EQ(std::count_if(ships, log.end(), [](const std::string& line) { return line.rfind("meshes", 0) == 0; }),
              0)
        << logged;
}

}  // namespace
