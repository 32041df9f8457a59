// The legacy order menu over the selection kit's world, loaded from the shipped screen file: the
// entries in their order with their actions and enabled states for the object under the mouse,
// the menu's placement near the interface's bottom, the sub-menus' cascade turning left at the
// right edge, the entry that only closes, the strike-group orders as the session receives them,
// the overlay items, the special attacks' entries, and Shift with a right press through the
// window's messages and the region tree opening the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/OrdersCommon.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/mainScreen_region.h"
#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

namespace RightClickMenuTests {

using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;
using Menu = UI::RightClickMenu;

struct Sent {
    OrderType type;
    uint32_t formation = 99;
    size_t squadrons = 0;
};
std::vector<Sent> s_sent;
void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent{order->getType()};
    if (const auto* list = dynamic_cast<const SquadronListOrderBase*>(order.get()))
        sent.squadrons = list->squadrons.size();
    if (const auto* form = dynamic_cast<const FormStrikeGroupOrder*>(order.get()))
        sent.formation = form->formationIndex;
    s_sent.push_back(sent);
}

std::vector<std::vector<int32_t>> s_commands;
void RecordZero(MainUIImpl& ui) { s_commands.push_back({0, ui.m_args[0], ui.m_args[1]}); }
void RecordAttack(MainUIImpl& ui) { s_commands.push_back({7, ui.m_args[0], ui.m_args[1]}); }
const muiCmd::CommandCallback kCommandTable[] = {{0, RecordZero}, {7, RecordAttack}, {0, nullptr}};

// The element kit's frame, proxy and screen manager, kept beside the world's services.
struct Interface : ElementKit::ElementTest {
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
};

class LegacyOrderMenu : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        m_interface.Start();
        m_data = std::make_unique<ElementKit::FolderAlias>("data", "order menu shipped data", LEGACY_DATA_FOLDER);
        for (const char* name : legacy_selection_kit::kTypes) {
            ShipType(name)->abilities[AB_Attack] = true;
            // Ships scuttle by default; these do not, so that the scuttling entries follow it.
            ShipType(name)->abilities[AB_Scuttle] = false;
            ShipType(name)->setCommandData(LCOMMAND_Attack, new AttackCommandStaticInfo(1));
        }
        s_sent.clear();
        s_commands.clear();
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
        m_previousCommands = MainUI::s_commands;
        MainUI::s_commands = kCommandTable;
        MainUI::release();
        ASSERT_NE(MainUI::i(), nullptr);
        if (InputImpl::i() == nullptr) {
            ASSERT_TRUE(InputImpl::startup());
            m_startedInput = true;
        }
        m_factory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        UI::NewUIScreen* screen = UI::NewUIScreenManager::i()->LoadScreen("DATA:\\UI\\NewUI\\RightClickMenu.lua",
                                                                          "RightClickMenu", "RightClickMenu", true);
        m_menu = dynamic_cast<Menu*>(screen);
        ASSERT_NE(m_menu, nullptr) << ::testing::PrintToString(ElementKit::Reports());
        ASSERT_NE(m_menu->m_menu, nullptr);
        ASSERT_NE(m_menu->m_subMenuTemplate, nullptr);
        ASSERT_NE(m_menu->m_menuItemTemplate, nullptr);
        ASSERT_NE(m_menu->m_menuLabelTemplate, nullptr);
        m_wing = MakeSquadron("Lancer", kOwn, 2);
        m_enemy = MakeShip("Fighter", kEnemy);
        ASSERT_NE(m_wing, nullptr);
        ASSERT_NE(m_enemy, nullptr);
    }
    void TearDown() override
    {
        m_menu = nullptr;
        UI::g_screenHooks.factory = m_factory;
        MainUI::release();
        MainUI::s_commands = m_previousCommands;
        SimHooks::session().sendOrder = m_previousSend;
        TacticalOverlay::release();
        if (m_startedInput)
            InputImpl::shutdown();
        m_data.reset();
        m_interface.Stop();
        LegacySelectionWorld::TearDown();
    }

    Selector& TheSelector() { return MainUI::i()->selector(); }
    void SelectWing()
    {
        Selection set(1u << SF_Unwatched);
        for (uint32_t i = 0; i < m_wing->m_Ships.count(); ++i)
            set.push_back(m_wing->m_Ships[i]);
        TheSelector().moveToSelected(set, set[0]);
    }
    void Over(Ent* ent)
    {
        Selection set(1u << SF_Unwatched);
        if (ent != nullptr)
            set.push_back(ent);
        TheSelector().moveToMouseOver(set, ent);
    }
    // The cursor at interface units (x right, y down).
    static void Cursor(int x, int y)
    {
        InputImpl::i()->setCursorPosition(static_cast<float>(x) / 800.0f, 1.0f - static_cast<float>(y) / 600.0f);
    }
    void Open() { m_menu->OnActivate(true); }
    // The created sub-menu frames in their order of making: orders, special orders, scuttling,
    // tactics, strike groups, overlay.
    UI::InterfaceElement* Frame(size_t index) const
    {
        auto it = m_menu->m_subMenus.begin();
        std::advance(it, static_cast<long>(index));
        return index < m_menu->m_subMenus.size() ? *it : nullptr;
    }
    static UI::InterfaceElement* Entry(UI::InterfaceElement* frame, size_t index)
    {
        return frame != nullptr && index < frame->GetChildren().size() ? frame->GetChildren()[index] : nullptr;
    }
    static std::vector<UI::InterfaceElement::MouseCallback> Actions(UI::InterfaceElement* entry)
    {
        UI::InterfaceElement* button = entry != nullptr ? entry->FindNamedElement("text") : nullptr;
        return button != nullptr ? button->m_mouseReleasedCallbacks : std::vector<UI::InterfaceElement::MouseCallback>{};
    }

    Interface m_interface;
    std::unique_ptr<ElementKit::FolderAlias> m_data;
    Menu* m_menu = nullptr;
    decltype(UI::g_screenHooks.factory) m_factory = nullptr;
    Squadron* m_wing = nullptr;
    Ship* m_enemy = nullptr;
    bool m_startedInput = false;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    const muiCmd::CommandCallback* m_previousCommands = nullptr;
};

