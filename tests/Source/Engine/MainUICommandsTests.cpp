// The interface command handlers against the interface engine's kept state and a recording order
// hook (the session's GameObj::SendOrder): the table, the enable bits, the targeted pattern, the
// move disc's states, the escape cascade, hot-key groups on a stepped clock, scuttling ships and
// subsystems together, and replay playback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// Runs numbered interface commands on a small two-player world and compares what they leave
// behind: state, command mode, disc, selection and order types. The fixture's constructor replaces
// the session's send hook, the interface clock and the cinematic hooks with local recorders, and
// its destructor undoes this, because the interface object is shared between tests. The send hook
// is a plain function pointer, so it reaches the running test through file-level variables. Tests
// select ships, call Run with a number and its arguments, then read the interface and the recorded
// orders. Many are tables of rows that begin with a reset, so that a row does not inherit the mode
// or disc of the one before.
std::vector<OrderType>* s_sent = nullptr;

// Keeps the type alone. The order is owned by the parameter and destroyed on return, so nothing is
// carried out and the ships stay as the test placed them. s_sent must point at a live vector
// whenever this hook is installed.
void RecordSend(std::unique_ptr<Order> order, bool) { s_sent->push_back(order->getType()); }

// Time stands still until a test assigns it, so the gap between two presses depends on the test's
// numbers and not on the speed of the machine.
double s_now = 0.0;
double SteppedClock() { return s_now; }

// s_skips counts calls of the skip hook and s_cinematic is the answer of the isActive hook. Both
// sit at file level because the lambdas that use them capture nothing.
int s_skips = 0;
bool s_cinematic = false;

class MainUICommandsTest : public ::testing::Test {
protected:
    // The type records are completed before the first spawn from them, and the ships are spawned
    // before the alliance is broken and the interface reset.
    MainUICommandsTest()
    {
        // Kamikaze too: the order goes only with ships that may fly it.
        ShipStatic* type = SquadronKit::AbleType("UI_SHIP", true);
        // The cast is unchecked: it relies on AbleType having put an attack record in this slot.
        static_cast<AttackCommandStaticInfo*>(type->commandData[COMMAND_Attack].get())->m_kamikaze = true;
        // a, b and enemy share this one type, so what is allowed here holds for the target as well
        // as for the ships that get the orders.
        type->allowScuttle = true;
        // Capturable and salvage-capturable, so that the enemy is a target of both.
        type->captureData = std::make_unique<ShipStatic::LatchPointData>();
        type->salCapData = std::make_unique<ShipStatic::LatchPointData>();
        // Docking from the interface is allowed by the type's dock record.
        type->commandData[COMMAND_Dock] = std::make_unique<DockCommandStaticInfo>(true);
        ShipStatic* carrier = SquadronKit::AbleType("UI_CARRIER");
        carrier->setShipHoldStatic(new ShipHoldStatic());
        carrier->shipHoldActive = true;
        carrier->abilities[AB_AcceptDocking] = true;
        // The scuttle test creates its subsystem by this name, so the record has to be there
        // first.
        SimKit::plainRecord(EntType::SubSystem, "UI_BAY", 100.0f);
        a = SimKit::spawnSquadronShip("UI_SHIP", 0, vector3(0, 0, 0));
        b = SimKit::spawnSquadronShip("UI_SHIP", 0, vector3(500, 0, 0));
        home = SimKit::spawnSquadronShip("UI_CARRIER", 0, vector3(0, 0, 3000));
        enemy = SimKit::spawnSquadronShip("UI_SHIP", 1, vector3(0, 0, 2000));
        // The kit seats players 0 and 1 on one team: the enemy must not count as an ally.
        Alliance::instance()->breakAlliance(0, 1);
        ui.reset();
        // The hooks are set once, yet tests call ui.reset() again for each row and still count on
        // them. They must therefore survive a reset, and the destructor has to clear them by name.
        ui.m_clock = SteppedClock;
        ui.m_cinematics.isActive = [] { return s_cinematic; };
        ui.m_cinematics.skip = [] { ++s_skips; };
        s_now = 0.0;
        s_skips = 0;
        s_cinematic = false;
        s_sent = &sent;
        // Saved before it is overwritten; the other way round the destructor would put the
        // recorder back as the previous hook, and it would later write through a null s_sent.
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
    }
    // The send hook is restored before s_sent is cleared, so the recorder is never installed
    // without its vector. Playback mode is ended here because the recorder object outlives the
    // test. The world is a member and is destroyed after this body, so the selected ships still
    // exist when the interface is reset.
    ~MainUICommandsTest() override
    {
        SimHooks::session().sendOrder = m_previousSend;
        Recorder::i()->setMode(Recorder::Mode_Off);
        ui.reset();
        ui.m_clock = nullptr;
        ui.m_cinematics = MainUIImpl::CinematicHooks();
        s_sent = nullptr;
    }

