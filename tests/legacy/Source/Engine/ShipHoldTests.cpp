// The legacy carrier's hold: which squadrons launch under each launch mode, with the carrier
// accepting requests or not; parking; one repair a tick, one ship at a time, and squadrons brought
// back to strength; the rally point and the first order of a launched squadron; the carrier's
// death; instant docks without paths; squadrons made inside; the hold saved, loaded and saved
// again; a ship put inside off the viewer's render lists until its launch wakes it. The commands are the
// least ones the test sets (dock, launch, parade, rally, move to an object, attack, gate).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventKinds.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_ship_hold {
namespace {

// Dock families are plain numbers that a ship type and a dock path share: a path serves a squadron
// when its list holds the number of the squadron's type. Any two different numbers would do here,
// and a number no path lists, such as the 7 used further on, leaves a squadron without a path.
constexpr int32_t kFighters = 0;
constexpr int32_t kCarriers = 1;
// The expected amounts below are rates multiplied by this step, so they change with it: 20 health
// a second gives 2 an update, and 10 resource units a second give 1.
constexpr float kTick = 0.1f;
constexpr float kFighterHealth = 100.0f;

// A missing command gives -1, and "-" from the function below, so a test can expect "no command"
// in the same comparison that checks a type or a name, without testing the pointer first.
int32_t TypeOf(const Command* command) { return command != nullptr ? command->getCommandType() : -1; }
std::string NameOf(const Command* command) { return command != nullptr ? command->getName() : "-"; }

// A world of three players, carriers and fighters of three ships; the carrier type's hold has
// one dock and one launch path for fighters (plus whatever a test adds), unloads, repairs and
// parks fighters.
class LegacyShipHold : public ::testing::Test {
protected:
    // The order matters. The definitions must exist before staticGet can find the two types, and
    // the hold data must be set on the carrier type before addPath, which reaches it through
    // getShipHoldStatic. Ships are made later, by the tests, from data that is already complete.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Fighter", "s.maxhealth = 100\n");
        m_definitions.ship("Carrier", "s.maxhealth = 5000\n");
        m_fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        m_carrier = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Carrier", false));
        ASSERT_NE(m_fighter, nullptr);
        ASSERT_NE(m_carrier, nullptr);
        // The full strength of a fighter squadron. Asking make for 0 ships gives this many, and a
        // squadron docked with fewer is brought back up to it while the hold can repair.
        m_fighter->SquadronSize = 3;
        m_fighter->DockFamily = kFighters;
        m_carrier->DockFamily = kCarriers;
        // Launched, the fighters parade round their carrier or at its rally point.
        for (int32_t ability : {AB_Move, AB_Attack, AB_Dock, AB_HyperspaceViaGate, AB_Parade})
            m_fighter->abilities[ability] = true;
        // These orders are what the launch tests look for: a parade for a far rally point, a move
        // or an attack for a rally ship, the jump for a ready gate. The launch itself needs its
        // own entry as well. The fixture does not delete the objects it hands over here.
        m_fighter->setCommandData(LCOMMAND_Parade, new ParadeCommandStaticInfo());
        m_fighter->setCommandData(LCOMMAND_Attack, new AttackCommandStaticInfo(1));
        m_fighter->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        m_fighter->setCommandData(LCOMMAND_MoveToEnt, new MoveToEntCommandStaticInfo());
        m_fighter->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        m_fighter->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        m_fighter->setCommandData(LCOMMAND_HyperspaceViaGate, new HyperSpaceViaGateCommandStaticInfo());
        // Carriers accept docking, and (docked on another's hull) launch.
        m_carrier->abilities[AB_AcceptDocking] = true;
        m_carrier->abilities[AB_Move] = true;
        m_carrier->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        m_carrier->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        m_carrier->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        auto* hold = new ShipHoldStatic();
        // Ten units a second empty one unit in an update. Two parking places mean that a third
        // parked squadron is one too many, which the parking test relies on.
        hold->m_dropOffRate = 10.0f;
        hold->m_parkingCapacity = 2;
        hold->m_defaultRepairRate = 20.0f;
        hold->m_stayDockedFamilies = {kFighters};
        m_carrier->setShipHoldStatic(hold);
        // The dock path goes in first and so has index 0, and the launch path index 1. The save
        // test reserves path 1 and compares path 0 by these positions.
        addPath(PathType_Dock, false, kFighters);
        addPath(PathType_Launch, false, kFighters);
        ASSERT_TRUE(GameEventSys::Initialize());
    }
    void TearDown() override
    {
        // This runs before the members are destroyed. After it m_definitions goes first and
        // m_world last, the reverse of their declaration.
        GameEventSys::Shutdown();
        EntFactory::shutdown();
    }

