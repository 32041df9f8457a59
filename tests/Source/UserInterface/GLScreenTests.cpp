// Screens on a real device, drawn by the screen manager over a cleared frame and read back as the
// screenshots read the frame; each compared with its reference image (each channel within 8, at
// most 0.5 % of the pixels beyond). Any GL error fails the test. A screen of a bordered panel, a
// nine-slice frame, a disabled child, a wrapped and a shrink-wrapped label; and the demo's own
// screen with its style sheet and texts: the framed window with its list and scroll bar, the
// table and the menu a right click opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "Source/Engine/Cursor.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/UserInterface/UIArtKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;
using UI::InterfaceElement;

struct InterfaceGone {
    ~InterfaceGone()
    {
        UI::NewUIScreenManager::Destroy();
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

constexpr const char* kScreen = R"(
Golden = {
  [1] = { type = "Frame", name = "panel", x = 20, y = 20, width = 500, height = 400,
          backgroundColor = { 30, 50, 90, 255 }, borderColor = { 230, 190, 90, 255 }, borderWidth = 3,
          outerBorderWidth = 2, marginWidth = 10, marginHeight = 10,
          [1] = { type = "Frame", name = "slice", x = 10, y = 10, width = 200, height = 120,
                  BackgroundGraphic = { texture = "ui/t/panel.tga", patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 },
                                        patch_Scale = 2, color = { 200, 200, 210, 255 } } },
          [2] = { type = "Frame", name = "off", enabled = 0, x = 240, y = 10, width = 200, height = 120,
                  backgroundColor = { 0, 200, 0, 255 }, disabledColor = { 110, 110, 110, 255 },
                  [1] = { type = "Frame", x = 20, y = 20, width = 60, height = 40,
                          backgroundColor = { 255, 0, 0, 255 }, disabledColor = { 60, 60, 60, 255 } } },
          [3] = { type = "TextLabel", name = "wrapped", x = 10, y = 160, width = 220, height = 120,
                  wrapping = 1, backgroundColor = { 20, 30, 40, 255 },
                  Text = { pixels = 18, color = { 250, 250, 240, 255 } },
                  text = "Fleets hold the lanes while the carriers turn about" },
          [4] = { type = "TextLabel", name = "shrink", x = 260, y = 200, width = 200, height = 80, shrinkwrap = 1,
                  BackgroundGraphic = { texture = "ui/t/panel.tga", patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 },
                                        patch_PadX = { 6, -6 }, patch_PadY = { 6, -6 }, color = { 180, 120, 40, 255 } },
                  Text = { pixels = 18, color = { 255, 240, 200, 255 } }, text = "Ready" } },
}
)";

class GLScreen : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        TGFWrite::Font font;
        std::string error;
        font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Normal_480", 18,
                                                 TGFWrite::Latin1Codes(), 256, &error));
        ASSERT_FALSE(font.faces.back().pages.empty()) << error;
        const std::vector<uint8_t> bytes = TGFWrite::Write(font);
        Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
        Write("ui/golden.lua", kScreen);
        Write("ui/t/panel.tga", UIArtKit::Tga(32, 32, UIArtKit::Panel));
        m_map = {{"default", "data:UI/Font/default.tgf"}};
    }
    // The interface started over the window, its fonts at the window's size.
    UI::NewUIScreenManager* StartInterface(const GLWindow& window)
    {
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(window.width(), window.height());
        fonts->setFontNameMap(&m_map);
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager::i()->UpdateFunction(0.0f);
        return UI::NewUIScreenManager::i();
    }
    // Draws the interface over a cleared frame; what the screenshots read matches the reference.
    static void ExpectDrawnAs(UI::NewUIScreenManager* manager, GLWindow& window, const char* reference)
    {
        manager->UpdateFunction(0.016f);
        Frame frame;
        frame.clear = vector4(0.05f, 0.05f, 0.08f, 1.0f);
        frame.ui = [&] { manager->DrawFunction(); };
        frame.Run();
        const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                                 FrameKit::Reference(reference), 8, 255);
        EXPECT_TRUE(differs.empty()) << differs;
    }
    FontSystem::FontNameMap m_map;
};