    // Replaces the selection directly, without a command, so no command's side effects get into
    // what a test measures.
    void Select(std::initializer_list<Ent*> ents)
    {
        ui.m_selector.clearSelected();
        for (Ent* ent : ents)
            ui.m_selector.addToSelected(ent);
    }
    // Commands carry objects as signed integers. The tests pass 0 where no object is meant.
    int32_t Id(const Ent* ent) const { return static_cast<int32_t>(ent->getEntID().getID()); }
    // Calls dispatch straight away with the fourth argument fixed at 0. With both defaults left, a
    // targeted command sees no object and enters its mode instead of sending an order.
    void Run(uint32_t number, int32_t first = 0, int32_t second = 0) { muiCmd::dispatch(ui, number, first, second, 0); }

    // What a handler may change, compared whole.
    struct Snapshot {
        // Orders and selection are kept as counts, so a snapshot shows that something was added or
        // dropped, not which ship or order it was.
        int32_t state, mode, discCommand;
        size_t orders, selected;
        bool operator==(const Snapshot& o) const
        {
            return state == o.state && mode == o.mode && discCommand == o.discCommand && orders == o.orders &&
                   selected == o.selected;
        }
    };
    Snapshot Snap() const
    {
        // The cast only lets this const method call getSelected(); just the size is read through
        // it.
        return {ui.getUIState(), ui.getCommandMode(), ui.m_movepad.getCommand(), sent.size(),
                const_cast<MainUIImpl&>(ui).m_selector.getSelected().size()};
    }

    // Declared first, so it is built before the other members and destroyed after them. The ship
    // pointers below do not own their ships.
    SimKit::World world{2};
    MainUIImpl& ui = *MainUIImpl::i();
    std::vector<OrderType> sent;
    Ship* a = nullptr;
    Ship* b = nullptr;
    Ship* home = nullptr;
    Ship* enemy = nullptr;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
};

// ---- The table ----------------------------------------------------------------------------------

TEST_F(MainUICommandsTest, TheTablePairsEachNumberWithItsHandler)
{
    using namespace muiCmd;
    // The position in this array is the command number, and the other tests use the bare numbers:
    // 8 is MoveCommand, 26 HyperspaceCommand, 40 ScuttleCommand. An entry added in the middle
    // would shift each number after it, so the three nullptr entries (13, 42 and 43) hold their
    // places.
    const Handler expected[48] = {
        CancelCommand,       WaypointCommand,         WaypointModeCommand,    DeleteCommand,      FocusCommand,
        NextFocusCommand,    PreviousFocusCommand,    AttackCommand,          MoveCommand,        StopCommand,
        CreateGroupCommand,  SelectGroupCommand,      SetSelectionCommand,    nullptr,            DockCommand,
        GuardCommand,        ParadeCommand,           HarvestCommand,         ShiftModifierCommand,
        ControlModifierCommand, FocusModifierCommand, ZoomCommand,            SensorsManagerToggle,
        OrderFeedbackCommand, SelectAllVisibleCommand, FocusHomeCommand,      HyperspaceCommand,  RepairCommand,
        SpecialAttackCommand, SetRallyPoint,          RallyObjectCommand,     RetireCommand,      DropMinesCommand,
        MoveAttackCommand,   MilitaryCommand,         DefenseFieldCommand,    CloakCommand,       CaptureCommand,
        SensorPingCommand,   DeployMinesCommand,      ScuttleCommand,         TempWaypointCommand, nullptr,
        nullptr,             SalCapCommand,           CustomCommand,          KamikazeCommand,    NotInStrikeGroupCommand};
    for (uint32_t number = 0; number < 48; ++number)
        EXPECT_EQ(handlerOf(number), expected[number]) << "number " << number;
    // 48 is the first number past the table. It has to give null like the far larger 1000, not
    // read beyond the last entry.
    EXPECT_EQ(handlerOf(48), nullptr);
    EXPECT_EQ(handlerOf(1000), nullptr);

    // The Lua names give the numbers 0 to 46; none names 47.
    LuaConfig config("commands");
    ShipUIInfoList::BindCommandUIEnums(config);
    // A name's place in the list is the value it must be bound to. The start value of -1 is no
    // command number, so a value left untouched cannot pass.
    for (int32_t number = 0; number < kCommandUINameCount; ++number) {
        int value = -1;
        ASSERT_TRUE(config.GetInt(kCommandUINames[number], value)) << kCommandUINames[number];
        EXPECT_EQ(value, number) << kCommandUINames[number];
    }
    // The loop compares the list with a binding that may follow the same list, so two swapped
    // names could pass it. These literals tie two names to their numbers. 13 also shows that a
    // number can have a name and no handler.
    EXPECT_EQ(std::string(kCommandUINames[13]), "MUI_TacticalOverlayToggleCommand");
    EXPECT_EQ(std::string(kCommandUINames[46]), "MUI_KamikazeCommand");
}

