// Interface texture graphics on a real device (their textures load only with one): the level the
// detail chooses, each level's texture read once by its name below "data:" (TGA files the test
// writes), the size of the first level's texture, the rectangle mirrored by the justifications, the
// colour (white unless the graphic has one of its own), and nothing for a "nothing" level or a name
// that does not load, which is reported once, naming it. The rectangles queued here are drawn by
// the debug renderer, whose own GL test compares their pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/UIGraphic.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/Objects/TextureKit.h"

namespace {

using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLInterfaceTexture : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        // Textures told apart by their sizes.
        Tga("ui/tex/near.tga", 16, 8);
        Tga("ui/tex/far.tga", 4, 2);
        DebugRender::Register(&m_debug);
        m_window = std::make_unique<GLWindow>(64, 64);
        ASSERT_TRUE(m_window->ok());
        m_errors = std::make_unique<GLErrorCheck>();
    }
    void TearDown() override
    {
        m_errors.reset();
        m_window.reset();
        DebugRender::Unregister(&m_debug);
        TextureRegistry::release();
        FrameKit::ShaderFixture::TearDown();
    }
    void Tga(const std::string& path, int width, int height)
    {
        const std::vector<uint8_t> bytes = TextureKit::SolidTga(width, height, 200, 100, 50, 255);
        Write(path, std::string(bytes.begin(), bytes.end()));
    }
    // A graphic from the body of its Lua table.
    static std::unique_ptr<UIGraphicTexture2D> Graphic(const std::string& body)
    {
        LuaConfig config("");
        config.RunString(("g = {" + body + "}").c_str(), false);
        config.PushTable("g");
        auto graphic = std::make_unique<UIGraphicTexture2D>(config);
        config.PopTable();
        return graphic;
    }
    // The rectangles queued on the default channel since the last call.
    std::vector<DebugRender::Texture2D> Queued()
    {
        DebugRenderProxyImp::Frame* frame = m_debug.channel("");
        std::vector<DebugRender::Texture2D> queued = frame != nullptr ? frame->textures2D : std::vector<DebugRender::Texture2D>{};
        if (frame != nullptr)
            frame->textures2D.clear();
        return queued;
    }

    DebugRenderProxyImp m_debug;
    std::unique_ptr<GLWindow> m_window;
    std::unique_ptr<GLErrorCheck> m_errors;  // any GL error fails the test
};

constexpr PrimRectangle kRect = {10.0f, 20.0f, 30.0f, 40.0f};

// The queued rectangle's edges, left, right, bottom and top as drawn (mirrored ones swapped).
void ExpectEdges(const DebugRender::Texture2D& queued, float x0, float x1, float y0, float y1, const std::string& what)
{
    EXPECT_EQ(vector4(queued.x0, queued.x1, queued.y0, queued.y1), vector4(x0, x1, y0, y1)) << what;
}

}  // namespace

TEST_F(GLInterfaceTexture, TheDetailChoosesTheLevelAndTheFirstLevelGivesTheSize)
{
    auto graphic = Graphic("LODs = { 0, 'ui/tex/far.tga', 500, 'ui/tex/near.tga' }");
    vector2 scale(-1.0f, -1.0f);
    graphic->getScale(scale);
    EXPECT_EQ(scale, vector2(0.0f, 0.0f)) << "nothing is read before the first draw";
    const struct {
        float detail;
        int width;
    } cases[] = {{100.0f, 4}, {800.0f, 16}, {600.0f, 16}, {499.0f, 4}};
    for (const auto& c : cases) {
        graphic->render(&kRect, c.detail, 0.0f);
        const std::vector<DebugRender::Texture2D> queued = Queued();
        ASSERT_EQ(queued.size(), 1u) << c.detail;
        ASSERT_NE(queued[0].texture, nullptr) << c.detail;
        EXPECT_EQ(queued[0].texture->getWidth(), c.width) << c.detail;
        // The rectangle as given, in white: the graphic has no colour of its own.
        ExpectEdges(queued[0], 10.0f, 40.0f, 20.0f, 60.0f, std::to_string(c.detail));
        EXPECT_EQ(queued[0].colour, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // The first level's texture gives the size, whichever level was drawn last.
    graphic->getScale(scale);
    EXPECT_EQ(scale, vector2(4.0f, 2.0f));
}

TEST_F(GLInterfaceTexture, JustificationsMirrorTheRectangleAndAColourOfItsOwnTintsIt)
{
    const struct {
        const char* flags;
        float x0, x1, y0, y1;
    } cases[] = {
        {"", 10.0f, 40.0f, 20.0f, 60.0f},
        {"'justifyRight'", 40.0f, 10.0f, 20.0f, 60.0f},
        {"'justifyTop'", 10.0f, 40.0f, 60.0f, 20.0f},
        {"'JUSTIFYRIGHT', 'justifyTop'", 40.0f, 10.0f, 60.0f, 20.0f},
    };
    for (const auto& c : cases) {
        auto graphic = Graphic(std::string("LODs = { 0, 'ui/tex/near.tga' }, colour = { 0.5, 0.25, 1, 0.75 }, "
                                           "renderFlags = { ") + c.flags + " }");
        graphic->render(&kRect, 1.0f, 0.0f);
        const std::vector<DebugRender::Texture2D> queued = Queued();
        ASSERT_EQ(queued.size(), 1u) << c.flags;
        ExpectEdges(queued[0], c.x0, c.x1, c.y0, c.y1, c.flags);
        EXPECT_EQ(queued[0].colour, vector4(0.5f, 0.25f, 1.0f, 0.75f)) << c.flags;
    }
}

TEST_F(GLInterfaceTexture, NothingLevelsAndUnreadableNamesDrawNothingAndAreReportedOnce)
{
    auto graphic = Graphic("LODs = { 0, 'Nothing', 100, 'ui/tex/missing.tga', 200, 'ui/tex/near.tga' }");
    RenderKit::Traces().clear();
    for (int round = 0; round < 3; ++round) {
        for (float detail : {50.0f, 150.0f}) {
            graphic->render(&kRect, detail, 0.0f);
            EXPECT_TRUE(Queued().empty()) << detail;
        }
        graphic->render(&kRect, 250.0f, 0.0f);
        EXPECT_EQ(Queued().size(), 1u) << "the readable level still draws";
    }
    EXPECT_EQ(RenderKit::TracesContaining("ui/tex/missing.tga"), 1) << "reported once, naming it";
    vector2 scale(-1.0f, -1.0f);
    graphic->getScale(scale);
    EXPECT_EQ(scale, vector2(0.0f, 0.0f)) << "the first level has no texture";
    // Without a debug renderer there is nowhere to queue: nothing, and no fault.
    DebugRender::Unregister(&m_debug);
    graphic->render(&kRect, 250.0f, 0.0f);
    DebugRender::Register(&m_debug);
    EXPECT_TRUE(Queued().empty());
}
