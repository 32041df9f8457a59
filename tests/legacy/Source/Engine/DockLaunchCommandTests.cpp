// The legacy dock and launch commands over the program's own Lancers and Bastion carriers read
// from legacy/data, on the universe's ticks: choosing the carrier (bands, ties, a harvester's
// tie-break, options), a path's families from its text, the paths' costs, the path rules worked
// by hand (reach, preference, replacement, queue place), the live paths' bookings, the dock states
// from the order to the hold (five formations of one ship, the main one last; a plain path freed
// for the next squadron once every formation is past its free-after point; a queued squadron
// behind its place, then moving up to it; a carrier under way),
// what may interrupt a docking squadron, the launch states out to the parade (a latched fighter on
// the nearest latch path without entering the newborn list, one inside on the first plain path,
// the first formation leaving on the step after launching starts, an order given while launching
// kept), the faults that end a command instead of waiting (no paths, no hold, a state that cannot
// be), and both commands' records saved, loaded and saved again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CompareDockTargets.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/DockQueue.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_dock_launch {
namespace {

// The carrier type's paths, in the order the fixture gives them.
enum Path : uint32_t { PlainDock = 0, LatchDock = 1, PlainLaunch = 2, LatchLaunch = 3 };

// Holds the squadron's place and leaves its formations alone.
class HoldCommand : public Command {
public:
    explicit HoldCommand(Squadron* squadron) : Command(squadron, CO_Internal) {}
    bool update(float) override { return true; }
    const char* saveToken() const override { return "HoldCommand"; }
};

class LegacyDockLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_shipCollision = false;
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(3);
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        m_bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        ASSERT_NE(m_lancer, nullptr);
        ASSERT_NE(m_bastion, nullptr);
        m_hold = m_bastion->getShipHoldStatic();
        ASSERT_NE(m_hold, nullptr);
        // The carrier type flies only the paths the tests give it (the types are read again for
        // every test's world).
        m_hold->deleteDockPaths();
        m_hold->m_stayDockedFamilies = {m_lancer->GetDockFamilyIndex()};
        // Fighters that move, dock, launch and parade, in squadrons of up to five; carriers that
        // move and accept them.
        m_lancer->SquadronSize = 5;
        for (int32_t ability : {AB_Move, AB_Dock, AB_Parade})
            m_lancer->abilities[ability] = true;
        m_lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        m_lancer->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        m_lancer->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        m_lancer->setCommandData(LCOMMAND_Parade, new ParadeCommandStaticInfo());
        for (int32_t ability : {AB_Move, AB_AcceptDocking})
            m_bastion->abilities[ability] = true;
        m_bastion->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        addPath(PathType_Dock, false, {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)});
        addPath(PathType_Dock, true, {vector3(0.0f, 0.0f, -400.0f), vector3(0.0f, 60.0f, -150.0f)});
        addPath(PathType_Launch, false, {vector3(0.0f, 0.0f, 150.0f), vector3(0.0f, 0.0f, 500.0f)});
        addPath(PathType_Launch, true, {vector3(0.0f, 60.0f, -150.0f), vector3(0.0f, 60.0f, -500.0f)});
        m_lancer->dockTimeBeforeStart = 1.0f;
        m_lancer->dockTimeBetweenTwoFormations = 1.0f;
        m_lancer->launchTimeBeforeStart = 1.0f;
        m_lancer->launchTimeBetweenTwoFormations = 1.0f;
        FormationLaunchCommand::resetCachedPriority();
    }
    void TearDown() override
    {
        m_world.reset();
        g_shipCollision = true;
        dockQueueShutdown();  // the queue families a test gave
    }

    void addPath(PathType type, bool latch, const std::vector<vector3>& points)
    {
        DockPathStatic* path = DockPathStatic::create(type, latch, "", false, nullptr);
        path->m_families.push_back(m_lancer->GetDockFamilyIndex());
        for (const vector3& at : points)
            path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, 10.0f, 100.0f, false, false));
        path->m_releaseIndex = 1;
        m_hold->addDockPath(path);
    }

    // A squadron of `ships` of the type, 40 apart along x from `at`, awake, holding its place.
    Squadron* make(const char* name, const char* type, int32_t owner, const vector3& at, uint32_t ships)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(name, type, owner, ships);
        if (squadron == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            squadron->m_Ships[i]->setPosition(at + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        squadron->setActiveCommand(new HoldCommand(squadron));
        return squadron;
    }
    // A carrier that keeps what docks with it until told to launch it.
    Ship* makeCarrier(const vector3& at, int32_t owner = 0)
    {
        Squadron* squadron = make("carrier", "Bastion", owner, at, 1);
        Ship* carrier = squadron != nullptr ? squadron->getFirstShip() : nullptr;
        if (carrier != nullptr && carrier->getShipHold() != nullptr)
            carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        return carrier;
    }
    // The dock command's state, -1 without one.
    static int32_t dockState(const Squadron* squadron)
    {
        const DockCommand* dock = dockOf(squadron);
        return dock != nullptr ? dock->getState() : -1;
    }
    static DockCommand* dockOf(const Squadron* squadron)
    {
        return dynamic_cast<DockCommand*>(squadron->getActiveCommand());
    }
    static LaunchCommand* launchOf(const Squadron* squadron)
    {
        return dynamic_cast<LaunchCommand*>(squadron->getActiveCommand());
    }
    // Ticks until `done` holds, at most `ticks` of them; whether it held.
    bool tickUntil(const std::function<bool()>& done, int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            if (done())
                return true;
            m_world->tick();
        }
        return done();
    }
    // Docks the squadron with the carrier on its own, through the order; whether it got there.
    bool dockFully(Squadron* squadron, Ship* carrier)
    {
        if (!squadron->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false))
            return false;
        return tickUntil(
            [&] {
                const DockCommand* dock = dockOf(squadron);
                return dock != nullptr && dock->isDocked();
            },
            4000);
    }
    static bool asleep(const Ship* ship) { return (ship->getDeterministicFlags() & Ent::DF_Sleeping) != 0; }
    // A fault that ends a command: within `ticks` the command is gone, the report was made, and
    // five more steps make no more reports.
    void expectEndedReportedOnce(const SimKit::Diagnostics& diagnostics, const std::function<bool()>& ended,
                                 int ticks, const char* report)
    {
        EXPECT_TRUE(tickUntil(ended, ticks));
        EXPECT_TRUE(diagnostics.contains(report)) << report;
        const size_t reports = diagnostics.fatalCount();
        EXPECT_GE(reports, 1u);
        m_world->tick(5);
        EXPECT_EQ(diagnostics.fatalCount(), reports) << "reported once, not every step";
    }

    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_lancer = nullptr;
    ShipStatic* m_bastion = nullptr;
    ShipHoldStatic* m_hold = nullptr;
};

// ---- Choosing the carrier ------------------------------------------------------------------

