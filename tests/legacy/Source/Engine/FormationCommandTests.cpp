// The legacy formation commands over the program's own Lancers and a Bastion dock ship, read from
// legacy/data, on the universe's ticks: the five kinds and what they leave alone; docking along a
// plain path, a path that keeps the ships latched on the hull and an animated path that ends only
// when the dock ship's closing state is reached; the dock points' tolerance; launching, and when a
// launch finds its way round obstacles; latching from above, the restart after drifting away while
// descending, and letting go; the attack command's style results; the move's journey animation,
// its fire and combat report on the way, its strike-group stations, the centre's pace, breaking
// off when the centre fights and idling to fight back beside it; the route
// planner's obstacles; and each command's record saved, loaded and saved again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Source/Engine/StrikeGroupTreeKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_formation_commands {
namespace {

constexpr float kStep = 0.1f;

// The dock ship's paths, in the order the fixture adds them.
enum Path : uint32_t { PlainDock = 0, HullDock = 1, AnimatedDock = 2, LaunchPath = 3, FirstFree = 4 };

// A squadron command that holds the squadron's place and leaves its formations' commands alone (an
// idle command would idle them).
class HoldCommand : public Command {
public:
    explicit HoldCommand(Squadron* squadron) : Command(squadron, CO_Internal) {}
    bool update(float) override { return true; }
    const char* saveToken() const override { return "HoldCommand"; }
};

// The docked ships the camera hook was told of.
std::vector<const Ship*>& DockedInside()
{
    static std::vector<const Ship*> docked;
    return docked;
}

// An attack style that answers what the test scripts and, when its run is over, leaves the
// targets it names.
class ScriptedStyle : public AttackStyle {
public:
    ScriptedStyle(FormationAttackCommand* command, Formation* formation, const Selection& targets, int32_t result,
                  int& deleted)
        : AttackStyle(command, formation, targets), m_result(result), m_deleted(deleted)
    {
    }
    ~ScriptedStyle() override { ++m_deleted; }
    int32_t update(float) override { return m_result; }
    bool save(SaveGameData*, SaveType) override { return true; }
    bool restore(SaveGameData*) override { return true; }
    const char* saveToken() const override { return "ScriptedStyle"; }

private:
    int32_t m_result;
    int& m_deleted;
};

class LegacyFormationCommands : public ::testing::Test {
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
        ASSERT_NE(m_bastion->getShipHoldStatic(), nullptr);
        m_firstPath = m_bastion->getShipHoldStatic()->getDockPathCount();
        addPath(PathType_Dock, false, false, {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)}, 10.0f);
        addPath(PathType_Dock, true, false, {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 60.0f, 150.0f)}, 10.0f);
        addPath(PathType_Dock, false, true, {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)}, 10.0f);
        addPath(PathType_Launch, false, false, {vector3(0.0f, 0.0f, 150.0f), vector3(0.0f, 0.0f, 500.0f)}, 10.0f);
        FormationLaunchCommand::resetCachedPriority();
        DockedInside().clear();
        SimHooks::camera().dockedInside = [](Ship* lead, Ship*) { DockedInside().push_back(lead); };
    }
    void TearDown() override
    {
        SimHooks::camera() = SimHooks::Camera();
        m_world.reset();
        g_shipCollision = true;
    }

    void addPath(PathType type, bool latch, bool animated, const std::vector<vector3>& points, float tolerance)
    {
        DockPathStatic* path = DockPathStatic::create(type, latch, "", animated, nullptr);
        path->m_families.push_back(m_lancer->GetDockFamilyIndex());
        for (const vector3& at : points)
            path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, tolerance, 100.0f, false, false));
        m_bastion->getShipHoldStatic()->addDockPath(path);
    }
    uint32_t path(Path which) const { return m_firstPath + static_cast<uint32_t>(which); }

    // A squadron of `ships` of the type (0: a full one), 40 apart along x from `at`, awake, holding
    // its place.
    Squadron* make(const char* name, const char* type, int32_t owner, const vector3& at, uint32_t ships = 0)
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
    Ship* makeDockShip(const vector3& at = vector3::zero)
    {
        Squadron* squadron = make("dockShip", "Bastion", 0, at, 1);
        return squadron != nullptr ? squadron->getFirstShip() : nullptr;
    }
    static Formation* first(const Squadron* squadron)
    {
        return squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
    }
    template <class T>
    static T* running(const Squadron* squadron)
    {
        const Formation* formation = first(squadron);
        return formation != nullptr ? dynamic_cast<T*>(formation->getFormationCommand()) : nullptr;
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
    static bool asleep(const Ship* ship) { return (ship->getDeterministicFlags() & Ent::DF_Sleeping) != 0; }
    // A group (the universe's) of two fighter places: the first squadron added is the centre, the
    // second is stationed behind it.
    static StrikeGroup* pair()
    {
        const auto tree = StrikeGroupTreeKit::read(
            "strikegroup = { Name = 'Centre', DesiredShipTypes = 'Fighter', Children = { { Name = 'Wing', "
            "OffsetFromParent = { 0, 0, -1 }, DesiredShipTypes = 'Fighter' } } }");
        return tree != nullptr ? new StrikeGroup(*tree, "Pair") : nullptr;
    }

    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_lancer = nullptr;
    ShipStatic* m_bastion = nullptr;
    uint32_t m_firstPath = 0;
};

