// The squadron's order entry points: their checks, the commands they build, the events they
// publish; retaliation targets by level; the squadron's home and its return to it; the order
// feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RotateCommand.h"
#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/FixedFormationCommand.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::KitCommand;
using SquadronKit::Heard;
using SquadronKit::TypeOf;

// Gives squadrons orders through the order entry points and checks three results: the command that
// becomes active, the events that are published, and the state left behind. Ears collects the
// events and is created after the spawning, just before the order under test, so that earlier
// events do not count. Kit commands stand in where a test needs a running command that accepts or
// refuses a successor. Later tests use the same squadrons for retaliation targets, for the return
// to a home point and for the feedback shown for an order.
class SquadronOrderTest : public ::testing::Test {
protected:
    SquadronOrderTest()
    {
        // ABLE passes the checks of the entry points, while UNABLE is a plain ship record without
        // those abilities and is used to see orders turned down. A test that needs one ability
        // missing registers a type under a name of its own, so these stay as they are.
        SquadronKit::AbleType("ABLE");
        SquadronKit::AbleType("KAMIKAZE", true);
        SimKit::plainRecord(EntType::Ship, "UNABLE");
    }
    // Retaliation levels live outside the fixture. Restoring them here covers a test that stops at
    // a failed assertion before its own reset.
    ~SquadronOrderTest() override { resetRetaliationLevels(); }
    Squadron* Spawn(int32_t player = 0, const vector3& at = vector3::zero, const char* type = "ABLE")
    {
        return SquadronKit::Spawn(type, player, at);
    }

    // Players 0 and 1 count as friends in these tests and player 2 as their enemy; the choice of
    // targets and of gate partners relies on it.
    SimKit::World world{3};
};

