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
#include "Source/UserInterface/UIDialog.h"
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
        ASSERT_EQ(menu->Items().size(), 3u);
        EXPECT_TRUE(menu->Items()[1]->IsChecked()) << "the checked order shows its mark";
        UI::EventInfo click;
        click.buttons = UI::MB_LeftUp;
        menu->Items()[2]->HandleEvent(UI::EV_MouseClicked, click);
        ASSERT_NE(menu->Items()[2]->SubMenu(), nullptr);
        EXPECT_TRUE(menu->Items()[2]->SubMenu()->m_visible) << "the cascade opens beside its entry";
        ExpectDrawnAs(manager, window, "ui_demo_controls.png");
        menu->Hide(true);
        manager->SetTopLevelElement(nullptr, Vector_2i{});
        // The drop-down open over the screen, its list below the box.
        auto* classes = dynamic_cast<UI::NewDropDownListBox*>(screen.FindNamedElement("m_ddClass"));
        ASSERT_NE(classes, nullptr);
        classes->HandleEvent(UI::EV_MouseClicked, click);
        EXPECT_EQ(manager->GetTopLevelElement(), classes->ListBox());
        ExpectDrawnAs(manager, window, "ui_demo_dropdown.png");
        classes->HideDropDownListBox();
        manager->SetTopLevelElement(nullptr, Vector_2i{});
        manager->DeactivateScreen(&screen);
        FontSystem::instance()->setFontNameMap(nullptr);
        UI::StyleSheet::Destroy();
    }
    Localizer::Shutdown();
    FilePath::RemoveAlias("locale", "hd locale");
}


// The buttons' keys, written into each button's own table: without "buttonStyle" a button's state
// colours start from its own background and border, so a template cannot carry them.
constexpr const char* kFlatKeys = R"(backgroundColor = { 40, 60, 100, 255 }, borderColor = { 200, 170, 90, 255 }, borderWidth = 1,          overColor = { 80, 120, 190, 255 }, clickedColor = { 150, 110, 40, 255 }, pressedColor = { 60, 170, 90, 255 },          pressoverColor = { 90, 210, 120, 255 }, flashColor = { 240, 220, 120, 255 },          Text = { pixels = 18, color = { 250, 250, 240, 255 }, hAlign = "Center", vAlign = "Center" },          overTextColor = { 255, 255, 0, 255 }, pressedTextColor = { 10, 10, 10, 255 })";
constexpr const char* kLayeredKeys = R"(TintGraphics = 1, toggleButton = 1, backgroundColor = { 255, 255, 255, 255 }, borderColor = { 180, 200, 255, 255 },             overBorderColor = { 255, 220, 120, 255 }, clickedBorderColor = { 255, 120, 40, 255 },             pressedBorderColor = { 110, 255, 130, 255 }, stateBaseCells = { 0, 0, 1, 1, 0, 1, 1, 1 }, stateBaseOfs = { 0.5, 0 },             DefaultGraphic = LAYERED)";

constexpr const char* kControls = R"(
Controls = {
  [1] = { type = "TextButton", name = "rest", UseTemplate = { Text = { pixels = 18, hAlign = "Center", vAlign = "Center" } }, FLAT, x = 10, y = 10, width = 110, height = 36, text = "Rest" },
  [2] = { type = "TextButton", name = "over", FLAT, x = 130, y = 10, width = 110, height = 36, text = "Over" },
  [3] = { type = "TextButton", name = "held", FLAT, x = 250, y = 10, width = 110, height = 36, text = "Held" },
  [4] = { type = "TextButton", name = "on", FLAT, toggleButton = 1, pressed = 1, x = 370, y = 10, width = 110,
          height = 36, text = "On" },
  [5] = { type = "TextButton", name = "flash", FLAT, x = 490, y = 10, width = 110, height = 36, text = "Flash" },
  [6] = { type = "Button", name = "lrest", LAYEREDBUTTON, x = 10, y = 60, width = 48, height = 48 },
  [7] = { type = "Button", name = "lover", LAYEREDBUTTON, x = 70, y = 60, width = 48, height = 48 },
  [8] = { type = "Button", name = "lon", LAYEREDBUTTON, pressed = 1, x = 130, y = 60, width = 48, height = 48 },
  [9] = { type = "Frame", name = "group", x = 200, y = 60, width = 330, height = 40,
          [1] = { type = "RadioButton", name = "r1", FLAT, x = 0, width = 100, height = 36, text = "One" },
          [2] = { type = "RadioButton", name = "r2", FLAT, x = 110, width = 100, height = 36, text = "Two" },
          [3] = { type = "RadioButton", name = "r3", FLAT, x = 220, width = 100, height = 36, text = "Three" } },
  [10] = { type = "ProgressBar", name = "bar", x = 10, y = 130, width = 300, height = 30, progress = 40,
           backgroundColor = { 20, 20, 30, 255 }, progressColor = { 60, 160, 80, 255 }, text = "Hull integrity",
           Text = { pixels = 18, hAlign = "Center", vAlign = "Center" },
           filledTextColor = { 0, 0, 0, 255 }, emptyTextColor = { 255, 255, 255, 255 } },
  [11] = { type = "ProgressBar", name = "lbar", x = 10, y = 170, width = 300, height = 24, progress = 70,
           coreArt = LAYERED, coreCells = { 0, 0, 1, 1 }, coreOfs = { 0.5, 0 } },
  [12] = { type = "TextInput", name = "input", x = 330, y = 130, width = 250, height = 30, backgroundColor = { 10, 12, 20, 255 },
           borderColor = { 200, 170, 90, 255 }, borderWidth = 1, cursorColor = { 255, 200, 0, 255 }, cursorWidth = 2,
           Text = { pixels = 18, color = { 240, 240, 240, 255 }, vAlign = "Center" }, text = "Alpha" },
}
Ask = {
  [1] = { type = "Frame", x = 330, y = 180, width = 270, height = 110, backgroundColor = { 30, 40, 70, 255 },
          [1] = { type = "TextButton", name = "m_btnCancel", FLAT, x = 10, y = 60, width = 250, height = 36,
                  text = "Cancel" } },
}
)";

