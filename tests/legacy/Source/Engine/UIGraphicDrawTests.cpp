// The legacy interface mesh graphics on this machine's OpenGL through the drawing kit's window
// (256 x 192): the overlay's 3D disc from the legacy data, its ring texture laid on it and tinted
// by the graphic's colour, drawn twice (once textured, once plain in its colour) with a transform
// that lays its x-z plane on the screen; and the frigate's tactical icon read from its icon file,
// its diamond's outline and its mouse-over outline drawn as 2D meshes through the debug drawing. The
// frame is compared with references/legacy_interface_meshes.png (each channel within 8, at most
// 0.5 % of the pixels outside; QV_UPDATE_REFERENCES=1 rewrites it). An animated texture on the
// meshes shows the frame of each draw's time. Any OpenGL error fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/rglEntryPoints.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/StateBlock/MeshShaders.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"

namespace LegacyUIGraphicDrawTests {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

std::string Windows(std::string folder)
{
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    return folder + "\\";
}

// A description table read from a script: `g = {...}` pushed.
struct Description {
    explicit Description(const std::string& body) : config("ui graphic")
    {
        EXPECT_TRUE(config.RunString(("g = " + body).c_str(), false));
        config.PushTable("g");
    }
    ~Description() { config.PopTable(); }
    LuaConfig config;
};

// The mesh's x-z plane on the screen in pixels: x to x, z to y, both scaled, centred at (cx, cy).
matrix4 OnScreen(float scale, float cx, float cy)
{
    return matrix4(scale, 0, 0, 0, 0, 0, 1, 0, 0, scale, 0, 0, cx, cy, 0, 1);
}

class LegacyInterfaceMeshDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(mGl, kWidth, kHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&mGl);
        MeshShadersInstall();
        ASSERT_TRUE(FilePath::AddAlias("data", "interface mesh data", 100,
                                       FilePathHD::Create(Windows(LEGACY_DATA_FOLDER).c_str(), SM_Read)));
        DebugRender::Register(&mDebug);
    }
    void TearDown() override
    {
        DebugRender::Unregister(&mDebug);
        TacticalOverlay::release();
        if (mWindow.attached()) {
            TextureRegistry::release();
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        FilePath::RemoveAlias("data", "interface mesh data");
        MeshShadersReset();
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }
    // The 3D graphic drawn with the transform as the caller sets it.
    void Draw3D(UIGraphicMesh& graphic, const matrix4& transform)
    {
        mGl.setMatrixMode(modelviewMatrix);
        mGl.pushMatrix();
        mGl.multMatrix(transform);
        graphic.render(transform, 1.0f, 0.0f);
        mGl.setMatrixMode(modelviewMatrix);
        mGl.popMatrix();
    }

    rndTable mGl{};
    RglKit::Window mWindow;
    DebugRenderProxyImp mDebug;
};

TEST_F(LegacyInterfaceMeshDraw, ATexturedAndAPlain3DDiscAndTheFrigateIconIn2D)
{
    // The texture's name below "data:", as the levels' meshes are named.
    Description textured("{ colour = { 1, 0.8, 0.4, 1 }, texture = 'UI/ATI/disc.tga', "
                         "LODs = { 0, 'UI/ATI/disc.pmx', 100, 'nothing' } }");
    UIGraphicMesh disc(textured.config, true);
    ASSERT_EQ(disc.levels().size(), 2u);
    ASSERT_NE(disc.levels()[0].mesh, nullptr);
    const Texture* ring = disc.levels()[0].mesh->getTexture(0.0f);
    ASSERT_NE(ring, nullptr) << "the texture is laid on the level's mesh";
    EXPECT_EQ(int(ring->getWidth()), 64);
    Description plainBody("{ colour = { 0.3, 0.6, 1, 1 }, LODs = { 0, 'UI/ATI/disc.pmx' } }");
    UIGraphicMesh plain(plainBody.config, false);
    ASSERT_FALSE(plain.isTextured());

    // A 2D mesh's texture is laid on its level's mesh too (a textured outline still draws its lines).
    Description laidBody("{ texture = 'data:UI/ATI/disc.tga', LODs = { 0, 'UI/TacticalIcons/frigate.pmx' } }");
    UIGraphicMesh2D laid(laidBody.config);
    ASSERT_EQ(laid.levels().size(), 1u);
    ASSERT_NE(laid.levels()[0].mesh, nullptr);
    EXPECT_EQ(laid.levels()[0].mesh->getTexture(0.0f), ring) << "one registered texture, named with its alias or not";

    TacticalIcon* icon = TacticalOverlay::i()->getTacticalIcon("Frigate");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->mesh, nullptr);
    ASSERT_NE(icon->mouseOverMesh, nullptr);
    EXPECT_EQ(icon->displayName, "Frigate");

    RglKit::BeginPixels(mGl, kWidth, kHeight, vector4(0.05f, 0.05f, 0.1f, 1.0f));
    // The ring's clear middle and surround show the frame through the blend the caller sets.
    const BooleanCap blending[] = {6, kCapListEnd};
    CapChanges changed{};
    mGl.ensureCaps(blending, &changed);
    mGl.setSrcBlend(srcalphaBlend);
    mGl.setDestBlend(invsrcalphaBlend);
    Draw3D(disc, OnScreen(44.0f, 64.0f, 120.0f));
    // Past the last switch value the level is "nothing": no second disc there.
    disc.render(OnScreen(44.0f, 64.0f, 40.0f), 200.0f * 200.0f, 0.0f);
    Draw3D(plain, OnScreen(24.0f, 64.0f, 40.0f));
    mGl.restoreCaps(&changed);
    EXPECT_FALSE(mGl.getCap(8)) << "texturing is put back as it was";

    const PrimRectangle iconRect{0.55f, 0.5f, 0.3f, 0.4f};
    const PrimRectangle over{0.6f, 0.1f, 0.2f, 0.3f};
    icon->mesh->render(&iconRect, 1.0f, 0.0f);
    icon->mouseOverMesh->render(&over, 1.0f, 0.0f);
    mDebug.Display();

    mWindow.finish();
    ASSERT_EQ(mWindow.error(), 0u);
    const std::vector<uint8_t> frame = mWindow.readFrame();
    const auto at = [&frame](int x, int y) { return &frame[(size_t(y) * kWidth + size_t(x)) * 4]; };
    // The plain disc is a flat square in its colour; the textured one's middle is clear.
    const uint8_t* plainMiddle = at(64, 40);
    EXPECT_NEAR(plainMiddle[2], 255, 8);
    EXPECT_NEAR(plainMiddle[0], 77, 8);
    const uint8_t* clearMiddle = at(64, 120);
    EXPECT_LT(clearMiddle[0], 40) << "the ring's hole";
    EXPECT_LT(at(10, 120)[0], 40) << "nothing left of the disc's square";
    EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, CURSOR_REFERENCES, "legacy_interface_meshes"), "");
}

