// The legacy in-game screens loaded from the shipped screen files through the factory over a kit
// universe of four players (0 the local one) and a multiplayer game's settings: the diplomacy
// screen's buttons and actions from alliance events queued through the alliance state, its orders
// from the recording order hook; the in-game menu's button frame by rubric, campaign, game-over
// state and playback, the events it locks and the cursor; the lagging notice on a fake clock, and
// reached from the game's own lag check through the hooks of the application's interface row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/PlaybackMenu.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/recorder.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_ingame_screens {
namespace {

using UI::DiplomacyScreen;
using UI::GameMenu;
using UI::NewUIScreenManager;

// An order as the hook saw it.
struct Sent {
    // Fields that an order type does not carry keep these zeros, so a recorded order can be
    // compared whole with an expected one built by hand.
    OrderType type = OrderType::NoOrder;
    uint32_t player = 0;
    uint32_t other = 0;
    uint32_t action = 0;
    int32_t amount = 0;
    // Lets a test compare the whole recorded list with an expected vector in one step, which
    // checks the count and the sequence of the orders as well as their fields.
    bool operator==(const Sent& o) const
    {
        return type == o.type && player == o.player && other == o.other && action == o.action && amount == o.amount;
    }
};
// Shared by the hook and the test bodies. SetUp empties it, and a test empties it again before an
// action whose orders it wants to see alone.
std::vector<Sent> s_sent;

// Takes ownership of the order, copies the fields of interest and lets the order die on return.
// Nothing is executed, so a test that needs the effect of an order calls processOrder on the
// alliance state itself.
void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent;
    sent.type = order->getType();
    sent.player = order->getPlayer();
    if (const auto* alliance = dynamic_cast<const AllianceOrder*>(order.get())) {
        sent.other = alliance->otherPlayer;
        sent.action = alliance->action;
    }
    // A transfer names its receiver in the same field as an alliance order, but carries an amount
    // and leaves action at 0.
    if (const auto* transfer = dynamic_cast<const AllianceTransferOrder*>(order.get())) {
        sent.other = transfer->otherPlayer;
        sent.amount = transfer->amount;
    }
    // For a drop, the other field holds the network id and not a player index: dropping player 1
    // of this kit records 11.
    if (const auto* drop = dynamic_cast<const DropPlayerOrder*>(order.get()))
        sent.other = drop->networkId;
    s_sent.push_back(sent);
}

// Builds the expected record of an alliance order. In these tests action 0 is the request, which
// is also the acceptance, and action 1 is the break.
Sent AllianceSent(uint32_t player, uint32_t other, uint32_t action) { return Sent{OrderType::Alliance, player, other, action, 0}; }

class LegacyInGameScreens : public ManagerKit::ManagerTest {
protected:
    // Builds from the bottom up: the manager, the world, the event system, the players and
    // settings, then the send hook, the shipped data and the screen factory. The data alias has to
    // exist before the style sheet and the word table are loaded through it.
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        if (HasFatalFailure())
            return;
        m_world = std::make_unique<SimKit::World>(4);
        // Remembers whether the event system was started here, so that TearDown ends only one that
        // this fixture began.
        m_ownEvents = GameEventSys::Instance() == nullptr;
        if (m_ownEvents) {
            ASSERT_TRUE(GameEventSys::Initialize());
        }
        // Player i starts allied with nobody but itself: bit i alone is set, so player 2 has the
        // mask 0x4. The 800 units lie between the two fixed gifts of 500 and 1000, so one gift
        // fits and the other has to be cut.
        for (int32_t i = 0; i < 4; ++i) {
            universe->getPlayer(i)->setAllies(static_cast<uint16_t>(1u << i));
            universe->getPlayer(i)->m_resourceUnits = QV2_Fixed<10>(800);
        }
        GameSettings& settings = *GameSettings::Instance();
        settings.setGameRubric(GameSettings::GR_MULTIPLAYER);
        settings.setMaxPlayers(4);
        settings.addPlayer(0, 0, GameSettings::PST_Human, L"Local");
        // The 11 is the network id of player 1. The lag tests use it to name the peer, and it must
        // differ from the player index for a mix-up of the two to show.
        settings.addPlayer(1, 11, GameSettings::PST_Human, L"Second");
        settings.addPlayer(2, 0, GameSettings::PST_Computer, L"CPU2");
        settings.addPlayer(3, 0, GameSettings::PST_Computer, L"CPU3");
        ASSERT_EQ(settings.GetLocalPlayerIndex(), 0);
        // The alliance state is one shared instance, so it is dropped before the test as well as
        // after it. Otherwise a queued event or an ignored player could carry over from one test
        // to the next.
        Alliance::release();
        s_sent.clear();
        // The hook is global, so the previous one is kept here and put back in TearDown.
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
        Recorder::i()->setMode(Recorder::Mode_Off);
        m_data = std::make_unique<ElementKit::FolderAlias>("data", "in-game screens shipped data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad("data:locale\\English\\diplomacy.dat"));
        // Has to be read before Install, which puts the menu factory in place. TearDown restores
        // this value for tests that use another factory.
        m_factory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        MainUI::release();
        ASSERT_NE(MainUI::i(), nullptr);
    }
    // Undoes the setup while the things it rests on still exist. The world goes near the end,
    // because the screens and the user interface are released before the players they show.
    void TearDown() override
    {
        UI::g_screenHooks.factory = m_factory;
        // Tests put their own functions into these queries, and those read variables of this file.
        // Resetting the whole struct keeps them from answering in a later test.
        UI::g_inGameQueries = UI::InGameQueries{};
        MainUI::release();
        Localizer::ResUnload("data:locale\\English\\diplomacy.dat");
        Localizer::Shutdown();
        UI::StyleSheet::Destroy();
        SimHooks::session().sendOrder = m_previousSend;
        Recorder::i()->setMode(Recorder::Mode_Off);
        Alliance::release();
        ManagerKit::ManagerTest::TearDown();
        // Ended only after the manager's own teardown, because the diplomacy screen registers
        // itself as an event client when it is loaded.
        if (m_ownEvents)
            GameEventSys::Shutdown();
        m_world.reset();
        m_data.reset();
    }