// The entries in their order with their actions; with an enemy under the mouse the two labels
// come first and Attack is enabled, Dock not; over empty space the target's entries are disabled.
TEST_F(LegacyOrderMenu, TheEntriesComeInTheTablesOrderEnabledByTheSelectionAndTheTarget)
{
    SelectWing();
    Over(m_enemy);
    Cursor(300, 200);
    Open();
    EXPECT_EQ(s_commands, (std::vector<std::vector<int32_t>>{{0, 0, 1}})) << "interface command 0 with 0 and 1";
    EXPECT_EQ(m_menu->m_targetId, m_enemy->getID());
    const auto& top = m_menu->m_menu->GetChildren();
    ASSERT_EQ(top.size(), 2u + 5u + 1u) << "two labels, five sub-menus and Focus";
    EXPECT_NE(dynamic_cast<UI::NewTextLabel*>(top[0]), nullptr);
    EXPECT_NE(dynamic_cast<UI::NewTextLabel*>(top[1]), nullptr);
    EXPECT_EQ(Actions(top[6]), (std::vector<UI::InterfaceElement::MouseCallback>{&Menu::Menu_Focus, &Menu::CloseMenu}));
    ASSERT_EQ(m_menu->m_subMenus.size(), 6u);
    for (size_t i : {2u, 3u, 4u, 5u, 7u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(top[i]->FindNamedElement("rightarrow")->GetVisible(), true);
        EXPECT_NE(m_menu->FindElement(static_cast<unsigned>(top[i]->m_customData)), nullptr) << "the entry finds its frame";
    }
    struct Row {
        size_t frame, index;
        UI::InterfaceElement::MouseCallback action;
        bool overEnemy, overNothing;
    };
    const Row rows[] = {
        {0, 0, &Menu::Menu_Move, true, true},          {0, 1, &Menu::Menu_Attack, true, false},
        {0, 2, &Menu::Menu_Guard, false, false},       {0, 3, &Menu::Menu_Dock, false, false},
        {0, 4, &Menu::Menu_Waypoint, true, true},      {0, 5, &Menu::Menu_Stop, true, true},
        {0, 6, &Menu::Menu_Retire, false, false},      {0, 7, &Menu::Menu_Harvest, false, false},
        {1, 0, &Menu::Menu_Repair, false, false},      {1, 1, &Menu::Menu_DefenseField, false, false},
        {1, 2, &Menu::Menu_Cloak, false, false},       {1, 3, &Menu::Menu_Capture, false, false},
        {1, 4, &Menu::Menu_SensorPing, false, false},  {1, 5, &Menu::Menu_Mines, false, false},
        {2, 1, nullptr, false, false},                 {2, 2, &Menu::Menu_Scuttle, false, false},
        {3, 0, &Menu::Menu_Aggressive, true, true},    {3, 1, &Menu::Menu_Defensive, true, true},
        {3, 2, &Menu::Menu_Passive, true, true},       {4, 0, &Menu::Menu_Strike1, true, true},
        {4, 1, &Menu::Menu_Strike2, true, true},       {4, 2, &Menu::Menu_Strike3, true, true},
        {4, 3, &Menu::Menu_StrikeLeave, true, true},   {5, 0, &Menu::Menu_Overlay1, true, true},
        {5, 1, &Menu::Menu_Overlay2, true, true},      {5, 2, &Menu::Menu_Overlay3, true, true},
        {5, 3, &Menu::Menu_Overlay4, true, true},      {5, 4, &Menu::Menu_OverlayOff, true, true},
    };
    for (bool enemy : {true, false}) {
        if (!enemy) {
            Over(nullptr);
            Open();
            EXPECT_EQ(m_menu->m_targetId, 0u);
            EXPECT_EQ(m_menu->m_menu->GetChildren().size(), 6u) << "no labels without a target";
            ASSERT_EQ(m_menu->m_subMenus.size(), 6u) << "the last opening's frames are gone";
        }
        EXPECT_EQ(Frame(0)->GetChildren().size(), 8u);
        EXPECT_EQ(Frame(1)->GetChildren().size(), 7u) << "six entries and the scuttling sub-menu";
        EXPECT_NE(dynamic_cast<UI::NewTextLabel*>(Entry(Frame(2), 0)), nullptr) << "the scuttling label";
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << (enemy ? "over the enemy" : "over nothing") << " frame " << row.frame
                                              << " entry " << row.index);
            UI::InterfaceElement* entry = Entry(Frame(row.frame), row.index);
            ASSERT_NE(entry, nullptr);
            std::vector<UI::InterfaceElement::MouseCallback> expected{&Menu::CloseMenu};
            if (row.action != nullptr)
                expected.insert(expected.begin(), row.action);
            EXPECT_EQ(Actions(entry), expected);
            EXPECT_EQ(entry->GetEnabled(), enemy ? row.overEnemy : row.overNothing);
            EXPECT_FALSE(entry->FindNamedElement("rightarrow")->GetVisible());
        }
    }
}