// ---- Kinds ---------------------------------------------------------------------------------

TEST_F(LegacyFormationCommands, EachFormationCallMakesItsKindOfCommandForItsSquadron)
{
    Ship* dockShip = makeDockShip();
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f));
    ASSERT_NE(dockShip, nullptr);
    ASSERT_NE(fighters, nullptr);
    Formation* formation = first(fighters);
    Selection targets;
    targets.push_back(dockShip);
    const struct {
        const char* name;
        std::function<void()> give;
        int32_t type;
        const Ent* leftAlone;
    } cases[] = {
        {"move", [&] { formation->Move(FlyToPoint(vector3(0.0f, 0.0f, 2000.0f))); }, FormationCommand::Move, nullptr},
        {"attack", [&] { formation->Attack(nullptr, targets); }, FormationCommand::Attack, nullptr},
        {"dock", [&] { formation->Dock(dockShip, path(PlainDock)); }, FormationCommand::Dock, dockShip},
        {"launch", [&] { formation->Launch(dockShip, path(LaunchPath)); }, FormationCommand::Launch, dockShip},
        {"latch", [&] { formation->Latch(dockShip->getEntID(), vector3::zero, matrix3::ident, false); },
         FormationCommand::Latch, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.give();
        const FormationCommand* command = formation->getFormationCommand();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getType(), c.type);
        EXPECT_EQ(command->getSquadron(), fighters);
        EXPECT_EQ(command->getFormation(), formation);
        EXPECT_EQ(command->getEntToNotAvoid(), c.leftAlone);
        EXPECT_EQ(command->getEntToNotCollideWith(), c.leftAlone);
    }
    formation->Idle();
    EXPECT_EQ(formation->getFormationCommand(), nullptr);
}

// ---- Docking -------------------------------------------------------------------------------

// A plain path ends with the ships asleep inside and the camera told; a path that keeps its ships
// ends with them latched on the hull at its last point, the path remembered, and nothing told.
TEST_F(LegacyFormationCommands, ADockEndsInsideTheDockShipOrLatchedOnItsHull)
{
    const struct {
        const char* name;
        Path path;
        bool inside;
    } cases[] = {{"plain", PlainDock, true}, {"hull", HullDock, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DockedInside().clear();
        Ship* dockShip = makeDockShip(vector3(5000.0f * static_cast<float>(c.path), 0.0f, 0.0f));
        Squadron* fighters = make(c.name, "Lancer", 0, dockShip->getPosition() + vector3(0.0f, 0.0f, 700.0f), 2);
        ASSERT_NE(fighters, nullptr);
        first(fighters)->Dock(dockShip, path(c.path));
        std::vector<uint32_t> points;
        ASSERT_TRUE(tickUntil(
            [&] {
                const auto* dock = running<FormationDockCommand>(fighters);
                if (dock != nullptr && (points.empty() || points.back() != dock->getCurrentPointIndex()))
                    points.push_back(dock->getCurrentPointIndex());
                return dock == nullptr;
            },
            3000));
        EXPECT_EQ(points, (std::vector<uint32_t>{0, 1})) << "the points in order";
        for (const Ship* ship : fighters->getShips()) {
            if (c.inside) {
                EXPECT_TRUE(asleep(ship));
                EXPECT_FALSE(ship->isLatched());
            } else {
                EXPECT_FALSE(asleep(ship));
                EXPECT_TRUE(ship->isLatched());
                EXPECT_EQ(ship->getWhatWeAreLatchedTo(), dockShip);
                EXPECT_EQ(ship->getLatchPathID(), path(c.path));
                const vector3 last = dockShip->getPosition() + vector3(0.0f, 60.0f, 150.0f);
                EXPECT_LT((ship->getPosition() - last).length(), 1.0f);
            }
        }
        EXPECT_EQ(DockedInside().size(), c.inside ? 2u : 0u) << "the camera hears of each ship gone inside";
    }
}

// An animated path: after its last point the dock ship plays its closing state and the ships ride
// it, latched, for as long as the state has not been reached; the dock ends once it has.
TEST_F(LegacyFormationCommands, AnAnimatedDockEndsOnlyWhenTheDockShipsClosingStateIsReached)
{
    Ship* dockShip = makeDockShip();
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 700.0f), 2);
    ASSERT_NE(fighters, nullptr);
    first(fighters)->Dock(dockShip, path(AnimatedDock));
    ASSERT_TRUE(tickUntil(
        [&] {
            const auto* dock = running<FormationDockCommand>(fighters);
            return dock != nullptr && dock->m_movementState == 2;
        },
        3000));
    EXPECT_EQ(dockShip->getMadState()->getState(), MADSTATE_DockPathClosed);
    // The closing animation takes its time: until its state is reached the formation rides it.
    dockShip->getMadState()->setState(MADSTATE_Normal);
    for (int i = 0; i < 20; ++i) {
        m_world->tick();
        ASSERT_NE(running<FormationDockCommand>(fighters), nullptr) << "tick " << i;
        EXPECT_EQ(running<FormationDockCommand>(fighters)->m_movementState, 2);
        for (const Ship* ship : fighters->getShips())
            EXPECT_EQ(ship->getWhatWeAreLatchedTo(), dockShip);
    }
    EXPECT_TRUE(DockedInside().empty());
    dockShip->getMadState()->setState(MADSTATE_DockPathClosed);
    ASSERT_TRUE(tickUntil([&] { return running<FormationDockCommand>(fighters) == nullptr; }, 2));
    for (const Ship* ship : fighters->getShips())
        EXPECT_TRUE(asleep(ship));
    EXPECT_EQ(DockedInside().size(), 0u) << "latched ships are not refocused on";
}