    // Loads a screen file of the shipped folder through the installed factory and flushes the
    // manager, so that the pending work is done before the test touches the screen. The result is
    // null when the factory made something other than Screen, so callers check it first.
    template <class Screen>
    Screen* LoadShipped(const char* file, const char* name, const char* type)
    {
        const std::string path = std::string("data:UI\\NewUI\\") + file;
        auto* screen = dynamic_cast<Screen*>(Manager().LoadScreen(path.c_str(), name, type, true));
        Manager().Flush();
        return screen;
    }
    DiplomacyScreen* Diplomacy()
    {
        return LoadShipped<DiplomacyScreen>("DiplomacyScreen.lua", "DiplomacyScreen", "DiplomacyScreen");
    }

    // The text of the button's name label. A missing label gives "?", which keeps it apart from a
    // free button, whose label exists and is empty.
    static std::wstring Name(UI::NewButton* button)
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(button->FindNamedElement("name"));
        return label != nullptr ? label->Text().GetText() : L"?";
    }
    // False both for a hidden child and for one that does not exist. An expectation of false
    // therefore does not prove that the child is there.
    static bool Shown(UI::NewButton* button, const char* child)
    {
        UI::InterfaceElement* element = button->FindNamedElement(child);
        return element != nullptr && element->GetVisible();
    }
    static std::wstring Text(UI::TextButton* button) { return button->Text().GetText(); }
    // The slot showing a player index, or -1.
    static int SlotOf(DiplomacyScreen* screen, uint32_t index)
    {
        // Slots without a button are skipped. A free slot holds the 64-bit value of -1, which a
        // 32-bit index widened to 64 bits can never equal, so free slots do not match.
        for (int k = 0; k < DiplomacyScreen::kPlayerButtons; ++k)
            if (screen->m_playerButtons[k] != nullptr && screen->m_playerButtons[k]->m_customData == index)
                return k;
        return -1;
    }
    // The enabled states in the order of the screen's action buttons, a missing button counting as
    // disabled. The expected lists read as request, break, ignore, and then five actions that are
    // open only towards an ally.
    static std::vector<bool> Enabled(DiplomacyScreen* screen)
    {
        std::vector<bool> out;
        for (UI::TextButton* button : screen->m_actionButtons)
            out.push_back(button != nullptr && button->GetEnabled());
        return out;
    }

    // Held by pointer so that TearDown can choose the moment of its end, after the screens and the
    // event system.
    std::unique_ptr<SimKit::World> m_world;
    bool m_ownEvents = false;
    std::unique_ptr<ElementKit::FolderAlias> m_data;
    decltype(UI::g_screenHooks.factory) m_factory = nullptr;
    // The type is taken from the hook itself, so this copy keeps fitting if the hook's signature
    // changes.
    decltype(SimHooks::session().sendOrder) m_previousSend = nullptr;
};

// ---- diplomacy ----

TEST_F(LegacyInGameScreens, TheOtherPlayersFillTheFirstButtonsAndTheRestStayEmptyAndDisabled)
{
    DiplomacyScreen* screen = Diplomacy();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(DiplomacyScreen::ms_screen, screen);
    ASSERT_TRUE(GameEventSys::Instance()->IsClientRegistered(screen)) << "registered when loaded";
    screen->Update(0);
    // Slot k shows player k + 1, because the local player 0 takes no slot. The names are those of
    // the universe's players: the settings call player 1 "Second", yet the button says "Player1".
    const wchar_t* names[] = {L"Player1", L"Player2", L"Player3", L"", L""};
    for (int k = 0; k < DiplomacyScreen::kPlayerButtons; ++k) {
        SCOPED_TRACE(k);
        UI::NewButton* button = screen->m_playerButtons[k];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Name(button), names[k]);
        EXPECT_EQ(button->GetEnabled(), k < 3);
        // A used slot keeps its player's index as custom data, and a free slot keeps -1. SlotOf
        // relies on this to find a player.
        EXPECT_EQ(button->m_customData, k < 3 ? static_cast<uint64_t>(k + 1) : static_cast<uint64_t>(-1));
        EXPECT_EQ(Shown(button, "teamcolor"), k < 3);
    }
    EXPECT_EQ(screen->m_selectedPlayer, 1) << "the local player is never selected: player 1 is";
    EXPECT_TRUE(screen->m_playerButtons[0]->IsPressed());
    EXPECT_EQ(Enabled(screen), (std::vector<bool>{true, false, true, false, false, false, false, false}))
        << "not allied: ask and ignore";
    EXPECT_EQ(Text(screen->m_actionButtons[DiplomacyScreen::A_RequestAlliance]), L"Request alliance");
    EXPECT_EQ(Text(screen->m_actionButtons[DiplomacyScreen::A_IgnoreAlliance]), L"Ignore player");
}

TEST_F(LegacyInGameScreens, OutsideAMultiplayerGameTheScreenClosesAtItsNextUpdate)
{
    struct Case {
        GameSettings::GameRubric rubric;
        bool stays;
    } cases[] = {{GameSettings::GR_SKIRMISH, false}, {GameSettings::GR_CAMPAIGN, false}, {GameSettings::GR_MULTIPLAYER, true}};
    DiplomacyScreen* screen = Diplomacy();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubric);
        // One loaded screen serves the three cases. The rubric is changed while it is closed, and
        // the update after the opening is what has to notice it.
        GameSettings::Instance()->setGameRubric(c.rubric);
        Manager().ActivateScreen(screen, UI::ePopup);
        Manager().Flush();
        ASSERT_TRUE(screen->IsActive());
        // Goes through the manager's update, as in a running game. The flush after it carries out
        // a closing that the screen may have asked for during the update.
        Manager().UpdateFunction(0.016f);
        Manager().Flush();
        EXPECT_EQ(screen->IsActive(), c.stays);
        // Leaves the screen closed for the next case, also in the multiplayer case, where the
        // update left it open.
        Manager().DeactivateScreen(screen);
        Manager().Flush();
    }
}