// The tables the shipped locale list names, loaded as the program loads them: every text the menu
// shows over an enemy with a special attack and a scuttling wing is a word, none a bare "$number";
// the entries read as the table below says, and every "$number" the in-game screens' files and
// the tables they read name resolves too.
TEST_F(LegacyOrderMenu, EveryTextTheMenuShowsResolvesInTheShippedTables)
{
    const std::string list = QvTest::ReadFile(std::string(LEGACY_DATA_FOLDER) + "/locale/LocaleDat.lua");
    std::vector<std::string> tables;
    const std::regex entry(R"re(name\s*=\s*"([^"]+)")re");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
        tables.push_back("data:locale\\English\\" + (*it)[1].str());
    ASSERT_FALSE(tables.empty());
    Localizer::Initialize();
    for (const std::string& table : tables)
        ASSERT_TRUE(Localizer::TxtLoad(table.c_str())) << table;
    struct Unload {
        const std::vector<std::string>& tables;
        ~Unload()
        {
            for (const std::string& table : tables)
                Localizer::ResUnload(table.c_str());
            Localizer::Shutdown();
        }
    } unload{tables};

    SpecialAttackManager::shutdown();
    ASSERT_TRUE(SpecialAttackManager::startup()) << "the shipped table";
    GiveSpecialAttack("Pilot", 0);
    for (const char* name : legacy_selection_kit::kTypes)
        ShipType(name)->abilities[AB_Scuttle] = true;
    Ship* pilot = MakeShip("Pilot", kOwn);
    ASSERT_NE(pilot, nullptr);
    ShipType("Fighter")->displayedName = L"Fighter";
    Selection set(1u << SF_Unwatched);
    for (uint32_t i = 0; i < m_wing->m_Ships.count(); ++i)
        set.push_back(m_wing->m_Ships[i]);
    set.push_back(pilot);
    TheSelector().moveToSelected(set, set[0]);
    Over(m_enemy);
    Cursor(300, 200);
    Open();

    std::vector<std::wstring> shown;
    std::function<void(UI::InterfaceElement*)> walk = [&](UI::InterfaceElement* element) {
        if (auto* label = dynamic_cast<UI::NewTextLabel*>(element))
            shown.push_back(label->Text().GetText());
        else if (auto* button = dynamic_cast<UI::TextButton*>(element))
            shown.push_back(button->Text().GetText());
        for (UI::InterfaceElement* child : element->GetChildren())
            walk(child);
    };
    walk(m_menu->m_menu);
    for (UI::InterfaceElement* frame : m_menu->m_subMenus)
        walk(frame);
    ASSERT_EQ(shown.size(), 2u + 6u + 8u + 7u + 1u + 3u + 3u + 4u + 5u) << "labels, entries and one attack";
    for (const std::wstring& text : shown) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(std::regex_search(Localizer::LocString2String(text.c_str()), std::regex(R"(\$-?[0-9]+)")))
            << "a number the tables lack";
    }
    struct Row {
        int32_t number;
        const wchar_t* english;
    };
    const Row rows[] = {
        {3171, L"Target"},          {3150, L"Orders"},          {3151, L"Move"},
        {3152, L"Attack"},          {3153, L"Guard"},           {3154, L"Dock"},
        {3155, L"Waypoint"},        {3156, L"Stop"},            {3157, L"Retire"},
        {3172, L"Harvest"},         {3158, L"Special orders"},  {3189, L"Repair"},
        {3173, L"Defense field"},   {3174, L"Cloak"},           {3175, L"Capture"},
        {3177, L"Sensor ping"},     {3180, L"Mines"},           {3160, L"Aggressive"},
        {3161, L"Defensive"},       {3162, L"Passive"},         {3167, L"Focus"},
        {3163, L"Strike groups"},   {3164, L"Formation 1"},     {3166, L"Formation 2"},
        {3188, L"Formation 3"},     {3165, L"Leave the strike group"},
        {3168, L"Tactical overlay"}, {3169, L"Overlay setting 1"}, {3185, L"Overlay setting 2"},
        {3186, L"Overlay setting 3"}, {3187, L"Overlay setting 4"}, {3170, L"Overlay off"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(Localizer::GetString(row.number), row.english);
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::wstring(row.english)), shown.end()) << "shown";
    }
    for (int32_t number : {3181, 3182, 3183, 3184}) {
        SCOPED_TRACE(number);
        EXPECT_NE(std::find(shown.begin(), shown.end(), Localizer::GetString(number)), shown.end()) << "scuttling";
    }
    EXPECT_EQ(shown[1], L"Fighter") << "the target's name under its label";
    EXPECT_NE(std::find(shown.begin(), shown.end(), SpecialAttackManager::getSpecialAttackName(0)), shown.end());
    EXPECT_EQ(SpecialAttackManager::getSpecialAttackName(0).find(L'$'), std::wstring::npos);

    // Every "$number" the in-game screens' files and the tables and types they read name.
    const char* const files[] = {"UI/NewUI/NewTaskbar.lua", "UI/NewUI/RightClickMenu.lua",
                                 "UI/NewUI/UnitCapInfoPopup.lua", "scripts/FamilyList.lua",
                                 "scripts/SpecialAttacks.lua", "Ship/Icons/ShipIcons.lua"};
    const std::regex reference(R"re("\$([0-9]+)")re");
    std::vector<std::string> read(std::begin(files), std::end(files));
    for (const auto& folder : {"Ship", "SubSystem"})
        for (const auto& item : std::filesystem::recursive_directory_iterator(std::string(LEGACY_DATA_FOLDER) + "/" + folder))
            if (item.path().extension() == ".ship" || item.path().extension() == ".subs")
                read.push_back(std::filesystem::relative(item.path(), LEGACY_DATA_FOLDER).string());
    size_t named = 0;
    for (const std::string& file : read) {
        const std::string text = QvTest::ReadFile(std::string(LEGACY_DATA_FOLDER) + "/" + file);
        EXPECT_FALSE(text.empty()) << file;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it) {
            const int32_t number = std::stoi((*it)[1].str());
            wchar_t out[256];
            EXPECT_TRUE(Localizer::GetString(out, 256, number)) << file << " names " << number;
            ++named;
        }
    }
    EXPECT_GE(named, 3u) << "the special attacks' names at least";
    SpecialAttackManager::shutdown();
}

