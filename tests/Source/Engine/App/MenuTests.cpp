// The menus' shared services without a device: the message lists of the multiplayer screens, and
// menu support's redraw during loading, its lines and circles (read back from the line batch, which
// without a device keeps what it is given), the pause banner and the whole-interface switch over
// screens the tests write.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/renderer.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

TEST(MessageLists, OnlyTextsFillTheirSlotsUpToTheCount)
{
    struct Case {
        const char* what;
        const char* script;
        unsigned long count;
        std::vector<std::wstring> want;
    };
    const std::vector<std::wstring> untouched = {L"-", L"-", L"-", L"-"};
    const Case cases[] = {
        {"a missing table", "Other = { \"one\" }", 4, untouched},
        {"not a table", "ErrorMessages = \"one\"", 4, untouched},
        {"all texts", "ErrorMessages = { \"one\", \"two\", \"three\", \"four\" }", 4, {L"one", L"two", L"three", L"four"}},
        {"more entries than the count", "ErrorMessages = { \"one\", \"two\", \"three\", \"four\", \"five\" }", 2,
         {L"one", L"two", L"-", L"-"}},
        {"a number keeps its slot", "ErrorMessages = { \"one\", 42, \"three\" }", 4, {L"one", L"-", L"three", L"-"}},
        {"a table keeps its slot", "ErrorMessages = { {}, \"two\" }", 4, {L"-", L"two", L"-", L"-"}},
        {"an unknown reference stays as written", "ErrorMessages = { \"$99999\" }", 4, {L"$99999", L"-", L"-", L"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LuaConfig lua("screen");
        ASSERT_TRUE(lua.RunString(c.script, false));
        std::vector<std::wstring> messages = untouched;
        MessageUtil::LoadMessages(lua, "ErrorMessages", messages.data(), c.count);
        EXPECT_EQ(messages, c.want);
    }
}

TEST(MessageLists, TheScreensSectionIsTheCurrentTable)
{
    LuaConfig lua("screen");
    ASSERT_TRUE(lua.RunString("Screen = { LocalizedMessages = { \"inside\" } }\nLocalizedMessages = { \"outside\" }", false));
    std::wstring message;
    lua.PushTable("Screen");
    MessageUtil::LoadMessages(lua, "LocalizedMessages", &message, 1);
    lua.PopTable();
    EXPECT_EQ(message, L"inside");
}

// ---- menu support ----

// What the line batch holds after a drawing call: its vertices (x, y) and indices, read back
// through the batch's next free room.
struct Lines {
    std::vector<vector2> points;
    std::vector<unsigned short> indices;
};

Lines DrawnLines(const std::function<void()>& draw)
{
    GFX_batchGeoStart(BATCH_Lines, kInvalidHandle);
    draw();
    Lines lines;
    const int vertices = HELP_batchVertices(BATCH_Lines);
    const int indices = HELP_batchIndices(BATCH_Lines);
    unsigned short* nextIndex = nullptr;
    batchVertex* next = GFX_batchGeoReserve(BATCH_Lines, 0, 0, &nextIndex);
    if (next != nullptr && nextIndex != nullptr) {
        for (int i = 0; i < vertices; ++i)
            lines.points.emplace_back((next - vertices + i)->pos[0], (next - vertices + i)->pos[1]);
        lines.indices.assign(nextIndex - indices, nextIndex);
    }
    GFX_batchGeoEnd(BATCH_Lines);
    return lines;
}

class MenuDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_width = g_windowWidth;
        m_height = g_windowHeight;
    }
    void TearDown() override
    {
        g_windowWidth = m_width;
        g_windowHeight = m_height;
    }
    uint32_t m_width = 0, m_height = 0;
};

TEST_F(MenuDrawing, ACircleIsSixtyFourSegmentsRoundOnTheScreen)
{
    const vector4 white(1, 1, 1, 1);
    for (const auto& size : {std::pair<uint32_t, uint32_t>{1024, 768}, {1920, 1080}, {800, 800}}) {
        g_windowWidth = size.first;
        g_windowHeight = size.second;
        const float aspect = static_cast<float>(size.first) / static_cast<float>(size.second);
        const Lines lines = DrawnLines([&] { MenuSupport::DrawCircle(vector2(0.5f, 0.4f), 0.2f, white); });
        ASSERT_EQ(lines.points.size(), 64u);
        ASSERT_EQ(lines.indices.size(), 128u);
        EXPECT_NEAR(lines.points[0].x, 0.5f + 0.2f / aspect, 1e-5f) << "x divided by the aspect ratio";
        EXPECT_NEAR(lines.points[0].y, 0.4f, 1e-5f);
        EXPECT_NEAR(lines.points[16].x, 0.5f, 1e-5f);
        EXPECT_NEAR(lines.points[16].y, 0.6f, 1e-5f) << "a quarter turn up";
        EXPECT_EQ(lines.indices[126], 63);
        EXPECT_EQ(lines.indices[127], 0) << "the last segment closes the circle";
    }
}

