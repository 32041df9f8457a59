// The group actions that spawn, jump, dock and launch squadrons, change their health, owners,
// multipliers, flags and looks, and the group queries on health, combat, docking, command states
// and the local interface, through the mission state over a SimKit world with carriers, docked and
// despawned squadrons, weapon-fire watches, a recording selector and a fixed camera.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/Saga.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitRecords.h"

namespace {

// OnInit is empty on purpose: loading the script changes nothing in the world, and the tests issue
// their calls themselves through host.run.
const char* const kStateScript = "function OnInit() end\n";
// Ticks a squadron may take to leave the world; far more than any jump needs.
constexpr int kJumpDeadline = 3000;

// An idle squadron gives -1 instead of a null dereference. A check that the type is not some
// command therefore also holds for a squadron with no command at all.
int ActiveType(const Squadron* s) { return s->getActiveCommand() != nullptr ? s->getActiveCommand()->getCommandType() : -1; }

// Three players; squadrons a to f of player 0 ("Kit_Wing", docking as fighters), g and h of
// player 2; two carriers of player 0 (p and q) that take fighters inside.
class GroupState : public ::testing::Test {
protected:
    GroupState()
    {
        // The dock family is set on the type before any squadron of it is spawned. It is the same
        // family that the carrier record below names, which is what lets these squadrons dock in p
        // and q.
        ShipStatic* wing = SquadronKit::AbleType("Kit_Wing");
        wing->DockFamily = SimKit::dockFamily("Fighter");
        SimKit::carrierRecord("Kit_Hold", "Fighter");
        const char* names = "abcdefgh";
        // Squadrons stand 100 apart on the x axis: a at 100, b at 200, up to f at 600, g at 700
        // and h at 800. Later tests compute averages and distances from these numbers, so moving a
        // squadron changes their expected values.
        for (int i = 0; i < 8; ++i) {
            Squadron* squadron = SquadronKit::SpawnSeen("Kit_Wing", i < 6 ? 0 : 2, vector3(100.0f * (i + 1), 0, 0));
            squadron->m_name = std::string(1, names[i]);
            squad.push_back(squadron);
        }
        // The order fixes the indices: carriers[0] is p at x = -3000 and carriers[1] is q at x =
        // 3000. Tests on the first or last carrier rely on it.
        for (const char* name : {"p", "q"}) {
            Squadron* carrier = SquadronKit::SpawnSeen("Kit_Hold", 0, vector3(name[0] == 'p' ? -3000.0f : 3000.0f, 0, 0));
            carrier->m_name = name;
            carriers.push_back(carrier);
        }
        file = scripts.write("state.lua", kStateScript);
        EXPECT_TRUE(host->LoadScript(file));
    }

    ENTGroup* group(const char* name) { return universe->getENTGroupManager().addENTGroup(name); }
    // Letters other than p and q index squad by their distance from 'a', so 'g' gives 6. Only a to
    // h, p and q are valid; another letter would index outside the vector.
    Squadron* byName(char c) { return c == 'p' ? carriers[0] : c == 'q' ? carriers[1] : squad[static_cast<size_t>(c - 'a')]; }
    // Replaces the group's members, so a name can be used again within a test. Members keep the
    // order of the letters, which matters because several calls let the first or the last member
    // decide. Spaces only separate, and an empty string leaves an existing but empty group.
    void set(const char* name, const std::string& members)
    {
        ENTGroup* g = group(name);
        g->getSquadrons().clear();
        for (char c : members)
            if (c != ' ')
                g->getSquadrons().push_back_no_find(byName(c));
    }
    // A group that does not exist gives "(none)" and an empty one gives "", so a test can tell
    // whether a call created a group or merely left it empty. Names come in group order, separated
    // by spaces.
    std::string members(const char* name)
    {
        const ENTGroup* g = universe->getENTGroupManager().getENTGroup(name);
        if (g == nullptr)
            return "(none)";
        std::string out;
        for (Squadron* squadron : g->getSquadrons())
            out += (out.empty() ? "" : " ") + squadron->m_name;
        return out;
    }
    // Runs the expression as an assignment to the Lua global r and reads r back as a number. A
    // failing run is recorded but does not stop the test. Every call overwrites r.
    double eval(const std::string& expression)
    {
        EXPECT_TRUE(host.run(("r = " + expression).c_str())) << expression;
        return host.number("r");
    }
    // Gives the lead ship alone; checks made through it say nothing about other ships of the
    // squadron.
    Ship* ship(char c) { return byName(c)->getLeadShip(); }
    // Ticks until every squadron is in hyperspace; false at the deadline.
    bool tickUntilInHyperspace(std::initializer_list<char> names)
    {
        // The state is tested before each tick, so squadrons already in hyperspace cost no tick.
        // All the named squadrons must be there at the same moment; one that has come out again
        // counts as missing.
        for (int t = 0; t < kJumpDeadline; ++t) {
            bool all = true;
            for (char c : names)
                all = all && byName(c)->isInHyperspace();
            if (all)
                return true;
            world.tick();
        }
        return false;
    }