// The band of the meeting point decides; within one band the lower object id wins whichever
// carrier is asked first; the band is "dockingDistanceBandSize" (500) wide.
TEST_F(LegacyDockLaunch, TheNearerBandWinsAndEqualScoresGoToTheLowerId)
{
    ASSERT_EQ(ITweak::i()->Docking.dockingDistanceBandSize, 500u);
    Ship* docker = make("docker", "Lancer", 0, vector3::zero, 1)->getFirstShip();
    const struct {
        const char* name;
        float first;   // distance of the carrier made first (lower id)
        float second;  // of the one made second
        bool firstWins;
    } cases[] = {
        {"same band, first nearer", 1100.0f, 1200.0f, true},
        {"same band, second nearer", 1200.0f, 1100.0f, true},
        {"second a band nearer", 1600.0f, 1400.0f, false},
        {"first a band nearer", 900.0f, 1100.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* a = makeCarrier(vector3(c.first, 0.0f, 0.0f));
        Ship* b = makeCarrier(vector3(-c.second, 0.0f, 0.0f));
        ASSERT_LT(a->getEntID().getID(), b->getEntID().getID());
        const CompareDockTargets better(docker, false);
        EXPECT_EQ(better.Compare(*a, *b), c.firstWins);
        EXPECT_EQ(better.Compare(*b, *a), !c.firstWins);
        EXPECT_EQ(better.score(*a), static_cast<int32_t>(c.first) / 500);
        a->getSquadron()->retire();
        b->getSquadron()->retire();
        m_world->tick();
    }
}

// A carrier guarding the docker wins over one that does not, bands apart; one guarding someone
// else gains nothing by it.
TEST_F(LegacyDockLaunch, ACarrierGuardingTheDockerIsAlwaysPreferred)
{
    Ship* docker = make("docker", "Lancer", 0, vector3::zero, 1)->getFirstShip();
    Ship* other = make("other", "Lancer", 0, vector3(0.0f, 400.0f, 0.0f), 1)->getFirstShip();
    Ship* near = makeCarrier(vector3(900.0f, 0.0f, 0.0f));
    Ship* guardingOther = makeCarrier(vector3(-3100.0f, 0.0f, 0.0f));
    Ship* guardingDocker = makeCarrier(vector3(0.0f, 0.0f, 3100.0f));
    const auto guard = [](Ship* carrier, std::initializer_list<Ent*> objects) {
        Selection guarded;
        for (Ent* object : objects)
            guarded.push_back(object);
        ASSERT_TRUE(carrier->getSquadron()->addCommand(
            new GuardCommand(carrier->getSquadron(), guarded, Command::CO_Order, vector3::zero)));
    };
    guard(guardingOther, {other});
    guard(guardingDocker, {other, docker});
    const CompareDockTargets better(docker, false);
    EXPECT_FALSE(CompareDockTargets::guards(near, docker));
    EXPECT_FALSE(CompareDockTargets::guards(guardingOther, docker));
    EXPECT_TRUE(CompareDockTargets::guards(guardingDocker, docker));
    EXPECT_TRUE(better.Compare(*near, *guardingOther)) << "guarding another ship is no reason";
    EXPECT_FALSE(better.Compare(*guardingOther, *near));
    EXPECT_TRUE(better.Compare(*guardingDocker, *near));
    EXPECT_FALSE(better.Compare(*near, *guardingDocker));
    EXPECT_TRUE(better.Compare(*guardingDocker, *guardingOther));
}

// A harvester breaks equal scores by the hold with the greater drop-off number (the fourth number
// of its "ShipHold" line), whatever the ids; anyone else by the lower id.
TEST_F(LegacyDockLaunch, AHarvesterBreaksEqualScoresByTheGreaterDropOff)
{
    Ship* docker = make("docker", "Lancer", 0, vector3::zero, 1)->getFirstShip();
    // A second carrier type: Lancers given a hold of their own (made after the docker, which has
    // none).
    auto* tenderHold = new ShipHoldStatic();
    m_lancer->setShipHoldStatic(tenderHold);
    Ship* bastion = makeCarrier(vector3(1100.0f, 0.0f, 0.0f));
    Ship* tender = make("tender", "Lancer", 0, vector3(-1200.0f, 0.0f, 0.0f), 1)->getFirstShip();
    ASSERT_LT(bastion->getEntID().getID(), tender->getEntID().getID());
    const struct {
        const char* name;
        bool harvester;
        float bastionDropOff;
        float tenderDropOff;
        bool bastionBetter;
        bool tenderBetter;
    } cases[] = {
        {"a harvester, the tender's greater", true, 10.0f, 20.0f, false, true},
        {"a harvester, the bastion's greater", true, 20.0f, 10.0f, true, false},
        {"a harvester, equal: neither", true, 15.0f, 15.0f, false, false},
        {"not a harvester: the lower id", false, 10.0f, 20.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_hold->m_dropOffRate = c.bastionDropOff;
        tenderHold->m_dropOffRate = c.tenderDropOff;
        const CompareDockTargets better(docker, c.harvester);
        ASSERT_EQ(better.score(*bastion), better.score(*tender)) << "one band, no crowding";
        EXPECT_EQ(better.Compare(*bastion, *tender), c.bastionBetter);
        EXPECT_EQ(better.Compare(*tender, *bastion), c.tenderBetter);
    }
}

// Squadrons heading to a carrier within its band crowd it: one per shared path, divided by the
// carrier's paths for the docker.
TEST_F(LegacyDockLaunch, SquadronsHeadingToACarrierCrowdItsScore)
{
    Ship* docker = make("docker", "Lancer", 0, vector3::zero, 1)->getFirstShip();
    Ship* carrier = makeCarrier(vector3(1200.0f, 0.0f, 0.0f));
    const CompareDockTargets better(docker, false);
    EXPECT_EQ(better.score(*carrier), 2);
    for (int i = 0; i < 2; ++i) {
        Squadron* other = make("other", "Lancer", 0, vector3(1000.0f, 300.0f * static_cast<float>(i), 0.0f), 1);
        carrier->getShipHold()->m_squadsInterestedInDocking.push_back(other);
    }
    // Two squadrons, two dock paths each shared: 4 × (1 / 2) = 2 more.
    EXPECT_EQ(better.score(*carrier), 4);
}

// The options by the kinds of dock paths a carrier has for the docker.
TEST_F(LegacyDockLaunch, EachQueryOptionAsksForItsKindsOfPath)
{
    Ship* docker = make("docker", "Lancer", 0, vector3::zero, 1)->getFirstShip();
    Ship* carrier = makeCarrier(vector3(1000.0f, 0.0f, 0.0f));
    const struct {
        const char* name;
        std::vector<uint32_t> paths;  // of the fixture's, kept
        bool expected[5];             // options 0 to 4
    } cases[] = {
        {"plain and latch", {PlainDock, LatchDock}, {true, true, false, false, true}},
        {"plain only", {PlainDock}, {true, true, true, false, false}},
        {"latch only", {LatchDock}, {true, false, false, true, true}},
        {"launch paths only", {PlainLaunch, LatchLaunch}, {false, false, false, false, false}},
    };
    std::vector<DockPathStatic*> all = m_hold->m_staticDockPaths;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_hold->m_staticDockPaths.clear();
        for (uint32_t index : c.paths)
            m_hold->m_staticDockPaths.push_back(all[index]);
        for (int32_t option = 0; option < 5; ++option)
            EXPECT_EQ(DockCommand::canReceiveShip(carrier, docker, option), c.expected[option]) << "option " << option;
    }
    m_hold->m_staticDockPaths = all;
    EXPECT_FALSE(DockCommand::canReceiveShip(docker, carrier, 0)) << "no hold";
}

// The closest carrier: an ally's counts, an enemy's or a dead one does not, nor the ship itself.
TEST_F(LegacyDockLaunch, TheClosestCarrierIsAnAlliedLivingShipThatAcceptsDocking)
{
    Ship* docker = make("docker", "Lancer", 0, vector3::zero, 1)->getFirstShip();
    const Ship* none = DockCommand::getClosestShipToDockWith(docker, 0);
    EXPECT_EQ(none, nullptr) << "no carrier at all: " << (none != nullptr ? none->getShipStatic()->getName() : "");
    Ship* enemy = makeCarrier(vector3(600.0f, 0.0f, 0.0f), 2);  // the kit allies players 0 and 1 only
    EXPECT_EQ(DockCommand::getClosestShipToDockWith(docker, 0), nullptr) << "an enemy carrier";
    Ship* far = makeCarrier(vector3(0.0f, 0.0f, 5000.0f));
    Ship* near = makeCarrier(vector3(0.0f, 0.0f, -2000.0f));
    EXPECT_EQ(DockCommand::getClosestShipToDockWith(docker, 0), near);
    EXPECT_EQ(DockCommand::getClosestShipToDockWith(docker, 0, false, -1), near) << "the feedback's form";
    near->getSquadron()->retire();
    m_world->tick();
    EXPECT_EQ(DockCommand::getClosestShipToDockWith(docker, 0), far);
    (void)enemy;
}

// An order that names no carrier finds the closest, and looks again every
// "timeForReChoosingDockShip" × 10 frames while flying there: a carrier that has come nearer takes
// over. One that names its carrier keeps it.
TEST_F(LegacyDockLaunch, ADockWithoutACarrierChoosesAgainOnTheWayUnlessTheOrderNamedIt)
{
    const int32_t frames = ITweak::i()->Docking.reChoosingDockShipTenths;
    ASSERT_GT(frames, 0);
    const struct {
        const char* name;
        bool named;
    } cases[] = {{"no carrier named", false}, {"the first choice named", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float along = c.named ? 40000.0f : 0.0f;
        Ship* near = makeCarrier(vector3(along, 0.0f, 6000.0f));
        Ship* far = makeCarrier(vector3(along, 0.0f, -9000.0f));
        Squadron* fighters = make("fighters", "Lancer", 0, vector3(along, 0.0f, 0.0f), 1);
        ASSERT_TRUE(fighters->orderDockCommand(c.named ? near->getEntID() : EntID(), 0, Command::CO_Order, false));
        m_world->tick();
        ASSERT_NE(dockOf(fighters), nullptr);
        EXPECT_EQ(dockOf(fighters)->m_orderedToDockWithSpecificShip, c.named);
        EXPECT_EQ(dockOf(fighters)->getDockWithEnt(), near);
        // The far carrier keeps 1200 behind the fighters, nearer than the first choice ever gets.
        for (int32_t i = 0; i <= frames; ++i) {
            const vector3 behind = fighters->getFirstShip()->getPosition() + vector3(0.0f, 0.0f, -1200.0f);
            far->setPosition(behind);
            far->getSquadron()->getFormations().front()->setTransform(behind, matrix3::ident);
            m_world->tick();
        }
        EXPECT_EQ(dockOf(fighters)->getDockWithEnt(), c.named ? near : far) << "a re-choice only when none was named";
        fighters->retire();
        near->getSquadron()->retire();
        far->getSquadron()->retire();
        m_world->tick();
    }
}

// ---- Paths ---------------------------------------------------------------------------------

// Cost = queue × 600 + distance to the first point + booked × 600.
TEST_F(LegacyDockLaunch, APathsCostAddsItsQueueItsDistanceAndItsBooking)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Ship* docker = make("docker", "Lancer", 0, vector3(0.0f, 0.0f, 1400.0f), 1)->getFirstShip();
    Squadron* waiting = make("waiting", "Lancer", 0, vector3(500.0f, 0.0f, 0.0f), 1);
    DockPath* path = carrier->getShipHold()->getDockLaunchPath(PlainDock);
    ASSERT_NE(path, nullptr);
    const struct {
        const char* name;
        bool queued;
        bool booked;
        float cost;
    } cases[] = {
        {"free", false, false, 1000.0f},
        {"one queued", true, false, 1600.0f},
        {"booked", false, true, 1600.0f},
        {"queued and booked", true, true, 2200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.queued)
            path->getDockQueue().addToQueue(waiting);
        if (c.booked)
            path->reserve();
        EXPECT_FLOAT_EQ(DockCommand::pathCost(carrier, PlainDock, docker), c.cost);
        path->getDockQueue().removeFromQueue(waiting);
        path->clearReservation();
    }
    EXPECT_FLOAT_EQ(DockCommand::pathCost(carrier, LatchDock, docker), (vector3(0.0f, 0.0f, 1400.0f) -
                                                                          vector3(0.0f, 0.0f, -400.0f)).length());
}

// A path linked with a booked one counts as booked; its own booking ends with clearReservation.
TEST_F(LegacyDockLaunch, ALinkedPathCountsAsBookedWhileItsPartnerIs)
{
    m_hold->m_staticDockPaths[PlainDock]->m_links = {LatchDock};
    Ship* carrier = makeCarrier(vector3::zero);
    DockPath* plain = carrier->getShipHold()->getDockLaunchPath(PlainDock);
    DockPath* latch = carrier->getShipHold()->getDockLaunchPath(LatchDock);
    EXPECT_FALSE(plain->isReserved());
    latch->reserve();
    EXPECT_TRUE(plain->isReserved());
    EXPECT_TRUE(latch->isReserved());
    latch->clearReservation();
    EXPECT_FALSE(plain->isReserved());
    m_hold->m_staticDockPaths[PlainDock]->m_links.clear();
}

// A path's families come from its text: split at commas, blanks before a name skipped, each name
// looked up in the dock family list (Fighter 0, Corvette 1, Frigate 2, Utility 3, in any case);
// a path asks for its type and one of its families. The other members start as a path of this
// edition starts: "Inside", the approach offset (-300, 100, -500), forward and up.
// A path whose ships ride the carrier's door starts where the animation root joint stands in the
// carrier's hierarchy; a path without that joint, a carrier without a hierarchy holding it, or no
// carrier at all give the carrier's own origin.
TEST_F(LegacyDockLaunch, AnAnimatedPathStartsAtItsRootJointInTheCarriersHierarchy)
{
    static HierarchyStatic* const tree = [] {
        auto* made = new HierarchyStatic;
        HierarchyTransform rest{};
        made->createChild("Root", nullptr, rest);
        rest.position = vector3(0.0f, 30.0f, -50.0f);
        made->createChild("DockingAnimationRootForShips", "Root", rest);
        made->getRoot()->updateTransform(vector3::zero, matrix3::ident);
        return made;
    }();
    static HierarchyStatic* const other = [] {
        auto* made = new HierarchyStatic;
        HierarchyTransform rest{};
        made->createChild("Root", nullptr, rest);
        rest.position = vector3(5.0f, 5.0f, 5.0f);
        made->createChild("DockingAnimationRootForShips", "Root", rest);
        made->getRoot()->updateTransform(vector3::zero, matrix3::ident);
        return made;
    }();
    Ship* bare = makeCarrier(vector3(0.0f, 0.0f, 900.0f));
    HierarchyStatic* const kept = m_bastion->hierarchy;
    m_bastion->hierarchy = tree;
    Ship* carrier = makeCarrier(vector3(300.0f, 0.0f, 0.0f));
    m_bastion->hierarchy = kept;
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(carrier->getHierarchy(), nullptr);
    const HierarchyJoint* root = tree->getJoint("DockingAnimationRootForShips");
    const HierarchyJoint* foreign = other->getJoint("DockingAnimationRootForShips");
    std::unique_ptr<DockPathStatic> animated(DockPathStatic::create(PathType_Dock, true, "", true, root));
    std::unique_ptr<DockPathStatic> stranger(DockPathStatic::create(PathType_Dock, true, "", true, foreign));
    std::unique_ptr<DockPathStatic> plain(DockPathStatic::create(PathType_Dock, true, "", true, nullptr));
    const struct {
        const char* what;
        const DockPathStatic* path;
        const Ship* carrier;
        vector3 expected;
    } cases[] = {
        {"the joint in the carrier's tree", animated.get(), carrier, vector3(0.0f, 30.0f, -50.0f)},
        {"no joint", plain.get(), carrier, vector3::zero},
        {"a joint of another tree", stranger.get(), carrier, vector3::zero},
        {"a carrier whose tree lacks it", animated.get(), bare, vector3::zero},
        {"no carrier", animated.get(), nullptr, vector3::zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const vector3 at = c.path->getAnimationPosition(c.carrier);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
    }
}

TEST_F(LegacyDockLaunch, APathTakesItsFamiliesFromItsTextAndSuitsOnlyThem)
{
    const struct {
        const char* text;
        std::vector<int32_t> families;
    } cases[] = {
        {"", {}},
        {"Fighter", {0}},
        {"Fighter,  Frigate,Utility", {0, 2, 3}},
        {"corvette,,\tFRIGATE", {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<DockPathStatic> path(DockPathStatic::create(PathType_Launch, true, c.text, true, nullptr));
        EXPECT_EQ(path->m_families, c.families);
        EXPECT_EQ(path->m_type, PathType_Launch);
        EXPECT_TRUE(path->m_latch && path->m_animated);
        EXPECT_STREQ(path->getName(), "Inside");
        EXPECT_EQ(path->m_queueOrigin, vector3(-300.0f, 100.0f, -500.0f));
        EXPECT_EQ(path->m_queueDirection, vector3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(path->m_queueUp, vector3(0.0f, 1.0f, 0.0f));
        for (int32_t family = 0; family < 4; ++family) {
            const bool listed = std::find(c.families.begin(), c.families.end(), family) != c.families.end();
            EXPECT_EQ(path->isAppropriatePath(PathType_Launch, family), listed) << "family " << family;
            EXPECT_FALSE(path->isAppropriatePath(PathType_Dock, family)) << "another type, family " << family;
        }
    }
    // A name the list does not know is reported and suits no family.
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    std::unique_ptr<DockPathStatic> unknown(DockPathStatic::create(PathType_Dock, false, "Fighter,Dreadnought", false,
                                                                   nullptr));
    EXPECT_EQ(unknown->m_families, (std::vector<int32_t>{0, -1}));
    EXPECT_TRUE(diagnostics.contains("could not find family Dreadnought"));
    EXPECT_FALSE(unknown->isAppropriatePath(PathType_Dock, -1));
}

// The path rules, worked by hand: how far out a squadron stops (the furthest dock path's first
// point plus its approach offset, for the family), which paths it prefers, when a candidate
// replaces the best so far, and where a queued squadron waits.
TEST_F(LegacyDockLaunch, ThePathRulesReachPreferReplaceAndQueueAsWorkedByHand)
{
    const int32_t fighter = m_lancer->GetDockFamilyIndex();
    const struct {
        const char* name;
        std::vector<uint32_t> paths;
        int32_t family;
        float reach;
    } reaches[] = {
        // (0, 0, -400) + (-300, 100, -500): the latch dock path's.
        {"both dock paths", {PlainDock, LatchDock}, fighter, std::sqrt(910000.0f)},
        // (0, 0, 400) + (-300, 100, -500); the launch paths, further out, do not count.
        {"the plain dock path and the launch paths", {PlainDock, PlainLaunch, LatchLaunch}, fighter,
         std::sqrt(110000.0f)},
        {"launch paths only", {PlainLaunch, LatchLaunch}, fighter, 0.0f},
        {"another family", {PlainDock, LatchDock}, fighter + 1, 0.0f},
    };
    std::vector<DockPathStatic*> all = m_hold->m_staticDockPaths;
    for (const auto& c : reaches) {
        SCOPED_TRACE(c.name);
        m_hold->m_staticDockPaths.clear();
        for (uint32_t index : c.paths)
            m_hold->m_staticDockPaths.push_back(all[index]);
        EXPECT_FLOAT_EQ(DockCommand::furthestPathReach(m_hold, c.family), c.reach);
    }
    m_hold->m_staticDockPaths = all;
    EXPECT_EQ(DockCommand::furthestPathReach(nullptr, fighter), 0.0f) << "no hold";

    const struct {
        int32_t override;
        bool latch;
        bool keptInside;  // the hold keeps the family inside
        bool preferred;
    } preferences[] = {
        {1, false, false, true}, {1, true, true, false},  {2, true, true, true},   {2, false, false, false},
        {0, false, true, true},  {0, true, true, false},  {0, true, false, true},  {0, false, false, false},
    };
    for (const auto& c : preferences) {
        SCOPED_TRACE(testing::Message() << "override " << c.override << " latch " << c.latch << " inside "
                                        << c.keptInside);
        m_hold->m_stayDockedFamilies.clear();
        if (c.keptInside)
            m_hold->m_stayDockedFamilies.push_back(fighter);
        const DockPathStatic& path = *all[c.latch ? LatchDock : PlainDock];
        EXPECT_EQ(DockCommand::prefersPath(c.override, path, *m_hold, fighter), c.preferred);
    }

    const struct {
        const char* name;
        bool haveBest;
        float cost;
        float bestCost;
        bool preferred;
        bool bestPreferred;
        bool replaces;
    } choices[] = {
        {"no best yet", false, 900.0f, 0.0f, false, true, true},
        {"cheaper, neither preferred", true, 100.0f, 200.0f, false, false, true},
        {"cheaper, only the best preferred", true, 100.0f, 200.0f, false, true, false},
        {"cheaper, both preferred", true, 100.0f, 200.0f, true, true, true},
        {"dearer, only the candidate preferred", true, 300.0f, 200.0f, true, false, true},
        {"dearer, both preferred", true, 300.0f, 200.0f, true, true, false},
        {"equal, neither preferred: the earlier kept", true, 200.0f, 200.0f, false, false, false},
        {"equal, only the candidate preferred", true, 200.0f, 200.0f, true, false, true},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DockCommand::beatsBestPath(c.haveBest, c.cost, c.bestCost, c.preferred, c.bestPreferred),
                  c.replaces);
    }

    // The queue's place: the plain dock path's first point (0, 0, 400) plus the approach offset
    // (-300, 100, -500), then the offset along right (up × heading), up and heading.
    const struct {
        const char* name;
        vector3 heading;
        vector3 offset;
        vector3 place;
    } places[] = {
        {"the front", vector3(0.0f, 0.0f, 1.0f), vector3::zero, vector3(-300.0f, 100.0f, -100.0f)},
        {"along the body's axes", vector3(0.0f, 0.0f, 1.0f), vector3(10.0f, 20.0f, 30.0f),
         vector3(-290.0f, 120.0f, -70.0f)},
        // Heading +x, up +y: right is -z.
        {"heading along x", vector3(1.0f, 0.0f, 0.0f), vector3(10.0f, 0.0f, 30.0f), vector3(-270.0f, 100.0f, -110.0f)},
    };
    DockPathStatic& plain = *all[PlainDock];
    for (const auto& c : places) {
        SCOPED_TRACE(c.name);
        plain.m_queueDirection = c.heading;
        vector3 place;
        vector3 heading;
        vector3 up;
        DockCommand::queuePlace(plain, c.offset, place, heading, up);
        EXPECT_NEAR((place - c.place).length(), 0.0f, 1e-3f) << place.x << " " << place.y << " " << place.z;
        EXPECT_EQ(heading, c.heading);
        EXPECT_EQ(up, vector3(0.0f, 1.0f, 0.0f));
    }
    plain.m_queueDirection = vector3(0.0f, 0.0f, 1.0f);
}

// ---- Docking -------------------------------------------------------------------------------

// The states in order from the order to the hold; the ships asleep inside, the squadron held.
TEST_F(LegacyDockLaunch, ADockRunsItsStatesInOrderAndEndsAsleepInTheHold)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(2000.0f, 0.0f, 2000.0f), 2);
    ASSERT_TRUE(fighters->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    std::vector<int32_t> states;
    ASSERT_TRUE(tickUntil(
        [&] {
            const DockCommand* dock = dockOf(fighters);
            if (dock != nullptr && (states.empty() || states.back() != dock->getState()))
                states.push_back(dock->getState());
            return dock != nullptr && dock->isDocked();
        },
        4000));
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end())) << "never back";
    EXPECT_EQ(states.front(), DockCommand::kStart) << "as given";
    EXPECT_EQ(states[1], DockCommand::kFlyToCarrier) << "the first step finds the carrier";
    EXPECT_NE(std::find(states.begin(), states.end(), DockCommand::kPeelOff), states.end());
    EXPECT_EQ(dockOf(fighters)->m_dockPathID, static_cast<int32_t>(PlainDock)) << "the hold's family: no latch";
    EXPECT_TRUE(carrier->getShipHold()->m_squadsInHold.has(fighters));
    for (const Ship* ship : fighters->getShips())
        EXPECT_TRUE(asleep(ship));
    EXPECT_FALSE(carrier->getShipHold()->getDockLaunchPath(PlainDock)->isReserved()) << "released";
}

// One ship a formation: five formations go down the path, the main formation last, the first
// after "dockTimeBeforeStart".
TEST_F(LegacyDockLaunch, FiveShipsOneAFormationEnterAsFiveFormationsTheMainLast)
{
    m_lancer->dockNrOfShipsInDockFormation = 1;
    m_lancer->dockTimeBeforeStart = 2.0f;
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 1200.0f), 5);
    ASSERT_EQ(fighters->count(), 5u);
    ASSERT_TRUE(fighters->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    std::vector<const Formation*> sent;
    int peelStart = -1;
    int firstSent = -1;
    int tick = 0;
    Formation* main = nullptr;
    ASSERT_TRUE(tickUntil(
        [&] {
            const DockCommand* dock = dockOf(fighters);
            if (dock == nullptr)
                return false;
            if (dock->getState() == DockCommand::kPeelOff && peelStart < 0) {
                peelStart = tick;
                main = fighters->getFormations().front();
            }
            for (const Formation* formation : fighters->getFormations()) {
                if (dynamic_cast<const FormationDockCommand*>(formation->getFormationCommand()) != nullptr &&
                    std::find(sent.begin(), sent.end(), formation) == sent.end()) {
                    sent.push_back(formation);
                    if (firstSent < 0)
                        firstSent = tick;
                }
            }
            ++tick;
            return dock->isDocked();
        },
        6000));
    EXPECT_EQ(sent.size(), 5u);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), main) << "the main formation goes last";
    // 2 seconds at 0.1 a step, after the first step set the timer.
    EXPECT_NEAR(firstSent - peelStart, 21, 1);
}

