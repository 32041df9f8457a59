// Squadrons: the four command slots and their rules, the tick's staggered checks, spotting, the
// world-bounds return, tactics and stance, sleeping, strike-group membership, batches and the
// not-avoid list, the forwarding queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::CallRecorder;
using SimKit::KitCommand;
using SquadronKit::Heard;
using SquadronKit::TypeOf;

constexpr float kTick = 0.05f;

class SquadronTest : public ::testing::Test {
protected:
    SquadronTest() { SquadronKit::AbleType("ABLE"); }
    // A squadron of a type others can parade round.
    Squadron* SpawnHost(const vector3& at)
    {
        SimKit::paradeHost(SquadronKit::AbleType("HOST"));
        return SquadronKit::Spawn("HOST", 0, at);
    }
    Squadron* Spawn(int32_t player = 0, const vector3& at = vector3::zero) { return SquadronKit::Spawn("ABLE", player, at); }

    SimKit::World world{3};
};

// A slot's content in a case: none (kind -1), or a kit command of that kind that yields or not.
struct SlotSpec {
    int kind = -1;
    bool yields = true;
};

KitCommand* Make(const SlotSpec& spec, Squadron* squadron, const char* tag, std::vector<std::string>* log,
                 Command::CommandOrigin origin = Command::CO_Internal)
{
    if (spec.kind < 0)
        return nullptr;
    auto* command = new KitCommand(static_cast<CommandType>(spec.kind), squadron, origin, spec.yields);
    command->m_tag = tag;
    command->m_log = log;
    return command;
}

