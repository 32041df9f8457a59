// The movie on a real device: the writer's logo movie drawn by the player into an element, fitted
// and letterboxed, at a movie time held at 1.0 s (the clock's counter is the test's), read back and
// compared with the reference beside the tests (each channel within 8, at most 0.5 % of the
// pixels beyond); any GL error fails.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Source/Platform/Timer.h"
#include "Source/Render/GL/gfxOverlay2D.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/PC/Video/WebMVideo.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/TestProgram.h"
#include "tools/webmtool/WebMWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

std::atomic<uint64_t> s_counter{1000};
uint64_t HeldCounter() { return s_counter.load(); }

struct MovieInterfaceGone {
    ~MovieInterfaceGone()
    {
        Timer::setCounterSource(nullptr);
        UI::NewUIScreenManager::Destroy();
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

class GLMovie : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

// Opaque, and at alpha 128 (the picture half over the cleared frame; the bands keep the border
// colour).
TEST_F(GLMovie, TheLogoAtOneSecondFittedAndLetterboxed)
{
    struct Case {
        int alpha;
        const char* reference;
    } cases[] = {{255, "movie_logo_1s.png"}, {128, "movie_logo_1s_alpha128.png"}};
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    WebMWriter::Bytes logo;
    std::string error;
    ASSERT_TRUE(WebMWriter::BuildLogo(WebMWriter::LogoSettings{}, logo, error)) << error;
    Write("logo.webm", std::string(logo.begin(), logo.end()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        MovieInterfaceGone gone;
        FontSystem::instance()->setResolution(window.width(), window.height());
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager::i()->UpdateFunction(0.0f);

        LuaConfig table("movie");
        table.RunString(("t = { filenameV = \"" + Path("logo.webm") + "\", fitScreen = 1, alpha = " +
                         std::to_string(c.alpha) + " }")
                            .c_str(),
                        false);
        table.PushTable("t");
        WebMVideo video;
        ASSERT_EQ(video.Open(table, nullptr, 0), 0) << video.OpenError();
        video.m_borderColour = 0xff204080u;
        Timer::setCounterSource(&HeldCounter);
        ASSERT_TRUE(video.Play(nullptr, false, true, true, false));
        ASSERT_NE(video.GetTexture(), nullptr);

        const Rect_i element{10, 20, 300, 200};
        const Rect_i clip{0, 0, 320, 240};
        auto drawFrame = [&] {
            Frame frame;
            frame.clear = vector4(0.05f, 0.05f, 0.08f, 1.0f);
            frame.ui = [&] {
                const GFX_Overlay2DScope overlay;
                video.Draw(nullptr, element, clip);
            };
            frame.Run();
        };
        // The clock starts at the second draw; then the counter moves on by one second.
        drawFrame();
        drawFrame();
        s_counter += static_cast<uint64_t>(Timer::counterFrequency()) + static_cast<uint64_t>(Timer::s_overheadTicks);
        drawFrame();
        // At 1.0 s the picture is the block at 1040 ms (the frame of 1065 ms's look-ahead).
        EXPECT_EQ(EXTCodec_GetDecodedCount(video.Codec()), 27);
        const std::string differs =
            QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                         std::string(QV_TEST_SOURCE_DIR) + "/references/" + c.reference, 8, 255);
        EXPECT_TRUE(differs.empty()) << differs;
        video.Close();
    }
}

}  // namespace