    // A path of two points for ships of one family.
    void addPath(PathType type, bool latch, int32_t family)
    {
        // The latch flag decides how a squadron is held: on a latch path the ships stay on the
        // hull, latched, and on an ordinary path they go inside. The rules for launching differ
        // between the two when the carrier stops accepting requests.
        DockPathStatic* path = DockPathStatic::create(type, latch, "", false, nullptr);
        path->m_families.push_back(family);
        for (float z : {100.0f, 50.0f})
            path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, z), matrix3::ident, false, 10.0f, 100.0f,
                                                       false, false));
        m_carrier->getShipHoldStatic()->addDockPath(path);
    }
    // The data belongs to the carrier type, so a change here reaches the hold of every carrier
    // made from it and stays in force for later cases in a loop. Tests that loop therefore set or
    // rebuild what they need in each case.
    ShipHoldStatic& holdData() { return *m_carrier->getShipHoldStatic(); }
    // With ships left at 0 the squadron gets the SquadronSize of its type, so a fighter squadron
    // has three ships. Any other number is the exact count, which is how the tests make a squadron
    // that is short of ships.
    Squadron* make(const char* type, int32_t owner, uint32_t ships = 0)
    {
        return EntFactory::instance()->createSquadron(type, type, owner, ships);
    }
    // A carrier of player 0 with its hold.
    Ship* makeCarrier(int32_t owner = 0)
    {
        // Null comes back both when no squadron could be made and when the ship has no hold, so a
        // test that checks the result once may use getShipHold without a second check.
        Squadron* squadron = make("Carrier", owner, 1);
        Ship* ship = squadron != nullptr ? squadron->getFirstShip() : nullptr;
        return ship != nullptr && ship->getShipHold() != nullptr ? ship : nullptr;
    }
    // Fighters docked at once in the carrier, free to launch at once.
    Squadron* docked(ShipHold& hold, int32_t owner = 0, uint32_t ships = 0)
    {
        // Docking normally leaves 0.2 seconds on the dock command, which two updates of 0.1 would
        // have to use up. Clearing it lets the very next update decide by mode, repair and cargo
        // alone. The command is looked up with a check because a refused dock leaves none behind.
        Squadron* squadron = make("Fighter", owner, ships);
        hold.instantlyAndDestructivelyDockSquadron(squadron, false);
        if (auto* dock = static_cast<DockCommand*>(squadron->tryToGetCommand(LCOMMAND_Dock)))
            dock->m_launchTime = 0.0f;
        return squadron;
    }
    static DockCommand* dockOf(const Squadron* squadron)
    {
        // The cast rests on the type number asked for, and the result is null for a squadron that
        // has no dock command. Callers that use it directly have docked the squadron first.
        return static_cast<DockCommand*>(squadron->tryToGetCommand(LCOMMAND_Dock));
    }
    // A carrier keeping everything in its hold, with fighters inside and a carrier's squadron on
    // its hull (latch paths for the carriers' family).
    void insideAndOnTheHull(Ship*& carrier, Squadron*& inside, Squadron*& onTheHull)
    {
        // The paths are added before the carrier is made, so its hold has them from the start. The
        // carriers' family gets latch paths and the fighters keep the ordinary ones from SetUp, so
        // the family alone decides which squadron goes inside and which stays on the hull.
        addPath(PathType_Dock, true, kCarriers);
        addPath(PathType_Launch, true, kCarriers);
        carrier = makeCarrier();
        // A fatal assertion leaves only the function it stands in, and that function must return
        // void. That is why the results come back through reference parameters and why callers
        // wrap this helper in ASSERT_NO_FATAL_FAILURE, without which they would go on with null
        // pointers.
        ASSERT_NE(carrier, nullptr);
        ShipHold& hold = *carrier->getShipHold();
        // With this mode neither squadron launches of its own accord, so a launch seen later must
        // come from something the test changed.
        hold.setAutoLaunch(ShipHoldStayDockedAlways);
        inside = docked(hold);
        onTheHull = make("Carrier", 0, 1);
        hold.instantlyAndDestructivelyDockSquadron(onTheHull, false);
        dockOf(onTheHull)->m_launchTime = 0.0f;
        ASSERT_TRUE(onTheHull->getFirstShip()->isLatched());
        ASSERT_EQ(hold.m_squadsInHold.size(), 2u);
    }
    // True as soon as the launch has been ordered. The squadron is still listed in m_squadsInHold
    // at that point and leaves it when the command runs, so this must not be read as "has left the
    // hold".
    static bool launched(const Squadron* squadron) { return TypeOf(squadron->getActiveCommand()) == LCOMMAND_Launch; }

    // Declared before the definitions, so the world is built before them and outlives them. The
    // three players are numbered 0 to 2; the rally test uses 1 as another owner and 2 as the
    // enemy.
    SimKit::World m_world{3};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_fighter = nullptr;
    ShipStatic* m_carrier = nullptr;
};

