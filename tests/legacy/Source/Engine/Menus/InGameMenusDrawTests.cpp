// The legacy in-game menus drawn by the screen manager on the drawing kit's window over the
// selection kit's world, each loaded from the shipped screen file through the factory: the taskbar
// with two groups of a scripted selection (counts 3 and 2), the taskbar's unit panel for one ship
// of a squadron at half health, the same panel and groups with the ship icons made, the order menu
// opened over an enemy with its orders sub-menu open in the shipped table's words, and the unit-cap
// popup with a family line and an indented ship-type line. Each frame is compared
// with references/ at the kit's tolerance; an OpenGL error fails the case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

namespace InGameMenusDrawing {

using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;
using UI::NewUIScreenManager;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

// The drawing kit's window kept beside the world's services.
struct Window : UIWindowKit::InterfaceWindowTest {
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using InterfaceWindowTest::gl;
    using InterfaceWindowTest::mWindow;
};

class LegacyInGameMenusDraw : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        if (HasFatalFailure())
            return;
        m_window.Start();
        if (HasFatalFailure())
            return;
        m_data = std::make_unique<ElementKit::FolderAlias>("data", "in-game menus shipped data", LEGACY_DATA_FOLDER);
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        m_ownInput = InputImpl::i() == nullptr;
        if (m_ownInput)
            InputImpl::startup();
        InputImpl::i()->initialize();
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
        m_factory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        MainUI::release();
        MainUI::i()->impl().attachCurrentPlayer(universe->getPlayer(kOwn));
        for (const char* name : legacy_selection_kit::kTypes) {
            ShipType(name)->abilities[AB_Attack] = true;
            ShipType(name)->setCommandData(LCOMMAND_Attack, new AttackCommandStaticInfo(1));
        }
    }
    void TearDown() override
    {
        UI::g_screenHooks.factory = m_factory;
        NewUIScreenManager::Destroy();
        regShutdown();
        MainUI::release();
        if (InputImpl::i() != nullptr) {
            InputImpl::i()->denitialize();
            if (m_ownInput)
                InputImpl::shutdown();
        }
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        m_data.reset();
        m_window.Stop();
        LegacySelectionWorld::TearDown();
    }

    UI::NewUIScreen* Load(const char* file, const char* name)
    {
        return NewUIScreenManager::i()->LoadScreen(file, name, name, true);
    }
    Selector& TheSelector() { return MainUI::i()->selector(); }
    void Select(const std::vector<Ent*>& ents)
    {
        Selection set(1u << SF_Unwatched);
        for (Ent* ent : ents)
            set.push_back(ent);
        TheSelector().moveToSelected(set, set[0]);
    }

    // The active screens drawn as the frame's interface pass draws them, read back.
    std::vector<uint8_t> Draw()
    {
        NewUIScreenManager::i()->Flush();
        rndTable& gl = m_window.gl;
        RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        NewUIScreenManager::DrawFunction();
        std::vector<uint8_t> image = m_window.mWindow.readFrame();
        EXPECT_EQ(m_window.mWindow.error(), 0u) << "no OpenGL error";
        gl.endFrame();
        return image;
    }
    void Expect(const char* reference)
    {
        SCOPED_TRACE(reference);
        EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
        EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0) << "every style found";
        const std::vector<uint8_t> image = Draw();
        EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, MENU_REFERENCES, reference), "");
    }

    Window m_window;
    std::unique_ptr<ElementKit::FolderAlias> m_data;
    decltype(UI::g_screenHooks.factory) m_factory = nullptr;
    bool m_ownInput = false;
};

// The taskbar with two groups (three Tenders, two Pilots: counts 3 and 2), then with one ship of a
// squadron of two at half health: the unit panel with its health bar and figures.
TEST_F(LegacyInGameMenusDraw, TheTaskbarWithGroupsAndWithTheUnitPanel)
{
    auto* taskbar = dynamic_cast<UI::NewTaskbar*>(Load("data:UI\\NewUI\\NewTaskbar.lua", "NewTaskbar"));
    ASSERT_NE(taskbar, nullptr);
    taskbar->SetPhase(0, false);
    NewUIScreenManager::i()->Flush();
    std::vector<Ent*> ships;
    for (const char* type : {"Tender", "Pilot", "Tender", "Pilot", "Tender"})
        ships.push_back(MakeShip(type, kOwn));
    Select(ships);
    taskbar->Update(16);
    ASSERT_EQ(taskbar->currentGrouping().size(), 2u);
    Expect("legacy_taskbar_groups");

    Squadron* pair = MakeSquadron("Lancer", kOwn, 2);
    ASSERT_NE(pair, nullptr);
    Ship* lead = static_cast<Ship*>(pair->m_Ships[0]);
    lead->setCurrentHealth(lead->getMaxHealth() / 2.0f);
    Select({pair->m_Ships[0], pair->m_Ships[1]});
    taskbar->Update(16);
    ASSERT_TRUE(taskbar->unitStats()->GetVisible());
    Expect("legacy_taskbar_unit_panel");
}