// A second squadron waits in the queue and starts down the plain path once the first one's
// formations are all past the free-after point, before they are all inside.
TEST_F(LegacyDockLaunch, TheNextSquadronStartsOnceAllArePastTheFreeAfterPoint)
{
    m_lancer->dockNrOfShipsInDockFormation = 1;
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* first = make("first", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 3);
    Squadron* second = make("second", "Lancer", 0, vector3(0.0f, 0.0f, 1500.0f), 1);
    ASSERT_TRUE(first->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    ASSERT_TRUE(tickUntil([&] { return dockState(first) >= DockCommand::kBookPath; }, 2000));
    ASSERT_TRUE(second->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    bool queued = false;
    bool firstStillEntering = false;
    ASSERT_TRUE(tickUntil(
        [&] {
            queued = queued || carrier->getShipHold()->getDockLaunchPath(PlainDock)->getDockQueue().isSquadInQueue(second);
            if (dockState(second) >= DockCommand::kBookPath) {
                firstStillEntering = dockState(first) != DockCommand::kDocked;
                return true;
            }
            return false;
        },
        4000));
    EXPECT_TRUE(queued) << "the second waited in the path's queue";
    EXPECT_TRUE(firstStillEntering) << "freed before the first was inside";
    EXPECT_TRUE(tickUntil(
        [&] { return dockState(first) == DockCommand::kDocked && dockState(second) == DockCommand::kDocked; }, 4000));
}

// A squadron joining a queue flies behind its place ("FlyBehindQueueDistance" along -z, path
// finding on); waiting, it moves up to its new place when the queue moves on, infinitely close.
// Both places are the path's first point plus the approach offset plus the queue offset.
TEST_F(LegacyDockLaunch, AQueuedSquadronFliesBehindItsPlaceThenMovesUpToItInfinitelyClose)
{
    // The first squadron keeps the path a long time: five formations of one, three seconds apart.
    m_lancer->dockNrOfShipsInDockFormation = 1;
    m_lancer->dockTimeBetweenTwoFormations = 3.0f;
    // Fighters wait in a row, 100 apart (the program's dock queue script says so too).
    addDockQueueFamily("Fighter", 150.0f, 100.0f);
    Ship* carrier = makeCarrier(vector3::zero);
    const DockPathStatic& plain = *m_hold->m_staticDockPaths[PlainDock];
    const float behind = ITweak::i()->Docking.FlyBehindQueueDistance;
    Squadron* first = make("first", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 5);
    ASSERT_TRUE(first->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    ASSERT_TRUE(tickUntil([&] { return dockState(first) >= DockCommand::kBookPath; }, 2000));
    Squadron* second = make("second", "Lancer", 0, vector3(0.0f, 0.0f, 1500.0f), 1);
    Squadron* third = make("third", "Lancer", 0, vector3(300.0f, 0.0f, 1700.0f), 1);
    ASSERT_TRUE(second->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    ASSERT_TRUE(third->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    // The place the squadron's goal should be at, in the carrier's body space.
    const auto expectGoal = [&](const Squadron* squadron, bool behindIt, const char* what) {
        SCOPED_TRACE(what);
        const DockCommand* dock = dockOf(squadron);
        ASSERT_NE(dock, nullptr);
        vector3 place;
        vector3 heading;
        vector3 up;
        DockCommand::queuePlace(plain, dock->m_queuePosition, place, heading, up);
        if (behindIt)
            place += vector3(0.0f, 0.0f, -behind);
        const FormationTargetInfo& flight = squadron->getFormations().front()->getOriginalGoal();
        const DynamicPoint& point = flight.getDynamicPoint();
        EXPECT_EQ(point.m_EntID, carrier->getEntID());
        EXPECT_TRUE(point.m_OffsetInBodySpace);
        EXPECT_NEAR((point.m_Offset - place).length(), 0.0f, 1e-3f);
        EXPECT_EQ(flight.getDoPathFinding(), behindIt);
        EXPECT_EQ(flight.getMoveInfinitelyClose(), !behindIt);
    };
    bool sawBehind = false;
    bool sawMoveUp = false;
    vector3 waitingAt;
    bool waiting = false;
    ASSERT_TRUE(tickUntil(
        [&] {
            if (!sawBehind && dockState(third) == DockCommand::kFlyBehindQueue && dockOf(third)->m_movementState == 1) {
                expectGoal(third, true, "on the way in");
                sawBehind = true;
            }
            if (dockState(third) == DockCommand::kWaitInQueue) {
                if (!waiting) {
                    waiting = true;
                    waitingAt = dockOf(third)->m_queuePosition;
                } else if (!sawMoveUp && !(dockOf(third)->m_queuePosition == waitingAt)) {
                    expectGoal(third, false, "moving up");
                    sawMoveUp = true;
                }
            }
            return sawMoveUp || dockState(third) >= DockCommand::kBookPath;
        },
        4000));
    EXPECT_TRUE(sawBehind);
    EXPECT_TRUE(sawMoveUp) << "the queue moved on while the third waited";
}

// A carrier under way (carried along at 20 a second here) is docked with as one at rest: the
// squadron catches it and ends inside, its formations matching the carrier's travel on the path.
TEST_F(LegacyDockLaunch, ACarrierUnderWayIsDockedWith)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(1500.0f, 0.0f, 1500.0f), 2);
    const vector3 velocity(0.0f, 0.0f, -20.0f);
    ASSERT_TRUE(fighters->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    ASSERT_TRUE(tickUntil(
        [&] {
            carrier->setVelocity(velocity);
            carrier->setPosition(carrier->getPosition() + velocity * 0.1f);
            return dockState(fighters) == DockCommand::kDocked;
        },
        4000));
    EXPECT_TRUE(carrier->getShipHold()->m_squadsInHold.has(fighters));
}

// What may take a docking squadron's place, state by state; a second dock order for the same
// carrier only copies its two flags.
TEST_F(LegacyDockLaunch, WhatInterruptsADockDependsOnItsState)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 1);
    DockCommand dock(fighters, carrier->getEntID(), false, Command::CO_Internal);
    EXPECT_FALSE(dock.m_orderedToDockWithSpecificShip) << "the simulation's own";
    const struct {
        int32_t state;
        bool move;
        bool launch;
    } cases[] = {{0, true, false},  {5, true, false},   {9, true, false},  {10, false, false},
                 {11, false, false}, {12, false, false}, {13, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        dock.m_dockState = c.state;
        EXPECT_EQ(dock.canBeInterrupted(LCOMMAND_Move, nullptr), c.move);
        EXPECT_EQ(dock.canBeInterrupted(LCOMMAND_Launch, nullptr), c.launch);
    }
    DockCommand again(fighters, carrier->getEntID(), true, Command::CO_Order);
    EXPECT_TRUE(again.m_orderedToDockWithSpecificShip);
    dock.m_dockState = DockCommand::kFlyToCarrier;
    EXPECT_FALSE(dock.canBeInterrupted(LCOMMAND_Dock, &again)) << "absorbed";
    EXPECT_TRUE(dock.m_stayDocked);
    EXPECT_TRUE(dock.m_orderedToDockWithSpecificShip);
    DockCommand elsewhere(fighters, EntID(), false, Command::CO_Order);
    EXPECT_TRUE(dock.canBeInterrupted(LCOMMAND_Dock, &elsewhere)) << "another carrier";
}

// Faults that would have the command wait for ever end it instead: a carrier found to have no
// dock paths when the squadron comes to choose one is reported once and the dock ends.
TEST_F(LegacyDockLaunch, ACarrierWithoutDockPathsEndsTheDockInsteadOfWaiting)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 1500.0f), 1);
    ASSERT_TRUE(fighters->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false));
    ASSERT_TRUE(tickUntil([&] { return dockState(fighters) == DockCommand::kFlyToCarrier; }, 50));
    std::vector<DockPathStatic*> all;
    all.swap(m_hold->m_staticDockPaths);
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    expectEndedReportedOnce(diagnostics, [&] { return dockOf(fighters) == nullptr; }, 2000,
                            "that has no docking paths");
    all.swap(m_hold->m_staticDockPaths);
}