TEST_F(MainUICommandsTest, OnlyEnabledNumbersReachTheirHandlersAndSomeHaveNone)
{
    Select({a});
    ui.enableCommand(7, false);
    // The same call is made twice with only the bit of number 7 changed between them, so the
    // difference in mode comes from that bit.
    MainUI::i()->uiCommand(7, 0, 0, 0);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << "disabled: nothing";
    ui.enableCommand(7, true);
    MainUI::i()->uiCommand(7, 0, 0, 0);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Attack);
    // Escape with a nonzero second argument drops the mode and keeps the selection, so the
    // snapshots below start from the normal mode with a still selected.
    Run(0, 0, 1);
    for (uint32_t number : {13u, 42u, 43u}) {
        const Snapshot before = Snap();
        // A living enemy and a second argument of 1 are what make a targeted command send its
        // order, so a handler wired to one of these numbers would most likely show in the
        // snapshot.
        Run(number, Id(enemy), 1);
        EXPECT_EQ(Snap(), before) << number << " does nothing even when enabled";
    }
    Run(47);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_NotInStrikeGroup) << "47 is reached without a Lua name";
    Run(47);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal);
}

TEST_F(MainUICommandsTest, HandlersThatRecheckTheirBitDoNothingWhenCalledWhileDisabled)
{
    struct Row {
        uint32_t number;
        muiCmd::Handler handler;
        int32_t first, second;
    } rows[] = {
        {8, muiCmd::MoveCommand, 0, 0},          {26, muiCmd::HyperspaceCommand, 0, 0},
        {29, muiCmd::SetRallyPoint, 0, 0},       {31, muiCmd::RetireCommand, 0, 0},
        {32, muiCmd::DropMinesCommand, 0, 0},    {33, muiCmd::MoveAttackCommand, 0, 0},
        {34, muiCmd::MilitaryCommand, 0, 0},     {40, muiCmd::ScuttleCommand, 0, 0},
        {47, muiCmd::NotInStrikeGroupCommand, 0, 0},
    };
    // Each row makes the same call twice against one snapshot. The enabled call must change
    // something, which proves that the selection and arguments suited the command and that the
    // disabled call did nothing because of the bit.
    for (const Row& row : rows) {
        ui.reset();
        sent.clear();
        Select({a, home});
        ui.enableCommand(row.number, false);
        const Snapshot before = Snap();
        // A handler takes only the interface, so for a direct call its arguments are placed in
        // m_args by hand.
        ui.m_args[0] = row.first;
        ui.m_args[1] = row.second;
        row.handler(ui);
        EXPECT_EQ(Snap(), before) << "disabled " << row.number;
        ui.enableCommand(row.number, true);
        row.handler(ui);
        EXPECT_FALSE(Snap() == before) << "enabled " << row.number;
    }
}

// ---- The targeted pattern -----------------------------------------------------------------------

TEST_F(MainUICommandsTest, ATargetedCommandIssuesAtALivingTargetElseEntersItsMode)
{
    struct Row {
        uint32_t number;
        OrderType order;
        int32_t mode;
    } rows[] = {
        {7, OrderType::Attack, MUI_CM_Attack},   {46, OrderType::Kamikaze, MUI_CM_Kamikaze},
        // Ships that can salvage-capture take a capture as a salvage capture.
        {15, OrderType::Guard, MUI_CM_Guard},    {37, OrderType::SalCap, MUI_CM_Capture},
        {44, OrderType::SalCap, MUI_CM_SalCap},
    };
    Ship* dead = SimKit::spawnSquadronShip("UI_SHIP", 1, vector3(0, 500, 2000));
    // The ship is marked dead but was spawned like the others, so its id is a real one. This tests
    // the check for a living target, while id 0 below tests the lack of any object.
    dead->setDead(true);
    for (const Row& row : rows) {
        ui.reset();
        sent.clear();
        Select({a, b});
        // From the right-click menu on a living enemy: the mode is left and the order goes.
        ui.commandModeTransition(row.mode, true, false);
        Run(row.number, Id(enemy), 1);
        EXPECT_EQ(sent, std::vector<OrderType>{row.order}) << row.number;
        EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << row.number;
        // On a dead target, or with no object: the mode, so that the next click picks one.
        for (int32_t first : {Id(dead), 0}) {
            sent.clear();
            // Puts the mode back to normal first, so that the mode seen afterwards was entered by
            // this command and not left over from the previous target.
            ui.commandModeTransition(MUI_CM_Normal, false, false);
            Run(row.number, first, 1);
            EXPECT_TRUE(sent.empty()) << row.number;
            EXPECT_EQ(ui.getCommandMode(), row.mode) << row.number;
            EXPECT_TRUE(ui.isCommandModeForced());
        }
    }
}

