// Screens on a real device, drawn by the screen manager over a cleared frame and read back as the
// screenshots read the frame; each compared with its reference image (each channel within 8, at
// most 0.5 % of the pixels beyond). Any GL error fails the test. A screen of a bordered panel, a
// nine-slice frame, a disabled child, a wrapped and a shrink-wrapped label; and the demo's own
// screen with its style sheet, texts and script: the orders menu's cascade with its check mark, the
// drop-down open over another screen, the tabs and the production queues open and closed.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/ContextMenu.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/TemplateControls.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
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

// Screens as the front end's factory makes them: dialogs as dialogs, the others plain.
UI::NewUIScreen* MakeScreen(const char* file, const char* section, const char* type, bool callPostLoad)
{
    if (std::string(type != nullptr ? type : "") != "UIDialog")
        return UI::CreatePlainScreen(file, section, type, callPostLoad);
    auto* dialog = new UI::UIDialog(section);
    if (!dialog->Load(file, section, callPostLoad)) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

// A screen shown after the demo's: a panel across the lower left, where the drop-down's list opens.
constexpr const char* kCover = R"(
Cover = {
  [1] = { type = "Frame", name = "cover", x = 0, y = 430, width = 520, height = 170,
          backgroundColor = { 120, 40, 40, 255 }, borderColor = { 250, 250, 250, 255 }, borderWidth = 2 },
}
)";

// The demo's screen as the front end shows it: loaded with the yes/no dialog through the manager,
// its own script ("onShow") run in a global state that loads the interface library, and the two
// linked production queues copied from its queue frame.
struct DemoScene {
    UI::NewUIScreenManager* manager = nullptr;
    UI::NewUIScreen* screen = nullptr;
    UI::CollapsableQueue* ships = nullptr;
    UI::CollapsableQueue* research = nullptr;