// A command in a state it cannot be in ends instead of reporting every step: the squadron falls
// back to its other command. Both commands, their uninitialised and an unknown state.
TEST_F(LegacyDockLaunch, AStateThatCannotBeEndsTheCommandReportedOnce)
{
    Ship* carrier = makeCarrier(vector3::zero);
    const struct {
        const char* name;
        bool dock;
        int32_t state;
        const char* report;
    } cases[] = {
        {"dock, uninitialised", true, DockCommand::kUninitialized, "Uninitialized DockState!"},
        {"dock, unknown", true, 99, "Unknown DockState!"},
        {"launch, uninitialised", false, LaunchCommand::kUninitialized, "Uninitialized Launch State!"},
        {"launch, unknown", false, 42, "Unknown DockState!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 1);
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        if (c.dock) {
            auto* dock = new DockCommand(fighters, carrier->getEntID(), false, Command::CO_Internal);
            dock->m_dockState = c.state;
            fighters->addCommand(dock);
        } else {
            auto* launch = new LaunchCommand(fighters, carrier->getEntID(), Command::CO_Internal);
            launch->m_launchState = c.state;
            fighters->addCommand(launch);
        }
        expectEndedReportedOnce(
            diagnostics, [&] { return dockOf(fighters) == nullptr && launchOf(fighters) == nullptr; }, 20, c.report);
        fighters->retire();
        m_world->tick();
    }
}

// ---- Launching -----------------------------------------------------------------------------

// Out of the hold along the first plain path, the ships awake and out of the hold, then a parade
// round the carrier.
TEST_F(LegacyDockLaunch, ALaunchLeavesByThePlainPathAndParades)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 2);
    ASSERT_TRUE(dockFully(fighters, carrier));
    ASSERT_TRUE(fighters->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order));
    std::vector<int32_t> states;
    ASSERT_TRUE(tickUntil(
        [&] {
            const LaunchCommand* launch = launchOf(fighters);
            if (launch != nullptr && (states.empty() || states.back() != launch->getState()))
                states.push_back(launch->getState());
            return launch == nullptr;
        },
        3000));
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
    ASSERT_NE(fighters->getActiveCommand(), nullptr);
    EXPECT_EQ(fighters->getActiveCommand()->getCommandType(), LCOMMAND_Parade);
    EXPECT_FALSE(carrier->getShipHold()->m_squadsInHold.has(fighters));
    for (const Ship* ship : fighters->getShips())
        EXPECT_FALSE(asleep(ship));
    EXPECT_FALSE(carrier->getShipHold()->getDockLaunchPath(PlainLaunch)->isReserved());
}