TEST_F(MainUICommandsTest, OrdersAtOnceGoOnlyWithShipsThatQualify)
{
    // An empty orders list means that nothing may be sent. The selections are left empty here and
    // filled in below, by row index.
    struct Row {
        const char* what;
        std::vector<Ent*> selection;
        uint32_t number;
        int32_t first, second;
        std::vector<OrderType> orders;
    } rows[] = {
        {"stop, all own", {}, 9, 0, 0, {OrderType::Halt}},
        {"stop with an enemy selected", {}, 9, 0, 0, {}},
        // The kit carrier has no dock paths: it receives nobody, and nothing is sent.
        {"dock at a carrier that receives nobody", {}, 14, 0, 1, {}},
        {"harvest the nearest", {}, 17, 0, 1, {OrderType::Resource}},
        {"parade", {}, 16, 0, 0, {OrderType::Parade}},
        {"retire", {}, 31, 0, 0, {OrderType::Retire}},
        {"cloak without a cloak", {}, 36, 0, 0, {}},
        {"sensor ping without a pinger", {}, 38, 0, 0, {}},
    };
    // These assignments go by position, so a row inserted above has to shift the indices here too.
    rows[0].selection = {a, b};
    // One foreign ship in the selection holds back the whole halt, although a alone would qualify.
    rows[1].selection = {a, enemy};
    rows[2].selection = {a};
    rows[2].first = Id(home);
    rows[3].selection = {a};
    rows[4].selection = {a, b};
    rows[5].selection = {a};
    rows[6].selection = {a};
    rows[7].selection = {a};
    for (Row& row : rows) {
        ui.reset();
        sent.clear();
        ui.m_selector.clearSelected();
        for (Ent* ent : row.selection)
            ui.m_selector.addToSelected(ent);
        Run(row.number, row.first, row.second);
        EXPECT_EQ(sent, row.orders) << row.what;
    }
}

TEST_F(MainUICommandsTest, ScuttleSendsBothOrdersWithShipsAndSubsystemsSelected)
{
    SubSystem* bay = EntFactory::instance()->createSubSystem("UI_BAY", universe->getPlayer(0));
    ASSERT_NE(bay, nullptr);
    // Retired with its ship's leave: mounted on a destroyable hardpoint of a ship that may retire.
    HardPointStatic point;
    point.m_healthType = HP_DESTROYABLE;
    HardPointManager manager;
    // The subsystem finds its ship through a chain: bay to mount, mount to manager, manager to a.
    // Each link has to be set before the command runs. All but the bay and the ship are locals of
    // this test.
    manager.bind(a);
    HardPoint mount;
    mount.setManager(&manager);
    mount.setStatic(&point);
    bay->setHardPoint(&mount);
    // The vectors are compared in order, so with both kinds selected the ships' Scuttle has to go
    // out before RetireSubSystems. An enemy ship yields neither.
    struct Row {
        std::vector<Ent*> selection;
        std::vector<OrderType> orders;
    } rows[] = {
        {{a, bay}, {OrderType::Scuttle, OrderType::RetireSubSystems}},
        {{a}, {OrderType::Scuttle}},
        {{bay}, {OrderType::RetireSubSystems}},
        {{enemy}, {}},
    };
    for (const Row& row : rows) {
        sent.clear();
        ui.m_selector.clearSelected();
        for (Ent* ent : row.selection)
            ui.m_selector.addToSelected(ent);
        Run(40);
        EXPECT_EQ(sent, row.orders) << row.selection.size();
    }
    bay->setHardPointAfterRestore(nullptr);  // the mount goes with this scope
}

// ---- The move disc ------------------------------------------------------------------------------