// Each entry point: the command it installs in a free squadron, and GE_CommandGiven with its
// targets only for an order (CO_Order) that was accepted; nothing at all for a ship that may not.
TEST_F(SquadronOrderTest, EntryPointsBuildTheirCommandsAndOnlyOrdersAreTold)
{
    Squadron* target = Spawn(2, vector3(3000, 0, 0));
    Squadron* partner = Spawn(0, vector3(0, 3000, 0));
    const EntID targetId = target->getLeadShip()->getEntID();
    Selection one(SelectionFlagMask(2));
    one.push_back(target->getLeadShip());
    struct Case {
        const char* what;
        std::function<void(Squadron*, Command::CommandOrigin)> give;
        int kind;
        // This is what the event reports, not what the order was given: forming a gate, the
        // parades and the custom order are handed a partner or an object and still report 0.
        int targets;  // of GE_CommandGiven
    };
    // The first two rows make the same call and differ in one flag, which turns the move into an
    // attack-move. Lambdas that use the target, the partner or the selection capture them by
    // reference, so those must outlive the loop below.
    const Case cases[] = {
        {"move", [](Squadron* s, Command::CommandOrigin o) { s->orderMoveCommand(vector3(100, 0, 0), 0, false, o); },
         COMMAND_Move, 0},
        {"attack-move", [](Squadron* s, Command::CommandOrigin o) { s->orderMoveCommand(vector3(100, 0, 0), 0, true, o); },
         COMMAND_AttackMove, 0},
        {"repair", [&](Squadron* s, Command::CommandOrigin o) { s->orderRepairCommand(one, 0, o, vector3::zero); },
         COMMAND_Repair, 1},
        {"salvage", [&](Squadron* s, Command::CommandOrigin o) { s->orderSalvageCommand(targetId, 0, o); },
         COMMAND_Salvage, 1},
        {"move to an object", [&](Squadron* s, Command::CommandOrigin o) { s->orderMoveToEntCommand(targetId, vector3::zero, 0, o); },
         COMMAND_MoveToEnt, 1},
        {"hyperspace", [](Squadron* s, Command::CommandOrigin o) {
             s->orderHyperspaceCommand(vector3(100, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), 0, o);
         }, COMMAND_Hyperspace, 0},
        {"through a gate", [&](Squadron* s, Command::CommandOrigin o) { s->orderHyperspaceViaGateCommand(targetId, 0, o); },
         COMMAND_HyperspaceViaGate, 1},
        {"off the map", [](Squadron* s, Command::CommandOrigin o) { s->orderOffMapHyperspaceCommand(0, o, true); },
         COMMAND_Hyperspace, 0},
        {"form a gate", [&](Squadron* s, Command::CommandOrigin o) { s->orderFormHyperspaceGateCommand(partner, 0, o); },
         COMMAND_FormHyperspaceGate, 0},
        {"attack", [&](Squadron* s, Command::CommandOrigin o) { s->orderAttackCommand(one, 0, o, false, false, vector3::zero, false); },
         COMMAND_Attack, 1},
        {"guard", [&](Squadron* s, Command::CommandOrigin o) { s->orderGuardCommand(one, 0, o, vector3::zero); },
         COMMAND_Guard, 1},
        {"capture (salvage capture)", [&](Squadron* s, Command::CommandOrigin o) { s->orderCaptureCommand(one, 0, o); },
         COMMAND_SalCap, 1},
        {"despawn", [](Squadron* s, Command::CommandOrigin o) { s->orderDespawnCommand(0, o); }, COMMAND_Despawn, 0},
        {"lay mines", [](Squadron* s, Command::CommandOrigin o) { s->orderLayMinesCommand({vector3(1, 2, 3)}, 0, o); },
         COMMAND_LayMines, 0},
        {"harvest", [&](Squadron* s, Command::CommandOrigin o) { s->orderResourceCommand(one, 0, o); }, COMMAND_Resource, 1},
        {"waypoints", [](Squadron* s, Command::CommandOrigin o) {
             s->orderWaypointMoveCommand(0, {vector3(1, 0, 0)}, true, 0, false, false, EntID(), o);
         }, COMMAND_WaypointMove, 0},
        {"parade", [&](Squadron* s, Command::CommandOrigin o) { s->orderParadeCommand(targetId, 0, o, 0); }, COMMAND_Parade, 0},
        {"rally parade", [&](Squadron* s, Command::CommandOrigin o) { s->orderRallyParadeCommand(targetId, 0, o); },
         COMMAND_RallyParade, 0},
        {"custom", [&](Squadron* s, Command::CommandOrigin o) { s->orderCustomCommand(targetId, 0, o); }, COMMAND_Custom, 0},
        {"rotate", [](Squadron* s, Command::CommandOrigin o) { s->orderRotateCommand(vector3(0, 0, 1), vector3::zero, 0, o); },
         COMMAND_Rotate, 0},
    };
    for (const Case& c : cases) {
        for (Command::CommandOrigin origin :
             {Command::CO_Order, Command::CO_Internal, Command::CO_Script, Command::CO_SalCap}) {
            // A new squadron for each origin, so that no command from an earlier round can refuse
            // the order or absorb it.
            Squadron* squadron = Spawn(0, vector3(0, 0, -3000));
            SquadronKit::Ears ears;
            c.give(squadron, origin);
            ASSERT_NE(squadron->m_pActiveCommand, nullptr) << c.what;
            EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), c.kind) << c.what << " " << origin;
            EXPECT_EQ(squadron->m_pActiveCommand->getCommandOrigin(), origin) << c.what;
            const std::vector<Heard> given = ears.of(GameEventKind::CommandGiven);
            if (origin == Command::CO_Order) {
                // The whole list is compared, so an event sent twice fails as surely as a missing
                // one.
                EXPECT_EQ(given, (std::vector<Heard>{{GameEventKind::CommandGiven, c.kind, squadron->m_id, 0, c.targets}}))
                    << c.what;
            } else {
                EXPECT_TRUE(given.empty()) << c.what << " " << origin;
            }
            // The next round spawns at the same place, so this ship is taken out first.
            squadron->getLeadShip()->kill();
        }
        // A ship that may not: nothing, no event (the rotate and the de-spawn take any squadron).
        Squadron* unable = Spawn(0, vector3(0, 0, -6000), "UNABLE");
        // Comparing the pointer later shows that the old command itself stayed, which a check of
        // its kind could not tell from a replacement of the same kind.
        Command* before = unable->m_pActiveCommand;
        SquadronKit::Ears ears;
        c.give(unable, Command::CO_Order);
        if (c.kind == COMMAND_Rotate || c.kind == COMMAND_Despawn) {
            EXPECT_EQ(TypeOf(unable->m_pActiveCommand), c.kind);
        } else {
            EXPECT_EQ(unable->m_pActiveCommand, before) << c.what << ": a failed check is silent";
            EXPECT_TRUE(ears.heard.empty()) << c.what;
        }
        unable->getLeadShip()->kill();
    }
}