// addCommand: the slots before, the command offered (its kind, origin, latency) → the result, the
// slots after and what happened to the commands, in order.
TEST_F(SquadronTest, AddCommandFollowsTheSlotRules)
{
    struct Case {
        const char* what;
        SlotSpec active, inactive, frustrated, latent;
        int kind;
        Command::CommandOrigin origin;
        bool latentOffered;
        bool offeredYields;
        bool result;
        // Slots after: "active", "inactive", "frustrated", "latent" hold the tag of the command there
        // ("new" for the one offered) or "".
        const char* activeAfter;
        const char* inactiveAfter;
        const char* frustratedAfter;
        const char* latentAfter;
        std::vector<std::string> log;
    };
    const SlotSpec none;
    const SlotSpec move{COMMAND_Move, true}, dockRefusing{COMMAND_Dock, false}, harvest{COMMAND_Resource, true},
        attackParked{COMMAND_Attack, true}, waiting{COMMAND_Guard, true}, latentYields{COMMAND_Custom, true},
        latentRefuses{COMMAND_Custom, false};
    const Case cases[] = {
        {"an empty squadron takes it", none, none, none, none, COMMAND_Attack, Command::CO_Order, false, true, true,
         "new", "", "", "", {}},
        {"a yielding command is cleaned up, told and deleted", move, none, none, none, COMMAND_Attack,
         Command::CO_Order, false, true, true, "new", "", "", "",
         {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted"}},
        {"the same type as a refusing command is dropped", dockRefusing, none, none, none, COMMAND_Dock,
         Command::CO_Order, false, true, false, "active", "", "", "", {"new:deleted"}},
        {"another type waits as the frustrated command", dockRefusing, none, none, none, COMMAND_Move,
         Command::CO_Order, false, true, false, "active", "", "new", "", {}},
        {"and replaces one that waited before", dockRefusing, none, waiting, none, COMMAND_Move, Command::CO_Order,
         false, true, false, "active", "", "new", "", {"frustrated:deleted"}},
        {"an accepted command drops the frustrated one without a call", move, none, waiting, none, COMMAND_Attack,
         Command::CO_Order, false, true, true, "new", "", "", "",
         {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted", "frustrated:deleted"}},
        {"an internal command of another type keeps the parked one", move, harvest, none, none, COMMAND_Attack,
         Command::CO_Internal, false, true, true, "new", "inactive", "", "",
         {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted"}},
        {"so does a salvage-capture one", move, harvest, none, none, COMMAND_Attack, Command::CO_SalCap, false, true,
         true, "new", "inactive", "", "", {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted"}},
        {"an order drops the parked one", move, harvest, none, none, COMMAND_Attack, Command::CO_Order, false, true,
         true, "new", "", "", "",
         {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted", "inactive:cleanUp", "inactive:deleted"}},
        {"so does a script", move, harvest, none, none, COMMAND_Attack, Command::CO_Script, false, true, true, "new", "",
         "", "", {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted", "inactive:cleanUp", "inactive:deleted"}},
        {"an internal command of the parked one's type drops it", move, attackParked, none, none, COMMAND_Attack,
         Command::CO_Internal, false, true, true, "new", "", "", "",
         {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted", "inactive:cleanUp", "inactive:deleted"}},
        {"a latent command goes beside the active one", dockRefusing, harvest, waiting, none, COMMAND_Custom,
         Command::CO_Order, true, true, true, "active", "inactive", "frustrated", "new", {}},
        {"and replaces a latent one that yields", move, none, none, latentYields, COMMAND_Custom, Command::CO_Order,
         true, true, true, "active", "", "", "new", {"latent:cleanUp", "latent:deleted"}},
        {"but not one that refuses", move, none, none, latentRefuses, COMMAND_Custom, Command::CO_Order, true, true,
         false, "active", "", "", "latent", {"new:deleted"}},
    };
    for (const Case& c : cases) {
        Squadron* squadron = Spawn();
        std::vector<std::string> log;
        squadron->setActiveCommand(Make(c.active, squadron, "active", &log));
        squadron->setInactiveCommand(Make(c.inactive, squadron, "inactive", &log));
        squadron->m_pFrustratedCommand = Make(c.frustrated, squadron, "frustrated", &log);
        KitCommand* latent = Make(c.latent, squadron, "latent", &log);
        if (latent != nullptr)
            latent->m_latent = true;
        squadron->m_pLatentCommand = latent;
        const auto tagOf = [](const Command* command) {
            return command != nullptr ? static_cast<const KitCommand*>(command)->m_tag : std::string();
        };
        const std::string before[4] = {tagOf(squadron->m_pActiveCommand), tagOf(squadron->m_pInactiveCommand),
                                       tagOf(squadron->m_pFrustratedCommand), tagOf(squadron->m_pLatentCommand)};
        (void)before;
        auto* offered = new KitCommand(static_cast<CommandType>(c.kind), squadron, c.origin, c.offeredYields);
        offered->m_tag = "new";
        offered->m_log = &log;
        offered->m_latent = c.latentOffered;
        EXPECT_EQ(squadron->addCommand(offered), c.result) << c.what;
        EXPECT_EQ(tagOf(squadron->m_pActiveCommand), c.activeAfter) << c.what;
        EXPECT_EQ(tagOf(squadron->m_pInactiveCommand), c.inactiveAfter) << c.what;
        EXPECT_EQ(tagOf(squadron->m_pFrustratedCommand), c.frustratedAfter) << c.what;
        EXPECT_EQ(tagOf(squadron->m_pLatentCommand), c.latentAfter) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
        // The commands still in slots are not reported gone.
        for (Command** slot : {&squadron->m_pActiveCommand, &squadron->m_pInactiveCommand,
                               &squadron->m_pFrustratedCommand, &squadron->m_pLatentCommand}) {
            if (*slot != nullptr)
                static_cast<KitCommand*>(*slot)->m_log = nullptr;
        }
    }
}

// A squadron's exact extents are its ship's model box in the ship's own space: the same wherever
// the ship is (group layouts add them to stations around the squadrons' positions), centred on the
// box's centre (here (0, 2, -3), half extents (20, 10, 40)).
TEST_F(SquadronTest, ExactExtentsAreInTheShipsOwnSpace)
{
    ShipStatic* type = SquadronKit::AbleType("OFFCENTRE");
    type->model->hierarchy->getRoot()->box = Collision::OBB(vector3(-20.0f, -8.0f, -43.0f), vector3(20.0f, 12.0f, 37.0f));
    for (const vector3& at : {vector3::zero, vector3(25000.0f, 0.0f, -800.0f), vector3(-3000.0f, 500.0f, 9000.0f)}) {
        SCOPED_TRACE(at.x);
        Squadron* squadron = SquadronKit::Spawn("OFFCENTRE", 0, at);
        vector3 min, max;
        ASSERT_TRUE(squadron->getExactExtents(min, max));
        EXPECT_EQ(min, vector3(-20.0f, -8.0f, -43.0f));
        EXPECT_EQ(max, vector3(20.0f, 12.0f, 37.0f));
    }
}

// A command given with a waypoint path in the same frame is kept by the path, not installed.
TEST_F(SquadronTest, AWaypointPathKeepsTheCommandGivenWithIt)
{
    Squadron* squadron = Spawn();
    auto* path = new WaypointMoveCommand(squadron, {vector3(100, 0, 0), vector3(200, 0, 0)}, true, 0, false, false,
                                         EntID(), Command::CO_Order);
    ASSERT_TRUE(squadron->addCommand(path));
    auto* last = new KitCommand(COMMAND_Guard, squadron, Command::CO_Order);
    EXPECT_TRUE(squadron->addCommand(last)) << "kept by the path";
    EXPECT_EQ(squadron->m_pActiveCommand, path);
    EXPECT_EQ(path->getFinalCommand(), last);
    EXPECT_EQ(squadron->m_pFrustratedCommand, nullptr);
    // Only one: the next replaces the path.
    auto* next = new KitCommand(COMMAND_Attack, squadron, Command::CO_Order);
    EXPECT_TRUE(squadron->addCommand(next));
    EXPECT_EQ(squadron->m_pActiveCommand, next);
}

// updateCommand: the frustrated command is offered first; a command that finishes publishes its
// completion and gives way (to the frustrated command, the parked one, or a new idle command in
// the same tick); one that parked itself goes.
TEST_F(SquadronTest, UpdateCommandInstallsWaitingCommandsAndReplacesFinishedOnes)
{
    struct Case {
        const char* what;
        SlotSpec active;
        int activeEnds;  // on this update (-1 never)
        SlotSpec inactive, frustrated;
        int activeAfter;
        const char* activeTagAfter;
        bool givenPublished;
        bool completePublished;
        std::vector<std::string> log;
    };
    const SlotSpec none, dockYields{COMMAND_Dock, true}, dockRefuses{COMMAND_Dock, false},
        parked{COMMAND_Resource, true}, waiting{COMMAND_Move, true};
    const Case cases[] = {
        {"a waiting command goes in once the active one yields", dockYields, -1, none, waiting, COMMAND_Move,
         "frustrated", true, false, {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted"}},
        {"it keeps waiting while refused", dockRefuses, -1, none, waiting, COMMAND_Dock, "active", false, false, {}},
        {"a finished command with a waiting one: that one, the parked one goes", dockRefuses, 1, parked, waiting,
         COMMAND_Move, "frustrated", false, true,
         {"active:cleanUp", "active:deleted", "inactive:cleanUp", "inactive:deleted"}},
        {"a finished command with a parked one: the parked one", dockRefuses, 1, parked, none, COMMAND_Resource,
         "inactive", false, true, {"active:cleanUp", "active:deleted"}},
        {"a finished command alone: idle at once", dockYields, 1, none, none, COMMAND_Idle, "", false, true,
         {"active:cleanUp", "active:itsNotYouItsMe", "active:deleted"}},
        {"no active command: the parked one", none, -1, parked, none, COMMAND_Resource, "inactive", false, false, {}},
        {"nothing at all: idle", none, -1, none, none, COMMAND_Idle, "", false, false, {}},
    };
    for (const Case& c : cases) {
        Squadron* squadron = Spawn();
        std::vector<std::string> log;
        KitCommand* active = Make(c.active, squadron, "active", &log);
        if (active != nullptr)
            active->m_endOnUpdate = c.activeEnds;
        squadron->setActiveCommand(active);
        squadron->setInactiveCommand(Make(c.inactive, squadron, "inactive", &log));
        squadron->m_pFrustratedCommand = Make(c.frustrated, squadron, "frustrated", &log);
        SquadronKit::Ears ears;
        squadron->updateCommand(kTick);
        ASSERT_NE(squadron->m_pActiveCommand, nullptr) << c.what;
        EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), c.activeAfter) << c.what;
        if (c.activeTagAfter[0] != '\0') {
            EXPECT_EQ(static_cast<KitCommand*>(squadron->m_pActiveCommand)->m_tag, c.activeTagAfter) << c.what;
        }
        EXPECT_EQ(ears.of(GameEventKind::CommandGiven).size(), c.givenPublished ? 1u : 0u) << c.what;
        const std::vector<Heard> completed = ears.of(GameEventKind::CommandCompelete);
        ASSERT_EQ(completed.size(), c.completePublished ? 1u : 0u) << c.what;
        if (c.completePublished) {
            EXPECT_EQ(completed[0].value, c.active.kind) << c.what;
        }
        EXPECT_EQ(log, c.log) << c.what;
        for (Command* left : {squadron->m_pActiveCommand, squadron->m_pInactiveCommand, squadron->m_pFrustratedCommand}) {
            if (auto* kit = dynamic_cast<KitCommand*>(left))
                kit->m_log = nullptr;
        }
    }
}

// A command that parks itself in its update and finishes is deleted; a latent one that finishes is
// cleaned up and deleted; the active one runs after the latent one.
TEST_F(SquadronTest, ParkedFinishedCommandsAndLatentCommandsGo)
{
    struct Parking : KitCommand {
        explicit Parking(Squadron* s) : KitCommand(COMMAND_Resource, s) {}
        bool update(float) override
        {
            m_pSquadron->makeCurrentCommandInactive();
            return false;
        }
    };
    Squadron* squadron = Spawn();
    std::vector<std::string> log;
    auto* parking = new Parking(squadron);
    parking->m_tag = "parking";
    parking->m_log = &log;
    squadron->setActiveCommand(parking);
    squadron->setInactiveCommand(nullptr);
    squadron->updateCommand(kTick);
    EXPECT_EQ(squadron->m_pInactiveCommand, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"parking:deleted"}));

    log.clear();
    auto* latent = new KitCommand(COMMAND_Custom, squadron, Command::CO_Order, true, 1);
    latent->m_latent = true;
    latent->m_tag = "latent";
    latent->m_log = &log;
    ASSERT_TRUE(squadron->addCommand(latent));
    squadron->updateCommand(kTick);
    EXPECT_EQ(squadron->m_pLatentCommand, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"latent:cleanUp", "latent:deleted"}));
}

// Two refused commands in one tick: the second waits, and it is installed (with GE_CommandGiven)
// in the tick its way is free.
TEST_F(SquadronTest, TheLastRefusedCommandOfATickWaitsAndGoesInWhenFree)
{
    Squadron* squadron = Spawn();
    auto* docked = new KitCommand(COMMAND_Dock, squadron, Command::CO_Order, false);
    squadron->setActiveCommand(docked);
    SquadronKit::Ears ears;
    Squadron* host = SpawnHost(vector3(500, 0, 0));
    squadron->orderMoveCommand(vector3(100, 0, 0), 0, false, Command::CO_Order);
    EXPECT_EQ(TypeOf(squadron->m_pFrustratedCommand), COMMAND_Move);
    squadron->orderRallyParadeCommand(host->getLeadShip()->getEntID(), 0, Command::CO_Order);
    EXPECT_EQ(TypeOf(squadron->m_pFrustratedCommand), COMMAND_RallyParade);
    EXPECT_TRUE(ears.of(GameEventKind::CommandGiven).empty()) << "nothing was installed";
    world.tick();
    EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Dock) << "still refused";
    docked->m_interruptible = true;
    world.tick();
    EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_RallyParade);
    EXPECT_EQ(squadron->m_pFrustratedCommand, nullptr);
    const std::vector<Heard> given = ears.of(GameEventKind::CommandGiven);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0], (Heard{GameEventKind::CommandGiven, COMMAND_RallyParade, squadron->m_id, 0, 0}));
}

// The slot helpers: swapping, parking with a replacement, resuming, removing, killing, cleaning.
TEST_F(SquadronTest, ParkingResumingAndKillingCommands)
{
    Squadron* squadron = Spawn();
    std::vector<std::string> log;
    const auto kit = [&](CommandType kind, const char* tag) {
        auto* command = new KitCommand(kind, squadron);
        command->m_tag = tag;
        command->m_log = &log;
        return command;
    };
    squadron->setActiveCommand(kit(COMMAND_Resource, "harvest"));
    squadron->setInactiveCommand(nullptr);
    squadron->makeCurrentCommandInactive(kit(COMMAND_Dock, "dock"));
    EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Dock);
    EXPECT_EQ(TypeOf(squadron->m_pInactiveCommand), COMMAND_Resource);
    EXPECT_EQ(squadron->tryToGetCommand(COMMAND_Resource), squadron->m_pInactiveCommand);
    EXPECT_EQ(squadron->tryToGetCommand(COMMAND_Dock), squadron->m_pActiveCommand);
    squadron->m_pFrustratedCommand = kit(COMMAND_Move, "waiting");
    EXPECT_EQ(squadron->tryToGetCommand(COMMAND_Move), nullptr) << "the frustrated slot is not searched";
    squadron->makeCurrentCommandInactive(kit(COMMAND_Guard, "guard"));
    EXPECT_EQ(log, (std::vector<std::string>{"harvest:cleanUp", "harvest:itsNotYouItsMe", "harvest:deleted"}));
    log.clear();
    squadron->resumeInactiveCommand();
    EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Dock);
    EXPECT_EQ(squadron->m_pInactiveCommand, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"guard:cleanUp", "guard:itsNotYouItsMe", "guard:deleted"}));
    log.clear();
    squadron->makeCurrentCommandInactive();
    EXPECT_EQ(squadron->m_pActiveCommand, nullptr);
    EXPECT_EQ(TypeOf(squadron->m_pInactiveCommand), COMMAND_Dock);
    squadron->removeInactiveCommand();
    EXPECT_EQ(log, (std::vector<std::string>{"dock:cleanUp", "dock:deleted"}));
    log.clear();
    squadron->setActiveCommand(kit(COMMAND_Attack, "attack"));
    squadron->setInactiveCommand(kit(COMMAND_Resource, "parked"));
    squadron->m_pLatentCommand = kit(COMMAND_Custom, "latent");
    squadron->killAllCommands();
    EXPECT_EQ(log, (std::vector<std::string>{"attack:emergency", "attack:cleanUp", "parked:emergency", "parked:cleanUp",
                                             "latent:emergency", "latent:cleanUp", "attack:deleted", "parked:deleted",
                                             "latent:deleted", "waiting:deleted"}));
    for (Command* slot : {squadron->m_pActiveCommand, squadron->m_pInactiveCommand, squadron->m_pFrustratedCommand,
                          squadron->m_pLatentCommand})
        EXPECT_EQ(slot, nullptr);
    log.clear();
    squadron->setActiveCommand(kit(COMMAND_Attack, "a"));
    squadron->m_pFrustratedCommand = kit(COMMAND_Move, "f");
    squadron->cleanUpSquadron();
    EXPECT_EQ(log, (std::vector<std::string>{"a:cleanUp", "f:cleanUp", "a:deleted", "f:deleted"}));
}

// The staggered checks: with the frame count f, a squadron checks the world bounds when
// (f XOR id) & 31 is 0 and the hyperspace availability when (f + id) & 31 is 0. Both squadrons sit
// outside the world after having been inside, so each bounds check orders them back.
TEST_F(SquadronTest, BoundsAndHyperspaceChecksFallOnStaggeredFrames)
{
    universe->setWorldBoundsInner(vector3::zero, vector3(1000, 1000, 1000));
    universe->setWorldBoundsOuter(vector3::zero, vector3(1200, 1200, 1200));
    std::vector<Squadron*> all;
    for (int i = 0; i < 32; ++i)
        all.push_back(Spawn(0, vector3(static_cast<float>(i % 8) * 100.0f, static_cast<float>(i / 8) * 100.0f, 0)));
    Squadron* one = all[0];
    Squadron* thirtyTwo = all[31];
    ASSERT_EQ(one->m_id, 1u);
    ASSERT_EQ(thirtyTwo->m_id, 32u);
    const vector3 outside[2] = {vector3(5000, 0, 0), vector3(0, 0, 5000)};
    const auto putOutside = [&] {
        one->getLeadShip()->setTransform(outside[0], matrix3::ident);
        thirtyTwo->getLeadShip()->setTransform(outside[1], matrix3::ident);
    };
    one->m_hasBeenInWorldBoundsDesignerHack = true;
    thirtyTwo->m_hasBeenInWorldBoundsDesignerHack = true;
    putOutside();
    CallRecorder recorder;
    std::vector<uint32_t> boundsOne, boundsThirtyTwo, jumpOne, jumpThirtyTwo;
    for (int i = 0; i < 100; ++i) {
        recorder.clear();
        // A check sets the flag again (nothing forbids the jump here).
        one->m_canHyperspace = false;
        thirtyTwo->m_canHyperspace = false;
        world.tick();
        const uint32_t frame = universe->m_frameCount;
        // A pull back is a move, which hands its flight to the formation at its first update.
        for (uint32_t id : recorder.idsOf("Formation::Move")) {
            if (id == one->m_formation->getID())
                boundsOne.push_back(frame);
            if (id == thirtyTwo->m_formation->getID())
                boundsThirtyTwo.push_back(frame);
        }
        if (one->m_canHyperspace)
            jumpOne.push_back(frame);
        if (thirtyTwo->m_canHyperspace)
            jumpThirtyTwo.push_back(frame);
        // Put back outside after each return, and end the return flight so that the next check
        // has to pull again.
        putOutside();
        for (Squadron* s : {one, thirtyTwo}) {
            if (TypeOf(s->m_pActiveCommand) == COMMAND_Move)
                s->orderIdleCommand(0, Command::CO_Internal);
        }
    }
    EXPECT_EQ(boundsThirtyTwo, (std::vector<uint32_t>{32, 64, 96}));
    EXPECT_EQ(jumpThirtyTwo, (std::vector<uint32_t>{32, 64, 96}));
    EXPECT_EQ(boundsOne, (std::vector<uint32_t>{1, 33, 65, 97}));
    EXPECT_EQ(jumpOne, (std::vector<uint32_t>{31, 63, 95}));
}

// The return into the world: only after the ship was once inside the outer bounds, never for a
// squadron that ignores the bounds, and to the point clipped to the inner bounds.
TEST_F(SquadronTest, OnlyAShipThatWasInsideIsPulledBack)
{
    universe->setWorldBoundsInner(vector3::zero, vector3(1000, 1000, 1000));
    universe->setWorldBoundsOuter(vector3::zero, vector3(1200, 1200, 1200));
    struct Case {
        const char* what;
        bool wasInside;
        bool ignore;
        bool pulled;
    };
    const Case cases[] = {
        {"placed outside by a level", false, false, false},
        {"was inside", true, false, true},
        {"ignores the bounds", true, true, false},
    };
    float y = 0.0f;
    for (const Case& c : cases) {
        Squadron* squadron = Spawn(0, vector3(5000, y, 0));
        y += 300.0f;
        squadron->m_hasBeenInWorldBoundsDesignerHack = c.wasInside;
        squadron->m_bIgnoreWorldBounds = c.ignore;
        // The squadron's next bounds check.
        while (((universe->m_frameCount + 1) ^ squadron->m_id) & 31u)
            world.tick();
        squadron->setActiveCommand(new KitCommand(COMMAND_Guard, squadron));
        CallRecorder recorder;
        world.tick();
        EXPECT_EQ(recorder.idsOf("Formation::Move") == std::vector<uint32_t>{squadron->m_formation->getID()}, c.pulled)
            << c.what;
        if (c.pulled) {
            // The move flies to the point on the inner bounds.
            EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Move) << c.what;
        }
        squadron->getLeadShip()->kill();
    }
    // A destination inside ends the check; one outside with the ship inside marks the squadron.
    struct Heading : KitCommand {
        Heading(Squadron* s, const vector3& to) : KitCommand(COMMAND_Move, s), to(to) {}
        vector3 getDestinationDtrm() const override { return to; }
        vector3 to;
    };
    Squadron* inside = Spawn(0, vector3(10, 0, -300));
    for (const vector3& to : {vector3(20, 0, -300), vector3(9000, 0, -300)}) {
        while (((universe->m_frameCount + 1) ^ inside->m_id) & 31u)
            world.tick();
        inside->setActiveCommand(new Heading(inside, to));
        EXPECT_EQ(inside->getDestinationDtrm(), to);
        world.tick();
        EXPECT_EQ(inside->m_hasBeenInWorldBoundsDesignerHack, to.x > 1200.0f) << to.x;
    }
}

// A hyperspace check that says no after a yes publishes GE_Hyperspace with status 5.
TEST_F(SquadronTest, LosingTheJumpIsTold)
{
    Squadron* squadron = Spawn();
    SquadronKit::Ears ears;
    CallRecorder recorder;
    const auto nextCheck = [&] {
        do
            world.tick();
        while (((universe->m_frameCount + squadron->m_id) & 31u) != 0);
    };
    nextCheck();
    EXPECT_TRUE(squadron->m_canHyperspace);
    EXPECT_TRUE(ears.of(GameEventKind::HyperspaceStatus).empty());
    // A hostile inhibitor arrives: the squadron lies within its reach.
    ShipStatic* inhibitor = SquadronKit::AbleType("INHIBIT");
    inhibitor->abilities[AB_HyperspaceInhibitor] = true;
    inhibitor->hyperspaceInhibitorData = std::make_unique<HyperspaceInhibitorStatic>();
    inhibitor->hyperspaceInhibitorData->m_value = 1000.0f;
    ASSERT_NE(SquadronKit::Spawn("INHIBIT", 2, squadron->getPositionDtrm() + vector3(0, 0, 500)), nullptr);
    nextCheck();
    EXPECT_FALSE(squadron->m_canHyperspace);
    EXPECT_EQ(ears.of(GameEventKind::HyperspaceStatus),
              (std::vector<Heard>{{GameEventKind::HyperspaceStatus, 5, squadron->m_id, 0, -1}}));
    nextCheck();
    EXPECT_EQ(ears.of(GameEventKind::HyperspaceStatus).size(), 1u) << "only when it changes to no";
}

// GE_SquadronSpotted once per player for the squadron's life.
TEST_F(SquadronTest, EachPlayerSpotsASquadronOnce)
{
    Squadron* squadron = Spawn(0);
    SquadronKit::Ears ears;
    Visibility& seen = squadron->getLeadShip()->getVisibility();
    seen.inherentlyVisible(2, VisFull);
    world.tick();
    world.tick();
    EXPECT_EQ(ears.of(GameEventKind::SquadronSpotted),
              (std::vector<Heard>{{GameEventKind::SquadronSpotted, 0, squadron->m_id, 2, -1}}));
    seen.inherentlyVisible(1, VisFull);
    seen.inherentlyVisible(2, VisNone);
    world.tick();
    seen.inherentlyVisible(2, VisFull);
    world.tick();
    const std::vector<Heard> spotted = ears.of(GameEventKind::SquadronSpotted);
    ASSERT_EQ(spotted.size(), 2u) << "player 2 again: not told";
    EXPECT_EQ(spotted[1].player, 1);
    EXPECT_EQ(squadron->m_everSpottedByPlayer, (std::vector<float>{0.0f, 1.0f, 1.0f}));
}

// Tactics and stance: the event every time, the change reported, the idle command watching at
// once; nothing without a lead ship.
TEST_F(SquadronTest, TacticsAndStance)
{
    Squadron* squadron = Spawn(1);
    ASSERT_EQ(squadron->m_tactics, 0x201u) << "the type's default";
    auto* idle = static_cast<IdleCommand*>(squadron->tryToGetCommand(COMMAND_Idle));
    ASSERT_NE(idle, nullptr) << "a new squadron idles";
    idle->m_Time = 5.0f;
    SquadronKit::Ears ears;
    EXPECT_TRUE(squadron->setTactics(AGGRESSIVE));
    EXPECT_FALSE(squadron->setTactics(AGGRESSIVE));
    EXPECT_EQ(squadron->m_tactics, 0x200u);
    EXPECT_EQ(idle->m_Time, 0.0f);
    EXPECT_EQ(ears.of(GameEventKind::TacticsSet).size(), 2u) << "every time";
    idle->m_Time = 5.0f;
    EXPECT_TRUE(squadron->setStance(STANCE_Evasive));
    EXPECT_EQ(squadron->m_tactics, 0x100u);
    EXPECT_EQ(squadron->getStance(), 1u);
    EXPECT_EQ(idle->m_Time, 0.0f);
    EXPECT_EQ(ears.of(GameEventKind::TacticsSet).size(), 2u) << "no event for the stance";
    squadron->removeInternals();
    EXPECT_FALSE(squadron->setTactics(PASSIVE));
    EXPECT_FALSE(squadron->setStance(STANCE_Neutral));
}

// Sleeping moves the ship and the squadron into the sleeping lists; waking brings them back, and
// the owner sees its ship again.
TEST_F(SquadronTest, SleepingAndWaking)
{
    Squadron* squadron = Spawn(1);
    Ship* ship = squadron->getLeadShip();
    Player* owner = universe->getPlayer(1);
    squadron->anesthetize();
    EXPECT_TRUE(squadron->m_sleeping);
    EXPECT_TRUE(ship->isSleeping());
    EXPECT_TRUE(squadron->m_formation->isSleeping());
    EXPECT_TRUE(universe->getSleepingEnts().has(ship));
    EXPECT_TRUE(owner->m_sleepingSquadrons.has(squadron));
    EXPECT_FALSE(owner->m_ownedSquadrons.has(squadron));
    EXPECT_TRUE(owner->getSleepingShips().has(ship));
    // A sleeping formation is not updated (and so neither is its ship).
    CallRecorder recorder;
    world.tick();
    EXPECT_EQ(recorder.count("Formation::update"), 0u);
    squadron->rouse();
    EXPECT_FALSE(squadron->m_sleeping);
    EXPECT_FALSE(ship->isSleeping());
    EXPECT_TRUE(universe->getAwakeEnts().has(ship));
    EXPECT_TRUE(owner->m_ownedSquadrons.has(squadron));
    EXPECT_TRUE(owner->getAwakeShips().has(ship));
    EXPECT_EQ(ship->getVisibility().getVisibility(1), VisFull) << "seen by its owner";
    recorder.clear();
    world.tick();
    EXPECT_EQ(recorder.count("Formation::update"), 1u);
    // Only-squadron changes happen only on a change of state.
    squadron->rouseSquadronOnly();
    EXPECT_EQ(owner->m_ownedSquadrons.size(), 1u);
    squadron->anesthetizeSquadronOnly();
    EXPECT_TRUE(squadron->m_sleeping);
    EXPECT_FALSE(ship->isSleeping()) << "the ship is left alone";
    // Another formation is not this squadron's.
    squadron->anesthetizeFormation(nullptr);
    EXPECT_FALSE(ship->isSleeping());
}

// Strike groups: a member follows the member its follow index names, and counts as following only
// with the member flag 0x2000; leaving the group clears the membership (and the batch when asked).
TEST_F(SquadronTest, StrikeGroupMembershipAndFollowing)
{
    Squadron* leader = Spawn();
    Squadron* follower = Spawn();
    Squadron* loose = Spawn();
    auto* group = new StrikeGroup;
    universe->addStrikeGroup(group);
    const int32_t lead = group->addMember(leader, -1, 0);
    group->addMember(follower, static_cast<int16_t>(lead), StrikeGroupMember::Follows);
    group->addMember(loose, static_cast<int16_t>(lead), 0x20);
    StrikeGroupMember* own = nullptr;
    EXPECT_EQ(follower->getLeadingMember(&own), group->getMemberWithIndex(lead));
    EXPECT_EQ(own, follower->m_strikeGroupMember);
    EXPECT_EQ(follower->getFollowingMember(nullptr), group->getMemberWithIndex(lead));
    EXPECT_FALSE(follower->hasFollowers()) << "it follows: the second pass";
    EXPECT_FALSE(follower->isLeadingMember());
    EXPECT_NE(loose->getLeadingMember(nullptr), nullptr);
    EXPECT_EQ(loose->getFollowingMember(nullptr), nullptr) << "0x20 is not the following flag";
    EXPECT_TRUE(loose->hasFollowers());
    EXPECT_TRUE(leader->isLeadingMember());
    EXPECT_TRUE(leader->hasFollowers());
    EXPECT_EQ(group->getMemberWithIndex(lead)->getFollow(), -1);

    ShipBatch* batch = ShipBatch::createBatch(2, nullptr);
    follower->assignBatch(batch, true);
    leader->assignBatch(batch, true);
    follower->m_attackStyleMovementDisabled = true;
    follower->m_strikeGroupFollow = leader->getLeadShip()->getEntID();
    CallRecorder recorder;
    follower->removeFromStrikeGroup(true);
    EXPECT_EQ(follower->m_strikeGroup, nullptr);
    EXPECT_EQ(follower->m_strikeGroupMember, nullptr);
    EXPECT_EQ(follower->m_strikeGroupMemIndex, -1);
    EXPECT_EQ(follower->m_strikeGroupFollow.getID(), 0u);
    EXPECT_FALSE(follower->m_attackStyleMovementDisabled);
    EXPECT_EQ(follower->m_batch, nullptr);
    EXPECT_TRUE(follower->m_batchLost);
    EXPECT_EQ(follower->m_batchToken, -1);
    EXPECT_EQ(batch->m_count, 1u) << "the ship left the batch";
    EXPECT_EQ(group->getMemberWithIndex(1)->squadID, 0u) << "its slot is free";
    // Unsetting the pointer forgets without telling the group.
    recorder.clear();
    leader->unsetStrikeGroupPointer(group);
    EXPECT_EQ(leader->m_strikeGroup, nullptr);
    EXPECT_EQ(group->getMemberWithIndex(lead)->squadID, leader->m_id) << "the group keeps the slot";
    EXPECT_EQ(leader->m_batch, batch) << "the batch stays";
}

// The batch leader: a strike-group leader wins (the lowest object number among several); without
// one, the member with the lowest position value below 65535, the first on ties.
TEST_F(SquadronTest, TheBatchLeader)
{
    struct Case {
        const char* what;
        std::vector<int16_t> follows;  // -1 leads
        int expected;                  // index, -1 none
    };
    const Case cases[] = {
        {"one leader", {0, -1, 0}, 1},
        {"two leaders: the lower object number", {-1, 0, -1}, 0},
        {"no leader: the lowest position value", {3, 1, 2}, 1},
        {"ties: the first", {2, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        auto* group = new StrikeGroup;
        universe->addStrikeGroup(group);
        ShipBatch* batch = ShipBatch::createBatch(c.follows.size(), nullptr);
        std::vector<Squadron*> squadrons;
        for (int16_t follow : c.follows) {
            Squadron* s = Spawn();
            group->addMember(s, follow, 0);
            s->assignBatch(batch, true);
            squadrons.push_back(s);
        }
        Squadron* expected = c.expected >= 0 ? squadrons[static_cast<size_t>(c.expected)] : nullptr;
        EXPECT_EQ(Squadron::getBatchLeader(batch), expected) << c.what;
        EXPECT_EQ(squadrons[0]->getBatchLeader(), expected) << c.what;
    }
    EXPECT_EQ(Squadron::getBatchLeader(nullptr), nullptr);
    Squadron* alone = Spawn();
    alone->assignBatch(ShipBatch::createBatch(1, nullptr), true);
    EXPECT_EQ(alone->getBatchLeader(), nullptr) << "no member";
}

// A batch holds its ships in order, moves the last into a freed place and goes with its last ship.
TEST_F(SquadronTest, ShipBatchesAndTheirSquadrons)
{
    Squadron* a = Spawn();
    Squadron* b = Spawn();
    Squadron* c = Spawn();
    ShipBatch* batch = ShipBatch::createBatch(3, a->getLeadShip());
    batch->m_token = 9;
    batch->addShip(nullptr);
    batch->addShip(b->getLeadShip());
    batch->addShip(c->getLeadShip());
    ASSERT_EQ(batch->m_count, 3u);
    EXPECT_EQ(batch->delShip(a->getLeadShip()), batch);
    EXPECT_EQ(batch->m_ships[0], c->getLeadShip());
    EXPECT_EQ(batch->m_ships[1], b->getLeadShip());
    EXPECT_EQ(batch->m_ships[2], nullptr);
    a->assignBatch(batch, false);
    EXPECT_EQ(a->m_batchToken, 9);
    EXPECT_FALSE(a->m_batchLost);
    a->assignBatch(nullptr, false);
    EXPECT_TRUE(a->m_batchLost);
    EXPECT_EQ(a->m_batchToken, -1);
    EXPECT_EQ(batch->delShip(b->getLeadShip()), batch);
    EXPECT_EQ(batch->delShip(c->getLeadShip()), nullptr) << "deleted with its last ship";
}

// The not-avoid list, and the strike-group rules that make two squadrons not avoid each other.
TEST_F(SquadronTest, SquadronsNotToAvoid)
{
    Squadron* a = Spawn();
    Squadron* b = Spawn();
    a->addSquadronToNotAvoid(b);
    a->addSquadronToNotAvoid(b);
    a->addSquadronToNotAvoid(a);
    EXPECT_EQ(a->m_squadsToNotAvoid, std::vector<Squadron*>{b});
    EXPECT_TRUE(a->isInNotToAvoidList(b));
    EXPECT_FALSE(b->isInNotToAvoidList(a));
    a->removeSquadronToNotAvoid(b);
    EXPECT_FALSE(a->isSquadronToNotAvoid(b));

    struct Case {
        const char* what;
        int16_t groupA, groupB;
        bool sameBatch;
        bool agileA, agileB;
        int16_t followA, followB;  // followB == -9: b follows a's slot
        bool expected;
    };
    const Case cases[] = {
        {"other groups, one batch", 0, 1, true, false, false, -1, -1, true},
        {"other groups, no batch", 0, 1, false, false, false, -1, -1, false},
        {"one group, an agile follower of this one", 0, 0, false, false, true, -1, -9, true},
        {"one group, an agile one following another", 0, 0, false, false, true, -1, 5, false},
        {"one group, both agile, positions 2 apart", 0, 0, false, true, true, 3, 5, true},
        {"one group, both agile, positions 3 apart", 0, 0, false, true, true, 2, 5, false},
    };
    for (const Case& c : cases) {
        auto* group = new StrikeGroup;
        universe->addStrikeGroup(group);
        // Two combat groups (the first given a member so that the second is a new one).
        group->getCombatGroup(group->getEmptyGroup())->curPop = 1;
        group->getEmptyGroup();
        Squadron* x = Spawn();
        Squadron* y = Spawn();
        const int32_t ix = group->addMember(x, c.followA, 0);
        group->addMember(y, c.followB == -9 ? static_cast<int16_t>(ix) : c.followB, 0);
        x->m_strikeGroupMember->group = c.groupA;
        y->m_strikeGroupMember->group = c.groupB;
        x->m_strikeGroupAgile = c.agileA;
        y->m_strikeGroupAgile = c.agileB;
        if (c.sameBatch) {
            ShipBatch* batch = ShipBatch::createBatch(2, nullptr);
            x->assignBatch(batch, true);
            y->assignBatch(batch, true);
        }
        EXPECT_EQ(x->isSquadronToNotAvoid(y), c.expected) << c.what;
    }
}

// Following in a strike group: the same target, agility and offset change nothing unless forced;
// agile with a new offset only stores it; a live target is flown to.
TEST_F(SquadronTest, StrikeGroupFollowTargets)
{
    Squadron* leader = Spawn();
    Squadron* follower = Spawn();
    const EntID target = leader->getLeadShip()->getEntID();
    CallRecorder recorder;
    follower->setStrikeGroupFollow(target, false, vector3(10, 0, 0), false);
    EXPECT_EQ(recorder.count("Formation::flyTo"), 1u);
    const FormationTargetInfo* flying = follower->m_formation->getFlightTarget();
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getDynamicPoint().m_Type, DynamicPoint::SquadronPoint) << "a ship: its squadron";
    EXPECT_TRUE(flying->getMatchGoalHeading());
    recorder.clear();
    follower->setStrikeGroupFollow(target, false, vector3(10, 0, 0), false);
    EXPECT_EQ(recorder.count("Formation::flyTo"), 0u) << "nothing new";
    follower->setStrikeGroupFollow(target, false, vector3(10, 0, 0), true);
    EXPECT_EQ(recorder.count("Formation::flyTo"), 1u) << "forced";
    recorder.clear();
    follower->setStrikeGroupFollow(target, true, vector3(10, 0, 0), false);
    EXPECT_EQ(recorder.count("Formation::stop"), 1u) << "agile: the formation stops";
    recorder.clear();
    follower->setStrikeGroupFollow(target, true, vector3(20, 0, 0), false);
    EXPECT_EQ(follower->m_strikeGroupOffset, vector3(20, 0, 0));
    EXPECT_EQ(recorder.count("Formation::stop"), 0u) << "only the offset";
}

// Forwarding queries answer neutrally without a lead ship.
TEST_F(SquadronTest, WithoutALeadShipTheQueriesAnswerNeutrally)
{
    Squadron* squadron = Spawn();
    squadron->removeInternals();
    ASSERT_EQ(squadron->getLeadShip(), nullptr);
    EXPECT_EQ(squadron->getPlayerOwner(), nullptr);
    EXPECT_EQ(squadron->getDockFamilyID(), 0);
    EXPECT_FALSE(squadron->isInHyperspace());
    EXPECT_FALSE(squadron->isAttacking());
    EXPECT_FALSE(squadron->isBeingAttacked());
    EXPECT_FALSE(squadron->isKamikaze());
    EXPECT_FALSE(squadron->isBeingSalCap());
    EXPECT_FALSE(squadron->isNISSquad());
    EXPECT_EQ(squadron->getHeldSalCapShip(), nullptr);
    EXPECT_EQ(squadron->numAliveShips(), 0u);
    EXPECT_EQ(squadron->getTotalHealth(true), 0.0f);
    EXPECT_EQ(squadron->getTotalMaxHealth(true), 0.0f);
    EXPECT_EQ(squadron->getMaxHealth(), 0.0f);
    EXPECT_EQ(squadron->getSpeedMultiplier(), 1.0f);
    EXPECT_EQ(squadron->getResources(), 0);
    EXPECT_EQ(squadron->getPositionDtrm(), vector3::zero);
    EXPECT_EQ(squadron->getOrientationDtrm(), matrix3::ident);
    EXPECT_FALSE(squadron->canExecuteOrder(OrderType::Move));
    vector3 min, max;
    EXPECT_FALSE(squadron->getExactExtents(min, max));
    EXPECT_EQ(min, vector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f));
    EXPECT_EQ(max, vector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f));
    EXPECT_FALSE(squadron->inWorldBoundInner());
    EXPECT_EQ(squadron->m_formation, nullptr) << "deleted with the ship";
    squadron->m_hyperspaceProgress = 0.2f;
    squadron->updateHyperspace(kTick);
    EXPECT_EQ(squadron->m_hyperspaceProgress, 1.0f);
    squadron->update(kTick);  // nothing
}

// Batch health: the batch's ships (negative health counting 0) and the lead ship's maximum times the
// expected size; the lead ship alone otherwise.
TEST_F(SquadronTest, HealthOfTheSquadronAndOfItsBatch)
{
    Squadron* a = Spawn();
    Squadron* b = Spawn();
    ShipBatch* batch = ShipBatch::createBatch(3, nullptr);
    a->assignBatch(batch, true);
    b->assignBatch(batch, true);
    a->getLeadShip()->setCurrentHealth(400.0f);
    b->getLeadShip()->forceCurrentHealthTo(-50.0f);
    EXPECT_EQ(a->getTotalHealth(true), 400.0f);
    EXPECT_EQ(a->getTotalHealth(false), 400.0f);
    EXPECT_EQ(b->getTotalHealth(false), 0.0f);
    EXPECT_EQ(a->getTotalMaxHealth(true), 3000.0f);
    EXPECT_EQ(a->getTotalMaxHealth(false), 1000.0f);
    a->setHealth(5000.0f);
    EXPECT_EQ(a->getLeadShip()->getCurrentHealth(), 1000.0f) << "at most the maximum";
    a->setHealth(0.0f);
    EXPECT_TRUE(a->getLeadShip()->isDead());
}

}  // namespace