// The ship icons the game's start makes: the taskbar's unit panel for one Lancer of a squadron
// shows the Lancer's own large icon in its icon frame, where without the icons the frame is only
// its background; two groups (Tenders and Pilots, which have no entry) show the default icon.
TEST_F(LegacyInGameMenusDraw, TheUnitPanelAndTheGroupButtonsShowTheShipIcons)
{
    auto* taskbar = dynamic_cast<UI::NewTaskbar*>(Load("data:UI\\NewUI\\NewTaskbar.lua", "NewTaskbar"));
    ASSERT_NE(taskbar, nullptr);
    taskbar->SetPhase(0, false);
    NewUIScreenManager::i()->Flush();
    Squadron* pair = MakeSquadron("Lancer", kOwn, 2);
    ASSERT_NE(pair, nullptr);
    Select({pair->m_Ships[0], pair->m_Ships[1]});
    taskbar->Update(16);
    ASSERT_TRUE(taskbar->unitStats()->GetVisible());
    UI::InterfaceElement* icon = taskbar->unitStats()->FindNamedElement("unitIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_backgroundGraphic, nullptr) << "no icons made";
    const std::vector<uint8_t> plain = Draw();

    ASSERT_TRUE(UI::ShipIcons::Create());
    struct Icons {
        ~Icons() { UI::ShipIcons::Destroy(); }
    } icons;
    Select({pair->m_Ships[1], pair->m_Ships[0]});
    taskbar->Update(16);
    EXPECT_EQ(icon->m_backgroundGraphic, UI::ShipIcons::i()->GetShipIconByName("lancer"));
    ASSERT_NE(icon->m_backgroundGraphic, nullptr);
    const std::vector<uint8_t> drawn = Draw();
    // The icon frame's pixels (interface units to the 256 x 192 frame, rows from the bottom).
    const Rect_i box = icon->GetAbsoluteDimensions();
    size_t changed = 0, inside = 0;
    for (int y = box.y * kFrameHeight / 600 + 1; y < (box.y + box.height) * kFrameHeight / 600 - 1; ++y)
        for (int x = box.x * kFrameWidth / 800 + 1; x < (box.x + box.width) * kFrameWidth / 800 - 1; ++x) {
            const size_t at = 4 * (static_cast<size_t>(kFrameHeight - 1 - y) * kFrameWidth + static_cast<size_t>(x));
            int difference = 0;
            for (size_t c = 0; c < 3; ++c)
                difference += std::abs(static_cast<int>(drawn[at + c]) - static_cast<int>(plain[at + c]));
            changed += difference > 24 ? 1 : 0;
            ++inside;
        }
    ASSERT_GT(inside, 20u);
    EXPECT_GT(changed * 2, inside) << changed << " of " << inside << " pixels of the icon frame changed";
    Expect("legacy_taskbar_unit_panel_icon");

    std::vector<Ent*> ships;
    for (const char* type : {"Tender", "Pilot", "Tender"})
        ships.push_back(MakeShip(type, kOwn));
    Select(ships);
    taskbar->Update(16);
    ASSERT_EQ(taskbar->currentGrouping().size(), 2u);
    const auto fallback = UI::ShipIcons::i()->GetDefaultShipIcon();
    ASSERT_NE(fallback, nullptr);
    for (size_t b = 0; b < 2; ++b) {
        UI::InterfaceElement* button = taskbar->FindNamedElement(("btnShip0" + std::to_string(b + 1)).c_str());
        ASSERT_NE(button, nullptr);
        UI::InterfaceElement* shipIcon = button->FindNamedElement("shipIcon");
        ASSERT_NE(shipIcon, nullptr);
        EXPECT_EQ(shipIcon->m_backgroundGraphic, fallback) << "a type without an entry: the default icon";
        EXPECT_TRUE(shipIcon->GetVisible());
    }
    Expect("legacy_taskbar_groups_icons");
}

// The order menu opened at (300, 200) over an enemy ship with a wing selected, the orders sub-menu
// opened beside it, its words from the shipped table.
TEST_F(LegacyInGameMenusDraw, TheOrderMenuOpenWithItsOrdersSubMenu)
{
    auto* menu = dynamic_cast<UI::RightClickMenu*>(Load("DATA:\\UI\\NewUI\\RightClickMenu.lua", "RightClickMenu"));
    ASSERT_NE(menu, nullptr);
    // The menu's words from the shipped table, as the program shows them.
    Localizer::Initialize();
    ASSERT_TRUE(Localizer::TxtLoad("data:locale\\English\\ingamemenus.dat"));
    struct Unload {
        ~Unload()
        {
            Localizer::ResUnload("data:locale\\English\\ingamemenus.dat");
            Localizer::Shutdown();
        }
    } unload;
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Ship* enemy = MakeShip("Fighter", kEnemy);
    Select({wing->m_Ships[0], wing->m_Ships[1]});
    Selection over(1u << SF_Unwatched);
    over.push_back(enemy);
    TheSelector().moveToMouseOver(over, enemy);
    InputImpl::i()->setCursorPosition(300.0f / 800.0f, 1.0f - 200.0f / 600.0f);
    NewUIScreenManager::i()->ActivateScreen(menu, UI::ePopup);
    NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(menu->IsActive());
    UI::InterfaceElement* orders = menu->m_menu->GetChildren()[2];
    UI::RightClickMenu::OnOpenSubMenu(orders, 0, 0, 0);
    ASSERT_NE(menu->m_openSubMenu, nullptr);
    Expect("legacy_order_menu_open");
}

// The unit-cap popup: 19 fighters of 20 in the available colour and, indented, 19 interceptors
// of 4 in the full colour.
TEST_F(LegacyInGameMenusDraw, TheUnitCapPopup)
{
    FamilyListMgr* lists = FamilyListMgr::instance();
    const int32_t fighter = lists->unitcapsFamily.size();
    lists->unitcapsFamily.AddFamily("FIGHTERS").numParam = 10;
    const int32_t interceptor = lists->unitcapsShipType.size();
    lists->unitcapsShipType.AddFamily("INTERCEPTORS").numParam = 20;
    Player* player = universe->getPlayer(kOwn);
    const size_t race = static_cast<size_t>(player->getRace());
    UnitCaps& caps = universe->getUnitCaps();
    caps.m_familyUnitCaps.resize(race + 1);
    caps.m_shipTypeUnitCaps.resize(race + 1);
    caps.m_familyUnitCaps[race][fighter] = 20;
    caps.m_shipTypeUnitCaps[race][interceptor] = 4;
    ShipType("Lancer")->UnitCapsFamily = fighter;
    ShipType("Lancer")->UnitCapsShipType = interceptor;
    for (int i = 0; i < 19; ++i)
        ASSERT_NE(MakeShip("Lancer", kOwn), nullptr);
    player->m_unitCapList = {{fighter, interceptor}};
    auto* popup = dynamic_cast<UI::UnitCapInfoPopup*>(Load("data:UI\\NewUI\\UnitCapInfoPopup.lua", "UnitCapInfoPopup"));
    ASSERT_NE(popup, nullptr);
    NewUIScreenManager::i()->ActivateScreen(popup, UI::ePopup);
    NewUIScreenManager::i()->Flush();
    ASSERT_EQ(popup->m_items->GetChildren().size(), 2u);
    Expect("legacy_unit_cap_popup");
}

// The diplomacy screen of a multiplayer game over the kit's players (0 the local one, allied with
// 1; 2 asks for an alliance): player 1's button with the ally's icon, player 2's flashing with the
// request's icon and selected (the opening selects the asking player), its accept and decline
// texts, three buttons free.
TEST_F(LegacyInGameMenusDraw, TheDiplomacyScreenWithAnAllyAndARequest)
{
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->setGameRubric(GameSettings::GR_MULTIPLAYER);
    settings->setMaxPlayers(3);
    settings->addPlayer(0, 0, GameSettings::PST_Human, L"Own");
    settings->addPlayer(1, 5, GameSettings::PST_Human, L"Ally");
    settings->addPlayer(2, 0, GameSettings::PST_Computer, L"Enemy");
    Localizer::Initialize();
    ASSERT_TRUE(Localizer::TxtLoad("data:locale\\English\\diplomacy.dat"));
    const bool ownEvents = GameEventSys::Instance() == nullptr;
    if (ownEvents) {
        ASSERT_TRUE(GameEventSys::Initialize());
    }
    Alliance::release();
    auto* screen = dynamic_cast<UI::DiplomacyScreen*>(Load("data:UI\\NewUI\\DiplomacyScreen.lua", "DiplomacyScreen"));
    ASSERT_NE(screen, nullptr);
    Alliance::instance()->processOrder(AOA_Form, 2, 0, 0, nullptr);
    NewUIScreenManager::i()->ActivateScreen(screen, UI::ePopup);
    NewUIScreenManager::i()->Flush();
    screen->Update(0);
    ASSERT_EQ(screen->m_selectedPlayer, 2);
    ASSERT_TRUE(screen->m_playerButtons[0]->FindNamedElement("iconallies")->GetVisible());
    ASSERT_TRUE(screen->m_playerButtons[1]->FindNamedElement("iconrequest")->GetVisible());
    Expect("legacy_diplomacy_request");
    NewUIScreenManager::i()->DeactivateScreen(screen);
    NewUIScreenManager::i()->Flush();
    Alliance::release();
    Localizer::ResUnload("data:locale\\English\\diplomacy.dat");
    Localizer::Shutdown();
    if (ownEvents)
        GameEventSys::Shutdown();
}

}  // namespace InGameMenusDrawing