// Flat buttons at rest, hovered, held, toggled on and flashing; layered buttons at rest, hovered and
// toggled on; a radio group with its second choice; a bar with its text in two colours and a
// layered bar; a focused field showing its cursor after typed keys; a dialog counting down.
TEST_F(GLScreen, ControlsInTheirStates)
{
    std::string screenText = kControls;
    auto replaceAll = [&](const std::string& marker, const std::string& text) {
        for (size_t at = screenText.find(marker); at != std::string::npos; at = screenText.find(marker, at + text.size()))
            screenText.replace(at, marker.size(), text);
    };
    replaceAll("LAYEREDBUTTON", kLayeredKeys);
    replaceAll("FLAT", kFlatKeys);
    const std::string layered = R"LAYERED({ texture = "ui/t/panel.tga", uvRect = { 0, 1, 0.5, 0 }, Surface = { surface = "ui_layered";
    { prop = "state0", float3 = { 0, 0, 1 } }, { prop = "state1", float3 = { 0, 0, 0 } }, { prop = "state2", float3 = { 0, 0, 0 } },
    { prop = "decal", float3 = { 0, 0, 0 } }, { prop = "tint_0", float4 = { 255, 255, 255, 255 } },
    { prop = "tint_1", float4 = { 255, 255, 255, 255 } }, { prop = "tint_2", float4 = { 255, 255, 255, 255 } },
    { prop = "tint_d", float4 = { 255, 255, 255, 255 } } } })LAYERED";
    for (size_t at = screenText.find("LAYERED"); at != std::string::npos; at = screenText.find("LAYERED", at + layered.size()))
        screenText.replace(at, 7, layered);
    Write("ui/controls.lua", screenText);
    GLWindow window(640, 320);
    ASSERT_TRUE(window.ok());
    InterfaceGone gone;
    GLErrorCheck errors;
    UI::NewUIScreenManager* manager = StartInterface(window);
    UI::NewUIScreen screen("Controls");
    ASSERT_TRUE(screen.Load("data:ui/controls.lua", "Controls", true));
    UI::UIDialog dialog("Ask");
    ASSERT_TRUE(dialog.Load("data:ui/controls.lua", "Ask", true));
    manager->AddScreen(&dialog);
    manager->ActivateScreen(&screen, UI::ST_Add);
    manager->ActivateScreen(&dialog, UI::ST_Add);
    manager->Flush();
    auto named = [&](const char* name) { return screen.FindNamedElement(name); };
    UI::EventInfo at;
    at.x = 1, at.y = 1;
    for (const char* name : {"over", "held", "lover"})
        named(name)->HandleEvent(UI::EV_MouseEnter, at);
    at.buttons = UI::MB_LeftDown;
    named("held")->HandleEvent(UI::EV_MousePressed, at);
    auto* flash = dynamic_cast<UI::NewButton*>(named("flash"));
    ASSERT_NE(flash, nullptr);
    flash->StartFlash(-1);
    named("r2")->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    auto* input = dynamic_cast<UI::NewTextInput*>(named("input"));
    ASSERT_NE(input, nullptr);
    manager->SetFocusElement(input);
    input->SetCursorPositionToEnd();
    for (uint32_t key : {188u, 32u, uint32_t('B')})
        input->HandleEvent(UI::EV_KeyPressed, UI::EventInfo{0, 0, 0, 0, key == 'B' ? uint32_t(UI::KM_Shift) : 0u, key, 0});
    EXPECT_EQ(input->GetRealText(), L"Alpha, B");
    dialog.UseCancelTimer(30.0f);
    // Half a second of frames: the layered button fades towards its over cell, the flash turns on,
    // the cursor blinks on and the dialog counts.
    for (int i = 0; i < 10; ++i)
        manager->UpdateFunction(0.05f);
    EXPECT_TRUE(input->CursorShown());
    EXPECT_TRUE(flash->m_flashOn);
    ExpectDrawnAs(manager, window, "ui_controls_states.png");
    manager->SetFocusElement(nullptr);
    manager->DeactivateScreen(&screen);
    manager->RemoveScreen(&dialog);
    FontSystem::instance()->setFontNameMap(nullptr);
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