// With ships of two special attacks selected (a torpedo of activation 2 each), the special orders
// list both after Mines, in the attack table's order whatever the selection's; two ships of one
// attack list it once; each entry carries its attack's index; without such ships there are none.
TEST_F(LegacyOrderMenu, TheSpecialAttacksAreListedOnceEachInTheTablesOrder)
{
    SpecialAttackManager::shutdown();
    ASSERT_TRUE(SpecialAttackManager::startup()) << "the shipped table";
    const auto& table = SpecialAttackManager::instance()->attacks();
    ASSERT_GE(table.size(), 3u);
    GiveSpecialAttack("Tender", 2);
    GiveSpecialAttack("Pilot", 0);
    Squadron* rammers = MakeSquadron("Tender", kOwn, 2);
    Ship* first = MakeShip("Pilot", kOwn);
    Ship* second = MakeShip("Pilot", kOwn);
    ASSERT_NE(rammers, nullptr);
    ASSERT_TRUE(first->isCurrentlyAble(AB_SpecialAttack));
    Selection set(1u << SF_Unwatched);
    for (Ent* ship : {rammers->m_Ships[0], rammers->m_Ships[1], static_cast<Ent*>(first), static_cast<Ent*>(second)})
        set.push_back(ship);
    TheSelector().moveToSelected(set, set[0]);
    Over(nullptr);
    Cursor(300, 200);
    Open();
    UI::InterfaceElement* special = Frame(1);
    ASSERT_EQ(special->GetChildren().size(), 6u + 2u + 1u) << "six entries, two attacks, the scuttling sub-menu";
    const int32_t expected[] = {0, 2};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        UI::InterfaceElement* entry = Entry(special, 6 + i);
        EXPECT_EQ(Actions(entry), (std::vector<UI::InterfaceElement::MouseCallback>{&Menu::Menu_SpecialAttack,
                                                                                   &Menu::CloseMenu}));
        auto* text = dynamic_cast<UI::TextButton*>(entry->FindNamedElement("text"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_customData, static_cast<uint64_t>(expected[i]));
        EXPECT_EQ(text->Text().GetText(), SpecialAttackManager::getSpecialAttackName(static_cast<uint32_t>(expected[i])));
        EXPECT_TRUE(entry->GetEnabled());
    }
    EXPECT_NE(Entry(special, 8)->FindNamedElement("rightarrow"), nullptr);
    EXPECT_TRUE(Entry(special, 8)->FindNamedElement("rightarrow")->GetVisible()) << "the scuttling sub-menu last";

    // The wing alone answers no special attack: no entries.
    SelectWing();
    Open();
    EXPECT_EQ(Frame(1)->GetChildren().size(), 7u);
    SpecialAttackManager::shutdown();
}