// Idle, retire, dock: their own results and events.
TEST_F(SquadronOrderTest, IdleRetireAndDock)
{
    struct Case {
        const char* what;
        // Both the command that is stopped and the kind reported in the event depend on this.
        // Stopping a move or an attack reports that kind, while stopping a dock reports 0.
        int before;  // the active command's kind before the stop
        Heard expected;
    };
    const Case cases[] = {
        {"a stop while moving cancels the move", COMMAND_Move, {GameEventKind::CommandCancelled, COMMAND_Move, 0, 0, -1}},
        {"while attacking, the attack", COMMAND_Attack, {GameEventKind::CommandCancelled, COMMAND_Attack, 0, 0, -1}},
        {"while docking, 0", COMMAND_Dock, {GameEventKind::CommandCancelled, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        Squadron* squadron = Spawn(0, vector3(0, 0, 0));
        squadron->setActiveCommand(new KitCommand(static_cast<CommandType>(c.before), squadron));
        Squadron* attacker = Spawn(2, vector3(0, 500, 0));
        // Without an attacker beforehand, the later check that the attackers are forgotten would
        // pass for a squadron that never had one.
        squadron->getLeadShip()->addAttacker(attacker->getLeadShip());
        ASSERT_TRUE(squadron->isBeingAttacked());
        SquadronKit::Ears ears;
        squadron->orderIdleCommand(0, Command::CO_Order);
        EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Idle) << c.what;
        EXPECT_FALSE(squadron->isBeingAttacked()) << c.what << ": the attackers are forgotten";
        // The table cannot know the id of a squadron that is spawned inside the loop, so it is
        // filled in here.
        Heard expected = c.expected;
        expected.squadron = squadron->m_id;
        // Everything heard is compared, not just cancellations: a stop that succeeds sends its
        // cancellation and no GE_CommandGiven besides.
        EXPECT_EQ(ears.heard, std::vector<Heard>{expected}) << c.what;
        squadron->getLeadShip()->kill();
        attacker->getLeadShip()->kill();
    }
    // A stop the active command refuses: GE_CommandGiven with the command that stays.
    Squadron* busy = Spawn(0, vector3(0, 0, 3000));
    // The last argument makes this command refuse to give way. The idle order then has to wait,
    // and the event names the dock that stays, not the idle that was asked for.
    busy->setActiveCommand(new KitCommand(COMMAND_Dock, busy, Command::CO_Order, false));
    SquadronKit::Ears ears;
    busy->orderIdleCommand(0, Command::CO_Order);
    EXPECT_EQ(ears.of(GameEventKind::CommandGiven),
              (std::vector<Heard>{{GameEventKind::CommandGiven, COMMAND_Dock, busy->m_id, 0, 0}}));
    // Emptied so that the next check sees the internal stop alone.
    ears.heard.clear();
    busy->orderIdleCommand(0, Command::CO_Internal);
    EXPECT_TRUE(ears.heard.empty()) << "only orders are told";

    // Retire and dock answer whether they were taken; neither publishes.
    ears.heard.clear();
    Squadron* free = Spawn(0, vector3(0, 3000, 3000));
    EXPECT_TRUE(free->orderRetireCommand(0, Command::CO_Order));
    EXPECT_EQ(TypeOf(free->m_pActiveCommand), COMMAND_Retire);
    EXPECT_TRUE(ears.heard.empty());
    Squadron* carrier = Spawn(0, vector3(3000, 3000, 0));
    // This relies on the refusing dock and the waiting idle left from the steps above. The new
    // dock is turned down and must not push the idle out of its waiting place.
    EXPECT_FALSE(busy->orderDockCommand(carrier->getLeadShip()->getEntID(), 0, Command::CO_Order, false, false, false,
                                        false, -1))
        << "the refusing command is a dock too: the new dock is dropped";
    EXPECT_EQ(TypeOf(busy->m_pFrustratedCommand), COMMAND_Idle) << "the stop still waits";
    Squadron* unable = Spawn(0, vector3(-3000, 0, 0), "UNABLE");
    EXPECT_FALSE(unable->orderRetireCommand(0, Command::CO_Order));
    EXPECT_FALSE(unable->orderDockCommand(carrier->getLeadShip()->getEntID(), 0, Command::CO_Order, false, false, false,
                                          false, -1));
    EXPECT_TRUE(ears.heard.empty());
}

// A move given to a squadron whose running command takes it: no new command; an attack says so
// with GE_Combat 9, whoever gave the move. A passive squadron never hands the move on.
TEST_F(SquadronOrderTest, AMoveTakenByTheRunningCommand)
{
    struct Case {
        const char* what;
        int running;
        uint32_t tactics;
        // What the formation's command answers when asked to take a move. It is set apart from the
        // running command's kind, so that each can vary alone.
        bool takes;
        Command::CommandOrigin origin;
        bool combat;
    };
    const Case cases[] = {
        {"an attack takes it (order)", COMMAND_Attack, 1, true, Command::CO_Order, true},
        {"an attack takes it (script)", COMMAND_Attack, 0, true, Command::CO_Script, true},
        {"another command takes it quietly", COMMAND_Guard, 1, true, Command::CO_Order, false},
        {"a passive squadron gets a move", COMMAND_Attack, 2, true, Command::CO_Order, false},
        {"a formation command that does not take it", COMMAND_Attack, 1, false, Command::CO_Order, false},
    };
    for (const Case& c : cases) {
        Squadron* squadron = Spawn();
        // The tactics sit in the low four bits. Those are cleared and set from the row, and the
        // other flags in the field are kept.
        squadron->m_tactics = (squadron->m_tactics & ~0xFu) | c.tactics;
        auto* running = new KitCommand(static_cast<CommandType>(c.running), squadron);
        squadron->setActiveCommand(running);
        // The move request is answered by the formation's command, so the test puts in one with a
        // fixed answer.
        auto* flight = new SimKit::FixedFormationCommand(FormationCommand::Attack, nullptr);
        flight->m_takesMoveRequests = c.takes;
        squadron->m_formation->setFormationCommand(flight);
        SquadronKit::Ears ears;
        squadron->orderMoveCommand(vector3(700, 0, 0), 0, false, c.origin);
        const bool kept = squadron->m_pActiveCommand == running;
        // Both conditions are needed. The passive row has a formation that would take the move,
        // but tactics 2 keep the request from reaching it, so a new move command replaces the
        // attack. In the last row the formation itself says no, with the same result.
        EXPECT_EQ(kept, c.takes && c.tactics != 2) << c.what;
        if (!kept) {
            EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Move) << c.what;
        }
        const std::vector<Heard> combat = ears.of(GameEventKind::Combat);
        // Keeping the command is not enough for the event: the guard row keeps its command too and
        // stays silent, since the running command is no attack.
        EXPECT_EQ(combat.size(), c.combat ? 1u : 0u) << c.what;
        if (c.combat) {
            EXPECT_EQ(combat[0], (Heard{GameEventKind::Combat, 9, squadron->m_id, 0, 0})) << c.what;
        }
        squadron->getLeadShip()->kill();
    }
    // Without a formation any move request is taken.
    Squadron* bare = Spawn();
    auto* attack = new KitCommand(COMMAND_Attack, bare);
    bare->setActiveCommand(attack);
    // This takes the formation away, so there is no formation command left to ask and the running
    // attack accepts the request itself.
    bare->removeInternals();
    EXPECT_TRUE(attack->handleMoveRequest(vector3::zero));
    // Same squadron and same kind, but this object was never installed, so it must not answer for
    // the squadron.
    EXPECT_FALSE(KitCommand(COMMAND_Attack, bare).handleMoveRequest(vector3::zero)) << "not the active command";
}