// A point's tolerance below 0.5 is 5: such a point is reached on the very tick a point of
// tolerance 5 is, and a point of 0.6 no earlier.
TEST_F(LegacyFormationCommands, ADockPointsToleranceBelowAHalfActsAsFive)
{
    const struct {
        float tolerance;
        float squared;
    } rules[] = {{0.3f, 25.0f}, {0.49f, 25.0f}, {0.5f, 0.25f}, {5.0f, 25.0f}, {12.0f, 144.0f}};
    for (const auto& r : rules) {
        std::unique_ptr<DockPathPointStatic> point(
            DockPathPointStatic::create(vector3::zero, matrix3::ident, false, r.tolerance, 0.0f, false, false));
        EXPECT_EQ(point->m_toleranceSquared, r.squared) << r.tolerance;
    }
    // The tick each flight reaches its first point, -1 when not within 600 ticks.
    const float tolerances[] = {0.3f, 5.0f, 0.6f};
    std::vector<int> arrivals;
    for (size_t i = 0; i < std::size(tolerances); ++i) {
        addPath(PathType_Dock, false, false, {vector3(0.0f, 0.0f, 300.0f), vector3(0.0f, 0.0f, 100.0f)},
                tolerances[i]);
        const vector3 at(3000.0f * static_cast<float>(i), 0.0f, 0.0f);
        Ship* dockShip = makeDockShip(at);
        Squadron* fighters = make(("fighters" + std::to_string(i)).c_str(), "Lancer", 0, at + vector3(0.0f, 0.0f, 600.0f), 1);
        ASSERT_NE(fighters, nullptr);
        first(fighters)->Dock(dockShip, path(FirstFree) + static_cast<uint32_t>(i));
        int ticks = 0;
        const bool arrived = tickUntil(
            [&] {
                const auto* dock = running<FormationDockCommand>(fighters);
                ++ticks;
                return dock == nullptr || dock->getCurrentPointIndex() == 1;
            },
            600);
        arrivals.push_back(arrived ? ticks : -1);
    }
    ASSERT_NE(arrivals[1], -1);
    EXPECT_EQ(arrivals[0], arrivals[1]) << "0.3 flies as 5";
    EXPECT_TRUE(arrivals[2] == -1 || arrivals[2] > arrivals[1]) << "0.6 is its own: " << arrivals[2];
}

TEST_F(LegacyFormationCommands, ADockEndsAtOnceWhenTheDockShipIsGoneDeadOrThePathMissing)
{
    Ship* dockShip = makeDockShip();
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 700.0f), 1);
    Formation* formation = first(fighters);
    const struct {
        const char* name;
        std::function<FormationDockCommand*()> make;
    } cases[] = {
        {"no such path", [&] { return new FormationDockCommand(formation, dockShip, 999u); }},
        {"no dock ship", [&] { return new FormationDockCommand(formation, nullptr, path(PlainDock)); }},
        {"not a ship",
         [&] {
             auto* dock = new FormationDockCommand(formation, dockShip, path(PlainDock));
             dock->m_dockWith = formation->getEntID();
             return dock;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FormationDockCommand> dock(c.make());
        EXPECT_EQ(dock->update(kStep), 1);
    }
    std::unique_ptr<FormationDockCommand> dock(new FormationDockCommand(formation, dockShip, path(PlainDock)));
    EXPECT_EQ(dock->update(kStep), 0);
    dockShip->makeDead(Ent::RD_Scuttle, 0);
    EXPECT_EQ(dock->update(kStep), 1) << "a dead dock ship";
}

// ---- Launching -----------------------------------------------------------------------------

// A launch finds its way round obstacles when its first ship ranks no higher than the tuning's
// family (SmallRock, 2): Strikecraft 0 and SmallRock 2 do, Capital 3 does not; a formation without
// ships does.
TEST_F(LegacyFormationCommands, ALaunchFindsItsWayUnlessItsFirstShipOutranksTheTuningsFamily)
{
    Ship* dockShip = makeDockShip();
    const struct {
        const char* family;
        bool pathfinding;
    } cases[] = {{"Strikecraft", true}, {"SmallRock", true}, {"Capital", false}, {"BigRock", false}};
    FamilyList& avoidance = FamilyListMgr::instance()->avoidanceFamily;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        m_lancer->AvoidanceFamily = avoidance.GetFamilyIndex(c.family);
        Squadron* fighters = make(c.family, "Lancer", 0, vector3(0.0f, 0.0f, 200.0f), 1);
        FormationLaunchCommand launch(first(fighters), dockShip, path(LaunchPath));
        EXPECT_EQ(launch.NeedsToDoPathfinding(), c.pathfinding);
    }
    FormationLaunchCommand empty(nullptr, dockShip, path(LaunchPath));
    EXPECT_TRUE(empty.NeedsToDoPathfinding());
}