TEST_F(LegacyShipHold, EachLaunchModeKeepsOrLaunchesADockedSquadronAsTheCarrierAllows)
{
    struct Case {
        const char* what;
        AutoLaunchSetting mode;
        bool accepting;
        bool parks;          // the fighters' family may park
        bool stayDocked;     // the dock command's own flag
        float launchTime;    // left on the dock command
        bool launches;
    };
    // Each row differs from the first in what it is about, and the rest is left so that it would
    // allow a launch. The row with a launch time of 0.1 shows the limit: a single update of 0.1 is
    // not enough to let the squadron go in that same update.
    const Case cases[] = {
        {"launch at once", ShipHoldLaunch, true, true, false, 0.0f, true},
        {"keep in the hold", ShipHoldStayDockedAlways, true, true, false, 0.0f, false},
        {"park a family that parks", ShipHoldStayDockedUpToLimit, true, true, false, 0.0f, false},
        {"park a family that does not", ShipHoldStayDockedUpToLimit, true, false, false, 0.0f, true},
        {"the command stays docked", ShipHoldLaunch, true, true, true, 0.0f, false},
        {"too soon after docking", ShipHoldLaunch, true, true, false, 0.1f, false},
        // Withdrawn AcceptDocking: a squadron inside on an ordinary path stays whatever the mode.
        {"not accepting, launch mode", ShipHoldLaunch, false, true, false, 0.0f, false},
        {"not accepting, keep mode", ShipHoldStayDockedAlways, false, true, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new carrier for each case starts with an empty hold. Carriers of earlier cases remain
        // in the world, but hold.update is called for the current one alone, so they do not
        // disturb the result.
        Ship* carrier = makeCarrier();
        ASSERT_NE(carrier, nullptr);
        ShipHold& hold = *carrier->getShipHold();
        // Written in both directions, since the list is shared by the type and would otherwise
        // keep the value of the case before.
        holdData().m_stayDockedFamilies = c.parks ? std::vector<int32_t>{kFighters} : std::vector<int32_t>{};
        hold.setAutoLaunch(c.mode);
        Squadron* fighters = docked(hold);
        ASSERT_EQ(hold.m_squadsInHold.size(), 1u);
        dockOf(fighters)->m_stayDocked = c.stayDocked;
        dockOf(fighters)->m_launchTime = c.launchTime;
        // Accepting is withdrawn only now, after the squadron is in. The case is about a squadron
        // that is already docked when requests stop, not about one that is refused entry.
        carrier->setTempAbilityDisabled(AB_AcceptDocking, !c.accepting);
        ASSERT_EQ(hold.shipHoldCanAcceptNewDockLaunchRequests(), c.accepting);
        hold.update(kTick);
        EXPECT_EQ(launched(fighters), c.launches) << NameOf(fighters->getActiveCommand());
        // A squadron leaves the order shown in the interface when its launch is ordered, which is
        // earlier than it leaves m_squadsInHold. With a single squadron docked, the list is empty
        // exactly when that one launches.
        EXPECT_EQ(hold.getUIOrder().empty(), c.launches);
    }
}

TEST_F(LegacyShipHold, WithoutAcceptingOnlySquadronsWithNoPathOrLatchedOnALatchPathLaunch)
{
    Ship* carrier = nullptr;
    Squadron* inside = nullptr;
    Squadron* onTheHull = nullptr;
    ASSERT_NO_FATAL_FAILURE(insideAndOnTheHull(carrier, inside, onTheHull));
    ShipHold& hold = *carrier->getShipHold();
    // Both squadrons are under a mode that keeps everything. Once requests are refused the kind of
    // path decides instead: the latched squadron goes in spite of the mode, and the one inside
    // stays.
    carrier->setTempAbilityDisabled(AB_AcceptDocking, true);
    hold.update(kTick);
    EXPECT_FALSE(launched(inside)) << "an ordinary path keeps it inside";
    EXPECT_TRUE(launched(onTheHull)) << "latched on a latch path";
    // A squadron whose family has no path at all goes too.
    m_fighter->DockFamily = 7;
    // The family was changed on the type while the squadron was already docked, and this update
    // sees the new number. No path lists 7, so nothing ties the squadron to the hold any longer
    // and it goes in spite of the mode.
    hold.update(kTick);
    EXPECT_TRUE(launched(inside));
}

TEST_F(LegacyShipHold, ParkingCountsDockedEmptyWholeSquadronsAndTheOneBeyondThePlacesLaunches)
{
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    ShipHold& hold = *carrier->getShipHold();
    // The mode with a limit, against the two places of m_parkingCapacity. SetUp has already put
    // the fighters' family among those that may park.
    hold.setAutoLaunch(ShipHoldStayDockedUpToLimit);
    Squadron* first = docked(hold);
    Squadron* second = docked(hold);
    EXPECT_EQ(hold.getParkingUsage(), 2u);
    // Resources or damage take a squadron out of the count.
    first->getFirstShip()->setCurrentHealth(kFighterHealth - 1.0f);
    // One health point missing on one of three ships is enough to drop the whole squadron from the
    // count, from 2 to 1. Parking counts squadrons, not ships.
    EXPECT_EQ(hold.getParkingUsage(), 1u);
    first->getFirstShip()->setCurrentHealth(kFighterHealth);
    // Every place is taken: the third need not wait to go.
    Squadron* third = make("Fighter", 0);
    // Docked directly rather than through docked(), which would clear the launch time itself and
    // hide what is checked next. Both places are taken when it comes in, so docking leaves 0 on
    // the command in place of the usual minimum.
    hold.instantlyAndDestructivelyDockSquadron(third, false);
    EXPECT_EQ(dockOf(third)->m_launchTime, 0.0f);
    EXPECT_EQ(hold.getParkingUsage(), 3u);
    hold.update(kTick);
    // Walked from the last: the third finds three parked in two places and launches; then two are
    // left, which the places hold.
    EXPECT_TRUE(launched(third));
    // The count is taken again for each squadron on the way. Three parked against two places sends
    // the third off; after that the count is 2, the second fits, and so does the first. Walking
    // from the front would have sent the first one away instead.
    EXPECT_FALSE(launched(second));
    EXPECT_FALSE(launched(first));
}

TEST_F(LegacyShipHold, EnteringTheHoldTellsOfEachShipDockedAndStopsIt)
{
    // A listener kept on the test's stack. It has to be unregistered before it goes out of scope,
    // or the event system would keep a pointer to a dead object.
    struct Docked : GameEventSys::Listener {
        void OnEvent(const GameEventSys::Event& event) override
        {
            // The kind is tested before the cast, as static_cast does not check that the event
            // really is of that type. The vector stores copies, so the events can be read after
            // the docking call has returned.
            if (event.m_kind == GameEventKind::ShipDocked)
                seen.push_back(static_cast<const GameEvent_ShipDocked&>(event));
        }
        std::vector<GameEvent_ShipDocked> seen;
    } docks;
    GameEventSys::Instance()->RegisterClient(&docks);
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    Squadron* fighters = make("Fighter", 0);
    for (Ship* ship : fighters->getShips())
        ship->setVelocity(vector3(0.0f, 0.0f, 30.0f));
    carrier->getShipHold()->instantlyAndDestructivelyDockSquadron(fighters, false);
    GameEventSys::Instance()->UnregisterClient(&docks);
    // The number itself is pinned, so a kind inserted ahead of this one fails the test even though
    // code using the name would still compile.
    EXPECT_EQ(GameEventKind::ShipDocked, 18);
    ASSERT_EQ(docks.seen.size(), 3u);
    // The events are matched by index, which also requires them to come in the order of the
    // squadron's ships, one for each, with the carrier and its owner the same throughout.
    for (size_t i = 0; i < docks.seen.size(); ++i) {
        EXPECT_EQ(docks.seen[i].m_player, m_world.u().getPlayer(0));
        EXPECT_EQ(docks.seen[i].m_dockingShip, fighters->getShips()[i]->getEntID());
        EXPECT_EQ(docks.seen[i].m_carrier, carrier->getEntID());
        EXPECT_EQ(fighters->getShips()[i]->getVelocity().z, 0.0f);
    }
    // The tuning's minimum docking time (0.2 s without a tuning file) before it may go again.
    EXPECT_FLOAT_EQ(dockOf(fighters)->m_launchTime, 0.2f);
}

TEST_F(LegacyShipHold, OfTwoDamagedSquadronsOnlyTheOneNearerTheEndIsRepairedOneShipAtATime)
{
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    ShipHold& hold = *carrier->getShipHold();
    Squadron* earlier = docked(hold);
    Squadron* later = docked(hold);
    // Both squadrons get the same damage on all their ships, so nothing but their place in the
    // hold can explain which one is repaired.
    for (Squadron* squadron : {earlier, later}) {
        for (Ship* ship : squadron->getShips())
            ship->setCurrentHealth(50.0f);
    }
    hold.update(kTick);
    // 20 a second for a tenth of a second on the first damaged ship of the later squadron.
    const std::vector<Ship*> repaired = later->getShips();
    EXPECT_FLOAT_EQ(repaired[0]->getCurrentHealth(), 52.0f);
    EXPECT_FLOAT_EQ(repaired[1]->getCurrentHealth(), 50.0f);
    EXPECT_FLOAT_EQ(repaired[2]->getCurrentHealth(), 50.0f);
    for (const Ship* ship : earlier->getShips())
        EXPECT_FLOAT_EQ(ship->getCurrentHealth(), 50.0f);
    EXPECT_FALSE(launched(earlier)) << "needing repair, it stays";
    EXPECT_FALSE(launched(later));
    // A ship made whole is set exactly to its maximum and the repair goes on to the next one.
    repaired[0]->setCurrentHealth(kFighterHealth - 1.0f);
    // The first ship needs 1 point and could get 2; it stops at 100 and does not reach 101.
    // Finishing it does not use up the update: the second ship still gets its full 2 points, from
    // 50 to 52, in the same call.
    hold.update(kTick);
    EXPECT_FLOAT_EQ(repaired[0]->getCurrentHealth(), kFighterHealth);
    EXPECT_FLOAT_EQ(repaired[1]->getCurrentHealth(), 52.0f);
}

TEST_F(LegacyShipHold, AShortSquadronGetsOneShipATickAtATenthOnceTheRestAreWholeThenLaunches)
{
    // At this rate an update is worth 100000 points, far more than any fighter lacks. Each damaged
    // ship is whole after one update, so the steps below show the adding of ships and not the pace
    // of repair.
    holdData().m_defaultRepairRate = 1.0e6f;
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    ShipHold& hold = *carrier->getShipHold();
    // One ship out of three, so two have to be made. It is damaged as well, because new ships come
    // only after those present are whole.
    Squadron* fighters = docked(hold, 0, 1);
    fighters->getFirstShip()->setCurrentHealth(10.0f);
    struct Step {
        uint32_t ships;
        float newest;  // the health of the last ship after the tick
        bool launches;
    };
    // Tick 1 repairs the survivor and adds one; each tick repairs the newest and adds the next;
    // the tick that finds three ships still needing health repairs, the one after launches.
    const Step steps[] = {
        {2, 0.1f, false},
        {3, 0.1f, false},
        {3, kFighterHealth, false},
        {3, kFighterHealth, true},
    };
    int tick = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++tick);
        hold.update(kTick);
        // The count is fatal, as the health of the last ship means nothing if the number of ships
        // is wrong. New ships are added at the end, so back() is the newest: 0.1 on the update
        // that makes it and 100 on the next.
        ASSERT_EQ(fighters->count(), s.ships);
        EXPECT_FLOAT_EQ(fighters->getShips().back()->getCurrentHealth(), s.newest);
        EXPECT_EQ(launched(fighters), s.launches);
    }
    // The ships made belong to the squadron's owner and type.
    for (const Ship* ship : fighters->getShips()) {
        EXPECT_EQ(ship->getPlayerOwner(), m_world.u().getPlayer(0));
        EXPECT_EQ(ship->getShipStatic(), m_fighter);
    }
}

