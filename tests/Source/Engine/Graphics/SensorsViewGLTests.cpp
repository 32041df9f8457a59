// The sensors view's pictures on a real device (llvmpipe through the engine's window): the world
// plane (its sheet, grid and horizon ring, as the tuning file's "worldGraphics" items), the blobs'
// spheres behind the ships and their foot lines in front, and the blobs' equator circles cut where
// they overlap, drawn through the interface's mesh graphics (meshes written by the project's model
// tool's writer), the debug drawing and the arcs' line batch into the scene sub-view. Compared with
// a reference image (each channel within 8, at most 0.5 % of the pixels beyond it;
// QV_UPDATE_REFERENCES=1 rewrites it). Any GL error fails. A blob's name label is drawn by the font
// system in a font the project's font tool's writer makes, over the blob after the 3D overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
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
#include "Source/Engine/renderer.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshDeviceGL.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/pmxtool/OverlayWriter.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

std::map<const Ent*, float> gRadius;

// An uncompressed 32-bit TGA of `width` x `height` pixels, rows bottom first; `pixel(x, y)` (y
// from the bottom row) gives red, green, blue and alpha.
std::string Targa(int width, int height, const std::function<std::array<uint8_t, 4>(int, int)>& pixel)
{
    std::string file(18, '\0');
    file[2] = 2;
    file[12] = static_cast<char>(width & 0xff), file[13] = static_cast<char>(width >> 8);
    file[14] = static_cast<char>(height & 0xff), file[15] = static_cast<char>(height >> 8);
    file[16] = 32, file[17] = 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::array<uint8_t, 4> c = pixel(x, y);
            for (int k : {2, 1, 0, 3})  // blue, green, red, alpha
                file += static_cast<char>(c[static_cast<size_t>(k)]);
        }
    return file;
}

// A 3D mesh graphic from its Lua description.
std::unique_ptr<UIGraphicMesh> MeshGraphic(const std::string& description)
{
    LuaConfig config("");
    config.RunString(("g = " + description).c_str(), false);
    config.PushTable("g");
    auto graphic = std::make_unique<UIGraphicMesh>(config, true);
    config.PopTable();
    return graphic;
}