TEST_F(MenuDrawing, InterfaceLinesGoThroughPixelCentresWithYUp)
{
    g_windowWidth = 1000;
    g_windowHeight = 500;
    const Lines lines = DrawnLines([] {
        MenuSupport::DrawUILine(vector2(0, 0), vector2(999, 499), 1.0f, vector4(1, 0, 0, 1));
    });
    ASSERT_EQ(lines.points.size(), 2u);
    EXPECT_NEAR(lines.points[0].x, 0.375f / 1000.0f, 1e-6f);
    EXPECT_NEAR(lines.points[0].y, 1.0f - 0.375f / 500.0f, 1e-6f);
    EXPECT_NEAR(lines.points[1].x, 999.375f / 1000.0f, 1e-6f);
    EXPECT_NEAR(lines.points[1].y, 1.0f - 499.375f / 500.0f, 1e-6f);
    EXPECT_EQ(lines.indices, (std::vector<unsigned short>{0, 1}));
}

TEST_F(MenuDrawing, ALineToATargetStopsAtItsCircleOfAtMostTheLargestRadius)
{
    g_windowWidth = 1000;
    g_windowHeight = 1000;
    struct Case {
        float radius, maxRadius, drawn;
    };
    for (const Case& c : {Case{0.05f, 0.2f, 0.05f}, Case{0.3f, 0.1f, 0.1f}}) {
        SelTarg target;
        target.m_screenCentre = vector2(0.5f, 0.5f);
        target.m_screenRadius = c.radius;
        // From the pixel whose centre is (0.1, 0.5) in screen units.
        const vector2 pixel(99.625f, 499.625f);
        const Lines lines = DrawnLines(
            [&] { MenuSupport::DrawToTarget(pixel, target, 1.0f, vector4(1, 1, 1, 1), c.maxRadius, false); });
        ASSERT_EQ(lines.points.size(), 2u + 64u) << "a line and the circle";
        EXPECT_NEAR(lines.points[1].x, 0.5f - c.drawn, 1e-5f) << "the line ends on the circle";
        EXPECT_NEAR(lines.points[1].y, 0.5f, 1e-5f);
        EXPECT_NEAR(lines.points[2].x, 0.5f + c.drawn, 1e-5f) << "the circle's radius";
    }
}

TEST_F(MenuDrawing, ANegativeRadiusPointsOutAndNothingIsDrawnForTheScreenCentre)
{
    SelTarg target;
    target.m_screenRadius = -1.0f;
    target.m_screenCentre = vector2(0.75f, 0.5f);
    Lines lines = DrawnLines([&] { MenuSupport::DrawToTarget(vector2(10, 10), target, 1.0f, vector4(1, 1, 1, 1), 1.0f, false); });
    ASSERT_EQ(lines.points.size(), 2u);
    EXPECT_NEAR(lines.points[1].x, -1.0f, 1e-6f);
    EXPECT_NEAR(lines.points[1].y, 0.0f, 1e-6f);
    target.m_screenCentre = vector2(0.5f, 0.5f);
    lines = DrawnLines([&] { MenuSupport::DrawToTarget(vector2(10, 10), target, 1.0f, vector4(1, 1, 1, 1), 1.0f, false); });
    EXPECT_TRUE(lines.points.empty()) << "no edge to point at";
}

class MenuScreens : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        CmdLine::Shutdown();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        for (const char* name : {"PauseScreen", "SubtitleScreen", "Panel", "Layout"})
            Write(std::string("UI/NewUI/") + name + ".lua",
                  std::string(name) + " = { [1] = { type = \"Frame\", name = \"m_frm\", width = 20, height = 20 } }\n");
    }
    void TearDown() override
    {
        MenuSupport::SetUpdateDuringLoading(false);
        CmdLine::Shutdown();
        UI::NewUIScreenManager::Destroy();
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    UI::NewUIScreen* Load(const char* name, bool active)
    {
        const std::string file = std::string("data:UI\\NewUI\\") + name + ".lua";
        UI::NewUIScreen* screen = m->LoadScreen(file.c_str(), name, "UIScreen", true);
        EXPECT_NE(screen, nullptr) << name;
        if (screen != nullptr && active)
            m->ActivateScreen(screen, UI::ST_Add);
        m->Flush();
        return screen;
    }
    UI::NewUIScreenManager* m = nullptr;
};