    template <class T>
    T* Named(const char* name) const
    {
        auto* element = dynamic_cast<T*>(screen->FindNamedElement(name));
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    static void Click(UI::InterfaceElement* element, unsigned int buttons)
    {
        ASSERT_NE(element, nullptr);
        UI::EventInfo click;
        click.buttons = buttons;
        element->HandleEvent(UI::EV_MouseClicked, click);
    }
    // Rows of build jobs in the first queue and research in the second, the research queue kept
    // below the ships' queue as that grows and shrinks; the ships' queue open.
    void MakeQueues(std::initializer_list<const wchar_t*> shipRows, std::initializer_list<const wchar_t*> researchRows)
    {
        auto* frame = Named<UI::NewFrame>("m_tplQueue");
        ASSERT_NE(frame, nullptr);
        ships = new UI::CollapsableQueue(frame->GetParent(), "m_queueBuild", *frame);
        research = new UI::CollapsableQueue(frame->GetParent(), "m_queueResearch", *frame);
        ships->m_linkedQueue = research;
        research->m_linkedQueue = ships;
        const auto fill = [](UI::CollapsableQueue* queue, UI::QueueListBoxItemType type,
                             std::initializer_list<const wchar_t*> names) {
            auto* model = dynamic_cast<UI::ListBoxItem*>(queue->EntryTemplate());
            ASSERT_NE(model, nullptr);
            for (const wchar_t* name : names) {
                auto* row = new UI::QueueListBoxItem(model, type);
                row->SetShipNameText(name);
                queue->InsertQueueListBoxItem(row);
            }
        };
        fill(ships, UI::QLBIT_Build, shipRows);
        fill(research, UI::QLBIT_Research, researchRows);
        ships->m_resizeSignal.Connect([](UI::InterfaceElement* e) {
            auto* queue = static_cast<UI::CollapsableQueue*>(e);
            const Vector_2i at = queue->CalcPosPixels();
            queue->m_linkedQueue->SetPosPixels(Vector_2i{at.x, at.y + queue->CalcSizePixels().y + 4});
        });
        ships->Expand(true);
    }
};

// The demo's screen on a device in the states a player brings it to, each from a fresh start:
// what its script set (texts, the drop-down's choice, the added order, the question) shows in
// every picture.
TEST_F(GLScreen, TheDemoScreenDrivenByItsScript)
{
    for (const char* file : {"ui/newui/DemoScreen.lua", "ui/newui/YesNoDialog.lua", "ui/newui/DemoStyles.lua",
                             "ui/newui/UISettings.lua", "Locale/English/ui.dat", "ui/newui/art/panel.tga",
                             "ui/newui/art/button.tga"}) {
        const std::string text = RepositoryData(file);
        ASSERT_FALSE(text.empty()) << file;
        Write(file, text);
    }
    Write("ui/cover.lua", kCover);
    m_map["title"] = "data:UI/Font/default.tgf";
    std::string locale = Path("Locale/English");
    for (char& c : locale)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(locale.c_str(), SM_ReadWrite), false);
    Localizer::Initialize();
    ASSERT_TRUE(Localizer::TxtLoad("LOCALE:ui.dat"));
    UI::g_screenHooks.factory = &MakeScreen;
    UI::LuaUserInterface::instance();
    // The rows show their names alone, as the front end's queues do.
    const std::wstring rowFormat = UI::QueueListBoxItem::ms_fstringText;
    UI::QueueListBoxItem::ms_fstringText = L"%ls";
    const struct {
        const char* what;
        const char* reference;
        std::function<void(DemoScene&)> pose;
    } cases[] = {
        {"the orders menu opened by a right click, its checked entry and its cascade open", "ui_demo_menu.png",
         [](DemoScene& s) {
             auto* menu = s.Named<UI::ContextMenu>("m_mnuOrders");
             ASSERT_NE(menu, nullptr);
             UI::EventInfo rightClick;
             rightClick.x = 60, rightClick.y = 120, rightClick.buttons = UI::MB_RightUp;
             auto* panel = s.Named<UI::InterfaceElement>("m_panel");
             ASSERT_NE(panel, nullptr);
             panel->HandleEvent(UI::EV_MouseClicked, rightClick);
             EXPECT_TRUE(menu->m_visible) << "the right click opened the orders";
             ASSERT_EQ(menu->Items().size(), 4u) << "three entries of the data and the script's";
             EXPECT_TRUE(menu->Items()[1]->IsChecked());
             ASSERT_NE(menu->Items()[3]->TextElement(), nullptr);
             EXPECT_EQ(menu->Items()[3]->TextElement()->Text().GetText(), L"Scatter");
             DemoScene::Click(menu->Items()[2], UI::MB_LeftUp);
             ASSERT_NE(menu->Items()[2]->SubMenu(), nullptr);
             EXPECT_TRUE(menu->Items()[2]->SubMenu()->m_visible) << "the cascade opens beside its entry";
             EXPECT_TRUE(menu->m_visible) << "an entry with a sub-menu keeps the menu open";
         }},
        {"the drop-down's list open over a screen shown after the demo's", "ui_demo_dropdown_over.png",
         [](DemoScene& s) {
             UI::NewUIScreen* cover = s.manager->LoadScreen("data:ui/cover.lua", "Cover", "UIScreen", true);
             ASSERT_NE(cover, nullptr);
             s.manager->Flush();
             s.manager->ActivateScreen(cover, UI::ST_Add);
             s.manager->Flush();
             auto* classes = s.Named<UI::NewDropDownListBox>("m_ddClass");
             ASSERT_NE(classes, nullptr);
             DemoScene::Click(classes, UI::MB_LeftUp);
             EXPECT_EQ(s.manager->GetTopLevelElement(), classes->ListBox());
         }},
        {"the first page chosen by a click on its tab", "ui_demo_tabs.png",
         [](DemoScene& s) {
             auto* tabs = s.Named<UI::TabControl>("m_tabs");
             ASSERT_NE(tabs, nullptr);
             ASSERT_EQ(tabs->Pages().size(), 2u);
             EXPECT_EQ(tabs->SelectedPage(), tabs->Pages()[1]) << "the data's default page";
             DemoScene::Click(tabs->Pages()[0]->m_tabButton, UI::MB_LeftUp);
             EXPECT_EQ(tabs->SelectedPage(), tabs->Pages()[0]);
         }},
        {"the ships' queue open with three rows, the research queue closed with one", "ui_demo_queues_ships.png",
         [](DemoScene& s) {
             s.MakeQueues({L"Frigate", L"Destroyer", L"Carrier"}, {L"Hull armour"});
             EXPECT_TRUE(s.ships->IsExpanded());
             EXPECT_FALSE(s.research->IsExpanded());
             EXPECT_EQ(s.ships->ItemCountLabel()->Text().GetText(), L"3");
         }},
        {"the research queue opened by its button, the ships' queue closed by the link", "ui_demo_queues_research.png",
         [](DemoScene& s) {
             s.MakeQueues({L"Frigate", L"Destroyer", L"Carrier"}, {L"Hull armour"});
             ASSERT_TRUE(s.research->ExpandEmptyButton()->GetVisible()) << "one row: the empty queue's buttons";
             DemoScene::Click(s.research->ExpandEmptyButton(), UI::MB_LeftUp);
             EXPECT_TRUE(s.research->IsExpanded());
             EXPECT_FALSE(s.ships->IsExpanded());
         }},
    };
    GLWindow window(800, 600);
    ASSERT_TRUE(window.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LuaConfig lua("demo");
        lua.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
        ASSERT_TRUE(lua.RegisterLibrary("luauserinterface"));
        UI::SetGlobalLuaState(&lua);
        {
            InterfaceGone gone;
            GLErrorCheck errors;
            UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
            DemoScene scene;
            scene.manager = StartInterface(window);
            scene.screen = scene.manager->LoadScreen("data:ui\\newui\\DemoScreen.lua", "DemoScreen", "UIScreen", true);
            ASSERT_NE(scene.manager->LoadScreen("data:ui\\newui\\YesNoDialog.lua", "YesNoDialog", "UIDialog", true), nullptr);
            ASSERT_NE(scene.screen, nullptr);
            scene.manager->Flush();
            scene.manager->ActivateScreen(scene.screen, UI::ST_Add);
            scene.manager->UpdateFunction(0.016f);
            scene.manager->Flush();
            // What the script set as the screen showed and at its first update.
            EXPECT_EQ(scene.manager->GetTopLevelScreen(), scene.manager->FindScreen("YesNoDialog", false))
                << "the script's question, above the screen";
            auto* title = scene.Named<UI::NewTextLabel>("m_lblTitle");
            auto* hull = scene.Named<UI::ProgressBar>("m_barHull");
            ASSERT_TRUE(title != nullptr && hull != nullptr);
            EXPECT_EQ(title->Text().GetText(), L"Fleet Command");
            EXPECT_EQ(hull->GetProgress(), 60);
            std::string choice;
            ASSERT_TRUE(lua.RunString("choice = UI_GetDropdownListBoxSelectedCustomDataString('DemoScreen', 'm_ddClass')", false));
            lua.GetString("choice", choice);
            EXPECT_EQ(choice, "frigate");
            c.pose(scene);
            ExpectDrawnAs(scene.manager, window, c.reference);
            scene.manager->SetTopLevelElement(nullptr, Vector_2i{});
            FontSystem::instance()->setFontNameMap(nullptr);
            UI::StyleSheet::Destroy();
        }
        UI::SetGlobalLuaState(nullptr);
    }
    UI::g_screenHooks = UI::ScreenHooks{};
    UI::QueueListBoxItem::ms_fstringText = rowFormat;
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

namespace {

// The node graph's styles: every node takes the sheet's default node, with its pins in a column on
// the left, a column on the right and a row along the bottom.
constexpr const char* kGraphSettings = R"(
StyleSheets = { GraphStyles = { filename = "data:ui\\graphstyles.lua" } }
)";
constexpr const char* kGraphStyles = R"(
GraphStyles = {
  defaultGraphNodeStyle = "Node",
  Node = { type = "GraphNode", width = 120, height = 72, backgroundColor = { 44, 70, 128, 255 },
           borderColor = { 220, 224, 240, 255 }, borderWidth = 2,
           RightPinFrame = "right", BottomPinFrame = "bottom", LeftPinFrame = "left", DefaultPinToClone = "pin",
           [1] = { type = "GraphPin", name = "pin", visible = 0, width = 12, height = 12,
                   backgroundColor = { 240, 196, 60, 255 }, borderColor = { 40, 30, 10, 255 }, borderWidth = 1 },
           [2] = { type = "Frame", name = "left", x = 4, y = 8, width = 12, height = 40, autoarrange = 1,
                   arrangetype = "vertical", autoarrangeSpace = 6 },
           [3] = { type = "Frame", name = "right", x = 104, y = 8, width = 12, height = 40, autoarrange = 1,
                   arrangetype = "vertical", autoarrangeSpace = 6 },
           [4] = { type = "Frame", name = "bottom", x = 40, y = 54, width = 60, height = 12, autoarrange = 1,
                   arrangetype = "horizontal", autoarrangeSpace = 6 } },
}
)";
// A graph filling the window, with a connection of its own; loading gives it the sample's drag
// handle, two nodes and their connection.
constexpr const char* kGraphScreen = R"(
GraphView = {
  [1] = { type = "Graph", name = "graph", x = 0, y = 0, width = 800, height = 600, backgroundColor = { 16, 20, 30, 255 },
          [1] = { type = "GraphConnection", name = "loose", backgroundColor = { 90, 200, 255, 255 } } },
}
)";

