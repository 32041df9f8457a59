// The in-game command screens made through the menu factory from the data folder's screen files,
// without a device or a game: the taskbar finds every element it needs (and a file lacking some is
// reported naming the file and each element, the rest still working), the sensors legend's rows,
// the resource display's label kept until the count changes, the unit cap rows' colours, the ship
// icons read from their file with the textures it names, and, over a kit world, the taskbar's panels,
// its menu button's badge and the order menu opened over a ship.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>

#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/UserInterface/ContextMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "tests/Support/DataText.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

std::string RepositoryData(const char* relative)
{
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string g_warnings;
void Collect(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i] != nullptr)
            g_warnings += pieces[i];
}

class CommandScreens : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        g_warnings.clear();
        dbOutputHandlerAdd(&Collect);
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(&Collect);
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    // The repository's screen file written into the data folder and loaded as the class.
    UI::NewUIScreen* LoadRepositoryScreen(const char* file, const char* name, const char* type)
    {
        const std::string text = RepositoryData((std::string("ui/newui/") + file).c_str());
        EXPECT_FALSE(text.empty()) << file;
        Write(std::string("UI/NewUI/") + file, text);
        return Load(file, name, type);
    }
    UI::NewUIScreen* Load(const char* file, const char* name, const char* type)
    {
        UI::NewUIScreen* screen = m->LoadScreen((std::string("data:UI\\NewUI\\") + file).c_str(), name, type, true);
        m->Flush();
        return screen;
    }
    UI::NewUIScreenManager* m = nullptr;
};

TEST_F(CommandScreens, TheDemoTaskbarHasEverythingItNeeds)
{
    auto* taskbar = dynamic_cast<UI::NewTaskbar*>(LoadRepositoryScreen("NewTaskbar.lua", "NewTaskbar", "NewTaskbar"));
    ASSERT_NE(taskbar, nullptr) << "the factory makes the class";
    EXPECT_EQ(UI::NewTaskbar::ms_taskbar, taskbar);
    EXPECT_TRUE(taskbar->missingElements().empty()) << g_warnings;
    EXPECT_EQ(taskbar->shipButtonCount(), 12);
    for (int32_t g = 1; g <= 20; ++g)
        EXPECT_NE(taskbar->controlGroupButton(g), nullptr) << g;
    // A hot-key group made or selected flashes its button once; other groups and events nothing.
    taskbar->OnEvent(GameEventWithStatus<GameEventKind::NDHotkeyGroupSelected>(nullptr, 3));
    taskbar->OnEvent(GameEventWithStatus<GameEventKind::NDHotkeyGroupSelected>(nullptr, 21));
    taskbar->OnEvent(GameEventWithStatus<GameEventKind::NDShipsSelected>(nullptr, 4));
    for (int32_t g = 1; g <= 20; ++g)
        EXPECT_EQ(taskbar->controlGroupButton(g)->m_flashCount, g == 3 ? 1 : 0) << g;
    auto* clone = dynamic_cast<UI::NewButton*>(taskbar->FindNamedElement("btnCloneSGF"));
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->m_visible) << "the formation template is hidden";
    // The hide buttons cycle the phases through the screen's own handlers.
    auto* hide1 = taskbar->menuButton(UI::NewTaskbar::TB_Hide1);
    ASSERT_NE(hide1, nullptr);
    for (UI::InterfaceElement* e : {static_cast<UI::InterfaceElement*>(hide1)})
        static_cast<UI::NewButton*>(e)->m_clickSignal.Fire(e);
    EXPECT_EQ(taskbar->GetPhase(), 1);
    m->Flush();
    EXPECT_TRUE(m->IsActive("NewTaskbar"));
    EXPECT_FALSE(hide1->m_visible);
    EXPECT_TRUE(taskbar->menuButton(UI::NewTaskbar::TB_Hide2)->m_visible);
    taskbar->SetPhase(3, false);
    m->Flush();
    EXPECT_FALSE(m->IsActive("NewTaskbar")) << "phase 3 hides the taskbar";
}