TEST_F(GLScreen, BordersNineSliceDisabledChildAndLabels)
{
    GLWindow window(480, 360);
    ASSERT_TRUE(window.ok());
    InterfaceGone gone;
    GLErrorCheck errors;
    UI::NewUIScreenManager* manager = StartInterface(window);
    int w = 0, h = 0;
    manager->GetWindowSize(w, h);
    ASSERT_EQ(w, window.width()) << "the interface lays out in the game window";
    UI::NewUIScreen screen("Golden");
    ASSERT_TRUE(screen.Load("data:ui/golden.lua", "Golden", true));
    manager->ActivateScreen(&screen, UI::ST_Add);
    manager->Flush();
    ExpectDrawnAs(manager, window, "ui_screen_golden.png");
    manager->DeactivateScreen(&screen);
    FontSystem::instance()->setFontNameMap(nullptr);
}

// The repository's copy of a file of its data folder.
std::string RepositoryData(const char* relative)
{
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(GLScreen, TheDemoScreensControls)
{
    for (const char* file : {"ui/newui/DemoScreen.lua", "ui/newui/DemoStyles.lua", "ui/newui/UISettings.lua", "Locale/English/ui.dat",
                             "ui/newui/art/panel.tga", "ui/newui/art/button.tga"}) {
        const std::string text = RepositoryData(file);
        ASSERT_FALSE(text.empty()) << file;
        Write(file, text);
    }
    m_map["title"] = "data:UI/Font/default.tgf";
    std::string locale = Path("Locale/English");
    for (char& c : locale)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(locale.c_str(), SM_ReadWrite), false);
    Localizer::Initialize();
    ASSERT_TRUE(Localizer::TxtLoad("LOCALE:ui.dat"));
    GLWindow window(480, 360);
    ASSERT_TRUE(window.ok());
    {
        InterfaceGone gone;
        GLErrorCheck errors;
        UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
        UI::NewUIScreenManager* manager = StartInterface(window);
        UI::NewUIScreen screen("DemoScreen");
        ASSERT_TRUE(screen.Load("data:ui\\newui\\DemoScreen.lua", "DemoScreen", true));
        manager->ActivateScreen(&screen, UI::ST_Add);
    manager->Flush();
        manager->UpdateFunction(0.016f);
        InterfaceElement* panel = screen.FindNamedElement("m_panel");
        ASSERT_NE(panel, nullptr);
        UI::EventInfo rightClick;
        rightClick.x = 200, rightClick.y = 60, rightClick.buttons = UI::MB_RightUp;
        panel->HandleEvent(UI::EV_MouseClicked, rightClick);
        auto* menu = dynamic_cast<UI::ContextMenu*>(screen.FindNamedElement("m_mnuOrders"));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->m_visible) << "the right click opened the orders";
        ExpectDrawnAs(manager, window, "ui_demo_controls.png");
        manager->SetTopLevelElement(nullptr, Vector_2i{});
        manager->DeactivateScreen(&screen);
        FontSystem::instance()->setFontNameMap(nullptr);
        UI::StyleSheet::Destroy();
    }
    Localizer::Shutdown();
    FilePath::RemoveAlias("locale", "hd locale");
}

}  // namespace

namespace {

// A screen of plain frames drawn twice: the second frame is the retained one, drawn as one batch,
// and the window shows the same pixels.
TEST_F(GLScreen, ARetainedFrameShowsTheSamePixels)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    InterfaceGone gone;
    GLErrorCheck errors;
    UI::NewUIScreenManager* manager = StartInterface(window);
    UI::NewUIScreen screen("Plain");
    auto* panel = new UI::NewFrame(nullptr, "panel");
    panel->Layout().size = UI::Vector_2Rel{0.6f, 0.6f, UI::REL_Scr, UI::REL_Scr};
    panel->m_backgroundColor = Color_4b{20, 60, 90, 255};
    panel->m_borderColor = Color_4b{230, 230, 230, 255};
    panel->m_borderWidth = 2.0f;
    panel->m_outerBorderWidth = 1.0f;
    panel->SetAutoArrangeType(UI::InterfaceElement::AT_Flow);
    for (int c = 0; c < 12; ++c) {
        auto* cell = new UI::NewFrame(nullptr, "cell");
        cell->Layout().size = UI::Vector_2Rel{0.08f, 0.08f, UI::REL_Scr, UI::REL_Scr};
        cell->m_backgroundColor = Color_4b{static_cast<uint8_t>(20 * c), 160, 60, 255};
        panel->AddChildR(cell);
    }
    screen.AddElement(panel);
    manager->ActivateScreen(&screen, UI::ST_Add);
    manager->Flush();
    std::vector<std::vector<uint8_t>> shown;
    for (int n = 0; n < 2; ++n) {
        manager->UpdateFunction(0.016f);
        Frame frame;
        frame.clear = vector4(0.0f, 0.0f, 0.0f, 1.0f);
        frame.ui = [&] { manager->DrawFunction(); };
        frame.Run();
        EXPECT_EQ(screen.DrewRetainedFrame(), n == 1);
        shown.push_back(window.ReadPixels());
    }
    ASSERT_EQ(shown[0].size(), shown[1].size());
    EXPECT_TRUE(shown[0] == shown[1]) << "the retained frame shows other pixels";
    const uint8_t* centre = shown[1].data() + (static_cast<size_t>(window.height() / 2) * window.width() + 40) * 4;
    EXPECT_FALSE(centre[0] == 0 && centre[1] == 0 && centre[2] == 0) << "the panel is drawn";
    manager->DeactivateScreen(&screen);
}

}  // namespace