TEST_F(LegacyFormationCommands, ALaunchThatNamesAMissingFamilyIsReportedAndFindsItsWay)
{
    Ship* dockShip = makeDockShip();
    m_lancer->AvoidanceFamily = FamilyListMgr::instance()->avoidanceFamily.GetFamilyIndex("BigRock");
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 0.0f, 200.0f), 1);
    char* name = ITweak::i()->Launching.familyDontAvoidOnLaunch;
    const std::string kept = name;
    std::snprintf(name, sizeof(ITweak::i()->Launching.familyDontAvoidOnLaunch), "%s", "NoSuchFamily");
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    FormationLaunchCommand launch(first(fighters), dockShip, path(LaunchPath));
    EXPECT_TRUE(launch.NeedsToDoPathfinding());
    EXPECT_TRUE(diagnostics.contains("Can't find avoidance family NoSuchFamily")) << "reported by name";
    EXPECT_GE(diagnostics.fatalCount(), 1u);
    std::snprintf(name, sizeof(ITweak::i()->Launching.familyDontAvoidOnLaunch), "%s", kept.c_str());
    EXPECT_FALSE(launch.NeedsToDoPathfinding()) << "asked again once the family is there";
}

TEST_F(LegacyFormationCommands, ALaunchFliesThePathsPointsInOrderAndEndsAtTheLast)
{
    // The path's points lie in the dock ship's body axes: a dock ship turned a quarter about y
    // sends the fighters out along world +x, not along its unturned +z (which would keep them
    // flying at points beside or inside its hull).
    const struct {
        const char* name;
        matrix3 turn;
        vector3 end;
    } cases[] = {
        {"a dock ship as it was built", matrix3::ident, vector3(0.0f, 0.0f, 500.0f)},
        {"a dock ship turned a quarter", matrix3(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f),
         vector3(500.0f, 0.0f, 0.0f)},
    };
    // Each case far from the last one's ships.
    vector3 base = vector3::zero;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* dockShip = makeDockShip(base);
        ASSERT_NE(dockShip, nullptr);
        // Its formation holds it as turned.
        dockShip->setTransform(base, c.turn);
        first(dockShip->getSquadron())->setTransform(base, c.turn);
        Squadron* fighters = make("fighters", "Lancer", 0, base + c.end * 0.3f, 2);
        first(fighters)->Launch(dockShip, path(LaunchPath));
        std::vector<uint32_t> points;
        ASSERT_TRUE(tickUntil(
            [&] {
                const auto* launch = running<FormationLaunchCommand>(fighters);
                if (launch != nullptr && (points.empty() || points.back() != launch->getCurrentPointIndex()))
                    points.push_back(launch->getCurrentPointIndex());
                return launch == nullptr;
            },
            3000));
        EXPECT_EQ(points, (std::vector<uint32_t>{0, 1}));
        EXPECT_LT((first(fighters)->getPosition() - (base + c.end)).length(), 10.0f);
        base += vector3(0.0f, 3000.0f, 0.0f);
    }
}

// ---- Latching ------------------------------------------------------------------------------

TEST_F(LegacyFormationCommands, TheLatchTuningKeepsItsDistancesSquaredButTheInitialOffset)
{
    const auto& latch = ITweak::i()->LatchInfo;
    EXPECT_EQ(latch.flyingToLatchPointTolerance, 100.0f);
    EXPECT_EQ(latch.flyingAboveLatchPointDistance, 900.0f);
    EXPECT_EQ(latch.tooFarFromPointSqr, 1000000.0f);
    EXPECT_EQ(latch.initialOffsetFromLatchPoint, 70.0f);
}

// From above the point down onto it, latched there; a formation that drifts farther than the
// tuning allows while descending starts again from above, stopped; letting go unlatches.
TEST_F(LegacyFormationCommands, ALatchComesDownFromAboveAndStartsAgainWhenItDriftsAway)
{
    Ship* target = makeDockShip();
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 400.0f, 300.0f), 1);
    // A latching ship comes down onto its point on its thrusters.
    fighters->getFirstShip()->getShipController()->m_thrusterUsage = 1.0f;
    Formation* formation = first(fighters);
    const vector3 point(0.0f, 50.0f, 0.0f);
    formation->Latch(target->getEntID(), point, matrix3::ident, false);
    std::vector<int32_t> states;
    const auto seen = [&] {
        const auto* latch = running<FormationLatchCommand>(fighters);
        const int32_t state = latch != nullptr ? latch->m_State : -1;
        if (states.empty() || states.back() != state)
            states.push_back(state);
        return state;
    };
    ASSERT_TRUE(tickUntil([&] { return seen() == FormationLatchCommand::Descending; }, 3000));
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2}));
    // Carried far off while coming down.
    formation->setTransform(target->getPosition() + vector3(0.0f, 2000.0f, 0.0f), matrix3::ident);
    for (Ent* ship : formation->getShips())
        ship->setPosition(formation->getPosition());
    auto* latch = running<FormationLatchCommand>(fighters);
    ASSERT_NE(latch, nullptr);
    EXPECT_EQ(latch->update(kStep), 0);
    EXPECT_EQ(latch->m_State, FormationLatchCommand::Start);
    states.clear();
    ASSERT_TRUE(tickUntil([&] { return seen() == FormationLatchCommand::Latched; }, 4000));
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3})) << "from above again";
    const Ship* ship = fighters->getFirstShip();
    EXPECT_TRUE(ship->isLatched());
    EXPECT_EQ(ship->getWhatWeAreLatchedTo(), target);
    EXPECT_TRUE(running<FormationLatchCommand>(fighters)->isLatched());
    EXPECT_EQ(running<FormationLatchCommand>(fighters)->update(kStep), 0) << "latched, it stays";
    running<FormationLatchCommand>(fighters)->emergencyCleanUp();
    EXPECT_FALSE(ship->isLatched());
}