TEST_F(LegacyShipHold, AHoldWithoutRepairRatesNeitherRepairsNorReplenishes)
{
    // The squadron is both damaged and one ship short, either of which would hold it back if the
    // rate were above zero. At zero neither counts as something to wait for, so it launches as it
    // is and does not stay in the hold for good.
    holdData().m_defaultRepairRate = 0.0f;
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    ShipHold& hold = *carrier->getShipHold();
    Squadron* fighters = docked(hold, 0, 2);
    fighters->getFirstShip()->setCurrentHealth(30.0f);
    hold.update(kTick);
    EXPECT_EQ(fighters->count(), 2u);
    EXPECT_FLOAT_EQ(fighters->getFirstShip()->getCurrentHealth(), 30.0f);
    EXPECT_TRUE(launched(fighters)) << "nothing to wait for";
}

TEST_F(LegacyShipHold, ASquadronCarryingResourcesUnloadsAndStaysUntilEmpty)
{
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    ShipHold& hold = *carrier->getShipHold();
    Squadron* fighters = docked(hold);
    Ship* harvester = fighters->getFirstShip();
    // The amounts are fixed point with 10 fraction bits, so 1536 raw is 1536 / 1024 = 1.5 units
    // and one whole unit is 1024 raw.
    harvester->increaseResources(QV2_Fixed<10>::FromRaw(1536), 0);  // 1.5 units
    // Taken before the first update, since the player may own resources already; the test compares
    // the gain and not the total.
    const int32_t before = m_world.u().getPlayer(0)->getNumResourceUnitsFixedPoint().Raw();
    hold.update(kTick);
    // 10 a second for a tenth: one unit.
    EXPECT_EQ(harvester->getResources().Raw(), 512);
    // What leaves the ship is what the player gains: 1536 - 1024 leaves 512 raw on board. The
    // second update could take 1024 but finds 512, and stops at zero rather than going below it.
    EXPECT_EQ(m_world.u().getPlayer(0)->getNumResourceUnitsFixedPoint().Raw() - before, 1024);
    EXPECT_FALSE(launched(fighters));
    hold.update(kTick);
    EXPECT_EQ(harvester->getResources().Raw(), 0);
    // An update in which anything was unloaded does not launch, even if it emptied the last ship.
    // The squadron goes on the third update, the first that finds nothing to unload.
    EXPECT_FALSE(launched(fighters)) << "it unloaded this tick";
    hold.update(kTick);
    EXPECT_TRUE(launched(fighters));
}