namespace {

// A screen that notes, as it draws, the sub-view mask and the render state it is drawn under.
class NotingScreen : public UI::NewUIScreen {
public:
    using UI::NewUIScreen::NewUIScreen;
    void Draw() override
    {
        masks.push_back(GFX_subviewsGetMask());
        contextState s;
        s.mask = STATE_Cull | STATE_DepthWrite | STATE_DepthFunc;
        GFX_globalSetState(&s, true);
        GFX_globalSetState(&s, false);
        depthFuncs.push_back(s.depthFunc);
        UI::NewUIScreen::Draw();
    }
    std::vector<int> masks;
    std::vector<int> depthFuncs;
};

// The frame's sub-view mask and the fields of its render state the interface changes.
struct FrameState {
    int mask = 0;
    stateCull cull = CULL_None;
    uint8_t depthWrite = 0;
    stateDepthFunc depthFunc = DEPTH_Never;
    static FrameState Now()
    {
        contextState s;
        s.mask = STATE_Cull | STATE_DepthWrite | STATE_DepthFunc;
        GFX_globalSetState(&s, true);
        GFX_globalSetState(&s, false);
        return FrameState{GFX_subviewsGetMask(), s.cull, s.depthWrite, s.depthFunc};
    }
    bool operator==(const FrameState& o) const
    {
        return mask == o.mask && cull == o.cull && depthWrite == o.depthWrite && depthFunc == o.depthFunc;
    }
};

// The interface draws its screens in the interface's sub-view with a depth test that always passes,
// and gives the frame back its sub-views and render state whatever way the draw goes: screens
// drawn, no screen active, the HUD switched off.
TEST_F(GLScreen, TheInterfaceGivesTheFrameItsStateBackOnEveryPath)
{
    GLWindow window(160, 120);
    ASSERT_TRUE(window.ok());
    InterfaceGone gone;
    GLErrorCheck errors;
    UI::NewUIScreenManager* manager = StartInterface(window);
    NotingScreen screen("Noting");
    manager->ActivateScreen(&screen, UI::ST_Add);
    manager->Flush();
    const struct {
        const char* path;
        bool active;
        bool hud;
        size_t draws;
    } cases[] = {{"screens drawn", true, true, 1}, {"the HUD off", true, false, 0}, {"no active screen", false, true, 0}};
    for (const auto& c : cases) {
        if (!c.active) {
            manager->DeactivateScreen(&screen);
            manager->Flush();
        }
        screen.masks.clear();
        screen.depthFuncs.clear();
        FrameState before, after;
        Frame frame;
        frame.ui = [&] {
            // What the frame had before the interface: culling on, depth writes, a less test.
            contextState s;
            s.mask = STATE_Cull | STATE_DepthWrite | STATE_DepthFunc;
            s.cull = CULL_Back, s.depthWrite = 1, s.depthFunc = DEPTH_Less;
            GFX_globalSetState(&s, false);
            before = FrameState::Now();
            Cursor::renderHUD = c.hud;
            manager->DrawFunction();
            Cursor::renderHUD = true;
            after = FrameState::Now();
        };
        frame.Run();
        EXPECT_TRUE(before == after) << c.path;
        ASSERT_EQ(screen.masks.size(), c.draws) << c.path;
        if (c.draws > 0) {
            EXPECT_EQ(screen.masks[0], SUBVIEW_Interface) << c.path;
            EXPECT_EQ(screen.depthFuncs[0], DEPTH_Always) << c.path;
        }
    }
}

}  // namespace