TEST_F(CommandScreens, ATaskbarFileLackingElementsNamesThemAndStillLoads)
{
    Write("UI/NewUI/ThinTaskbar.lua", R"(ThinTaskbar = {
        [1] = { type = "Frame", name = "root", width = 100, height = 40,
                [1] = { type = "Button", name = "btnHide1", width = 10, height = 10 },
                [2] = { type = "Button", name = "btnShip01", width = 10, height = 10 },
                [3] = { type = "Button", name = "btnShip03", width = 10, height = 10 } } })");
    auto* taskbar = dynamic_cast<UI::NewTaskbar*>(Load("ThinTaskbar.lua", "ThinTaskbar", "NewTaskbar"));
    ASSERT_NE(taskbar, nullptr);
    const std::vector<std::string>& missing = taskbar->missingElements();
    for (const char* name : {"btnChat", "btnMenu", "btnHide2", "btnCloneSGF", "SelectionMasterFrame", "CommandButtonsFrame",
                             "unitSelectionHealth"}) {
        EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
        EXPECT_NE(g_warnings.find(std::string("\"") + name + "\""), std::string::npos) << name;
    }
    EXPECT_NE(g_warnings.find("ThinTaskbar.lua"), std::string::npos) << "the file is named";
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "btnHide1"), missing.end());
    EXPECT_EQ(taskbar->shipButtonCount(), 1) << "the ship buttons stop at the first gap";
    // What lacks its elements is skipped: a frame and the phases run without them.
    taskbar->SetPhase(0, false);
    m->Flush();
    taskbar->Update(16);
    taskbar->SetPhase(1, false);
    m->Flush();
    taskbar->Update(16);
    SUCCEED();
}

TEST_F(CommandScreens, TheSensorsLegendBuildsItsRowsOnceAfterLoading)
{
    SensorsManager::DotInfo::friendlyPixelColour = vector4(0.0f, 1.0f, 0.0f, 1.0f);
    SensorsManager::DotInfo::enemyPixelColour = vector4(1.0f, 0.5f, 0.0f, 1.0f);
    auto* legend = dynamic_cast<UI::SMFiltersMenu*>(LoadRepositoryScreen("SMFiltersMenu.lua", "SMFiltersMenu", "SMFiltersMenu"));
    ASSERT_NE(legend, nullptr);
    ASSERT_NE(legend->m_filterList, nullptr);
    const auto& rows = legend->m_filterList->GetChildren();
    ASSERT_EQ(rows.size(), 6u);
    const UI::InterfaceElement* own = rows[0]->FindNamedElement("colorBlock");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_backgroundColor, (Color_4b{0, 255, 0, 255}));
    const UI::InterfaceElement* enemy = rows[2]->FindNamedElement("colorBlock");
    EXPECT_EQ(enemy->m_backgroundColor, (Color_4b{255, 127, 0, 255}));
    SensorsManager::DotInfo::friendlyPixelColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(own->m_backgroundColor, (Color_4b{0, 255, 0, 255})) << "built once";
    EXPECT_FALSE(legend->IsActive()) << "loaded, not shown";
    UI::SMFiltersMenu::Show();
    EXPECT_TRUE(legend->m_shown);
    EXPECT_TRUE(legend->IsActive()) << "the far view brings it up";
    EXPECT_EQ(UI::SMFiltersMenu::Toggle(), legend);
    EXPECT_TRUE(legend->m_shown) << "the key handler only finds it";
    UI::SMFiltersMenu::Show();
    EXPECT_TRUE(legend->IsActive());
    UI::SMFiltersMenu::Hide();
    EXPECT_FALSE(legend->m_shown);
    EXPECT_FALSE(legend->IsActive()) << "the near view takes it down";
}