// The hold launches what docked once it may: the squadron comes out along the launch path awake,
// leaves the hold, and the hold's first order (a rally parade round the carrier) follows.
TEST_F(LegacyDockLaunch, TheHoldsLaunchTakesTheSquadronOutAwakeAndItsRallyOrderFollows)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 2);
    ASSERT_TRUE(dockFully(fighters, carrier));
    carrier->getShipHold()->setAutoLaunch(ShipHoldLaunch);
    ASSERT_TRUE(tickUntil([&] { return launchOf(fighters) != nullptr; }, 600)) << "the hold launches it";
    ASSERT_TRUE(tickUntil([&] { return launchOf(fighters) == nullptr; }, 3000));
    EXPECT_FALSE(carrier->getShipHold()->m_squadsInHold.has(fighters));
    for (const Ship* ship : fighters->getShips())
        EXPECT_FALSE(asleep(ship));
    ASSERT_NE(fighters->getActiveCommand(), nullptr);
    EXPECT_EQ(fighters->getActiveCommand()->getCommandType(), LCOMMAND_Parade);
}

// The first formation leaves "launchTimeBeforeStart" after launching starts (the timer starts at
// the interval less that head start and a formation leaves each time it passes the interval):
// with no head start, on the step after launching starts; with one equal to the interval, one
// interval later.
TEST_F(LegacyDockLaunch, TheFirstFormationLeavesAfterTheHeadStart)
{
    const struct {
        float headStart;
        int steps;  // after the step launching starts on
    } cases[] = {{0.0f, 1}, {1.0f, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headStart);
        m_lancer->launchTimeBeforeStart = c.headStart;
        m_lancer->launchTimeBetweenTwoFormations = 1.0f;
        Ship* carrier = makeCarrier(vector3(0.0f, 0.0f, 6000.0f * c.headStart));
        Squadron* fighters = make("fighters", "Lancer", 0, carrier->getPosition() + vector3(0.0f, 0.0f, 900.0f), 3);
        ASSERT_TRUE(dockFully(fighters, carrier));
        ASSERT_TRUE(fighters->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order));
        ASSERT_TRUE(tickUntil(
            [&] {
                const LaunchCommand* launch = launchOf(fighters);
                return launch != nullptr && launch->getState() == LaunchCommand::kLaunchFormations;
            },
            100));
        const auto launching = [&] {
            int count = 0;
            for (const Formation* formation : fighters->getFormations())
                count += formation->getFormationCommandType() == FormationCommand::Launch ? 1 : 0;
            return count;
        };
        EXPECT_EQ(launching(), 0);
        int steps = 0;
        while (launching() == 0 && steps < 50) {
            m_world->tick();
            ++steps;
        }
        EXPECT_NEAR(steps, c.steps, 1);
        // Out of the way of the next case (its carrier has no parade to offer).
        fighters->retire();
        carrier->getSquadron()->retire();
        m_world->tick();
    }
}

