// The legacy star lists drawn on this machine's OpenGL through the drawing kit's window (256 x 192,
// offscreen, compatibility profile), with the edition's "starfield" block and point-star texture
// (legacy/data, the texture put in the registry by hand): point stars in their colours from the
// vertex array and from the display list against one reference, and at half brightness; textured
// stars facing the camera, white with the brightness as alpha, added over a nearer opaque square
// whatever the depth. Frames are compared with references/ at the kit's tolerance
// (QV_UPDATE_REFERENCES=1 rewrites them; a new or changed one is looked at before it is kept); any
// OpenGL error fails a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/StarField.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"

namespace {

constexpr int kStarFrameWidth = 256;
constexpr int kStarFrameHeight = 192;
const vector4 kNight(0.02f, 0.02f, 0.06f, 1.0f);
constexpr const char* kPointTexture = "Data:Background/Stars/point.tga";

StarList::Star MakeStar(const vector3& position, float size, const vector4& colour)
{
    StarList::Star star;
    star.position = position;
    star.colour = colour;
    star.size = size;
    return star;
}

// Four coloured point stars about ten units out, in front of the kit's camera.
std::vector<StarList::Star> PointStars()
{
    return {MakeStar({-3.0f, 1.5f, -10.0f}, 90, vector4(1.0f, 0.3f, 0.2f, 1.0f)),
            MakeStar({2.5f, 2.0f, -10.0f}, 60, vector4(0.3f, 1.0f, 0.4f, 1.0f)),
            MakeStar({0.0f, -2.0f, -10.0f}, 120, vector4(0.5f, 0.6f, 1.0f, 1.0f)),
            MakeStar({3.5f, -2.5f, -10.0f}, 40, vector4(1.0f, 1.0f, 1.0f, 1.0f))};
}

// The brightest red byte of the frame.
uint8_t MostRed(const std::vector<uint8_t>& frame)
{
    uint8_t most = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
        most = std::max(most, frame[i]);
    return most;
}

class LegacyStarDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kStarFrameWidth, kStarFrameHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        // The blocks' texture commands bind through the renderer's own table.
        mSavedGlobal = ::gl;
        ::gl = gl;
        std::string windows = LEGACY_DATA_FOLDER;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "legacy star data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        ASSERT_TRUE(StateBlockManager::startup());
        StateBlockManager::i()->attachGL(&gl);
        ASSERT_TRUE(gfxOptionsManager::startup(&gl));
        // The edition's point-star file, read by the registry as a level's sky reads it.
        mPoint = TextureRegistry::find(kPointTexture, true, true, false, "def");
        ASSERT_NE(mPoint, nullptr) << kPointTexture;
        StarList::SetDisplaySettings(45.0f, 1.0f);
    }
    void TearDown() override
    {
        if (mWindow.attached())
            TextureRegistry::release();
        mPoint = nullptr;
        gfxOptionsManager::shutdown();
        StateBlockManager::shutdown();
        FilePath::RemoveAlias("data", "legacy star data");
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        ::gl = mSavedGlobal;
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }

    std::vector<uint8_t> EndStarFrame()
    {
        std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);
        gl.endFrame();
        return frame;
    }
    std::string CompareStars(const std::vector<uint8_t>& frame, const char* name)
    {
        return RglKit::CompareWithReference(frame, kStarFrameWidth, kStarFrameHeight, RENDER_OBJECTS_REFERENCES, name);
    }

    rndTable gl{};
    rndTable mSavedGlobal{};
    RglKit::Window mWindow;
    Texture* mPoint = nullptr;
};

TEST_F(LegacyStarDraw, PointStarsDrawInTheirColoursFromTheArrayAndFromTheDisplayList)
{
    struct Case {
        const char* what;
        bool displayList;
        float brightness;
    };
    const Case cases[] = {{"vertex array", false, 1.0f}, {"display list", true, 1.0f}, {"half bright", false, 0.5f}};
    uint8_t fullRed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StarList stars(StarList::Point);
        ASSERT_EQ(stars.texture(), mPoint);
        stars.addStars(PointStars());
        stars.build();
        if (c.displayList) {
            stars.createDisplayList();
            ASSERT_NE(stars.displayList(), 0);
        }
        RglKit::BeginPerspective(gl, kStarFrameWidth, kStarFrameHeight, kNight);
        EXPECT_EQ(stars.draw({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, c.brightness), 1);
        const std::vector<uint8_t> frame = EndStarFrame();
        if (c.brightness == 1.0f) {
            EXPECT_EQ(CompareStars(frame, "legacy_stars_point"), "");
            fullRed = MostRed(frame);
        } else {
            ASSERT_GT(fullRed, 200);
            EXPECT_NEAR(MostRed(frame), (fullRed - 5) / 2 + 5, 6) << "the brightness scales the colours";
        }
    }
}

TEST_F(LegacyStarDraw, TexturedStarsFaceTheCameraWhiteAndShowOverNearerGeometry)
{
    StarList stars(StarList::Textured);
    ASSERT_TRUE(stars.setTexture(kPointTexture));
    // Their own colours are not drawn.
    stars.addStars({MakeStar({-2.0f, 1.0f, -6.0f}, 2.5f, vector4(1, 0, 0, 1)),
                    MakeStar({1.5f, -0.5f, -6.0f}, 1.5f, vector4(0, 1, 0, 1)),
                    MakeStar({0.0f, 0.0f, -6.0f}, 3.0f, vector4(0, 0, 1, 1))});
    stars.build();
    RglKit::BeginPerspective(gl, kStarFrameWidth, kStarFrameHeight, kNight);
    // An opaque grey square nearer the camera than the stars, written to the depth buffer.
    const vector4 grey(0.35f, 0.35f, 0.35f, 1.0f);
    const FatVertex square[4] = {RglKit::Vertex(-1.2f, -1.2f, 0.0f, grey), RglKit::Vertex(1.2f, -1.2f, 0.0f, grey),
                                 RglKit::Vertex(1.2f, 1.2f, 0.0f, grey), RglKit::Vertex(-1.2f, 1.2f, 0.0f, grey)};
    gl.renderPrimitive(quadPrim, 4, square, kVertexPosition | kVertexColour);
    // The camera's up and right.
    EXPECT_EQ(stars.draw({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0.8f), 3);
    const std::vector<uint8_t> frame = EndStarFrame();
    EXPECT_EQ(CompareStars(frame, "legacy_stars_textured"), "");
    EXPECT_EQ(gl.getDepthFunc(), lessEqualFunc) << "the depth test put back";
}

}  // namespace
