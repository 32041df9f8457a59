// Over a SimKit world: the game-event library's listener following each game's bus and naming the
// subjects of salvage-capture and docking events through the shared groups; the volume lookup by
// name and kind; the squadron hand-over.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GameUtility.h"
#include "Source/Saga/LuaGameEvents.h"
#include "Source/Saga/Saga.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Scripts are loaded into a host over a two-player world and events are published by hand on the
// game-event bus; the listener turns a heard event into a call of a Lua function, whose globals
// the tests read back. First adds 100 to calls and Heard adds 1, so the total tells which function
// ran. The bus has to exist before anything is published, and the subjects of an event are looked
// up in the universe's shared groups. The volume tests use the same kind of world without a host
// or bus.
const char* const kListeningScript =
    "calls = 0 a = '' b = ''\n"
    "function OnInit() end\n"
    "function First(p0, p1) calls = calls + 100 end\n"
    "function Heard(p0, p1) calls = calls + 1 a = p0 b = p1 end\n";

class GameEventLibrary : public ::testing::Test {
protected:
    GameEventLibrary()
    {
        GameEventSys::Initialize();
        file = scripts.write("listen.lua", kListeningScript);
    }
    // The bus goes first; world, a member, is destroyed after this body and so outlives it.
    ~GameEventLibrary() override { GameEventSys::Shutdown(); }

    // A missing group and an empty one both count 0, so a test that needs the group itself looks
    // it up directly.
    size_t members(const char* group)
    {
        ENTGroup* found = universe->getENTGroupManager().getENTGroup(group);
        return found != nullptr ? found->getSquadrons().size() : 0;
    }

    SimKit::World world{2};
    SagaKit::ScriptFolder scripts;
    std::string file;
};