TEST_F(LegacyShipHold, TheRallyObjectChoosesTheFirstOrderOfALaunchedSquadron)
{
    struct Case {
        const char* what;
        int rally;  // 0 a far point (no object), 1 a point near the carrier, 2 an own ship, 3 an
                    // enemy ship, 4 an own ship forming a ready gate, 5 an enemy fighter's owner's
                    // squadron launched (not the carrier's owner)
        std::string order;
    };
    // The names are compared exactly as getName gives them, prefixes included. A "-" means that no
    // order waits behind the launch, so the squadron has nothing to do once it is out.
    const Case cases[] = {
        {"a far point", 0, "COMMAND_RallyParade"},
        {"a point near the carrier", 1, "-"},
        {"an own ship", 2, "COMMAND_MoveToEnt"},
        {"an enemy ship", 3, "AttackCommand"},
        {"a ready gate", 4, "COMMAND_HyperspaceViaGate"},
        {"another owner's squadron", 5, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ship* carrier = makeCarrier();
        ASSERT_NE(carrier, nullptr);
        carrier->setPosition(vector3(0.0f, 0.0f, 0.0f));
        ShipHold& hold = *carrier->getShipHold();
        // The ship that serves as rally object. It belongs to player 2 in the enemy case and to
        // the carrier's owner in the rest, and it stands at 5000, well away from the carrier at
        // the origin.
        Squadron* other = make("Fighter", c.rally == 3 ? 2 : 0, 1);
        other->getFirstShip()->setPosition(vector3(5000.0f, 0.0f, 0.0f));
        if (c.rally == 4) {
            // The gate is put straight into its ready state, so no gate has to be formed first.
            // The cast on the next line relies on the added command having become the active one.
            other->addCommand(new FormHyperspaceGateCommand(nullptr, other, Command::CO_Internal));
            static_cast<FormHyperspaceGateCommand*>(other->getActiveCommand())->m_State =
                FormHyperspaceGateCommand::kReady;
        }
        // The two distances lie on either side of what counts as near: 1000 does and 3000 does
        // not. The last case uses the same far point as the first, so the owner of the launched
        // squadron is the one thing that differs between a parade and no order.
        if (c.rally == 0)
            hold.setRallyPoint(vector3(3000.0f, 0.0f, 0.0f));
        else if (c.rally == 1)
            hold.setRallyPoint(vector3(1000.0f, 0.0f, 0.0f));
        else if (c.rally != 5)
            hold.setRallyObject(other->getFirstShip()->getEntID());
        else
            hold.setRallyPoint(vector3(3000.0f, 0.0f, 0.0f));
        // The rally tick first: a point near the carrier makes the carrier the rally object.
        hold.update(kTick);
        if (c.rally == 1) {
            EXPECT_EQ(hold.getRallyObject(), carrier->getEntID());
        }
        // No point was set in this case. The value comes from the object's own position, taken
        // over by the update just made.
        if (c.rally == 2) {
            EXPECT_FLOAT_EQ(hold.getRallyPoint().x, 5000.0f) << "the point follows its object";
        }
        // Docked after the rally update, so that update had nothing to launch and the rally point
        // or object is settled before a first order is chosen. No launch mode is set here: a new
        // hold lets its squadrons go.
        Squadron* fighters = docked(hold, c.rally == 5 ? 1 : 0);
        hold.update(kTick);
        ASSERT_TRUE(launched(fighters));
        // The first order waits behind the launch.
        EXPECT_EQ(NameOf(fighters->getFrustratedCommand()), c.order);
    }
}

TEST_F(LegacyShipHold, AHoldsLaunchKeepsTheSquadronsFirstOrderBehindIt)
{
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    ShipHold& hold = *carrier->getShipHold();
    hold.setRallyPoint(vector3(4000.0f, 0.0f, 0.0f));
    Squadron* fighters = docked(hold);
    ASSERT_TRUE(fighters->isAsleep()) << "inside, asleep";
    // One update both orders the launch and places the first order behind it. Nothing runs the
    // squadron's commands here, so both can be inspected before the launch begins.
    hold.update(kTick);
    ASSERT_TRUE(launched(fighters));
    EXPECT_EQ(hold.m_squadsInHold.size(), 1u) << "it leaves when its launch command runs";
    // The first order waits behind the launch, which flies the ships out along the launch path
    // (prevel_command_tests follow that flight on the program's own data).
    EXPECT_EQ(NameOf(fighters->getFrustratedCommand()), "COMMAND_RallyParade");
    EXPECT_EQ(TypeOf(fighters->getFrustratedCommand()), LCOMMAND_Parade) << "a legacy parade's type";
}

TEST_F(LegacyShipHold, ADestroyedCarrierKillsTheShipsInsideAndLetsTheLatchedOnesGoIdle)
{
    Ship* carrier = nullptr;
    Squadron* inside = nullptr;
    Squadron* onTheHull = nullptr;
    ASSERT_NO_FATAL_FAILURE(insideAndOnTheHull(carrier, inside, onTheHull));
    // The ids are kept in place of pointers because the ships are about to be destroyed. An id
    // whose ship is gone resolves to null, while a stored pointer would dangle.
    std::vector<EntID> insideShips;
    for (const Ship* ship : inside->getShips())
        insideShips.push_back(ship->getEntID());
    const EntID hull = onTheHull->getFirstShip()->getEntID();
    // Gone at once (no dying time): taken out of the simulation at the tick's end with its hold,
    // before another step of the hold could launch anything.
    carrier->makeDead(Ent::RD_ScriptGroupKill, 0);
    // Called by itself, without a tick, to show that the ships inside go in the same pass that
    // removes the carrier. A full tick first would not tell whether they died in that pass or
    // later.
    m_world.u().makeZombies();
    for (const EntID& id : insideShips)
        EXPECT_EQ(id.getEntPtr(), nullptr) << "died with the carrier, in the same pass";
    m_world.tick();
    // Fatal, because the lines below cast and use the ship. The squadron is then found again
    // through the surviving ship, which also proves that the ship still belongs to one.
    ASSERT_NE(hull.getEntPtr(), nullptr) << "latched outside, it lives";
    EXPECT_FALSE(static_cast<Ship*>(hull.getEntPtr())->isLatched());
    Squadron* hullSquadron = Squadron::ofShip(hull.getEntPtr());
    ASSERT_NE(hullSquadron, nullptr);
    EXPECT_EQ(TypeOf(hullSquadron->getActiveCommand()), LCOMMAND_Idle);
}

TEST_F(LegacyShipHold, InstantDocksWithoutFittingPathsAreTracedAndChangeNothing)
{
    struct Case {
        const char* what;
        bool dockPath, launchPath, latchLaunch;
        const char* traced;
    };
    // An instant dock needs a dock path and a launch path that is not a latch path. The last row
    // has both kinds, so it gets past the first two checks and fails on the third alone, which the
    // separate message confirms.
    const Case cases[] = {
        {"no dock path", false, true, false, "no dock path!"},
        {"no launch path", true, false, false, "no launch path!"},
        {"only a latch launch path", true, true, true, "the only launch path is a latch path!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the paths of SetUp and of the case before, which would otherwise add up. It
        // comes before the carrier is made, so its hold starts with just the paths of this case.
        holdData().deleteDockPaths();
        if (c.dockPath)
            addPath(PathType_Dock, false, kFighters);
        if (c.launchPath)
            addPath(PathType_Launch, c.latchLaunch, kFighters);
        Ship* carrier = makeCarrier();
        ASSERT_NE(carrier, nullptr);
        ShipHold& hold = *carrier->getShipHold();
        Squadron* fighters = make("Fighter", 0);
        // Woken on purpose: going into the hold puts a squadron to sleep, so finding it awake at
        // the end shows that the refused dock stopped before that step. The active command is
        // noted for the same reason.
        fighters->rouse();
        const int32_t before = TypeOf(fighters->getActiveCommand());
        {
            // The block limits the record to the one docking call. The refusal has to be reported,
            // but not as a fatal error, since the caller carries on with the squadron as it was.
            SimKit::Diagnostics traced;
            hold.instantlyAndDestructivelyDockSquadron(fighters, false);
            EXPECT_TRUE(traced.contains(std::string("trying to instantly dock")));
            EXPECT_TRUE(traced.contains(c.traced));
            EXPECT_EQ(traced.fatalCount(), 0u);
        }
        EXPECT_TRUE(hold.m_squadsInHold.empty());
        EXPECT_EQ(TypeOf(fighters->getActiveCommand()), before);
        EXPECT_FALSE(fighters->isAsleep());
    }
}

TEST_F(LegacyShipHold, ASquadronMadeInsideDocksWhereALaunchPathFitsElseArrivesBesideIt)
{
    struct Case {
        const char* what;
        bool launchPath;
        uint32_t ships;
        std::string command;
    };
    const Case cases[] = {
        {"a launch path", true, 2, "COMMAND_Dock"},
        {"none", false, 3, "COMMAND_Parade"},
    };
    // Arriving beside the carrier, the squadron parades round it.
    m_carrier->paradeData = "carrierparade";
    // The script that the carrier's paradeData names, with a single slot 300 out along z. Without
    // a slot to go to, the squadron that cannot be docked would have no place beside the carrier.
    m_definitions.file("scripts/Formations/carrierparade.lua", "paradeSlot('MISC', {0, 0, 300}, {0, 0, 1}, {1, 0, 0}, 100)\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        holdData().deleteDockPaths();
        addPath(PathType_Dock, false, kFighters);
        if (c.launchPath)
            addPath(PathType_Launch, false, kFighters);
        // Owned by player 1 and not 0, so that a squadron wrongly given to the first player would
        // show up in the owner check below.
        Ship* carrier = makeCarrier(1);
        ASSERT_NE(carrier, nullptr);
        ShipHold& hold = *carrier->getShipHold();
        // For three ships the test passes 0, which stands for the size of the type, and for two it
        // passes the number itself. Both ways of asking are covered: 0 gives 3 and 2 gives 2.
        Squadron* made = hold.createSquadron("Fighter", c.ships == 3 ? 0 : c.ships);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->count(), c.ships);
        EXPECT_EQ(made->getPlayerOwner(), m_world.u().getPlayer(1)) << "the carrier's owner's";
        EXPECT_EQ(NameOf(made->getActiveCommand()), c.command);
        // One comparison covers both outcomes: with a launch path the squadron must be in the
        // hold, and without one it must not be, as it could never be sent out again.
        EXPECT_EQ(hold.m_squadsInHold.has(made), c.launchPath);
        if (!c.launchPath) {
            EXPECT_EQ(static_cast<const ParadeCommand*>(made->getActiveCommand())->m_paradeMode, 1) << "after a jump in";
        }
    }
    // TearDown does not undo either of these, so the test clears the parade name and releases the
    // parades read from its own script itself.
    m_carrier->paradeData.clear();
    ParadeManager::release();
}

TEST_F(LegacyShipHold, AHoldSavesLoadsAndSavesTheSameBytes)
{
    m_definitions.dropAlias();
    LegacySaveRoundTrip trip;
    // Built directly and handed to the trip, not made by the factory, so the trip knows the
    // objects it has to save and can drop them again before loading.
    Ship* carrier = trip.keep(new Ship("Carrier", m_world.u().getPlayer(0)));
    Selection carrierShips;
    carrierShips.push_back(carrier);
    trip.keep(new Squadron(carrierShips, "carrier"));
    ASSERT_NE(carrier->getShipHold(), nullptr);
    ShipHold& hold = *carrier->getShipHold();
    Selection ships;
    for (int i = 0; i < 3; ++i)
        ships.push_back(trip.keep(new Ship("Fighter", m_world.u().getPlayer(0))));
    Squadron* fighters = trip.keep(new Squadron(ships, "wing"));
    // The flag passed here ends up as m_stayDocked on the dock command, and the loaded command is
    // checked for it. The other tests pass false.
    hold.instantlyAndDestructivelyDockSquadron(fighters, true);
    ASSERT_EQ(hold.m_squadsInHold.size(), 1u);
    // The mode, the rally point and the reserved path are all set away from what a new hold has,
    // since a value left at its default would look right even if it had not been saved.
    hold.setAutoLaunch(ShipHoldStayDockedUpToLimit);
    hold.setRallyPoint(vector3(2500.0f, 10.0f, -300.0f));
    hold.m_dockPaths[1]->reserve();
    ASSERT_TRUE(trip.save()) << trip.refusal();
    // The bytes are copied out before the objects are dropped, and the last check compares the
    // second save with this copy.
    const std::string first = trip.savedBytes();
    // The originals go before the load, so that what is found afterwards can only have come from
    // the saved bytes.
    trip.dropMade();
    ShipHold* back = nullptr;
    for (SaveObject* object : trip.load()) {
        if (auto* found = dynamic_cast<ShipHold*>(object))
            back = found;
    }
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->m_myShip, nullptr);
    // Checked from both ends: the hold knows its ship and the ship knows this same hold. A link
    // restored on one side only would leave a carrier without its hold.
    EXPECT_EQ(back->m_myShip->getShipHold(), back);
    EXPECT_EQ(back->getAutoLaunch(), ShipHoldStayDockedUpToLimit);
    EXPECT_EQ(back->m_restoredAutoLaunch, ShipHoldStayDockedUpToLimit);
    EXPECT_FLOAT_EQ(back->getRallyPoint().z, -300.0f);
    ASSERT_EQ(back->m_dockPaths.size(), 2u);
    EXPECT_EQ(back->m_dockPaths[0]->getStaticInfo(), holdData().getDockPath(0)) << "bound again by index";
    EXPECT_TRUE(back->m_dockPaths[1]->isReserved());
    ASSERT_EQ(back->m_squadsInHold.size(), 1u);
    EXPECT_EQ(back->getUIOrder(), std::vector<Squadron*>{back->m_squadsInHold[0]});
    const DockCommand* dock = dockOf(back->m_squadsInHold[0]);
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isDocked());
    EXPECT_TRUE(dock->m_stayDocked);
    LegacySaveRoundTrip again;
    ASSERT_TRUE(again.save()) << again.refusal();
    // Compared with == inside EXPECT_TRUE, and not with EXPECT_EQ, so that a difference gives the
    // short message and does not print two whole saves.
    EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
}

