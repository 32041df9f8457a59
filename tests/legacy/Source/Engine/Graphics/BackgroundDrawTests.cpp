// The legacy level background drawn on this machine's OpenGL through the drawing kit's window
// (256 x 192, offscreen): a file the model tool's legacy writer makes, with a background mesh in
// front of the view and point stars beside it, read from a data folder the test fills (the
// edition's symbols, point-star block and texture copied in, a least "background" block written),
// drawn under the background's own projection. The mesh covers the centre, the stars show beside
// it, the renderer's state is as it was after the pass, and no OpenGL error is left. The demo
// levels' sky (the model tool's legacy sky, through the edition's own "background" block) hides the
// clear colour everywhere under a dark sky, bluer above than below.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/StarField.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/InputProbe.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {
namespace background_draw {

constexpr int kSkyWidth = 256;
constexpr int kSkyHeight = 192;
const vector4 kNight(0.02f, 0.02f, 0.06f, 1.0f);

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A white quad of two triangles facing the view at depth z, half a side wide.
PMXLegacy::Level Square(float z, float half)
{
    PMXLegacy::Group group;
    for (const auto& corner : {std::array<float, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        PMXLegacy::Vertex v;
        v.position = {corner[0] * half, corner[1] * half, z, 1.0f};
        group.vertices.push_back(v);
    }
    group.indices = {0, 1, 2, 0, 2, 3};
    return {group};
}

class LegacyBackgroundDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kSkyWidth, kSkyHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        mSavedGlobal = ::gl;
        ::gl = gl;
        const std::string edition = LEGACY_DATA_FOLDER;
        QvTest::MakeFolders(mDir / "data/shaders");
        QvTest::MakeFolders(mDir / "data/Background/Stars");
        for (const char* shader : {"symbol.st", "starfield.st"})
            QvTest::WriteFile(mDir / ("data/shaders/" + std::string(shader)), ReadAll(edition + "/shaders/" + shader));
        QvTest::WriteFile(mDir / "data/Background/Stars/point.tga", ReadAll(edition + "/Background/Stars/point.tga"));
        QvTest::WriteFile(mDir / "data/shaders/background.st",
                          "simple backgroundMesh (Texture $bgTexture, Colour $bgMultiplier, Colour $bgLight)\n"
                          "{\n    setCap blendCap false\n    texture $bgTexture\n}\n"
                          "compound background ()\n{\n    addPass backgroundMesh\n}\n");
        std::string windows = mDir / "data";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "background data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        ASSERT_TRUE(StateBlockManager::startup());
        StateBlockManager::i()->attachGL(&gl);
        ASSERT_TRUE(gfxOptionsManager::startup(&gl));
        MiscTextureManager::startup();
        MiscTextureManager::m_instance->initialize(&gl);
    }
    void TearDown() override
    {
        if (mBackground != nullptr)
            mBackground->release();
        MiscTextureManager::shutdown();
        if (mWindow.attached())
            TextureRegistry::release();
        gfxOptionsManager::shutdown();
        StateBlockManager::shutdown();
        FilePath::RemoveAlias("data", "background data");
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        ::gl = mSavedGlobal;
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }

    const uint8_t* Pixel(const std::vector<uint8_t>& frame, int x, int y) const
    {
        return &frame[(size_t(y) * kSkyWidth + size_t(x)) * 4];
    }

    QvTest::TempDir mDir;
    rndTable gl{};
    rndTable mSavedGlobal{};
    RglKit::Window mWindow;
    Background* mBackground = nullptr;
};

TEST_F(LegacyBackgroundDraw, AMeshAndStarsDrawUnderTheBackgroundsProjectionAndLeaveTheStateAsItWas)
{
    PMXLegacy::Background content;
    // A square straight ahead, 2000 out (inside the far plane of 10000), and stars to its left.
    content.meshes = {Square(-2000.0f, 300.0f)};
    std::vector<PMXWrite::PointStar> stars;
    for (int i = 0; i < 5; ++i) {
        PMXWrite::PointStar star;
        star.position = vector3(-700.0f, -400.0f + 200.0f * float(i), -2000.0f);
        star.size = 60.0f;
        star.blue = 0.2f;
        stars.push_back(star);
    }
    content.pointLists = {stars};
    const std::vector<uint8_t> bytes = PMXLegacy::WriteBackground(content);
    QvTest::MakeFolders(mDir / "data/Background/field");
    QvTest::WriteFile(mDir / "data/Background/field/field.pmx", std::string(bytes.begin(), bytes.end()));

    mBackground = Background::create();
    ASSERT_TRUE(mBackground->load("field"));
    ASSERT_EQ(mBackground->meshRegions().size(), 1u);
    ASSERT_EQ(mBackground->starRegions().size(), 1u);

    RglKit::BeginPerspective(gl, kSkyWidth, kSkyHeight, kNight);
    gl.setMatrixMode(modelviewMatrix);
    gl.setIdentity();
    const ComparisonFunc depthFunc = gl.getDepthFunc();
    const unsigned int cullMode = gl.getCullMode();
    const bool depthTest = gl.getCap(1);
    const bool lighting = gl.getCap(4);
    const unsigned int srcBlend = gl.getSrcBlend();
    const bool depthWrite = gl.getDepthWrite();
    matrix4 projection;
    gl.setMatrixMode(projectionMatrix);
    gl.getMatrix(projection);
    gl.setMatrixMode(modelviewMatrix);

    const vector3 up(0, 1, 0), right(1, 0, 0), view(0, 0, -1);
    mBackground->cull(up, right, view);
    EXPECT_TRUE(mBackground->meshRegions()[0].visible);
    EXPECT_TRUE(mBackground->starRegions()[0].stars->isVisible());
    mBackground->render(up, right, view, true);
    const std::vector<uint8_t> frame = mWindow.readFrame();
    EXPECT_EQ(mWindow.error(), 0u);

    // The square is white over the centre; the corners keep the night.
    const uint8_t* centre = Pixel(frame, kSkyWidth / 2, kSkyHeight / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(centre[2], 200);
    const uint8_t* corner = Pixel(frame, 2, 2);
    EXPECT_LT(corner[0], 20);
    // Some star shows left of the square, yellow-white (little blue).
    bool star = false;
    for (int y = 0; y < kSkyHeight && !star; ++y)
        for (int x = 0; x < kSkyWidth / 4 && !star; ++x) {
            const uint8_t* p = Pixel(frame, x, y);
            star = p[0] > 60 && p[0] > p[2] + 20;
        }
    EXPECT_TRUE(star) << "no star drawn beside the square";

    EXPECT_EQ(gl.getDepthFunc(), depthFunc);
    EXPECT_EQ(gl.getCullMode(), cullMode);
    EXPECT_EQ(gl.getCap(1), depthTest);
    EXPECT_EQ(gl.getCap(4), lighting);
    EXPECT_EQ(gl.getSrcBlend(), srcBlend);
    EXPECT_EQ(gl.getDepthWrite(), depthWrite);
    EXPECT_EQ(gl.getMatrixMode(), modelviewMatrix);
    matrix4 after;
    gl.setMatrixMode(projectionMatrix);
    gl.getMatrix(after);
    gl.setMatrixMode(modelviewMatrix);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after.m[i], projection.m[i]) << "the caller's projection is put back";
    gl.disableArrayElement(rglgl::VERTEX_ARRAY);
    gl.disableArrayElement(rglgl::COLOR_ARRAY);
    gl.endFrame();
}