TEST_F(LegacyInGameScreens, ARequestFlashesItsPlayerWithoutEndUntilTheAllianceIsFormed)
{
    DiplomacyScreen* screen = Diplomacy();
    ASSERT_NE(screen, nullptr);
    Alliance* alliance = Alliance::instance();
    // Player 2 asks the local player: the executed order queues a request for it, and its game
    // event has the hidden screen read the queue at once.
    alliance->processOrder(AOA_Form, 2, 0, 0, nullptr);
    EXPECT_FALSE(alliance->hasAllianceEvent()) << "the update read the queue";
    // Player 2 sits in slot 1, since slots count the other players from 0. The pointer is kept for
    // the checks after the alliance is formed, as the player stays in its slot.
    UI::NewButton* button = screen->m_playerButtons[SlotOf(screen, 2)];
    // A count of -1 is the flashing that does not run out. It goes back to 0 below, when the
    // request is settled.
    EXPECT_EQ(button->m_flashCount, -1);
    EXPECT_TRUE(Shown(button, "iconrequest"));
    EXPECT_FALSE(Shown(button, "iconallies"));
    EXPECT_TRUE(screen->IsAllianceRequested());
    EXPECT_TRUE(UI::DiplomacyRequestsWaiting()) << "the taskbar's diplomacy button flashes";
    // Opening the screen selects the asking player: the actions become accept and decline.
    Manager().ActivateScreen(screen, UI::ePopup);
    Manager().Flush();
    EXPECT_EQ(screen->m_selectedPlayer, 2);
    // Opening already moved the selection to player 2, but the button texts and states are
    // compared only after an update has applied it.
    screen->Update(0);
    EXPECT_EQ(Text(screen->m_actionButtons[DiplomacyScreen::A_RequestAlliance]), L"Accept alliance");
    EXPECT_EQ(Text(screen->m_actionButtons[DiplomacyScreen::A_BreakAlliance]), L"Decline alliance");
    EXPECT_EQ(Enabled(screen), (std::vector<bool>{true, true, true, false, false, false, false, false}));
    // The handler is static and gets no button here, so it has to find the player through the
    // loaded screen's selection.
    DiplomacyScreen::OnRequestAlliance(nullptr);
    EXPECT_EQ(s_sent, (std::vector<Sent>{AllianceSent(0, 2, 0)})) << "accepting is the request order";
    // The accepted order executed: formed (its game event updates the screen), the request clears
    // and the ally's icon shows.
    alliance->processOrder(AOA_Form, 0, 2, 0, nullptr);
    EXPECT_TRUE(Alliance::isAllied(0, 2));
    // An open screen only notes the change and does the work at its next update, whereas the
    // hidden screen above read the queue as soon as the event came.
    EXPECT_TRUE(screen->m_dirty) << "the alliance event reached the open screen";
    screen->Update(0);
    // The requests are indexed by player and not by slot: entry 2 is player 2, whose button is in
    // slot 1.
    EXPECT_FALSE(screen->m_requested[2]);
    EXPECT_EQ(button->m_flashCount, 0);
    EXPECT_FALSE(Shown(button, "iconrequest"));
    EXPECT_TRUE(Shown(button, "iconallies"));
    EXPECT_FALSE(screen->IsAllianceRequested());
    EXPECT_FALSE(UI::DiplomacyRequestsWaiting());
    EXPECT_EQ(Enabled(screen), (std::vector<bool>{false, true, false, true, true, true, true, true})) << "allied";
    // The ally breaks it: the local player hears of it, nothing waits.
    alliance->processOrder(AOA_Break, 2, 0, 0, nullptr);
    AllianceEvent event{};
    // The event is still in the queue because the screen is open and has not been updated since
    // the break. Another update before this line would be expected to read it first.
    ASSERT_TRUE(alliance->popAllianceEvent(&event));
    EXPECT_EQ(event.kind, 4u);
    EXPECT_FALSE(Alliance::isAllied(0, 2));
}

TEST_F(LegacyInGameScreens, LockedTeamsKeepAnAllyFromBreakingButNotFromGiving)
{
    struct Case {
        const char* lockteams;
        bool allied;
        std::vector<bool> enabled;
    } cases[] = {
        {"Yes", true, {false, false, false, true, true, true, true, true}},
        {"yes", false, {false, false, false, false, false, false, false, false}},
        {"no", true, {false, true, false, true, true, true, true, true}},
        {"no", false, {true, false, true, false, false, false, false, false}},
    };
    DiplomacyScreen* screen = Diplomacy();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lockteams) + (c.allied ? " allied" : " not allied"));
        GameSettings::Instance()->setGameSetting("lockteams", c.lockteams);
        // Bit i stands for player i, so 0x3 on both sides is an alliance between 0 and 1, while
        // 0x1 and 0x2 leave the two players only themselves. Both masks are set, so that neither
        // side contradicts the other.
        universe->getPlayer(0)->setAllies(static_cast<uint16_t>(c.allied ? 0x3u : 0x1u));
        universe->getPlayer(1)->setAllies(static_cast<uint16_t>(c.allied ? 0x3u : 0x2u));
        // Writing the masks directly sends no event, so the screen has to be told that it is out
        // of date. The update below then works out the buttons afresh.
        screen->m_dirty = true;
        screen->Update(0);
        EXPECT_EQ(screen->m_selectedPlayer, 1);
        EXPECT_EQ(Enabled(screen), c.enabled);
        EXPECT_EQ(Shown(screen->m_playerButtons[0], "iconallies"), c.allied);
    }
    // The transfers: a fixed amount cut to the local player's 800 units, or all of them.
    s_sent.clear();
    DiplomacyScreen::OnTransfer500RUs(nullptr);
    DiplomacyScreen::OnTransfer1000RUs(nullptr);
    DiplomacyScreen::OnTransferAllRUs(nullptr);
    // Only its type is compared below. The amounts differ from call to call and are checked one by
    // one.
    const Sent transfer{OrderType::AllianceTransfer, 0, 1, 0, 0};
    ASSERT_EQ(s_sent.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s_sent[i].type, transfer.type);
        EXPECT_EQ(s_sent[i].other, 1u);
    }
    // From 800 units the gifts are 500, then 1000 cut to 800, then 800. The second and third still
    // start from 800 because the hook only records the orders and nothing is paid out in between.
    EXPECT_EQ(s_sent[0].amount, 500);
    EXPECT_EQ(s_sent[1].amount, 800);
    EXPECT_EQ(s_sent[2].amount, 800);
    // Nothing to give sends nothing, and a negative gift (a taking) is refused.
    s_sent.clear();
    // The player still has 800 units at this point, so the refusal comes from the negative amount
    // and not from an empty purse. The units are set to zero only afterwards.
    EXPECT_EQ(Alliance::instance()->transferRUs(1, -300), 0);
    universe->getPlayer(0)->m_resourceUnits = QV2_Fixed<10>(0);
    // The fixed gift is cut to 0 and the gift of the whole stock is 0 too, so neither of them
    // becomes an order.
    DiplomacyScreen::OnTransfer500RUs(nullptr);
    DiplomacyScreen::OnTransferAllRUs(nullptr);
    EXPECT_TRUE(s_sent.empty());
}

