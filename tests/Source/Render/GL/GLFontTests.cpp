// Text on a real device: a font the font tool rasterises from DejaVu, marked-up text (colours, a
// bold word, a restored colour) wrapped to a width and drawn both at once and as a compiled label
// inside its clip rectangle, at two window sizes; each frame against its reference image with the
// kit's tolerance (at most 0.5 % of the pixels off by more than 2 in a channel, none by more than
// 32), and any GL error fails the test. Compiled text uploads its arrays once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLCallCounter;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// The fonts and their page textures go before the window (declared after it).
struct FontsGone {
    ~FontsGone()
    {
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

// The projection of screen units: 0 to 1 from the bottom left.
void ScreenUnits()
{
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixSetIdentity();
}

class GLFonts : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        // Faces for the resolutions 320 and 480: the font picks by the window.
        const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
        TGFWrite::Font font;
        font.bold = true;
        for (const auto& [file, style] : {std::pair{"DejaVuSans.ttf", "Normal"}, std::pair{"DejaVuSans-Bold.ttf", "Bold"}})
            for (const auto& [nominal, pixels] : {std::pair{320u, 12u}, std::pair{480u, 18u}}) {
                std::string error;
                font.faces.push_back(TGFWrite::Rasterise(dejavu + file, std::string(style) + "_" + std::to_string(nominal),
                                                         pixels, TGFWrite::Latin1Codes(), 256, &error));
                ASSERT_FALSE(font.faces.back().pages.empty()) << error;
            }
        const std::vector<uint8_t> bytes = TGFWrite::Write(font);
        Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
    }

    // One frame of the text at the window's size: the wrapped text drawn at once in the upper half,
    // the same compiled into a label with a drop shadow, clipped at 0.4 of the width.
    void DrawAndCompare(int width, int height, const char* reference)
    {
        GLWindow window(width, height);
        ASSERT_TRUE(window.ok());
        FontsGone fontsGone;
        GLErrorCheck errors;
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(width, height);
        ASSERT_TRUE(fonts->loadBitmapFont("default"));
        ASSERT_NE(fonts->currentTypeface(), nullptr);

        const wchar_t* text =
            L"Fleet <c=f80>orders</c> are <b>final</b> once given; <c=4cf>the lanes</c> stay open.";
        wchar_t wrapped[256];
        fonts->wrapStringFancy(text, 0.6f, wrapped, 256);
        ASSERT_NE(std::wstring(wrapped).find(L'\n'), std::wstring::npos) << "the text wraps";

        fonts->setColour(1.0f, 1.0f, 1.0f, 1.0f);
        const unsigned long label = fonts->labelCreate();
        fonts->setDropShadow(true);
        fonts->setDropShadowOffset(1.0f / static_cast<float>(width), -1.0f / static_cast<float>(height));
        fonts->setShadowColour(0.0f, 0.0f, 0.0f, 1.0f);
        fonts->compileFancy(label, 0.05f, 0.35f, vector4(0.0f, 0.5f, 0.4f, 0.0f), wrapped);
        fonts->setDropShadow(false);

        GLCallCounter calls;
        Frame frame;
        frame.clear = vector4(0.15f, 0.2f, 0.3f, 1.0f);
        frame.ui = [&] {
            ScreenUnits();
            fonts->setAll(true);
            fonts->setColour(0.9f, 0.9f, 0.9f, 1.0f);
            fonts->printFancy(0.05f, 0.85f, wrapped);
            fonts->print(label);
            fonts->setAll(false);
        };
        frame.Run();
        const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                                 FrameKit::Reference(reference));
        EXPECT_TRUE(differs.empty()) << differs;
        const int uploads = calls.count("BufferData");
        EXPECT_GT(uploads, 0);

        // The label again: its arrays are drawn, not uploaded again.
        calls.Reset();
        frame.ui = [&] {
            ScreenUnits();
            fonts->setAll(true);
            fonts->print(label);
            fonts->setAll(false);
        };
        frame.Run();
        EXPECT_EQ(calls.count("GenVertexArrays"), 0) << "compiled text uploads once";
        EXPECT_GT(calls.count("DrawRangeElementsBaseVertex"), 0);
        fonts->labelDestroy(label);
    }
};

TEST_F(GLFonts, MarkedUpWrappedTextAt320x240) { DrawAndCompare(320, 240, "font_markup_320.png"); }

TEST_F(GLFonts, MarkedUpWrappedTextAt480x360) { DrawAndCompare(480, 360, "font_markup_480.png"); }

}  // namespace