TEST_F(LegacyShipHold, ASquadronsLaunchModeGoesToEachOfItsCarriersHoldsAndShipsWithoutOneAreSkipped)
{
    m_carrier->SquadronSize = 2;
    Squadron* carriers = make("Carrier", 0, 2);
    Squadron* fighters = make("Fighter", 0, 2);
    ASSERT_NE(carriers, nullptr);
    ASSERT_NE(fighters, nullptr);
    ASSERT_EQ(carriers->getShips().size(), 2u);
    carriers->setAutoLaunch(ShipHoldStayDockedAlways);
    // Fighters have no hold, so this call must pass over every ship without touching a null
    // pointer. The test would crash here, and not at a check, if it did not.
    fighters->setAutoLaunch(ShipHoldStayDockedUpToLimit);
    for (Ship* ship : carriers->getShips()) {
        ASSERT_NE(ship->getShipHold(), nullptr);
        EXPECT_EQ(ship->getShipHold()->getAutoLaunch(), ShipHoldStayDockedAlways);
    }
    for (Ship* ship : fighters->getShips())
        EXPECT_EQ(ship->getShipHold(), nullptr);
}

// The viewer over an orbit camera 1000 from the origin, where the squadrons are made, with the
// cameras' hooks installed as the game installs them.
class DrawnView {
public:
    DrawnView()
    {
        // The camera is fully placed before the viewer gets it. From 1000 away and looking at the
        // origin it has the newly made squadrons in view, which the checks for drawn ships depend
        // on.
        m_camera.setMinDistance(1.0f);
        m_camera.setMaxDistance(100000.0f);
        m_camera.setTarget(vector3::zero);
        m_camera.setDistance(1000.0f);
        m_camera.setDeclination(30.0f);
        m_camera.update();
        installCameraHooks();
        // The viewer is given the camera only if it started. run and the list checks use g_pViewer
        // without a test, so a test must assert ready() before anything else.
        m_ready = viewStartup();
        if (m_ready)
            g_pViewer->m_camera = &m_camera;
    }
    ~DrawnView()
    {
        // The viewer holds a pointer to m_camera and so has to be shut down while that member is
        // still alive. The hooks are then put back to empty ones, as later tests may have no
        // viewer for them to reach.
        viewShutdown();
        SimHooks::camera() = SimHooks::Camera();
    }
    bool ready() const { return m_ready; }
    void run() { g_pViewer->taskFunction(kTick); }
    // On the lists: the ship's mark, the overall list and the ships' list agree.
    static bool listed(const Ent* ent)
    {
        // The flag on the ship and the viewer's two lists are separate records of the same fact.
        // Each question asked through this function also checks that they agree, so a ship removed
        // from one and forgotten in another fails the test.
        const bool flag = ent->isInRenderList();
        EXPECT_EQ(g_pViewer->renderlist.has(ent), flag);
        EXPECT_EQ(g_pViewer->getRenderListType(EntType::Ship).has(ent), flag);
        return flag;
    }
    static bool anyListed(const Squadron* squadron)
    {
        bool any = false;
        // The call stands on the left of the ||, so it is made for each ship even after one was
        // found. The other way round, the agreement check would be skipped for the rest.
        for (const Ship* ship : squadron->getShips())
            any = listed(ship) || any;
        return any;
    }
    static bool allListed(const Squadron* squadron)
    {
        // Starts false for a squadron without ships; otherwise an empty one would pass as fully
        // drawn without a single ship having been looked at.
        bool all = !squadron->getShips().empty();
        for (const Ship* ship : squadron->getShips())
            all = listed(ship) && all;
        return all;
    }

private:
    CameraQV m_camera;
    bool m_ready = false;
};