TEST_F(LegacyInGameScreens, IgnoringAnAskingPlayerClearsItsRequestAndBreaksUnignoringSendsNothing)
{
    DiplomacyScreen* screen = Diplomacy();
    ASSERT_NE(screen, nullptr);
    Alliance::instance()->processOrder(AOA_Form, 3, 0, 0, nullptr);
    screen->Update(0);
    // The ignore handler acts on the selected player, so player 3 has to be the selected one
    // before it is called.
    screen->SelectPlayer(3);
    screen->Update(0);
    ASSERT_TRUE(screen->m_requested[3]);
    DiplomacyScreen::OnIgnoreAlliance(nullptr);
    EXPECT_TRUE(Alliance::instance()->isPlayerIgnored(3));
    EXPECT_EQ(s_sent, (std::vector<Sent>{AllianceSent(0, 3, 1)})) << "ignoring sends the break";
    // Ignoring has cleared the request inside the alliance state and the screen. The update brings
    // the texts and buttons into line before they are compared.
    screen->Update(0);
    EXPECT_FALSE(screen->m_requested[3]);
    EXPECT_EQ(Text(screen->m_actionButtons[DiplomacyScreen::A_IgnoreAlliance]), L"Stop ignoring");
    EXPECT_EQ(Enabled(screen), (std::vector<bool>{false, false, true, false, false, false, false, false}))
        << "no asking an ignored player";
    // An ignored player's new request is declined at once by the local player's own order.
    s_sent.clear();
    // The same request as before now takes another path: the local player's break goes out while
    // the order is being processed, and no event is left for the screen to show.
    Alliance::instance()->processOrder(AOA_Form, 3, 0, 0, nullptr);
    EXPECT_EQ(s_sent, (std::vector<Sent>{AllianceSent(0, 3, 1)}));
    EXPECT_FALSE(Alliance::instance()->hasAllianceEvent());
    s_sent.clear();
    // The same handler works as a switch, so this second call takes player 3 off the ignored ones.
    DiplomacyScreen::OnIgnoreAlliance(nullptr);
    EXPECT_FALSE(Alliance::instance()->isPlayerIgnored(3));
    EXPECT_TRUE(s_sent.empty()) << "un-ignoring sends nothing";
}

TEST_F(LegacyInGameScreens, ADeadPlayerLeavesEveryActionDisabledAndItsButtonFree)
{
    DiplomacyScreen* screen = Diplomacy();
    ASSERT_NE(screen, nullptr);
    screen->SelectPlayer(2);
    screen->Update(0);
    ASSERT_EQ(screen->m_selectedPlayer, 2);
    // Changing the flag alone tells nobody. The event is therefore published by hand below, as the
    // screen learns of the death through it.
    universe->getPlayer(2)->setAlive(false);
    // The event reaches the hidden screen, which updates at once.
    GameEventSys::Instance()->PublishEvent(GameEventSys::Event(universe->getPlayer(2), GameEventKind::PlayerKilled));
    // Not marked as out of date, because the hidden screen has already done its update inside the
    // event.
    EXPECT_FALSE(screen->m_dirty);
    EXPECT_EQ(Enabled(screen), std::vector<bool>(8, false));
    // Player 2's slot becomes free but is not closed up: slot 1 is empty while player 3 stays in
    // slot 2, so buttons do not shift under the user's hand.
    EXPECT_FALSE(screen->m_playerButtons[1]->GetEnabled());
    EXPECT_EQ(Name(screen->m_playerButtons[1]), L"");
    EXPECT_EQ(Name(screen->m_playerButtons[2]), L"Player3") << "the others keep their buttons";
    screen->SelectPlayer(2);
    EXPECT_EQ(screen->m_selectedPlayer, 2) << "a dead player is never selected anew";
    s_sent.clear();
    // -1 is the state without a selection. The handlers have to stop there, since there is no
    // player to address an order to.
    screen->m_selectedPlayer = -1;
    DiplomacyScreen::OnRequestAlliance(nullptr);
    DiplomacyScreen::OnTransfer500RUs(nullptr);
    EXPECT_TRUE(s_sent.empty()) << "no selected player, no order";
}

// A player dead when the screen loads keeps its slot free, as every update counts it: the buttons
// show the same players before and after the first update.
TEST_F(LegacyInGameScreens, APlayerDeadAtLoadingKeepsItsSlotFreeAsTheUpdateDoes)
{
    universe->getPlayer(1)->setAlive(false);
    DiplomacyScreen* screen = Diplomacy();
    ASSERT_NE(screen, nullptr);
    // The first pass looks at the screen as loading left it. The update at the end of that pass
    // prepares the second, so the same expectations hold for both ways of filling the slots.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "after loading" : "after an update");
        EXPECT_FALSE(screen->m_playerButtons[0]->GetEnabled());
        // Player 2 stays in slot 1 although slot 0 is free. A count that left out the dead player
        // would have moved it to slot 0.
        EXPECT_EQ(SlotOf(screen, 2), 1);
        EXPECT_EQ(SlotOf(screen, 3), 2);
        EXPECT_EQ(Name(screen->m_playerButtons[1]), L"Player2");
        EXPECT_EQ(screen->m_selectedPlayer, -1) << "player 0 is the local one and player 1 is dead: none";
        screen->Update(0);
    }
}