TEST_F(CommandScreens, UnitCapRowsTakeTheMaximumColourAtTheCap)
{
    auto* popup = dynamic_cast<UI::UnitCapInfoPopup*>(LoadRepositoryScreen("UnitsMenu.lua", "UnitsMenu", "UnitCapInfoPopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->m_items, nullptr);
    struct Case {
        uint32_t count, cap;
        const wchar_t* text;
    };
    const Case cases[] = {{3, 10, L"<c=c8dcf0>3/10</c>"}, {10, 10, L"<c=e6503c>10/10</c>"}, {12, 10, L"<c=e6503c>12/10</c>"}};
    for (const Case& c : cases)
        popup->AddUnitCap(L"Frigates", c.count, c.cap, 1);
    const auto& rows = popup->m_items->GetChildren();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(rows[i]->FindNamedElement("lblUnitCap"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text().GetText(), cases[i].text) << i;
        const UI::InterfaceElement* name = rows[i]->FindNamedElement("frmName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetChildren().size(), 2u) << "one indent, then the name";
    }
    // Events of the units' kinds mark a refresh; the rows are rebuilt at the next update only.
    popup->OnEvent(GameEventSys::Event(nullptr, 14));
    EXPECT_FALSE(popup->m_refresh);
    popup->OnEvent(GameEventSys::Event(nullptr, 11));
    EXPECT_TRUE(popup->m_refresh);
    EXPECT_EQ(popup->m_items->GetChildren().size(), 3u) << "not at the event";
}

// A row's count format comes from the screen file: a format that asks for more than the colour and
// the two numbers, for a text in place of a number, writes through '%n' or takes a width from the
// values is named with its file and key and shown as it stands.
TEST_F(CommandScreens, UnitCapFormatsThatDoNotFitTheirValuesAreNamedAndShownAsTheyStand)
{
    auto* popup = dynamic_cast<UI::UnitCapInfoPopup*>(LoadRepositoryScreen("UnitsMenu.lua", "UnitsMenu", "UnitCapInfoPopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->m_items, nullptr);
    ASSERT_NE(popup->m_itemToClone, nullptr);
    auto* format = dynamic_cast<UI::NewTextLabel*>(popup->m_itemToClone->FindNamedElement("lblUnitCap"));
    ASSERT_NE(format, nullptr);
    const struct {
        const wchar_t* format;
        const char* traced;
    } bad[] = {{L"<c=%06x>%d/%d %d</c>", "<c=%06x>%d/%d %d</c>"},
               {L"<c=%06x>%ls/%d</c>", "<c=%06x>%ls/%d</c>"},
               {L"%n%06x", "%n%06x"},
               {L"<c=%06x>%*d</c>", "<c=%06x>%*d</c>"}};
    for (const auto& c : bad) {
        format->SetText(c.format, true);
        g_warnings.clear();
        popup->AddUnitCap(L"Frigates", 3, 10, 0);
        ASSERT_FALSE(popup->m_items->GetChildren().empty());
        auto* label = dynamic_cast<UI::NewTextLabel*>(popup->m_items->GetChildren().back()->FindNamedElement("lblUnitCap"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text().GetText(), c.format) << c.traced;
        EXPECT_NE(g_warnings.find(std::string("lblUnitCap: the text '") + c.traced + "' does not fit its 3 value(s)"),
                  std::string::npos)
            << g_warnings;
        EXPECT_NE(g_warnings.find("UnitsMenu"), std::string::npos) << "the file is named: " << g_warnings;
    }
}

TEST_F(CommandScreens, TheResourceLabelKeepsTheFilesTextUntilTheCountChanges)
{
    Write("UI/NewUI/Resources.lua", R"(ResourceMenu = { [1] = { type = "TextLabel", name = "lblResourceUnits",
        width = 60, height = 20, text = "--" } })");
    auto* resources = dynamic_cast<UI::ResourceMenu*>(Load("Resources.lua", "ResourceMenu", "ResourceMenu"));
    ASSERT_NE(resources, nullptr);
    auto* label = dynamic_cast<UI::NewTextLabel*>(resources->m_label);
    ASSERT_NE(label, nullptr);
    resources->Update(16);
    EXPECT_EQ(label->Text().GetText(), L"--") << "no player, 0 units: unchanged";
}

TEST_F(CommandScreens, TheOrderMenuWithNothingSelectedAndNoTarget)
{
    Write("UI/NewUI/CommandUIDefines.lua", RepositoryData("ui/newui/CommandUIDefines.lua"));
    MainUI::release();
    MainUI* facade = MainUI::i();
    ASSERT_NE(facade->shipUIInfoList()->getRCMenuDisplayName(INFO_CMD_Move), nullptr) << "the definitions were read";
    auto* menu = dynamic_cast<UI::RightClickMenu*>(LoadRepositoryScreen("RightClickMenu.lua", "RightClickMenu", "RightClickMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->m_menu, nullptr);
    m->ActivateScreen(menu, UI::ST_Add);
    m->Flush();
    EXPECT_EQ(menu->m_targetId, 0u);
    // First level: the two order submenus, tactics, strike groups and focus; no label rows.
    const auto& top = menu->m_menu->GetChildren();
    ASSERT_EQ(top.size(), 5u);
    for (UI::InterfaceElement* row : top)
        EXPECT_EQ(dynamic_cast<UI::NewTextLabel*>(row), nullptr) << "no target, no label";
    ASSERT_EQ(menu->m_subMenus.size(), 5u) << "orders, special orders, scuttle, tactics, strike groups";
    const UI::InterfaceElement* orders = menu->m_subMenus.front();
    // Move, attack, guard, dock, waypoints, stop, retire, harvest: all named by the definitions.
    ASSERT_EQ(orders->GetChildren().size(), 8u);
    for (size_t i = 0; i < orders->GetChildren().size(); ++i) {
        const bool stop = i == 5;
        EXPECT_EQ(orders->GetChildren()[i]->GetEnabled(), stop) << i << ": nothing selected can use it; stop is as its template";
    }
    // A click on a row runs its command and closes the menu.
    auto* focus = dynamic_cast<UI::TextButton*>(top.back()->FindNamedElement("text"));
    ASSERT_NE(focus, nullptr);
    focus->MouseSignalOf(UI::MS_Released).Fire(focus, 0, 0, 0u);
    m->Flush();
    EXPECT_FALSE(m->IsActive("RightClickMenu"));

    auto* radial =
        dynamic_cast<UI::RightClickRadialMenu*>(LoadRepositoryScreen("RightClickRadialMenu.lua", "RightClickRadialMenu", "RightClickRadialMenu"));
    ASSERT_NE(radial, nullptr);
    ASSERT_NE(radial->m_contextMenu, nullptr) << "the file's command names were known while it loaded";
    UI::InterfaceElement* move = radial->m_contextMenu->FindElementWithCustomData3(INFO_CMD_Attack);
    ASSERT_NE(move, nullptr);
    m->ActivateScreen(radial, UI::ST_Add);
    m->Flush();
    EXPECT_FALSE(move->GetEnabled()) << "nothing selected can attack";
    m->DeactivateScreen(radial);
    m->Flush();
    MainUI::release();
}

// The common icon file: its "Default" entry and every table global become entries (the entry's
// own name kept, found without regard to case; one without either icon is no entry); an entry
// takes its small icon when it has no large one and the other way round; the textures named are
// loaded from the data folder. A type the file does not name gets the default's icons and, from
// then on, an entry of its own bound to its id. Without the file the default has no icons and
// nothing fails.
TEST_F(CommandScreens, ShipIconsAreReadFromTheirFileWithTheirTextures)
{
    WriteBytes("icons/large.tga", TextureKit::SolidTga(8, 8, 255, 0, 0, 255));
    WriteBytes("icons/small.tga", TextureKit::SolidTga(4, 4, 0, 255, 0, 255));
    Write("Ship/Icons/ShipIcons.lua",
          "Default = { LargeIcon = { texture = 'icons/large.tga', uvRect = { 0, 0, 8, 8 } },\n"
          "            SmallIcon = { texture = 'icons/small.tga', uvRect = { 0, 0, 4, 4 } } }\n"
          "Alpha = { LargeIcon = { texture = 'icons/large.tga', uvRect = { 0, 0, 4, 4 } } }\n"
          "beta = { SmallIcon = { texture = 'icons/small.tga', uvRect = { 0, 0, 2, 2 } } }\n"
          "Empty = { }\n"
          "NotATable = 3\n");
    ASSERT_TRUE(UI::ShipIcons::Create());
    UI::ShipIcons* icons = UI::ShipIcons::i();
    ASSERT_NE(icons, nullptr);
    std::vector<std::string> names;
    for (const auto& entry : icons->entries())
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Default", "beta"}));
    ASSERT_NE(icons->defaultEntry().largeIcon, nullptr);
    ASSERT_NE(icons->defaultEntry().smallIcon, nullptr);
    EXPECT_NE(icons->defaultEntry().largeIcon->GetTexture(), nullptr) << "the texture was loaded";
    EXPECT_NE(icons->defaultEntry().largeIcon->GetTexture(), icons->defaultEntry().smallIcon->GetTexture());

    struct Row {
        const char* name;
        bool large;  // which of the entry's icons the large-icon query gives
    } rows[] = {{"ALPHA", true}, {"Beta", false}};
    for (const Row& row : rows) {
        UI::ShipIcons::ShipIconInfo* info = icons->GetShipIconInfoByName(row.name);
        ASSERT_NE(info, nullptr) << row.name;
        const std::shared_ptr<UI::Graphic> expected = row.large ? info->largeIcon : info->smallIcon;
        EXPECT_NE(expected, nullptr) << row.name;
        EXPECT_EQ(icons->GetShipIconByName(row.name), expected) << row.name << ": the one icon it has";
        ASSERT_NE(expected, nullptr);
        EXPECT_NE(expected->GetTexture(), nullptr) << row.name;
    }
    EXPECT_EQ(icons->GetShipIconInfoByName("Empty"), nullptr) << "no icon, no entry";

    // An id no type and no entry has: the default now, a fallback entry bound to it afterwards.
    constexpr uint32_t kUnknown = 0xBEEF;
    EXPECT_EQ(icons->GetShipIconInfo(kUnknown), nullptr);
    EXPECT_EQ(icons->GetShipIcon(kUnknown), icons->defaultEntry().largeIcon);
    UI::ShipIcons::ShipIconInfo* fallback = icons->GetShipIconInfo(kUnknown);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->staticId, kUnknown);
    EXPECT_EQ(fallback->smallIcon, icons->defaultEntry().smallIcon);
    EXPECT_EQ(icons->GetShipSmallIcon(kUnknown), icons->defaultEntry().smallIcon);
    UI::ShipIcons::Destroy();

    // No file: the default has no icons, queries answer none.
    std::remove(Path("Ship/Icons/ShipIcons.lua").c_str());
    ASSERT_TRUE(UI::ShipIcons::Create());
    EXPECT_EQ(UI::ShipIcons::i()->defaultEntry().largeIcon, nullptr);
    EXPECT_TRUE(UI::ShipIcons::i()->entries().empty());
    EXPECT_EQ(UI::ShipIcons::i()->GetShipIcon(kUnknown), nullptr);
    UI::ShipIcons::Destroy();
}

// The taskbar's panels over a kit world: one own ship selected shows the single-selection panel
// with its statistics (the top speed as the type's main engine speed times the formation tuning's
// velocity multiplier, rounded up); two ships of one type show the multi-selection panel with a
// ship button each; nothing selected hides the master frame.
TEST_F(CommandScreens, TheTaskbarPanelsFollowTheSelectionOfAKitWorld)
{
    SimKit::World world{2};
    Write("UI/NewUI/CommandUIDefines.lua", RepositoryData("ui/newui/CommandUIDefines.lua"));
    MainUI::release();
    MainUI::i()->attachCurrentPlayer(universe->getPlayer(0));
    auto* taskbar = dynamic_cast<UI::NewTaskbar*>(LoadRepositoryScreen("NewTaskbar.lua", "NewTaskbar", "NewTaskbar"));
    ASSERT_NE(taskbar, nullptr);
    m->ActivateScreen(taskbar, UI::ST_Add);
    m->Flush();
    ShipStatic* type = SimKit::flyerRecord("panel_ship", 123.4f, 60.0f, 1.0f, vector3(10.0f, 5.0f, 20.0f));
    Ship* first = SimKit::spawnSquadronShip("panel_ship", 0, vector3(0.0f, 0.0f, 0.0f));
    Ship* second = SimKit::spawnSquadronShip("panel_ship", 0, vector3(100.0f, 0.0f, 0.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto shown = [&](const char* name) {
        UI::InterfaceElement* element = taskbar->FindNamedElement(name);
        return element != nullptr && element->GetVisible();
    };
    const auto text = [&](const char* name) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(taskbar->FindNamedElement(name));
        return label != nullptr ? label->Text().GetText() : std::wstring(L"(none)");
    };
    Selector& selector = MainUI::i()->selector();

    selector.addToSelected(first);
    taskbar->Update(16);
    EXPECT_TRUE(shown("SelectionMasterFrame"));
    EXPECT_TRUE(shown("unitSingleSelection"));
    EXPECT_FALSE(shown("UnitMultiSelection"));
    const long speed = static_cast<long>(std::ceil(type->mainEngineMaxSpeed * ITweak::VelocityMultiplier()));
    EXPECT_EQ(text("unitmaxspeed"), std::to_wstring(speed));

    selector.addToSelected(second);
    taskbar->Update(16);
    EXPECT_TRUE(shown("UnitMultiSelection"));
    EXPECT_FALSE(shown("unitSingleSelection"));
    // Two squadrons of one type outside any batch: the type's group split back into its two
    // squadrons while the buttons suffice, one button each.
    ASSERT_EQ(taskbar->currentGrouping().size(), 2u);
    for (const auto& group : taskbar->currentGrouping())
        EXPECT_EQ(group.m_ids.size(), 1u);
    EXPECT_TRUE(taskbar->shipButton(0)->GetVisible());
    EXPECT_TRUE(taskbar->shipButton(1)->GetVisible());
    EXPECT_FALSE(taskbar->shipButton(2)->GetVisible());

    selector.clearSelected();
    taskbar->Update(16);
    EXPECT_FALSE(shown("SelectionMasterFrame"));
    m->DeactivateScreen(taskbar);
    m->Flush();
    MainUI::release();
}

// The ship count of a group button takes its format from the taskbar's screen file: a format that
// asks for more than the one count, for a text in its place, writes through '%n' or takes a width
// from the values is traced with the file and key and shown as it stands (two ships of one type
// and one of another: the pair's button counts, the single one shows no count).
TEST_F(CommandScreens, ShipCountFormatsThatDoNotFitTheCountAreTracedAndShownAsTheyStand)
{
    SimKit::World world{2};
    Write("UI/NewUI/CommandUIDefines.lua", RepositoryData("ui/newui/CommandUIDefines.lua"));
    MainUI::release();
    MainUI::i()->attachCurrentPlayer(universe->getPlayer(0));
    SimKit::flyerRecord("count_pair", 100.0f, 60.0f, 1.0f, vector3(10.0f, 5.0f, 20.0f));
    SimKit::flyerRecord("count_single", 100.0f, 60.0f, 1.0f, vector3(10.0f, 5.0f, 20.0f));
    Ship* ships[] = {SimKit::spawnSquadronShip("count_pair", 0, vector3(0.0f, 0.0f, 0.0f)),
                     SimKit::spawnSquadronShip("count_pair", 0, vector3(100.0f, 0.0f, 0.0f)),
                     SimKit::spawnSquadronShip("count_single", 0, vector3(200.0f, 0.0f, 0.0f))};
    for (Ship* ship : ships)
        ASSERT_NE(ship, nullptr);
    const std::string file = RepositoryData("ui/newui/NewTaskbar.lua");
    ASSERT_NE(file.find("fstringShipCount = \""), std::string::npos);
    const struct {
        const char* format;  // as written in the file
        const wchar_t* shown;
    } cases[] = {{"Ships: %d", L"Ships: 2"},  // the good one first: the fixture counts
                 {"Ships: %d of %d", L"Ships: %d of %d"},
                 {"Ships: %s", L"Ships: %s"},
                 {"Ships: %ls", L"Ships: %ls"},
                 {"%nShips: %d", L"%nShips: %d"},
                 {"Ships: %*d", L"Ships: %*d"}};
    Selector& selector = MainUI::i()->selector();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Write("UI/NewUI/NewTaskbar.lua", QvTest::ReplaceAfter(file, "fstringShipCount = \"", c.format));
        auto* taskbar = dynamic_cast<UI::NewTaskbar*>(Load("NewTaskbar.lua", "NewTaskbar", "NewTaskbar"));
        ASSERT_NE(taskbar, nullptr);
        m->ActivateScreen(taskbar, UI::ST_Add);
        m->Flush();
        g_warnings.clear();
        for (Ship* ship : ships)
            selector.addToSelected(ship);
        taskbar->Update(16);
        ASSERT_EQ(taskbar->currentGrouping().size(), 2u);
        auto* pair = dynamic_cast<UI::NewTextLabel*>(taskbar->shipButton(0)->FindNamedElement("shipCount"));
        ASSERT_NE(pair, nullptr);
        EXPECT_TRUE(pair->GetVisible());
        EXPECT_EQ(pair->Text().GetText(), c.shown);
        EXPECT_FALSE(taskbar->shipButton(1)->FindNamedElement("shipCount")->GetVisible()) << "one ship: no count";
        const bool bad = std::wcschr(c.shown, L'%') != nullptr;
        EXPECT_EQ(g_warnings.find(std::string("fstringShipCount: the text '") + c.format + "' does not fit its 1 value(s)") !=
                      std::string::npos,
                  bad)
            << g_warnings;
        if (bad) {
            EXPECT_NE(g_warnings.find("NewTaskbar.lua"), std::string::npos) << "the file is named: " << g_warnings;
        }
        selector.clearSelected();
        taskbar->Update(16);
        m->DeactivateScreen(taskbar);
        m->UnloadScreen("NewTaskbar");
        m->Flush();
    }
    MainUI::release();
}

// The order menu opened over an enemy ship: two label rows (the "Target:" text and the ship's name)
// come first, the target's id is kept for the rows' orders, and the harvest row is disabled over a
// ship although the selection reports it could harvest (and move, which stays enabled).
TEST_F(CommandScreens, TheOrderMenuOverAShipLabelsItAndRefusesHarvest)
{
    SimKit::World world{2};
    Write("UI/NewUI/CommandUIDefines.lua", RepositoryData("ui/newui/CommandUIDefines.lua"));
    MainUI::release();
    MainUI::i()->attachCurrentPlayer(universe->getPlayer(0));
    auto* menu = dynamic_cast<UI::RightClickMenu*>(LoadRepositoryScreen("RightClickMenu.lua", "RightClickMenu", "RightClickMenu"));
    ASSERT_NE(menu, nullptr);
    Ship* own = SimKit::spawnShip(0, vector3(0.0f, 0.0f, 0.0f));
    Ship* enemy = SimKit::spawnShip(1, vector3(500.0f, 0.0f, 0.0f));
    MainUI::i()->selector().addToSelected(own);
    MainUI::i()->selector().getMouseOver().push_back(enemy);
    // The selected unit reports that it can move and harvest.
    MainUI::i()->shipUIInfoList()->AddShipCommandInfo(INFO_CMD_Move, 0.0f, 0.0f, false, false, false, false);
    MainUI::i()->shipUIInfoList()->AddShipCommandInfo(INFO_CMD_Harvest, 0.0f, 0.0f, false, false, false, false);
    m->ActivateScreen(menu, UI::ST_Add);
    m->Flush();
    EXPECT_EQ(menu->m_targetId, enemy->getID());
    const auto& top = menu->m_menu->GetChildren();
    ASSERT_GE(top.size(), 3u);
    EXPECT_NE(dynamic_cast<UI::NewTextLabel*>(top[0]), nullptr) << "the target label";
    EXPECT_NE(dynamic_cast<UI::NewTextLabel*>(top[1]), nullptr) << "the target's name";
    EXPECT_EQ(dynamic_cast<UI::NewTextLabel*>(top[2]), nullptr) << "then the rows";
    const wchar_t* harvestName = MainUI::i()->shipUIInfoList()->getRCMenuDisplayName(INFO_CMD_Harvest);
    ASSERT_NE(harvestName, nullptr);
    const wchar_t* moveName = MainUI::i()->shipUIInfoList()->getRCMenuDisplayName(INFO_CMD_Move);
    ASSERT_NE(moveName, nullptr);
    const auto rowOf = [&](const wchar_t* name) -> UI::InterfaceElement* {
        for (UI::InterfaceElement* sub : menu->m_subMenus)
            for (UI::InterfaceElement* row : sub->GetChildren())
                if (auto* button = dynamic_cast<UI::TextButton*>(row->FindNamedElement("text")))
                    if (button->Text().GetText() == name)
                        return row;
        return nullptr;
    };
    ASSERT_NE(rowOf(moveName), nullptr);
    EXPECT_TRUE(rowOf(moveName)->GetEnabled()) << "the selection can move";
    ASSERT_NE(rowOf(harvestName), nullptr);
    EXPECT_FALSE(rowOf(harvestName)->GetEnabled()) << "it could harvest, but not a ship";
    m->DeactivateScreen(menu);
    m->Flush();
    MainUI::i()->selector().getMouseOver().clear();
    MainUI::release();
}

// The menu button's icon shows the badge of the local player's team colour, told here by the
// textures' sizes: a badge that loads is shown in white, the bordered ones tinted cyan, both at
// alpha 200; a colour without a badge falls back to the common badge; a button without an icon
// is left alone.
TEST_F(CommandScreens, TheMenuButtonShowsTheLocalPlayersBadge)
{
    SimKit::World world{2};
    ASSERT_TRUE(TeamColourRegistry::Startup());
    // A team colour makes its trail colour from the reference pictures.
    for (const char* picture : {"effect/trails/trailref.tga", "effect/trails/trailhuecolourize.tga"})
        WriteBytes(picture, TextureKit::SolidTga(4, 4, 128, 128, 128, 255));
    WriteBytes("badges/Start.tga", TextureKit::SolidTga(4, 4, 9, 9, 9, 255));
    WriteBytes("badges/Aldessan.tga", TextureKit::SolidTga(8, 8, 200, 200, 200, 255));
    WriteBytes("badges/Wolf.tga", TextureKit::SolidTga(16, 16, 200, 0, 0, 255));
    WriteBytes("badges/Tavrel.tga", TextureKit::SolidTga(32, 32, 0, 0, 200, 255));
    Write("UI/NewUI/BadgeTaskbar.lua", R"(BadgeTaskbar = {
        [1] = { type = "Button", name = "btnMenu", width = 10, height = 10,
                IconBase = { texture = "badges/Start.tga" } },
        [2] = { type = "Button", name = "btnMenu_wide", width = 10, height = 10 } })");
    const struct {
        const char* badge;  // the team colour's badge, none for ""
        int width;          // the size of the texture the icon shows
        Color_4b colour;
    } rows[] = {
        {"data:badges/Wolf.tga", 16, {255, 255, 255, 200}},
        {"data:badges/Tavrel.tga", 32, {0, 189, 190, 200}},
        {"", 8, {255, 255, 255, 200}},
    };
    for (const auto& row : rows) {
        TeamColour colour(-1);
        if (row.badge[0] != '\0')
            colour.setBadgeTexture(row.badge);
        universe->getPlayer(0)->m_teamColourHandle = TeamColourRegistry::Instance()->AddTeamColour(colour);
        auto* taskbar = dynamic_cast<UI::NewTaskbar*>(Load("BadgeTaskbar.lua", "BadgeTaskbar", "NewTaskbar"));
        ASSERT_NE(taskbar, nullptr) << row.badge;
        UI::NewButton* menu = taskbar->menuButton(UI::NewTaskbar::TB_Menu);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->m_iconGraphic, nullptr);
        ASSERT_NE(menu->m_iconGraphic->GetTexture(), nullptr) << row.badge;
        EXPECT_EQ(menu->m_iconGraphic->GetTexture()->getWidth(), row.width) << row.badge;
        EXPECT_EQ(menu->m_iconGraphic->GetColor(), row.colour) << row.badge;
        EXPECT_EQ(taskbar->menuButton(UI::NewTaskbar::TB_MenuWide)->m_iconGraphic, nullptr) << "no icon, nothing made";
        m->UnloadScreen(taskbar);
        m->Flush();
    }
    TeamColourRegistry::Shutdown();
}

}  // namespace
