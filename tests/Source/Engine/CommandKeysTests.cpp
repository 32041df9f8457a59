// The in-game keys the taskbar and the sensors legend answer (the HUD key steps the taskbar's
// phase, the legend's key only looks the legend up), the application script function the radial
// order menu's entries call (the event it raises carries the menu's stored target or the object
// under the mouse, and nothing is raised for a kind that names no object), and the orders the order
// menu's tactics and stance rows send, decoded from the session's order road.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/mainScreen.h"
#include "Source/Engine/LuaMainUI.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

constexpr int32_t kSelectGroupEvent = 23;  // an interface command: its values land in the interface
constexpr int32_t kHUDEvent = 36;
constexpr int32_t kFiltersEvent = 72;

class ScriptTarget : public ::testing::Test {
protected:
    ScriptTarget()
    {
        ui.reset();
        LuaGameMainUILib::instance();
        lua.RegisterDefaultLibs(LuaConfig::LIB_Base);
        EXPECT_TRUE(lua.RegisterLibrary(LUALIB_GAMEMAINUI));
    }
    ~ScriptTarget() override
    {
        UI::RightClickRadialMenu::ms_target = 0;
        ui.m_selector.getMouseOver().clear();
        lua.DeRegisterLibrary(LUALIB_GAMEMAINUI);
        ui.reset();
    }
    // Runs a line of script; the interface's stored values afterwards (-5: untouched).
    std::vector<int32_t> Run(const std::string& line)
    {
        ui.m_args[0] = ui.m_args[1] = ui.m_args[2] = -5;
        EXPECT_TRUE(lua.RunString(line.c_str(), false)) << line;
        return {ui.m_args[0], ui.m_args[1], ui.m_args[2]};
    }

    SimKit::World world{2};
    MainUIImpl& ui = *MainUIImpl::i();
    LuaConfig lua{"keys"};
};

TEST_F(ScriptTarget, TheEventCarriesTheTargetTheKindNames)
{
    const std::vector<int32_t> untouched{-5, -5, -5};
    UI::RightClickRadialMenu::ms_target = 1234;
    struct Row {
        const char* line;
        std::vector<int32_t> stored;
    } rows[] = {
        {"MainUI_UserEventDataTarget(23, 2, 7)", {1234, 7, 0}},
        {"MainUI_UserEventDataTarget(23, eContextMenuTarget, 0)", {1234, 0, 0}},
        {"MainUI_UserEventDataTarget(23, eMouseOver, 7)", untouched},  // nothing under the mouse
        {"MainUI_UserEventDataTarget(23, eNoTarget, 7)", untouched},
        {"MainUI_UserEventDataTarget(23, 3, 7)", untouched},
        {"MainUI_UserEventDataTarget(23, -1, 7)", untouched},
        {"MainUI_UserEventDataTarget(87, 2, 7)", untouched},  // no such event
    };
    for (const Row& row : rows)
        EXPECT_EQ(Run(row.line), row.stored) << row.line;

    Ship* under = SimKit::spawnShip(0, vector3(0.0f, 0.0f, 0.0f));
    Ship* behind = SimKit::spawnShip(1, vector3(10.0f, 0.0f, 0.0f));
    ui.m_selector.getMouseOver().push_back(under);
    ui.m_selector.getMouseOver().push_back(behind);
    EXPECT_EQ(Run("MainUI_UserEventDataTarget(23, 1, 3)"),
              (std::vector<int32_t>{static_cast<int32_t>(under->getID()), 3, 0}))
        << "the first object under the mouse";
    EXPECT_EQ(Run("MainUI_UserEventDataTarget(23, 2, 3)"), (std::vector<int32_t>{1234, 3, 0}))
        << "the menu's target, not the mouse's";
}

TEST_F(ScriptTarget, ASwitchedOffEventStaysQuietWhateverTheTarget)
{
    UI::RightClickRadialMenu::ms_target = 55;
    MainScreen::EnableGameEvent(kSelectGroupEvent, false);
    EXPECT_EQ(Run("MainUI_UserEventDataTarget(23, 2, 1)"), (std::vector<int32_t>{-5, -5, -5}));
    MainScreen::EnableGameEvent(kSelectGroupEvent, true);
    EXPECT_EQ(Run("MainUI_UserEventDataTarget(23, 2, 1)"), (std::vector<int32_t>{55, 1, 0}));
}