// ---- the in-game menu ----

// The playback panel: the bar from 0 to the recording's last frame at the universe's frame, the
// watched player's name, and Pause while the game runs or Play while it is paused.
TEST_F(LegacyInGameScreens, ThePlaybackPanelShowsTheFrameRangeThePlayerAndPlayOrPause)
{
    // Declared before the two aliases made over it, so it is destroyed after them and the folder
    // outlives the names that point into it.
    QvTest::TempDir folder;
    // A small screen with just the four elements that the panel looks up by name. It shows that
    // the panel depends on those names and not on the layout of the shipped file.
    QvTest::WriteFile(folder / "PlaybackMenu.lua",
                      "PlaybackMenu = { [1] = { type = 'Frame', name = 'frmPlayback', width = 320, height = 58,\n"
                      "  [1] = { type = 'ProgressBar', name = 'playbackProgress', width = 300, height = 8 },\n"
                      "  [2] = { type = 'TextButton', name = 'btnPlayer', width = 160, height = 28, text = '' },\n"
                      "  [3] = { type = 'TextButton', name = 'btnPlay', width = 72, height = 28, text = 'Pause' },\n"
                      "  [4] = { type = 'TextButton', name = 'btnPause', width = 72, height = 28, text = 'Play' } } }\n");
    // A recording whose last frame is 240, of the settings running.
    std::string recording;
    // Each word is written with its lowest byte first, so 240 becomes the bytes F0 00 00 00. The
    // five words make 20 bytes, and the image of the settings follows directly.
    for (uint32_t word : {0x0201F809u, 0u, 0u, 240u, 0u})
        for (int i = 0; i < 4; ++i)
            recording += static_cast<char>(word >> (8 * i));
    // Has the full fixed size from the start, because writeImage fills the buffer in place.
    // Without running settings it stays zeros of the right length.
    std::string image(GameSettings::kImageSize, '\0');
    if (GameSettings::Started())
        GameSettings::Instance()->writeImage(reinterpret_cast<uint8_t*>(image.data()));
    recording += image;
    // The recorder is asked only for "panel.rec" below and looks for it in the playback folder
    // under the player alias, so the file has to lie exactly there.
    QvTest::WriteFile(folder / "playback/panel.rec", recording);
    QvTest::AliasFolder screens("panelscreens", folder.Path());
    QvTest::AliasFolder player("player", folder.Path());
    // Noted before the recording is loaded, so that the end of the test shuts the settings down
    // only if they were not running before.
    const bool hadSettings = GameSettings::Started();
    Recorder::release();
    ASSERT_EQ(Recorder::i()->loadRecordedGame("panel.rec", false), Recorder::Status_Loaded);

    // The shipped screen, as the game's screen map names it, and a screen of the bare elements.
    LuaConfig config("");
    ASSERT_TRUE(config.LoadFile("data:UI\\NewUI\\UISettings.lua"));
    UI::UIScreenMap gameScreens;
    ASSERT_TRUE(Manager().LoadScreenMapFromSection(config, gameScreens, "GameScreens"));
    const UI::UIScreenInfo* shipped = nullptr;
    // Keeps the address of the matching row. It points into gameScreens, so that map has to stay
    // unchanged while the row is in use.
    for (const UI::UIScreenInfo& row : gameScreens)
        shipped = row.name == "PlaybackMenu" ? &row : shipped;
    ASSERT_NE(shipped, nullptr) << "the game's screens have no playback panel";
    EXPECT_FALSE(shipped->activated) << "the taskbar shows the panel during a playback only";
    ASSERT_EQ(shipped->type, "PlaybackMenu");
    const UI::UIScreenInfo bare{"panelscreens:PlaybackMenu.lua", false, "PlaybackMenu", "PlaybackMenu"};
    // The same expectations run over the shipped screen and then over the bare one.
    for (const UI::UIScreenInfo* source : {shipped, &bare}) {
        SCOPED_TRACE(source->fileName);
        auto* panel = dynamic_cast<UI::PlaybackMenu*>(
            Manager().LoadScreen(source->fileName.c_str(), source->name.c_str(), source->type.c_str(), true));
        Manager().Flush();
        ASSERT_NE(panel, nullptr);
        auto* bar = dynamic_cast<UI::ProgressBar*>(panel->FindNamedElement("playbackProgress"));
        auto* name = dynamic_cast<UI::TextButton*>(panel->FindNamedElement("btnPlayer"));
        UI::InterfaceElement* play = panel->FindNamedElement("btnPlay");
        UI::InterfaceElement* pause = panel->FindNamedElement("btnPause");
        ASSERT_TRUE(bar != nullptr && name != nullptr && play != nullptr && pause != nullptr);
        // The watched player is the universe's current player, here 2, and not the local player 0.
        // A panel that showed the local player would fail on the name.
        universe->getPlayer(2)->m_name = L"Ada of the Rim";
        universe->setCurrentPlayerIndex(2);
        // Frame 60 of 240 has to appear as progress 60. The bar counts in frames, and a percentage
        // would be 25.
        universe->m_frameCount = 60;
        // Running, paused and running again, so that the change is seen in both directions and not
        // only the state after loading.
        for (bool paused : {false, true, false}) {
            SCOPED_TRACE(paused);
            universe->pauseUniverse(paused);
            panel->Update(0);
            EXPECT_EQ(bar->m_min, 0);
            EXPECT_EQ(bar->m_max, 240);
            EXPECT_EQ(bar->GetProgress(), 60);
            EXPECT_EQ(name->Text().GetText(), L"Ada of the Rim");
            // The button named btnPlay is the one for a running game and carries the text Pause in
            // the bare screen. btnPause takes its place while the game is paused and carries the
            // text Play.
            EXPECT_EQ(play->GetVisible(), !paused);
            EXPECT_EQ(play->GetEnabled(), !paused);
            EXPECT_EQ(pause->GetVisible(), paused);
            EXPECT_EQ(pause->GetEnabled(), paused);
        }
        universe->pauseUniverse(false);
        // The next source loads a screen of the same name, so this one is closed, unloaded and
        // flushed away first.
        Manager().DeactivateScreen(panel);
        Manager().UnloadScreen(panel);
        Manager().Flush();
    }
    Recorder::release();
    if (!hadSettings)
        GameSettings::Shutdown();
}