// Two blank frames, half a second each, played once: a 3D graphic binds the frame of its draw's
// time, and a textured 2D triangle mesh moves its texture to its draw's time (drawing nothing).
TEST_F(LegacyInterfaceMeshDraw, AnAnimatedTextureShowsTheFrameOfTheDrawsTime)
{
    auto* anim = new TextureAnim;
    anim->fps = 2.0f;
    anim->loopCount = 1;
    for (const char* name : {"anim frame 0", "anim frame 1"}) {
        Texture* frame = TextureRegistry::instance()->createBlank(name, texture2DTarget, true, "def");
        ASSERT_NE(frame, nullptr);
        const uint8_t texel[4] = {255, 255, 255, 255};
        frame->setTexture(TextureFormat(1024), 0, 1, 1, 0, texel, nearestFilter, 0, clampWrap);
        anim->addFrame(frame, 0, 0);
    }
    auto proxy = std::make_shared<TextureProxy>();
    proxy->SetTextureAnim(anim);
    const unsigned int names[2] = {anim->getTexture(0ul)->name(), anim->getTexture(1ul)->name()};
    ASSERT_NE(names[0], names[1]);

    Description body("{ texture = 'UI/ATI/disc.tga', LODs = { 0, 'UI/ATI/disc.pmx' } }");
    UIGraphicMesh disc(body.config, true);
    ASSERT_NE(disc.levels().at(0).mesh, nullptr);
    disc.levels()[0].mesh->texture = proxy;
    RglKit::BeginPixels(mGl, kWidth, kHeight, vector4(0.0f, 0.0f, 0.0f, 1.0f));
    struct Case {
        float time;
        unsigned int bound;
    };
    for (const Case& c : {Case{0.2f, names[0]}, Case{0.7f, names[1]}, Case{5.0f, names[1]}}) {
        SCOPED_TRACE(c.time);
        disc.render(OnScreen(40.0f, 128.0f, 96.0f), 1.0f, c.time);
        GLint bound = 0;
        rglGL.glGetIntegerv(0x8069, &bound);  // the 2D texture bound
        EXPECT_EQ(unsigned(bound), c.bound);
    }

    Description flatBody("{ texture = 'UI/ATI/disc.tga', colour = { 1, 1, 1, 1 }, LODs = { 0, 'UI/ATI/disc.pmx' } }");
    UIGraphicMesh2D flat(flatBody.config);
    ASSERT_NE(flat.levels().at(0).mesh, nullptr);
    flat.levels()[0].mesh->texture = proxy;
    const PrimRectangle rect{0.1f, 0.1f, 0.2f, 0.2f};
    flat.render(&rect, 1.0f, 0.7f);
    EXPECT_FLOAT_EQ(proxy->GetTime(), 0.7f);
    EXPECT_EQ(proxy->GetTexture(), anim->getTexture(1ul));
    mWindow.finish();
}

}  // namespace LegacyUIGraphicDrawTests