// A fighter latched on the hull leaves by the nearest latch path and never enters the newborn
// list; it is let go from the hull.
TEST_F(LegacyDockLaunch, ALatchedFighterLeavesByTheLatchPathWithoutBeingNewborn)
{
    m_hold->m_stayDockedFamilies.clear();  // the docker then prefers a latch path
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, -900.0f), 1);
    ASSERT_TRUE(dockFully(fighters, carrier));
    EXPECT_EQ(dockOf(fighters)->m_dockPathID, static_cast<int32_t>(LatchDock));
    Ship* fighter = fighters->getFirstShip();
    ASSERT_TRUE(fighter->isLatched());
    ASSERT_TRUE(fighters->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order));
    bool everNewborn = false;
    int32_t path = -1;
    ASSERT_TRUE(tickUntil(
        [&] {
            const auto& newborn = universe->getNewbornList();
            everNewborn = everNewborn || std::find(newborn.begin(), newborn.end(), fighter) != newborn.end();
            if (const LaunchCommand* launch = launchOf(fighters))
                path = launch->m_launchPathID;
            return launchOf(fighters) == nullptr;
        },
        3000));
    EXPECT_EQ(path, static_cast<int32_t>(LatchLaunch));
    EXPECT_FALSE(everNewborn);
    EXPECT_FALSE(fighter->isLatched());
}