    // Declared first, so the world exists before the script folder and the host are built and is
    // destroyed after them. The constructor body then spawns into a finished world.
    SimKit::World world{3};
    SagaKit::ScriptFolder scripts;
    std::string file;
    std::vector<Squadron*> squad;
    std::vector<Squadron*> carriers;
    SagaKit::Host host;
};

// ---- Arrivals ----

TEST_F(GroupState, SpawnBringsBackTheDespawnedAtTheirStationsAndLeavesTheRest)
{
    SimKit::file(new Sphere("Gate", vector3(0, 0, 8000), 60.0f, true), vector3(0, 0, 8000));
    set("x", "a b c");
    set("y", "a b");
    // Only a and b are sent away. Since x also holds c, the later spawn call meets both kinds of
    // squadron in one group.
    host.run("EntGroup_Despawn('y')");
    EXPECT_EQ(ActiveType(squad[0]), COMMAND_Despawn);
    ASSERT_TRUE(tickUntilInHyperspace({'a', 'b'}));
    // No tick runs between this reading and the comparison below, so any difference would come
    // from the spawn call itself.
    const vector3 before = squad[2]->getPositionDtrm();

    SimKit::Diagnostics diagnostics;
    // One good call and two bad ones: an unknown volume, then an unknown group. The checks on a
    // and b below also show that the bad calls did not disturb the result of the good one.
    host.run("EntGroup_Spawn('x', 'Gate') EntGroup_Spawn('x', 'Nowhere') EntGroup_Spawn('nosuch', 'Gate')");
    EXPECT_TRUE(diagnostics.contains("EntGroup_Spawn: could not find volume (Nowhere)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_Spawn: could not find entgroup (nosuch)"));
    for (char c : {'a', 'b'}) {
        // The despawn command is still held while the squadron is in hyperspace, and the spawn
        // call writes the return point into it. The cast gives null if the command is gone, hence
        // the assertion before it is used.
        const auto* despawn = dynamic_cast<const DeSpawnCommand*>(byName(c)->tryToGetCommand(COMMAND_Despawn));
        ASSERT_NE(despawn, nullptr) << c;
        EXPECT_LT((despawn->m_destination - vector3(0, 0, 8000)).length(), 2000.0f) << c << ": a station near the gate";
        EXPECT_FALSE(despawn->m_useHyperspaceEffects) << c;
        EXPECT_EQ(despawn->m_up.y, 1.0f);
        EXPECT_EQ(despawn->m_forward.y, 0.0f) << "the direction is flattened";
    }
    EXPECT_NE(dynamic_cast<const DeSpawnCommand*>(squad[0]->tryToGetCommand(COMMAND_Despawn))->m_destination,
              dynamic_cast<const DeSpawnCommand*>(squad[1]->tryToGetCommand(COMMAND_Despawn))->m_destination)
        << "one station each";
    EXPECT_NE(ActiveType(squad[2]), COMMAND_Hyperspace) << "the one in the world stays";
    EXPECT_EQ(squad[2]->getPositionDtrm(), before);
    // The radius is wider than the 2000 allowed for the station itself, so a squadron counts as
    // back without standing exactly on its station.
    const auto near = [&](int i) { return (squad[i]->getPositionDtrm() - vector3(0, 0, 8000)).length() < 3000.0f; };
    for (int t = 0; t < kJumpDeadline && !(near(0) && near(1)); ++t)
        world.tick();
    EXPECT_TRUE(near(0) && near(1)) << "back, near the gate " << squad[0]->getPositionDtrm().z << " " << ActiveType(squad[0]);
    // Position alone would not prove the return, so the hyperspace state is checked as well.
    EXPECT_FALSE(squad[0]->isInHyperspace());
}

TEST_F(GroupState, HyperspaceToSendsTheSquadronsInTheWorldToTheirStations)
{
    // The volume's x of 250 is the average of a to d: (100 + 200 + 300 + 400) / 4. The way from
    // the group to the volume is then purely along z, which gives the exact direction expected
    // below.
    SimKit::file(new Sphere("Far", vector3(250, 0, 10000), 60.0f, true), vector3(250, 0, 10000));
    set("x", "a b c d");
    host.run("EntGroup_HyperspaceTo('x', 'Far')");
    for (char c : {'a', 'b', 'c', 'd'}) {
        const auto* jump = dynamic_cast<const HyperSpaceCommand*>(byName(c)->getActiveCommand());
        ASSERT_NE(jump, nullptr) << c;
        EXPECT_EQ(jump->getCommandOrigin(), Command::CO_Script);
        EXPECT_LT((jump->m_destination - vector3(250, 0, 10000)).length(), 2000.0f) << c;
        // Average (250, 0, 0): the direction is +z.
        EXPECT_NEAR(jump->m_forward.z, 1.0f, 1e-5f) << c;
        EXPECT_NEAR(jump->m_forward.x, 0.0f, 1e-5f) << c;
    }
    // Straight above the average position: the direction is (0, 0, 1).
    set("y", "e");
    // Squadron e stands at (500, 0, 0), so the offset is (0, 4000, 0). With the height taken out
    // nothing is left to normalize, and the fallback direction must appear instead of an invalid
    // one.
    host.run("EntGroup_HyperspaceToVector('y', {500, 4000, 0})");
    const auto* up = dynamic_cast<const HyperSpaceCommand*>(squad[4]->getActiveCommand());
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->m_forward, vector3(0, 0, 1));
}

TEST_F(GroupState, ExitHyperSpaceTracesEachSquadronStillInTheWorldAndPlacesTheRest)
{
    SimKit::file(new Sphere("Out", vector3(0, 0, -6000), 60.0f, true), vector3(0, 0, -6000));
    set("gone", "a");
    // Only a leaves, so x below holds one squadron in hyperspace and one still in the world.
    host.run("EntGroup_Despawn('gone')");
    ASSERT_TRUE(tickUntilInHyperspace({'a'}));
    set("x", "a b");
    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_ExitHyperSpace('x', 'Out')");
    EXPECT_TRUE(diagnostics.contains(
        "EntGroup_ExitHyperSpace: Trying to bring squad \"b\" in Ent Group \"x\" out of hyperspace but it's not in hyperspace"));
    EXPECT_FALSE(diagnostics.contains("squad \"a\""));
    const auto* despawn = dynamic_cast<const DeSpawnCommand*>(squad[0]->tryToGetCommand(COMMAND_Despawn));
    ASSERT_NE(despawn, nullptr);
    // This flag separates the two ways back: it is set here, while EntGroup_Spawn leaves it false
    // on the same command.
    EXPECT_TRUE(despawn->m_useHyperspaceEffects);
    EXPECT_LT((despawn->m_destination - vector3(0, 0, -6000)).length(), 2000.0f);
    EXPECT_NE(ActiveType(squad[1]), COMMAND_Hyperspace) << "others are not sent";
}