TEST_F(MainUICommandsTest, DiscCommandsShowTheDiscWithTheirOrderAndPutItAwayOnTheSecondPress)
{
    // number is the command that is run, while order is the value the disc is given for its later
    // click, and the two differ: command 8 sets order 1, command 33 sets 42 and command 26 sets
    // 24. Mine laying is the one row with a height and another shape.
    struct Row {
        uint32_t number;
        int32_t state, order;
        float height;
        int32_t shape;
    } rows[] = {
        {8, MUI_MoveState, 1, 0.0f, 0},         {33, MUI_MoveAttackState, 42, 0.0f, 0},
        {26, MUI_HyperspaceState, 24, 0.0f, 0}, {29, MUI_RallyPointState, 34, 0.0f, 0},
        {32, MUI_MineRadiusState, 36, 400.0f, 1},
    };
    for (const Row& row : rows) {
        ui.reset();
        Select({a, home});
        if (row.number == 32)
            SquadronKit::AbleType("UI_SHIP")->commandData[COMMAND_LayMines] = SimKit::commandRecord(COMMAND_LayMines);
        Run(row.number);
        EXPECT_EQ(ui.getUIState(), row.state) << row.number;
        EXPECT_EQ(ui.m_movepad.getCommand(), row.order) << row.number;
        EXPECT_EQ(ui.m_movepad.data().scaleState, Movepad::Scale_Growing) << row.number;
        EXPECT_TRUE(ui.m_movepad.isMode(0)) << row.number;
        EXPECT_EQ(ui.m_movepad.data().height, row.height) << row.number;
        EXPECT_EQ(ui.m_movepad.data().shape, row.shape) << row.number;
        Run(row.number);
        // The second press ends the state at once. The disc already counts as off while its scale
        // is still shrinking, so isOn() and the scale state must not be taken for the same thing.
        EXPECT_EQ(ui.getUIState(), MUI_NormalState) << row.number;
        EXPECT_EQ(ui.m_movepad.data().scaleState, Movepad::Scale_Shrinking) << row.number;
        EXPECT_FALSE(ui.m_movepad.isOn()) << row.number;
    }
    // Without able ships nothing happens; a player who may not jump gets no disc.
    ui.reset();
    Select({enemy});
    Run(8);
    EXPECT_EQ(ui.getUIState(), MUI_MoveState) << "any able ship is enough for the disc";
    ui.reset();
    Select({a});
    // The right to jump is read from the player, so with this flag off command 26 leaves the state
    // normal even though one of the player's own ships is selected.
    universe->getPlayer(0)->m_hyperspacing = false;
    Run(26);
    EXPECT_EQ(ui.getUIState(), MUI_NormalState);
    universe->getPlayer(0)->m_hyperspacing = true;
}

TEST_F(MainUICommandsTest, DuringReplayPlaybackTheDiscAndPathCommandsDoNothing)
{
    Recorder::i()->setMode(Recorder::Mode_Playback);
    // The five commands that open the disc, and the two that start a waypoint path (1 and 41).
    for (uint32_t number : {8u, 33u, 26u, 29u, 32u, 1u, 41u}) {
        ui.reset();
        Select({a});
        const Snapshot before = Snap();
        Run(number);
        EXPECT_EQ(Snap(), before) << number;
    }
    // Orders issued at once are not sent either (the send functions refuse), though the mode goes.
    ui.reset();
    Select({a});
    // The same arguments send an Attack order in the targeted test, so here the empty record is
    // due to playback.
    Run(7, Id(enemy), 1);
    EXPECT_TRUE(sent.empty());
}

// ---- Escape -------------------------------------------------------------------------------------

