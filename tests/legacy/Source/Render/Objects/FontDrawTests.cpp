// The legacy fonts drawn on this machine's OpenGL through the drawing kit's window (256 x 192,
// offscreen, compatibility profile) with the legacy data's font "default": lines in the normal and
// bold typefaces and in a style the font lacks (drawn in the normal one), and labels with a colour
// tag, a drop shadow and a clip rectangle cutting one in half. Frames are compared with references/
// at the kit's tolerance (QV_UPDATE_REFERENCES=1 rewrites them; a new or changed one is looked at
// before it is kept); any OpenGL error fails a case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"

namespace {

constexpr int kFontFrameWidth = 256;
constexpr int kFontFrameHeight = 192;
const vector4 kBackdrop(0.1f, 0.12f, 0.2f, 1.0f);

class LegacyFontDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kFontFrameWidth, kFontFrameHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        mSavedGlobal = ::gl;
        ::gl = gl;
        mFont = std::make_unique<LegacyFontKit::ProjectFont>(kFontFrameWidth, kFontFrameHeight);
        ASSERT_TRUE(mFont->aliased());
        FontSystem* fonts = FontSystem::instance();
        ASSERT_NE(fonts->currentTypeface(), nullptr);
        ASSERT_EQ(fonts->currentTypeface()->name(), "Normal_640");
    }
    void TearDown() override
    {
        mFont.reset();
        if (mWindow.attached())
            TextureRegistry::release();
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        ::gl = mSavedGlobal;
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }
    std::vector<uint8_t> EndFontFrame()
    {
        std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);
        gl.endFrame();
        return frame;
    }
    static std::string CompareFonts(const std::vector<uint8_t>& frame, const char* name)
    {
        return RglKit::CompareWithReference(frame, kFontFrameWidth, kFontFrameHeight, RENDER_OBJECTS_REFERENCES, name);
    }

    rndTable gl{};
    rndTable mSavedGlobal{};
    RglKit::Window mWindow;
    std::unique_ptr<LegacyFontKit::ProjectFont> mFont;
};

TEST_F(LegacyFontDraw, NormalBoldAndAMissingStyleInTheNormalTypeface)
{
    FontSystem* fonts = FontSystem::instance();
    RglKit::BeginPerspective(gl, kFontFrameWidth, kFontFrameHeight, kBackdrop);
    fonts->setAll(true);
    fonts->setColour(1, 1, 1, 1);
    fonts->print(0.05f, 0.8f, "Normal: Quorvane fleet");
    ASSERT_TRUE(fonts->setStyle(FontSystem::Bold));
    fonts->print(0.05f, 0.6f, "Bold: Quorvane fleet");
    // The font has no italic typeface: the normal one stands in.
    EXPECT_FALSE(fonts->hasStyle(FontSystem::Italic));
    Typeface* italic = fonts->currentFont()->getItalicTypeface();
    EXPECT_EQ(italic, fonts->currentFont()->getNormalTypeface());
    italic->print(&gl, 0.05f, 0.4f, vector4(1.0f, 0.9f, 0.4f, 1.0f), L"Italic: caf\x00e9 \x00c5", 64);
    fonts->setAll(false);
    const std::vector<uint8_t> frame = EndFontFrame();
    EXPECT_EQ(CompareFonts(frame, "legacy_font_styles"), "");
}

TEST_F(LegacyFontDraw, ColourTagsDropShadowsAndAClippedLabel)
{
    FontSystem* fonts = FontSystem::instance();
    const unsigned long marked = fonts->labelCreate(), shadowed = fonts->labelCreate(),
                        clipped = fonts->labelCreate();
    const vector4 whole(0.0f, 1.0f, 1.0f, 0.0f);
    fonts->setColour(1, 1, 1, 1);
    fonts->compileFancy(marked, 0.05f, 0.8f, whole, L"A <c=FF0000>red</c> word\nnext line");
    fonts->setDropShadow(true);
    fonts->setDropShadowOffset(2.0f / kFontFrameWidth, -2.0f / kFontFrameHeight);
    fonts->setShadowColour(vector4(0, 0, 0, 1));
    fonts->setColour(0.4f, 1.0f, 0.5f, 1.0f);
    fonts->compile(shadowed, 0.05f, 0.45f, whole, L"Shadowed text");
    fonts->setDropShadow(false);
    fonts->setColour(1, 1, 1, 1);
    // Only the left half of the screen shows.
    fonts->compile(clipped, 0.05f, 0.2f, vector4(0.0f, 1.0f, 0.5f, 0.0f), L"Clipped halfway across here");

    RglKit::BeginPerspective(gl, kFontFrameWidth, kFontFrameHeight, kBackdrop);
    fonts->setAll(true);
    gl.setVertexColour(vector4(1, 1, 1, 1));
    for (const unsigned long id : {marked, shadowed, clipped})
        fonts->print(id);
    fonts->setAll(false);
    EXPECT_FALSE(gl.getCap(59)) << "the scissor test put back";
    const std::vector<uint8_t> frame = EndFontFrame();
    EXPECT_EQ(CompareFonts(frame, "legacy_font_labels"), "");
}

}  // namespace