// ---- New ships, docking ----

TEST_F(GroupState, CreateShipGivesANewRunTimeGroupHoldingADockedBatch)
{
    set("x", "a p q");
    // The comma operator runs the script first and reads r afterwards, so each name is taken
    // before the next call overwrites it. Squadron a leads the group but is no carrier, so it has
    // to be passed over.
    const std::string first = (host.run("r = EntGroup_CreateShip('x', 'Kit_Wing')"), host.text("r"));
    const std::string second = (host.run("r = EntGroup_CreateShip('x', 'Kit_Wing')"), host.text("r"));
    // A search from the end limited to position 0 is a test for a prefix. Only the prefix and the
    // difference between the two names are fixed here, not the rest of the name.
    EXPECT_EQ(first.rfind("rtent", 0), 0u) << first;
    EXPECT_EQ(second.rfind("rtent", 0), 0u) << second;
    EXPECT_NE(first, second);
    const ENTGroup* made = universe->getENTGroupManager().getENTGroup(first.c_str());
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->getSquadrons().size(), 1u);
    // Put in the first carrier's hold: docked with it (the hold takes it in on the squadron's update).
    const auto* dock = dynamic_cast<const DockCommand*>(made->getSquadrons()[0]->tryToGetCommand(COMMAND_Dock));
    ASSERT_NE(dock, nullptr);
    // With p and q both able to take the ship, the first in group order gets it. Instant docking
    // chooses the other way round and ends with the last one.
    EXPECT_EQ(dock->m_dockWith, carriers[0]->getLeadShip()->getEntID());

    set("y", "a b");
    SimKit::Diagnostics diagnostics;
    // Before this call r still holds the second group's name, so the check below also shows that
    // the failed call overwrote it with no string.
    host.run("r = EntGroup_CreateShip('y', 'Kit_Wing')");
    EXPECT_EQ(host.text("r"), "(none)") << "no string without a carrier";
    EXPECT_TRUE(diagnostics.contains("EntGroup_CreateShip: could not create a ship in entgroup (y)"));
}

TEST_F(GroupState, SpawnNewShipInEntGroupPlacesTheBatchAtTheVolumeAndWakesIt)
{
    SimKit::file(new Sphere("Yard", vector3(2000, 0, 2000), 60.0f, true), vector3(2000, 0, 2000));
    set("x", "a");
    host.run("EntGroup_SpawnNewShipInEntGroup(0, 'Kit_Wing', 'newbie', 'x', 'Yard')");
    // The new squadron carries the name from the call and is appended after the existing member.
    // The assertion also guards the index 1 used on the next line.
    ASSERT_EQ(members("x"), "a newbie");
    const Squadron* made = universe->getENTGroupManager().getENTGroup("x")->getSquadrons()[1];
    EXPECT_FALSE(made->m_sleeping);
    EXPECT_TRUE(made->m_lastHomeSet);
    EXPECT_LT((made->m_lastHomeLoc - vector3(2000, 0, 2000)).length(), 500.0f);
    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_SpawnNewShipInEntGroup(0, 'Kit_Wing', 'n', 'x', 'Nowhere')");
    EXPECT_TRUE(diagnostics.contains("EntGroup_SpawnNewShipInEntGroup: could not find volume (Nowhere)"));
    EXPECT_EQ(members("x"), "a newbie");
}