TEST_F(LegacyShipHold, AShipPutInsideLeavesTheRenderListsAtOnceAndALatchedOneStaysOnThem)
{
    DrawnView view;
    ASSERT_TRUE(view.ready());
    addPath(PathType_Dock, true, kCarriers);
    addPath(PathType_Launch, true, kCarriers);
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    Squadron* fighters = make("Fighter", 0);
    Squadron* onTheHull = make("Carrier", 0, 1);
    ASSERT_NE(fighters, nullptr);
    ASSERT_NE(onTheHull, nullptr);
    // Woken so that the first frame lists them. That frame is the starting point of the test: a
    // ship that was not drawn before could not be shown to leave the lists.
    for (Squadron* awake : {carrier->getSquadron(), fighters, onTheHull})
        awake->rouse();
    view.run();
    ASSERT_TRUE(DrawnView::allListed(fighters)) << "seen before docking";
    ASSERT_TRUE(DrawnView::allListed(onTheHull));
    ShipHold& hold = *carrier->getShipHold();
    hold.setAutoLaunch(ShipHoldStayDockedAlways);
    hold.instantlyAndDestructivelyDockSquadron(fighters, false);
    hold.instantlyAndDestructivelyDockSquadron(onTheHull, false);
    ASSERT_EQ(hold.m_squadsInHold.size(), 2u);
    ASSERT_TRUE(fighters->isAsleep());
    // No frame has run since the docking, so the removal must have been done by the docking itself
    // and not by the viewer's next pass.
    EXPECT_FALSE(DrawnView::anyListed(fighters)) << "off the lists as it goes in";
    EXPECT_TRUE(DrawnView::allListed(onTheHull)) << "on the hull it is seen";
    // Frames and hold updates alternate to see whether either brings the ships back. The keeping
    // mode set above stops the hold from launching the fighters in the meantime.
    for (int frame = 0; frame < 3; ++frame) {
        view.run();
        hold.update(kTick);
    }
    EXPECT_FALSE(DrawnView::anyListed(fighters)) << "asleep inside, no frame lists it again";
    EXPECT_TRUE(DrawnView::allListed(onTheHull));
    EXPECT_TRUE(DrawnView::listed(carrier));
    EXPECT_EQ(g_pViewer->m_removedFromRenderList.size(), 0u) << "taken off, not counted as leaving a run";
}