TEST_F(GameEventLibrary, DockingNamesItsSubjectsAndOtherEventsPassNothing)
{
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    EXPECT_EQ(host.number("GE_ShipDocked"), 27);
    EXPECT_EQ(host.number("GE_SalCapLatchedTarget"), 23);
    EXPECT_EQ(host.number("NDGE_PlayerNameChanged"), 53);
    // The second listen on GE_ShipDocked replaces First: one event must bring calls to 1, while
    // keeping both would give 101.
    host.run("GameEvent_Listen(GE_ShipDocked, 'First') GameEvent_Listen(GE_ShipDocked, 'Heard')"
             "GameEvent_Listen(GE_CommandGiven, 'Heard') GameEvent_Listen(GE_SalCapWaiting, 'Heard')"
             "l = GameEvent_IsListening(GE_ShipDocked)");
    EXPECT_EQ(host.text("l"), "Heard");
    Ship* scout = SimKit::spawnShip(0, vector3(0, 0, 0));
    Ship* carrier = SimKit::spawnShip(0, vector3(100, 0, 0));
    GameEventSys::Instance()->PublishEvent(GameEvent_ShipDocked(nullptr, scout->getEntID(), carrier->getEntID()));
    EXPECT_EQ(host.number("calls"), 1);
    EXPECT_EQ(host.text("a"), "Listen_EntGroup_Param0");
    EXPECT_EQ(host.text("b"), "Listen_EntGroup_Param1");
    EXPECT_EQ(members("Listen_EntGroup_Param0"), 1u);
    EXPECT_EQ(members("Listen_EntGroup_Param1"), 1u);
    ENTGroup* first = universe->getENTGroupManager().getENTGroup("Listen_EntGroup_Param0");
    EXPECT_TRUE(first->findSquadron(scout->getSquadron()));

    // Another type: two empty names, the groups keep what they held.
    GameEventSys::Instance()->PublishEvent(GameEventSys::Event(nullptr, GameEventKind::CommandGiven));
    EXPECT_EQ(host.number("calls"), 2);
    EXPECT_EQ(host.text("a"), "");
    EXPECT_EQ(members("Listen_EntGroup_Param0"), 1u);

    // A salvage-capture step: the craft and its target; a target that is no ship adds nothing.
    GameEventSys::Instance()->PublishEvent(GameEvent_SalCapEvent(nullptr, 17, carrier, nullptr));
    EXPECT_EQ(host.number("calls"), 3);
    EXPECT_TRUE(universe->getENTGroupManager().getENTGroup("Listen_EntGroup_Param0")->findSquadron(carrier->getSquadron()));
    // Still one member: the scout from the docking was removed before the carrier went in, so the
    // groups are emptied when an event names new subjects.
    EXPECT_EQ(members("Listen_EntGroup_Param0"), 1u);
    EXPECT_EQ(members("Listen_EntGroup_Param1"), 0u);

    // A dead subject's id names nothing: the group is emptied, nothing added.
    GameEventSys::Instance()->PublishEvent(GameEvent_ShipDocked(nullptr, EntID(), EntID()));
    EXPECT_EQ(members("Listen_EntGroup_Param0"), 0u);

    SimKit::Diagnostics diagnostics;
    // The first call ends the listening and the second finds nothing, which is why exactly one
    // trace is expected.
    host.run("GameEvent_UnListen(GE_ShipDocked) GameEvent_UnListen(GE_ShipDocked) l = GameEvent_IsListening(GE_ShipDocked)");
    EXPECT_EQ(host.text("l"), "");
    int traced = 0;
    for (const std::string& line : diagnostics.lines())
        traced += line.find("GameEvent_UnListen: 27 not being listened to; ignoring.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(traced, 1);
    // Gives up the remaining entries, since the listener's map outlives the game and would carry
    // them into the next test.
    host.run("GameEvent_UnListen(GE_CommandGiven) GameEvent_UnListen(GE_SalCapWaiting)");
}

// The map survives the game; the listener joins a new game's bus at the first library call.
TEST_F(GameEventLibrary, TheListenerFollowsEachGamesBus)
{
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    host.run("GameEvent_Listen(GE_Combat, 'Heard')");
    GameEventSys::Shutdown();
    GameEventSys::Initialize();
    // A new bus starts without clients: the listener isn't on it until the query below, which both
    // answers from the kept map and registers it.
    EXPECT_EQ(GameEventSys::Instance()->clientCount(), 0u);
    host.run("l = GameEvent_IsListening(GE_Combat)");
    EXPECT_EQ(host.text("l"), "Heard");
    EXPECT_TRUE(GameEventSys::Instance()->IsClientRegistered(&LuaGameEventListener::i()));
    GameEventSys::Instance()->PublishEvent(GameEventSys::Event(nullptr, 36));
    EXPECT_EQ(host.number("calls"), 1);
    host.run("GameEvent_UnListen(GE_Combat)");
}

class Volumes : public ::testing::Test {
protected:
    SimKit::World world{2};
};

TEST_F(Volumes, FoundByNameAndKindInListOrder)
{
    Volume* sphere = SimKit::file(new Sphere("Zone", vector3(0, 0, 0), 100.0f, true), vector3(0, 0, 0));
    Volume* box = SimKit::file(new AxisAlignBox("Box", 0, 10, 0, 10, 0, 10, true), vector3(0, 0, 0));
    Volume* second = SimKit::file(new Sphere("Zone", vector3(5, 0, 0), 10.0f, true), vector3(5, 0, 0));
    Volume* point = SimKit::file(new QV2_Point("Spot", vector3(1, 2, 3), true), vector3(1, 2, 3));
    // Put in the list as one more kind of volume; the rows with an empty name must still find
    // nothing.
    SimKit::file(new NULLPoint(), vector3(0, 0, 0));
    (void)second;
    struct Case {
        const char* name;
        uint32_t kind;
        Volume* found;
    };
    // Kind 1 finds spheres, 2 boxes, 3 either and 0 points: "Box" fails with 1 and is found with 2
    // and 3. Of the two volumes called "Zone" the one filed first is returned, and "spot" fails
    // because case counts.
    const Case cases[] = {
        {"Zone", 3, sphere},  {"Box", 3, box},     {"Box", 1, nullptr}, {"Box", 2, box},   {"Zone", 1, sphere},
        {"Spot", 0, point},   {"spot", 3, nullptr}, {"", 3, nullptr},   {"", 4, nullptr},  {"Nothing", 3, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameQuery::FindVolumeByName(c.name, c.kind), c.found) << c.name << " " << c.kind;
}

TEST_F(Volumes, SwitchPlayerHandsTheSquadronOver)
{
    Ship* ship = SimKit::spawnShip(0, vector3(0, 0, 0));
    Squadron* squadron = ship->getSquadron();
    ASSERT_NE(squadron, nullptr);
    ASSERT_EQ(squadron->getPlayerOwner(), universe->getPlayer(0));
    GameUtility::SwitchPlayer(squadron, 1);
    EXPECT_EQ(squadron->getPlayerOwner(), universe->getPlayer(1));
    // A null squadron must be accepted; nothing is compared, the call just has to return.
    GameUtility::SwitchPlayer(nullptr, 0);
}

}  // namespace