// Shift and a right press over the game view, as the window's messages, through the legacy input,
// the game's key bindings on the main region and the region tree's walk: the main region hands the
// press to the interface, which shows "RightClickMenu" through the screen manager, and the menu
// opens for the selection and the ship under the cursor. Without Shift a right press opens nothing.
TEST_F(LegacyOrderMenu, ShiftAndARightPressOverTheGameViewOpenTheMenuThroughTheRegionTree)
{
    MainUI::s_commands = m_previousCommands;  // the interface's own commands, Shift's among them
    const bool ownSystemInput = SysInputImpl::i() == nullptr;
    if (ownSystemInput)
        SysInputImpl::startup();
    SysInputImpl::i()->Initialize();
    InputImpl::i()->initialize();
    InputImpl::i()->setActive(true);
    ASSERT_TRUE(regStartup());
    ASSERT_TRUE(UI::NewUIScreenManager::Create());
    region* game = regChildAlloc(nullptr, 77, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0x1FFFFFFFu, false);
    regFunctionSet(game, mainRegProcess);
    KeyBindingList keys;
    keys.load("data:locale\\English\\scripts\\keybindings.lua", "keys");
    keys.executeBindings(game);
    auto message = [](UINT kind, WPARAM value) {
        bool handled = false;
        SysInputImpl::i()->winProc(nullptr, kind, value, 0, handled);
    };
    auto walk = [] {
        InputImpl::i()->pollMouse();
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        UI::NewUIScreenManager::i()->Flush();
    };
    SelectWing();
    Over(m_enemy);
    SysInputImpl::i()->SetCursorPos(300.0f / 800.0f, 1.0f - 200.0f / 600.0f);
    walk();

    message(WM_RBUTTONDOWN, MK_RBUTTON);
    walk();
    EXPECT_FALSE(m_menu->IsActive()) << "no Shift, no menu";
    message(WM_RBUTTONUP, 0);
    walk();

    message(WM_KEYDOWN, VK_SHIFT);
    walk();
    EXPECT_TRUE(MainUI::i()->impl().isKeyHeld(VK_SHIFT)) << "the binding told the interface";
    message(WM_RBUTTONDOWN, MK_RBUTTON);
    walk();
    EXPECT_TRUE(m_menu->IsActive());
    EXPECT_EQ(UI::NewUIScreenManager::i()->GetTopLevelScreen(), m_menu);
    EXPECT_EQ(m_menu->m_targetId, m_enemy->getID());
    ASSERT_EQ(m_menu->m_menu->GetChildren().size(), 8u) << "the target's two labels, five sub-menus and Focus";
    EXPECT_TRUE(Entry(Frame(0), 1)->GetEnabled()) << "Attack, over the enemy";
    EXPECT_FALSE(Entry(Frame(0), 3)->GetEnabled()) << "Dock";
    message(WM_RBUTTONUP, 0);
    message(WM_KEYUP, VK_SHIFT);
    walk();
    EXPECT_FALSE(MainUI::i()->impl().isKeyHeld(VK_SHIFT));

    // Shift and the press in one pass: the walk hands the region its keys before its buttons.
    UI::NewUIScreenManager::i()->DeactivateScreen(m_menu);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_FALSE(m_menu->IsActive());
    message(WM_KEYDOWN, VK_SHIFT);
    message(WM_RBUTTONDOWN, MK_RBUTTON);
    walk();
    EXPECT_TRUE(MainUI::i()->impl().isKeyHeld(VK_SHIFT));
    EXPECT_TRUE(m_menu->IsActive()) << "Shift and the press in one pass";
    message(WM_RBUTTONUP, 0);
    message(WM_KEYUP, VK_SHIFT);
    walk();

    UI::NewUIScreenManager::Destroy();
    regShutdown();
    InputImpl::i()->denitialize();
    if (ownSystemInput)
        SysInputImpl::shutdown();
}