TEST_F(GroupState, DockingSkipsTheDockedAndInstantDockingTakesTheLastCarrier)
{
    set("carriers", "a p q");
    set("one", "a");
    host.run("EntGroup_DockEntGroupInstant('one', 'carriers')");
    // The call gives the dock command, but the hold takes the squadron in during an update, so the
    // world must tick before the holds are read.
    world.tick(2);
    const ShipHold* p = carriers[0]->getLeadShip()->getShipHold();
    const ShipHold* q = carriers[1]->getLeadShip()->getShipHold();
    EXPECT_TRUE(q->m_squadsInHold.has(squad[0])) << "both take it: the last one does";
    EXPECT_FALSE(p->m_squadsInHold.has(squad[0]));

    set("x", "a b");
    set("t", "p");
    // At this point a sits in q while b is free, and t holds only p. The same call must therefore
    // leave a with q and send b to p.
    host.run("EntGroup_DockEntGroup('x', 't')");
    const auto* dockA = dynamic_cast<const DockCommand*>(squad[0]->tryToGetCommand(COMMAND_Dock));
    const auto* dockB = dynamic_cast<const DockCommand*>(squad[1]->tryToGetCommand(COMMAND_Dock));
    ASSERT_NE(dockA, nullptr);
    ASSERT_NE(dockB, nullptr);
    EXPECT_TRUE(dockA->isDocked()) << "a stays docked in q";
    EXPECT_EQ(dockA->m_dockWith, carriers[1]->getLeadShip()->getEntID());
    EXPECT_EQ(dockB->m_dockWith, carriers[0]->getLeadShip()->getEntID());
    EXPECT_EQ(dockB->getCommandOrigin(), Command::CO_Script);
    // b still flies in: docked (the first with a dock command decides) but not completely.
    EXPECT_EQ(eval("EntGroup_IsDocked('x')"), 1);
    EXPECT_EQ(eval("EntGroup_IsDockedCompletely('x')"), 0);
    // Neither member counts: a is docked, but with q, which is not in t, and b has p as its target
    // but has not arrived.
    EXPECT_EQ(eval("EntGroup_IsDockedEntGroup('x', 't')"), 0);
    set("qq", "q");
    EXPECT_EQ(eval("EntGroup_IsDockedEntGroup('x', 'qq')"), 1);
    set("free", "c d");
    // Having nothing to dock counts as complete, whereas the empty group below gives 0. A script
    // cannot read 1 as proof that anything is in a hold.
    EXPECT_EQ(eval("EntGroup_IsDockedCompletely('free')"), 1) << "no dock command at all";
    set("none", "");
    EXPECT_EQ(eval("EntGroup_IsDockedCompletely('none')"), 0);

    set("inq", "");
    // Both carriers are asked, yet only a is listed: b is still on its way to p, and a dock
    // command alone is not enough.
    host.run("EntGroup_GetEntGroupDockedWithGroup('carriers', 'inq')");
    EXPECT_EQ(members("inq"), "a");

    host.run("EntGroup_DockEntGroup_NoLatch('free', '')");
    const auto* dockC = dynamic_cast<const DockCommand*>(squad[2]->tryToGetCommand(COMMAND_Dock));
    ASSERT_NE(dockC, nullptr);
    EXPECT_EQ(dockC->m_dockLatchOverride, 1);
    // The existing dock command is changed in place, so dockC, fetched before the call, shows the
    // new value.
    host.run("EntGroup_ForceStayDockedIfDocking('free')");
    EXPECT_TRUE(dockC->m_stayDocked);

    host.run("EntGroup_Launch('x', 'qq')");
    EXPECT_EQ(ActiveType(squad[0]), COMMAND_Launch) << "docked in q: launched";
    EXPECT_EQ(ActiveType(squad[1]), COMMAND_Dock) << "not docked: left alone";
}

// ---- Health, damage, multipliers, watches ----

TEST_F(GroupState, HealthDamageAndDeath)
{
    set("x", "a b");
    ship('a')->setCurrentHealth(400.0f);
    // Health is given as a fraction of the full 1000, so 1.5 would mean 1500 and is cut to 1000,
    // while 0.25 below gives 250.
    host.run("EntGroup_SetHealth('x', 1.5)");
    EXPECT_EQ(ship('a')->getCurrentHealth(), 1000.0f) << "clamped to full";
    host.run("EntGroup_SetHealth('x', 0.25)");
    EXPECT_EQ(ship('b')->getCurrentHealth(), 250.0f);
    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_TakeDamage('x', 1.2) EntGroup_TakeDamageAbsolute('x', 100000) EntGroup_TakeDamageAbsolute('x', -1)");
    EXPECT_EQ(ship('a')->getCurrentHealth(), 250.0f) << "out of range: nothing";
    EXPECT_EQ(diagnostics.lines().size(), 0u) << "and no trace";
    // The fraction is taken of full health, not of what is left: 250 - 0.1 * 1000 - 50 = 100.
    // Taken of the current 250, it would leave 175.
    host.run("EntGroup_TakeDamage('x', 0.1) EntGroup_TakeDamageAbsolute('x', 50)");
    EXPECT_EQ(ship('a')->getCurrentHealth(), 100.0f);

    // Proximity: each ship of g damages each nearby ship of the player, once per ship of g.
    set("g", "g h");
    ship('c')->setCurrentHealth(1000.0f);
    // Distances along x decide with a radius of 250. f at 600 is 100 from g and 200 from h, so it
    // loses 10 twice. e at 500 is 200 from g but 300 from h, so it loses 10 once. c at 300 is 400
    // from g and loses nothing.
    host.run("EntGroup_DoDamageProximityEntGroup('g', 0, 10, 250)");
    EXPECT_EQ(ship('f')->getCurrentHealth(), 980.0f) << "f is near both g and h";
    EXPECT_EQ(ship('e')->getCurrentHealth(), 990.0f) << "e is near g only";
    EXPECT_EQ(ship('c')->getCurrentHealth(), 1000.0f) << "too far";

    // Zero and a negative fraction are both accepted as death, unlike the damage calls above,
    // which ignore a negative amount.
    for (const char* call : {"EntGroup_SetHealth('x', 0)", "EntGroup_SetHealth('y', -1)"}) {
        set("y", "c");
        host.run(call);
    }
    // No tick follows the calls, so the test accepts each form death can take: no lead ship left,
    // a ship marked dead, or health at zero or below.
    for (char c : {'a', 'b', 'c'})
        EXPECT_TRUE(byName(c)->getLeadShip() == nullptr || byName(c)->getLeadShip()->isDead() ||
                    byName(c)->getLeadShip()->getCurrentHealth() <= 0.0f)
            << c;
    diagnostics.clear();
    host.run("EntGroup_SetHealth('nosuch', 1) EntGroup_TakeDamage('nosuch', 0.5)");
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetHealth: could not find entgroup (nosuch)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_TakeDamage: could not find entgroup (nosuch)"));
}

