// The movie element on a real device: a logo movie from the WebM writer, wider and taller than the
// 320 x 240 window's shape, played by the element through the game's video interface with
// "fitScreen" set, on a movie clock held at one second. The picture fills the window's width (or
// height) with its shape kept and black bars take the rest; read back and compared with the
// reference beside the tests (each channel within 8, at most 0.5 % of the pixels beyond). Any GL
// error fails.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "Source/Render/GL/gfxOverlay2D.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Movie.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/TestProgram.h"
#include "tools/webmtool/WebMWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

uint64_t g_counter = 1000;
uint64_t HeldCounter() { return g_counter; }
std::string g_output;
void Collect(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i] != nullptr)
            g_output += pieces[i];
}

struct MovieInterfaceGone {
    ~MovieInterfaceGone()
    {
        dbOutputHandlerRmv(&Collect);
        Timer::setCounterSource(nullptr);
        UI::movieTimer.reset();
        UI::NewUIScreenManager::Destroy();
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

class GLMovieElement : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

TEST_F(GLMovieElement, FitsTheScreenWithBlackBars)
{
    struct Case {
        int width, height;
        const char* reference;
    } cases[] = {
        {320, 120, "movie_fit_wide.png"},  // bars above and below
        {120, 240, "movie_fit_tall.png"},  // bars left and right
    };
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ASSERT_TRUE(VideoInterface::InitInterface());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        WebMWriter::LogoSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.audio = false;
        WebMWriter::Bytes logo;
        std::string error;
        ASSERT_TRUE(WebMWriter::BuildLogo(settings, logo, error)) << error;
        const std::string file = std::string("logo_") + std::to_string(c.width) + "x" + std::to_string(c.height) + ".webm";
        Write(file, std::string(logo.begin(), logo.end()));

        MovieInterfaceGone gone;
        FontSystem::instance()->setResolution(window.width(), window.height());
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager::i()->UpdateFunction(0.0f);
        // The texture the movie uploads its frames into.
        ASSERT_NE(TextureRegistry::instance(), nullptr);
        g_counter = 1000;
        Timer::setCounterSource(&HeldCounter);
        g_output.clear();
        dbOutputHandlerAdd(&Collect);

        LuaConfig table("movie");
        table.RunString(("t = { type = 'Movie', filenameV = \"data:" + file + "\", fitScreen = 1 }").c_str(), false);
        table.PushTable("t");
        auto movie = std::make_unique<UI::Movie>(table);
        movie->SetRectPixels(Rect_i{40, 30, 100, 80});
        movie->FlushLayout();
        movie->Play(UI::Movie::kNoCinematic, nullptr);
        ASSERT_NE(movie->m_video, nullptr) << g_output;
        // The clock starts at the second update; then it moves on by one second.
        movie->OnUpdate(16);
        movie->OnUpdate(16);
        g_counter += static_cast<uint64_t>(Timer::counterFrequency());
        movie->OnUpdate(16);
        ASSERT_NE(movie->m_texture, nullptr);
        EXPECT_EQ(movie->m_frameWidth, c.width);
        EXPECT_EQ(movie->m_frameHeight, c.height);

        Frame frame;
        frame.clear = vector4(0.3f, 0.5f, 0.7f, 1.0f);
        frame.ui = [&] {
            const GFX_Overlay2DScope overlay;
            movie->RenderBase(Vector_2i{0, 0}, Rect_i{0, 0, window.width(), window.height()}, 1);
        };
        frame.Run();
        const std::string differs =
            QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                         std::string(QV_TEST_SOURCE_DIR) + "/references/" + c.reference, 8, 255);
        EXPECT_TRUE(differs.empty()) << differs;
        movie->Stop();
        movie.reset();
    }
}

int g_movieEnds = 0;
void CountMovieEnd() { ++g_movieEnds; }

// The demo's movie screen from the repository's data: its element plays the committed logo movie
// (320 x 240, 25 frames a second, two seconds) on the movie clock moved on a tenth of a second per
// update: frames come and are uploaded, it fades out from 1.5 s, and it ends once with its
// callback, disabled and hidden.
TEST_F(GLMovieElement, TheDemoMovieScreenPlaysTheLogoToItsEnd)
{
    auto repository = [](const char* relative) {
        std::ifstream in(std::string(QV_TEST_SOURCE_DIR) + "/../../../data/" + relative, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string screenFile = repository("ui/newui/MovieScreen.lua");
    const std::string logo = repository("animatics/logo.webm");
    ASSERT_FALSE(screenFile.empty());
    ASSERT_FALSE(logo.empty());
    Write("ui/newui/MovieScreen.lua", screenFile);
    Write("animatics/logo.webm", logo);
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ASSERT_TRUE(VideoInterface::InitInterface());
    MovieInterfaceGone gone;
    FontSystem::instance()->setResolution(window.width(), window.height());
    UI::NewUIScreenManager::Create();
    UI::NewUIScreenManager::i()->UpdateFunction(0.0f);
    g_counter = 1000;
    Timer::setCounterSource(&HeldCounter);
    g_output.clear();
    dbOutputHandlerAdd(&Collect);
    UI::NewUIScreen screen("MovieScreen");
    ASSERT_TRUE(screen.Load("data:ui/newui/MovieScreen.lua", "MovieScreen", true));
    auto* movie = dynamic_cast<UI::Movie*>(screen.FindNamedElement("MyMovie"));
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->m_fitScreen);
    g_movieEnds = 0;
    movie->SetCallback(&CountMovieEnd);
    movie->Play(UI::Movie::kNoCinematic, nullptr);
    ASSERT_NE(movie->m_video, nullptr) << g_output;
    const uint64_t tenth = static_cast<uint64_t>(Timer::counterFrequency()) / 10;
    float fadeAtOne = -1.0f, fadeAtOneAndThreeQuarters = -1.0f;
    int updates = 0;
    for (; updates < 60 && g_movieEnds == 0; ++updates) {
        movie->OnUpdate(100);
        if (updates >= 1)
            g_counter += tenth;
        if (updates == 11)
            fadeAtOne = movie->ComputeFade(movie->GetElapsedTime() / 1000.0f);
        if (updates == 18)
            fadeAtOneAndThreeQuarters = movie->ComputeFade(movie->GetElapsedTime() / 1000.0f);
    }
    EXPECT_EQ(g_movieEnds, 1) << "it ended within six seconds, once\n" << g_output;
    EXPECT_LT(updates, 40) << "near its two seconds, not by a stall";
    EXPECT_EQ(movie->m_frameWidth, 320);
    EXPECT_EQ(movie->m_frameHeight, 240);
    EXPECT_GE(movie->m_uploads, 20u) << "most of its fifty frames were shown";
    EXPECT_FLOAT_EQ(fadeAtOne, 1.0f) << "opaque before the fade-out";
    EXPECT_GT(fadeAtOneAndThreeQuarters, 0.0f);
    EXPECT_LT(fadeAtOneAndThreeQuarters, 1.0f) << "fading out between 1.5 and 2 seconds";
    EXPECT_FALSE(movie->GetEnabled());
    EXPECT_FALSE(movie->GetVisible());
    // Updates after the end change nothing.
    movie->OnUpdate(100);
    EXPECT_EQ(g_movieEnds, 1);
}

}  // namespace