TEST_F(MainUICommandsTest, EscapeStopsAtTheFirstMatchOfItsCascade)
{
    // Each row leaves the later matches in place, which is what proves the order. The first has
    // the menu, a nonzero argument, a cinematic, a skippable moment, a mode and a selection all at
    // once, yet only event 21 results. The following rows take away one condition at a time:
    // without the menu the mode goes, with argument 0 the cinematic is skipped, and so on down to
    // closing a screen. ChatScreen is active in seven rows and is never closed.
    struct Row {
        const char* what;
        std::vector<std::string> screens;
        int32_t second;
        bool cinematic, canSkip;
        int32_t state, mode;
        bool selected;
        // Expected:
        std::vector<int32_t> events;
        int32_t skips;
        bool skipping;
        int32_t modeAfter;
        bool selectedAfter;
        std::vector<std::string> closed;
    } rows[] = {
        {"the in-game menu", {"InGameMenu", "ChatScreen"}, 1, true, true, MUI_NormalState, MUI_CM_Guard, true,
         {21}, 0, false, MUI_CM_Guard, true, {}},
        {"a nonzero second argument", {"ChatScreen"}, 1, true, true, MUI_NormalState, MUI_CM_Guard, true,
         {}, 0, false, MUI_CM_Normal, true, {}},
        {"a cinematic", {"ChatScreen"}, 0, true, true, MUI_NormalState, MUI_CM_Guard, true,
         {}, 1, false, MUI_CM_Guard, true, {}},
        {"a skippable moment", {"ChatScreen"}, 0, false, true, MUI_NormalState, MUI_CM_Guard, true,
         {}, 0, true, MUI_CM_Guard, true, {}},
        {"a sticky mode", {"ChatScreen"}, 0, false, false, MUI_NormalState, MUI_CM_Guard, true,
         {}, 0, false, MUI_CM_Normal, true, {}},
        {"a selection", {"ChatScreen"}, 0, false, false, MUI_NormalState, MUI_CM_Normal, true,
         {}, 0, false, MUI_CM_Normal, false, {}},
        {"the first listed screen", {"ChatScreen", "NewBuildMenu"}, 0, false, false, MUI_NormalState, MUI_CM_Normal,
         false, {}, 0, false, MUI_CM_Normal, false, {"NewBuildMenu"}},
        {"the disc's state, then as in state 10", {}, 0, false, false, MUI_HyperspaceState, MUI_CM_Normal, true,
         {}, 0, false, MUI_CM_Normal, false, {}},
    };
    for (const Row& row : rows) {
        ui.reset();
        s_skips = 0;
        // These flags belong to the universe, not the interface. The skippable row turns skipping
        // on, and the rows after it expect it off.
        universe->setSkipping(false);
        universe->setCanSkip(row.canSkip);
        s_cinematic = row.cinematic;
        ui.m_activeScreens = row.screens;
        ui.setUIState(row.state);
        if (row.state == MUI_HyperspaceState)
            ui.m_movepad.setCommand(24);
        ui.commandModeTransition(row.mode, true, false);
        if (row.selected)
            Select({a});
        Run(0, 0, row.second);
        EXPECT_EQ(ui.m_userEvents, row.events) << row.what;
        EXPECT_EQ(s_skips, row.skips) << row.what;
        EXPECT_EQ(universe->isSkipping(), row.skipping) << row.what;
        // The fade has to start exactly when skipping does; a row that does not skip must not
        // fade.
        EXPECT_EQ(ui.m_fadeState == MainUIImpl::FadeFading, row.skipping) << row.what;
        EXPECT_EQ(ui.getCommandMode(), row.modeAfter) << row.what;
        EXPECT_EQ(!ui.m_selector.getSelected().empty(), row.selectedAfter) << row.what;
        EXPECT_EQ(ui.m_closedScreens, row.closed) << row.what;
        // The rows start either normal or in the hyperspace state, and both must end normal,
        // whichever step of the cascade was taken.
        EXPECT_EQ(ui.getUIState(), row.state == MUI_NormalState || row.state == MUI_HyperspaceState ? MUI_NormalState
                                                                                                     : row.state)
            << row.what;
    }
    universe->setCanSkip(false);
    universe->setSkipping(false);
}

// ---- Hot-key groups -----------------------------------------------------------------------------

TEST_F(MainUICommandsTest, AGroupPressedTwiceWithinAQuarterSecondFocusesOtherwiseItIsSelected)
{
    // The group is first made of a alone and then stored again with b added. The second call
    // counts as an extension because the old member is still in it, hence code 3 after code 2.
    Select({a});
    Run(10, 3);
    Select({a, b});
    Run(10, 3);
    ASSERT_EQ(ui.m_hotkeyEvents.size(), 2u);
    EXPECT_EQ(ui.m_hotkeyEvents[0].code, 2) << "a new group";
    EXPECT_EQ(ui.m_hotkeyEvents[1].code, 3) << "the group's members and more";
    EXPECT_EQ(ui.m_hotkeyGroupIssues, 2u);
    EXPECT_EQ(ui.m_selector.getHotKeyGroup(3)->size(), 2u);

    // The gaps to the previous press are 0.2, 0.4, 0.2 and 0.25 seconds. The second and fourth
    // presses focus and raise the count to 1 and then 2; the last one, a full quarter second after
    // the fourth, does not.
    struct Press {
        double at;
        uint32_t focusChanges;
    } presses[] = {{10.0, 0}, {10.2, 1}, {10.6, 1}, {10.8, 2}, {11.05, 2}};
    // Another ship is selected first, so the first press has to change the selection to pass.
    Select({home});
    for (const Press& press : presses) {
        s_now = press.at;
        Run(11, 3);
        EXPECT_EQ(ui.m_cameraFocusChanges, press.focusChanges) << press.at;
        // A focusing press keeps the group selected as well, so this holds after each press.
        EXPECT_TRUE(ui.m_selector.getSelected().equalContents(*ui.m_selector.getHotKeyGroup(3))) << press.at;
    }
    EXPECT_EQ(ui.m_hotkeyEvents.back().code, 1);
    // Shift adds the group to the selection; an empty group does nothing.
    Select({home});
    ui.setKeyHeld(16, true);
    // Far from the last press at 11.05, so this one cannot count as the second half of a double
    // press.
    s_now = 20.0;
    Run(11, 3);
    EXPECT_EQ(ui.m_selector.getSelected().size(), 3u);
    const size_t events = ui.m_hotkeyEvents.size();
    // Group 5 was never filled in this test. Selecting it must not even record an event.
    Run(11, 5);
    EXPECT_EQ(ui.m_hotkeyEvents.size(), events);
    // Creating with nothing selected clears the group.
    ui.m_selector.clearSelected();
    Run(10, 3);
    EXPECT_TRUE(ui.m_selector.getHotKeyGroup(3)->empty());
}