TEST_F(GroupState, MultipliersSpeedCaptureAndOwners)
{
    set("none", "");
    set("x", "a b");
    EXPECT_EQ(eval("EntGroup_SetBuildSpeedMultiplier('none', 2)"), -1);
    // Only b gets a different starting value. The result 1.5 can then come only from b, the last
    // ship, and not from a.
    ship('b')->getMultiplierContainer().setResearchMultiplier(BUILDSPEED, 1.5f);
    EXPECT_EQ(eval("EntGroup_SetBuildSpeedMultiplier('x', 2)"), 1.5) << "the last ship's old value";
    EXPECT_FLOAT_EQ(ship('a')->getMultiplier(BUILDSPEED), 2.0f);
    EXPECT_FLOAT_EQ(ship('b')->getMultiplier(BUILDSPEED), 2.0f);
    EXPECT_EQ(eval("EntGroup_SetDamageMultiplier('x', 2)"), 1);
    EXPECT_FLOAT_EQ(ship('a')->getMultiplier(WEAPONDAMAGE), 2.0f);

    SimKit::flyerRecord("Kit_Flyer", 300.0f, 100.0f, 1.0f);
    Squadron* flyer = SquadronKit::Spawn("Kit_Flyer", 0, vector3(0, 900, 0));
    group("f")->getSquadrons().push_back(flyer);
    const float before = flyer->getLeadShip()->getMainEngineMaxSpeed();
    ASSERT_GT(before, 0.0f);
    host.run("EntGroup_SetMaxSpeed('f', 120) EntGroup_SetMaxSpeed('f', -5)");
    // 120 / 0.6 = 200, so the engine's own maximum is the requested speed divided by 0.6. The
    // second call, with -5, leaves this value as it was.
    EXPECT_NEAR(flyer->getLeadShip()->getMainEngineMaxSpeed(), 120.0f / 0.6f, 0.01f);

    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_SetCaptureState('x', 3) EntGroup_Disable('x', -4) EntGroup_InactiveWhenCaptured('x', 1)");
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetCaptureState: bad capture state 3"));
    EXPECT_EQ(ship('a')->getDisabledTime(), 0.0f);
    EXPECT_TRUE(SalCapManager::isInactiveWhenCaptured(*ship('a')));

    // The world has three players, so index 2 is the last valid one. Index 7 is traced and the
    // owners stay as the first call set them.
    host.run("EntGroup_SwitchOwner('x', 2) EntGroup_SwitchOwner('x', 7)");
    EXPECT_TRUE(diagnostics.contains("EntGroup_SwitchOwner: bad player index 7"));
    EXPECT_EQ(squad[0]->getPlayerOwner()->m_playerIndex, 2);
    EXPECT_EQ(squad[1]->getPlayerOwner()->m_playerIndex, 2);
    EXPECT_EQ(members("x"), "") << "the group asked its squadrons to leave on a change of owner";
}

TEST_F(GroupState, AWeaponFireWatchIsSetOnceAndReportedOnceAfterItFired)
{
    set("x", "a");
    set("t", "g");
    // A reference to the live list, so its size and front follow each call below without being
    // fetched again.
    const std::list<WeaponFireEvent*>& watches = universe->getWeaponFireEvents();
    struct Case {
        const char* weapon;
        bool fires;  // the weapon hits the target, as an instant hit marks its watch
        double first;
        double second;
        size_t left;  // watches still in the universe's list afterwards
    };
    // The rows depend on their order, because watches left by one row stay for the next. Gun
    // fires, is reported and leaves 0. Laser does not fire and leaves 1. Beam fires and leaves the
    // list, so the 1 that remains is Laser's.
    const Case cases[] = {{"Gun", true, 1, 0, 0}, {"Laser", false, 0, 0, 1}, {"Beam", true, 1, 0, 1}};
    for (const Case& c : cases) {
        const std::string weapon = c.weapon;
        const auto watch = [&] { return universe->FindWeaponFireEvent(ship('a')->getEntID(), ship('g')->getEntID(), c.weapon); };
        const uint64_t before = SimKit::digest(*universe);
        EXPECT_EQ(eval("EntGroup_SetFiredAtEntGroup('x', 't', '" + weapon + "')"), 1) << weapon;
        WeaponFireEvent* made = watch();
        ASSERT_NE(made, nullptr) << weapon;
        EXPECT_EQ(watches.front(), made) << weapon << ": the newest watch is first";
        EXPECT_NE(SimKit::digest(*universe), before) << weapon << ": a watch is shared simulation state";
        const size_t count = watches.size();
        // Setting the same watch again still answers 1, so the result means that a watch exists,
        // not that one was added.
        EXPECT_EQ(eval("EntGroup_SetFiredAtEntGroup('x', 't', '" + weapon + "')"), 1) << weapon;
        EXPECT_EQ(watches.size(), count) << weapon << ": one watch";
        EXPECT_EQ(eval("EntGroup_HasFiredAtEntGroup('x', 't', '" + weapon + "')"), 0) << weapon << ": not fired yet";
        // The mark is set by hand instead of through a real hit, so the test covers the reporting
        // of a watch and not the combat that triggers it.
        if (c.fires)
            made->m_eventTriggered = true;
        EXPECT_EQ(eval("EntGroup_HasFiredAtEntGroup('x', 't', '" + weapon + "')"), c.first) << weapon;
        EXPECT_EQ(eval("EntGroup_HasFiredAtEntGroup('x', 't', '" + weapon + "')"), c.second) << weapon << ": reported once";
        EXPECT_EQ(watches.size(), c.left) << weapon;
        EXPECT_EQ(watch() != nullptr, !c.fires) << weapon << ": a reported watch leaves the list";
    }

    SimKit::Diagnostics diagnostics;
    set("none", "");
    EXPECT_EQ(eval("EntGroup_SetFiredAtEntGroup('none', 't', 'Gun')"), 0) << "no ship to watch";
    EXPECT_EQ(eval("EntGroup_SetFiredAtEntGroup('x', 'nosuch', 'Gun')"), 0);
    EXPECT_EQ(eval("EntGroup_HasFiredAtEntGroup('nosuch', 't', 'Laser')"), 0);
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetFiredAtEntGroup: could not find entgroup (nosuch)"));
    EXPECT_EQ(watches.size(), 1u) << "the unfired watch stays";
}