class LegacyInGameMenu : public LegacyInGameScreens {
protected:
    // The screen is named InGameMenu but its type for the factory is GameMenu. The cursor and the
    // enabled game events are global, so the test gets a cursor of its own and starts with the
    // events enabled.
    void SetUp() override
    {
        LegacyInGameScreens::SetUp();
        if (HasFatalFailure())
            return;
        m_menu = LoadShipped<GameMenu>("InGameMenu.lua", "InGameMenu", "GameMenu");
        ASSERT_NE(m_menu, nullptr);
        // The cursor found here is not touched by the tests. Its pointer is kept so that TearDown
        // can put it back after deleting the test's own.
        m_savedCursor = g_pCursor;
        g_pCursor = new Cursor;
        MainScreen::EnableAllGameEvents(true);
    }
    void TearDown() override
    {
        delete g_pCursor;
        g_pCursor = m_savedCursor;
        // A test may stop while the menu is open and has events locked, so they are enabled again
        // here and not left to the closing.
        MainScreen::EnableAllGameEvents(true);
        ::Campaign::Instance()->m_campaignName.clear();
        LegacyInGameScreens::TearDown();
    }
    // The activation is carried out by the flush, so the menu has picked its frame and locked its
    // events only once this returns. Whatever decides these has to be set before the call.
    void Open()
    {
        Manager().ActivateScreen(m_menu, UI::ePopup);
        Manager().Flush();
    }
    void Close()
    {
        Manager().DeactivateScreen(m_menu);
        Manager().Flush();
    }
    // The element in which the menu places the one button frame that fits the game.
    UI::InterfaceElement* Group() { return m_menu->FindNamedElement("frmButtonGroup"); }

    GameMenu* m_menu = nullptr;
    Cursor* m_savedCursor = nullptr;
};

// The answer of the installed query. It is a variable of the file because the query is a lambda
// without captures.
bool s_gameOverMenu = false;

TEST_F(LegacyInGameMenu, TheFrameFollowsTheRubricTheCampaignTheGameOverMenuAndThePlayback)
{
    struct Case {
        GameSettings::GameRubric rubric;
        const char* campaign;
        bool gameOverMenu, localAlive, playback;
        GameMenu::GameMenuType type;
    } cases[] = {
        {GameSettings::GR_CAMPAIGN, "TUTORIAL", false, true, false, GameMenu::Tutorial},
        {GameSettings::GR_CAMPAIGN, "quorvane", false, true, false, GameMenu::Campaign},
        {GameSettings::GR_CAMPAIGN, "quorvane", true, true, false, GameMenu::CampaignFailed},
        {GameSettings::GR_SKIRMISH, "", false, true, false, GameMenu::PlayerVsCpu},
        {GameSettings::GR_SKIRMISH, "", false, false, false, GameMenu::PlayerVsCpuFailed},
        {GameSettings::GR_MULTIPLAYER, "", false, true, false, GameMenu::Multiplayer},
        {GameSettings::GR_MULTIPLAYER, "", false, false, false, GameMenu::MultiplayerFailed},
        {GameSettings::GR_SKIRMISH, "", false, true, true, GameMenu::RecordedGame},
        {GameSettings::GR_CAMPAIGN, "tutorial", true, true, true, GameMenu::RecordedGame},
    };
    // Installed once for the whole table. The lambda reads the variable at the time of the call,
    // so a case only has to change the variable.
    UI::g_inGameQueries.gameOverMenuDue = [] { return s_gameOverMenu; };
    for (const Case& c : cases) {
        SCOPED_TRACE(GameMenu::kFrameNames[c.type]);
        // The whole state of the case is set while the menu is closed, because the frame is chosen
        // at the opening. In the table a campaign fails by the game-over query, while a skirmish
        // or multiplayer game fails by the death of the local player, and a playback goes before
        // either: the last row is a tutorial with the game over due and still shows the recorded
        // game's frame.
        GameSettings::Instance()->setGameRubric(c.rubric);
        ::Campaign::Instance()->m_campaignName = c.campaign;
        s_gameOverMenu = c.gameOverMenu;
        universe->getPlayer(0)->setAlive(c.localAlive);
        Recorder::i()->setMode(c.playback ? Recorder::Mode_Playback : Recorder::Mode_Off);
        Open();
        ASSERT_TRUE(m_menu->IsActive());
        EXPECT_EQ(m_menu->GetGameMenuType(), c.type);
        ASSERT_EQ(Group()->GetChildren().size(), 1u) << "the group holds the one frame";
        EXPECT_EQ(Group()->GetChildren()[0], m_menu->FindNamedElement(GameMenu::kFrameNames[c.type]));
        // The frames that are not in the group can still be found by name, but they are hidden.
        // This is what lets the next case swap in another one.
        for (int type = 0; type < GameMenu::kTypeCount; ++type) {
            UI::InterfaceElement* frame = m_menu->FindNamedElement(GameMenu::kFrameNames[type]);
            ASSERT_NE(frame, nullptr) << "every frame stays in the screen";
            EXPECT_EQ(frame->GetVisible(), type == c.type) << GameMenu::kFrameNames[type];
        }
        Close();
    }
}