TEST_F(MenuScreens, RedrawsDuringLoadingComeTwentyMillisecondsApart)
{
    Load("Panel", true);
    const uint32_t before = UI::NewUIScreenManager::FrameCounter();
    MenuSupport::UpdateDuringLoading();
    EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before) << "off at start";

    MenuSupport::SetUpdateDuringLoading(true);
    MenuSupport::g_dwLastUpdateTime = timeGetTime() - 1000;
    MenuSupport::UpdateDuringLoading();
    const uint32_t drawnAt = MenuSupport::g_dwLastUpdateTime;
    EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 1);
    MenuSupport::UpdateDuringLoading();
    if (timeGetTime() - drawnAt < 20) {
        EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 1) << "too soon for another";
    }
    // The next redraw comes once 20 ms have passed (polled, with a generous deadline).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (UI::NewUIScreenManager::FrameCounter() < before + 2 && std::chrono::steady_clock::now() < deadline)
        MenuSupport::UpdateDuringLoading();
    ASSERT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 2);
    EXPECT_GE(MenuSupport::g_dwLastUpdateTime - drawnAt, 20u);

    MenuSupport::SetUpdateDuringLoading(false);
    MenuSupport::g_dwLastUpdateTime = timeGetTime() - 1000;
    MenuSupport::UpdateDuringLoading();
    EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 2) << "switched off again";
}

TEST_F(MenuScreens, ThePauseBannerShowsUnlessTheCommandLineSaysNo)
{
    Load("PauseScreen", false);
    MenuSupport::ShowPauseScreen(true);
    m->Flush();
    EXPECT_TRUE(m->IsActive("PauseScreen"));
    MenuSupport::ShowPauseScreen(false);
    m->Flush();
    EXPECT_FALSE(m->IsActive("PauseScreen"));
    CmdLine::Add("noPauseBanner", "");
    MenuSupport::ShowPauseScreen(true);
    m->Flush();
    EXPECT_FALSE(m->IsActive("PauseScreen"));
}

TEST_F(MenuScreens, TheNamedScreenIsReloadedFromItsFile)
{
    Load("PauseScreen", false);
    UI::NewUIScreen* before = Load("Layout", false);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->FindNamedElement("m_frmNew"), nullptr);
    Write("UI/NewUI/Layout.lua", "Layout = { [1] = { type = \"Frame\", name = \"m_frmNew\", width = 30, height = 30 } }\n");
    CmdLine::Add("ihateui", "Layout");
    MenuSupport::ShowPauseScreen(true);
    m->Flush();
    UI::NewUIScreen* after = m->FindScreen("Layout", false);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->FindNamedElement("m_frmNew"), nullptr) << "the file as it is now";
    EXPECT_TRUE(m->IsActive("Layout"));

    CmdLine::Shutdown();
    CmdLine::Add("ihateui", "NotLoaded");
    MenuSupport::ShowPauseScreen(false);
    m->Flush();
    EXPECT_EQ(m->FindScreen("NotLoaded", false), nullptr) << "a screen not loaded is not loaded for it";
}

TEST_F(MenuScreens, SwitchingTheInterfaceOffKeepsTheSubtitles)
{
    Load("Panel", true);
    Load("SubtitleScreen", true);
    MenuSupport::DisableQV2Interface();
    m->Flush();
    EXPECT_FALSE(m->IsActive("Panel"));
    EXPECT_TRUE(m->IsActive("SubtitleScreen")) << "subtitles stay on screen";
    ASSERT_NE(m->FindScreen("Panel", false)->Root(), nullptr);
    EXPECT_FALSE(m->FindScreen("Panel", false)->Root()->GetEnabled());
    EXPECT_TRUE(m->FindScreen("SubtitleScreen", false)->Root()->GetEnabled());
    MenuSupport::EnableQV2Interface();
    m->Flush();
    EXPECT_TRUE(m->IsActive("Panel"));
    EXPECT_TRUE(m->FindScreen("Panel", false)->Root()->GetEnabled());
    EXPECT_EQ(m->StateDepth(), 0u);
}

}  // namespace