// ---- Modes --------------------------------------------------------------------------------------

TEST_F(MainUICommandsTest, ModifierKeysChooseTheCommandModeFromTheHeldKeys)
{
    // In these rows first is 0 when the modifier goes down and 1 when it comes up. On release the
    // mode follows the keys still held: letting go of shift with control down gives MUI_CM_Attack,
    // with alt down MUI_CM_Eye, with nothing down the normal mode. Shift and control together give
    // MUI_CM_ForceAttack only while force attack is enabled, otherwise MUI_CM_Add.
    struct Row {
        uint32_t number;
        int32_t first;
        bool shift, control, alt, forceAttack;
        int32_t mode;
    } rows[] = {
        {18, 0, true, false, false, true, MUI_CM_Add},       {18, 0, true, true, false, true, MUI_CM_ForceAttack},
        {18, 0, true, true, false, false, MUI_CM_Add},       {18, 1, false, true, false, true, MUI_CM_Attack},
        {18, 1, false, false, true, true, MUI_CM_Eye},       {18, 1, false, false, false, true, MUI_CM_Normal},
        {19, 1, true, false, false, true, MUI_CM_Attack},    {19, 1, false, false, true, true, MUI_CM_Eye},
        {19, 1, false, false, false, true, MUI_CM_Normal},   {19, 0, true, true, false, true, MUI_CM_ForceAttack},
        {19, 0, false, true, false, true, MUI_CM_Attack},    {20, 0, false, false, false, true, MUI_CM_Eye},
        {20, 1, true, true, false, true, MUI_CM_ForceAttack}, {20, 1, true, false, false, true, MUI_CM_Add},
        {20, 1, false, true, false, true, MUI_CM_Attack},    {20, 1, false, false, false, true, MUI_CM_Normal},
    };
    for (const Row& row : rows) {
        ui.reset();
        Select({a});
        ui.m_forceAttackEnabled = row.forceAttack;
        // Here 16, 17 and 18 are key codes for shift, control and alt; they have nothing to do
        // with the command numbers 18 to 20.
        ui.setKeyHeld(16, row.shift);
        ui.setKeyHeld(17, row.control);
        ui.setKeyHeld(18, row.alt);
        Run(row.number, row.first);
        EXPECT_EQ(ui.getCommandMode(), row.mode)
            << row.number << " first " << row.first << " keys " << row.shift << row.control << row.alt;
    }
    // Shift drives the disc's height mode while the disc is in mode 0.
    ui.reset();
    Select({a});
    Run(8);
    Run(18, 0);
    EXPECT_TRUE(ui.m_movepad.isHeightMode());
    Run(18, 1);
    EXPECT_FALSE(ui.m_movepad.isHeightMode());
    EXPECT_EQ(ui.m_cursorPlacements, 1u) << "the cursor goes back onto the disc";
}

TEST_F(MainUICommandsTest, ModeKeysToggleOnlyWhereTheyMay)
{
    struct Row {
        uint32_t number;
        int32_t mode;
        bool sticky;
    } rows[] = {
        {27, MUI_CM_Repair, true},  {30, MUI_CM_SetRallyObject, true}, {34, MUI_CM_Military, true},
        {39, MUI_CM_Mine, false},   {45, MUI_CM_Custom, false},        {15, MUI_CM_Guard, true},
    };
    // Added before the loop because the mine mode in row 39 is asked of ships of this type.
    SquadronKit::AbleType("UI_SHIP")->commandData[COMMAND_LayMines] = SimKit::commandRecord(COMMAND_LayMines);
    for (const Row& row : rows) {
        ui.reset();
        Select({a, home});
        // No object is passed, so commands that could act on a target at once enter their mode
        // instead.
        Run(row.number);
        EXPECT_EQ(ui.getCommandMode(), row.mode) << row.number;
        EXPECT_EQ(ui.isCommandModeForced(), row.sticky) << row.number;
        // Outside states 1 and 10 the mode keys that test the state leave it alone.
        ui.commandModeTransition(MUI_CM_Normal, false, false);
        ui.setUIState(MUI_MoveState);
        Run(row.number);
        // The remaining commands are run in this state too, but the test makes no claim about the
        // mode they leave.
        if (row.number == 27 || row.number == 30 || row.number == 15) {
            EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << row.number;
        }
    }
}

}  // namespace