TEST_F(LegacyFormationCommands, ALatchEndsWhenItsTargetIsGoneOrItsStateIsUnknown)
{
    Ship* target = makeDockShip();
    Squadron* fighters = make("fighters", "Lancer", 0, vector3(0.0f, 400.0f, 300.0f), 1);
    FormationLatchCommand gone(first(fighters), EntID(), vector3::zero, matrix3::ident, false);
    EXPECT_EQ(gone.update(kStep), 1);
    FormationLatchCommand unknown(first(fighters), target->getEntID(), vector3::zero, matrix3::ident, true);
    unknown.m_State = 4;
    EXPECT_EQ(unknown.update(kStep), 1);
}

// ---- Attacking -----------------------------------------------------------------------------

// A style's run over (0) leaves its targets with the command and the style deleted (a fresh one is
// made next time); going on (1) keeps it; finished (2) ends the command.
TEST_F(LegacyFormationCommands, TheAttackCommandFollowsItsStylesResult)
{
    Squadron* fighters = make("fighters", "Lancer", 0, vector3::zero, 1);
    Squadron* enemies = make("enemies", "Lancer", 2, vector3(0.0f, 0.0f, 3000.0f), 3);
    Selection all;
    for (Ship* ship : enemies->getShips()) {
        all.push_back(ship);
        // Only what the fighters' player sees may be attacked.
        ship->getVisibility().visualSpot(0);
    }
    Selection left;
    left.push_back(enemies->getShips()[2]);
    const struct {
        const char* name;
        int32_t result;
        int32_t finished;
        bool styleKept;
        uint32_t targetsAfter;
    } cases[] = {{"run over", AttackStyle::RunOver, 0, false, 1u},
                 {"going on", AttackStyle::Continue, 0, true, 3u},
                 {"finished", AttackStyle::Finished, 1, true, 3u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int deleted = 0;
        {
            FormationAttackCommand attack(first(fighters), all);
            EXPECT_TRUE(attack.m_firstTime);
            attack.m_pAttackStyle = new ScriptedStyle(&attack, first(fighters), left, c.result, deleted);
            EXPECT_EQ(attack.update(kStep), c.finished);
            EXPECT_EQ(attack.m_pAttackStyle != nullptr, c.styleKept);
            EXPECT_EQ(deleted, c.styleKept ? 0 : 1);
            EXPECT_EQ(attack.m_targetList.count(), c.targetsAfter);
            EXPECT_EQ(attack.m_firstTime, c.finished == 1);
        }
        EXPECT_EQ(deleted, 1) << "the command owns its style";
    }
    // The fighters' type makes its style for the targets and goes on; no targets: finished.
    FormationAttackCommand styled(first(fighters), all);
    EXPECT_EQ(styled.update(kStep), 0);
    ASSERT_NE(styled.m_pAttackStyle, nullptr);
    EXPECT_EQ(styled.m_pAttackStyle->GetType(), AttackStyle::DogFight);
    FormationAttackCommand nothing(first(fighters), Selection());
    EXPECT_EQ(nothing.update(kStep), 1);
}

// ---- Moving --------------------------------------------------------------------------------

TEST_F(LegacyFormationCommands, AMoveClosesItsShipsForTheJourneyAndOpensThemNearItsEnd)
{
    Squadron* fighters = make("fighters", "Lancer", 0, vector3::zero, 3);
    first(fighters)->Move(FlyToPoint(vector3(0.0f, 0.0f, 800.0f)));
    for (const Ship* ship : fighters->getShips())
        EXPECT_EQ(ship->getMadState()->getState(), MADSTATE_Closed);
    ASSERT_TRUE(tickUntil([&] { return running<FormationMoveCommand>(fighters) == nullptr; }, 3000));
    for (const Ship* ship : fighters->getShips())
        EXPECT_EQ(ship->getMadState()->getState(), MADSTATE_Open);
}

// The combat events the bus carries.
struct CombatLog : GameEventSys::Listener {
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (const auto* combat = dynamic_cast<const GameEvent_ShipCombat*>(&event))
            statuses.push_back(combat->m_status);
    }
    std::vector<int32_t> statuses;
};

// The frame on which a squadron whose lead ship has this id scans (every 30 frames, staggered by
// the id).
uint32_t ScanFrame(const Ship* lead) { return (30u - lead->getEntID().getNumberPartOfID() % 30u) % 30u; }