// The launch path: a fighter latched outside takes the nearest latch launch path, wherever it is
// in the list; one inside the first plain launch path, not a later one.
TEST_F(LegacyDockLaunch, ALaunchTakesTheNearestLatchPathOrTheFirstPlainOne)
{
    m_hold->deleteDockPaths();
    addPath(PathType_Dock, false, {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)});
    addPath(PathType_Dock, true, {vector3(0.0f, 0.0f, -400.0f), vector3(0.0f, 60.0f, -150.0f)});
    addPath(PathType_Launch, true, {vector3(0.0f, 60.0f, -3000.0f), vector3(0.0f, 60.0f, -3500.0f)});  // 2: far
    addPath(PathType_Launch, false, {vector3(0.0f, 0.0f, 150.0f), vector3(0.0f, 0.0f, 500.0f)});       // 3
    addPath(PathType_Launch, true, {vector3(0.0f, 60.0f, -150.0f), vector3(0.0f, 60.0f, -500.0f)});    // 4: near
    addPath(PathType_Launch, false, {vector3(0.0f, 0.0f, 100.0f), vector3(0.0f, 0.0f, 450.0f)});       // 5
    const struct {
        const char* name;
        bool keptInside;
        vector3 from;
        int32_t path;
    } cases[] = {
        {"inside", true, vector3(0.0f, 0.0f, 900.0f), 3},
        {"latched outside", false, vector3(0.0f, 0.0f, -900.0f), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_hold->m_stayDockedFamilies.clear();
        if (c.keptInside)
            m_hold->m_stayDockedFamilies.push_back(m_lancer->GetDockFamilyIndex());
        Ship* carrier = makeCarrier(vector3::zero);
        Squadron* fighters = make("fighters", "Lancer", 0, c.from, 1);
        ASSERT_TRUE(dockFully(fighters, carrier));
        ASSERT_EQ(fighters->getFirstShip()->isLatched(), !c.keptInside);
        ASSERT_TRUE(fighters->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order));
        int32_t path = -1;
        EXPECT_TRUE(tickUntil(
            [&] {
                const LaunchCommand* launch = launchOf(fighters);
                path = launch != nullptr ? launch->m_launchPathID : path;
                return path >= 0;
            },
            20));
        EXPECT_EQ(path, c.path);
        fighters->retire();
        carrier->getSquadron()->retire();
        m_world->tick();
    }
}