// The heading variant gives the move its heading, however the move came; an attack-move for a ship
// that cannot attack is a move.
TEST_F(SquadronOrderTest, MoveVariants)
{
    Squadron* squadron = Spawn();
    // A vector as second argument picks the overload with a heading; the calls in the other tests
    // pass a number there.
    squadron->orderMoveCommand(vector3(100, 0, 0), vector3(1, 0, 0), 0, false, Command::CO_Order);
    auto* move = dynamic_cast<MoveCommand*>(squadron->m_pActiveCommand);
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->m_useHeading);
    EXPECT_EQ(move->m_heading, vector3(1, 0, 0));
    EXPECT_EQ(move->getDestinationDtrm(), vector3(100, 0, 0));
    squadron->orderMoveCommand(vector3(200, 0, 0), vector3(0, 0, -1), 0, true, Command::CO_Order);
    ASSERT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_AttackMove);
    // The kind has been asserted just above, and an attack-move is a MoveCommand too, so the
    // heading can be read through that type.
    EXPECT_EQ(static_cast<MoveCommand*>(squadron->m_pActiveCommand)->m_heading, vector3(0, 0, -1));

    auto* noAttack = SquadronKit::AbleType("NOATTACK");
    // Without this entry the type has no attack. The attack-move order below is then not refused
    // but carried out as a plain move.
    noAttack->commandData[COMMAND_Attack].reset();
    Squadron* mover = SquadronKit::Spawn("NOATTACK", 0, vector3(0, 0, 2000));
    mover->orderMoveCommand(vector3(100, 0, 0), 0, true, Command::CO_Order);
    EXPECT_EQ(TypeOf(mover->m_pActiveCommand), COMMAND_Move);
    // The third argument is the sub-destination. This type does not qualify for one, so the order
    // is still accepted and the value is left unused.
    mover->orderMoveToEntCommand(squadron->getLeadShip()->getEntID(), vector3(5, 0, 0), vector3(9, 9, 9), 0,
                                 Command::CO_Order);
    auto* toEnt = dynamic_cast<MoveToEntCommand*>(mover->m_pActiveCommand);
    ASSERT_NE(toEnt, nullptr);
    EXPECT_FALSE(toEnt->m_useSubDestination) << "only a type whose move switches abilities off takes it";
}