// Scaled by `scale` on every axis, then moved to `at`.
matrix4 Placed(const vector3& at, float scale)
{
    matrix4 m = matrix4::ident;
    m.m[0] = m.m[5] = m.m[10] = scale;
    m.m[12] = at.x, m.m[13] = at.y, m.m[14] = at.z;
    return m;
}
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
    // The scene camera `distance` from the origin, 35 degrees above the plane, looking down at it.
    static void LookDownFrom(float distance)
    {
        CameraOrbitTarget camera;
        camera.setVerticalFOV(60.0f);
        camera.setAspectRatio(320.0f / 240.0f);
        camera.setNearClip(10.0f);
        camera.setFarClip(20000.0f);
        camera.setTarget(vector3::zero);
        camera.setOrbit(0.0f);
        camera.setDeclination(35.0f);
        camera.setDistance(distance);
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
    }
    void TearDown() override
    {
        sensorsBlobsShutdown();
        smShutdown();
        // After every graphic that holds a texture of it.
        TextureRegistry::release();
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
    LookDownFrom(7000.0f);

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

// Textured overlay meshes: the plane in its texture's own colours (no colour given: "ovr_tex"),
// a floating ring of lines and a sphere in texture times colour ("ovr_texrgb"), each laid on by
// the texture coordinates the model tool's writer gives (flat across the plane and the ring,
// wrapped round the sphere); the quadrants of the plane's texture show its orientation, the
// sphere's stripes the texture's alpha under the colour. A graphic whose texture is not there
// draws nothing and says so once, naming the texture.
TEST_F(GLSensorsView, TexturedOverlayMeshesMatchTheirReference)
{
    // Quadrants red, green (right), blue (top), white.
    Write("ui/sm/quadrants.tga", Targa(64, 64, [](int x, int y) {
              const bool right = x >= 32, top = y >= 32;
              if (top)
                  return right ? std::array<uint8_t, 4>{255, 255, 255, 255} : std::array<uint8_t, 4>{40, 80, 255, 255};
              return right ? std::array<uint8_t, 4>{40, 200, 40, 255} : std::array<uint8_t, 4>{230, 40, 40, 255};
          }));
    // Eight white stripes across, opaque and faint by turns.
    Write("ui/sm/stripes.tga", Targa(64, 8, [](int x, int) {
              return std::array<uint8_t, 4>{255, 255, 255, static_cast<uint8_t>((x / 8) % 2 == 0 ? 255 : 50)};
          }));
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    MeshDeviceGL_install();
    LookDownFrom(5000.0f);

    const struct {
        const char* description;
        vector3 at;
        float scale;
    } items[] = {
        {"{ LODs = { 0, 'ui/sm/plane.pmx' }, texture = 'ui/sm/quadrants.tga', colour = { 0, 0, 0, 0 } }",
         vector3(0.0f, 0.0f, 0.0f), 1500.0f},
        {"{ LODs = { 0, 'ui/sm/ring.pmx' }, texture = 'ui/sm/quadrants.tga', colour = { 1, 1, 1, 1 } }",
         vector3(0.0f, 400.0f, 0.0f), 1900.0f},
        {"{ LODs = { 0, 'ui/sm/blob.pmx' }, texture = 'ui/sm/stripes.tga', colour = { 1, 0.55, 0.1, 1 } }",
         vector3(-300.0f, 500.0f, 300.0f), 550.0f},
        {"{ LODs = { 0, 'ui/sm/blob.pmx' }, texture = 'ui/sm/gone.tga' }", vector3(900.0f, 300.0f, -600.0f), 400.0f},
    };
    std::vector<std::unique_ptr<UIGraphicMesh>> graphics;
    for (const auto& item : items)
        graphics.push_back(MeshGraphic(item.description));
    EXPECT_EQ(graphics[0]->surfaceIndex(SimpleMesh()), 3);
    EXPECT_EQ(graphics[1]->surfaceIndex(SimpleMesh()), 2);

    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    std::vector<std::string> log;
    DebugRenderProxyImp::setDisplayLog(&log);
    Frame frame;
    frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
    frame.scene = [&] {
        for (size_t i = 0; i < graphics.size(); ++i)
            graphics[i]->render(Placed(items[i].at, items[i].scale), 0.0f, 0.0f);
        DebugRender::Display(0.0f, DebugRender::kAllFlags);
    };
    frame.Run();
    DebugRenderProxyImp::setDisplayLog(nullptr);
    DebugRender::Unregister(&debug);

    std::string logged;
    for (const std::string& line : log)
        logged += line + "; ";
    EXPECT_NE(std::find(log.begin(), log.end(), "meshes 3"), log.end())
        << "the missing texture's sphere is not queued; " << logged;
    EXPECT_NE(graphics[0]->texture(0.0f), nullptr);
    EXPECT_TRUE(graphics[3]->textureFailed());
    EXPECT_EQ(RenderKit::TracesContaining("'ui/sm/gone.tga'"), 1);
    const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                             FrameKit::Reference("sensors_textured.png"), 8, 255);
    EXPECT_TRUE(differs.empty()) << differs;
    graphics.clear();
    MeshDeviceReset();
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

    LookDownFrom(7000.0f);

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


// The fonts and their page textures go before the window (declared after it).
struct FontsGone {
    ~FontsGone()
    {
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

// A blob with its name label: the sphere behind, the foot in front, and the name of its leading
// ship above its screen circle in the foot colour, with a shadow, drawn by the font system after
// the 3D overlays (the text over the sphere where they meet). The label's placement and text are
// those the blob gave its template.
TEST_F(GLSensorsView, ABlobShowsItsNameLabel)
{
    TGFWrite::Font font;
    std::string error;
    font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "Normal_320", 14,
                                             TGFWrite::Latin1Codes(), 256, &error));
    ASSERT_FALSE(font.faces.back().pages.empty()) << error;
    const std::vector<uint8_t> bytes = TGFWrite::Write(font);
    Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
    Write("UI/SensorsManager/Blobs.lua",
          "friendlies = {\n"
          "  colourNear = { 0, 0.8, 0, 0.4 }, colourFar = { 0, 0.8, 0, 0.4 },\n"
          "  colourFootNear = { 1, 0.85, 0.2, 1 }, colourFootFar = { 1, 0.85, 0.2, 1 },\n"
          "  sphere = { placement3D = { visibility = {}, invisibility = { 'BVF_Inside', 'BVF_Foreground' } },\n"
          "             colourParam = 0, mesh = { LODs = { 0, 'ui/sm/blob.pmx' } } },\n"
          "  foot = { placement3D = { visibility = { 'BVF_Foreground' } }, colourParam = 1, scaleParam = 2,\n"
          "           mesh = { LODs = { 0, 'ui/sm/foot.pmx' } } },\n"
          "  name = { placement2D = { visibility = { 'BVF_BlobName' }, factorY = 1, plusY = 0.02,\n"
          "                           minWidth = 0.3, minHeight = 0.04 },\n"
          "           stringParam = 8, colourParam = 1, text = { LODs = { 0, 'default' }, dropshadow = 1 } },\n"
          "}\n");
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    FontsGone fontsGone;
    GLErrorCheck errors;
    HELP_SetGameDims(320, 240);
    FontSystem::instance()->setResolution(320, 240);
    MeshDeviceGL_install();
    SimKit::World world;
    auto* named = dynamic_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kit_named"));
    ASSERT_NE(named, nullptr);
    named->blobName = L"Flagship";
    named->blobNamePriority = 2.0f;
    ASSERT_TRUE(sensorsBlobsStartup());
    ATISetVisible(true);
    LookDownFrom(7000.0f);

    Ship* flagship = SimKit::spawnShip(0, vector3(0.0f, 300.0f, 0.0f), vector3::zero, nullptr, "kit_named");
    ASSERT_NE(flagship, nullptr);
    gRadius[flagship] = 900.0f;
    Selection list(1u << SF_Unwatched);
    list.push_back(flagship);
    SensorsBlobArray blobs;
    const Selection* lists[1] = {&list};
    blobs.AddObjects(universe->getPlayer(0), &KitRadius, 1, lists, &sensorsBlobSettings().shipParams);
    blobs.sort();
    blobs.renderPrepare(0.0f, 0.0f);
    ASSERT_EQ(blobs.size(), 1u);
    ASSERT_TRUE(blobs.blobs()[0]->target.isOnScreen());

    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    std::vector<std::string> log;
    DebugRenderProxyImp::setDisplayLog(&log);
    UIGraphicRecorder::clear();
    Frame frame;
    frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
    frame.scene = [&] {
        blobs.renderBackground(1.0f);
        blobs.render(1.0f);
        DebugRender::Display(0.0f, DebugRender::kAllFlags);
    };
    frame.Run();
    DebugRenderProxyImp::setDisplayLog(nullptr);
    DebugRender::Unregister(&debug);
    MeshDeviceReset();
    HELP_SetGameDims(1024, 768);

    std::string logged;
    for (const std::string& line : log)
        logged += line + "; ";
    const auto meshes = std::find(log.begin(), log.end(), "meshes 2");
    const auto label = std::find(log.begin(), log.end(), "wtext2d default|Flagship");
    ASSERT_NE(meshes, log.end()) << "the sphere and the foot: " << logged;
    ASSERT_NE(label, log.end()) << logged;
    EXPECT_LT(meshes - log.begin(), label - log.begin()) << "the label over the 3D overlays: " << logged;
    const UIGraphicRecorder::Draw* placed = nullptr;
    for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws())
        if (!d.is3D)
            placed = &d;
    ASSERT_NE(placed, nullptr);
    const SelTarg& target = blobs.blobs()[0]->target;
    EXPECT_GE(placed->rect.y, target.m_screenCentre.y + target.m_screenRadius - 0.005f) << "above the circle (a pixel)";

    const std::vector<uint8_t> pixels = window.ReadPixels();
    // The label's glyphs: foot-coloured pixels (strong red and green, little blue) in the
    // rectangle the text was placed in.
    int glyph = 0;
    const int x0 = static_cast<int>(placed->rect.x * 320.0f), y0 = static_cast<int>(placed->rect.y * 240.0f);
    for (int y = y0; y < y0 + 20 && y < 240; ++y)
        for (int x = x0; x < x0 + 100 && x < 320; ++x) {
            const uint8_t* p = &pixels[static_cast<size_t>((y * 320 + x) * 4)];
            glyph += p[0] > 180 && p[1] > 150 && p[2] < 120 ? 1 : 0;
        }
    EXPECT_GT(glyph, 30) << "the name's glyphs in the foot colour";
    const std::string differs = QvTest::CompareWithReference(pixels, window.width(), window.height(),
                                                             FrameKit::Reference("sensors_label.png"), 8, 255);
    EXPECT_TRUE(differs.empty()) << differs;
}

}  // namespace