// Near the bottom the menu opens above the cursor; a sub-menu that would cross x = 800 opens to
// the left and its own sub-menus keep that side; back at the top level the side is right again.
TEST_F(LegacyOrderMenu, TheMenuRisesAtTheBottomAndTheCascadeTurnsLeftAtTheRightEdge)
{
    SelectWing();
    Over(nullptr);
    Cursor(300, 200);
    Open();
    const int height = m_menu->m_menu->m_size.height;
    ASSERT_GT(height, 100) << "the frame sized itself to its entries";
    EXPECT_EQ(m_menu->m_menu->GetPosition().x, 300 - m_menu->m_menu->m_size.width);
    EXPECT_EQ(m_menu->m_menu->GetPosition().y, 201) << "y minus no label height, plus one";
    Cursor(300, 590);
    Open();
    EXPECT_EQ(m_menu->m_menu->GetPosition().y, 590 - height - 1) << "above the cursor";
    EXPECT_EQ(m_menu->m_menu->GetPosition().x, 300 - m_menu->m_menu->m_size.width);
    Cursor(20, 100);
    Open();
    EXPECT_EQ(m_menu->m_menu->GetPosition().x, 20) << "x when x minus the width is negative";

    // Opened at the right edge: the menu sits left of x = 780 and its sub-menu would cross 800.
    Cursor(790, 100);
    Open();
    UI::InterfaceElement* special = m_menu->m_menu->GetChildren()[1];
    const Vector_2i at = special->GetAbsolutePosition();
    Menu::OnOpenSubMenu(special, 0, 0, 0);
    UI::InterfaceElement* frame = Frame(1);
    EXPECT_TRUE(frame->GetVisible());
    EXPECT_TRUE(m_menu->m_openLeft);
    EXPECT_EQ(frame->GetPosition().x, at.x - frame->m_size.width);
    EXPECT_EQ(m_menu->m_openSubMenu, frame);
    UI::InterfaceElement* scuttling = Entry(frame, 6);
    ASSERT_NE(scuttling, nullptr);
    const Vector_2i nested = scuttling->GetAbsolutePosition();
    Menu::OnOpenSubMenu(scuttling, 0, 0, 0);
    EXPECT_EQ(Frame(2)->GetPosition().x, nested.x - Frame(2)->m_size.width) << "its children keep the left side";
    EXPECT_TRUE(Frame(2)->GetVisible());
    EXPECT_TRUE(frame->GetVisible());
    // An entry of the outer sub-menu closes the nested one only.
    Menu::OnCloseSubMenu(Entry(frame, 0), 0, 0, 0);
    EXPECT_FALSE(Frame(2)->GetVisible());
    EXPECT_TRUE(frame->GetVisible());
    EXPECT_TRUE(m_menu->m_openLeft);
    // A top-level entry closes everything and resets the side.
    Menu::OnCloseSubMenu(m_menu->m_menu->GetChildren()[5], 0, 0, 0);
    EXPECT_FALSE(frame->GetVisible());
    EXPECT_FALSE(m_menu->m_openLeft);
    EXPECT_EQ(m_menu->m_openSubMenu, m_menu->m_menu);
}