// The sky draws over its own white texture whatever the pass before it left bound (a red texture
// here), also once the texture manager it loaded under has been started again.
TEST_F(LegacyBackgroundDraw, TheDemoSkyHidesTheClearColourUnderADarkSky)
{
    // The edition's own block: the sky's vertex colours over the white texture.
    QvTest::WriteFile(mDir / "data/shaders/background.st", ReadAll(std::string(LEGACY_DATA_FOLDER) + "/shaders/background.st"));
    const std::vector<uint8_t> bytes = PMXLegacy::WriteBackground(PMXLegacy::DemoBackground(48));
    QvTest::MakeFolders(mDir / "data/Background/demo");
    QvTest::WriteFile(mDir / "data/Background/demo/demo.pmx", std::string(bytes.begin(), bytes.end()));
    struct Case {
        const char* name;
        bool texturesStartedAgain;
    };
    for (const Case c : {Case{"under the texture manager it loaded with", false},
                         Case{"under a texture manager started since", true}}) {
        SCOPED_TRACE(c.name);
        mBackground = Background::create();
        ASSERT_TRUE(mBackground->load("demo"));
        ASSERT_EQ(mBackground->meshRegions().size(), 1u);
        if (c.texturesStartedAgain) {
            MiscTextureManager::shutdown();
            MiscTextureManager::startup();
            MiscTextureManager::m_instance->initialize(&gl);
        }
        // What an earlier pass left on unit 0.
        const uint8_t red[4] = {255, 0, 0, 255};
        Texture* left = new Texture(0, texture2DTarget);
        left->setTexture(rgba32, 0, 1, 1, 1, red, linearFilter, 0, clampToEdgeWrap);
        left->bind(0);

        // A bright clear colour, as the program's: any pixel the sky leaves uncovered shows it.
        const vector4 clear(0.5f, 0.7f, 1.0f, 1.0f);
        RglKit::BeginPerspective(gl, kSkyWidth, kSkyHeight, clear);
        gl.setMatrixMode(modelviewMatrix);
        gl.setIdentity();
        const vector3 up(0, 1, 0), right(1, 0, 0), view(0, 0, -1);
        mBackground->cull(up, right, view);
        EXPECT_TRUE(mBackground->meshRegions()[0].visible) << "the sky round the viewer is seen every way";
        mBackground->render(up, right, view, true);
        const std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);

        size_t uncovered = 0, dark = 0;
        for (int y = 0; y < kSkyHeight; ++y)
            for (int x = 0; x < kSkyWidth; ++x) {
                const uint8_t* p = Pixel(frame, x, y);
                const auto near = [](uint8_t v, float want) { return std::abs(int(v) - int(want * 255.0f + 0.5f)) <= 2; };
                uncovered += near(p[0], clear.x) && near(p[1], clear.y) && near(p[2], clear.z) ? 1 : 0;
                dark += p[0] < 48 && p[1] < 48 && p[2] < 64 ? 1 : 0;
            }
        EXPECT_EQ(uncovered, 0u) << "the clear colour shows through the sky";
        // Stars are few and small: nearly all of the frame is the dark sky.
        EXPECT_GT(dark, size_t(kSkyWidth * kSkyHeight * 9 / 10));
        // Rows bottom first: the top edge looks higher up the sky than the bottom edge (under the
        // red texture there is no blue at all).
        int topBlue = 0, bottomBlue = 0;
        for (int x = 0; x < kSkyWidth; x += 8) {
            topBlue += Pixel(frame, x, kSkyHeight - 2)[2];
            bottomBlue += Pixel(frame, x, 1)[2];
        }
        EXPECT_GT(topBlue, bottomBlue) << "the sky is bluer above than below";
        gl.disableArrayElement(rglgl::VERTEX_ARRAY);
        gl.disableArrayElement(rglgl::COLOR_ARRAY);
        gl.bindTexture(0);
        gl.endFrame();
        left->release();
        mBackground->release();
        mBackground = nullptr;
    }
}

}  // namespace background_draw
}  // namespace