namespace {

// The custom command's second argument picks the ability by its slot (-1: any); without a ship
// that has it, the mode waits for a click, not sticky.
TEST_F(MainUICommandsTest, CustomCommandsGoToTheShipsWithThatAbility)
{
    // The type gets its ability, its index and its command record before the spawn, and the ship's
    // custom command manager is asserted right after it.
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "UI_CUSTOM"));
    type->customCommandData = std::make_unique<CustomCommandManagerStatic>();
    type->customCommandData->m_interfaceIndex = 2;
    type->abilities[AB_Custom] = true;
    type->commandData[COMMAND_Custom] = std::make_unique<CustomCommandStaticInfo>(L"Boost");
    Ship* custom = SimKit::spawnSquadronShip("UI_CUSTOM", 0, vector3(0, 800, 0));
    ASSERT_NE(custom->getCustomCommandManager(), nullptr);
    // The type's index is 2, so kind 2 matches it and -1 matches whatever the index is. Kind 3
    // finds no ship: nothing is sent and the mode is entered, even though a living enemy was
    // passed as the object.
    struct Row {
        int32_t kind;
        std::vector<OrderType> orders;
        int32_t mode;
    } rows[] = {{2, {OrderType::Custom}, MUI_CM_Normal}, {-1, {OrderType::Custom}, MUI_CM_Normal}, {3, {}, MUI_CM_Custom}};
    for (const Row& row : rows) {
        ui.reset();
        sent.clear();
        // a has no custom ability. It is selected too, to show that it does not hold back the
        // order for the ship that has one.
        Select({a, custom});
        Run(45, Id(enemy), row.kind);
        EXPECT_EQ(sent, row.orders) << row.kind;
        EXPECT_EQ(ui.getCommandMode(), row.mode) << row.kind;
        EXPECT_FALSE(ui.isCommandModeForced()) << row.kind;
    }
}

TEST_F(MainUICommandsTest, SelectAllVisibleTakesTheCurrentPlayersSelectableShips)
{
    // Of the player's three ships, one is made unselectable and one is put out of view, which
    // leaves a. The enemy selected beforehand must go, so a size of 1 shows that the command
    // replaces the selection and does not add to it.
    b->setLocalFlag(Ent::LF_NotSelectable, true);
    home->setLocalFlag(Ent::LF_OutOfView, true);
    Select({enemy});
    Run(24);
    EXPECT_EQ(ui.m_selector.getSelected().size(), 1u);
    EXPECT_TRUE(ui.m_selector.getSelected().has(a));
}

}  // namespace

namespace {

// A waypoint path is started from the selection and ended by the second press; a temporary path
// is sent as one temporary-waypoint order when it ends, and escape takes its last point back.
TEST_F(MainUICommandsTest, WaypointPathsStartAndEndAndATemporaryPathIsSentWhole)
{
    Select({a, b});
    Run(1);
    EXPECT_EQ(ui.getUIState(), MUI_WaypointState);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_WaypointMove);
    EXPECT_EQ(ui.m_movepad.getCommand(), 7);
    // The first press creates the path being edited. It has no points yet, which is why the second
    // press drops it without sending an order.
    EXPECT_NE(universe->getWaypointManager().getEditingPath(), nullptr);
    Run(1);
    EXPECT_EQ(ui.getUIState(), MUI_NormalState);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal);
    EXPECT_EQ(universe->getWaypointManager().getEditingPath(), nullptr) << "an empty path goes";
    EXPECT_TRUE(sent.empty());

    Run(41);
    EXPECT_EQ(ui.getUIState(), MUI_TempWaypointState);
    EXPECT_TRUE(ui.m_movepad.getAllowMouseOver());
    // The points are written straight into the path in place of clicks on the disc. The objects
    // list runs parallel to it, with one entry for each point and null where a point lies on no
    // object, so both must have the same length.
    ui.m_tempPath = {vector3(0, 0, 1000), vector3(1000, 0, 1000)};
    ui.m_tempPathObjects = {nullptr, nullptr};
    // False means that a point was taken back and a path remains: two points become one. True, as
    // checked further down, means that there was no path to undo.
    EXPECT_FALSE(muiCmd::UndoTempWaypointCommand(ui));
    EXPECT_EQ(ui.m_tempPath.size(), 1u);
    // The second press ends the path and sends the one point that is left. A single order stands
    // for the whole path, however many points it holds.
    Run(41);
    EXPECT_EQ(sent, std::vector<OrderType>{OrderType::TempWaypointMove});
    EXPECT_EQ(ui.getUIState(), MUI_NormalState);
    EXPECT_FALSE(ui.m_tempPathExists);
    EXPECT_TRUE(muiCmd::UndoTempWaypointCommand(ui)) << "no path left";
    // Without a selection nothing starts.
    sent.clear();
    ui.m_selector.clearSelected();
    Run(41);
    Run(1);
    EXPECT_EQ(ui.getUIState(), MUI_NormalState);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