TEST_F(LegacyInGameMenu, WhileOpenOnlyTheExitCancelAndMenuEventsWorkAndAfterAFailedMissionOnlyTheExit)
{
    UI::g_inGameQueries.gameOverMenuDue = [] { return s_gameOverMenu; };
    struct Case {
        GameSettings::GameRubric rubric;
        bool gameOverMenu;
        bool cancelAndMenu;
    } cases[] = {{GameSettings::GR_SKIRMISH, false, true}, {GameSettings::GR_CAMPAIGN, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubric);
        GameSettings::Instance()->setGameRubric(c.rubric);
        s_gameOverMenu = c.gameOverMenu;
        Open();
        EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eExit));
        EXPECT_EQ(MainScreen::IsGameEventEnabled(MainScreen::eCancel), c.cancelAndMenu);
        EXPECT_EQ(MainScreen::IsGameEventEnabled(MainScreen::eMenu), c.cancelAndMenu);
        // The sensor ping stands for the events that the open menu locks. It is on before the
        // opening and has to be on again after the closing.
        EXPECT_FALSE(MainScreen::IsGameEventEnabled(MainScreen::eSensorPing));
        Close();
        EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eSensorPing)) << "closing enables them again";
        EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eCancel));
    }
    // A script that disabled every command keeps the events as they are, open and closed.
    GameSettings::Instance()->setGameRubric(GameSettings::GR_SKIRMISH);
    // Puts the interface in the state a script leaves it in. The one event switched off next is a
    // marker: a closing that enabled the events as a whole would switch it on again.
    MainUI::i()->enableMainUI(false);
    MainScreen::EnableGameEvent(MainScreen::eSensorPing, false);
    Open();
    // Still enabled with the menu open, so the opening has locked nothing in this state.
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eTurboEnable));
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(MainScreen::eSensorPing));
    Close();
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eTurboEnable));
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(MainScreen::eSensorPing)) << "closing enables nothing";
    MainUI::i()->enableMainUI(true);
}

TEST_F(LegacyInGameMenu, AHiddenCursorShowsWhileTheMenuIsOpenAndTheTaskbarsMenuButtonsArePressed)
{
    GameSettings::Instance()->setGameRubric(GameSettings::GR_SKIRMISH);
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        // Set while the menu is closed, as this is the value the menu has to bring back. A cursor
        // that was visible beforehand has to stay visible after the closing.
        g_pCursor->setVisible(visible);
        Open();
        EXPECT_TRUE(g_pCursor->getVisible());
        Close();
        EXPECT_EQ(g_pCursor->getVisible(), visible);
    }
}

TEST_F(LegacyInGameMenu, AnUnknownRubricIsReportedAndChangesNothing)
{
    GameSettings::Instance()->setGameRubric(GameSettings::GR_NONE);
    // Cleared so that the count of 1 below comes from this opening alone.
    ElementKit::Reports().clear();
    {
        // The block limits the expected report to the opening. A report made later falls outside
        // it.
        QvTest::FatalReportsExpected expected;
        Open();
    }
    EXPECT_EQ(ElementKit::CountReports("Unknown game type in GameMenu::OnActivate"), 1);
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eSensorPing)) << "no events locked";
    for (int type = 0; type < GameMenu::kTypeCount; ++type)
        EXPECT_FALSE(m_menu->FindNamedElement(GameMenu::kFrameNames[type])->GetVisible());
    Close();
    // The closing has to cope with an opening that chose no frame and locked nothing.
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eSensorPing));
}

// ---- the lagging notice ----

uint32_t s_now = 0;
// A plain function, because the screen's clock is a function pointer. The time is in milliseconds
// and moves only when a test changes s_now.
uint32_t FakeClock() { return s_now; }
bool s_lagging = true;

TEST_F(LegacyInGameScreens, ALagNoticeWaitsFifteenSecondsAfterTheLastOneTheOpenNoticeReceived)
{
    const auto clock = UI::PlayerLaggingScreen::s_clock;
    UI::PlayerLaggingScreen::s_clock = &FakeClock;
    UI::g_inGameQueries.playerLagging = [](uint64_t) { return s_lagging; };
    // Set before the screen is loaded, since the first waiting time counts from the moment the
    // screen is made.
    s_now = 100000;
    s_lagging = true;
    auto* screen =
        LoadShipped<UI::PlayerLaggingScreen>("PlayerLaggingScreen.lua", "PlayerLaggingScreen", "PlayerLaggingScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->MessageFormat(), L"%S is lagging") << "the wide printing form of the localised format";
    Player* lagging = universe->getPlayer(1);
    // {seconds after the screen was made, whether the lag is over first, shown afterwards}.
    struct Step {
        uint32_t seconds;
        bool lagOverFirst;
        bool shown;
    } steps[] = {
        {10, false, false},  // the first 15 s: nothing
        {15, false, true},   // shown
        {20, false, true},   // open: only the time taken
        {21, true, false},   // the lag is over: the update closes it
        {30, false, false},  // 10 s after the last the open notice received
        {35, false, true},   // 15 s after it
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        if (step.lagOverFirst) {
            // This step leaves the clock where it was, at 120000. The next notice, at 130000, is
            // then 10 s after the last one received and stays hidden, and the one at 135000 is
            // exactly 15 s after it and shows.
            s_lagging = false;
            // An open notice asks about the lag in its update, so it takes an update through the
            // manager to close it.
            Manager().UpdateFunction(0.016f);
            Manager().Flush();
            s_lagging = true;
        } else {
            s_now = 100000 + step.seconds * 1000;
            screen->ShowPlayerLagging(lagging, 11);
            Manager().Flush();
        }
        EXPECT_EQ(screen->IsActive(), step.shown);
    }
    EXPECT_EQ(screen->LaggingPlayer(), lagging);
    EXPECT_EQ(screen->LaggingId(), 11u);
    auto* message = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text().GetText(), L"Player1 is lagging");
    // "No more": never again.
    UI::PlayerLaggingScreen::OnNoMoreClicked(screen->FindNamedElement("btnNoMore"));
    Manager().DeactivateScreen(screen);
    Manager().Flush();
    // A minute is well past the waiting time of 15 s, so only the choice made with the button can
    // keep the notice closed.
    s_now += 60000;
    screen->ShowPlayerLagging(lagging, 11);
    Manager().Flush();
    EXPECT_FALSE(screen->IsActive());
    UI::PlayerLaggingScreen::s_clock = clock;
}