// A small node graph as the editor shows it: two nodes with their pins, the sample connection
// between them (from the first node's corner to the second's), a connection of the screen file
// from the second node with no end (drawn to 300, 300) and the green drag handle.
TEST_F(GLScreen, ANodeGraphWithItsPinsAndConnections)
{
    Write("ui/graphsettings.lua", kGraphSettings);
    Write("ui/graphstyles.lua", kGraphStyles);
    Write("ui/graph.lua", kGraphScreen);
    GLWindow window(480, 360);
    ASSERT_TRUE(window.ok());
    InterfaceGone gone;
    GLErrorCheck errors;
    ASSERT_TRUE(UI::StyleSheet::Create("data:ui\\graphsettings.lua"));
    UI::NewUIScreenManager* manager = StartInterface(window);
    UI::NewUIScreen screen("GraphView");
    ASSERT_TRUE(screen.Load("data:ui/graph.lua", "GraphView", true));
    auto* graph = dynamic_cast<UI::Graph*>(screen.FindNamedElement("graph"));
    ASSERT_NE(graph, nullptr);
    auto* first = dynamic_cast<UI::GraphNode*>(graph->FindNamedElement("Node1"));
    auto* second = dynamic_cast<UI::GraphNode*>(graph->FindNamedElement("Node2"));
    auto* loose = dynamic_cast<UI::GraphConnection*>(graph->FindNamedElement("loose"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(loose, nullptr);
    // Each node has the four pins its constructor adds: two on the right, one on the left and one
    // along the bottom from each kind-1 pin, one on the left from each kind-3 pin.
    for (UI::GraphNode* node : {first, second}) {
        ASSERT_NE(node->m_leftPinFrame, nullptr);
        ASSERT_NE(node->m_rightPinFrame, nullptr);
        ASSERT_NE(node->m_bottomPinFrame, nullptr);
        EXPECT_EQ(node->m_leftPinFrame->GetChildren().size(), 2u) << node->GetName();
        EXPECT_EQ(node->m_rightPinFrame->GetChildren().size(), 2u) << node->GetName();
        EXPECT_EQ(node->m_bottomPinFrame->GetChildren().size(), 2u) << node->GetName();
    }
    first->SetPosPixels(Vector_2i{40, 60});
    second->SetPosPixels(Vector_2i{300, 200});
    graph->m_sampleHandle->SetPosPixels(Vector_2i{420, 30});
    loose->SetStartElement(second);
    manager->ActivateScreen(&screen, UI::ST_Add);
    manager->Flush();
    ExpectDrawnAs(manager, window, "ui_node_graph.png");
    manager->DeactivateScreen(&screen);
    FontSystem::instance()->setFontNameMap(nullptr);
    UI::StyleSheet::Destroy();
}

}  // namespace