// On its scanning frame a move takes the squadron's attackers as its targets, fires at them and
// tells of the fight (kind 1), unless its type's move data says the move does nothing else; off
// that frame the targets stay as they were.
TEST_F(LegacyFormationCommands, AMoveFiresBackOnTheWayAndTellsOfTheFightUnlessItsTypeOnlyMoves)
{
    CombatLog log;
    GameEventSys::Instance()->RegisterClient(&log);
    Squadron* enemies = make("enemies", "Lancer", 2, vector3(0.0f, 0.0f, 400.0f), 1);
    const struct {
        const char* name;
        bool onlyMoves;
        size_t events;
    } cases[] = {{"fires and tells", false, 1u}, {"only moves", true, 0u}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        log.statuses.clear();
        m_lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo(c.onlyMoves));
        Squadron* fighters = make(c.name, "Lancer", 0, vector3(300.0f * static_cast<float>(i), 0.0f, 0.0f), 1);
        fighters->setTactics(static_cast<SquadronTactics>(1));
        first(fighters)->Move(FlyToPoint(vector3(0.0f, 0.0f, 3000.0f)));
        auto* move = running<FormationMoveCommand>(fighters);
        ASSERT_NE(move, nullptr);
        fighters->getFirstShip()->addAttacker(enemies->getFirstShip());
        // Only what the squadron's player sees may be attacked.
        enemies->getFirstShip()->getVisibility().visualSpot(0);
        m_world->u().m_frameCount = ScanFrame(fighters->getFirstShip()) + 1u;
        EXPECT_EQ(move->update(kStep), 0);
        EXPECT_EQ(move->m_Targets.count(), 0u) << "not its frame";
        m_world->u().m_frameCount = ScanFrame(fighters->getFirstShip());
        EXPECT_EQ(move->update(kStep), 0);
        EXPECT_EQ(move->m_Targets.count(), 1u);
        EXPECT_EQ(log.statuses.size(), c.events);
        if (!log.statuses.empty()) {
            EXPECT_EQ(log.statuses[0], 1);
        }
    }
    GameEventSys::Instance()->UnregisterClient(&log);
}

// A strike-group member whose centre fights, with targets of its own, gives up the move for an
// idle command of its owner's.
TEST_F(LegacyFormationCommands, AGroupMemberWithTargetsIdlesWhenItsCentreFights)
{
    Squadron* centre = make("centre", "Lancer", 0, vector3::zero, 1);
    Squadron* member = make("member", "Lancer", 0, vector3(0.0f, 0.0f, -300.0f), 1);
    Squadron* enemies = make("enemies", "Lancer", 2, vector3(0.0f, 0.0f, 600.0f), 1);
    StrikeGroup* group = pair();
    ASSERT_NE(group, nullptr);
    for (Squadron* squadron : {centre, member}) {
        group->addSquadron(squadron);
        first(squadron)->Move(FlyToPoint(vector3(0.0f, 0.0f, 2000.0f)));
    }
    auto* move = running<FormationMoveCommand>(member);
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->CanRetaliate()) << "the centre moves";
    Selection targets;
    targets.push_back(enemies->getFirstShip());
    first(centre)->Attack(nullptr, targets);
    EXPECT_TRUE(move->CanRetaliate());
    member->setTactics(static_cast<SquadronTactics>(1));
    member->getFirstShip()->addAttacker(enemies->getFirstShip());
    enemies->getFirstShip()->getVisibility().visualSpot(0);
    m_world->u().m_frameCount = ScanFrame(member->getFirstShip());
    EXPECT_EQ(move->update(kStep), 1);
    ASSERT_NE(member->getActiveCommand(), nullptr);
    EXPECT_EQ(member->getActiveCommand()->getCommandType(), LCOMMAND_Idle);
    for (Squadron* squadron : {centre, member})
        squadron->removeFromStrikeGroup();
}