// A rotate order works for a squadron without a lead ship; its command finishes at once.
TEST_F(SquadronOrderTest, ARotateWithoutALeadShip)
{
    Squadron* squadron = Spawn();
    // The squadron loses its lead ship but remains an object that can be given orders, which is
    // the state this test needs.
    squadron->removeInternals();
    squadron->orderRotateCommand(vector3(0, 0, 1), vector3(5, 5, 5), 0, Command::CO_Order);
    auto* rotate = dynamic_cast<RotateCommand*>(squadron->m_pActiveCommand);
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->m_direction, vector3(0, 0, 1));
    EXPECT_EQ(rotate->m_origin, vector3(5, 5, 5));
    // False from update means the command is finished, so the first step already ends it.
    EXPECT_FALSE(rotate->update(0.05f));
}

// Capture: nothing for an empty selection or without a lead ship; a salvage capture for a ship
// that may; else a capture of the first object, told with its ship.
TEST_F(SquadronOrderTest, CaptureOrders)
{
    Squadron* prize = Spawn(2, vector3(3000, 0, 0));
    Selection targets(SelectionFlagMask(2));
    targets.push_back(prize->getLeadShip());
    Squadron* able = Spawn(0, vector3(0, 0, 0));
    SquadronKit::Ears ears;
    Command* before = able->m_pActiveCommand;
    // A default selection holds nothing. The order must leave the active command in place and
    // publish no event, even though this ship could capture.
    able->orderCaptureCommand(Selection(), 0, Command::CO_Order);
    EXPECT_EQ(able->m_pActiveCommand, before) << "an empty selection: nothing";
    EXPECT_TRUE(ears.heard.empty());

    auto* capturer = SquadronKit::AbleType("CAPTURER");
    // With salvage capture removed, the order falls back to the plain capture. The salvage path is
    // covered by the row "capture (salvage capture)" in the table of entry points.
    capturer->commandData[COMMAND_SalCap].reset();
    Squadron* plain = SquadronKit::Spawn("CAPTURER", 0, vector3(0, 0, 3000));
    plain->orderCaptureCommand(targets, 0, Command::CO_Order);
    auto* capture = dynamic_cast<CaptureCommand*>(plain->m_pActiveCommand);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->m_Target, prize->getLeadShip()->getEntID());
    // The ears have listened since before the empty order, so this also confirms that the two
    // orders together published a single GE_CommandGiven, with one target.
    EXPECT_EQ(ears.of(GameEventKind::CommandGiven),
              (std::vector<Heard>{{GameEventKind::CommandGiven, COMMAND_Capture, plain->m_id, 0, 1}}));
}

// Launch: only for a squadron docked at that very carrier; the launch is told for every origin,
// its target the carrier only for an accepted order.
TEST_F(SquadronOrderTest, LaunchOrders)
{
    Squadron* carrier = Spawn(0, vector3(0, 0, 0));
    Squadron* other = Spawn(0, vector3(3000, 0, 0));
    const EntID carrierId = carrier->getLeadShip()->getEntID();
    struct Case {
        const char* what;
        int docking;  // 0 not docked, 1 docked here, 2 docked at the other, 3 still docking here
        Command::CommandOrigin origin;
        bool result;
        int targets;  // -1: no event
    };
    // Launch differs from the other entry points: an internal or a script launch is published too,
    // but with 0 targets, where the others would stay silent. The refused rows publish nothing at
    // all.
    const Case cases[] = {
        {"not docked", 0, Command::CO_Order, false, -1},
        {"docked at another carrier", 2, Command::CO_Order, false, -1},
        {"not yet docked", 3, Command::CO_Order, false, -1},
        {"docked here, an order", 1, Command::CO_Order, true, 1},
        {"docked here, internal", 1, Command::CO_Internal, true, 0},
        {"docked here, a script", 1, Command::CO_Script, true, 0},
    };
    float z = 1000.0f;
    for (const Case& c : cases) {
        Squadron* fighter = Spawn(0, vector3(0, 0, z));
        // Each fighter starts 500 units further out, from 1000 to 3500, so that no two are spawned
        // in the same place.
        z += 500.0f;
        // The fighter is put into the docked state at once, without flying there. Case 3 below
        // just installs the dock command, so that fighter is still on its way when the launch is
        // ordered.
        if (c.docking == 1 || c.docking == 2)
            fighter->instantDockWith(c.docking == 1 ? carrierId : other->getLeadShip()->getEntID(), false, false, false,
                                     false);
        if (c.docking == 3)
            fighter->setActiveCommand(
                new DockCommand(fighter, carrierId, false, Command::CO_Order, false, false, false, -1));
        SquadronKit::Ears ears;
        EXPECT_EQ(fighter->orderLaunchCommand(carrierId, 0, c.origin, false, 0.0f), c.result) << c.what;
        const std::vector<Heard> given = ears.of(GameEventKind::CommandGiven);
        if (c.targets < 0) {
            EXPECT_TRUE(given.empty()) << c.what;
        } else {
            EXPECT_EQ(given, (std::vector<Heard>{{GameEventKind::CommandGiven, COMMAND_Launch, fighter->m_id, 0, c.targets}}))
                << c.what;
            EXPECT_EQ(TypeOf(fighter->m_pActiveCommand), COMMAND_Launch) << c.what;
        }
    }
}