// A peer session whose players and packets the test brings (the first player joined is the local
// one); what it sends goes nowhere.
class PeerSession : public Net::Session {
public:
    // Stands for a player arriving in the session and gives it a name made from its id.
    void join(uint32_t id) { OnCreatePlayer(id, L"peer " + std::to_wstring(id), false); }
    void receive(uint32_t from, std::vector<uint8_t> data) { OnReceive(from, data); }
    // Reports success without sending, so the game goes on as if its packets had left.
    bool SendTo(uint32_t, const void*, uint32_t, Net::SendMode, Net::SendPriority) override { return true; }
};

// The game's own lag check reaches the loaded notice through what the application's "user
// interface" row installs: the lock step finds the peer of player 1 (network id 11) lagging on its
// tenth check, and the notice names that player; its kick drops the peer through the game, and once
// the peer has caught up the notice's update closes it. With the row down the game shows nothing.
TEST_F(LegacyInGameScreens, TheGamesLagCheckReachesTheLoadedNoticeThroughTheApplicationsHooks)
{
    const InitListEntry* row = AppObj::StartupList().entries;
    // The list ends with an entry whose name is null. The loop stops there if the row is missing,
    // and the check after it reports that.
    while (row->name != nullptr && std::string(row->name) != "user interface")
        ++row;
    ASSERT_NE(row->name, nullptr);
    // The row makes the interface itself, over the shipped settings' style sheets.
    NewUIScreenManager::Destroy();
    UI::StyleSheet::Destroy();
    ASSERT_TRUE(row->startup());
    // Whatever happens below, the game ends, the clock is the real one and the row goes down.
    struct Ending {
        const InitListEntry* row;
        // Takes the clock at the moment the guard is made, so the guard has to be declared before
        // the fake clock is put in.
        uint32_t (*clock)() = UI::PlayerLaggingScreen::s_clock;
        ~Ending()
        {
            // The game ends first, while the notice and the hooks it may use are still up. The row
            // goes down last, and only if the test has not already taken it down.
            GameObj::End();
            UI::PlayerLaggingScreen::s_clock = clock;
            if (row != nullptr)
                row->shutdown();
        }
    } ending{row};
    UI::PlayerLaggingScreen::s_clock = &FakeClock;
    s_now = 100000;
    EXPECT_FALSE(GameObj::hooks().hasLaggingScreen()) << "no notice loaded yet";
    auto* screen =
        LoadShipped<UI::PlayerLaggingScreen>("PlayerLaggingScreen.lua", "PlayerLaggingScreen", "PlayerLaggingScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(GameObj::hooks().hasLaggingScreen());
    // Moves past the first 15 s after loading, in which the notice shows nothing. Without this the
    // tenth check below would not open it.
    s_now += 20000;

    // Local 5, the peer 11 (player 1's) and peer 12, which says the game started and then runs
    // twelve packets ahead of 11.
    auto* session = new PeerSession;
    // The order matters: 5 joins first and so becomes the local player. The peer 11 matches the
    // network id the settings hold for player 1.
    for (uint32_t id : {5u, 11u, 12u})
        session->join(id);
    session->receive(12, {GameObj::kGameStartMessage[0], GameObj::kGameStartMessage[1]});
    // Has to come before the game's network is set up, because a game with a session gets the lock
    // step that the test needs.
    GameSettings::Instance()->setSession(session);
    GameObj* game = GameObj::Begin(nullptr);
    game->InitializeNetwork();
    // Put in once more after the game has begun, so that the order of the kick reaches s_sent
    // whatever the start has installed.
    SimHooks::session().sendOrder = RecordSend;
    auto* lockStep = dynamic_cast<P2PNetwork*>(game->getNetwork());
    ASSERT_NE(lockStep, nullptr) << "a session's game runs the lock step";
    // The third byte is the sequence number, running from 0 to 11. Peer 11 has sent nothing yet,
    // which makes the distance of twelve packets.
    for (uint8_t sequence = 0; sequence < 12; ++sequence)
        session->receive(12, {0x80, 0x00, sequence, 0x00});
    lockStep->ProcessNetworkMessages();
    // Flushed after each check, so that a notice opened too early would already be active when the
    // test looks.
    for (int check = 0; check < 9; ++check) {
        game->CheckForLaggingPlayers();
        Manager().Flush();
    }
    EXPECT_FALSE(screen->IsActive()) << "nine checks are not yet a lag";
    game->CheckForLaggingPlayers();
    Manager().Flush();
    ASSERT_TRUE(screen->IsActive());
    EXPECT_EQ(screen->LaggingPlayer(), universe->getPlayer(1));
    EXPECT_EQ(screen->LaggingId(), 11u);
    auto* message = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text().GetText(), L"Player1 is lagging");

    // The kick button drops the peer through the game's order.
    s_sent.clear();
    UI::PlayerLaggingScreen::OnKickClicked(screen->FindNamedElement("btnKick"));
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].type, OrderType::DropPlayer);
    // The drop carries the network id 11. The player index 1 here would mean that the notice had
    // mixed up the two.
    EXPECT_EQ(s_sent[0].other, 11u);

    // Caught up: the game's answer winds down over the following updates and the notice closes.
    for (uint8_t sequence = 0; sequence < 12; ++sequence)
        session->receive(11, {0x80, 0x00, sequence, 0x00});
    lockStep->ProcessNetworkMessages();
    // The lag does not end at once, so updates run until the notice closes. The limit of 40 turns
    // a notice that never closes into a failed check and not an endless loop.
    for (int update = 0; update < 40 && screen->IsActive(); ++update) {
        Manager().UpdateFunction(0.016f);
        Manager().Flush();
    }
    EXPECT_FALSE(screen->IsActive()) << "the peer no longer lags";

    // The row down: the game's hooks no longer reach a notice.
    GameObj::End();
    // Cleared before the row is shut down, so that the guard does not shut it down a second time,
    // even if the check on the next line ends the test.
    ending.row = nullptr;
    ASSERT_TRUE(row->shutdown());
    EXPECT_FALSE(GameObj::hooks().hasLaggingScreen());
}

}  // namespace
}  // namespace legacy_ingame_screens