// An order given while launching is kept and the squadron does not parade.
TEST_F(LegacyDockLaunch, AnOrderGivenWhileLaunchingIsKeptAndTheSquadronDoesNotParade)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 1);
    ASSERT_TRUE(dockFully(fighters, carrier));
    ASSERT_TRUE(fighters->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order));
    m_world->tick();
    fighters->orderMoveCommand(vector3(3000.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
    ASSERT_TRUE(tickUntil([&] { return launchOf(fighters) == nullptr; }, 3000));
    ASSERT_NE(fighters->getActiveCommand(), nullptr);
    EXPECT_NE(fighters->getActiveCommand()->getCommandType(), LCOMMAND_Parade);
    EXPECT_EQ(fighters->getActiveCommand()->getCommandType(), LCOMMAND_Move);
}

// The carrier dying while the squadron's last formations fly out lets it go at once, awake.
TEST_F(LegacyDockLaunch, ACarrierLostWhileLaunchingLetsTheSquadronGo)
{
    Ship* carrier = makeCarrier(vector3::zero);
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 3);
    ASSERT_TRUE(dockFully(fighters, carrier));
    ASSERT_TRUE(fighters->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order));
    ASSERT_TRUE(tickUntil(
        [&] {
            const LaunchCommand* launch = launchOf(fighters);
            return launch != nullptr && launch->getState() == LaunchCommand::kLaunchFormations &&
                   launch->m_launchingMainFormation;
        },
        200));
    carrier->makeDead(Ent::RD_Damage, 0);
    EXPECT_TRUE(tickUntil([&] { return launchOf(fighters) == nullptr; }, 20));
    for (const Ship* ship : fighters->getShips()) {
        EXPECT_FALSE(asleep(ship));
        EXPECT_FALSE(ship->isLatched());
    }
}

// A launch from a ship without a hold, or from a carrier whose hold has no paths at all, ends
// instead of waiting, reported once.
TEST_F(LegacyDockLaunch, ALaunchWithoutAHoldOrPathsEnds)
{
    Ship* carrier = makeCarrier(vector3::zero);
    const struct {
        const char* name;
        bool fromAFighter;
        const char* report;
    } cases[] = {
        {"no hold", true, "as it has no shiphold"},
        {"no paths", false, "has no launching paths"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 1);
        Squadron* other = make("other", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f), 1);
        std::vector<DockPathStatic*> all;
        if (!c.fromAFighter)
            all.swap(m_hold->m_staticDockPaths);
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        const EntID from = c.fromAFighter ? other->getFirstShip()->getEntID() : carrier->getEntID();
        fighters->addCommand(new LaunchCommand(fighters, from, Command::CO_Internal));
        expectEndedReportedOnce(diagnostics, [&] { return launchOf(fighters) == nullptr; }, 20, c.report);
        if (!c.fromAFighter)
            all.swap(m_hold->m_staticDockPaths);
        fighters->retire();
        other->retire();
        m_world->tick();
    }
}

// ---- Records -------------------------------------------------------------------------------

TEST(LegacyDockLaunchRecords, BothCommandsLoadWhatTheySavedAndSaveTheSameBytesAgain)
{
    SimKit::Diagnostics quiet;
    {
        LegacySaveRoundTrip trip;
        auto* dock = trip.keep(new DockCommand(nullptr, EntID(), true, Command::CO_Order));
        dock->m_dockState = DockCommand::kPeelOff;
        dock->m_dockPathID = 2;
        dock->m_dockTime = 0.25f;
        dock->m_IReservedPath = true;
        dock->m_queuePosition = vector3(1.0f, 2.0f, 3.0f);
        dock->m_dockLatchOverride = 2;
        LegacySaveRoundTrip::expectResavedTheSame<DockCommand>(trip, [](DockCommand& back) {
            EXPECT_EQ(back.getState(), DockCommand::kPeelOff);
            EXPECT_EQ(back.m_dockPathID, 2);
            EXPECT_EQ(back.m_dockTime, 0.25f);
            EXPECT_TRUE(back.m_IReservedPath && back.m_stayDocked);
            EXPECT_EQ(back.m_queuePosition.z, 3.0f);
            EXPECT_EQ(back.m_dockLatchOverride, 2);
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* launch = trip.keep(new LaunchCommand(nullptr, EntID(), Command::CO_Internal));
        launch->m_launchState = LaunchCommand::kLaunchFormations;
        launch->m_launchPathID = 3;
        launch->m_launchTime = 0.5f;
        launch->m_launchingMainFormation = true;
        LegacySaveRoundTrip::expectResavedTheSame<LaunchCommand>(trip, [](LaunchCommand& back) {
            EXPECT_EQ(back.getState(), LaunchCommand::kLaunchFormations);
            EXPECT_EQ(back.m_launchPathID, 3);
            EXPECT_EQ(back.m_launchTime, 0.5f);
            EXPECT_TRUE(back.m_launchingMainFormation);
        });
    }
}

}  // namespace
}  // namespace legacy_dock_launch