// In a strike group the centre flies the order's target and tells the group; the others fly to
// the stations the group's tree gives them from it, and the centre slows to the pace its members
// allow; when the centre fights, the others break off to the destination, and while the group is
// in combat a new move is flown alone.
TEST_F(LegacyFormationCommands, AGroupMoveKeepsStationsAndBreaksOffWhenTheCentreAttacks)
{
    Squadron* centre = make("centre", "Lancer", 0, vector3::zero, 1);
    // Far behind its place: the centre waits for it.
    Squadron* member = make("member", "Lancer", 0, vector3(0.0f, 0.0f, -3000.0f), 1);
    Squadron* enemies = make("enemies", "Lancer", 2, vector3(0.0f, 0.0f, 5000.0f), 1);
    StrikeGroup* group = pair();
    ASSERT_NE(group, nullptr);
    for (Squadron* squadron : {centre, member})
        group->addSquadron(squadron);
    ASSERT_EQ(group->getCentreSquadron(), centre);
    Squadron* parent = nullptr;
    vector3 station;
    ASSERT_TRUE(group->getSquadronStation(member, parent, station));
    EXPECT_EQ(parent, centre);
    EXPECT_LT(station.z, 0.0f) << "the wing's place is behind the centre";
    const vector3 destination(0.0f, 0.0f, 2000.0f);
    for (Squadron* squadron : {centre, member})
        first(squadron)->Move(FlyToPoint(destination));
    EXPECT_TRUE(group->getDestination() == destination) << "the centre told its group";
    auto* centreMove = running<FormationMoveCommand>(centre);
    auto* memberMove = running<FormationMoveCommand>(member);
    ASSERT_NE(centreMove, nullptr);
    ASSERT_NE(memberMove, nullptr);
    EXPECT_FALSE(centreMove->m_flyingNormally);
    EXPECT_FALSE(memberMove->m_flyingNormally);
    EXPECT_EQ(first(centre)->getOriginalGoal().getDynamicPoint().m_Type, DynamicPoint::Fixed);
    const DynamicPoint& onStation = first(member)->getOriginalGoal().getDynamicPoint();
    EXPECT_EQ(onStation.m_Type, DynamicPoint::SquadronPoint);
    EXPECT_TRUE(first(member)->getOriginalGoal().getFollowStrikeGroup());
    EXPECT_TRUE(onStation.m_Offset == station) << "the tree's station";
    m_world->tick();
    // The centre keeps the pace of its member, far from its station: the slowest fraction.
    EXPECT_EQ(centreMove->update(kStep), 0);
    const float fraction = group->getMaxSpeedFraction(centre);
    EXPECT_FLOAT_EQ(fraction, ITweak::i()->StrikeGroupInfo.minSpeedFraction);
    const FormationController* pace = first(centre)->getController();
    ASSERT_NE(pace, nullptr);
    EXPECT_TRUE(pace->m_useMaxSpeed);
    EXPECT_FLOAT_EQ(pace->m_maxSpeed, fraction * ControllerTuning::formationVelocityMultiplier() *
                                          centre->getFirstShip()->getMainEngineMaxSpeed());
    EXPECT_EQ(memberMove->update(kStep), 0) << "waits while the centre moves";
    // The centre fights.
    Selection targets;
    targets.push_back(enemies->getFirstShip());
    first(centre)->Attack(nullptr, targets);
    centre->getFirstShip()->attackingPlayer(2);
    EXPECT_EQ(memberMove->update(kStep), 0);
    EXPECT_TRUE(memberMove->m_flyingNormally) << "broken off";
    const DynamicPoint& goal = first(member)->getOriginalGoal().getDynamicPoint();
    EXPECT_EQ(goal.m_Type, DynamicPoint::Fixed);
    EXPECT_TRUE(goal.getPosition() == destination);
    // The group hears of the fight on its update: no stations, so a new move is flown alone.
    EXPECT_EQ(group->update(kStep), 1);
    EXPECT_TRUE(group->isInCombat());
    const vector3 elsewhere(1000.0f, 0.0f, 2000.0f);
    first(member)->Move(FlyToPoint(elsewhere));
    ASSERT_NE(running<FormationMoveCommand>(member), nullptr);
    EXPECT_TRUE(running<FormationMoveCommand>(member)->m_flyingNormally);
    EXPECT_TRUE(first(member)->getOriginalGoal().getDynamicPoint().getPosition() == elsewhere);
    for (Squadron* squadron : {centre, member})
        squadron->removeFromStrikeGroup();
}

// ---- Route planning ------------------------------------------------------------------------

// The route round a ship in the way; the formation's own ships, the object its command leaves
// alone and ships ranked below the formation are not in the way; without a first ship the route is
// left as it was.
TEST_F(LegacyFormationCommands, TheRouteGoesRoundShipsInTheWayButNotThoseLeftAlone)
{
    Ship* blocker = makeDockShip(vector3(0.0f, 0.0f, 1000.0f));
    Squadron* fighters = make("fighters", "Lancer", 0, vector3::zero, 1);
    Formation* formation = first(fighters);
    const int family = m_lancer->AvoidanceFamily;
    const vector3 start = formation->getPosition();
    const vector3 end(0.0f, 0.0f, 2000.0f);
    std::list<vector3> route;
    FormationPathFinder::findPath(20.0f, 10.0f, family, start, end, route, formation);
    EXPECT_GT(route.size(), 2u) << "round the Bastion";
    route.clear();
    FormationPathFinder::findPath(20.0f, 10.0f, -1, start, end, route, formation);
    EXPECT_EQ(route.size(), 2u) << "no family avoids nothing";
    formation->Dock(blocker, path(PlainDock));
    route.clear();
    FormationPathFinder::findPath(20.0f, 10.0f, family, start, end, route, formation);
    EXPECT_EQ(route.size(), 2u) << "the dock ship is left alone";
    formation->Idle();
    std::list<vector3> untouched = {vector3(1.0f, 2.0f, 3.0f)};
    FormationPathFinder::findPath(20.0f, 10.0f, family, start, end, untouched, nullptr);
    EXPECT_EQ(untouched.size(), 1u);
}

// ---- Records -------------------------------------------------------------------------------