// A docking flight's ships, at its end inside the carrier, leave the lists through the camera
// hooks as the hold's own way in does; the carrier and a squadron not docked stay drawn.
TEST_F(LegacyShipHold, AShipADockingFlightBringsInsideLeavesTheRenderLists)
{
    DrawnView view;
    ASSERT_TRUE(view.ready());
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    Squadron* fighters = make("Fighter", 0);
    Squadron* outside = make("Fighter", 0);
    ASSERT_NE(fighters, nullptr);
    ASSERT_NE(outside, nullptr);
    for (Squadron* awake : {carrier->getSquadron(), fighters, outside})
        awake->rouse();
    view.run();
    ASSERT_TRUE(DrawnView::allListed(fighters));
    // The hook is called directly, in place of flying a whole docking approach. The squadron is
    // not in any hold here, so what is tested is the hook's own effect on the lists.
    for (Ship* ship : fighters->getShips())
        SimHooks::camera().dockedInside(ship, carrier);
    EXPECT_FALSE(DrawnView::anyListed(fighters)) << "inside, not drawn";
    EXPECT_TRUE(DrawnView::allListed(outside));
    EXPECT_TRUE(DrawnView::listed(carrier));
    // Either argument may be null, and the call then does nothing. The second call passes a ship
    // that is drawn, so a removal in spite of the missing carrier would be noticed.
    SimHooks::camera().dockedInside(nullptr, carrier);
    SimHooks::camera().dockedInside(outside->getShips().front(), nullptr);
    EXPECT_TRUE(DrawnView::allListed(outside)) << "without a ship or a carrier nothing changes";
}

// The program's carrier (Bastion) and fighters (Lancer) with a plain dock and launch path, so
// that a launch flies out as in a game; the viewer over the origin.
class LegacyHoldOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A global switch that would carry over into other tests, so TearDown turns it on again.
        g_shipCollision = false;
        ASSERT_TRUE(m_services.servicesReady());
        // Made here and not as a plain member, because it must not exist until the data services
        // are ready. TearDown drops it first, while those services are still there.
        m_world = std::make_unique<SimKit::World>(2);
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        m_bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        ASSERT_NE(m_lancer, nullptr);
        ASSERT_NE(m_bastion, nullptr);
        ShipHoldStatic* hold = m_bastion->getShipHoldStatic();
        ASSERT_NE(hold, nullptr);
        // The paths from the program's data are replaced by the two simple ones added below, so
        // the flight out does not depend on that data.
        hold->deleteDockPaths();
        for (int32_t ability : {AB_Move, AB_Dock})
            m_lancer->abilities[ability] = true;
        m_lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        m_lancer->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        m_lancer->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        // With both waiting times at zero the launch begins without delay, which keeps it well
        // within the number of ticks the test allows.
        m_lancer->launchTimeBeforeStart = 0.0f;
        m_lancer->launchTimeBetweenTwoFormations = 0.0f;
        for (int32_t ability : {AB_Move, AB_AcceptDocking})
            m_bastion->abilities[ability] = true;
        for (PathType type : {PathType_Dock, PathType_Launch}) {
            DockPathStatic* path = DockPathStatic::create(type, false, "", false, nullptr);
            path->m_families.push_back(m_lancer->GetDockFamilyIndex());
            // Both paths lie on the same line and run in opposite directions. The launch path goes
            // from 150 out to 500; the dock path turns each value round, 650 - 150 = 500 and 650 -
            // 500 = 150, and so leads inward.
            for (float z : {150.0f, 500.0f})
                path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, type == PathType_Dock ? 650.0f - z : z),
                                                           matrix3::ident, false, 10.0f, 100.0f, false, false));
            // Index 1 is the second and last of the two points, at 500 on the launch path.
            path->m_releaseIndex = 1;
            hold->addDockPath(path);
        }
    }
    void TearDown() override
    {
        m_world.reset();
        g_shipCollision = true;
    }
    Squadron* make(const char* type, uint32_t ships)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(type, type, 0, ships);
        if (squadron != nullptr)
            squadron->rouse();
        return squadron;
    }

    // Must stay above m_services, whose initializer uses its path: members are built in the order
    // of declaration.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_lancer = nullptr;
    ShipStatic* m_bastion = nullptr;
};

TEST_F(LegacyHoldOnScreen, AShipPutInsideIsDrawnAgainOnceItsLaunchWakesIt)
{
    DrawnView view;
    ASSERT_TRUE(view.ready());
    Squadron* carriers = make("Bastion", 1);
    Squadron* fighters = make("Lancer", 2);
    ASSERT_NE(carriers, nullptr);
    ASSERT_NE(fighters, nullptr);
    Ship* carrier = carriers->getFirstShip();
    ASSERT_NE(carrier->getShipHold(), nullptr);
    ShipHold& hold = *carrier->getShipHold();
    // Keeps the squadron inside until the mode is changed below, so the frame in between can show
    // it undrawn before any launch starts.
    hold.setAutoLaunch(ShipHoldStayDockedAlways);
    view.run();
    ASSERT_TRUE(DrawnView::allListed(fighters)) << "drawn before it goes in";
    hold.instantlyAndDestructivelyDockSquadron(fighters, false);
    view.run();
    ASSERT_FALSE(DrawnView::anyListed(fighters)) << "inside, not drawn";
    ASSERT_TRUE(DrawnView::listed(carrier));
    hold.setAutoLaunch(ShipHoldLaunch);
    // The launch wakes the squadron as it flies out; the frame after lists its ships again.
    bool drawn = false;
    // The limit turns a launch that never happens into a failed check and not an endless loop. The
    // loop ends early at the first frame that lists the whole squadron; with one ship of two drawn
    // it goes on.
    for (int tick = 0; tick < 1200 && !drawn; ++tick) {
        m_world->tick();
        view.run();
        // Checked on every round, not just at the end: as long as the squadron sleeps no frame may
        // list any of its ships, so a ship that appeared too early is caught on the tick where it
        // happens.
        if (fighters->isAsleep()) {
            ASSERT_FALSE(DrawnView::anyListed(fighters)) << "asleep inside, never listed";
        }
        drawn = DrawnView::allListed(fighters);
    }
    EXPECT_TRUE(drawn) << "asleep " << fighters->isAsleep();
    EXPECT_FALSE(fighters->isAsleep());
}

}  // namespace
}  // namespace legacy_ship_hold