// Retaliation targets by level (tactics → level through the table): level 0 what is in range and
// the attackers, 1 the attackers of the ship and of its friends in range, 2 its own attackers, any
// other nothing. Objects a friend is capturing or that are cinematic are never targets.
TEST_F(SquadronOrderTest, RetaliationTargetsByLevel)
{
    // The friend, the enemy and the cinematic ship are 500 units away, while the two attackers are
    // 20000 away and out of range. The attackers can therefore turn up only through the lists of
    // who attacks whom.
    Squadron* self = Spawn(0, vector3(0, 0, 0));
    Squadron* friendNear = Spawn(1, vector3(500, 0, 0));
    Squadron* enemyNear = Spawn(2, vector3(0, 500, 0));
    Squadron* attackerOfSelf = Spawn(2, vector3(0, 0, 20000));
    Squadron* attackerOfFriend = Spawn(2, vector3(0, 20000, 0));
    Squadron* cinematic = Spawn(2, vector3(-500, 0, 0));
    // This enemy is in range and visible like the other one, so nothing but the cinematic flag
    // keeps it out of the results.
    cinematic->getLeadShip()->setNISShip(true);
    // Only what player 0 sees may be attacked.
    for (Squadron* s : {self, friendNear, enemyNear, cinematic, attackerOfSelf, attackerOfFriend})
        s->getLeadShip()->getVisibility().inherentlyVisible(0, VisFull);
    self->getLeadShip()->addAttacker(attackerOfSelf->getLeadShip());
    friendNear->getLeadShip()->addAttacker(attackerOfFriend->getLeadShip());
    // The ids are sorted because the order in which targets are collected is not part of what is
    // checked.
    const auto ids = [](const Selection& s) {
        std::vector<uint32_t> out;
        for (const Ent* e : s)
            out.push_back(e->getID());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto sorted = [](std::vector<uint32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const uint32_t enemy = enemyNear->getLeadShip()->getID();
    const uint32_t ofSelf = attackerOfSelf->getLeadShip()->getID();
    const uint32_t ofFriend = attackerOfFriend->getLeadShip()->getID();
    struct Case {
        int32_t level;
        std::vector<uint32_t> expected;
    };
    // At level 0 the friend's attacker is missing, because it is out of range and attacks somebody
    // else. At level 1 the nearby enemy drops out, because it attacks nobody, and the friend's
    // attacker comes in. Level 2 leaves the squadron's own attacker, and level 3 nothing.
    const Case cases[] = {{0, sorted({enemy, ofSelf})}, {1, sorted({ofSelf, ofFriend})}, {2, {ofSelf}}, {3, {}}};
    for (const Case& c : cases) {
        // The level is changed for one and the same tactics value, so the differences between rows
        // come from the level alone.
        setRetaliationLevelFor(DEFENSIVE, c.level);
        Selection out(SelectionFlagMask(2));
        self->getRetaliationTargets(out, DEFENSIVE);
        EXPECT_EQ(ids(out), c.expected) << "level " << c.level;
    }
    // The loop has overwritten the level for DEFENSIVE; without this reset the check below would
    // read 3 and not the default of 1.
    resetRetaliationLevels();
    EXPECT_EQ(getRetaliationLevelFor(AGGRESSIVE), 0);
    EXPECT_EQ(getRetaliationLevelFor(DEFENSIVE), 1);
    EXPECT_EQ(getRetaliationLevelFor(PASSIVE), 3) << "passive retaliates against nothing";
    // Without an active command, nothing.
    self->setActiveCommand(nullptr);
    Selection none(SelectionFlagMask(2));
    // With AGGRESSIVE at level 0 and enemies still in place, targets would be found if the
    // squadron had an active command.
    self->getRetaliationTargets(none, AGGRESSIVE);
    EXPECT_TRUE(none.empty());
}

// What retaliation rejects for an owner: cinematic ships and bit 10; ships a friend captures, or
// salvage-captures while the ship is being salvage-captured; ships forming a gate with a friend.
TEST_F(SquadronOrderTest, BadRetaliationTargets)
{
    Player* owner = universe->getPlayer(0);
    Squadron* plain = Spawn(2, vector3(0, 0, 0));
    Squadron* gated = Spawn(2, vector3(1500, 0, 0));
    Squadron* gatePartner = Spawn(1, vector3(2000, 0, 0));
    // The plain ship passes first, so the rejection after the cinematic flag is set can come from
    // nothing else.
    EXPECT_FALSE(Squadron::badRetaliationTarget(plain->getLeadShip(), owner));
    EXPECT_FALSE(Squadron::badRetaliationTarget(plain->getLeadShip(), nullptr)) << "no owner rejects nothing";
    plain->getLeadShip()->setNISShip(true);
    EXPECT_TRUE(Squadron::badRetaliationTarget(plain->getLeadShip(), owner));
    // The gated ship belongs to player 2 and its partner to player 1. Seen from player 0 the
    // partner is a friend, so the ship is spared; seen from player 2 it is not, so the answer
    // depends on the owner passed in.
    gated->setActiveCommand(new FormHyperspaceGateCommand(gatePartner, gated, Command::CO_Order));
    EXPECT_TRUE(Squadron::badRetaliationTarget(gated->getLeadShip(), owner)) << "its gate partner is a friend";
    EXPECT_FALSE(Squadron::badRetaliationTarget(gated->getLeadShip(), universe->getPlayer(2)))
        << "not a friend of player 2's";
}

// Home: recorded (for player 0 only under the story rules), flown to beyond 100 units, at most the
// type's reach at a time, with the home heading.
TEST_F(SquadronOrderTest, HomeAndTheReturnToIt)
{
    auto* type = SquadronKit::AbleType("HOMER");
    type->autoHomeDistance = 300.0f;
    type->autoHomeDelay = 4.0f;
    Squadron* squadron = SquadronKit::Spawn("HOMER", 0, vector3(0, 0, 0));
    EXPECT_FALSE(squadron->shouldMoveToHome()) << "no home";
    squadron->setLastHomeLoc(vector3(0, 0, 0), vector3(1, 0, 0));
    EXPECT_TRUE(squadron->m_lastHomeSet);
    struct Case {
        vector3 at;
        bool should;
    };
    // The limit is exclusive: at exactly 100 units the squadron stays where it is, and at 101 it
    // goes.
    const Case cases[] = {{vector3(99, 0, 0), false}, {vector3(100, 0, 0), false}, {vector3(101, 0, 0), true}};
    for (const Case& c : cases) {
        squadron->getLeadShip()->setTransform(c.at, matrix3::ident);
        EXPECT_EQ(squadron->shouldMoveToHome(), c.should) << c.at.x;
    }
    EXPECT_EQ(squadron->getHomingDelay(), 4.0f);
    // Home is at the origin and the type's reach is 300, so from x = 1000 the first leg ends at
    // 700 and not at home.
    squadron->getLeadShip()->setTransform(vector3(1000, 0, 0), matrix3::ident);
    ASSERT_TRUE(squadron->doMoveToHome());
    const FormationTargetInfo* flying = squadron->m_formation->getFlightTarget();
    ASSERT_NE(flying, nullptr);
    const vector3 goal = flying->getDynamicPoint().getPosition();
    EXPECT_NEAR(goal.x, 700.0f, 1e-3f) << "300 units toward home";
    EXPECT_EQ(goal.y, 0.0f);
    EXPECT_EQ(goal.z, 0.0f);
    EXPECT_TRUE(flying->getMatchGoalHeading());
    // The home heading (1, 0, 0): right = (0, 0, 1) ... rows right, up, heading.
    const matrix3& frame = flying->getDynamicPoint().m_orientation;
    EXPECT_EQ(frame.GetRow(2), vector3(1, 0, 0));
    EXPECT_EQ(frame.GetRow(0), vector3(0, 0, 1));
    EXPECT_EQ(frame.GetRow(1), vector3(0, 1, 0));
    // A home object is followed with the home offset.
    Squadron* base = Spawn(0, vector3(5000, 0, 0));
    // The ship is still at x = 1000, yet the goal is the object's 5000 plus the offset of 50. The
    // reach of 300 that shortened the flight to a point does not shorten this one.
    squadron->setLastHomeEnt(base->getLeadShip()->getEntID(), vector3(50, 0, 0));
    ASSERT_TRUE(squadron->doMoveToHome());
    EXPECT_EQ(squadron->m_formation->getFlightTarget()->getDynamicPoint().getPosition(), vector3(5050, 0, 0));
    squadron->clearLastHome();
    EXPECT_FALSE(squadron->doMoveToHome());
}

// Under the story rules only player 0's squadrons record a home and home.
TEST(SquadronHomeRulesTest, UnderTheStoryRulesOnlyPlayerZeroHomes)
{
    // The test builds its own world, with a second argument that the fixture's world does not
    // pass, and is therefore a plain TEST.
    SimKit::World world(3, 0);
    auto* type = SquadronKit::AbleType("HOMER");
    type->autoHomeDistance = 300.0f;
    type->autoHomeDelay = 4.0f;
    for (int32_t player : {0, 1, 2}) {
        Squadron* squadron = SquadronKit::Spawn("HOMER", player, vector3(static_cast<float>(player) * 1000.0f, 0, 0));
        // Home lies at least 5000 units from every starting point, far beyond the limit of 100.
        // Where shouldMoveToHome says no, the missing home is the reason and not the distance.
        squadron->setLastHomeLoc(vector3(0, 5000, 0), vector3(0, 0, 1));
        EXPECT_EQ(squadron->m_lastHomeSet, player == 0) << player;
        // A delay of -1 stands for a squadron that does not home, even though its type sets 4
        // seconds.
        EXPECT_EQ(squadron->getHomingDelay(), player == 0 ? 4.0f : -1.0f) << player;
        EXPECT_EQ(squadron->shouldMoveToHome(), player == 0) << player;
    }
}

// The order feedback: the last queued entry; else the running command's as the interface builds
// it; an idle squadron on its way home names its home point.
TEST_F(SquadronOrderTest, OrderFeedback)
{
    Squadron* squadron = Spawn();
    OrderFeedbackInfo info;
    // Two entries with different kinds and points show which end of the queue is read: the later
    // one wins.
    squadron->m_orderFeedback.emplace_back(1u, squadron, vector3(1, 2, 3));
    squadron->m_orderFeedback.emplace_back(2u, squadron, vector3(4, 5, 6));
    squadron->GetUIFeedback(info);
    EXPECT_EQ(info.kind, 2u);
    EXPECT_EQ(info.point, vector3(4, 5, 6));
    squadron->m_orderFeedback.clear();
    squadron->GetUIFeedback(info);
    // The same info object still held kind 2 from the call before, so this also shows that old
    // contents are cleared when there is nothing to report.
    EXPECT_EQ(info.kind, 0u) << "no interface: nothing built";
    // A squadron that was just spawned and given no order is idle, which is what this cast relies
    // on.
    auto* idle = static_cast<IdleCommand*>(squadron->m_pActiveCommand);
    idle->m_State = IdleCommand::ReturningHome;
    // Both the returning state and a flight target are set up: the state says that the squadron is
    // going home, and the formation's target supplies the point.
    squadron->m_formation->flyTo(FlyToPoint(vector3(7, 8, 9)));
    squadron->GetUIFeedback(info);
    EXPECT_EQ(info.kind, 1u) << "going home to a point";
    EXPECT_EQ(info.squadron, squadron);
    EXPECT_EQ(info.point, vector3(7, 8, 9));
    // The idle squadron is still returning home here, so a result of 100 shows that the
    // interface's answer takes precedence over the home point. Adding 100 sets the hook's result
    // apart from the kinds 0 and 1 seen above.
    SimHooks::interface().feedbackFromCommand = [](const Command* command, OrderFeedbackInfo& out) {
        out.kind = static_cast<uint32_t>(command->getCommandType()) + 100u;
    };
    squadron->GetUIFeedback(info);
    EXPECT_EQ(info.kind, 100u) << "what the interface built";
    // The hook is shared by the whole program and would otherwise stay installed for later tests.
    SimHooks::interface().feedbackFromCommand = nullptr;
    squadron->setActiveCommand(nullptr);
    // With no command and an empty queue there is nothing to describe, so the kind goes back to 0.
    squadron->GetUIFeedback(info);
    EXPECT_EQ(info.kind, 0u);
}

}  // namespace