TEST_F(GroupState, RetaliationTakesTheGroupOutOfItsEnemiesTargetsAndGivesItBack)
{
    set("x", "a b");
    // The ships of x that g, an enemy in range that sees them, would retaliate against.
    const auto targetOfG = [&](char c) {
        Selection found;
        squad[6]->getShipsInRetaliationRange(found, 4);
        return found.has(ship(c));
    };
    // Without this baseline the later absence of a could come from range or sight and would prove
    // nothing about the flag.
    ASSERT_TRUE(targetOfG('a'));
    struct Case {
        const char* call;
        bool doNotRetaliate;
    };
    // The call with 0 is made twice to show that it sets the flag and does not toggle it; the call
    // with 1 then clears it.
    for (const Case& c : {Case{"EntGroup_SetRetaliation('x', 0)", true}, Case{"EntGroup_SetRetaliation('x', 0)", true},
                          Case{"EntGroup_SetRetaliation('x', 1)", false}}) {
        host.run(c.call);
        for (char member : {'a', 'b'}) {
            EXPECT_EQ(ship(member)->isDoNotRetaliate(), c.doNotRetaliate) << c.call << " " << member;
            EXPECT_EQ(targetOfG(member), !c.doNotRetaliate) << c.call << " " << member;
        }
        EXPECT_FALSE(ship('c')->isDoNotRetaliate()) << c.call << ": outside the group";
        EXPECT_TRUE(targetOfG('c')) << c.call;
    }
    // The flag is shared simulation state: it counts in the digest.
    const uint64_t before = SimKit::digest(*universe);
    host.run("EntGroup_SetRetaliation('x', 0)");
    EXPECT_NE(SimKit::digest(*universe), before);

    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_SetRetaliation('nosuch', 0)");
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetRetaliation: could not find entgroup (nosuch)"));
}

TEST_F(GroupState, TheDisplayedRestrictedHardpointsReachEveryShipAndStayOutOfTheDigest)
{
    set("x", "a b");
    ASSERT_EQ(ship('a')->getNbRestrictedHardpoints(), 0) << "the type's count";
    const uint64_t before = SimKit::digest(*universe);
    // The 0 between 3 and 7 shows that each call replaces the value. Adding up would give 3, 3 and
    // 10.
    for (int value : {3, 0, 7}) {
        host.run(("EntGroup_SetDisplayedRestrictedHardpoint('x', " + std::to_string(value) + ")").c_str());
        EXPECT_EQ(ship('a')->getNbRestrictedHardpoints(), value);
        EXPECT_EQ(ship('b')->getNbRestrictedHardpoints(), value);
        EXPECT_EQ(ship('c')->getNbRestrictedHardpoints(), 0) << "outside the group";
    }
    // The ships still show 7 here while the digest was taken at 0, so the equality really tests
    // that the count is left out.
    EXPECT_EQ(SimKit::digest(*universe), before) << "what the build panel shows is not shared state";

    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_SetDisplayedRestrictedHardpoint('nosuch', 2)");
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetDisplayedRestrictedModuleSlot: could not find entgroup (nosuch)"));
}

// ---- Flags and looks ----

TEST_F(GroupState, FlagsAndPlacement)
{
    set("x", "a b c");
    // Flags are bit masks: 5 is binary 101, and clearing mask 1 leaves 100, which is 4.
    host.run("EntGroup_SetScriptFlag('x', 5) EntGroup_ClearScriptFlag('x', 1)");
    EXPECT_EQ(ship('b')->getScriptingFlags(), 4u);
    host.run("EntGroup_MakeSelectable('x', 1)");
    // Only a is changed, by hand, so a and b now differ. The same two ships then give 0 in the
    // order a, b and 1 in the order b, a.
    ship('a')->setLocalFlag(Ent::LF_NotSelectable, true);
    EXPECT_EQ(eval("EntGroup_IsSelectable('x')"), 0) << "the first ship decides";
    set("y", "b a");
    EXPECT_EQ(eval("EntGroup_IsSelectable('y')"), 1);

    const vector3 where = ship('b')->getPosition();
    // The nine numbers are read as three rows, so row 0 becomes (0, 0, 1), and its z is what is
    // checked below.
    host.run("EntGroup_SetTransform('x', {0, 0, 1,  0, 1, 0,  -1, 0, 0})");
    EXPECT_EQ(ship('b')->getPosition(), where) << "the position stays";
    EXPECT_NEAR(ship('b')->getCoordSys().GetRow(0).z, 1.0f, 1e-5f);
    // Every ship goes to the very same point; the group keeps no spacing between its members.
    host.run("EntGroup_SetPosition('x', {10, 20, 30})");
    EXPECT_EQ(ship('a')->getPosition(), vector3(10, 20, 30));
    EXPECT_EQ(ship('c')->getPosition(), vector3(10, 20, 30));

    host.run("EntGroup_SetEventID('x', 9) EntGroup_SetGhost('x', 2)");
    EXPECT_EQ(ship('a')->getEventID(), 9);
    EXPECT_TRUE(ship('a')->isGhost());
    set("none", "");
    EXPECT_EQ(eval("EntGroup_InWorldBound('none', 1)"), 1);
}