// A move request redirects the flight to a new point and keeps every other option of the target
// the move was given; a loaded move must keep them too, or its redirected leg flies otherwise (a
// flight that should not slow at the goal, say, stops short in the loaded game only).
TEST(LegacyFormationCommandRecords, AMovesFlightTargetOptionsSurviveALoadForTheNextRedirect)
{
    SimKit::Diagnostics quiet;
    const struct {
        const char* name;
        std::function<void(FormationTargetInfo&)> set;
        std::function<bool(const FormationTargetInfo&)> kept;
    } cases[] = {
        {"no slowing at the goal", [](FormationTargetInfo& t) { t.setSlowDownAtGoal(false); },
         [](const FormationTargetInfo& t) { return !t.getSlowDownAtGoal(); }},
        {"a top speed", [](FormationTargetInfo& t) { t.setMaxVelocity(123.5f); },
         [](const FormationTargetInfo& t) { return t.getMaxVelocity() == 123.5f; }},
        {"a least speed", [](FormationTargetInfo& t) { t.setMinVelocity(12.25f); },
         [](const FormationTargetInfo& t) { return t.getMinVelocity() == 12.25f; }},
        {"the goal heading matched", [](FormationTargetInfo& t) { t.setMatchGoalHeading(true); },
         [](const FormationTargetInfo& t) { return t.getMatchGoalHeading(); }},
        {"path finding off", [](FormationTargetInfo& t) { t.setDoPathFinding(false); },
         [](const FormationTargetInfo& t) { return !t.getDoPathFinding(); }},
        {"infinitely close", [](FormationTargetInfo& t) { t.setMoveInfinitelyClose(true); },
         [](const FormationTargetInfo& t) { return t.getMoveInfinitelyClose(); }},
        {"no flight maneuvers", [](FormationTargetInfo& t) { t.setDisableFlightManeuvers(true); },
         [](const FormationTargetInfo& t) { return t.getDisableFlightManeuvers(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlyToPoint target(vector3(-40.0f, 5.0f, 300.0f));
        c.set(target);
        ASSERT_TRUE(c.kept(target));
        ASSERT_FALSE(c.kept(FlyToPoint(vector3(-40.0f, 5.0f, 300.0f)))) << "the case sets what a plain flight does not";
        LegacySaveRoundTrip trip;
        trip.keep(new FormationMoveCommand(nullptr, target));
        LegacySaveRoundTrip::expectResavedTheSame<FormationMoveCommand>(trip, [&](FormationMoveCommand& back) {
            EXPECT_TRUE(c.kept(back.getTarget()));
            EXPECT_TRUE(back.getTarget().getDynamicPoint().getPosition() == vector3(-40.0f, 5.0f, 300.0f));
        });
    }
}

TEST(LegacyFormationCommandRecords, EachFormationCommandLoadsWhatItSavedAndSavesTheSameBytesAgain)
{
    SimKit::Diagnostics quiet;
    {
        LegacySaveRoundTrip trip;
        FlyToPoint target(vector3(1.0f, 2.0f, 3.0f));
        auto* move = trip.keep(new FormationMoveCommand(nullptr, target));
        move->m_flyingNormally = true;
        move->m_useHeading = true;
        LegacySaveRoundTrip::expectResavedTheSame<FormationMoveCommand>(trip, [](FormationMoveCommand& back) {
            EXPECT_EQ(back.getType(), FormationCommand::Move);
            EXPECT_TRUE(back.m_destination.getPosition() == vector3(1.0f, 2.0f, 3.0f));
            EXPECT_TRUE(back.m_flyingNormally && back.m_useHeading);
            EXPECT_EQ(back.getFormation(), nullptr);
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* attack = trip.keep(new FormationAttackCommand(nullptr, Selection()));
        attack->m_firstTime = false;
        LegacySaveRoundTrip::expectResavedTheSame<FormationAttackCommand>(trip, [](FormationAttackCommand& back) {
            EXPECT_EQ(back.getType(), FormationCommand::Attack);
            EXPECT_FALSE(back.m_firstTime);
            EXPECT_EQ(back.m_pAttackStyle, nullptr);
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* dock = trip.keep(new FormationDockCommand(nullptr, nullptr, 3u));
        dock->m_currentDockPointID = 2;
        dock->m_movementState = 2;
        dock->m_referencePosition = vector3(0.0f, -4.0f, 0.5f);
        LegacySaveRoundTrip::expectResavedTheSame<FormationDockCommand>(trip, [](FormationDockCommand& back) {
            EXPECT_EQ(back.m_dockPathID, 3u);
            EXPECT_EQ(back.m_currentDockPointID, 2u);
            EXPECT_EQ(back.m_movementState, 2);
            EXPECT_EQ(back.m_referencePosition.y, -4.0f);
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* launch = trip.keep(new FormationLaunchCommand(nullptr, nullptr, 5u));
        launch->m_currentLaunchPointID = 1;
        launch->m_movementState = 1;
        LegacySaveRoundTrip::expectResavedTheSame<FormationLaunchCommand>(trip, [](FormationLaunchCommand& back) {
            EXPECT_EQ(back.m_launchPathID, 5u);
            EXPECT_EQ(back.m_currentLaunchPointID, 1u);
            EXPECT_EQ(back.m_movementState, 1);
        });
    }
    {
        LegacySaveRoundTrip trip;
        matrix3 turned;
        turned.PutVector3InRow(0, vector3(0.0f, 1.0f, 0.0f));
        turned.PutVector3InRow(1, vector3(-1.0f, 0.0f, 0.0f));
        turned.PutVector3InRow(2, vector3(0.0f, 0.0f, 1.0f));
        auto* latch = trip.keep(new FormationLatchCommand(nullptr, EntID(), vector3(7.0f, 8.0f, 9.0f), turned, true));
        latch->m_State = FormationLatchCommand::Descending;
        LegacySaveRoundTrip::expectResavedTheSame<FormationLatchCommand>(trip, [](FormationLatchCommand& back) {
            EXPECT_EQ(back.m_State, FormationLatchCommand::Descending);
            EXPECT_TRUE(back.m_salvage);
            EXPECT_EQ(back.m_latchPointInBS.y, 8.0f);
            EXPECT_EQ(back.m_latchRotationInBS.GetRow(1).x, -1.0f);
        });
    }
}

}  // namespace
}  // namespace legacy_formation_commands