// The HUD key cycles the taskbar through its phases as its hide buttons would, saving each; the
// legend's key is the screen's own and is no longer reported as unhandled. Both wait while every
// interface command is disabled.
TEST(InGameKeys, TheHUDKeyStepsTheTaskbarAndTheLegendKeyIsHandled)
{
    std::vector<int32_t> stored;
    static std::vector<int32_t>* s_stored = nullptr;
    s_stored = &stored;
    UI::NewTaskbar::s_profile.hasProfile = []() { return true; };
    UI::NewTaskbar::s_profile.phase = []() { return 0; };
    UI::NewTaskbar::s_profile.store = [](int32_t phase) { s_stored->push_back(phase); };
    MainUIImpl::i()->reset();
    {
        UI::NewTaskbar taskbar("NewTaskbar");
        taskbar.SetPhase(0, false);
        SimKit::CallRecorder recorder;
        for (int32_t expected : {1, 2, 3, 0}) {
            MainScreen::MainRegionUserEvent(kHUDEvent, 0, 0);
            EXPECT_EQ(taskbar.GetPhase(), expected);
        }
        EXPECT_EQ(stored, (std::vector<int32_t>{1, 2, 3, 0}));
        MainScreen::MainRegionUserEvent(kFiltersEvent, 0, 0);
        EXPECT_FALSE(UI::SMFiltersMenu::isShown()) << "the legend follows the sensors view, not the key";
        EXPECT_TRUE(recorder.idsOf("MainScreen::MainRegionUserEvent").empty());

        MainUI::i()->disableAllCommands();
        MainScreen::MainRegionUserEvent(kHUDEvent, 0, 0);
        EXPECT_EQ(taskbar.GetPhase(), 0) << "every command disabled";
        MainUI::i()->enableAllCommands();
        MainScreen::EnableGameEvent(kHUDEvent, false);
        MainScreen::MainRegionUserEvent(kHUDEvent, 0, 0);
        EXPECT_EQ(taskbar.GetPhase(), 0) << "the key switched off";
        MainScreen::EnableGameEvent(kHUDEvent, true);
    }
    MainScreen::MainRegionUserEvent(kHUDEvent, 0, 0);  // no taskbar: nothing happens
    UI::NewTaskbar::s_profile = UI::NewTaskbar::ProfileHooks{};
    MainUIImpl::i()->reset();
}

// The tactics rows send their tactics (0, 1, 2) and the stance rows their stance with the keep
// and set bits (0x30, 0x130, 0x230), for the squadrons of the selection, with the local player's
// index (here 1, not the first player); with nothing selected no row sends anything.
struct SentTactics {
    OrderType type;
    uint32_t player;
    uint32_t word;
    size_t squadrons;
};
std::vector<SentTactics>* s_sentTactics = nullptr;

TEST(OrderMenuRows, TacticsAndStanceRowsSendTheirWordsForTheSelection)
{
    SimKit::World world{3};
    GameSettings::Instance()->setLocalPlayerIndex(1);
    MainUIImpl& ui = *MainUIImpl::i();
    ui.reset();
    std::vector<SentTactics> sent;
    s_sentTactics = &sent;
    auto previous = SimHooks::session().sendOrder;
    SimHooks::session().sendOrder = [](std::unique_ptr<Order> order, bool) {
        const auto* tactics = dynamic_cast<const SetTacticsOrder*>(order.get());
        s_sentTactics->push_back({order->getType(), order->getPlayer(), tactics != nullptr ? tactics->tacticsWord : 0u,
                                  tactics != nullptr ? tactics->squadrons.size() : 0u});
    };
    using Row = void (*)(UI::InterfaceElement*, int, int, unsigned int);
    const struct {
        const char* what;
        Row row;
        uint32_t word;
    } rows[] = {
        {"aggressive", &UI::RightClickMenu::Menu_Aggressive, 0x000}, {"defensive", &UI::RightClickMenu::Menu_Defensive, 0x001},
        {"passive", &UI::RightClickMenu::Menu_Passive, 0x002},       {"damage", &UI::RightClickMenu::Menu_DamageSt, 0x030},
        {"evasive", &UI::RightClickMenu::Menu_EvasiveSt, 0x130},     {"neutral", &UI::RightClickMenu::Menu_NeutralSt, 0x230},
    };
    for (const auto& row : rows)
        row.row(nullptr, 0, 0, 0u);
    EXPECT_TRUE(sent.empty()) << "nothing selected, nothing sent";

    Ship* first = SimKit::spawnShip(1, vector3(0.0f, 0.0f, 0.0f));
    Ship* second = SimKit::spawnShip(1, vector3(50.0f, 0.0f, 0.0f));
    ui.m_selector.addToSelected(first);
    ui.m_selector.addToSelected(second);
    for (const auto& row : rows) {
        sent.clear();
        row.row(nullptr, 0, 0, 0u);
        ASSERT_EQ(sent.size(), 1u) << row.what;
        EXPECT_EQ(sent[0].type, OrderType::SetTactics) << row.what;
        EXPECT_EQ(sent[0].word, row.word) << row.what;
        EXPECT_EQ(sent[0].player, 1u) << row.what << ": the local player's index";
        EXPECT_EQ(sent[0].squadrons, 2u) << row.what;
    }
    SimHooks::session().sendOrder = previous;
    s_sentTactics = nullptr;
    ui.reset();
}

}  // namespace