// The replacement hook captures nothing, so it reaches the test's local vector through this
// pointer. It must be set before an order is sent and is valid only while that vector lives.
std::vector<std::unique_ptr<Order>>* s_shaderSent = nullptr;

TEST_F(GroupState, ShaderValuesSendOneOrderOnTheirChannel)
{
    set("g", "a b");
    std::vector<std::unique_ptr<Order>> sent;
    s_shaderSent = &sent;
    SimHooks::Session& hooks = SimHooks::session();
    // The session's hook outlives the test, so the old one is kept and put back at the end.
    // Otherwise later orders would be written to a vector that no longer exists.
    const auto previous = hooks.sendOrder;
    // The hook takes ownership and stores the order without passing it on, so the test sees what
    // would be sent and nothing is applied to the ships.
    hooks.sendOrder = [](std::unique_ptr<Order> order, bool) { s_shaderSent->push_back(std::move(order)); };
    const auto last = [&] { return dynamic_cast<const ShaderDataOrder*>(sent.back().get()); };

    // Three values starting at channel 30 would need 30, 31 and 32. The last lies outside 0 to 31
    // and is dropped, so two values remain.
    host.run("EntGroup_SetShaderValues('g', 0, 1, '*', 30, 1, 2, 3)");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(last(), nullptr);
    EXPECT_EQ(last()->channel, 30);
    EXPECT_EQ(last()->count, 2u) << "channels 30 and 31 only";
    EXPECT_EQ(last()->subsystemMask, -1);
    EXPECT_EQ(last()->values[1], 2.0f);
    EXPECT_EQ(last()->squadrons.size(), 2u);
    host.run("EntGroup_SetShaderValues('g', 0, 0, '', 0, 7)");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(last()->channel, 32) << "affect 0: the ships' own channels";
    EXPECT_EQ(last()->subsystemMask, 0);
    // The ships' own channels are the same numbers shifted by 32, so 30 becomes 62 here, as 0
    // became 32 above.
    host.run("EntGroup_SetShaderValues('g', 0, 0, '*', 30, 1)");
    EXPECT_EQ(last()->channel, 62);

    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_SetShaderValues('g', 16, 1, '*', 0, 1) EntGroup_SetShaderValues('g', 0, 1, '*', 32, 1)"
             "EntGroup_SetShaderValues('g', 0, 1, '*', -1, 1)");
    EXPECT_EQ(sent.size(), 3u) << "player 16 sends nothing; channels outside 0..31 end the call";
    EXPECT_EQ(diagnostics.lines().size(), 0u);
    // Wrong types for parameters 2 and 6 are traced without ending the call, so one more order is
    // sent and the count rises to 4.
    host.run("EntGroup_SetShaderValues('g', 'x', 1, 4, 0, 'y')");
    EXPECT_TRUE(diagnostics.contains(
        "EntGroup_SetShaderValues : Incorrect type for parameter 2 - Immediate (16+) vs Network Player (player id)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetShaderValues : Incorrect type for parameter 6 - Channel data"));
    EXPECT_FALSE(diagnostics.contains("parameter 4")) << "a number passes as a string in Lua";
    EXPECT_EQ(sent.size(), 4u) << "traced, and it went on";
    host.run("EntGroup_SetShaderValues('nosuch', 0, 1, '*', 0, 1)");
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetShaderValues: could not find entgroup (nosuch)"));
    hooks.sendOrder = previous;
    s_shaderSent = nullptr;
}

// ---- Queries ----

TEST_F(GroupState, HealthCombatAndCommandStateQueries)
{
    set("none", "");
    set("x", "a b");
    ship('a')->setCurrentHealth(500.0f);
    // (500 + 1000) / (1000 + 1000) = 0.75: current health over maximum health for the group. An
    // empty group gives 0 instead of dividing by zero.
    EXPECT_EQ(eval("EntGroup_HealthPercentage('x')"), 0.75);
    EXPECT_EQ(eval("EntGroup_HealthPercentage('none')"), 0);
    EXPECT_EQ(eval("EntGroup_CurrentHealthTotal('x')"), 1500);
    EXPECT_EQ(eval("EntGroup_MaxHealthTotal('x')"), 2000);
    // An existing empty group counts as fully healthy here, while a group that does not exist
    // gives 0 further down.
    EXPECT_EQ(eval("EntGroup_MinimumHealth('none')"), 1);
    ship('a')->setCurrentHealth(300.0f);
    ship('b')->setCurrentHealth(800.0f);
    EXPECT_NEAR(eval("EntGroup_MinimumHealth('x')"), 0.3, 1e-6);
    EXPECT_EQ(eval("EntGroup_MinimumHealth('nosuch')"), 0);

    host.run("EntGroup_SetROE('x', PassiveROE)");
    squad[0]->setTactics(static_cast<SquadronTactics>(0));
    EXPECT_EQ(eval("EntGroup_GetROE('x')"), 0);
    EXPECT_EQ(eval("EntGroup_GetROE('none')"), 3);

    set("enemy", "g h");
    host.run("EntGroup_Attack(0, 'x', 'enemy')");
    set("out", "c");
    // Both a and b attack g and h, yet the result is 2, so a shared target is listed once. The c
    // put into out beforehand is gone, which shows that the output group is emptied first.
    EXPECT_EQ(eval("EntGroup_GetCommandTargets('out', 'x', COMMAND_Attack)"), 2);
    EXPECT_EQ(members("out"), "g h");
    EXPECT_EQ(eval("EntGroup_GetCommandTargets('out', 'x', 1)"), 0);
    EXPECT_EQ(members("out"), "") << "emptied, nothing added";
    EXPECT_EQ(eval("EntGroup_AreAllInRealSpace('x')"), 1);
    EXPECT_EQ(eval("EntGroup_AreAllInHyperspace('none')"), 1);
    // The attack has only been ordered; no tick has run in this test, so nothing has reached the
    // enemy yet.
    EXPECT_EQ(eval("EntGroup_UnderAttack('enemy')"), 0);

    SimKit::Diagnostics diagnostics;
    // A missing output group is created, not refused. The check on its members would give "(none)"
    // if the group still did not exist.
    host.run("EntGroup_GetEntGroupCapturingGroup('x', 'newgroup')");
    EXPECT_TRUE(diagnostics.contains(
        "EntGroup_GetEntGroupCapturingGroup: could not find entgroup (newgroup), trying to create it"));
    EXPECT_EQ(members("newgroup"), "");
    host.run("EntGroup_GetAttackers('x', 'attackers')");
    EXPECT_TRUE(diagnostics.contains("EntGroup_GetAttackers: could not find entgroup (attackers), trying to create it"));
    EXPECT_EQ(members("attackers"), "");
    EXPECT_EQ(eval("EntGroup_GetNextPathPoint('none')"), -1);
    EXPECT_TRUE(diagnostics.contains("EntGroup_GetNextPathPoint: nothing in entgroup (none)"));
}