// The entry without action (3183) closes the menu and sends nothing; the strike-group items send
// their formation for the selection's squadrons; overlay off sets the value 64 and keeps the stage.
TEST_F(LegacyOrderMenu, TheItemsCloseSendTheStrikeGroupOrdersAndSetTheOverlay)
{
    SelectWing();
    Over(m_enemy);
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(m_menu->IsActive());
    s_commands.clear();
    UI::InterfaceElement* none = Entry(Frame(2), 1)->FindNamedElement("text");
    none->SetEnabled(true);
    for (auto action : none->m_mouseReleasedCallbacks)
        action(none, 0, 0, 0);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(m_menu->IsActive()) << "closed";
    EXPECT_TRUE(s_sent.empty());
    EXPECT_TRUE(s_commands.empty());

    Menu::Menu_Strike1(nullptr, 0, 0, 0);
    Menu::Menu_Strike2(nullptr, 0, 0, 0);
    Menu::Menu_Strike3(nullptr, 0, 0, 0);
    Menu::Menu_StrikeLeave(nullptr, 0, 0, 0);
    ASSERT_EQ(s_sent.size(), 4u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s_sent[i].type, OrderType::FormStrikeGroup);
        EXPECT_EQ(s_sent[i].formation, i);
        EXPECT_EQ(s_sent[i].squadrons, 1u);
    }
    EXPECT_EQ(s_sent[3].type, OrderType::LeaveStrikeGroup);
    TheSelector().clearAll();
    Menu::Menu_Strike1(nullptr, 0, 0, 0);
    Menu::Menu_StrikeLeave(nullptr, 0, 0, 0);
    EXPECT_EQ(s_sent.size(), 4u) << "no squadrons, nothing sent";

    TacticalOverlay* overlay = TacticalOverlay::i();
    Menu::Menu_Overlay2(nullptr, 0, 0, 0);
    const uint32_t stage = overlay->currentStage();
    Menu::Menu_OverlayOff(nullptr, 0, 0, 0);
    EXPECT_EQ(overlay->getCurrentSwitches(), 64u);
    EXPECT_EQ(overlay->currentStage(), stage) << "the chosen index stays";
    Menu::Menu_Overlay1(nullptr, 0, 0, 0);
    EXPECT_EQ(overlay->currentStage(), 0u);
}

}  // namespace RightClickMenuTests