// ---- The local interface ----

// The camera 5000 units from the origin looking at it, as this frame's only sub-view.
void FixedCamera(vector3& eye)
{
    CameraOrbitTarget camera;
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(1.0f);
    camera.setNearClip(3.0f);
    camera.setTarget(vector3::zero);
    camera.setOrbit(0.0f);
    camera.setDistance(5000.0f);
    // The orbit settings take effect in the update, so it has to come before the matrices and the
    // position are read.
    camera.update();
    CameraInfo info;
    info.aspect = 1.0f;
    info.verticalFOV = 60.0f;
    // 0.57735026 is the tangent of 30 degrees, half of the 60 degree field of view. With an aspect
    // ratio of 1 the same extent serves every side.
    for (float& extent : info.fovExtents)
        extent = 0.57735026f;
    info.nearClip = 3.0f;
    info.view = camera.getViewMatrix();
    info.projection = camera.getProjectionMatrix();
    // Comes after every field has been filled in, and before the copy into the static sub-view
    // slot that the queries use.
    info.build();
    Camera::m_subviewInfos[0] = info;
    Camera::m_primaryCam.globalIndex = 1;
    eye = camera.getPosition();
}

TEST_F(GroupState, InterfaceQueriesReadTheSelectorAndTheRenderer)
{
    SagaViewHooks::install();
    Selector& selector = MainUIImpl::i()->m_selector;
    set("x", "a b");
    set("none", "");
    host.run("EntGroup_SelectEntGroup('x')");
    EXPECT_EQ(selector.getSelected().count(), 2u);
    EXPECT_EQ(eval("EntGroup_Selected('x')"), 1);
    EXPECT_EQ(eval("EntGroup_Selected('none')"), 0);
    host.run("EntGroup_DeSelectAll()");
    EXPECT_EQ(selector.getSelected().count(), 0u);
    EXPECT_EQ(eval("EntGroup_Selected('x')"), 0);

    // The hot key group holds c as well as a and b. It is enough that all of x is in it; the two
    // need not be equal.
    Selection ships;
    ships.push_back(ship('a'));
    ships.push_back(ship('b'));
    ships.push_back(ship('c'));
    selector.addToHotKeyGroup(3, ships);
    EXPECT_EQ(eval("EntGroup_AssignedToGroup('x', 3)"), 1);
    EXPECT_EQ(eval("EntGroup_AssignedToGroup('x', 0)"), 0);
    EXPECT_EQ(eval("EntGroup_AssignedToGroup('x', 21)"), 0);
    EXPECT_EQ(eval("EntGroup_AssignedToGroup('none', 3)"), 0);
    // The highest group the keys reach.
    EXPECT_EQ(eval("EntGroup_AssignedToGroup('x', 20)"), 0);
    selector.addToHotKeyGroup(20, ships);
    EXPECT_EQ(eval("EntGroup_AssignedToGroup('x', 20)"), 1);
    // The selector belongs to the shared interface object, not to this test, so group 20 is
    // emptied again after use.
    selector.clearHotKeyGroup(20);
    // This query takes the control group's number first and the entity group second, the reverse
    // of EntGroup_AssignedToGroup.
    EXPECT_EQ(eval("EntGroup_IsInControlGroup(3, 'x')"), 1);
    EXPECT_EQ(eval("EntGroup_IsInControlGroup(4, 'x')"), 0);

    host.run("EntGroup_ResetRenderedFlags('x')");
    // With so large a limit an earlier drawing could hardly be too old to count, so the 0 comes
    // from the reset flags.
    EXPECT_EQ(eval("EntGroup_HasBeenRendered('x', 1e30)"), 0);

    vector3 eye;
    FixedCamera(eye);
    set("front", "d");
    set("behind", "e");
    ship('d')->setPosition(vector3::zero);
    // The camera looks from eye towards the origin, so twice eye lies another 5000 units behind
    // it. Ship d at the origin is exactly what it looks at.
    ship('e')->setPosition(eye + (eye - vector3::zero));
    // Placing the ships reads the camera and their positions, so it follows both; the queries
    // below use what it records.
    Viewer::placeInSubviews(ship('d'), false);
    Viewer::placeInSubviews(ship('e'), false);
    EXPECT_EQ(eval("EntGroup_OnScreen('front')"), 1);
    EXPECT_EQ(eval("EntGroup_OnScreen('behind')"), 0);
    SagaViewHooks::uninstall();
}

}  // namespace
